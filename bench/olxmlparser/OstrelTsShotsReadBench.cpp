// Reading total-station shots back: n sideshots measured to five prisms
// given by their constants, imported from a file into a new data container,
// and the lookups of those n prisms in the document's shared prism list.
// Sizes are arguments so that growth can be read off.
//
// Targets: 100,000 shots over 5 prisms at 25 MB/s or more for the whole
// document, with their prism lookups under 50 ms in all.

#include "OstrelImportLoop.h"

#include "ieObjects/IEData.h"
#include "ieObjects/IETSRawData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kTsShotsBenchConstants[] = {0.0, -0.0175, -0.03, -0.0344, 0.0234};

// A document of n sideshots in one session, written once per size.
std::filesystem::path TsShotsBenchDocument(std::int64_t shots)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("ostrel-ts-shots-read-" + std::to_string(shots) + ".oxl");
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jov:OLXML>\n<jov:Units><jov:DistanceUnits>meters"
           "</jov:DistanceUnits><jov:AngleUnits>dec_deg</jov:AngleUnits></jov:Units>\n<jov:CoordSystems>"
           "<jov:CoordSystemInfo id=\"COS1\"><jov:TypeCS>local</jov:TypeCS></jov:CoordSystemInfo>"
           "</jov:CoordSystems>\n<jov:MeasurementSessions><jov:MeasurementSession id=\"MSS1\" csIdRef=\"COS1\"/>"
           "</jov:MeasurementSessions>\n<jov:ObservationSession>\n";
    char line[640];
    for (std::int64_t shot = 0; shot < shots; ++shot) {
        std::snprintf(line, sizeof(line),
                      "<jov:TSRawSS id=\"RTS%lld\" measIdRef=\"MSS1\"><jov:Name>P%lld</jov:Name>"
                      "<jov:TargetHeight>1.8</jov:TargetHeight><jov:TSData><jov:SD><jov:HorizAngle>%.5f"
                      "</jov:HorizAngle><jov:VertAngle>%.5f</jov:VertAngle><jov:SlopeDistance>%.4f"
                      "</jov:SlopeDistance></jov:SD><jov:PrismConstant>%.4f</jov:PrismConstant></jov:TSData>"
                      "<jov:TypeMeasure>simple_shot</jov:TypeMeasure></jov:TSRawSS>\n",
                      static_cast<long long>(shot + 1), static_cast<long long>(shot + 1),
                      double(shot % 36000) / 100.0, 2.0 + double(shot % 700) / 100.0,
                      10.0 + double(shot % 5000) / 10.0, kTsShotsBenchConstants[shot % 5]);
        out << line;
    }
    out << "</jov:ObservationSession>\n</jov:OLXML>\n";
    return path;
}

void BM_OstrelTsShotsRead(benchmark::State& state)
{
    RunOstrelImportLoop(state, TsShotsBenchDocument(state.range(0)));
}
BENCHMARK(BM_OstrelTsShotsRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The lookups a read of n shots makes: one per shot, over five constants.
void BM_OstrelTsShotsPrismLookups(benchmark::State& state)
{
    for (auto _ : state) {
        jov::ie::DexData data;
        jov::ie::DexPrismInfo prism;
        for (std::int64_t shot = 0; shot < state.range(0); ++shot) {
            prism.SetConstant(kTsShotsBenchConstants[shot % 5]);
            benchmark::DoNotOptimize(data.FindOrAddPrismInfo(prism));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelTsShotsPrismLookups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
