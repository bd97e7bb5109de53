#pragma once

#include "RPCBase.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace jov::cloud::notifications {

// The subscribers of one notification kind, keyed by their ISubscriable.
// The lock is recursive, so a handler may notify, add to or remove from the
// same list on its own thread; handlers run with the lock held.
template <class Interface>
class handler_types
{
public:
    using Record = typename Interface::RecordType;
    using Callable = std::function<void(const Record&)>;

    handler_types() = default;
    handler_types(const handler_types&) = delete;
    handler_types& operator=(const handler_types&) = delete;

    ~handler_types()
    {
        std::lock_guard lock(m_mutex);
        // Subscribers may outlive this list: they must not call back into it.
        for (auto& entry : m_handlers)
            entry.first->SetSource(nullptr);
        m_handlers.clear();
    }

    // Adds the handler of key, replacing an earlier one of the same key.
    void Add(Callable callable, ISubscriable* key)
    {
        std::lock_guard lock(m_mutex);
        m_handlers[key] = std::move(callable);
        m_count.store(m_handlers.size(), std::memory_order_release);
    }

    // Adds a handler that hands records to the subscriber's Interface; a
    // subscriber that does not implement it is not added.
    bool AddSubscriber(ISubscriable* subscriber)
    {
        auto* target = dynamic_cast<Interface*>(subscriber);
        if (!target)
            return false;
        Add([target](const Record& record) { target->Deliver(record); }, subscriber);
        return true;
    }

    void Remove(ISubscriable* key)
    {
        std::lock_guard lock(m_mutex);
        m_handlers.erase(key);
        m_count.store(m_handlers.size(), std::memory_order_release);
    }

    bool Contains(ISubscriable* key) const
    {
        std::lock_guard lock(m_mutex);
        return m_handlers.count(key) != 0;
    }

    std::size_t HandlerCount() const { return m_count.load(std::memory_order_acquire); }

    // Delivers record to every handler in key order; an exception of a
    // handler leaves with the list unlocked.
    void Notify(const Record& record)
    {
        if (m_count.load(std::memory_order_acquire) == 0)
            return;
        std::lock_guard lock(m_mutex);
        for (auto& entry : m_handlers)
            entry.second(record);
    }

    // As Notify, but over a copy of the handlers taken under the lock, so a
    // handler may add or remove entries of this list while it runs.
    void NotifySnapshot(const Record& record)
    {
        if (m_count.load(std::memory_order_acquire) == 0)
            return;
        std::lock_guard lock(m_mutex);
        std::vector<Callable> handlers;
        handlers.reserve(m_handlers.size());
        for (auto& entry : m_handlers)
            handlers.push_back(entry.second);
        for (auto& handler : handlers)
            handler(record);
    }

    // As Notify, but a handler that throws does not keep the record from the
    // handlers after it: each failure goes to onError and delivery goes on.
    void NotifyEach(const Record& record, const std::function<void(std::exception_ptr)>& onError)
    {
        if (m_count.load(std::memory_order_acquire) == 0)
            return;
        std::lock_guard lock(m_mutex);
        for (auto& entry : m_handlers) {
            try {
                entry.second(record);
            } catch (...) {
                onError(std::current_exception());
            }
        }
    }

private:
    mutable std::recursive_mutex m_mutex;
    std::map<ISubscriable*, Callable> m_handlers;
    std::atomic<std::size_t> m_count{0};
};

} // namespace jov::cloud::notifications

namespace jov::cloud {

// The subscriber list of one notification kind.
template <class Interface>
using HandlerList = notifications::handler_types<Interface>;

} // namespace jov::cloud
