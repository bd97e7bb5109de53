/*
 * Drives CUnZipArchive from opening an archive through listing its entries to finding, streaming
 * and extracting them, including refused names, damaged data and size limits. WriteRawArchive
 * builds archives with chosen names and header fields, while CraftZip supplies those whose sizes,
 * checksums or entry count are untrue. The fixture holds one temporary folder and one reader per
 * test: Make replaces in.zip there, and OpenAndRead opens it and reads the list. A test that
 * rewrites the archive has to open it again before it uses the reader. Extraction without a target
 * lands beside the archive, so the tests check results in the same folder.
 */
#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"
#include "CraftedZip.h"
#include "ScopedSdkOptions.h"
#include "TestFolder.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <zip.h>

#include <set>
#include <utility>
#include <vector>

using jov_test::Narrow;
using jov_test::ReadFile;
using jov_test::TestFolder;
using jov_test::WriteFile;

namespace {

// One entry for WriteRawArchive. The defaults give a name flagged as UTF-8, so a test only spells
// out the header fields it is about.
struct RawEntry
{
    std::string name; // bytes as stored
    std::string content;
    // Bit 0x800 of the zip flags declares the name to be UTF-8; with 0 the reader goes through the
    // system code page.
    unsigned long flag = 0x800;
    // Differs from the 2606 that makes an archive a candidate for name repair, so ordinary tests
    // stay clear of that path.
    unsigned long versionMadeBy = 2605;
    unsigned long dosDate = 0;
};

// Writes an archive entry by entry through the zip library itself, so the
// tests can make names and header fields that our writer never produces.
void WriteRawArchive(const std::filesystem::path& path, const std::vector<RawEntry>& entries)
{
    // A failed ASSERT returns from this helper only, not from the test that called it, so the test
    // then goes on with whatever archive is on disk.
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const RawEntry& entry : entries) {
        zip_fileinfo info{};
        info.dosDate = entry.dosDate;
        // Method 8 is deflate at the default level. The negative window bits ask for raw deflate
        // data without a zlib header, which is what the zip format stores.
        ASSERT_EQ(zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 8, -1, 0,
                                          -15, 8, 0, nullptr, 0, entry.versionMadeBy, entry.flag, 0),
                  ZIP_OK);
        // Entries without content get no data at all; with a name ending in a slash, such an entry
        // stands for a folder.
        if (!entry.content.empty())
            ASSERT_EQ(zipWriteInFileInZip(zip, entry.content.data(), unsigned(entry.content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

class UnzipArchiveTest : public ::testing::Test
{
protected:
    // Starts in.zip afresh on each call, so no entries from an earlier call in the same test
    // remain.
    void Make(const std::vector<RawEntry>& entries) { WriteRawArchive(m_folder.Path() / "in.zip", entries); }
    std::u16string ArchivePath() const { return m_folder.Sdk("in.zip"); }
    bool OpenAndRead(bool repair = false)
    {
        // The list is not read when opening fails, so Message() still tells why the archive could
        // not be opened.
        return m_reader.Open(ArchivePath().c_str()) && m_reader.ReadEntries(repair);
    }
    std::string Message() const { return Narrow(m_reader.GetErrorText()); }
    std::string CurrentEntryContent()
    {
        std::string content;
        // The tiny buffer forces the content through several reads: the 13 bytes of "alpha
        // content" need at least two. The loop stops at zero and at a negative result alike, so a
        // read error shows up as content that is too short.
        char buffer[7];
        for (int read; (read = m_reader.ReadCurrentEntry(buffer, sizeof buffer)) > 0;)
            content.append(buffer, std::size_t(read));
        return content;
    }

    unsigned long CurrentEntryInfoSize()
    {
        // A failed query counts as size 0, which no caller expects, so it fails the comparison.
        unz_file_info info{};
        return m_reader.GetCurrentEntryInfo(info) ? info.uncompressed_size : 0;
    }
    // The names of the plain files in the test folder.
    std::set<std::string> FolderFiles() const
    {
        // Names are relative to the test folder and use forward slashes. Folders are left out, so
        // an empty folder that an extraction made does not show up here.
        std::set<std::string> names;
        for (const auto& item : std::filesystem::recursive_directory_iterator(m_folder.Path()))
            if (item.is_regular_file())
                names.insert(item.path().lexically_relative(m_folder.Path()).generic_string());
        return names;
    }

    // Declared before the reader so that it is destroyed after it: the reader lets go of the
    // archive before the folder is removed.
    TestFolder m_folder;
    CUnZipArchive m_reader;
};

} // namespace

TEST_F(UnzipArchiveTest, NamesDifferingInCaseAreBothListedAndTheIndexFindsTheLater)
{
    Make({{"Data.txt", "first"}, {"DATA.TXT", "second"}, {"other.txt", "third"}});
    ASSERT_TRUE(OpenAndRead()) << Message();
    ASSERT_EQ(m_reader.GetEntries().size(), 3u);
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"Data.txt");
    EXPECT_EQ(m_reader.GetEntries()[1].name, u"DATA.TXT");

    // Both names share one key in the index and the later entry holds it. Even the exact spelling
    // of the first name leads to index 1 and to the content "second"; the first entry can only be
    // reached by its position.
    for (const char16_t* name : {u"Data.txt", u"data.TXT", u"DATA.TXT"}) {
        std::size_t index = 99;
        ASSERT_TRUE(m_reader.FindEntry(name, index));
        EXPECT_EQ(index, 1u);
        const std::u16string target = m_folder.Sdk("out.txt");
        // Overwriting is on because each round writes the same out.txt.
        ASSERT_TRUE(m_reader.ExtractFile(name, target.c_str(), true, false, nullptr)) << Message();
        EXPECT_EQ(ReadFile(m_folder.Path() / "out.txt"), "second");
    }
}

TEST_F(UnzipArchiveTest, ExistingTargetIsKeptUnlessOverwriteIsAsked)
{
    // DOS time packs the years since 1980, month, day, hour, minute and half the seconds into 32
    // bits. The year is stored as 39, and the final 10 stands for 20 seconds, which is the value
    // expected after extraction.
    const unsigned long dosDate = ((2019 - 1980) << 25) | (3 << 21) | (7 << 16) | (8 << 11) | (15 << 5) | 10;
    Make({{"a.txt", "new content", 0x800, 2605, dosDate}});
    WriteFile(m_folder.Path() / "a.txt", "old");
    ASSERT_TRUE(OpenAndRead());

    // A null target means the entry's own name in the archive's folder, which is exactly where the
    // old a.txt lies.
    EXPECT_FALSE(m_reader.ExtractFile(u"a.txt", nullptr, false, false, nullptr));
    EXPECT_EQ(m_reader.GetErrorText(), ArchivePath() + u" archive error: filepath for extraction already exists");
    EXPECT_EQ(m_reader.GetErrorCode(), -1);
    EXPECT_EQ(ReadFile(m_folder.Path() / "a.txt"), "old");

    ASSERT_TRUE(m_reader.ExtractFile(u"a.txt", nullptr, true, false, nullptr)) << Message();
    EXPECT_EQ(ReadFile(m_folder.Path() / "a.txt"), "new content");
    EXPECT_EQ(boost::filesystem::last_write_time((m_folder.Path() / "a.txt").string()),
              jov_test::LocalTime(2019, 3, 7, 8, 15, 20));
}

TEST_F(UnzipArchiveTest, ExtractionMakesMissingFoldersAndFolderEntries)
{
    Make({{"dir/", ""}, {"dir/sub/file.txt", "deep"}});
    ASSERT_TRUE(OpenAndRead());

    ASSERT_TRUE(m_reader.ExtractFile(u"dir/", nullptr, false, false, nullptr)) << Message();
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "dir"));
    // Extracting a folder again is no conflict.
    EXPECT_TRUE(m_reader.ExtractFile(u"dir/", nullptr, false, false, nullptr)) << Message();

