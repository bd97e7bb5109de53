/*
 * Runs the logging functions against real files in a temporary directory and reads them back while
 * the sink is still open, which works only because records are flushed as they are written. The
 * fixture gives each test a directory of its own. Sinks and level are state of the whole process,
 * so it also resets both after each test.
 */
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <boost/log/core.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the tests of one run apart. A directory left by an earlier run
        // with the same seed is removed below, so each test starts with an empty one.
        m_dir = std::filesystem::temp_directory_path() /
                ("hl-logging-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = m_dir / "test.log";
    }
    void TearDown() override
    {
        // The sinks belong to the process-wide core and would go on receiving the records of later
        // tests. They are removed before the directory, since some platforms refuse to delete a
        // file that is still open.
        boost::log::core::get()->remove_all_sinks();
        hl::utils::SetLogLevel(hl::utils::LogLevel::info);
        std::filesystem::remove_all(m_dir);
    }

    std::vector<std::string> ReadLines() const
    {
        std::ifstream in(m_path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path m_dir;
    std::filesystem::path m_path;
};

} // namespace

TEST_F(LoggingTest, RecordFormatAndLevelFilter)
{
    hl::utils::InitLogging(m_path.string());
    hl::utils::SetLogLevel(hl::utils::LogLevel::info);
    HL_LOG(debug) << "hidden";
    HL_LOG(info) << "shown";
    HL_LOG(warning) << "ends in newline\n";
    // This overload takes the level's name and returns whether it knows it; the change applies to
    // the very next record.
    EXPECT_TRUE(hl::utils::SetLogLevel(std::string("trace")));
    HL_LOG(debug) << "now visible";

    const auto lines = ReadLines();
    // Four records were logged, but "hidden" lies below info. If the newline at the end of the
    // third were kept, ReadLines would return an empty line more and the count would be 4.
    ASSERT_EQ(lines.size(), 3u);
    const std::regex format(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{6}\] \[(\w+)\] (.*))");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, format)) << lines[0];
    EXPECT_EQ(match[1], "info");
    EXPECT_EQ(match[2], "shown");
    ASSERT_TRUE(std::regex_match(lines[1], match, format)) << lines[1];
    EXPECT_EQ(match[1], "warning");
    EXPECT_EQ(match[2], "ends in newline");
    ASSERT_TRUE(std::regex_match(lines[2], match, format)) << lines[2];
    EXPECT_EQ(match[1], "debug");
}

TEST_F(LoggingTest, UnknownLevelNameIsRefusedAndFilterKept)
{
    hl::utils::InitLogging(m_path.string());
    hl::utils::SetLogLevel(hl::utils::LogLevel::warning);
    // Names must match exactly: neither another case ("Debug") nor an abbreviation ("warn") is
    // accepted, and the level set before stays in force.
    for (const char* name : {"verbose", "Debug", "warn", ""}) {
        EXPECT_FALSE(hl::utils::SetLogLevel(std::string(name))) << name;
    }
    HL_LOG(info) << "still filtered";
    HL_LOG(error) << "passes";
    const auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[error] passes"), std::string::npos);
}

TEST_F(LoggingTest, RecordBelowTheLevelIsNotFormattedAndTheStatementKeepsAnElse)
{
    hl::utils::InitLogging(m_path.string());
    hl::utils::SetLogLevel(hl::utils::LogLevel::warning);
    EXPECT_FALSE(hl::utils::IsLogged(hl::utils::LogLevel::info));
    EXPECT_TRUE(hl::utils::IsLogged(hl::utils::LogLevel::warning));
    int formatted = 0;
    // The counter shows whether the expression to the right of << was evaluated at all, which the
    // log file alone could not tell.
    const auto format = [&formatted] {
        ++formatted;
        return "formatted";
    };
    HL_LOG(info) << format();
    EXPECT_EQ(formatted, 0);
    bool elseTaken = false;
    // The missing braces are the point of this check: if the macro expanded to a bare if, the else
    // below would bind to that one, and elseTaken would stay false.
    if (formatted != 0)
        HL_LOG(error) << "never";
    else
        elseTaken = true;
    EXPECT_TRUE(elseTaken);
    HL_LOG(error) << format();
    EXPECT_EQ(formatted, 1);
    hl::utils::SetLogLevel(hl::utils::LogLevel::trace);
    // At trace, debug passes, so the lambda runs a second time.
    HL_LOG(debug) << format();
    EXPECT_EQ(formatted, 2);
    const auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[error] formatted"), std::string::npos);
    EXPECT_NE(lines[1].find("[debug] formatted"), std::string::npos);
}

