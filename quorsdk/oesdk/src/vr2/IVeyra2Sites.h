/*
 * Declares an abstract interface that holds no state; apart from CancelHaulTickets, whose default
 * body does nothing, an implementation must supply every operation. Many calls return a bool and
 * hand their data back through reference parameters, so the caller owns those containers. The
 * Async variants return a number instead and add a user value and a queue-position flag. Some
 * calls name their site by id, while others, such as StopLiveView, take none.
 */
#pragma once

// The operations through which the application and the site records reach
// the data of a cloud site: its sites, its records and their cache, its file
// store, design files, regions, haul tickets, reports, events and live model.

#include "NotificationManager/RPCBase.h"
#include "vr2/SiteInfo.h"
#include "vr2/VrRdmBase.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace jov::cloud {
// Forward declarations are enough here because these types appear only behind pointers, references
// and container references; code that creates or reads one needs its full definition.
class IProgressHandle;
}

namespace jov::cloud::vr2 {

class IVeyra2EventCallback;
class VrReport;
struct VrSiteMarker;
struct VrSiteContact;
struct HaulTicket;
struct MachineState;
struct MachineTransform;
struct RenderAsset;
struct RenderNode;
struct DesignFeature;
struct LongTermReportList;

using SiteMap = std::map<std::u16string, SiteInfo>;
using RecordList = std::vector<RecordPtr>;

// The base is virtual because IVeyra2API joins this interface with others that also derive from
// IRPCBase; without it there would be several IRPCBase parts and conversions to it would be
// ambiguous.
class IVeyra2Sites : public virtual IRPCBase
{
public:
    // Returned by value, so changing the result leaves the connection's own data alone, and a
    // later change there does not show in it.
    virtual SiteMap GetSites() = 0;
    virtual bool HasCurrentSite() = 0;
    virtual std::u16string GetCurrentSiteId() = 0;
    // A SiteInfo comes back by value, so there is no null to mark an id that was not found.
    virtual SiteInfo GetSite(const std::u16string& siteId) = 0;
    virtual bool CreateSite(const std::u16string& siteUuid, const std::u16string& name, SiteInfo::DataCentre dataCentre,
                            SiteInfo::SizeClass sizeClass, const VrSiteMarker* marker, const std::u16string& timeZone,
                            const VrSiteContact* contact, bool discoverable, SiteInfo& entry) = 0;
    virtual bool RequestTinMesh(const std::u16string& designFileUuid, std::int64_t surveyTime) = 0;
    // The callback is a plain pointer and the signature hands over no ownership, so the subscriber
    // has to stay alive for as long as events may reach it.
    virtual std::uint32_t RegisterForSiteEvents(const std::u16string& siteId, IVeyra2EventCallback* callback) = 0;
    // `after` is unsigned while HaulTicket::wat is signed: a -1 passed here would arrive as
    // 18446744073709551615.
    virtual bool GetHaulTickets(const std::u16string& siteId, std::uint64_t after,
                                std::vector<HaulTicket>& tickets) = 0;
    // Ends a running GetHaulTickets at its next step (false, no tickets)
    // and refuses new ones until called with false; callable from any thread.
    virtual void CancelHaulTickets(bool cancelled) { (void)cancelled; }
    // The interval is in whole seconds, unlike the haul and discovery times, which are in
    // milliseconds. StopLiveView takes no site, so it cannot choose between several views.
    virtual bool StartLiveView(const std::u16string& siteId, std::int32_t pushIntervalSeconds) = 0;
    virtual bool StopLiveView() = 0;
    virtual bool SubscribeLiveModel() = 0;
    virtual bool UnsubscribeLiveModel() = 0;
    virtual bool StartLongTermReport() = 0;
    virtual bool StopLongTermReport() = 0;
    virtual bool GetRenderAssets(const std::u16string& assetConfigurationUuid, const std::u16string& assetName,
                                 std::vector<RenderAsset>& assets, std::vector<RenderNode>& nodes) = 0;
    // Fills in keys, not states; the state or transform of a machine is then fetched one key at a
    // time. The set holds each key once, in ascending order.
    virtual bool GetMachineStates(std::set<std::u16string>& machineKeys) = 0;
    virtual bool GetMachineState(const std::u16string& machineKey, MachineState& state) = 0;
    // The last parameter is part of the signature, so an override must repeat it or it will not
    // override this method.
    virtual bool GetDeviceMachineState(const std::u16string& deviceKey, MachineState& state, std::int32_t unused) = 0;
    virtual bool GetMachineTransform(const std::u16string& machineKey, MachineTransform& transform) = 0;
    virtual std::u16string LeaseRemoteSupportDesk(const std::u16string& deviceId, bool viewOnly) = 0;
    // Takes the descriptive details that CreateSite takes, but has no parameter for the data
    // centre or size class.
    virtual bool PostSiteEvents(const std::u16string& siteId, const std::u16string& name, const VrSiteMarker* marker,
                                const std::u16string& timeZone, const VrSiteContact* contact, bool discoverable) = 0;
    virtual std::string GetSiteDataCentre(const std::u16string& siteId) = 0;
    virtual std::string GetCurrentDataCentre() = 0;
    // GET of a site-service path: the reply body when it succeeded, else empty.
    virtual std::u16string GetText(const std::string& path) = 0;
    virtual bool LoadSiteRecord() = 0;
    virtual bool StoreObject(const RecordPtr& record) = 0;
    virtual bool DownloadFile(const std::u16string& fileId, const std::u16string& localPath, bool overwrite) = 0;
    // The returned number is not the outcome, which DownloadFile gives as a bool. The texts come
    // in by reference, so work that runs after the call returns needs its own copies.
    virtual std::uint32_t DownloadFileAsync(const std::u16string& fileId, const std::u16string& localPath, bool overwrite,
                                            std::uint64_t userValue, bool toFront) = 0;
    // The parent comes first, then the new folder's id, then its name; all three are the same
    // type, so swapped arguments still compile.
    virtual bool CreateFolder(const std::u16string& parentId, const std::u16string& id, const std::u16string& name) = 0;
    virtual bool SaveObjects(const RecordPtr& record) = 0;
    virtual bool UploadFile(const std::u16string& uploadUuid, const std::u16string& localPath, const std::u16string& name,
                            std::u16string& errorText, IProgressHandle* progress) = 0;
    virtual bool UploadFileWithProgress(bool operatorFile, const std::u16string& parentId, const std::u16string& id,
                                        const std::u16string& localPath, const std::u16string& name, bool unused) = 0;
    // The trailing flags and the user value convert silently into one another: a `true` passed one
    // place too early becomes the user value 1.
    virtual std::uint32_t UploadFileWithProgressAsync(bool operatorFile, const std::u16string& parentId,
                                                      const std::u16string& id, const std::u16string& localPath,
                                                      const std::u16string& name, bool unused, std::uint64_t userValue,
                                                      bool toFront) = 0;
    virtual bool GetHead(const RecordPtr& record) = 0;
    virtual RecordPtr GetObject(const std::u16string& dataType, const std::u16string& id) = 0;
    // Answers only yes or no; a caller that needs the records themselves uses FindObjects, which
    // fills a list.
    virtual bool FindObjectByName(const std::u16string& dataType, const std::u16string& name) = 0;
    virtual RecordPtr GetFolder(const std::u16string& id) = 0;
    virtual RecordPtr GetSiteRecord() = 0;
    virtual bool DownloadDesignFile(const std::u16string& designFileId, std::int32_t kind,
                                    const std::u16string& localPath, bool overwrite) = 0;
    // Takes no transfer id, so with several transfers running the text cannot be tied to one of
    // them.
    virtual std::u16string GetLastTransferError() = 0;
    virtual bool AddToFolder(const std::u16string& newParentId, const RecordPtr& record) = 0;
    virtual std::int64_t FindFolderItems(const RecordPtr& folder, RecordList& items, const std::u16string& pattern) = 0;
    // Cached records of a data type whose names match the pattern, in cache
    // order; with `listedOnly` only those that are listed.
    virtual std::int64_t FindObjects(const std::u16string& dataType, RecordList& records, const std::u16string& pattern,
                                     bool listedOnly) = 0;
    // Pairs in a vector keep their order and may repeat, as a map would not allow.
    // ImportRegionFile takes the same revision id, so a file can be inspected before it is
    // imported.
    virtual bool InspectRegionFile(const std::u16string& fileRevisionId,
                                   std::vector<std::pair<std::u16string, std::u16string>>& regions) = 0;
    virtual bool ImportRegionFile(const std::u16string& fileRevisionId) = 0;
    virtual bool ImportTransform(const std::u16string& fileId, const std::u16string& fileRevisionId) = 0;
    // The features filled in here can be passed to ImportDesignFile, which then need not run a
    // feature job of its own.
    virtual bool CreateFeatureJob(const std::u16string& designFileName, const std::u16string& designFileUuid,
                                  std::vector<DesignFeature>& features) = 0;
    // `designObjects` in: the design objects to import again; out: those the
    // import made and saved. A null `pathPrefix` selects by the given
    // objects' paths; a null `features` runs a feature job first.
    virtual bool ImportDesignFile(const std::u16string& designFileName, const std::u16string& designFileUuid,
                                  RecordList& designObjects, const std::vector<std::u16string>* pathPrefix,
                                  const std::vector<DesignFeature>* features) = 0;
    // `set` is taken by value, so the call holds its own reference to the record. `pathPrefix` is
    // a pointer so that null stays distinct from an empty list.
    virtual bool SaveDesignObjectSet(const std::u16string& setId, const std::u16string& setName,
                                     const std::u16string& designFileName, const std::u16string& designFileUuid,
                                     RecordList& designObjects, RecordPtr set,
                                     const std::vector<std::u16string>* pathPrefix) = 0;
    // The task refers to its design objects through a set's id, not through a record or a list.
    virtual bool CreateTask(const std::u16string& id, const std::u16string& name,
                            const std::u16string& designObjectSetId) = 0;
    virtual bool GetLongTermReports() = 0;
    virtual bool CreateLongTermReport(VrReport& report) = 0;
    // Gives a modifiable reference, not a copy: edits reach the implementation's list, and no lock
    // comes with it. GetLongTermReports itself returns only a bool.
    virtual LongTermReportList& GetLongTermReportList() = 0;
    virtual bool DownloadReportFile(const VrReport& report, const std::u16string& folder, bool convertUnits,
                                    IProgressHandle* progress) = 0;
    // Works from a result id, collection and format without a VrReport, and takes a path where
    // DownloadReportFile takes a folder.
    virtual bool DownloadReport(const std::u16string& resultId, const std::u16string& collection,
                                const std::u16string& format, const std::u16string& path, bool convertUnits,
                                IProgressHandle* progress) = 0;
    // The report is not const, as in CreateLongTermReport, so the caller's object may be changed
    // by the call.
    virtual bool SetReportArchived(VrReport& report) = 0;
};

} // namespace jov::cloud::vr2
