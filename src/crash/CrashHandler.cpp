/*
 * Turns a fatal failure into a log line and a run of an external reporter program, then ends the
 * process. Ordinary code sets the options, and each change that affects the command line rebuilds
 * it in advance through Prepare. The On... entry points take the crash lock first, build their
 * text in static buffers and hand it to Report, which fills in the three numbers, starts the
 * reporter, waits for it and exits. The lock is never released, so one failure is reported and the
 * shared buffers have a single user while that goes on.
 */
#include "crash/CrashHandler.h"

#include "crash/CrashHooks.h"
#include "crash/SafeText.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hl::crash {

namespace {

// The arguments of the reporter, made in ordinary code so that a report only
// fills in three numbers. `pointers` point into `texts` and the value buffers.
struct CrashPreparedReport {
    // Owns the characters that most of the pointers refer to. Changing a string here without
    // rebuilding the pointers would leave them dangling.
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    // The log opened last, or -1 when none could be opened. It stays open so that a crash does not
    // have to open a file.
    int logFd = -1;
    // Taken in ordinary code, as localtime_r may not be called in a signal handler. It is the
    // offset at the last Prepare.
    long utcOffsetSeconds = 0;
};

CrashPreparedReport& GetPrepared()
{
    static CrashPreparedReport prepared;
    return prepared;
}

// The prepared arguments point straight at these three buffers, so writing a number here changes
// the command line without touching the vectors. 24 characters hold any signed 64-bit number with
// its sign and end.
char g_crashProcessId[24];
char g_crashThreadId[24];
char g_crashPointers[24];
// Static, so a line takes no room on a stack that may be used up. CrashLogLine is its only user
// and runs under the crash lock.
char g_crashLine[4096];

// The crash lock: the thread id of the reporting thread, 0 while free. A
// plain atomic rather than a mutex, since it is taken inside signal handlers.
std::atomic<long> g_crashLockOwner {0};

long CrashCurrentThreadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

void CrashWrite(int fd, const char* text, std::size_t length)
{
    // A write may take only part of the text: of 10 bytes with 6 written, the next round sends the
    // last 4. An interrupted write is repeated; on another error the rest is dropped, as there is
    // nowhere to report it.
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CrashCivilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // Moves day 0 to 1 March of the year 0, so that a leap day is the last day of its year and the
    // month lengths follow one formula.
    days += 719468;
    // An era is 400 years or 146097 days. Division rounds toward zero, so negative days are
    // shifted first to round down.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March as 0. Day 0 gives day of year 306 and month 10 here, which becomes
    // 1 January; January and February belong to the next calendar year, so 1969 turns into 1970.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// One record in the log's own layout: "[time] [severity] text".
void CrashLogLine(const char* severity, const char* first, const char* second = nullptr)
{
    const int fd = GetPrepared().logFd;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t local = static_cast<std::int64_t>(now.tv_sec) + GetPrepared().utcOffsetSeconds;
    std::int64_t days = local / 86400;
    std::int64_t secondOfDay = local % 86400;
    // The remainder of a negative time is negative. One second before 1970 gives day 0 and second
    // -1, which becomes second 86399 of day -1.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    CrashCivilFromDays(days, year, month, day);
    SafeText line(g_crashLine, sizeof g_crashLine);
    line.Append("[").AppendPadded(year, 4).Append("-").AppendPadded(month, 2).Append("-").AppendPadded(day, 2);
    // Second 45296 of the day, for example, reads 12:34:56.
    line.Append(" ").AppendPadded(secondOfDay / 3600, 2).Append(":").AppendPadded(secondOfDay / 60 % 60, 2);
    line.Append(":").AppendPadded(secondOfDay % 60, 2).Append(".").AppendPadded(now.tv_nsec / 1000, 6);
    line.Append("] [").Append(severity).Append("] ").Append(first).Append(second).Append("\n");
    // Without an open log the line is built but goes nowhere.
    if (fd >= 0) {
        CrashWrite(fd, line.GetText(), line.GetLength());
    }
}

// Takes the crash lock. A second failure of the reporting thread itself ends
// the process at once; any other thread waits here until the process ends.
void CrashTakeLock()
{
    const long self = CrashCurrentThreadId();
    long expected = 0;
    // Thread ids are never 0, so 0 can stand for a free lock. When the exchange fails, it puts the
    // present owner into expected, which the next check reads.
    if (g_crashLockOwner.compare_exchange_strong(expected, self)) {
        return;
    }
    if (expected == self) {
        // Written straight to standard error, since going through the normal report again could
        // fail in the same way.
        static const char failed[] = "Crash: failure while reporting a crash\n";
        CrashWrite(STDERR_FILENO, failed, sizeof failed - 1);
        ::_exit(1);
    }
    // pause returns after each handled signal, hence the loop.
    for (;;) {
        ::pause();
    }
}

// Runs the reporter and waits for it: its exit status, -2 when it could not
// be started, -1 when it crashed.
int CrashRunReporter(char* const* argv)
{
    int failurePipe[2];
    // The pipe tells a failed start from a reporter that ran. Close-on-exec shuts the child's end
    // when execv succeeds, and the parent then reads end of file; when it fails, the child sends
    // one byte. The exit status alone could not tell, as a reporter may itself return 127.
    if (::pipe2(failurePipe, O_CLOEXEC) != 0) {
        return -2;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(failurePipe[0]);
        ::close(failurePipe[1]);
        return -2;
    }
    if (child == 0) {
        ::execv(argv[0], argv);
        const char failed = 1;
        CrashWrite(failurePipe[1], &failed, 1);
        ::_exit(127);
    }
    ::close(failurePipe[1]);
    // The parent's writing end is closed by now. Were it still open, this read would never see end
    // of file and would wait forever.
    char failed = 0;
    ssize_t readCount = 0;
    do {
        readCount = ::read(failurePipe[0], &failed, 1);
    } while (readCount < 0 && errno == EINTR);
    ::close(failurePipe[0]);
    int status = 0;
    // Also done after a failed start, so that the child is collected in either case.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -2;
        }
    }
    if (readCount > 0) {
        return -2;
    }
    // Without options waitpid returns only for a child that has ended, so one not killed by a
    // signal has an exit status.
    if (WIFSIGNALED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

std::string CrashProgramFolder()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink puts no zero at the end, so the string below is made from the length. On failure
    // the folder is empty.
    if (length <= 0) {
        return {};
    }
    const std::string program(path, static_cast<std::size_t>(length));
    // Cuts at the last slash: /opt/tool/bin/app gives /opt/tool/bin.
    return program.substr(0, program.rfind('/'));
}

struct CrashCodeName {
    std::uint32_t code;
    const char* name;
};

constexpr CrashCodeName g_crashCodeNames[] = {
    {0x80000001u, "EXCEPTION_GUARD_PAGE"},
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
};

} // namespace

