#pragma once

// Reports failures that would end the process abruptly: faults, fatal
// signals, failed allocations and exceptions nothing caught. Each report
// writes the fatal log line "Crash: " and the failure, starts the crash
// reporter program beside the running program with the details of this
// process and the log files, and ends the process with status 1.
//
// Everything a report needs (the reporter's path, its arguments, the open log
// file) is prepared beforehand, in ordinary code; the report itself only
// makes calls that are safe inside a signal handler.

#include <cstdint>
#include <string>
#include <vector>

namespace hl::crash {

class CrashHandler {
public:
    // What the reports of this process carry; created on first use.
    struct State {
        std::vector<std::string> logFiles;
        bool autoSend = false;
        bool debugLines = true;
        std::string applicationName;
        std::string applicationVersion;
        std::string reporterPath;
    };

    CrashHandler() = delete;

    static State& GetInstance();

    // Installs every handler of the platform. Call once, first in main.
    static void Install();

    // Appends a log file handed to the reporter; the last one added is the
    // log that receives the "Crash: " line.
    static void AddLogFile(const std::string& path);
    static void SetAutoSend(bool autoSend);
    // Whether reports write their debug lines (the reporter's command and
    // its exit code): on until the log's level says otherwise.
    static void SetDebugLines(bool debugLines);
    static void SetApplicationInfo(const std::string& name, const std::string& version);
    // The reporter started by a report: by default "CrashReporter" in the
    // folder of the running program file, never looked up through PATH.
    static void SetReporterPath(const std::string& path);
    // The arguments a report would hand to the reporter now, with the
    // values of this thread and no exception record.
    static std::vector<std::string> GetReporterArguments();

    // Entry points of the platform's handlers. Each takes the crash lock;
    // a second failure on another thread waits at it for good.
    [[noreturn]] static void OnFault(std::uint32_t code, std::uintptr_t address, const void* exceptionPointers);
    [[noreturn]] static void OnSignal(const char* text);
    static void OnNewFailure();
    static void OnTerminate();

    // Logs "Crash: " and the text, runs the reporter, ends the process with
    // status 1. Async-signal-safe; the crash lock must be held.
    [[noreturn]] static void Report(const void* exceptionPointers, const char* text);

private:
    // Rebuilds the prepared argument vector from the state.
    static void Prepare();
};

// The text of a fault: the code's name ("EXCEPTION_ACCESS_VIOLATION") or
// "Unknown exception (0x<code>)", then " at address 0x<address>". Writes at
// most size - 1 characters and a terminating zero; async-signal-safe.
void FormatFaultText(std::uint32_t code, std::uintptr_t address, char* buffer, std::size_t size);

} // namespace hl::crash
