// One million LogMessageW lines of 80 characters. Target: under 2 s.
// The log goes into a temporary home, never the real one.

#include "jovsys/jov_logger.h"
#include "jovsys/jov_logging.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TemporaryHome {
    std::filesystem::path path;
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "jovlog-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
            ::setenv("HOME", pattern.c_str(), 1);
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    ~TemporaryHome()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

void LogMessageW80(benchmark::State& state)
{
    static TemporaryHome home;
    if (home.path.empty() || !jov_logging::CJovLogger::Instance().IsOpen()) {
        state.SkipWithError("no temporary log folder");
        return;
    }
    // "line nnnnnnn " and 67 more: 80 characters before the time stamp.
    const std::u16string text(67, u'x');
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) {
            jov_logging::LogMessageW(u"line %07d %s", i, text.c_str());
        }
        jov_logging::Flush();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 1000000);
}
BENCHMARK(LogMessageW80)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