// Uses only the fixed table and the caller's buffer, with no allocation, so it can run inside a
// fault handler. A code that is not in the table is written as a hexadecimal number instead of a
// name.
void FormatFaultText(std::uint32_t code, std::uintptr_t address, char* buffer, std::size_t size)
{
    SafeText text(buffer, size);
    const char* name = nullptr;
    for (const auto& entry : g_crashCodeNames) {
        if (entry.code == code) {
            name = entry.name;
        }
    }
    if (name) {
        text.Append(name);
    } else {
        text.Append("Unknown exception (0x").AppendHex(code).Append(")");
    }
    text.Append(" at address 0x").AppendHex(address);
}

CrashHandler::State& CrashHandler::GetInstance()
{
    static State state;
    return state;
}

void CrashHandler::Install()
{
    State& state = GetInstance();
    // A path set before Install is kept; the default is a program in the same folder as this one.
    if (state.reporterPath.empty()) {
        state.reporterPath = CrashProgramFolder() + "/CrashReporter";
    }
    // Before the hooks, so that the first failure they catch finds a finished command line.
    Prepare();
    // Static, so the hooks outlive this call. A further Install uses the same object again.
    static std::unique_ptr<CrashHooks> hooks = MakeCrashHooks();
    hooks->Install();
}

void CrashHandler::AddLogFile(const std::string& path)
{
    GetInstance().logFiles.push_back(path);
    CrashPreparedReport& prepared = GetPrepared();
    // When the file cannot be opened, the log opened before stays in use, but the path is still
    // passed to the reporter. Appending keeps what is already in the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (prepared.logFd >= 0) {
            ::close(prepared.logFd);
        }
        prepared.logFd = fd;
    }
    Prepare();
}

void CrashHandler::SetAutoSend(bool autoSend)
{
    GetInstance().autoSend = autoSend;
    Prepare();
}

void CrashHandler::SetDebugLines(bool debugLines)
{
    // No Prepare here: Report reads this flag directly, and it is no part of the command line.
    GetInstance().debugLines = debugLines;
}

void CrashHandler::SetApplicationInfo(const std::string& name, const std::string& version)
{
    GetInstance().applicationName = name;
    GetInstance().applicationVersion = version;
    Prepare();
}

void CrashHandler::SetReporterPath(const std::string& path)
{
    GetInstance().reporterPath = path;
    Prepare();
}

