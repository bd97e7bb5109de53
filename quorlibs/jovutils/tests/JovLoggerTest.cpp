/*
 * Checks the file logger in two ways: through CJovLogger objects that a test opens itself, and
 * through the free functions, which write to the process-wide instance. The first fixture
 * redirects the user folder and saves TMPDIR, so that file names, sequence numbers and the
 * fallback can be checked on disk. The second reads the instance's own file, which keeps growing
 * from test to test, so its tests flush, note the length and look only at what follows. A last
 * test runs a child process to log during exit.
 */
#include "fs/jov_folders.h"
#include "jovsys/jov_logger.h"
#include "jovsys/jov_logging.h"
#include "jovsys/jov_platform.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

using jov_logging::CJovLogger;
using jov_text::CJovStringW;
using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::Utf8;
using jov::test::WriteAll;

namespace {

// Points the SDK's user folder at a fresh temporary folder for one test.
class JovLoggerTest : public ::testing::Test {
protected:
    JovLoggerTest()
    {
        // The old folder has to be read before it is replaced, or the destructor would restore the
        // temporary one.
        m_savedUser = jov::folders::GetUserFolder();
        Save("TMPDIR", m_savedTemp);
        SetUserFolder(LogFolder());
    }
    // A destructor body runs before the members are destroyed, so the process-wide settings stop
    // pointing into m_data's folder while m_data still exists.
    ~JovLoggerTest() override
    {
        jov::folders::GetFolderOpts().SetUserFolder(m_savedUser, 0);
        Restore("TMPDIR", m_savedTemp);
    }
    static void SetUserFolder(const std::filesystem::path& folder)
    {
        jov::folders::GetFolderOpts().SetUserFolder(CJovStringW(folder.c_str(), jov::text_traits::cpUtf8), 0);
    }
    static void Save(const char* name, std::string& saved)
    {
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null, so unset is stored as the empty text.
        const char* value = std::getenv(name);
        saved = value != nullptr ? value : "";
    }
    static void Restore(const char* name, const std::string& saved)
    {
        // Save stores the empty text for an unset variable, so the empty text is turned back into
        // unset here.
        if (saved.empty()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, saved.c_str(), 1);
        }
    }

    // The folder the logger picks: the data folder and the program folder's name.
    std::filesystem::path LogFolder() const
    {
        // Only the name of the folder that holds the program counts: for /opt/tools/bin/prog the
        // result is m_data's path plus "bin".
        const std::string program = Utf8(jov::sys::getProgramPath());
        return m_data.Path() / std::filesystem::path(program).parent_path().filename();
    }

    TempFolder m_data;
    CJovStringW m_savedUser;
    std::string m_savedTemp;
};

} // namespace