    // The archive has no entry for dir/sub, so the folder has to come from the path of the file
    // itself.
    ASSERT_TRUE(m_reader.ExtractFile(u"dir/sub/file.txt", nullptr, false, false, nullptr)) << Message();
    EXPECT_EQ(ReadFile(m_folder.Path() / "dir/sub/file.txt"), "deep");

    const std::u16string elsewhere = m_folder.Sdk("new/folders/copy.txt");
    ASSERT_TRUE(m_reader.ExtractFile(u"dir/sub/file.txt", elsewhere.c_str(), false, false, nullptr)) << Message();
    EXPECT_EQ(ReadFile(m_folder.Path() / "new/folders/copy.txt"), "deep");

    ASSERT_TRUE(m_reader.ExtractFile(u"dir/sub/file.txt", nullptr, true, true, nullptr)) << Message();
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.Path() / "dir/sub"));
}

TEST_F(UnzipArchiveTest, EntryNamesLeavingTheFolderAreRefused)
{
    // The names climb straight up, climb after first going down, use backslashes as separators,
    // start at a root or carry a drive letter. "sub/.." only leads back to the extraction folder
    // itself and is refused all the same.
    const char* names[] = {"../escape.txt", "a/../../escape.txt", "a\\..\\..\\escape.txt", "/abs/escape.txt",
                           "\\abs\\escape.txt", "C:escape.txt", "C:/escape.txt", "..", "sub/.."};
    std::vector<RawEntry> entries;
    for (const char* name : names)
        entries.push_back({name, "payload"});
    // The archive lies two levels down, so a name that climbs out by one level would still land
    // inside the test folder, where the count below would find it.
    std::filesystem::create_directories(m_folder.Path() / "deep/inner");
    WriteRawArchive(m_folder.Path() / "deep/inner/in.zip", entries);

    const std::u16string archive = m_folder.Sdk("deep/inner/in.zip");
    ASSERT_TRUE(m_reader.Open(archive.c_str()));
    ASSERT_TRUE(m_reader.ReadEntries(false));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Widening byte by byte is correct only because these names are plain ASCII.
        const std::u16string wide(name, name + std::char_traits<char>::length(name));
        // Overwriting is allowed, so the refusal cannot come from a file that already exists.
        EXPECT_FALSE(m_reader.ExtractFile(wide.c_str(), nullptr, true, false, nullptr));
        EXPECT_EQ(m_reader.GetErrorText(),
                  archive + u" archive error: entry name points outside the extraction folder");
        EXPECT_FALSE(m_reader.ExtractFile(wide.c_str(), nullptr, true, true, nullptr));
    }
    // Nothing was written and no folder was made anywhere.
    std::size_t count = 0;
    for (std::filesystem::recursive_directory_iterator it(m_folder.Path()), end; it != end; ++it)
        ++count;
    EXPECT_EQ(count, 3u); // deep, deep/inner and the archive
    // An absolute name would land outside the test folder, where the count cannot see it. The
    // check relies on the machine having no /abs of its own.
    EXPECT_FALSE(std::filesystem::exists("/abs"));

    // A name that stays inside, even with dots in it, is extracted.
    Make({{"sub/..hidden/file..txt", "ok"}});
    // Only a path part that is exactly ".." climbs; "..hidden" and "file..txt" are ordinary names.
    ASSERT_TRUE(OpenAndRead());
    EXPECT_TRUE(m_reader.ExtractFile(u"sub/..hidden/file..txt", nullptr, false, false, nullptr)) << Message();
}

