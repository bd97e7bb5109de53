/*
 * Runs a small program that fails on purpose in a child process and judges it from outside: by its
 * exit status, the log it wrote, the arguments the fake reporter recorded and its standard error.
 * The child is needed because a report ends the process it runs in, which would take the test
 * runner with it. The last three tests stay in this process, since they only check text
 * formatting, the fixed buffer and the prepared argument list.
 */
#include "crash/CrashHandler.h"
#include "crash/SafeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty text, so a reporter that never ran shows up as an
// empty argument list instead of an error.
std::string CrashTestReadFile(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> CrashTestLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct CrashChildRun {
    // Stays apart from the 1 of a finished report: a child killed by a signal gives -1 here and
    // sets signalled.
    int exitStatus = -1;
    bool signalled = false;
    std::string log;
    std::vector<std::string> reporterArguments;
    std::string errorOutput;
};

// A scratch folder per test with the child's log, the reporter's record and
// the child's standard error.
class CrashHandlerChildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test runs going on at the same time apart.
        // Removing the folder first clears what an earlier process with the same id may have left.
        m_folder = fs::temp_directory_path() /
            ("crash-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Starts the program, waits for it to end and collects what it left behind. The environment
    // entries are set only in the child, after the record's path, so they can override that path
    // and never leak into later tests.
    CrashChildRun Run(const std::string& program, const std::vector<std::string>& arguments,
        const std::map<std::string, std::string>& environment = {})
    {
        const fs::path log = m_folder / "run.log";
        const fs::path record = m_folder / "reporter.txt";
        const fs::path errors = m_folder / "stderr.txt";
        {
            // Each run starts with a fresh log of one record, closed before the fork. That record
            // begins at offset 0, so a search for a line break followed by "[20" can only match a
            // record added after it.
            std::ofstream(log) << "[2026-01-01 00:00:00.000000] [info] started\n";
        }
        // The child expects the failure, the log and then the option: {"abort", "auto-send"}
        // becomes program, abort, log path, auto-send.
        std::vector<std::string> argv {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // The log file follows the failure's name.
        argv.insert(argv.begin() + std::min<std::size_t>(2, argv.size()), log.string());
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("HL_FAKE_REPORTER_OUT", record.c_str(), 1);
            for (const auto& [name, value] : environment) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            std::freopen(errors.c_str(), "w", stderr);
            // These pointers lead into the strings of argv, which must stay unchanged until execv
            // has taken them.
            std::vector<char*> pointers;
            for (auto& argument : argv) {
                pointers.push_back(argument.data());
            }
            // execv finds the end of the list by this null and returns only on failure. The child
            // then leaves through _exit, so that it does not go on running the tests or the exit
            // handlers copied from the parent.
            pointers.push_back(nullptr);
            ::execv(pointers[0], pointers.data());
            ::_exit(126);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        CrashChildRun run;
        run.signalled = WIFSIGNALED(status);
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.log = CrashTestReadFile(log);
        run.reporterArguments = CrashTestLines(CrashTestReadFile(record));
        run.errorOutput = CrashTestReadFile(errors);
        return run;
    }

    // The value that follows an option in the reporter's arguments.
    static std::string ValueOf(const std::vector<std::string>& arguments, const std::string& option)
    {
        // Stops one short of the end, so an option without a value after it also counts as
        // missing.
        for (std::size_t index = 0; index + 1 < arguments.size(); ++index) {
            if (arguments[index] == option) {
                return arguments[index + 1];
            }
        }
        return "<missing>";
    }

    fs::path m_folder;
};

// The build supplies this path. The fake reporter has to lie in the same folder under the name
// CrashReporter, because that is where a report looks by default.
const std::string g_crashChild = HL_CRASH_CHILD;

TEST_F(CrashHandlerChildTest, EachFailureIsLoggedReportedAndEndsWithStatusOne)
{
    // hasExceptionRecord is true for the two faults, whose handler passes on the machine context;
    // the other failures carry "0". onWorker marks the one failure raised outside the main thread.
    struct Case {
        const char* failure;
        const char* logLine;
        bool hasExceptionRecord;
        bool onWorker;
    };
    const Case cases[] = {
        {"abort", "[fatal] Crash: SIGABRT received", false, false},
        {"sigterm", "[fatal] Crash: SIGTERM received", false, false},
        {"worker-null-write", "[fatal] Crash: EXCEPTION_ACCESS_VIOLATION at address 0x", true, true},
        {"divide", "[fatal] Crash: EXCEPTION_INT_DIVIDE_BY_ZERO at address 0x", true, false},
        {"allocation", "[fatal] Crash: Memory allocation failed", false, false},
        {"uncaught", "[fatal] Crash: Unhandled exception: nobody catches this", false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.failure);
        // The fake reporter appends to its record, so without this the arguments of the previous
        // case would still lead the list.
        fs::remove(m_folder / "reporter.txt");
        const CrashChildRun run = Run(g_crashChild, {test.failure});
        // Even the cases that raise a signal must end by a normal exit, because the handler itself
        // ends the process.
        EXPECT_FALSE(run.signalled);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.log.find(test.logLine), std::string::npos) << run.log;
        // The log's own record layout, so the line reads like every other.
        EXPECT_NE(run.log.find("\n[20"), std::string::npos) << run.log;

        const auto& arguments = run.reporterArguments;
        // Five options with their values make ten entries; the fake reporter leaves out its own
        // program name, so the first option is at index 0.
        ASSERT_GE(arguments.size(), 10u);
        EXPECT_EQ(arguments[0], "--process-id");
        EXPECT_EQ(arguments[2], "--thread-id");
        EXPECT_EQ(arguments[4], "--exception-pointers");
        EXPECT_EQ(ValueOf(arguments, "--app-name"), "Quorvane Project");
        EXPECT_EQ(ValueOf(arguments, "--app-version"), "8.0.8+g9a72b4e9f9");
        EXPECT_EQ(ValueOf(arguments, "--exception-pointers") != "0", test.hasExceptionRecord);
        // On Linux the main thread's id equals the process id, so the two differ only when a
        // worker thread failed.
        EXPECT_EQ(ValueOf(arguments, "--thread-id") != ValueOf(arguments, "--process-id"), test.onWorker);
        // The log files close the list, in the order they were added.
        EXPECT_EQ(arguments[arguments.size() - 2], (m_folder / "run.log").string() + ".old");
        EXPECT_EQ(arguments.back(), (m_folder / "run.log").string());
        EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "--auto-send"), 0);
    }
}

