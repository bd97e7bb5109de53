/*
 * Exercises platform_file and mapped_file on real files in a temporary folder and checks the
 * effect with separate helpers. Failures are reported in three ways, and the tests keep them
 * apart: opening gives false or an invalid handle with a small negative code, the static handle
 * functions return -1 or false, and the other member functions throw a runtime_error whose text
 * ends in the system's error number. The tests also fix the flag semantics, the sharing rules, the
 * temporary names and the 32-bit size limit of mappings.
 */
#include "fs/mapped_file.h"
#include "fs/platform_file.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using jov::fs::mapped_file;
using jov::fs::platform_file;
using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::WriteAll;

namespace {

// Turns a thrown runtime_error into its text, so that a test can match it. Exceptions of other
// types pass through and fail the test.
std::string ThrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // A fixed text that none of the expected patterns matches, so a call that does not throw fails
    // the comparison.
    return "no exception";
}

class PlatformFileTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so no test sees the files of
    // another.
    TempFolder m_folder;
};

} // namespace

TEST_F(PlatformFileTest, WriteReadSeekAndSize)
{
    {
        platform_file file;
        // 99 is none of the codes expected here, so reading 0 afterwards proves that the call
        // stored it.
        int error = 99;
        ASSERT_TRUE(file.openForWrite(m_folder.Wide("data.bin"), &error));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(file.getSize(), 0u);
        EXPECT_EQ(file.write("hello world", 11), 11u);
        EXPECT_EQ(file.seek(0, jov::fs::FILE_END), 11);
        EXPECT_EQ(file.getSize(), 11u);
    }
    platform_file file;
    // The SDK's backslashes become "/" at the system call.
    jov_text::CJovStringW path = m_folder.Wide("data.bin");
    path.Replace(u'/', u'\\');
    ASSERT_TRUE(file.openForRead(path));
    // Zero filled, so the five bytes read below are followed by a terminator.
    char buffer[32] = {};
    EXPECT_EQ(file.seek(6, platform_file::seekBegin), 6);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0u); // the end is no error
    // The read stopped at 11, and five back from there is 6.
    EXPECT_EQ(file.seek(-5, platform_file::seekCurrent), 6);
    EXPECT_EQ(file.seek(0, platform_file::seekEnd), 11);

    // openForWrite truncates an existing file.
    platform_file again;
    // The reading object above still has the file open. Opens without deny flags do not get in
    // each other's way.
    ASSERT_TRUE(again.openForWrite(m_folder.Wide("data.bin")));
    EXPECT_EQ(again.getSize(), 0u);
}

TEST_F(PlatformFileTest, OpenErrorCodes)
{
    WriteAll(m_folder.Path() / "existing", "abc");
    std::filesystem::create_directory(m_folder.Path() / "folder");
    struct Case {
        const char* name;
        std::uint32_t flags;
        int error;
    };
    // The codes tell the causes apart: -1 for a missing folder on the way, -4 for a missing file,
    // -3 for a file that must not exist yet, -5 for a folder in place of a file, and 0 for
    // success.
    const Case cases[] = {
        {"missing/x", platform_file::createAlways | platform_file::accessWrite, -1}, // no such folder
        {"missing", platform_file::openExisting | platform_file::accessRead, -4},
        {"existing", platform_file::createNew | platform_file::accessWrite, -3},
        {"folder", platform_file::openExisting | platform_file::accessRead, -5},
        {"folder", platform_file::createAlways | platform_file::accessWrite, -5},
        {"existing", platform_file::openExisting | platform_file::accessRead, 0},
    };
    for (const Case& c : cases) {
        int error = 99;
        const auto handle = platform_file::openHandle(m_folder.Wide(c.name), c.flags, nullptr, &error);
        EXPECT_EQ(error, c.error) << c.name << " " << c.flags;
        EXPECT_EQ(handle != jov::fs::invalid_handle_value, c.error == 0);
        // Also reached with an invalid handle, which closeHandle only answers with false.
        platform_file::closeHandle(handle);
    }
    // The refused createNew must not have emptied or changed the file.
    EXPECT_EQ(ReadAll(m_folder.Path() / "existing"), "abc");

    platform_file file;
    int error = 99;
    EXPECT_FALSE(file.openForWrite(m_folder.Wide("missing/x"), &error));
    EXPECT_EQ(error, -1);
    EXPECT_FALSE(file.isOpen());
    // The error pointer is optional.
    EXPECT_FALSE(file.openForRead(m_folder.Wide("missing")));
}

