// The streams the site service pushes: a site's change events on the
// command queue's worker, and the live view of the machines on a thread of
// its own.

#include "vr2/Veyra2Sites.h"

#include "NotificationManager/AsyncCallers.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "json/LiveMachineJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "vr2/RegisterForSiteEventsCallback.h"
#include "vr2/Veyra2API.h"

#include <cwctype>

namespace jov::cloud::vr2 {

namespace {

constexpr std::int32_t DefaultPushSeconds = 5;

bool EndsWith(std::u16string_view text, std::u16string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsStreamSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

std::uint32_t CVeyra2Sites::RegisterForSiteEvents(const std::u16string& siteId, IVeyra2EventCallback* callback)
{
    auto* command = new details::AsyncArgCaller<CVeyra2Sites, const std::u16string&, IVeyra2EventCallback*>(
        this, &CVeyra2Sites::SubscribeSiteEvents, siteId, callback);
    const std::uint32_t number = m_connection->Queue().Enqueue(command, 0, true);
    m_connection->Queue().Start();
    return number;
}

bool CVeyra2Sites::SubscribeSiteEvents(const std::u16string& siteId, IVeyra2EventCallback* callback)
{
    if (!RefreshJwt(nullptr))
        return false;
    RegisterForSiteEventsCallback receiver(callback);
    const std::string path = GetSiteDataCentre(siteId) + "/events/v1/sites/" + PercentEncode(siteId) + "/subscribe";
    m_connection->SiteClient().GetToSink(path, &receiver, 0, 0);
    return true;
}

std::string CVeyra2Sites::LiveViewPath(const std::u16string& siteId, std::int32_t pushIntervalSeconds)
{
    const std::int32_t interval = pushIntervalSeconds < 2 ? DefaultPushSeconds : pushIntervalSeconds;
    // The segment after "start/" is {"from":"continuous"} in base64.
    return GetSiteDataCentre(siteId) + "/smart_view/v2/sites/" + PercentEncode(siteId) + "/apps/" +
           EncodeKey("quorvane/machines/machine_list") +
           "/start/eyJmcm9tIjoiY29udGludW91cyJ9?push_interval=" + std::to_string(interval) + "s";
}

bool CVeyra2Sites::StartLiveView(const std::u16string& siteId, std::int32_t pushIntervalSeconds)
{
    StopLiveView();
    m_liveViewThread = std::make_unique<boost::thread>(
        [this, siteId, pushIntervalSeconds] { LiveViewThreadBody(siteId, pushIntervalSeconds); });
    return true;
}

int CVeyra2Sites::LiveViewThreadBody(const std::u16string& siteId, std::int32_t pushIntervalSeconds)
{
    try {
        if (!RefreshJwt(nullptr))
            return -1;
        m_pending.clear();
        // The transfer has no time-out; StopLiveView interrupts the thread,
        // which ends the transfer at its next wait.
        m_connection->SiteClient().GetToSink(LiveViewPath(siteId, pushIntervalSeconds), this, 0, 0);
    } catch (const boost::thread_interrupted&) {
    }
    return 0;
}

bool CVeyra2Sites::AcceptChunk(const std::u16string&) { return true; }

void CVeyra2Sites::OnRejectedChunk(const std::u16string&) {}

void CVeyra2Sites::ProcessEvents() { ProcessLiveViewEvents(); }

void CVeyra2Sites::ProcessLiveViewEvents()
{
    // Lines are scanned from `scan`; what lies before `taken` is used up and
    // goes from the pending text once at the end.
    std::size_t taken = 0;
    std::size_t scan = 0;
    std::u16string_view eventLine;
    for (;;) {
        while (scan < m_pending.size() && IsStreamSpace(m_pending[scan]))
            ++scan;
        if (eventLine.empty())
            taken = scan;
        const std::size_t end = m_pending.find(u'\n', scan);
        if (end == std::u16string::npos)
            break;
        std::u16string_view line(m_pending.data() + scan, end - scan);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        scan = end + 1;
        if (line.substr(0, 1) == u":") {
            eventLine = {};
            taken = scan;
        } else if (line.substr(0, 7) == u"event: ") {
            eventLine = line;
        } else if (line.substr(0, 6) == u"data: ") {
            const std::u16string_view event = eventLine;
            eventLine = {};
            taken = scan;
            if (event != u"event: update" || line.size() <= 5)
                continue;
            try {
                ApplyLiveViewUpdate(line.substr(6));
            } catch (const std::exception& error) {
                m_connection->Hub().Log(2, "live view: an update was dropped: %s", error.what());
            }
        }
    }
    m_pending.erase(0, taken);
}

void CVeyra2Sites::ApplyLiveViewUpdate(std::u16string_view data)
{
    json::Document document;
    if (json::ParseJsonText(document, ToUtf8(std::u16string(data))).IsError() || !document.IsObject())
        return;
    std::vector<std::u16string> moved;
    std::vector<std::u16string> changed;
    {
        std::lock_guard lock(m_sitesLock);
        for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
            if (!it->value.IsObject())
                continue;
            const std::u16string_view name(it->name.GetString(), it->name.GetStringLength());
            if (EndsWith(name, u".position")) {
                MachinePositionJson record;
                record.Read(it->value);
                if (!record.urn)
                    continue;
                LivePositionMapping(record, m_machineTransforms[*record.urn]);
                moved.push_back(*record.urn);
            } else if (EndsWith(name, u".rotation")) {
                MachineRotationJson record;
                record.Read(it->value);
                if (!record.urn)
                    continue;
                LiveRotationMapping(record, m_machineTransforms[*record.urn]);
                moved.push_back(*record.urn);
            } else {
                MachineUpdateJson record;
                record.Read(it->value);
                if (!record.urn)
                    continue;
                AssetState& state = m_machineStates[*record.urn];
                LiveAssetMapping(record, state);
                if (!state.deviceKey.empty())
                    m_deviceMachines[state.deviceKey] = *record.urn;
                if (!state.secondDeviceKey.empty())
                    m_deviceMachines[state.secondDeviceKey] = *record.urn;
                changed.push_back(*record.urn);
            }
        }
    }
    for (const std::u16string& urn : moved)
        m_connection->Hub().MachineTransforms().NotifySnapshot(urn);
    for (const std::u16string& urn : changed)
        m_connection->Hub().MachineInfos().NotifySnapshot(urn);
}

} // namespace jov::cloud::vr2