TEST_F(CrashHandlerChildTest, AutoSendComesAfterTheVersionAndBeforeTheLogs)
{
    const CrashChildRun run = Run(g_crashChild, {"abort", "auto-send"});
    const auto& arguments = run.reporterArguments;
    // Ten entries for the five options, one for --auto-send and two log files make 13.
    ASSERT_EQ(arguments.size(), 13u);
    EXPECT_EQ(arguments[9], "8.0.8+g9a72b4e9f9");
    EXPECT_EQ(arguments[10], "--auto-send");
    EXPECT_EQ(arguments[11], (m_folder / "run.log").string() + ".old");
    EXPECT_EQ(run.exitStatus, 1);
}

TEST_F(CrashHandlerChildTest, AFailingReporterIsToldAndTheProcessStillEndsWithOne)
{
    const CrashChildRun run = Run(g_crashChild, {"abort"}, {{"HL_FAKE_REPORTER_EXIT", "3"}});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errorOutput.find("Unable to send crash report."), std::string::npos);
    // The fake reporter exits with the 3 set above. The log must show that code while the process
    // still ends with 1.
    EXPECT_NE(run.log.find("Exit code: 3"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("[debug] Execute: " + fs::path(g_crashChild).parent_path().string() +
                  "/CrashReporter --process-id "),
        std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("--app-version 8.0.8+g9a72b4e9f9\n"), std::string::npos) << run.log;
}