TEST_F(JovLoggerTest, NewFileStartsWithTheMarkAndTheBanner)
{
    std::string path;
    {
        CJovLogger logger;
        ASSERT_TRUE(logger.OpenDefault(u"app"));
        path = Utf8(logger.GetPath());
        EXPECT_EQ(path, (LogFolder() / "app1.log.txt").string());
        // The count 5 cuts the text after "hello", so the length argument decides and not the
        // terminator.
        logger.Write(CJovLogger::levelMessage, 5, u"hello, not this");
        // A short line stays in the logger's buffer, so the file is read only after a flush.
        logger.Flush();
        const std::string content = ReadAll(path);
        ASSERT_GE(content.size(), 3u);
        EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
        // "Thh:mm:ss.mmmZ ; tttttttt ; hello\r\n"
        ASSERT_EQ(content.size(), 3u + 28 + 5 + 2);
        // The prefix is 28 characters: 14 for the time from T to Z, 3 for the separator, 8 for the
        // thread and 3 for the second separator. Offset 13 is therefore the Z, 17 the thread and
        // 25 the separator before the text.
        EXPECT_EQ(content.substr(3 + 13, 4), "Z ; ");
        EXPECT_EQ(content.substr(3 + 25), " ; hello\r\n");
        // Eight hexadecimal digits and the terminator.
        char thread[9];
        std::snprintf(thread, sizeof thread, "%08x", jov::sys::getCurrentThreadId());
        EXPECT_EQ(content.substr(3 + 17, 8), thread);
    }
    // The logger went out of scope above, and its destructor is what writes this closing line and
    // the rest of the buffer.
    EXPECT_NE(ReadAll(path).find("Logging finished\r\n"), std::string::npos);

    // The process-wide instance opened its own file with the banner.
    CJovLogger& instance = CJovLogger::Instance();
    if (instance.IsOpen()) {
        jov_logging::Flush();
        const std::string content = ReadAll(Utf8(instance.GetPath()));
        EXPECT_EQ(content.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_NE(content.find(" ; Program " + Utf8(jov::sys::getProgramPath()) + " started on "), std::string::npos);
        // The first line end in the file has to be the one after " UTC" (four characters further
        // on), which makes the banner the first line.
        EXPECT_EQ(content.find("\r\n"), content.find(" UTC\r\n") + 4);
    }
}

TEST_F(JovLoggerTest, SequenceNumbersCycleOverTen)
{
    // The sequence file is written before any logger runs here, so its folder has to be made by
    // hand.
    std::filesystem::create_directories(LogFolder());
    const auto sequence = LogFolder() / "app.seq.ini";
    // Each pair holds the stored number and the file expected next: 3 gives 4, 9 gives 10, and 10
    // wraps to 1. Text that is no number, an empty file and a negative number start again at 1.
    const std::pair<std::string, std::string> cases[] = {
        {"10", "app1.log.txt"}, {"3", "app4.log.txt"}, {"9", "app10.log.txt"},
        {"junk", "app1.log.txt"}, {"", "app1.log.txt"}, {"-7", "app1.log.txt"},
    };
    for (const auto& [before, file] : cases) {
        // Opening a logger stores a new number, so the file is rewritten for each case.
        WriteAll(sequence, before);
        CJovLogger logger;
        ASSERT_TRUE(logger.OpenDefault(u"app"));
        EXPECT_EQ(std::filesystem::path(Utf8(logger.GetPath())).filename(), file) << before;
    }
    std::filesystem::remove(sequence);
    {
        CJovLogger logger;
        ASSERT_TRUE(logger.OpenDefault(u"app"));
        EXPECT_EQ(std::filesystem::path(Utf8(logger.GetPath())).filename(), "app1.log.txt");
    }
    // A missing sequence file is created with the number just used, as bare digits without a line
    // end.
    EXPECT_EQ(ReadAll(sequence), "1");
}

TEST_F(JovLoggerTest, UnusableFolderFallsBackToTheTemporaryFolder)
{
    // A file where the data folder should be.
    WriteAll(m_data.Path() / "blocker", "x");
    // The user folder now names a regular file, so no log file can be created below it.
    SetUserFolder(m_data.Path() / "blocker");
    std::filesystem::create_directory(m_data.Path() / "temp");
    ::setenv("TMPDIR", (m_data.Path() / "temp").c_str(), 1);
    CJovLogger logger;
    ASSERT_TRUE(logger.OpenDefault(u"fallback"));
    // In the fallback the files lie directly in the temporary folder, without a subfolder named
    // after the program. The sequence file moves along with the log.
    EXPECT_EQ(Utf8(logger.GetPath()), (m_data.Path() / "temp" / "fallback1.log.txt").string());
    EXPECT_EQ(ReadAll(m_data.Path() / "temp" / "fallback.seq.ini"), "1");
}

TEST_F(JovLoggerTest, BufferReachesTheDiskWhenFullAndKeepsTheOrder)
{
    CJovLogger logger;
    ASSERT_TRUE(logger.OpenDefault(u"buffer"));
    const std::string path = Utf8(logger.GetPath());

    const std::u16string shortLine(40, u's');
    for (int i = 0; i < 10; ++i) {
        logger.Write(CJovLogger::levelMessage, int(shortLine.size()), shortLine.c_str());
    }
    // Ten lines of 70 bytes and the mark make 703 bytes, and even the mark has not been written
    // yet.
    EXPECT_EQ(ReadAll(path), ""); // a burst of short lines stays in the buffer

    const std::u16string longLine(5000, u'L');
    logger.Write(CJovLogger::levelMessage, int(longLine.size()), longLine.c_str());
    // Read without a flush on purpose: the long line alone has to push out the buffer. The total
    // is 3 + 700 + 5030 = 5733 bytes.
    const std::string content = ReadAll(path);
    // Everything buffered before it, then the long line, written at once.
    EXPECT_EQ(content.size(), 3u + 10 * (28 + 40 + 2) + 28 + 5000 + 2);
    EXPECT_LT(content.rfind(std::string(40, 's')), content.find(std::string(5000, 'L')));

    // Levels that do not share a bit with the mask, empty texts: nothing.
    logger.Write(CJovLogger::levelDetail, 3, u"abc");
    logger.Write(CJovLogger::levelMessage, 0, u"abc");
    logger.Write(CJovLogger::levelMessage, 3, u"");
    logger.Write(CJovLogger::levelMessage, 3, nullptr);
    logger.Flush();
    // Comparing the whole content also catches a stray prefix or line end from a call that should
    // write nothing.
    EXPECT_EQ(ReadAll(path), content);
}

TEST_F(JovLoggerTest, BrokenSurrogatesDoNotLoseTheLine)
{
    CJovLogger logger;
    ASSERT_TRUE(logger.OpenDefault(u"surrogate"));
    // A high surrogate without its low half. The letter z is no hexadecimal digit, so the escape
    // ends after D800.
    const char16_t text[] = u"a\xD800z";
    logger.Write(CJovLogger::levelMessage, 3, text);
    logger.Flush();
    // The lone surrogate becomes U+FFFD, three bytes in UTF-8, and its neighbours survive. The
    // string classes differ here: they turn such a text into the empty string.
    EXPECT_NE(ReadAll(Utf8(logger.GetPath())).find("a\xEF\xBF\xBDz\r\n"), std::string::npos);
}

TEST_F(JovLoggerTest, WithoutAFileNothingIsWritten)
{
    CJovLogger logger;
    EXPECT_FALSE(logger.Open(m_data.Wide("missing/folder/x.log")));
    EXPECT_FALSE(logger.IsOpen());
    logger.Write(CJovLogger::levelMessage, 3, u"abc");
    logger.Flush();
    // Open does not create missing parent folders, and the later Write and Flush do not try again.
    EXPECT_FALSE(std::filesystem::exists(m_data.Path() / "missing"));
}

// The free functions use the process-wide logger; its file is read back.
class JovLoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CJovLogger::Instance().IsOpen()) {
            // A skip in SetUp also keeps the test body from running, so the tests below can rely
            // on an open file.
            GTEST_SKIP() << "the process-wide log file could not be opened";
        }
        m_path = Utf8(CJovLogger::Instance().GetPath());
    }
    std::string Content()
    {
        // Without the flush the latest lines could still be in memory and missing from the result.
        jov_logging::Flush();
        return ReadAll(m_path);
    }

    std::string m_path;
};

