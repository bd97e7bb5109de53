#include "vr2/Veyra2Sites.h"

#include "NotificationManager/AsyncCallers.h"
#include "json/JsonText.h"
#include "json/SiteServiceJson.h"
#include "restUtils/ConnectionUtils.h"
#include "restUtils/RestText.h"
#include "sso/SsoReply.h"
#include "vr2/RdmKey.h"
#include "vr2/AssetResourceCache.h"
#include "vr2/RestCall.h"
#include "vr2/Veyra2API.h"
#include "vr2/VrSite.h"

#include <boost/chrono.hpp>
#include <boost/make_shared.hpp>

#include <chrono>

namespace jov::cloud::vr2 {

namespace {

constexpr long SiteRequestSeconds = 60;

void StopThread(std::unique_ptr<boost::thread>& thread)
{
    if (!thread)
        return;
    if (thread->joinable()) {
        thread->interrupt();
        if (thread->get_id() == boost::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
    thread.reset();
}

} // namespace

CVeyra2Sites::CVeyra2Sites(std::string apiAddress, std::string supportPageAddress, CVeyra2API* connection)
    : m_connection(connection),
      m_apiAddress(std::move(apiAddress)),
      m_supportPageAddress(std::move(supportPageAddress))
{
}

CVeyra2Sites::~CVeyra2Sites()
{
    // The threads and the web socket read this object: none may outlive it.
    StopSiteThreads();
}

void CVeyra2Sites::StopSiteThreads()
{
    StopLiveView();
    StopLongTermReport();
    ws::WebSocketClientImplCurl::Stop();
    WithdrawAssetDownloadSite(this);
}

SiteMap CVeyra2Sites::GetSites()
{
    std::lock_guard lock(m_sitesLock);
    return m_sites;
}

bool CVeyra2Sites::HasCurrentSite()
{
    std::lock_guard lock(m_sitesLock);
    return !m_currentSiteId.empty();
}

std::u16string CVeyra2Sites::GetCurrentSiteId()
{
    std::lock_guard lock(m_sitesLock);
    return m_currentSiteId;
}

SiteInfo CVeyra2Sites::GetSite(const std::u16string& siteId)
{
    std::lock_guard lock(m_sitesLock);
    const auto found = m_sites.find(siteId);
    return found == m_sites.end() ? SiteInfo{} : found->second;
}

std::string CVeyra2Sites::GetSiteDataCentre(const std::u16string& siteId)
{
    const SiteInfo site = static_cast<IVeyra2Sites*>(this)->GetSite(siteId);
    if (site.identifier != siteId)
        return {};
    return SiteInfo::DataCentreCode(site.dataCentre);
}

std::string CVeyra2Sites::GetCurrentDataCentre()
{
    return static_cast<IVeyra2Sites*>(this)->GetSiteDataCentre(GetCurrentSiteId());
}

void CVeyra2Sites::SetCurrentSiteId(const std::u16string& siteId)
{
    std::lock_guard lock(m_sitesLock);
    m_currentSiteId = siteId;
}

void CVeyra2Sites::ForgetSites()
{
    SiteMap old;
    std::lock_guard lock(m_sitesLock);
    old.swap(m_sites);
}

void CVeyra2Sites::ResetSiteState()
{
    StopLiveView();
    std::lock_guard lock(m_sitesLock);
    m_objects.clear();
    m_children.clear();
    m_longTermReports = LongTermReportList{};
    m_lease = DeskLease{};
}

void CVeyra2Sites::LoadOwnerSites(const std::u16string& ownerId)
{
    if (!RefreshJwt(nullptr))
        return;
    RestReply reply;
    reply.reply = m_connection->SiteClient().Get(
        "/siteowner/v1/owners/" + PercentEncode(ownerId) + "/sites", SiteRequestSeconds);
    if (!reply.IsSuccessJson())
        return;
    SiteListPageJson page;
    page.Read(reply.json);
    SiteMap sites;
    for (const SiteListItemJson& item : page.items)
        if (item.identifier)
            sites[*item.identifier] = SiteInfo::FromListItem(item);
    {
        std::lock_guard lock(m_sitesLock);
        sites.swap(m_sites);
    }
}

std::u16string CVeyra2Sites::GetText(const std::string& path)
{
    return GetSiteText(m_connection->SiteClient(), path);
}

std::string CVeyra2Sites::EncodeKey(const std::string& text)
{
    return EncodeRdmKey(text);
}

bool CVeyra2Sites::GetHead(const RecordPtr& record)
{
    if (!record)
        return false;
    const std::string path = FormatRestPath("%s/rdm/v1/site/%s/domain/%s/head/%s", GetCurrentDataCentre().c_str(),
                                            ToUtf8(GetCurrentSiteId()).c_str(), record->GetDomain().c_str(),
                                            EncodeKey(ToUtf8(record->id)).c_str());
    RestReply reply;
    reply.reply = m_connection->SiteClient().Get(path, SiteRequestSeconds);
    return reply.IsSuccessJson() && record->FromJson(reply.json, nullptr);
}

bool CVeyra2Sites::LoadSiteRecord()
{
    auto site = boost::make_shared<VrSite>();
    site->id = u"site";
    if (!static_cast<IVeyra2Sites*>(this)->GetHead(site))
        return false;
    std::lock_guard lock(m_sitesLock);
    m_objects[site->GetDataType(false)][site->id] = site;
    return true;
}

RecordPtr CVeyra2Sites::GetObject(const std::u16string& dataType, const std::u16string& id)
{
    std::lock_guard lock(m_sitesLock);
    const auto type = m_objects.find(dataType);
    if (type == m_objects.end())
        return {};
    const auto found = type->second.find(id);
    return found == type->second.end() ? RecordPtr() : found->second;
}

RecordPtr CVeyra2Sites::GetSiteRecord()
{
    return static_cast<IVeyra2Sites*>(this)->GetObject(u"vr::site", u"site");
}

std::u16string CVeyra2Sites::GetLastTransferError()
{
    std::lock_guard lock(m_sitesLock);
    return m_lastTransferError;
}

LongTermReportList& CVeyra2Sites::GetLongTermReportList()
{
    return m_longTermReports;
}

// Live-model tables.

bool CVeyra2Sites::UnsubscribeLiveModel()
{
    ws::WebSocketClientImplCurl::Stop();
    std::lock_guard lock(m_sitesLock);
    m_machineStates.clear();
    m_deviceMachines.clear();
    m_machineTransforms.clear();
    m_resourceConfigurations.clear();
    return true;
}

void CVeyra2Sites::StoreMachineState(const std::u16string& machineKey, const MachineState& state)
{
    std::lock_guard lock(m_sitesLock);
    m_machineStates[machineKey] = state;
    if (!state.deviceKey.empty())
        m_deviceMachines[state.deviceKey] = machineKey;
    if (!state.secondDeviceKey.empty())
        m_deviceMachines[state.secondDeviceKey] = machineKey;
}

void CVeyra2Sites::StoreMachineTransform(const std::u16string& machineKey, const MachineTransform& transform)
{
    std::lock_guard lock(m_sitesLock);
    m_machineTransforms[machineKey] = transform;
}

bool CVeyra2Sites::GetMachineStates(std::set<std::u16string>& machineKeys)
{
    machineKeys.clear();
    std::lock_guard lock(m_sitesLock);
    for (const auto& entry : m_machineStates)
        machineKeys.insert(entry.first);
    return !machineKeys.empty();
}

bool CVeyra2Sites::GetMachineState(const std::u16string& machineKey, MachineState& state)
{
    std::lock_guard lock(m_sitesLock);
    return sso::CopyCachedEntry(m_machineStates, machineKey, state);
}

bool CVeyra2Sites::GetDeviceMachineState(const std::u16string& deviceKey, MachineState& state, std::int32_t)
{
    std::lock_guard lock(m_sitesLock);
    const auto device = m_deviceMachines.find(deviceKey);
    return device != m_deviceMachines.end() && GetMachineState(device->second, state);
}

bool CVeyra2Sites::GetMachineTransform(const std::u16string& machineKey, MachineTransform& transform)
{
    std::lock_guard lock(m_sitesLock);
    return sso::CopyCachedEntry(m_machineTransforms, machineKey, transform);
}

void CVeyra2Sites::ExpireMachines(std::int64_t nowMs)
{
    std::vector<std::u16string> expired;
    {
        std::lock_guard lock(m_sitesLock);
        for (auto it = m_machineStates.begin(); it != m_machineStates.end();) {
            const MachineState& state = it->second;
            if (nowMs - state.at <= MachineExpiryMs) {
                ++it;
                continue;
            }
            m_machineTransforms.erase(it->first);
            if (!state.deviceKey.empty()) {
                m_deviceMachines.erase(state.deviceKey);
                m_deviceMachines.erase(state.secondDeviceKey);
            }
            expired.push_back(state.secondDeviceKey);
            it = m_machineStates.erase(it);
        }
    }
    for (const std::u16string& device : expired)
        m_connection->Hub().MachineExpiries().NotifySnapshot(device);
}

std::int64_t CVeyra2Sites::UnixNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CVeyra2Sites::SetLiveClock(LiveClock clock)
{
    std::lock_guard lock(m_sitesLock);
    m_liveClock = std::move(clock);
}

std::int64_t CVeyra2Sites::LiveNowMs()
{
    LiveClock clock;
    {
        std::lock_guard lock(m_sitesLock);
        clock = m_liveClock;
    }
    return clock ? clock() : UnixNowMs();
}

// Threads.

bool CVeyra2Sites::StopLiveView()
{
    StopThread(m_liveViewThread);
    return true;
}

bool CVeyra2Sites::StartLongTermReport()
{
    StopLongTermReport();
    m_longTermReportThread = std::make_unique<boost::thread>([this] { WatchLongTermReports(); });
    return true;
}

bool CVeyra2Sites::StopLongTermReport()
{
    StopThread(m_longTermReportThread);
    return true;
}

void CVeyra2Sites::WatchLongTermReports()
{
    try {
        for (int round = 0;; round = (round + 1) % 10) {
            const auto started = boost::chrono::steady_clock::now();
            if (round == 0) {
                bool machines = false;
                {
                    std::lock_guard lock(m_sitesLock);
                    machines = !m_machineStates.empty();
                }
                if (machines)
                    ExpireMachines(LiveNowMs());
            }
            try {
                PollRunningReports();
            } catch (const std::exception& error) {
                m_connection->Hub().Log(2, "report: a poll was dropped: %s", error.what());
            }
            boost::this_thread::sleep_until(started + boost::chrono::seconds(1));
        }
    } catch (const boost::thread_interrupted&) {
    }
}

// Queued slots.

std::uint32_t CVeyra2Sites::DownloadFileAsync(const std::u16string& fileId, const std::u16string& localPath,
                                              bool overwrite, std::uint64_t userValue, bool toFront)
{
    auto* command = new details::AsyncArgCaller<IVeyra2Sites, const std::u16string&, const std::u16string&, bool>(
        this, &IVeyra2Sites::DownloadFile, fileId, localPath, overwrite);
    return m_connection->Queue().Enqueue(command, userValue, toFront);
}

std::uint32_t CVeyra2Sites::UploadFileWithProgressAsync(bool operatorFile, const std::u16string& parentId,
                                                        const std::u16string& id, const std::u16string& localPath,
                                                        const std::u16string& name, bool unused,
                                                        std::uint64_t userValue, bool toFront)
{
    auto* command = new details::AsyncArgCaller<IVeyra2Sites, bool, const std::u16string&, const std::u16string&,
                                                const std::u16string&, const std::u16string&, bool>(
        this, &IVeyra2Sites::UploadFileWithProgress, operatorFile, parentId, id, localPath, name, unused);
    return m_connection->Queue().Enqueue(command, userValue, toFront);
}

// Operations whose requests this object does not make yet answer their
// failure value.



} // namespace jov::cloud::vr2