TEST_F(UnzipArchiveTest, LongStoredNamesAreReadWhole)
{
    // Fifty rounds of eight characters make 400, the file name brings it to 408 and the "plain/"
    // prefix to 414. The short entry between the two long ones shows that nothing of a long name
    // leaks into the next.
    std::string longName;
    while (longName.size() < 400)
        longName += "segment/";
    longName += "file.txt";
    const std::string unflagged = "plain/" + longName;
    Make({{longName, "long"}, {"short.txt", "short"}, {unflagged, "unflagged", 0}});
    ASSERT_TRUE(OpenAndRead()) << Message();
    ASSERT_EQ(m_reader.GetEntries().size(), 3u);
    EXPECT_EQ(Narrow(m_reader.GetEntries()[2].name), unflagged); // through the system code page
    EXPECT_EQ(m_reader.GetEntries()[0].storedName, longName);
    EXPECT_EQ(Narrow(m_reader.GetEntries()[0].name), longName);
    EXPECT_EQ(m_reader.GetEntries()[1].name, u"short.txt");

    const std::u16string wide(longName.begin(), longName.end());
    // The explicit target avoids the fifty nested folders that the entry's own name asks for.
    const std::u16string target = m_folder.Sdk("long.out");
    ASSERT_TRUE(m_reader.ExtractFile(wide.c_str(), target.c_str(), false, false, nullptr)) << Message();
    EXPECT_EQ(ReadFile(m_folder.Path() / "long.out"), "long");
}