TEST_F(JovLoggingTest, DbgChkIsBufferedUntilTheNextFlush)
{
    // Called only for its flush, so that the buffer starts out empty.
    Content();
    // A line right before keeps the pause rule from writing the buffer.
    jov_logging::LogMessage("before the checks");
    jov_logging::DbgChk("a", 12, "x");
    jov_logging::DbgChk("src.cpp", 7, "");
    // Reads the file directly, because Content() would flush and hide whether the line was still
    // buffered.
    EXPECT_EQ(ReadAll(m_path).find(" ; DBGCHK x a:12\r\n"), std::string::npos);
    const std::string content = Content();
    EXPECT_NE(content.find(" ; DBGCHK x a:12\r\n"), std::string::npos);
    EXPECT_NE(content.find(" ; DBGCHK  src.cpp:7\r\n"), std::string::npos);
}

TEST_F(JovLoggingTest, ThrowErrorLogsAndThrows)
{
    try {
        jov_logging::ThrowError("b.cpp", 34, "broken");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Error broken\nb.cpp\n@34");
    }
    // No flush before this read: ThrowError itself has to bring its line to the disk before it
    // throws.
    EXPECT_NE(ReadAll(m_path).find(" ; DBGCHK broken b.cpp:34\r\n"), std::string::npos);
}

