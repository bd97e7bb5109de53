/*
 * Answers the record classes' questions about a site without any network, so tests control what a
 * site contains. A test sets the public fields or calls Add, then hands the object over as an
 * IVeyra2Sites. GetObject and FindObjects read the records that Add filed under their data type.
 * UploadFile and GetText share the texts map, so a file uploaded under a uuid can be read back
 * through FilePath with the same uuid. Requests outside this small set get a fixed answer and
 * change nothing.
 */
#pragma once
// A site served from memory: cached records in the order they were added,
// texts by path, and uploads kept by uuid and served back as texts at the
// site's file path.

#include "restUtils/RestText.h"
#include "vr2/IVeyra2Sites.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace oesdk_test {

// Tests create this class directly, so each pure virtual method of the interface needs an override
// here; a new one there stops the tests from compiling until it is answered. There is no locking,
// so keep one object to one thread.
class FakeSites : public jov::cloud::vr2::IVeyra2Sites
{
public:
    using RecordPtr = jov::cloud::vr2::RecordPtr;
    using RecordList = jov::cloud::vr2::RecordList;
    using SiteInfo = jov::cloud::vr2::SiteInfo;

    // An empty id means that there is no current site. The id is also part of FilePath, so
    // changing it after an upload makes that file's text unreachable through a newly built path.
    std::u16string siteId = u"s1";
    std::string dataCentre = "us";
    std::map<std::string, std::u16string> texts;     // GetText answers by path
    std::map<std::u16string, RecordList> records;    // by data type, in cache order
    // When false, UploadFile still notes the path and the permissions but stores no content.
    bool uploadSucceeds = true;
    // What UploadFile saw: the local path, the folder's permissions then, and
    // the file's text by uuid.
    std::vector<std::u16string> uploadedPaths;
    // Entry i belongs to uploadedPaths entry i. The permissions are taken during the call, so a
    // test can check them even when the folder is removed afterwards.
    std::vector<std::filesystem::perms> uploadFolderPerms;
    std::map<std::u16string, std::string> uploads;

    // The data type is asked once, when the record is added, so fields that decide it must be set
    // before. A VrFileBase with a uuid is filed under fs::file and one without under fs::folder;
    // setting the uuid later does not move it. The record must not be null. Equal ids are not
    // detected, and GetObject then returns the one added first.
    void Add(const RecordPtr& record) { records[record->GetDataType(false)].push_back(record); }

    // With the default site, uuid u1 gives "us/file/v1/sites/s1/files/u1". There is no leading
    // slash, and the key in texts has to match exactly.
    std::string FilePath(const std::u16string& uuid) const
    {
        return dataCentre + "/file/v1/sites/" + jov::cloud::ToUtf8(siteId) + "/files/" + jov::cloud::ToUtf8(uuid);
    }

