// The site's file store: downloads, uploads in parts with their progress
// over the whole file, file records, and moving and listing folder items.
#include "Veyra2TestSupport.h"
#include "vr2/CompoundUploadNotifier.h"
#include "vr2/OperatorFile.h"
#include "vr2/Veyra2Sites.h"
#include "vr2/VrFileBase.h"

#include <boost/make_shared.hpp>

#include <filesystem>

#include <gtest/gtest.h>

namespace oesdk_test {
namespace {

using jov::cloud::vr2::CompoundUploadNotifier;
using jov::cloud::vr2::OperatorFile;
using jov::cloud::vr2::RecordList;
using jov::cloud::vr2::VrFileBase;

constexpr char FilesUploadPath[] = "/file/v1/sites/site-1/upload";
constexpr char FilesEventsPath[] = "/rdm_log/v1/site/site-1/domain/file_system/events";

// Remembers what an upload reported.
class FilesProgressLog : public jov::cloud::IProgressHandle
{
public:
    void OnProgress(std::int64_t, std::int64_t, std::int64_t uploadTotal, std::int64_t uploaded) override
    {
        totals.push_back(uploadTotal);
        sent.push_back(uploaded);
    }
    void OnStart() override { ++starts; }
    void OnFinished() override {}
    void OnFailed() override {}
    std::uint32_t GetCommandNumber() override { return 0; }

