#pragma once

#include "json/JsonTypes.h"
#include "restUtils/RegisterForEventsCallback.h"
#include "sso/SSOTypes.h"
#include "vr2/IJwtRefresher.h"
#include "vr2/DeskLease.h"
#include "vr2/HaulTicket.h"
#include "vr2/IVeyra2Sites.h"
#include "vr2/LongTermReportList.h"
#include "vr2/MachineState.h"
#include "vr2/MachineTransform.h"
#include "ws/WebSocketClientImplCurl.h"

#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

#include <array>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace jov::cloud::vr2 {

class CVeyra2API;
class mfkInterfaceNode;
struct mfkResourceConfiguration;
struct MachineUpdateJson;
struct MachinePositionJson;
struct MachineRotationJson;
struct MaterialJson;
struct MaterialViewPageJson;

// The site part of the site-service connection: the sites of the selected
// account, the current site, its object cache, live-model tables and report
// list, and the operations of the site interface. One recursive lock guards
// all of it; it is held across a request only where an operation says so.
// The live-model web socket feeds SiteMessageHandler on the client's thread.
// The live-view stream arrives through the RegisterForEventsCallback base.
class CVeyra2Sites : public ws::WebSocketClientImplCurl,
                     public RegisterForEventsCallback,
                     public virtual IVeyra2Sites,
                     public virtual IJwtRefresher
{
public:
    // The pause between two polls of a site job.
    using JobPause = std::function<void(std::chrono::milliseconds)>;
    enum class JobStatus { Running, Complete, Failed };
    static constexpr auto FirstJobPause = std::chrono::milliseconds(1000);
    static constexpr auto LongestJobPause = std::chrono::milliseconds(10000);
    static constexpr auto JobPatience = std::chrono::minutes(10);
    static constexpr int MaxHaulTicketPages = 10000;
    // One fetch runs at most this many ticket jobs and this long; what the
    // finished jobs gave is kept, and the next fetch goes on from there.
    static constexpr int MaxHaulTicketJobs = 100;
    static constexpr auto HaulFetchPatience = std::chrono::minutes(5);
    static constexpr std::int64_t UploadPartSize = 5242880;

    // Milliseconds since 1970-01-01 UTC, the clock of the live updates.
    using LiveClock = std::function<std::int64_t()>;
    static constexpr std::int64_t MachineExpiryMs = 300000;

    CVeyra2Sites(std::string apiAddress, std::string supportPageAddress, CVeyra2API* connection);
    ~CVeyra2Sites() override;
    CVeyra2Sites(const CVeyra2Sites&) = delete;
    CVeyra2Sites& operator=(const CVeyra2Sites&) = delete;

    // Supplied by the connection: a text of the session and the signed-in user.
    virtual std::u16string GetOwnerId() = 0;
    virtual sso::SSOUserInfo GetSsoUserInfo() = 0;

    SiteMap GetSites() override;
    bool HasCurrentSite() override;
    std::u16string GetCurrentSiteId() override;
    SiteInfo GetSite(const std::u16string& siteId) override;
    bool CreateSite(const std::u16string& siteUuid, const std::u16string& name, SiteInfo::DataCentre dataCentre,
                    SiteInfo::SizeClass sizeClass, const VrSiteMarker* marker, const std::u16string& timeZone,
                    const VrSiteContact* contact, bool discoverable, SiteInfo& entry) override;
    bool RequestTinMesh(const std::u16string& designFileUuid, std::int64_t surveyTime) override;
    std::uint32_t RegisterForSiteEvents(const std::u16string& siteId, IVeyra2EventCallback* callback) override;
    bool GetHaulTickets(const std::u16string& siteId, std::uint64_t after,
                        std::vector<HaulTicket>& tickets) override;
    void CancelHaulTickets(bool cancelled) override;
    bool StartLiveView(const std::u16string& siteId, std::int32_t pushIntervalSeconds) override;
    bool StopLiveView() override;
    bool SubscribeLiveModel() override;
    bool UnsubscribeLiveModel() override;
    bool StartLongTermReport() override;
    bool StopLongTermReport() override;
    bool GetRenderAssets(const std::u16string& assetConfigurationUuid, const std::u16string& assetName,
                         std::vector<RenderAsset>& assets, std::vector<RenderNode>& nodes) override;
    bool GetMachineStates(std::set<std::u16string>& machineKeys) override;
    bool GetMachineState(const std::u16string& machineKey, MachineState& state) override;
    bool GetDeviceMachineState(const std::u16string& deviceKey, MachineState& state, std::int32_t unused) override;
    bool GetMachineTransform(const std::u16string& machineKey, MachineTransform& transform) override;
    std::u16string LeaseRemoteSupportDesk(const std::u16string& deviceId, bool viewOnly) override;
    bool PostSiteEvents(const std::u16string& siteId, const std::u16string& name, const VrSiteMarker* marker,
                        const std::u16string& timeZone, const VrSiteContact* contact, bool discoverable) override;
    std::string GetSiteDataCentre(const std::u16string& siteId) override;
    std::string GetCurrentDataCentre() override;
    std::u16string GetText(const std::string& path) override;
    bool LoadSiteRecord() override;
    bool StoreObject(const RecordPtr& record) override;
    bool DownloadFile(const std::u16string& fileId, const std::u16string& localPath, bool overwrite) override;
    std::uint32_t DownloadFileAsync(const std::u16string& fileId, const std::u16string& localPath, bool overwrite,
                                    std::uint64_t userValue, bool toFront) override;
    bool CreateFolder(const std::u16string& parentId, const std::u16string& id, const std::u16string& name) override;
    bool SaveObjects(const RecordPtr& record) override;
    bool UploadFile(const std::u16string& uploadUuid, const std::u16string& localPath, const std::u16string& name,
                    std::u16string& errorText, IProgressHandle* progress) override;
    bool UploadFileWithProgress(bool operatorFile, const std::u16string& parentId, const std::u16string& id,
                                const std::u16string& localPath, const std::u16string& name, bool unused) override;
    std::uint32_t UploadFileWithProgressAsync(bool operatorFile, const std::u16string& parentId,
                                              const std::u16string& id, const std::u16string& localPath,
                                              const std::u16string& name, bool unused, std::uint64_t userValue,
                                              bool toFront) override;
    bool GetHead(const RecordPtr& record) override;
    RecordPtr GetObject(const std::u16string& dataType, const std::u16string& id) override;
    bool FindObjectByName(const std::u16string& dataType, const std::u16string& name) override;
    RecordPtr GetFolder(const std::u16string& id) override;
    RecordPtr GetSiteRecord() override;
    bool DownloadDesignFile(const std::u16string& designFileId, std::int32_t kind, const std::u16string& localPath,
                            bool overwrite) override;
    std::u16string GetLastTransferError() override;
    bool AddToFolder(const std::u16string& newParentId, const RecordPtr& record) override;
    std::int64_t FindFolderItems(const RecordPtr& folder, RecordList& items, const std::u16string& pattern) override;
    std::int64_t FindObjects(const std::u16string& dataType, RecordList& records, const std::u16string& pattern,
                             bool listedOnly) override;
    bool InspectRegionFile(const std::u16string& fileRevisionId,
                           std::vector<std::pair<std::u16string, std::u16string>>& regions) override;
    bool ImportRegionFile(const std::u16string& fileRevisionId) override;
    bool ImportTransform(const std::u16string& fileId, const std::u16string& fileRevisionId) override;
    bool CreateFeatureJob(const std::u16string& designFileName, const std::u16string& designFileUuid,
                          std::vector<DesignFeature>& features) override;
    bool ImportDesignFile(const std::u16string& designFileName, const std::u16string& designFileUuid,
                          RecordList& designObjects, const std::vector<std::u16string>* pathPrefix,
                          const std::vector<DesignFeature>* features) override;
    bool SaveDesignObjectSet(const std::u16string& setId, const std::u16string& setName,
                             const std::u16string& designFileName, const std::u16string& designFileUuid,
                             RecordList& designObjects, RecordPtr set,
                             const std::vector<std::u16string>* pathPrefix) override;
    bool CreateTask(const std::u16string& id, const std::u16string& name,
                    const std::u16string& designObjectSetId) override;
    bool GetLongTermReports() override;
    bool CreateLongTermReport(VrReport& report) override;
    LongTermReportList& GetLongTermReportList() override;
    bool DownloadReportFile(const VrReport& report, const std::u16string& folder, bool convertUnits,
                            IProgressHandle* progress) override;
    bool DownloadReport(const std::u16string& resultId, const std::u16string& collection,
                        const std::u16string& format, const std::u16string& path, bool convertUnits,
                        IProgressHandle* progress) override;
    bool SetReportArchived(VrReport& report) override;

    // Replaces the site list with the owner's sites; a failed request keeps it.
    void LoadOwnerSites(const std::u16string& ownerId);
    // Makes a site the current one (the caller resets the site's state).
    void SetCurrentSiteId(const std::u16string& siteId);
    // Forgets the site list (the current site id stays).
    void ForgetSites();
    // Forgets what was kept of the current site: live view stopped; object
    // cache, children index, report list and support-desk lease emptied.
    void ResetSiteState();
    // Stops the live-view and long-term report threads and the live-model
    // web socket, and waits for them.
    void StopSiteThreads();

    // The live-model tables as the live updates fill them.
    void StoreMachineState(const std::u16string& machineKey, const MachineState& state);
    void StoreMachineTransform(const std::u16string& machineKey, const MachineTransform& transform);
    // Drops every machine whose last update lies more than five minutes
    // before `nowMs` and tells the expiry subscribers its later device key.
    void ExpireMachines(std::int64_t nowMs);
    void SetLiveClock(LiveClock clock);
    static std::int64_t UnixNowMs();

    // Length, area, volume or mass units per base unit for a unit name; 1.0
    // for a name no table holds.
    static double GetUnitConversionFactor(const std::u16string& unitName);

    // The web-socket message handler: one site event per frame. Events that
    // are not JSON, of another type or malformed change nothing.
    void OnFrame(const ws::WebSocketFrame& frame, bool fin) override;
    // A reconnection of the live-model socket carries a fresh team token.
    bool RenewAddress(std::string& url) override;
    void SiteMessageHandler(const ws::WebSocketFrame& frame, bool fin);
    // The live view's records applied to an asset state and position.
    static bool LiveAssetMapping(const MachineUpdateJson& record, AssetState& state);
    static bool LivePositionMapping(const MachinePositionJson& record, AssetPosition& position);
    static bool LiveRotationMapping(const MachineRotationJson& record, AssetPosition& position);
    // Sets the world matrix of a node and its children from the parent's
    // (column-major 4x4).
    static void NodeTransformUpdate(mfkInterfaceNode& node, const std::array<double, 16>& parent);
    // The live-view stream: every chunk is taken; complete "event: " and
    // "data: " line pairs are applied to the asset tables.
    bool AcceptChunk(const std::u16string& chunk) override;
    void OnRejectedChunk(const std::u16string& chunk) override;
    void ProcessEvents() override;
    void ProcessLiveViewEvents();
    // Applies the JSON of one "event: update" block.
    void ApplyLiveViewUpdate(std::u16string_view data);
    // The site-event subscription the queued command runs: true once the
    // stream ended, false without a valid token.
    bool SubscribeSiteEvents(const std::u16string& siteId, IVeyra2EventCallback* callback);
    // The body of the live-view thread: 0 when the stream ended, -1 without
    // a token.
    int LiveViewThreadBody(const std::u16string& siteId, std::int32_t pushIntervalSeconds);
    // The path of a site's live-view stream; intervals below 2 s ask for 5 s.
    std::string LiveViewPath(const std::u16string& siteId, std::int32_t pushIntervalSeconds);
    // The resource configuration kept under an ac_uuid; empty when none.
    boost::shared_ptr<mfkResourceConfiguration> GetResourceConfiguration(const std::u16string& acUuid);

    // Replaces the pause between job polls (tests pause without waiting).
    void SetJobPause(JobPause pause);
    // Replaces the bounds of one haul fetch (tests shorten them).
    void SetHaulFetchLimits(int jobs, std::chrono::milliseconds patience);
    // "COMPLETE", "FAILED" or "CANCELLED"; anything else is still running.
    static JobStatus JobStatusOf(const std::optional<std::u16string>& status);
    // Polls until the job ends, pausing 1 s, doubling up to 10 s, between
    // polls; a job still running after 10 minutes of pauses has failed.
    bool WaitForJob(const std::function<JobStatus()>& poll);

    // The steps of GetHaulTickets: the jobs after a cursor, one job with its
    // ticket list, the pages of a list, the site's materials and the unit
    // in which a material's hauls are entered, with its state factor.
    bool FetchHaulTicketPages(const std::u16string& siteId, std::uint64_t after, std::vector<HaulTicket>& tickets);
    bool RunHaulTicketJob(const std::u16string& siteId, const std::u16string& cursor, std::u16string& nextCursor,
                          bool& upToDate, std::vector<HaulTicket>& tickets);
    bool DownloadHaulTicketList(const std::string& path, std::vector<HaulTicket>& tickets);
    bool QueryMaterialsByName(const std::u16string& siteId, MaterialViewPageJson& rows);
    static HaulTicketUnit GetMaterialHaulUnit(const MaterialJson& material, double& factor);

    // Whether an absolute address names the site service or one of its
    // regional hosts.
    bool IsServiceAddress(const std::string& url) const;

    // Record ids and view keys as they go into paths: base64 without its
    // final "=" run.
    static std::string EncodeKey(const std::string& text);

    // The ids that the children index lists under a parent.
    std::vector<std::u16string> GetChildIds(const std::u16string& parentId);

protected:
    CVeyra2API* Connection() const { return m_connection; }
    // The loop of the long-term report thread.
    void WatchLongTermReports();
    // One pass over the running reports, the last first: each is asked for
    // its state, and the first that no longer runs leaves the running list
    // and is announced. Requests run outside the site lock.
    void PollRunningReports();

private:
    // The pairing of a device on a remote-support desk, found page by page
    // with requests signed by the lease; empty when none is.
    std::u16string FindDeskPairing(const DeskLease& lease, const std::u16string& deviceId);
    // The steps of SiteMessageHandler by event type.
    void HandleResourceConfiguration(const json::Value& event);
    void HandleReplicate(const json::Value& event);
    void HandleAsset(const json::Value& event);
    void HandleState(const json::Value& event);
    std::int64_t LiveNowMs();
    // Makes this site the source of render resources and their textures.
    void RegisterResourceDownloads();
    // Caches a record and updates the children index; the caller holds
    // m_sitesLock.
    void CacheRecordLocked(const RecordPtr& record);
    // Starts a region job ("inspect" or "import") on a file revision and
    // waits for it with one long-polling GET, whose reply lands in
    // `finished`; false when the job did not end well.
    bool RunRegionJob(const char* action, const std::u16string& fileRevisionId, json::Document& finished);
    // POSTs a JSON body (taken from `body`) to a site-service path.
    bool PostEventBody(const std::string& path, json::Document& body);

    CVeyra2API* m_connection;
    std::string m_apiAddress;
    std::string m_supportPageAddress;
    std::recursive_mutex m_sitesLock;
    SiteMap m_sites;
    std::u16string m_currentSiteId;
    std::unique_ptr<boost::thread> m_liveViewThread;
    std::unique_ptr<boost::thread> m_longTermReportThread;
    std::map<std::u16string, MachineState> m_machineStates;
    std::map<std::u16string, std::u16string> m_deviceMachines;
    std::map<std::u16string, MachineTransform> m_machineTransforms;
    std::map<std::u16string, boost::shared_ptr<mfkResourceConfiguration>> m_resourceConfigurations;
    std::u16string m_liveModelSiteId;
    LongTermReportList m_longTermReports;
    std::string m_liveModelSubscription;
    DeskLease m_lease;
    std::map<std::u16string, std::map<std::u16string, RecordPtr>> m_objects;
    std::map<std::u16string, std::set<std::u16string>> m_children;
    std::u16string m_lastTransferError;
    LiveClock m_liveClock;
    JobPause m_jobPause;
    std::atomic<bool> m_haulsCancelled{false};
    int m_maxHaulJobs = MaxHaulTicketJobs;
    std::chrono::milliseconds m_haulPatience = HaulFetchPatience;
};

// Whether a record's display name, lower-cased, holds the pattern, or one of
// the records below it in the site's children index does; each record is
// looked at once, so a cycle in the index ends. An empty pattern matches
// every record.
bool MatchesPattern(CVeyra2Sites& sites, const RecordPtr& record, std::u16string_view pattern);

// The text a remote-support directory request is signed over: the
// credential id, the method, the path, the query, the date and the digest of
// the empty body, each on a line of its own, and an empty line.
std::string DeskSignedText(const std::string& credential, const std::string& path, const std::string& query,
                           const std::string& date);

} // namespace jov::cloud::vr2
