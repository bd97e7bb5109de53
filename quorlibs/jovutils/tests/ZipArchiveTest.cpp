/*
 * Builds archives with CZipArchive in a temporary folder and checks them from outside. Most tests
 * write a source file, open out.zip, add entries, close, and then read the names, flags, methods
 * and times back from the raw bytes with ReadZipDirectory. Content goes through CUnZipArchive, or
 * through unzip and Python where those are installed. The archive must be closed before it is
 * read, because closing writes the directory at its end.
 */
#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"
#include "TestFolder.h"
#include "ZipCentralDirectory.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

using jov_test::ReadFile;
using jov_test::ReadZipDirectory;
using jov_test::TestFolder;
using jov_test::WriteFile;

namespace {

// Gives each test its own folder, in which ArchivePath and ArchiveBytes mean the same out.zip: the
// first as the UTF-16 path for the archive classes, the second as its current content.
class ZipArchiveTest : public ::testing::Test
{
protected:
    std::u16string ArchivePath() const { return m_folder.Sdk("out.zip"); }
    std::string ArchiveBytes() const { return ReadFile(m_folder.Path() / "out.zip"); }
    // Creates the file and returns its path in the form AddFile takes, so the content is on disk
    // before any archive call.
    std::u16string Source(const std::string& name, const std::string& content)
    {
        WriteFile(m_folder.Path() / name, content);
        return m_folder.Sdk(name);
    }

    TestFolder m_folder;
};

// Each call extracts to the same extracted.bin, so the result has to be used before the next call.
// Failed steps are recorded but do not stop the function.
std::string ExtractedContent(const std::u16string& archive, const char16_t* name, const TestFolder& folder)
{
    CUnZipArchive reader;
    EXPECT_TRUE(reader.Open(archive.c_str()));
    EXPECT_TRUE(reader.ReadEntries(false));
    const std::u16string target = folder.Sdk("extracted.bin");
    EXPECT_TRUE(reader.ExtractFile(name, target.c_str(), true, false, nullptr)) << jov_test::Narrow(reader.GetErrorText());
    return ReadFile(folder.Path() / "extracted.bin");
}

// Goes by the exit code alone, which is also nonzero when the shell finds no such program.
bool HasUnzip()
{
    return std::system("unzip -v > /dev/null 2>&1") == 0;
}

} // namespace

TEST_F(ZipArchiveTest, AddFileNormalisesTheEntryName)
{
    struct Case {
        const char16_t* name;
        bool flat;
        const char* stored;
    };
    // Leading separators are dropped, however many there are, and backslashes become slashes. With
    // flat set only the part after the last separator remains, so the same name gives a/b/c or c.
    const Case cases[] = {
        {u"\\\\a\\b\\c", false, "a/b/c"},
        {u"\\\\a\\b\\c", true, "c"},
        {u"/x/y.txt", false, "x/y.txt"},
        {u"plain.txt", true, "plain.txt"},
        {u"mixed/dir\\f.bin", false, "mixed/dir/f.bin"},
    };
    const std::u16string source = Source("in.txt", "payload");
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    for (const Case& c : cases)
        ASSERT_TRUE(zip.AddFile(source.c_str(), c.name, -1, nullptr, c.flat));
    ASSERT_TRUE(zip.Close());

    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, cases[i].stored);
        // Bit 0x800 marks a name as UTF-8 and must stay clear for added files.
        EXPECT_EQ(entries[i].flag & 0x800, 0);
        // 2605 is 10 * 256 + 45: the system number 10 in the high byte and zip version 4.5 in the
        // low byte.
        EXPECT_EQ(entries[i].versionMadeBy, 2605);
    }
}

TEST_F(ZipArchiveTest, LevelZeroStoresAndOtherLevelsDeflate)
{
    // One repeated letter compresses extremely well, which leaves a wide margin for the size check
    // on the deflated entry.
    const std::string content(100000, 'x');
    const std::u16string source = Source("in.txt", content);
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    ASSERT_TRUE(zip.AddFile(source.c_str(), u"stored.txt", 0, nullptr, false));
    ASSERT_TRUE(zip.AddFile(source.c_str(), u"deflated.txt", -1, nullptr, false));
    ASSERT_TRUE(zip.Close());

    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), 2u);
    // Method 0 is stored, so the compressed size equals the content's; method 8 is deflate.
    EXPECT_EQ(entries[0].method, 0);
    EXPECT_EQ(entries[0].compressedSize, content.size());
    EXPECT_EQ(entries[1].method, 8);
    EXPECT_LT(entries[1].compressedSize, content.size() / 10);
    EXPECT_EQ(ExtractedContent(ArchivePath(), u"stored.txt", m_folder), content);
    EXPECT_EQ(ExtractedContent(ArchivePath(), u"deflated.txt", m_folder), content);
}