    std::vector<std::int64_t> totals;
    std::vector<std::int64_t> sent;
    int starts = 0;
};

// Gives the value as it stands in the target, still escaped, and "-" when the name is absent,
// which keeps a missing parameter apart from an empty one. In "/u?a=1&b=2" the name "b" gives "2".
std::string FilesQueryValue(const std::string& target, const std::string& name)
{
    // The separator is part of the key, so "size" is not found inside "upload-file-size=". "?" is
    // tried first because the first parameter has no "&" before it.
    const std::string key = (target.find('?' + name + '=') != std::string::npos ? "?" : "&") + name + "=";
    const std::size_t at = target.find(key);
    if (at == std::string::npos)
        return "-";
    const std::size_t end = target.find('&', at + key.size());
    return target.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

class Veyra2SitesFilesTest : public Veyra2LoopbackTest
{
protected:
    void SetUp() override
    {
        Veyra2LoopbackTest::SetUp();
        ASSERT_TRUE(SelectSiteOne());
        // Default replies that let an upload and its record event succeed. A test that wants a
        // refusal routes the same path again.
        server->Route("POST", FilesUploadPath, Json(200, R"({"success":true})"));
        server->Route("POST", FilesEventsPath, Json(200, "{}"));
    }

    // Cuts the query off before comparing, since each part carries its own, and keeps the order of
    // the server's log so that index i can be checked as part i.
    std::vector<LoggedRequest> Uploads()
    {
        std::vector<LoggedRequest> uploads;
        for (const auto& request : server->Requests())
            if (request.method == "POST" && request.target.substr(0, request.target.find('?')) == FilesUploadPath)
                uploads.push_back(request);
        return uploads;
    }

    // The file must exist before resize_file can set its size. The grown bytes read as zeros, so a
    // file of 12 MiB is made without writing its content.
    std::u16string SizedFile(const std::string& name, std::uint64_t size)
    {
        scratch.Write(name, "");
        std::filesystem::resize_file(scratch.Narrow(name), size);
        return scratch.Path(name);
    }
};

TEST_F(Veyra2SitesFilesTest, FilesGoUpInPartsOfFiveMebibytes)
{
    struct PartsCase
    {
        std::uint64_t size;
        std::size_t parts;
    };
    // The sizes lie around the limit of 5242880 bytes (5 * 1024 * 1024): an empty file still takes
    // one request, a full part needs no second one, one byte more gives a second part of 1 byte,
    // and 12 MiB splits into 5, 5 and 2.
    const PartsCase cases[] = {{0, 1}, {5242880, 1}, {5242881, 2}, {12 * 1024 * 1024, 3}};
    server->DiscardBodies(true);
    for (const auto& c : cases) {
        server->ClearRequests();
        const std::u16string path = SizedFile("part.bin", c.size);
        FilesProgressLog log;
        // The notifier gets the size of the whole file; the log is then expected to show that
        // total in each report, not the size of a part.
        CompoundUploadNotifier notifier(&log, static_cast<std::int64_t>(c.size));
        std::u16string error = u"stale";
        ASSERT_TRUE(Sites().UploadFile(u"up-1", path, u"a b.bin", error, &notifier)) << c.size;
        EXPECT_TRUE(error.empty());
        const auto parts = Uploads();
        ASSERT_EQ(parts.size(), c.parts) << c.size;
        std::uint64_t offset = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string& target = parts[i].target;
            EXPECT_EQ(FilesQueryValue(target, "upload-file-name"), "a%20b.bin");
            EXPECT_EQ(FilesQueryValue(target, "upload-file-size"), std::to_string(c.size));
            EXPECT_EQ(FilesQueryValue(target, "upload-uuid"), "up-1");
            // Expected length of part i. For 5242881 bytes it is 5242880 at offset 0, then 1 at
            // offset 5242880; for an empty file it is 0.
            const std::uint64_t length = std::min<std::uint64_t>(5242880, c.size - offset);
            // A file that fits one request is sent without the part parameters, which the lookup
            // reports as "-".
            if (c.parts == 1) {
                EXPECT_EQ(FilesQueryValue(target, "upload-total-parts"), "-") << target;
                EXPECT_EQ(FilesQueryValue(target, "upload-part-index"), "-") << target;
            } else {
                EXPECT_EQ(FilesQueryValue(target, "upload-total-parts"), std::to_string(c.parts));
                EXPECT_EQ(FilesQueryValue(target, "upload-part-index"), std::to_string(i));
                EXPECT_EQ(FilesQueryValue(target, "upload-part-size"), std::to_string(length));
                EXPECT_EQ(FilesQueryValue(target, "upload-part-byte-offset"), std::to_string(offset));
            }
            EXPECT_GE(parts[i].bodyBytes, length);
            EXPECT_LT(parts[i].bodyBytes, length + 1024);
            offset += length;
        }
        if (c.size > 0) {
            ASSERT_FALSE(log.sent.empty());
            EXPECT_EQ(log.sent.back(), static_cast<std::int64_t>(c.size));
            // The count must not fall back where a new part begins, as it would if a part reported
            // from zero.
            EXPECT_TRUE(std::is_sorted(log.sent.begin(), log.sent.end()));
            for (const std::int64_t total : log.totals)
                EXPECT_EQ(total, static_cast<std::int64_t>(c.size));
        }
    }
}

TEST_F(Veyra2SitesFilesTest, ARejectedPartEndsTheUploadWithTheServicesText)
{
    struct RejectCase
    {
        int status;
        const char* body;
        const char16_t* error;
    };
    // Status 200 is not enough: without "success" true the upload fails, with no text. On status
    // 500 the text is the "error" member, or empty when the body is not JSON.
    const RejectCase cases[] = {
        {200, R"({"success":false})", u""},
        {200, R"({"other":1})", u""},
        {500, R"({"error":"x"})", u"x"},
        {500, "no json", u""},
    };
    // One byte over a part makes two parts, so the single request counted below shows that nothing
    // is sent after the refused one.
    const std::u16string path = SizedFile("big.bin", 5242881);
    server->DiscardBodies(true);
    for (const auto& c : cases) {
        server->ClearRequests();
        server->Route("POST", FilesUploadPath, Json(c.status, c.body));
        std::u16string error = u"stale";
        EXPECT_FALSE(Sites().UploadFile(u"u", path, u"big.bin", error, nullptr)) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
        EXPECT_EQ(Uploads().size(), 1u) << c.body;
    }
    // The call that also files a record keeps the service's text for GetLastTransferError and
    // posts no event when the upload fails.
    server->Route("POST", FilesUploadPath, Json(500, R"({"error":"quota"})"));
    EXPECT_FALSE(Sites().UploadFileWithProgress(false, u"", u"f1", path, u"", false));
    EXPECT_EQ(Sites().GetLastTransferError(), u"quota");
    EXPECT_TRUE(RequestsTo("POST", FilesEventsPath).empty());
}

TEST_F(Veyra2SitesFilesTest, AnUploadedFileGetsItsRecord)
{
    scratch.Write("plan.xml", "<plan/>");
    ASSERT_TRUE(Sites().UploadFileWithProgress(false, u"folder-1", u"f1", scratch.Path("plan.xml"), u"", false));
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(FilesQueryValue(uploads[0].target, "upload-file-name"), "plan.xml");
    const auto record = boost::dynamic_pointer_cast<VrFileBase>(Sites().GetObject(u"fs::folder", u"f1"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, u"plan.xml");
    EXPECT_EQ(record->parent, u"folder-1");
    EXPECT_EQ(record->size, 7);
    // The record must name the same upload id the content was sent with. Widening char by char is
    // enough while the id is plain ASCII.
    const std::string uuid = FilesQueryValue(uploads[0].target, "upload-uuid");
    EXPECT_EQ(std::u16string(uuid.begin(), uuid.end()), record->uuid);
    EXPECT_EQ(Object().GetChildIds(u"folder-1"), (std::vector<std::u16string>{u"f1"}));
    EXPECT_EQ(RequestsTo("POST", FilesEventsPath).size(), 1u);
}

TEST_F(Veyra2SitesFilesTest, RecordsMoveBetweenFoldersAndAreListedByName)
{
    // StoreObject fills only the local cache: the check for an empty request log further down
    // covers these calls too.
    const auto make = [this](const std::u16string& id, const std::u16string& parent, const std::u16string& name) {
        auto record = boost::make_shared<VrFileBase>();
        record->id = id;
        record->parent = parent;
        record->name = name;
        EXPECT_TRUE(Sites().StoreObject(record));
        return record;
    };
    const auto top = make(u"top", u"", u"Top");
    const auto plans = make(u"plans", u"top", u"Plans");
    make(u"rootfile", u"", u"Readme");
    EXPECT_EQ(Sites().GetFolder(u"plans"), plans);

    RecordList items;
    // A null folder stands for the root, which holds top and rootfile.
    EXPECT_EQ(Sites().FindFolderItems(nullptr, items, u""), 2);
    // No root item has "plan" in its own name; top is found through its child Plans. The list is
    // replaced by the call, so the two items from before are gone.
    EXPECT_EQ(Sites().FindFolderItems(nullptr, items, u"plan"), 1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], top);
    EXPECT_EQ(Sites().FindFolderItems(top, items, u""), 1);

    // Moving to the parent it has, or moving an operator file, asks nothing.
    EXPECT_FALSE(Sites().AddToFolder(u"top", plans));
    auto operatorFile = boost::make_shared<OperatorFile>();
    operatorFile->id = u"op";
    EXPECT_FALSE(Sites().AddToFolder(u"top", operatorFile));
    EXPECT_TRUE(server->Requests().empty());

    ASSERT_TRUE(Sites().AddToFolder(u"", plans));
    EXPECT_EQ(RequestsTo("POST", FilesEventsPath).size(), 1u);
    EXPECT_TRUE(Object().GetChildIds(u"top").empty());
    EXPECT_EQ(Sites().FindFolderItems(nullptr, items, u""), 3);
    EXPECT_EQ(plans->parent, u"top");   // the caller's record is left as it was
}

TEST_F(Veyra2SitesFilesTest, QueuedTransfersFinishWithTheirCommandResult)
{
    server->Route("GET", "/file/v1/sites/site-1/files/f-9", Reply(200, "contents"));
    // Earlier commands may have left results, so the waits and the checks count from here.
    const std::size_t before = events.Results().size();
    const std::uint32_t download = Sites().DownloadFileAsync(u"f-9", scratch.Path("got.bin"), true, 5, false);
    EXPECT_NE(download, 0u);
    // Waiting for the download before queuing the upload fixes the order of the two results, which
    // the checks by index rely on.
    ASSERT_TRUE(events.WaitForResults(before + 1));
    scratch.Write("send.bin", "payload");
    const std::uint32_t upload =
        Sites().UploadFileWithProgressAsync(false, u"", u"f-10", scratch.Path("send.bin"), u"", false, 6, false);
    EXPECT_NE(upload, 0u);
    ASSERT_TRUE(events.WaitForResults(before + 2));
    auto results = events.Results();
    ASSERT_EQ(results.size(), before + 2);
    results.erase(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(results[0].commandNumber, download);
    EXPECT_TRUE(results[0].succeeded);
    EXPECT_EQ(results[1].commandNumber, upload);
    EXPECT_TRUE(results[1].succeeded);
    EXPECT_EQ(scratch.Read("got.bin"), "contents");

    // An existing file is kept unless the caller overwrites it.
    EXPECT_FALSE(Sites().DownloadFile(u"f-9", scratch.Path("send.bin"), false));
    EXPECT_EQ(scratch.Read("send.bin"), "payload");
}

} // namespace
} // namespace oesdk_test