std::vector<std::string> CrashHandler::GetReporterArguments()
{
    std::vector<std::string> arguments;
    // The numbers go in first because the loop copies what the pointers refer to. The result is
    // what Report would pass for a failure on this thread, with 0 for the exception pointers.
    SafeText(g_crashProcessId, sizeof g_crashProcessId).AppendDecimal(::getpid());
    SafeText(g_crashThreadId, sizeof g_crashThreadId).AppendDecimal(CrashCurrentThreadId());
    SafeText(g_crashPointers, sizeof g_crashPointers).AppendDecimal(0);
    for (char* argument : GetPrepared().pointers) {
        // Leaves out the null that ends the list.
        if (argument) {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

void CrashHandler::Prepare()
{
    const State& state = GetInstance();
    CrashPreparedReport& prepared = GetPrepared();
    std::vector<std::string> texts {state.reporterPath, "--process-id", "--thread-id", "--exception-pointers",
        "--app-name", state.applicationName, "--app-version", state.applicationVersion};
    if (state.autoSend) {
        texts.emplace_back("--auto-send");
    }
    // The log files come last, so Report can leave them out of the logged command by count. All
    // texts must be in place before the first pointer is taken, since growing the vector would
    // move the strings.
    texts.insert(texts.end(), state.logFiles.begin(), state.logFiles.end());

    std::vector<char*> pointers;
    // Room for the three numbers and the final null besides the texts.
    pointers.reserve(texts.size() + 4);
    auto text = [&texts](std::size_t index) { return texts[index].data(); };
    pointers.push_back(text(0));
    pointers.push_back(text(1));
    pointers.push_back(g_crashProcessId);
    pointers.push_back(text(2));
    pointers.push_back(g_crashThreadId);
    pointers.push_back(text(3));
    pointers.push_back(g_crashPointers);
    for (std::size_t index = 4; index < texts.size(); ++index) {
        pointers.push_back(text(index));
    }
    pointers.push_back(nullptr);

    // The old vectors stay valid until both new ones are in place.
    std::swap(prepared.texts, texts);
    // Swapping vectors leaves their elements where they are, so the new pointers still match the
    // new strings. Between the two swaps the old strings live on in the local vector, and the old
    // pointers remain usable.
    std::swap(prepared.pointers, pointers);

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (::localtime_r(&now, &local)) {
        prepared.utcOffsetSeconds = local.tm_gmtoff;
    }
}

void CrashHandler::OnFault(std::uint32_t code, std::uintptr_t address, const void* exceptionPointers)
{
    CrashTakeLock();
    // Filled only after the lock is taken, since threads that fail together share this buffer.
    static char text[128];
    FormatFaultText(code, address, text, sizeof text);
    Report(exceptionPointers, text);
}

void CrashHandler::OnSignal(const char* text)
{
    CrashTakeLock();
    Report(nullptr, text);
}

void CrashHandler::OnNewFailure()
{
    CrashTakeLock();
    Report(nullptr, "Memory allocation failed");
}

void CrashHandler::OnTerminate()
{
    CrashTakeLock();
    static char text[512];
    SafeText message(text, sizeof text);
    // Empty when terminate was called with no exception in flight. Otherwise it is thrown again
    // here, the only way to learn its type: a standard exception adds its message, while a thrown
    // int, say, gives just the bare text.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            message.Append("Unhandled exception: ").Append(exception.what());
        } catch (...) {
            message.Append("Unhandled exception");
        }
    } else {
        message.Append("Terminate called");
    }
    Report(nullptr, text);
}

void CrashHandler::Report(const void* exceptionPointers, const char* text)
{
    // Logged first, so the cause is on record even if the reporter never starts or hangs.
    CrashLogLine("fatal", "Crash: ", text);

    SafeText(g_crashProcessId, sizeof g_crashProcessId).AppendDecimal(::getpid());
    // Report runs on the thread that failed, so this is that thread's id.
    SafeText(g_crashThreadId, sizeof g_crashThreadId).AppendDecimal(CrashCurrentThreadId());
    SafeText(g_crashPointers, sizeof g_crashPointers)
        .AppendDecimal(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(exceptionPointers)));

    const std::vector<char*>& argv = GetPrepared().pointers;
    // execv searches no folders, and a relative path would depend on the current directory.
    if (argv.empty() || !argv[0] || argv[0][0] != '/') {
        // Never prepared, or no absolute reporter path: nothing is started.
        CrashLogLine("error", "Unable to send crash report.");
        ::_exit(1);
    }
    // The command without the log files, as the log shows it.
    static char command[4096];
    SafeText execute(command, sizeof command);
    // The size counts the final null, hence the 1. With two log files and no auto-send there are
    // 14 entries, and 14 - 1 - 2 leaves 11 to show.
    const std::size_t shown = argv.size() - 1 - GetInstance().logFiles.size();
    for (std::size_t index = 0; index < shown && argv[index]; ++index) {
        execute.Append(index == 0 ? "" : " ").Append(argv[index]);
    }
    const bool debugLines = GetInstance().debugLines;
    if (debugLines) {
        CrashLogLine("debug", "Execute: ", command);
    }
    // The final null that Prepare adds marks the end of the list for execv. This waits until the
    // reporter has ended.
    const int result = CrashRunReporter(argv.data());
    static char exitCode[32];
    SafeText(exitCode, sizeof exitCode).AppendDecimal(result);
    if (debugLines) {
        CrashLogLine("debug", "Exit code: ", exitCode);
    }
    // Anything but 0 counts as a failure: a reporter that did not start (-2), one that crashed
    // (-1) or one with an exit status of its own. The message goes to standard error too, as there
    // may be no log.
    if (result != 0) {
        static const char failed[] = "Unable to send crash report.\n";
        CrashWrite(STDERR_FILENO, failed, sizeof failed - 1);
        CrashLogLine("error", "Unable to send crash report.");
    }
    ::_exit(1);
}

} // namespace hl::crash