TEST_F(ZipArchiveTest, AddFileStampsTheLocalLastWriteTime)
{
    const std::u16string source = Source("in.txt", "timed");
    // Has to come after Source, since writing the file sets its time anew, and before AddFile,
    // which reads it.
    boost::filesystem::last_write_time((m_folder.Path() / "in.txt").string(),
                                       jov_test::LocalTime(2021, 6, 15, 14, 30, 59));

    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    ASSERT_TRUE(zip.AddFile(source.c_str(), u"in.txt", -1, nullptr, false));
    ASSERT_TRUE(zip.Close());

    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), 1u);
    // The zip format keeps hours from bit 11, minutes from bit 5 and seconds in steps of two, so
    // 59 seconds become 29.
    EXPECT_EQ(entries[0].dosTime, 14 * 2048 + 30 * 32 + 29);
    // Years count from 1980 and start at bit 9, months at bit 5: 41 * 512 + 192 + 15 is 21199.
    EXPECT_EQ(entries[0].dosDate, (2021 - 1980) * 512 + 6 * 32 + 15);
}

TEST_F(ZipArchiveTest, StreamedEntriesCarryTheUtf8FlagAddedFilesDoNot)
{
    // The same name in both encodings: OpenNewFile takes it as UTF-8 bytes, AddFile as UTF-16.
    const std::string utf8Name = "K\xC3\xA4se-\xE2\x82\xAC.xml";
    const std::u16string wideName = u"K\u00E4se-\u20AC.xml";
    const std::u16string source = Source("in.txt", "added");
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><doc/>";

    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    ASSERT_TRUE(zip.OpenNewFile(utf8Name.c_str()));
    // The mark becomes part of the entry's content, as the extracted text shows at the end.
    ASSERT_TRUE(zip.WriteUtf8Bom());
    ASSERT_TRUE(zip.WriteInFile(document.data(), std::uint32_t(document.size())));
    // Nothing closes the streamed entry first; AddFile has to end it before starting its own.
    ASSERT_TRUE(zip.AddFile(source.c_str(), (u"data/" + wideName).c_str(), -1, nullptr, false));
    ASSERT_TRUE(zip.Close());

    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, utf8Name);
    EXPECT_EQ(entries[0].flag & 0x800, 0x800);
    EXPECT_EQ(entries[0].versionMadeBy, 2605);
    // A streamed entry has no source file to take a time from, so the field stays zero.
    EXPECT_EQ(entries[0].dosTime, 0);
    // Both entries hold the same UTF-8 bytes for the name, although only the streamed one says so
    // in its flag.
    EXPECT_EQ(entries[1].name, "data/" + utf8Name);
    EXPECT_EQ(entries[1].flag, 0);
    EXPECT_EQ(ExtractedContent(ArchivePath(), wideName.c_str(), m_folder), "\xEF\xBB\xBF" + document);
}

TEST_F(ZipArchiveTest, MissingSourceFailsAndLeavesAnEmptyEntry)
{
    const std::u16string missing = m_folder.Sdk("missing.txt");
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    // The entry is already in the archive when the source turns out to be missing, so a false
    // result does not mean that nothing was added.
    EXPECT_FALSE(zip.AddFile(missing.c_str(), u"missing.txt", -1, nullptr, false));
    EXPECT_EQ(zip.GetErrorText(), ArchivePath() + u" archive error: error in opening source file for reading.");
    // The code is the system's own error for the source file, whereas a failed Open reports -1.
    EXPECT_EQ(zip.GetErrorCode(), ENOENT);
    EXPECT_TRUE(zip.Close());
    // A successful Close clears the text of the earlier failure, so read the error before closing.
    EXPECT_TRUE(zip.GetErrorText().empty());

    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "missing.txt");
    EXPECT_EQ(entries[0].size, 0u);
}

TEST_F(ZipArchiveTest, OpenAndCloseReportTheirState)
{
    CZipArchive zip;
    // Closing an archive that was never opened counts as success.
    EXPECT_TRUE(zip.Close());
    EXPECT_TRUE(zip.GetErrorText().empty());
    EXPECT_EQ(zip.GetErrorCode(), 0);

    const std::u16string inMissingFolder = m_folder.Sdk("no/such/folder/out.zip");
    EXPECT_FALSE(zip.Open(inMissingFolder.c_str(), 0));
    EXPECT_EQ(zip.GetErrorText(), inMissingFolder + u" archive error: error opening archive");
    EXPECT_EQ(zip.GetErrorCode(), -1);
    // The failed Open leaves its path behind, and later error texts still begin with it.
    EXPECT_FALSE(zip.OpenNewFile("x"));
    EXPECT_EQ(zip.GetErrorText(), inMissingFolder + u" archive error: error in opening new file in archive.");
}