TEST_F(UnzipArchiveTest, GoToEntryMovesForwardAndRestartsBackwards)
{
    Make({{"0.txt", "zero"}, {"1.txt", "one"}, {"2.txt", "two"}, {"3.txt", "three"}});
    ASSERT_TRUE(OpenAndRead());
    unz_file_info info{};
    // The order covers staying in place, one step forward, a return to the start, a skip over an
    // entry and a step back to the middle.
    for (std::size_t index : {2u, 2u, 3u, 0u, 1u, 3u, 1u}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(m_reader.GoToEntry(index)) << Message();
        ASSERT_TRUE(m_reader.GetCurrentEntryInfo(info));
        // The four contents differ, so the checksum tells which entry the library really stands
        // on.
        EXPECT_EQ(info.crc, m_reader.GetEntries()[index].info.crc);
    }
    // An index past the end is refused without an error text, unlike a fault in the archive.
    EXPECT_FALSE(m_reader.GoToEntry(4));
    EXPECT_TRUE(m_reader.GetErrorText().empty());

    // Reading the list again starts from the first entry wherever the library stands.
    ASSERT_TRUE(m_reader.ReadEntries(false)) << Message();
    EXPECT_EQ(m_reader.GetEntries().size(), 4u);
}

TEST_F(UnzipArchiveTest, OpenEntryStreamsTheContent)
{
    Make({{"a.txt", "alpha content"}, {"b.txt", std::string(100000, 'b')}});
    ASSERT_TRUE(OpenAndRead());
    // The later entry is streamed first, so opening entry 0 afterwards has to move the reader
    // back.
    ASSERT_TRUE(m_reader.OpenEntry(1));
    EXPECT_EQ(CurrentEntryContent(), std::string(100000, 'b'));
    ASSERT_TRUE(m_reader.OpenEntry(0));
    EXPECT_EQ(CurrentEntryContent(), "alpha content");
    EXPECT_FALSE(m_reader.OpenEntry(2));
}

TEST_F(UnzipArchiveTest, FailuresNameTheirCause)
{
    const std::u16string missing = m_folder.Sdk("missing.zip");
    EXPECT_FALSE(m_reader.Open(missing.c_str()));
    EXPECT_EQ(m_reader.GetErrorText(), missing + u" archive error: error opening archive");
    EXPECT_EQ(m_reader.GetErrorCode(), -1);

    Make({{"a.txt", "x"}});
    ASSERT_TRUE(OpenAndRead());
    EXPECT_FALSE(m_reader.ExtractFile(u"b.txt", nullptr, false, false, nullptr));
    EXPECT_EQ(m_reader.GetErrorText(), ArchivePath() + u" archive error: file not found in archive");
    EXPECT_TRUE(m_reader.Close());
    // Closing a reader that is already closed counts as success.
    EXPECT_TRUE(m_reader.Close());
    EXPECT_EQ(m_reader.GetEntries().size(), 1u); // the list outlives Close
}

TEST_F(UnzipArchiveTest, NameTextFollowsTheUtf8Flag)
{
    // Our own writer stores UTF-8 bytes without the flag for added files;
    // the system code page (UTF-8 here) reads them back.
    WriteFile(m_folder.Path() / "src.txt", "s");
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
        ASSERT_TRUE(zip.AddFile(m_folder.Sdk("src.txt").c_str(), u"\u00C4rger.txt", -1, nullptr, false));
        ASSERT_TRUE(zip.OpenNewFile("caf\xC3\xA9.xml"));
        // A zip file keeps its directory at the end, so the writer has to close before the reader
        // can list anything.
        ASSERT_TRUE(zip.Close());
    }
    ASSERT_TRUE(OpenAndRead());
    ASSERT_EQ(m_reader.GetEntries().size(), 2u);
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"\u00C4rger.txt");
    EXPECT_EQ(m_reader.GetEntries()[1].name, u"caf\u00E9.xml");
    const std::u16string target = m_folder.Sdk("out.txt");
    // Ignoring case also covers letters outside ASCII: the small umlaut finds the name stored with
    // the capital one.
    EXPECT_TRUE(m_reader.ExtractFile(u"\u00E4RGER.TXT", target.c_str(), false, false, nullptr)) << Message();
}