TEST_F(LoggingTest, EmptyPathWritesNoFile)
{
    hl::utils::InitLogging({});
    HL_LOG(error) << "nowhere";
    EXPECT_FALSE(std::filesystem::exists(m_path));
    EXPECT_TRUE(std::filesystem::is_empty(m_dir));
}

TEST_F(LoggingTest, FileIsTruncatedWhenLoggingStarts)
{
    {
        // The enclosing block closes the stream, so the old record is in the file before logging
        // starts.
        std::ofstream old(m_path);
        old << "record of the previous run\n";
    }
    hl::utils::InitLogging(m_path.string());
    // Empty at once, even before the first record is written.
    ASSERT_TRUE(std::filesystem::exists(m_path));
    EXPECT_EQ(std::filesystem::file_size(m_path), 0u);

    HL_LOG(error) << "new run";
    // Flushed after the record: complete without closing the sink.
    const auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[error] new run"), std::string::npos) << lines[0];
}

TEST_F(LoggingTest, UnopenableFileLosesRecordsSilently)
{
    // The folder is never created, so the file cannot be opened; neither the setup nor a later
    // record may throw because of it.
    const auto path = m_dir / "missing folder" / "test.log";
    EXPECT_NO_THROW(hl::utils::InitLogging(path.string()));
    EXPECT_NO_THROW(HL_LOG(error) << "lost");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LoggingTest, Utf8PathNamesTheFile)
{
    const auto path = m_dir / std::filesystem::path(u8"l\u00f6g \u6587.log");
    const std::u8string u8Path = path.u8string();
    // The bytes of the UTF-8 form go into a plain std::string, the form in which InitLogging takes
    // its path; the file must then exist under the very name built above.
    hl::utils::InitLogging(std::string(u8Path.begin(), u8Path.end()));
    HL_LOG(error) << "written";
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("[error] written"), std::string::npos) << line;
}

TEST_F(LoggingTest, ThrowSiteIsLoggedAtDebug)
{
    hl::utils::InitLogging(m_path.string());
    hl::utils::SetLogLevel(hl::utils::LogLevel::info);
    // The exception is thrown as usual, but the record of its throw site has level debug and is
    // filtered out at info.
    EXPECT_THROW(HL_ASSERT(1 + 1 == 3), std::runtime_error);
    EXPECT_TRUE(ReadLines().empty());

    hl::utils::SetLogLevel(hl::utils::LogLevel::debug);
    // This must stay directly above the assertion, as the expected record names the line that
    // follows.
    const int line = __LINE__ + 1;
    EXPECT_THROW(HL_ASSERT(1 + 1 == 3), std::runtime_error);
    const auto lines = ReadLines();
    ASSERT_EQ(lines.size(), 1u);
    std::ostringstream expected;
    expected << "[debug] Exception thrown at (" << __FILE__ << ":" << line << ")";
    EXPECT_NE(lines[0].find(expected.str()), std::string::npos) << lines[0];
}

TEST_F(LoggingTest, ConcurrentRecordsNeverInterleave)
{
    hl::utils::InitLogging(m_path.string());
    hl::utils::SetLogLevel(hl::utils::LogLevel::info);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                // Each record ends in 40 copies of its thread's letter, so thread 2 writes only
                // "c". Text from another thread inside a record would break the pattern or mix the
                // letters.
                HL_LOG(info) << "thread " << t << " record " << i << " " << std::string(40, char('a' + t));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto lines = ReadLines();
    // Four threads with 200 records each: none may be lost or split.
    ASSERT_EQ(lines.size(), 800u);
    // One digit and the letters a to d fit the four threads; more threads need a wider pattern.
    const std::regex format(R"(\[[^\]]+\] \[info\] thread (\d) record \d+ ([a-d]{40}))");
    for (const auto& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, format)) << line;
        // The thread number captured from the line gives the letter to expect: 0 stands for "a", 3
        // for "d".
        EXPECT_EQ(match[2].str(), std::string(40, char('a' + std::stoi(match[1]))));
    }
}