TEST_F(PlatformFileTest, DispositionsAndTheCreatedFlag)
{
    const auto path = m_folder.Wide("f.txt");
    // Starts as true, so the check below shows that a failed open resets it.
    bool created = true;
    int error = 99;
    EXPECT_EQ(platform_file::openHandle(path, platform_file::accessRead, &created, &error),
              jov::fs::invalid_handle_value);
    EXPECT_FALSE(created);
    EXPECT_EQ(error, 99); // no disposition: the code is left alone

    // openAlways creates the file only if it is missing: here it does, and in the second open
    // below it finds the file and keeps its content.
    auto handle = platform_file::openHandle(path, platform_file::openAlways | platform_file::accessWrite, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(platform_file::writeHandle(handle, "data", 4), 4);
    EXPECT_TRUE(platform_file::flushHandle(handle));
    EXPECT_TRUE(platform_file::closeHandle(handle));

    handle = platform_file::openHandle(path, platform_file::openAlways | platform_file::accessRead, &created);
    EXPECT_FALSE(created);
    platform_file::closeHandle(handle);
    EXPECT_EQ(ReadAll(m_folder.Path() / "f.txt"), "data");

    handle = platform_file::openHandle(path, platform_file::createAlways | platform_file::accessWrite, &created);
    EXPECT_TRUE(created); // also when an existing file was truncated
    platform_file::closeHandle(handle);
    EXPECT_EQ(ReadAll(m_folder.Path() / "f.txt"), "");

    // Gives the file content again, so that truncateExisting has something to remove.
    WriteAll(m_folder.Path() / "f.txt", "again");
    handle = platform_file::openHandle(path, platform_file::truncateExisting | platform_file::accessWrite, &created);
    // Unlike createAlways, truncateExisting does not report an emptied file as created.
    EXPECT_FALSE(created);
    platform_file::closeHandle(handle);
    EXPECT_EQ(ReadAll(m_folder.Path() / "f.txt"), "");

    handle = platform_file::openHandle(m_folder.Wide("gone.tmp"),
                                       platform_file::createNew | platform_file::accessWrite | platform_file::deleteOnClose);
    // The file is visible under its name while the handle is open; closing the handle removes it.
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "gone.tmp"));
    platform_file::closeHandle(handle);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "gone.tmp"));
}

TEST_F(PlatformFileTest, DenyFlagsGiveSharingViolations)
{
    const auto path = m_folder.Wide("locked");
    WriteAll(m_folder.Path() / "locked", "keep");
    // Stays open during the next attempt, because the denial lasts only as long as this handle.
    const auto holder =
        platform_file::openHandle(path, platform_file::openExisting | platform_file::accessRead | platform_file::denyWrite);
    ASSERT_NE(holder, jov::fs::invalid_handle_value);
    platform_file file;
    int error = 0;
    EXPECT_FALSE(file.openForWrite(path, &error));
    EXPECT_EQ(error, -2);
    // The sharing check has to come before the truncation, or a refused open would still destroy
    // the content.
    EXPECT_EQ(ReadAll(m_folder.Path() / "locked"), "keep"); // not truncated
    platform_file::closeHandle(holder);
    // The same object can be used again after a failed open, once the holder is closed.
    EXPECT_TRUE(file.openForWrite(path, &error));
    EXPECT_EQ(error, 0);

    // A shared open keeps a denying one out.
    int denyError = 0;
    // The writing object opened just above is still open, so a handle that denies reading is
    // refused with the same code, -2.
    EXPECT_EQ(platform_file::openHandle(path, platform_file::openExisting | platform_file::accessRead |
                                                  platform_file::denyRead,
                                        nullptr, &denyError),
              jov::fs::invalid_handle_value);
    EXPECT_EQ(denyError, -2);
}

TEST_F(PlatformFileTest, InvalidHandlesAndFailuresThrowWithTheSystemError)
{
    EXPECT_EQ(platform_file::writeHandle(jov::fs::INVALID_HANDLE_VALUE, "x", 1), -1);
    EXPECT_FALSE(platform_file::flushHandle(jov::fs::invalid_handle_value));
    EXPECT_FALSE(platform_file::closeHandle(jov::fs::invalid_handle_value));

    // Constructed but not opened, so each call below works on an invalid handle.
    platform_file closed;
    char buffer[4];
    // The text has the form "[path:line] Operation: number". This pattern has to match all of it,
    // while the ones below check only the operation and the number at the end.
    const std::regex readError(R"(\[.*platform_file\.cpp:\d+\] Read: )" + std::to_string(EBADF));
    EXPECT_TRUE(std::regex_match(ThrownText([&] { closed.read(buffer, 4); }), readError));
    EXPECT_TRUE(std::regex_search(ThrownText([&] { closed.write("x", 1); }), std::regex(R"(\] Write: \d+$)")));
    EXPECT_TRUE(std::regex_search(ThrownText([&] { closed.seek(0, platform_file::seekBegin); }),
                                  std::regex(R"(\] SetFilePointer: \d+$)")));
    EXPECT_TRUE(std::regex_search(ThrownText([&] { closed.getSize(); }), std::regex(R"(\] GetFileSize: \d+$)")));

    EXPECT_TRUE(std::regex_search(ThrownText([&] { platform_file::deleteFile(m_folder.Wide("none")); }),
                                  std::regex(R"(\] DeleteFile: )" + std::to_string(ENOENT) + "$")));
}