TEST_F(UnzipArchiveTest, DoubleEncodedNamesAreRepairedOnRequest)
{
    // The UTF-8 form of U+00E4 is C3 A4. Code page 437 reads these bytes as U+251C and U+00F1,
    // whose own UTF-8 form is the five bytes here. Repair takes the same way back.
    const std::string umlaut = "\xE2\x94\x9C\xC3\xB1.txt";  // "ä.txt" read as code page 437
    Make({{umlaut, "1", 0, 2606}, {"plain.txt", "2", 0, 2606}});
    ASSERT_TRUE(OpenAndRead(false));
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"\u251C\u00F1.txt");

    ASSERT_TRUE(OpenAndRead(true));
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"\u00E4.txt");
    // Repair changes only the decoded name; the stored bytes stay as they are in the archive.
    EXPECT_EQ(m_reader.GetEntries()[0].storedName, umlaut);
    EXPECT_EQ(m_reader.GetEntries()[1].name, u"plain.txt");
    std::size_t index = 9;
    // The index is built from the repaired names, so a search has to use the repaired form.
    EXPECT_TRUE(m_reader.FindEntry(u"\u00C4.TXT", index));
    EXPECT_EQ(index, 0u);

    // A character outside code page 437 shows the names are real UTF-8.
    Make({{umlaut, "1", 0, 2606}, {"\xE2\x82\xAC.txt", "2", 0, 2606}});
    ASSERT_TRUE(OpenAndRead(true));
    // One such name rules out repair for the whole archive, so the first name stays too, although
    // it could be converted on its own.
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"\u251C\u00F1.txt");
    EXPECT_EQ(m_reader.GetEntries()[1].name, u"\u20AC.txt");

    // Only archives whose first entry comes from that packer are repaired.
    Make({{umlaut, "1", 0, 2605}});
    ASSERT_TRUE(OpenAndRead(true));
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"\u251C\u00F1.txt");
    // With the UTF-8 flag set the name is taken at its word, even when the entry carries 2606.
    Make({{umlaut, "1", 0x800, 2606}});
    ASSERT_TRUE(OpenAndRead(true));
    EXPECT_EQ(m_reader.GetEntries()[0].name, u"\u251C\u00F1.txt");
}

TEST_F(UnzipArchiveTest, HugeEntryCountOfAZip64EndRecordFailsCleanly)
{
    // 2^40 entries declared in a file of two hundred bytes.
    const std::string zip =
        jov_test::CraftZip({{"a.txt", "hello", 0, jov_test::Crc32("hello"), 5}}, std::uint64_t(1) << 40);
    ASSERT_LT(zip.size(), 200u);
    WriteFile(m_folder.Path() / "in.zip", zip);
    ASSERT_TRUE(m_reader.Open(ArchivePath().c_str())) << Message();
    // The declared count is far beyond the single real entry. Reading reports failure, yet the
    // entry found before that stays in the list and can still be extracted.
    EXPECT_FALSE(m_reader.ReadEntries(false));
    EXPECT_EQ(m_reader.GetErrorText(), ArchivePath() + u" archive error: error at reading archive content");
    ASSERT_EQ(m_reader.GetEntries().size(), 1u);
    ASSERT_TRUE(m_reader.ExtractFile(u"a.txt", nullptr, false, false, nullptr)) << Message();
    EXPECT_EQ(ReadFile(m_folder.Path() / "a.txt"), "hello");
}

