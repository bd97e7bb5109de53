// A geographic correction table of n values of dimension 3 (shifts in
// seconds of arc, heights in feet) written whole into the null device: the
// value text grows once per value and goes out in one raw write, so twice
// the values should take about twice the time.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IECorrectionTable.h"
#include "ieUtils/IECsUnits.h"

#include <benchmark/benchmark.h>

namespace {

using jov::ie::IdGenerator_Exporter;
using jov::ie::OstrelXmlElemWriter;
namespace cs_utils = jov::ie::cs_utils;

class BenchTableOwnerUnits : public cs_utils::IDexCsUnitsInterface {
public:
    int GetDistanceUnits() const override { return 2; } // international feet
    int GetLatLonUnits() const override { return 5; }   // seconds of arc
};

cs_utils::CorrectionTable BenchCorrectionTable(int count)
{
    cs_utils::CorrectionTable table(cs_utils::ckGeographic);
    table.Passport.Area = {54.0, 8.0, 58.0, 16.0, cs_utils::ckGeographic};
    table.Passport.LatNorthingStep = 0.001;
    table.Passport.LonEastingStep = 0.002;
    table.Passport.DataDimension = 3;
    boost::shared_array<double> values(new double[std::size_t(count)]);
    for (int i = 0; i < count; ++i)
        values[std::size_t(i)] = (i % 3 == 2) ? 40.0 + (i % 997) * 0.013 : (i % 1013) * 1.7e-6;
    table.SetValues(values, count);
    return table;
}

void BM_OstrelWriteCorrectionTable(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const cs_utils::CorrectionTable table = BenchCorrectionTable(count);
    const BenchTableOwnerUnits units;
    for (auto _ : state) {
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(jov_text::CJovStringW(u"/dev/null"), 0, &ids, nullptr);
        writer.Open();
        writer.WriteStartTag(jov_text::CJovStringW(u"jov:CorrectionTable"));
        writer.WriteCorrectionTable(table, units);
        writer.WriteEndTag(jov_text::CJovStringW(u"jov:CorrectionTable"));
        writer.Close();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelWriteCorrectionTable)->Arg(1'500'000)->Arg(3'000'000)->Arg(6'000'000)->Unit(benchmark::kMillisecond);

} // namespace
