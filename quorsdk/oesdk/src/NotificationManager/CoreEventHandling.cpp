/*
 * Connects subscribers to the notification lists of a connection, publishes log texts and tells a
 * running transfer whether it must stop. A subscriber brings its own set of kinds, each known kind
 * leads to one list, and its source pointer ties it to one hub at a time. Cancellation joins two
 * maps under one lock: transfer handle to command number, and command number to mark. Two atomics
 * let a transfer poll without that lock while nothing is cancelled.
 */
#include "CoreEventHandling.h"

#include "fs/utf_lenient.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace jov::cloud {

void CCoreEventHandling::Subscribe(ISubscriable* subscriber)
{
    if (!subscriber)
        return;
    // Leaving the old hub first matters because a subscriber's destructor unsubscribes only from
    // the one source it holds; an entry left in another hub's lists would outlive it.
    IRPCEventHandling* previous = subscriber->Source();
    if (previous && previous != this)
        previous->Unsubscribe(subscriber);
    subscriber->SetSource(this);
    for (int kind : subscriber->Kinds())
        SubscribeNotification(kind, subscriber);
}

void CCoreEventHandling::Unsubscribe(ISubscriable* subscriber)
{
    if (!subscriber)
        return;
    for (int kind : subscriber->Kinds())
        UnsubscribeNotification(kind, subscriber);
    // A subscriber attached elsewhere is passed on to its own source. A hub of this class then
    // finds itself as the source and clears the pointer, so the forwarding ends after one step.
    IRPCEventHandling* source = subscriber->Source();
    if (source == this)
        subscriber->SetSource(nullptr);
    else if (source)
        source->Unsubscribe(subscriber);
}

void CCoreEventHandling::SubscribeNotification(int kind, ISubscriable* subscriber)
{
    switch (kind) {
    case 0: CommandResults().AddSubscriber(subscriber); break;
    case 1: LogMessages().AddSubscriber(subscriber); break;
    case 2: TransferProgress().AddSubscriber(subscriber); break;
    default: break;
    }
}

void CCoreEventHandling::UnsubscribeNotification(int kind, ISubscriable* subscriber)
{
    switch (kind) {
    case 0: CommandResults().Remove(subscriber); break;
    case 1: LogMessages().Remove(subscriber); break;
    case 2: TransferProgress().Remove(subscriber); break;
    default: break;
    }
}

void CCoreEventHandling::Log(int level, const char* format, ...)
{
    if (level == -1 || !format)
        return;

    // A text fits a buffer when it is not longer than the buffer; the
    // buffer grows fourfold from 2,048 up to the largest size.
    std::string text;
    // The return value of vsnprintf is the length the whole text needs, so a text of 3,000 bytes
    // fails at 2,048 and fits at 8,192. The argument list is started anew on each pass because
    // formatting uses it up.
    for (std::size_t size = 2048;; size *= 4) {
        std::vector<char> buffer(size + 1);
        va_list args;
        va_start(args, format);
        const int needed = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (needed < 0)
            return;
        if (static_cast<std::size_t>(needed) <= size) {
            text.assign(buffer.data(), static_cast<std::size_t>(needed));
            break;
        }
        if (size >= MaxLogText) {
            text.assign(buffer.data(), 100);
            text.replace(0, 3, "!#!");
            break;
        }
    }
    LogMessage message;
    message.level = level;
    message.text = jov::fs::utf8ToUtf16Lenient(text.data(), text.size());
    LogMessages().Notify(message);
}

void CCoreEventHandling::RegisterTransfer(std::uint32_t commandNumber, TransferHandle handle)
{
    if (commandNumber == 0 || !handle)
        return;
    std::lock_guard lock(m_cancelMutex);
    m_transfers[handle] = commandNumber;
}

void CCoreEventHandling::UnregisterTransfer(TransferHandle handle)
{
    std::lock_guard lock(m_cancelMutex);
    m_transfers.erase(handle);
}

void CCoreEventHandling::SetAllTransfersCancelled(bool cancelled)
{
    m_allCancelled.store(cancelled, std::memory_order_release);
}

bool CCoreEventHandling::IsTransferCancelled(TransferHandle handle)
{
    // The connection-wide flag is tested first because it also stops transfers that were never
    // registered with a command.
    if (m_allCancelled.load(std::memory_order_acquire))
        return true;
    if (m_markCount.load(std::memory_order_acquire) == 0)
        return false;
    // IsCommandCancelled takes the same mutex again on this thread, so it has to be recursive.
    std::lock_guard lock(m_cancelMutex);
    auto it = m_transfers.find(handle);
    return it != m_transfers.end() && it->second != 0 && IsCommandCancelled(it->second);
}

bool CCoreEventHandling::IsCommandCancelled(std::uint32_t commandNumber)
{
    std::lock_guard lock(m_cancelMutex);
    auto it = m_cancelled.find(commandNumber);
    return it != m_cancelled.end() && it->second;
}

void CCoreEventHandling::MarkCommandCancelled(std::uint32_t commandNumber)
{
    std::lock_guard lock(m_cancelMutex);
    m_cancelled[commandNumber] = true;
    // Storing the map's size instead of adding one keeps the count right when a command is marked
    // twice.
    m_markCount.store(m_cancelled.size(), std::memory_order_release);
}

void CCoreEventHandling::ClearCommandCancel(std::uint32_t commandNumber)
{
    std::lock_guard lock(m_cancelMutex);
    m_cancelled.erase(commandNumber);
    m_markCount.store(m_cancelled.size(), std::memory_order_release);
    // Every transfer of the command is released, not only the first one.
    std::erase_if(m_transfers, [commandNumber](const auto& entry) { return entry.second == commandNumber; });
}

} // namespace jov::cloud