TEST_F(UnzipArchiveTest, EntriesThatFailTheirChecksLeaveNothingBehind)
{
    const std::string text = "the entry's content, a little longer than the rest";
    // Each case pairs real data with a header that contradicts it in the checksum, the declared
    // size or both size fields.
    struct Case {
        const char* what;
        jov_test::CraftedZipEntry entry;
        bool compressedSizeAsDeclared = false; // the stored size patched to the declared one
    };
    // The entry fields are name, data, compression method, checksum and declared size. Flipping
    // one checksum bit, declaring 10 bytes or adding 100 to the true length is enough to make
    // extraction fail.
    const Case cases[] = {
        {"wrong checksum", {"e.txt", text, 0, jov_test::Crc32(text) ^ 1, std::uint32_t(text.size())}},
        {"deflated, more bytes than declared",
         {"e.txt", jov_test::DeflateRaw(text), 8, jov_test::Crc32(text), 10}},
        {"deflated, fewer bytes than declared",
         {"e.txt", jov_test::DeflateRaw(text), 8, jov_test::Crc32(text), std::uint32_t(text.size() + 100)}},
        {"stored, declares 4 GiB and holds 5 bytes", {"e.txt", "hello", 0, jov_test::Crc32("hello"), 0xFFFFFFFFu}},
        {"stored, declares 4 GiB twice and holds 5 bytes",
         {"e.txt", "hello", 0, jov_test::Crc32("hello"), 0xFFFFFFFFu},
         true},
        {"stored, declares 1000 bytes and holds 5",
         {"e.txt", "hello", 0, jov_test::Crc32("hello"), 1000},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jov_test::CraftedZipEntry entry = c.entry;
        std::string zip = jov_test::CraftZip({entry});
        if (c.compressedSizeAsDeclared) {
            const std::uint32_t size = entry.size;
            // The compressed size stands at offset 18 of the local header and at offset 20 of the
            // directory record. That record starts after the 30-byte local header, the 5-byte name
            // and the 5 bytes of data, so at 40, which puts the second field at 60. The size is
            // written lowest byte first. Another name or content length would move the second
            // position.
            for (std::size_t at : {std::size_t(18), std::size_t(30 + 5 + 5 + 20)})
                for (int i = 0; i < 4; ++i)
                    zip[at + std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
        }
        WriteFile(m_folder.Path() / "in.zip", zip);
        ASSERT_TRUE(OpenAndRead()) << Message();
        EXPECT_FALSE(m_reader.ExtractFile(u"e.txt", nullptr, false, false, nullptr));
        EXPECT_FALSE(m_reader.GetErrorText().empty());
        const std::u16string target = m_folder.Sdk("sub/out.txt");
        EXPECT_FALSE(m_reader.ExtractFile(u"e.txt", target.c_str(), true, false, nullptr));
        // Covers both attempts: neither e.txt beside the archive nor sub/out.txt may remain, not
        // even in part or under a temporary name. The folder sub itself may stay, since only plain
        // files are listed.
        EXPECT_EQ(FolderFiles(), std::set<std::string>{"in.zip"});
        // A target that was there before stays as it was.
        WriteFile(m_folder.Path() / "sub/out.txt", "before");
        // Overwriting is asked for, so a target emptied before the checks have passed would lose
        // its old content here.
        EXPECT_FALSE(m_reader.ExtractFile(u"e.txt", target.c_str(), true, false, nullptr));
        EXPECT_EQ(ReadFile(m_folder.Path() / "sub/out.txt"), "before");
        EXPECT_EQ(FolderFiles(), (std::set<std::string>{"in.zip", "sub/out.txt"}));
        // Removed so that the next case starts with nothing but the archive.
        std::filesystem::remove(m_folder.Path() / "sub/out.txt");
    }
}

TEST_F(UnzipArchiveTest, ExtractionKeepsToTheSizeAndRatioLimits)
{
    // 600 changing letters compress far less than the zeros, so these entries stay below the ratio
    // limit and only their bytes count: one fits into a limit of 1000, two make 1200.
    std::string varied;
    for (int i = 0; i < 600; ++i)
        varied.push_back(char('a' + (i * 7919 + i / 3) % 26));
    // Deflate reaches at most about 1032 to 1, and a long run of zeros comes close to that. This
    // lies just above the limit of 1000 and well below 2000, so the first two cases differ only by
    // the limit.
    const std::string zeros(std::size_t(1) << 20, '\0');
    Make({{"one.txt", varied}, {"two.txt", varied}, {"zeros.bin", zeros}});
    struct Case {
        const char* what;
        std::uint64_t maxBytes;
        double maxRatio;
        // Names in the order of extraction, each with whether it should succeed. The order
        // matters, because earlier extractions use up the limit for later ones.
        std::vector<std::pair<std::u16string, bool>> extractions;
        const char* error;
    };
    const Case cases[] = {
        {"defaults: 1 MiB of zeros is a bomb",
         4ull << 30,
         1000.0,
         {{u"one.txt", true}, {u"zeros.bin", false}},
         "entry exceeds the compression ratio limit"},
        {"a generous ratio lets it through", 4ull << 30, 2000.0, {{u"zeros.bin", true}}, nullptr},
        {"the bytes of one archive add up",
         1000,
         1000.0,
         {{u"one.txt", true}, {u"two.txt", false}},
         "extraction exceeds the size limit of the archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jov_options::SdkOptions options;
        options.maxExtractedBytes = c.maxBytes;
        options.maxCompressionRatio = c.maxRatio;
        // Lives until the end of the round, so every case starts from the previous process-wide
        // options.
        jov::test::ScopedSdkOptions scoped(options);
        ASSERT_TRUE(OpenAndRead()) << Message();
        std::set<std::string> expected{"in.zip"};
        for (const auto& [name, succeeds] : c.extractions) {
            EXPECT_EQ(m_reader.ExtractFile(name.c_str(), nullptr, true, false, nullptr), succeeds) << Message();
            if (succeeds)
                expected.insert(Narrow(name));
            else
                EXPECT_EQ(Narrow(m_reader.GetErrorText()), Narrow(ArchivePath()) + " archive error: " + c.error);
        }
        // A refused entry must leave no file behind, not even the part written before the limit
        // was reached.
        EXPECT_EQ(FolderFiles(), expected);
        for (const std::string& name : expected)
            if (name != "in.zip")
                std::filesystem::remove(m_folder.Path() / name);
    }

    // Opening the archive again starts a new count.
    jov_options::SdkOptions options;
    // Each round extracts 600 bytes. If the count were carried over, the second round would reach
    // 1200 and fail.
    options.maxExtractedBytes = 1000;
    jov::test::ScopedSdkOptions scoped(options);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(OpenAndRead()) << Message();
        EXPECT_TRUE(m_reader.ExtractFile(u"one.txt", nullptr, true, false, nullptr)) << Message();
    }
}

TEST_F(UnzipArchiveTest, EntriesAreReachedDirectlyInAnyOrder)
{
    std::vector<RawEntry> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back({std::to_string(i) + ".txt", "content " + std::to_string(i)});
    Make(entries);
    ASSERT_TRUE(OpenAndRead());
    // OpenEntry runs from the last entry to the first while GoToEntry runs the other way. The
    // library therefore usually stands on a different entry when ExtractFile is called, which has
    // to find its own place.
    for (int index = 39; index >= 0; --index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(m_reader.OpenEntry(std::size_t(index)));
        EXPECT_EQ(CurrentEntryContent(), "content " + std::to_string(index));
        ASSERT_TRUE(m_reader.GoToEntry(std::size_t(39 - index))) << Message();
        // The temporary string lives until the end of the full expression, so the pointer from
        // GetString stays valid during the call.
        ASSERT_TRUE(m_reader.ExtractFile(jov_test::W(std::to_string(index) + ".txt").GetString(), nullptr, true,
                                         false, nullptr))
            << Message();
    }

    // A list read from another archive is walked through, not jumped into.
    Make({{"x.txt", "x"}, {"y.txt", "y"}});
    // ReadEntries is left out on purpose: the list still holds the forty entries of the earlier
    // archive, whose recorded positions do not fit this file.
    ASSERT_TRUE(m_reader.Open(ArchivePath().c_str()));
    ASSERT_TRUE(m_reader.GoToEntry(1)) << Message();
    // Both new entries hold one byte, while the shortest old one, "content 0", has nine. A size of
    // 1 therefore shows that the new archive was read.
    EXPECT_EQ(CurrentEntryInfoSize(), 1u);
    ASSERT_TRUE(m_reader.GoToEntry(0)) << Message();
    EXPECT_EQ(CurrentEntryInfoSize(), 1u);
}