TEST_F(JovLoggingTest, MessagesDetailsAndBytes)
{
    const std::string before = Content();
    jov_logging::LogDetail("detail %d", 1);
    jov_logging::LogDetailW(u"detail %d", 2);
    jov_logging::LogMessage("%s", "");
    jov_logging::LogMessageW(u"");
    // Detail lines are outside the default level mask and empty results are dropped, so the file
    // has not grown by a single byte.
    EXPECT_EQ(Content(), before);

    jov_logging::LogMessage("narrow %s %d", "\xC3\xA9", 5);
    jov_logging::LogMessageW(u"wide %s %.12lf", u"\u20AC", 0.5);
    const unsigned char bytes[] = {'a', 0, '\\', 'b'};
    jov_logging::LogBytes("bytes: ", bytes, sizeof bytes);
    const std::string after = Content().substr(before.size());
    EXPECT_NE(after.find(" ; narrow \xC3\xA9 5\r\n"), std::string::npos);
    EXPECT_NE(after.find(" ; wide \xE2\x82\xAC 0.500000000000\r\n"), std::string::npos);
    // LogBytes writes a zero byte as backslash and 0 and doubles a real backslash, so the two stay
    // distinguishable.
    EXPECT_NE(after.find(" ; bytes: a\\0\\\\b\r\n"), std::string::npos);
}

TEST_F(JovLoggingTest, FailedMeasuringOfNarrowTextIsLogged)
{
    const std::string before = Content();
    // No codec for UTF-16 as a narrow code page: the text counts as empty.
    EXPECT_TRUE(CJovStringW("abc", jov::text_traits::cpUtf16).IsEmpty());
    const std::string after = Content().substr(before.size());
    EXPECT_NE(after.find("getConvertedLengthImpl"), std::string::npos) << after;
    EXPECT_NE(after.find(" err code: 87\r\n"), std::string::npos) << after;
}

TEST_F(JovLoggingTest, LinesOfManyThreadsNeverInterleave)
{
    const std::string before = Content();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value, since the loop variable changes while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                jov_logging::LogMessage("thread %d line %03d %s", t, i, "................................");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::string after = Content().substr(before.size());
    std::size_t lines = 0;
    // Each round moves start past the two characters of the line end; a rest without a line end is
    // not counted.
    for (std::size_t start = 0, end; (end = after.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = after.substr(start, end - start);
        if (line.find(" ; thread ") != std::string::npos) {
            ++lines;
            EXPECT_EQ(line.size(), 28u + 18 + 32) << line;
        }
    }
    EXPECT_EQ(lines, 2000u);
}

namespace {

// Logs from its destructor, which runs after the process-wide logger was
// released: it is built during static initialisation, before the logger.
struct LateLogger {
    // Set only in the child process of the exit test; in the parent the destructor returns at
    // once.
    bool armed = false;
    ~LateLogger()
    {
        if (!armed) {
            return;
        }
        jov_logging::LogMessage("after the end %d", 1);
        jov_logging::DbgChk("late.cpp", 1, "late");
        jov_logging::Flush();
        // Even Instance() has to stay callable this late. The exit code then reports the result: 0
        // if TryInstance() gives null, 3 if a logger is still there.
        CJovLogger::Instance().Write(CJovLogger::levelMessage, 4, u"idle");
        ::_exit(CJovLogger::TryInstance() == nullptr ? 0 : 3);
    }
};
LateLogger g_lateLogger;

} // namespace

TEST(JovLoggingExitTest, LogCallsAfterTheLoggerIsGoneAreDropped)
{
    // The statement runs in a child process, so neither the armed flag nor the exit touches the
    // test program itself. std::exit runs the static destructors, which is what brings LateLogger
    // into play.
    EXPECT_EXIT(
        {
            jov_logging::LogMessage("before the end");
            g_lateLogger.armed = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