TEST_F(ZipArchiveTest, AppendModeKeepsTheEntriesWritten)
{
    const std::u16string source = Source("in.txt", "one");
    {
        // Mode 0 starts a new archive, mode 2 adds to the existing one.
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
        ASSERT_TRUE(zip.AddFile(source.c_str(), u"first.txt", -1, nullptr, false));
    } // the destructor closes the archive
    {
        CZipArchive zip;
        ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 2));
        ASSERT_TRUE(zip.AddFile(source.c_str(), u"second.txt", -1, nullptr, false));
        ASSERT_TRUE(zip.Close());
    }
    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "first.txt");
    EXPECT_EQ(entries[1].name, "second.txt");

    // Opening the two-entry archive with mode 0 again discards what it held, so one entry is left.
    CZipArchive fresh;
    ASSERT_TRUE(fresh.Open(ArchivePath().c_str(), 0));
    ASSERT_TRUE(fresh.AddFile(source.c_str(), u"only.txt", -1, nullptr, false));
    ASSERT_TRUE(fresh.Close());
    EXPECT_EQ(ReadZipDirectory(ArchiveBytes()).size(), 1u);
}

TEST_F(ZipArchiveTest, NamesLongerThanAPathBufferAreKeptWhole)
{
    const std::u16string source = Source("in.txt", "long");
    // Forty parts of eight characters and a last one of nine make 329, more than a usual path
    // buffer of 260.
    std::u16string longName;
    for (int i = 0; i < 40; ++i)
        longName += u"\\folder" + std::u16string(1, char16_t(u'a' + i % 26));
    longName += u"\\file.txt";
    ASSERT_GT(longName.size(), 300u);

    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    ASSERT_TRUE(zip.AddFile(source.c_str(), longName.c_str(), -1, nullptr, false));
    ASSERT_TRUE(zip.Close());

    // Drops the leading backslash and turns the others into slashes, as AddFile does.
    std::string expected = jov_test::Narrow(longName.substr(1));
    for (char& c : expected)
        if (c == '\\')
            c = '/';
    const auto entries = ReadZipDirectory(ArchiveBytes());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, expected);
}

TEST_F(ZipArchiveTest, PasswordEncryptsTheEntryOrAddsNothing)
{
    const std::u16string source = Source("in.txt", "secret content");
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    // Either outcome is accepted, because encryption depends on the zip library; the entries must
    // then match the returned value.
    const bool added = zip.AddFile(source.c_str(), u"secret.txt", -1, "pw", false);
    ASSERT_TRUE(zip.Close());
    const auto entries = ReadZipDirectory(ArchiveBytes());
    if (!added) {
        // A zip library without working encryption: no entry rather than a broken one.
        EXPECT_TRUE(entries.empty());
        return;
    }
    ASSERT_EQ(entries.size(), 1u);
    // Bit 0 of the flag marks an encrypted entry.
    EXPECT_EQ(entries[0].flag & 1, 1);

    // The system's zip library reads no encrypted entries; an outside reader checks them.
    if (std::system("python3 -c 'import zipfile' > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    // Python exits with 0 only when the decrypted content matches; a wrong password or a damaged
    // entry raises an error and gives another code.
    const std::string command = "python3 -c \"import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).read("
                                "'secret.txt', pwd=b'pw') != b'secret content')\" '" +
                                (m_folder.Path() / "out.zip").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(ZipArchiveTest, AnOutsideReaderAcceptsTheArchive)
{
    if (!HasUnzip())
        GTEST_SKIP() << "no unzip program";
    const std::u16string source = Source("in.txt", std::string(50000, 'q'));
    CZipArchive zip;
    ASSERT_TRUE(zip.Open(ArchivePath().c_str(), 0));
    ASSERT_TRUE(zip.OpenNewFile("doc.xml"));
    ASSERT_TRUE(zip.WriteUtf8Bom());
    ASSERT_TRUE(zip.WriteInFile("<a/>", 4));
    // Together with the streamed entry this covers all three ways of writing: streamed, stored and
    // deflated.
    ASSERT_TRUE(zip.AddFile(source.c_str(), u"\\data\\stored.txt", 0, nullptr, false));
    ASSERT_TRUE(zip.AddFile(source.c_str(), u"\\data\\packed.txt", -1, nullptr, false));
    ASSERT_TRUE(zip.Close());
    // The t option tests every entry against its checksum without extracting, and the q options
    // keep it quiet.
    const std::string command = "unzip -tqq '" + (m_folder.Path() / "out.zip").string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
