// The program's start: from the process start to the main window's "Show: "
// log line, with --nodialog --noupdate on the offscreen platform, in a fresh
// user account each time (no settings, no log, coordinate-system database
// read at start). Each run is its own process; the time is wall time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool StartLogShowsWindow(const fs::path& logFolder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(logFolder, error)) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        if (text.str().find("Show: ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Starts the program in its own account; returns the seconds until the log
// shows the main window, or a negative number when it did not within a minute.
double TimeOneStart()
{
    char pattern[] = "/tmp/hl-start-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    const fs::path runtime = root / "runtime";
    fs::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    const fs::path logFolder = root / "home/.local/share/Quorvane/Quorvane Project/logs";

    std::vector<std::string> environment{
        "HOME=" + (root / "home").string(),
        "XDG_CONFIG_HOME=" + (root / "home/.config").string(),
        "XDG_DATA_HOME=" + (root / "home/.local/share").string(),
        "XDG_CACHE_HOME=" + (root / "home/.cache").string(),
        "XDG_RUNTIME_DIR=" + runtime.string(),
        "QT_QPA_PLATFORM=offscreen",
    };
    if (const char* path = std::getenv("PATH")) {
        environment.push_back(std::string("PATH=") + path);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = HL_PROGRAM;
    std::string noDialog = "--nodialog";
    std::string noUpdate = "--noupdate";
    char* argv[] = {program.data(), noDialog.data(), noUpdate.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    double seconds = -1.0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        if (StartLogShowsWindow(logFolder)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    fs::remove_all(root);
    return seconds;
}

void BM_ProgramStartToMainWindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = TimeOneStart();
        if (seconds < 0) {
            state.SkipWithError("the main window did not show");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ProgramStartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
