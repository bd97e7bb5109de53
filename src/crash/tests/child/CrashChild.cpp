// A program that installs the crash handler and then fails in the way its
// first argument names, for the crash handler's tests.
//   crash_test_child <failure> <log file> [auto-send | no-debug]

#include "crash/CrashHandler.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile int* g_crashChildNull = nullptr;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: crash_test_child <failure> <log file> [auto-send | no-debug]\n");
        return 2;
    }
    const std::string failure = argv[1];
    hl::crash::CrashHandler::GetInstance();
    hl::crash::CrashHandler::Install();
    hl::crash::CrashHandler::SetApplicationInfo("Quorvane Project", "8.0.8+g9a72b4e9f9");
    hl::crash::CrashHandler::SetAutoSend(argc > 3 && std::string(argv[3]) == "auto-send");
    if (argc > 3 && std::string(argv[3]) == "no-debug") {
        hl::crash::CrashHandler::SetDebugLines(false);
    }
    hl::crash::CrashHandler::AddLogFile(std::string(argv[2]) + ".old");
    hl::crash::CrashHandler::AddLogFile(argv[2]);

    if (failure == "abort") {
        std::raise(SIGABRT);
    } else if (failure == "sigterm") {
        std::raise(SIGTERM);
    } else if (failure == "worker-null-write") {
        std::thread worker([] { *g_crashChildNull = 1; });
        worker.join();
    } else if (failure == "divide") {
        volatile int one = 1;
        volatile int zero = 0;
        volatile int result = one / zero;
        (void)result;
    } else if (failure == "allocation") {
        std::vector<char*> blocks;
        for (;;) {
            blocks.push_back(new char[std::size_t(1) << 40]);
        }
    } else if (failure == "uncaught") {
        throw std::runtime_error("nobody catches this");
    } else if (failure == "two-threads") {
        // Both threads fail at once; only one report may run.
        std::thread first([] { *g_crashChildNull = 1; });
        std::thread second([] { *g_crashChildNull = 2; });
        first.join();
        second.join();
    }
    return 0;
}
