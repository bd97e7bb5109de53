/*
 * Cuts complete event blocks from the text collected in m_pending and passes their messages to the
 * callback. The first successful reply sets m_registered; only after that do messages count as
 * site events.
 */
#include "vr2/RegisterForSiteEventsCallback.h"

#include "json/JsonText.h"
#include "json/LiveMachineJson.h"
#include "restUtils/RestText.h"
#include "vr2/IVeyra2EventCallback.h"

#include <jovsys/jov_logging.h>

namespace jov::cloud::vr2 {

// Before registration, a chunk that starts with "{" is a bare JSON object instead of an event
// block and is refused.
bool RegisterForSiteEventsCallback::AcceptChunk(const std::u16string& chunk)
{
    return m_registered || chunk.empty() || chunk.front() != u'{';
}

void RegisterForSiteEventsCallback::OnRejectedChunk(const std::u16string& chunk)
{
    if (m_callback)
        m_callback->OnError(100, chunk);
}

void RegisterForSiteEventsCallback::ProcessEvents()
{
    std::size_t taken = 0;
    for (;;) {
        // A blank line ends a block. From "event: ping\ndata: x\n\nevent: mess" the first 21
        // characters are taken, and "event: mess" stays for the next call.
        const std::size_t end = m_pending.find(u"\n\n", taken);
        if (end == std::u16string::npos)
            break;
        const std::u16string_view block(m_pending.data() + taken, end - taken);
        taken = end + 2;
        const std::size_t lineEnd = block.find(u'\n');
        if (lineEnd == std::u16string_view::npos)
            continue;   // a block of one line carries nothing
        const std::u16string_view event = block.substr(0, lineEnd);
        const std::u16string_view data = block.substr(lineEnd + 1);
        // The position has already moved past this block, so a message that throws is lost alone
        // and is not tried again.
        try {
            if (event == u"event: ping") {
                if (m_callback)
                    m_callback->OnPing();
            } else if (event == u"event: message" && data.substr(0, 6) == u"data: ") {
                HandleMessage(std::u16string(data.substr(6)));
            }
        } catch (const std::exception& error) {
            jov_logging::LogMessage("site events: a message was dropped: %s", error.what());
        }
    }
    m_pending.erase(0, taken);
}

void RegisterForSiteEventsCallback::HandleMessage(const std::u16string& json)
{
    json::Document document;
    if (json::ParseJsonText(document, ToUtf8(json)).IsError() || !document.IsObject() || !m_callback)
        return;
    if (!m_registered) {
        SubscriptionReplyJson reply;
        reply.Read(document);
        if (reply.success.value_or(false)) {
            // Set before OnRegistered, so that an exception from the callback does not undo the
            // registration.
            m_registered = true;
            m_callback->OnRegistered();
        }
        return;
    }
    SiteEventMessageJson message;
    message.Read(document);
    const bool fileSystem = message.event && message.event->data && message.event->data->domain &&
                            *message.event->data->domain == u"file_system";
    m_callback->OnSiteEvent(fileSystem);
}

} // namespace jov::cloud::vr2
