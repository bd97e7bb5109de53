// One million LogMessageW lines of 80 characters. Target: under 2 s.
// Bursts of failed checks: no disk commit per line.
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

// One temporary home for the whole program: the logger opens its file once.
TemporaryHome& BenchHome()
{
    static TemporaryHome home;
    return home;
}

void LogMessageW80(benchmark::State& state)
{
    TemporaryHome& home = BenchHome();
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

// Bursts of n failed checks, as a hostile document causes them, then one
// flush. Target: the cost of formatting the lines, without a disk commit
// per line.
void DbgChkBurst(benchmark::State& state)
{
    TemporaryHome& home = BenchHome();
    if (home.path.empty() || !jov_logging::CJovLogger::Instance().IsOpen()) {
        state.SkipWithError("no temporary log folder");
        return;
    }
    for (auto _ : state) {
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            jov_logging::DbgChk("XmlTagAlphabet", 26, "");
        }
        jov_logging::Flush();
    }
    state.SetItemsProcessed(state.range(0) * std::int64_t(state.iterations()));
}
BENCHMARK(DbgChkBurst)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