TEST_F(CrashHandlerChildTest, DebugLinesFollowTheLogLevel)
{
    const CrashChildRun run = Run(g_crashChild, {"abort", "no-debug"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.log.find("[fatal] Crash: SIGABRT received"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("[debug]"), std::string::npos) << run.log;
    // Only the debug lines go away; the reporter is still started.
    EXPECT_FALSE(run.reporterArguments.empty());
}

TEST_F(CrashHandlerChildTest, TheReporterIsTakenFromTheProgramFolderNeverFromPath)
{
    // A copy of the program in a folder without a reporter, while PATH leads
    // to one: the report must not start it.
    const fs::path lonely = m_folder / "lonely";
    fs::create_directories(lonely);
    fs::copy_file(g_crashChild, lonely / "crash_test_child");
    const std::string pathWithReporter = fs::path(g_crashChild).parent_path().string() + ":" + std::getenv("PATH");
    const CrashChildRun run = Run((lonely / "crash_test_child").string(), {"abort"}, {{"PATH", pathWithReporter}});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(run.reporterArguments.empty());
    EXPECT_NE(run.errorOutput.find("Unable to send crash report."), std::string::npos);
    // -2 is logged when the reporter could not be started at all, unlike the 3 of a reporter that
    // ran and failed.
    EXPECT_NE(run.log.find("Exit code: -2"), std::string::npos) << run.log;
}

TEST_F(CrashHandlerChildTest, TwoThreadsFailingAtOnceGiveOneReport)
{
    const CrashChildRun run = Run(g_crashChild, {"two-threads"});
    EXPECT_EQ(run.exitStatus, 1);
    std::size_t reports = 0;
    // Moving on by one character after each hit counts all occurrences, so a second report in the
    // same log would raise the count to 2.
    for (std::size_t at = run.log.find("Crash: "); at != std::string::npos; at = run.log.find("Crash: ", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << run.log;
    // As the record is appended to, a second reporter would add another --process-id instead of
    // overwriting the first.
    EXPECT_EQ(std::count(run.reporterArguments.begin(), run.reporterArguments.end(), "--process-id"), 1);
}

TEST(CrashHandlerText, FaultTextsNameKnownCodesAndShowOthersInHex)
{
    struct Case {
        std::uint32_t code;
        std::uintptr_t address;
        const char* text;
    };
    const Case cases[] = {
        {0xC0000005u, 0x401a2bu, "EXCEPTION_ACCESS_VIOLATION at address 0x401a2b"},
        {0xC00000FDu, 0x10u, "EXCEPTION_STACK_OVERFLOW at address 0x10"},
        {0x80000001u, 0x0u, "EXCEPTION_GUARD_PAGE at address 0x0"},
        {0xE06D7363u, 0x7ffdeadbeefu, "Unknown exception (0xe06d7363) at address 0x7ffdeadbeef"},
        {0x1u, 0xffffffffffffffffu, "Unknown exception (0x1) at address 0xffffffffffffffff"},
    };
    for (const Case& test : cases) {
        char buffer[128];
        hl::crash::FormatFaultText(test.code, test.address, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, test.text);
    }
}

TEST(CrashHandlerText, SafeTextCutsOverlongTextsAndWritesNumbers)
{
    char small[8];
    hl::crash::SafeText cut(small, sizeof small);
    // Ten characters into eight bytes: seven fit and the last byte holds the zero.
    cut.Append("0123456789");
    EXPECT_STREQ(small, "0123456");

    char buffer[64];
    hl::crash::SafeText text(buffer, sizeof buffer);
    // The lowest 64-bit value is written as a subtraction because its magnitude does not fit a
    // signed literal. It checks that the sign and all 19 digits survive; 7 padded to three digits
    // gives 007.
    text.AppendDecimal(-9223372036854775807LL - 1).Append(" ").AppendPadded(7, 3).Append(" ").AppendDecimal(0);
    EXPECT_STREQ(buffer, "-9223372036854775808 007 0");
}

TEST(CrashHandlerArguments, ThePreparedArgumentsFollowTheState)
{
    hl::crash::CrashHandler::SetApplicationInfo("Name", "1.0");
    hl::crash::CrashHandler::SetReporterPath("/opt/quorvane/CrashReporter");
    hl::crash::CrashHandler::SetAutoSend(true);
    const std::vector<std::string> arguments = hl::crash::CrashHandler::GetReporterArguments();
    // Here the reporter's path comes first, which moves the options up by one: 1 + 10 + 1 for
    // --auto-send makes 12. No log files are added in this process.
    ASSERT_EQ(arguments.size(), 12u);
    EXPECT_EQ(arguments[0], "/opt/quorvane/CrashReporter");
    EXPECT_EQ(arguments[2], std::to_string(::getpid()));
    EXPECT_EQ(arguments[6], "0");
    EXPECT_EQ(arguments[8], "Name");
    EXPECT_EQ(arguments[11], "--auto-send");
    // The state belongs to the whole process, so the switch is turned back, which also shows that
    // the list is rebuilt.
    hl::crash::CrashHandler::SetAutoSend(false);
    EXPECT_EQ(hl::crash::CrashHandler::GetReporterArguments().size(), 11u);
}

} // namespace
