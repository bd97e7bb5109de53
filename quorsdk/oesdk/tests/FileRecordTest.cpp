// Folders and files of a site's file store.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/VrFileBase.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

// Leaving the uuid out makes a folder and giving one makes a file, which also decides where
// FakeSites::Add files the record.
boost::shared_ptr<VrFileBase> MakeStoreRecordForTest(const std::u16string& id, const std::u16string& name,
                                                     const std::u16string& uuid = {}, bool archived = false)
{
    auto record = boost::make_shared<VrFileBase>();
    record->id = id;
    record->name = name;
    record->uuid = uuid;
    record->archived = archived;
    return record;
}

} // namespace

// No stored flag tells a folder from a file: an empty or missing uuid makes the record a folder,
// and type names, label, written members and property count follow from that.
TEST(FileRecord, FolderOrFileByUuid)
{
    struct StoreRecordCase
    {
        const char* json;
        bool folder;
        std::int64_t size;
        const char* written;
        std::u16string label;
    };
    // The file's 1536 bytes are 1.5 times 1024, hence "1.5 KB". The second row reads a size of
    // 2048 for a folder, but neither the label nor the written text shows it. The closing brace in
    // each fragment proves that nothing follows, so an empty parent or uuid is left out.
    const StoreRecordCase cases[] = {
        {R"({"_id":"f","name":"a.txt","parent":"p","uuid":"u1","size":1536})", false, 1536,
         R"("name":"a.txt","parent":"p","size":1536,"uuid":"u1"})", u"a.txt (1.5 KB)"},
        {R"({"_id":"f","name":"docs","uuid":"","size":2048})", true, 2048, R"("_archived":false,"name":"docs"})", u"docs"},
        {R"({"_id":"f","name":"docs","parent":""})", true, 0, R"("_archived":false,"name":"docs"})", u"docs"},
    };
    for (const StoreRecordCase& c : cases) {
        SCOPED_TRACE(c.json);
        VrFileBase record;
        ASSERT_TRUE(RecordFromJsonText(record, c.json));
        EXPECT_EQ(record.IsFolder(), c.folder);
        EXPECT_EQ(record.GetSize(), c.size);
        EXPECT_EQ(record.GetLabel(), c.label);
        EXPECT_EQ(record.GetDataType(false), c.folder ? u"fs::folder" : u"fs::file");
        // Asking with true gives the folder type for files too.
        EXPECT_EQ(record.GetDataType(true), u"fs::folder");
        EXPECT_EQ(record.GetDisplayTypeName(), c.folder ? u"Folder" : u"File");
        EXPECT_EQ(record.GetChildDataType(), c.folder ? u"fs::folder" : u"");
        const std::string text = RecordToJsonText(record);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        jov_properties list;
        // A file has its size as a third property.
        EXPECT_EQ(record.GetProperties(list, nullptr), c.folder ? 2 : 3);
    }
}

// Clone(true) copies the identity along with the content.
TEST(FileRecord, CloneAndIdentity)
{
    VrFileBase record;
    record.id = u"f1";
    record.name = u"a.txt";
    record.uuid = u"u1";
    record.size = 10;
    record.at = 5;
    const auto copy = boost::dynamic_pointer_cast<VrFileBase>(record.Clone(true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id, u"f1");
    EXPECT_EQ(copy->GetUuid(), u"u1");
    EXPECT_EQ(copy->at, 5);
    // Clone(false) starts a blank record. It has no uuid, so the clone of a file is a folder until
    // a uuid is set.
    const auto blank = boost::dynamic_pointer_cast<VrFileBase>(record.Clone(false));
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->IsFolder());
    EXPECT_EQ(blank->name, u"");
    EXPECT_EQ(record.GetDomain(), "file_system");
    EXPECT_EQ(record.GetViewName(), "v_fs_files_by_folder");
    EXPECT_EQ(record.GetParentDataType(), u"fs::folder");
}

// The parent is picked from the site's unarchived folders, with an empty choice in front.
TEST(FileProperties, ParentAmongTheSitesFolders)
{
    FakeSites sites;
    sites.Add(MakeStoreRecordForTest(u"d2", u"Docs"));
    sites.Add(MakeStoreRecordForTest(u"d1", u"Archive", {}, true));
    // The uuid makes this one a file, so it is filed under another data type and does not appear
    // among the folders.
    sites.Add(MakeStoreRecordForTest(u"x", u"x.txt", u"u9"));
    // A parent that is archived (d1) or unknown (nope) is not among the options, so the empty
    // choice is shown for it.
    const std::pair<std::u16string, std::u16string> cases[] = {{u"d2", u"d2"}, {u"", u""}, {u"d1", u""}, {u"nope", u""}};
    for (const auto& [parent, shown] : cases) {
        VrFileBase record;
        record.name = u"a.txt";
        record.uuid = u"u1";
        record.size = 7;
        record.parent = parent;
        jov_properties list;
        record.GetProperties(list, &sites);
        const auto& choice = boost::any_cast<const jov_option_string&>(list.items[1].value);
        EXPECT_EQ(choice.value, shown) << jov::cloud::ToUtf8(parent);
        EXPECT_EQ(choice.options, (OptionList{{u"", u"-- No item selected --"}, {u"d2", u"Docs"}}));
        EXPECT_EQ(boost::any_cast<const jov_scalar_value<std::uint64_t>&>(list.items[2].value).value, 7u);
        EXPECT_TRUE(list.items[2].readOnly);
    }
}

// The name and the chosen parent are taken back from the edited list.
TEST(FileProperties, ApplyingNameAndParent)
{
    FakeSites sites;
    sites.Add(MakeStoreRecordForTest(u"d2", u"Docs"));
    VrFileBase record;
    record.name = u"a.txt";
    record.uuid = u"u1";
    record.parent = u"d2";
    jov_properties list;
    record.GetProperties(list, &sites);
    list.items[0].value = std::u16string(u"b.txt");
    // An empty value in a list that did offer folders is a real choice: the record loses its
    // parent.
    boost::any_cast<jov_option_string&>(list.items[1].value).value.clear();
    EXPECT_EQ(record.SetProperties(list), u"");
    EXPECT_EQ(record.name, u"b.txt");
    EXPECT_EQ(record.parent, u"");

    // A list made without any folder to choose from keeps the parent.
    record.parent = u"d2";
    // Without sites there are no folders to offer, so the empty choice says nothing about the
    // user's wish and d2 must survive, even though the empty name is refused in the same call.
    record.GetProperties(list, nullptr);
    list.items[0].value = std::u16string();
    EXPECT_EQ(record.SetProperties(list), u"A value is required for Name");
    EXPECT_EQ(record.parent, u"d2");
    EXPECT_FALSE(record.RefreshProperties(list, &sites));
}

} // namespace oesdk_test