    // Served from memory.
    bool HasCurrentSite() override { return !siteId.empty(); }
    std::u16string GetCurrentSiteId() override { return siteId; }
    std::string GetCurrentDataCentre() override { return dataCentre; }
    // An unknown path gives empty text, the same answer as a path whose stored text is empty.
    std::u16string GetText(const std::string& path) override
    {
        const auto found = texts.find(path);
        return found == texts.end() ? std::u16string() : found->second;
    }
    // Notes what it was given, then either refuses or reads the local file and files its content
    // twice: as UTF-16 for GetText and as raw bytes in uploads. A second upload with the same uuid
    // replaces the first. The third argument and the progress handle are ignored.
    bool UploadFile(const std::u16string& uuid, const std::u16string& localPath, const std::u16string&,
                    std::u16string& errorText, jov::cloud::IProgressHandle*) override
    {
        const std::filesystem::path path(localPath);
        uploadedPaths.push_back(localPath);
        // Done before the refusal below, so that tests can also inspect an upload that failed. A
        // folder that does not exist is recorded as perms::unknown.
        uploadFolderPerms.push_back(std::filesystem::status(path.parent_path()).permissions());
        if (!uploadSucceeds) {
            errorText = u"refused";
            return false;
        }
        // Binary mode keeps line endings and other bytes as they are on disk. A file that cannot
        // be opened counts as empty content.
        std::ifstream in(path, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The conversion has to come before the next statement, which moves the content away.
        texts[FilePath(uuid)] = jov::cloud::FromUtf8(content);
        uploads[uuid] = std::move(content);
        return true;
    }
    // Looks within one data type, so the same id under another type is not found. No match gives
    // an empty pointer.
    RecordPtr GetObject(const std::u16string& dataType, const std::u16string& id) override
    {
        const auto found = records.find(dataType);
        if (found != records.end())
            for (const RecordPtr& record : found->second)
                if (record->id == id)
                    return record;
        return {};
    }
    // Returns the whole list of a data type in the order of adding, archived records included;
    // leaving those out is up to the caller. The text argument is ignored. No record here counts
    // as listed, so asking for listed ones alone gives an empty result.
    std::int64_t FindObjects(const std::u16string& dataType, RecordList& out, const std::u16string&, bool listedOnly) override
    {
        // Clearing first means that an unknown data type does not leave the caller with results of
        // an earlier search.
        out.clear();
        const auto found = records.find(dataType);
        if (found != records.end() && !listedOnly)
            out = found->second;
        return static_cast<std::int64_t>(out.size());
    }

    // Not served.
    jov::cloud::vr2::SiteMap GetSites() override { return {}; }
    SiteInfo GetSite(const std::u16string&) override { return {}; }
    bool CreateSite(const std::u16string&, const std::u16string&, SiteInfo::DataCentre, SiteInfo::SizeClass,
                    const jov::cloud::vr2::VrSiteMarker*, const std::u16string&, const jov::cloud::vr2::VrSiteContact*,
                    bool, SiteInfo&) override { return false; }
    bool RequestTinMesh(const std::u16string&, std::int64_t) override { return false; }
    std::uint32_t RegisterForSiteEvents(const std::u16string&, jov::cloud::vr2::IVeyra2EventCallback*) override { return 0; }
    // The false answer leaves the caller's vector as it was, as do the other methods here that
    // fill an output argument.
    bool GetHaulTickets(const std::u16string&, std::uint64_t, std::vector<jov::cloud::vr2::HaulTicket>&) override
    {
        return false;
    }
    bool StartLiveView(const std::u16string&, std::int32_t) override { return false; }
    // Stopping reports success although starting reports failure, so code that stops without
    // having started sees no error.
    bool StopLiveView() override { return true; }
    bool SubscribeLiveModel() override { return false; }
    bool UnsubscribeLiveModel() override { return true; }
    bool StartLongTermReport() override { return false; }
    bool StopLongTermReport() override { return true; }
    bool GetRenderAssets(const std::u16string&, const std::u16string&, std::vector<jov::cloud::vr2::RenderAsset>&,
                         std::vector<jov::cloud::vr2::RenderNode>&) override { return false; }
    bool GetMachineStates(std::set<std::u16string>&) override { return false; }
    bool GetMachineState(const std::u16string&, jov::cloud::vr2::MachineState&) override { return false; }
    bool GetDeviceMachineState(const std::u16string&, jov::cloud::vr2::MachineState&, std::int32_t) override { return false; }
    bool GetMachineTransform(const std::u16string&, jov::cloud::vr2::MachineTransform&) override { return false; }
    std::u16string LeaseRemoteSupportDesk(const std::u16string&, bool) override { return {}; }
    bool PostSiteEvents(const std::u16string&, const std::u16string&, const jov::cloud::vr2::VrSiteMarker*,
                        const std::u16string&, const jov::cloud::vr2::VrSiteContact*, bool) override { return false; }
    // Empty for the current site's id too; the dataCentre field is answered by
    // GetCurrentDataCentre alone.
    std::string GetSiteDataCentre(const std::u16string&) override { return {}; }
    bool LoadSiteRecord() override { return false; }
    // Nothing is saved through the interface. A test that needs a record in the cache has to call
    // Add.
    bool StoreObject(const RecordPtr&) override { return false; }
    bool DownloadFile(const std::u16string&, const std::u16string&, bool) override { return false; }
    std::uint32_t DownloadFileAsync(const std::u16string&, const std::u16string&, bool, std::uint64_t, bool) override
    {
        return 0;
    }
    bool CreateFolder(const std::u16string&, const std::u16string&, const std::u16string&) override { return false; }
    bool SaveObjects(const RecordPtr&) override { return false; }
    bool UploadFileWithProgress(bool, const std::u16string&, const std::u16string&, const std::u16string&,
                                const std::u16string&, bool) override { return false; }
    std::uint32_t UploadFileWithProgressAsync(bool, const std::u16string&, const std::u16string&, const std::u16string&,
                                              const std::u16string&, bool, std::uint64_t, bool) override { return 0; }
    bool GetHead(const RecordPtr&) override { return false; }
    bool FindObjectByName(const std::u16string&, const std::u16string&) override { return false; }
    RecordPtr GetFolder(const std::u16string&) override { return {}; }
    RecordPtr GetSiteRecord() override { return {}; }
    bool DownloadDesignFile(const std::u16string&, std::int32_t, const std::u16string&, bool) override { return false; }
    // Stays empty after a refused upload as well; the reason is passed back through UploadFile's
    // error argument.
    std::u16string GetLastTransferError() override { return {}; }
    bool AddToFolder(const std::u16string&, const RecordPtr&) override { return false; }
    // Unlike FindObjects, this leaves the caller's list untouched.
    std::int64_t FindFolderItems(const RecordPtr&, RecordList&, const std::u16string&) override { return 0; }
    bool InspectRegionFile(const std::u16string&, std::vector<std::pair<std::u16string, std::u16string>>&) override
    {
        return false;
    }
    bool ImportRegionFile(const std::u16string&) override { return false; }
    bool ImportTransform(const std::u16string&, const std::u16string&) override { return false; }
    bool CreateFeatureJob(const std::u16string&, const std::u16string&, std::vector<jov::cloud::vr2::DesignFeature>&) override
    {
        return false;
    }
    bool ImportDesignFile(const std::u16string&, const std::u16string&, jov::cloud::vr2::RecordList&,
                          const std::vector<std::u16string>*, const std::vector<jov::cloud::vr2::DesignFeature>*) override
    {
        return false;
    }
    bool SaveDesignObjectSet(const std::u16string&, const std::u16string&, const std::u16string&, const std::u16string&,
                             jov::cloud::vr2::RecordList&, RecordPtr, const std::vector<std::u16string>*) override
    {
        return false;
    }
    bool CreateTask(const std::u16string&, const std::u16string&, const std::u16string&) override { return false; }
    bool GetLongTermReports() override { return false; }
    bool CreateLongTermReport(jov::cloud::vr2::VrReport&) override { return false; }
    // The interface wants a reference, and there is no list here to refer to, so a call ends in an
    // exception instead of a made-up answer.
    jov::cloud::vr2::LongTermReportList& GetLongTermReportList() override
    {
        throw std::logic_error("FakeSites keeps no report list");
    }
    bool DownloadReportFile(const jov::cloud::vr2::VrReport&, const std::u16string&, bool,
                            jov::cloud::IProgressHandle*) override { return false; }
    bool DownloadReport(const std::u16string&, const std::u16string&, const std::u16string&, const std::u16string&, bool,
                        jov::cloud::IProgressHandle*) override { return false; }
    bool SetReportArchived(jov::cloud::vr2::VrReport&) override { return false; }
};

} // namespace oesdk_test