TEST_F(PlatformFileTest, TemporaryNames)
{
    jov_text::CJovStringW temp;
    platform_file::getTempPath(temp);
    // The trailing separator lets a caller append a file name directly.
    EXPECT_EQ(temp[temp.GetLength() - 1], u'/');

    jov_text::CJovStringW name;
    platform_file::getTempFileName(m_folder.Wide(), u"prefix", 0x1a2b, name);
    // Only the first three characters of the prefix are used, and the number is written in
    // upper-case hexadecimal. The name is joined with a backslash in the SDK's manner.
    EXPECT_EQ(jov::test::Utf8(name), m_folder.Path().string() + "\\pre1A2B.TMP");
    // A number other than 0 only forms the name; no file is created.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "pre1A2B.TMP"));

    // With 0 the function picks the number itself and creates the file, which reserves the name.
    platform_file::getTempFileName(m_folder.Wide(), u"ab", 0, name);
    const std::string created = jov::test::Utf8(name);
    EXPECT_TRUE(std::regex_match(created, std::regex(".*\\\\ab[0-9A-F]{1,4}\\.TMP")));
    std::string osName = created;
    // The standard library takes a backslash on this platform as an ordinary character, so the
    // name is converted before the file is looked up.
    std::replace(osName.begin(), osName.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(osName));

    jov_text::CJovStringW out(u"old");
    EXPECT_NE(ThrownText([&] { platform_file::getTempFileName(m_folder.Wide("missing"), u"x", 0, out); }),
              "no exception");
    // The old content must not remain after a failure, or it could be taken for a valid name.
    EXPECT_TRUE(out.IsEmpty());
    // deleteFile accepts the name with its backslash just as it was returned.
    platform_file::deleteFile(name);
    EXPECT_FALSE(std::filesystem::exists(osName));
}

TEST_F(PlatformFileTest, MappedFileViewsWholeFiles)
{
    WriteAll(m_folder.Path() / "data.ini", "[section]\nkey=value\n");
    mapped_file mapped;
    ASSERT_TRUE(mapped.open(m_folder.Wide("data.ini")));
    EXPECT_TRUE(mapped.isOpen());
    // Two lines of 10 bytes each, line ends included.
    ASSERT_EQ(mapped.size(), 20u);
    EXPECT_EQ(std::memcmp(mapped.view(), "[section]\nkey=value\n", 20), 0);
    mapped.close();
    EXPECT_FALSE(mapped.isOpen());
    // Closing also resets the view and the size, so no pointer into the ended mapping is handed
    // out.
    EXPECT_EQ(mapped.view(), nullptr);
    EXPECT_EQ(mapped.size(), 0u);

    WriteAll(m_folder.Path() / "empty.ini", "");
    std::filesystem::create_directory(m_folder.Path() / "folder.ini");
    // An empty file is refused just like a missing one or a folder, so a successful open means at
    // least one byte to view.
    for (const char* name : {"missing.ini", "empty.ini", "folder.ini"}) {
        mapped_file refused;
        EXPECT_FALSE(refused.open(m_folder.Wide(name))) << name;
        EXPECT_FALSE(refused.isOpen());
        // Closing after a failed open is allowed and changes nothing.
        refused.close();
        EXPECT_EQ(refused.view(), nullptr);
    }
}

TEST_F(PlatformFileTest, MappedFileRefusesFilesOfFourGibibytesOrMore)
{
    // Sparse files: no disk space is used.
    for (const std::uint64_t size : {0x100000000ull, 0x100000010ull}) {
        // Cut to 32 bits, the two sizes would be 0 and 16. The second is the harder case: it would
        // pass for a small valid file if the full size were not checked.
        const auto path = m_folder.Path() / "big.bin";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate extends the file without writing data, so the space stays a hole.
        const bool sized = ::ftruncate(fd, off_t(size)) == 0;
        ::close(fd);
        if (!sized) {
            GTEST_SKIP() << "the file system cannot hold a sparse file of this size";
        }
        mapped_file mapped;
        EXPECT_FALSE(mapped.open(m_folder.Wide("big.bin"))) << size;
        EXPECT_EQ(mapped.size(), 0u);
    }
    // Just below the limit is still a file that fits the 32-bit size.
    const auto path = m_folder.Path() / "big.bin";
    // 4294967295 bytes, the largest value a 32-bit size can hold. The file left by the loop is
    // shrunk to it.
    std::filesystem::resize_file(path, 0xFFFFFFFFull);
    mapped_file mapped;
    EXPECT_TRUE(mapped.open(m_folder.Wide("big.bin")));
    EXPECT_EQ(mapped.size(), 0xFFFFFFFFu);
}
