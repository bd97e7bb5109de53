// The exchange XML writer's hot paths: measured values in feet, ids of many
// distinct objects, and station elements against the bare XML writer writing
// the same text. Output goes to the null device.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IECoords.h"
#include "ieUtils/IEXmlLoggers.h"

#include "jovtext/jov_numbers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using jov_text::CJovStringW;
using jov::ie::DexStation;
using jov::ie::IdGenerator_Exporter;
using jov::ie::OstrelXmlElemWriter;

// Shared by the benchmarks that write a document, so what they time is the making of the text,
// with no disk behind it.
const CJovStringW kNullDevice(u"/dev/null");

// n values of measure kind 1 in US survey feet at precision 9.
void BM_OstrelWriteMeasureFeet(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const CJovStringW name(u"jov:Length");
    for (auto _ : state) {
        // The generator and the writer are made anew in each iteration, so each one writes a
        // complete document from Open to Close and carries no ids over from the iteration before.
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(kNullDevice, 0, &ids, nullptr);
        writer.Open();
        writer.SetLinearUnits(1);
        for (std::int64_t i = 0; i < count; ++i) {
            // The factor gives values with many decimals: the last of 10,000,000 is about
            // 123,456.789, so both short and long numbers are formatted.
            writer.WriteMeasure(name, double(i) * 0.0123456789, OstrelXmlElemWriter::MeasureLinear, 9);
        }
        writer.Close();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelWriteMeasureFeet)->Arg(1 << 20)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// n distinct objects, each asked for once as a definition.
void BM_OstrelGetIdDistinct(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    // One byte per object is enough to give each its own address. The vector is never resized, so
    // the addresses hold through all iterations.
    std::vector<char> objects(static_cast<std::size_t>(count));
    for (auto _ : state) {
        // A generator kept across iterations would already have met the same addresses, and later
        // iterations would time repeated requests. Its construction and destruction count towards
        // the time.
        IdGenerator_Exporter ids;
        for (std::int64_t i = 0; i < count; ++i) {
            benchmark::DoNotOptimize(ids.GetId(47, &objects[std::size_t(i)], false));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelGetIdDistinct)->Arg(1 << 16)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

DexStation MakeBenchStation(std::int64_t i)
{
    DexStation station(DexStation::DefaultPointFlags, 2);
    // The steps vary the text from station to station: i = 4 gives 1001, 1998 and 100.125.
    station.Set(1000.0 + double(i) * 0.25, 2000.0 - double(i) * 0.5, 100.125);
    station.SetName(CJovStringW(u"P1"));
    return station;
}

// n stations through the station writers.
void BM_OstrelStations(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const CJovStringW name(u"jov:Station");
    const CJovStringW id(u"STA1");
    for (auto _ : state) {
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(kNullDevice, 0, &ids, nullptr);
        writer.Open();
        for (std::int64_t i = 0; i < count; ++i) {
            // The station is built inside the timed loop here and in BM_OstrelBareXmlStations, so
            // its cost is in both results and their difference comes from the writing.
            const DexStation station = MakeBenchStation(i);
            writer.WriteStationStartTag(name, station, id, 0.0);
            writer.WriteStation(station, true);
            writer.WriteEndTag(name);
        }
        writer.Close();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelStations)->Arg(1 << 16)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same text through the bare XML writer.
void BM_OstrelBareXmlStations(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    // The tag names are built once before the loop, so that the bare writer is not charged for
    // making these strings per station.
    const CJovStringW name(u"jov:Station"), idName(u"id"), id(u"STA1"), nameTag(u"jov:Name");
    const CJovStringW position(u"jov:Position"), neh(u"jov:NEH"), north(u"jov:North"), east(u"jov:East");
    const CJovStringW height(u"jov:Height"), flags(u"jov:PointFlags"), unknown(u"unknown");
    for (auto _ : state) {
        XmlWriter writer(kNullDevice, CJovStringW(u"jov:OLXML"), std::make_shared<jov::ie::DexXmlExportLogger>());
        writer.Open();
        for (std::int64_t i = 0; i < count; ++i) {
            const DexStation station = MakeBenchStation(i);
            writer.WriteStartTag(name, idName, id, false, false);
            writer.WriteElement(nameTag, station.GetName());
            writer.WriteStartTag(position);
            writer.WriteStartTag(neh);
            // The numbers are turned into text here, with 9 passed as the second argument, since
            // this path hands WriteElement finished strings. X goes out as north and Y as east.
            writer.WriteElement(north, jov_text::DoubleToString(station.X, 9));
            writer.WriteElement(east, jov_text::DoubleToString(station.Y, 9));
            writer.WriteElement(height, jov_text::DoubleToString(station.Z, 9));
            writer.WriteEndTag(neh);
            writer.WriteEndTag(position);
            // The flags are a fixed word and are not read from the station, so a change to the
            // default point flags in MakeBenchStation would make the two texts differ.
            writer.WriteElement(flags, unknown);
            writer.WriteEndTag(name);
        }
        writer.Close();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelBareXmlStations)->Arg(1 << 16)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
