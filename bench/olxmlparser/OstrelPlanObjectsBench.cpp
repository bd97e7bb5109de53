// Plan objects: n design points, and lines of v vertices each, through the
// plan-entity writer and through the bare XML writer writing the same text
// (ids from the same id generator, numbers formatted here). Output goes to
// the null device. "resident_growth_MB" is how much the resident memory grew
// while one document was written (the id generator's table of every object
// is most of it); the text itself is never held.

#include "../ProcessMemory.h"

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieUtils/IEXmlLoggers.h"

#include "jovtext/jov_numbers.h"

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using jov_text::CJovStringW;
using jov::ie::DexDesignPoint;
using jov::ie::DexObject;
using jov::ie::DexPolyLine;
using jov::ie::DexStation;
using jov::ie::IdGenerator_Exporter;
using jov::ie::OstrelXmlElemWriter;

// Both writers open this same sink, so neither pays a device cost that the other escapes. The path
// exists on Unix-like systems.
const CJovStringW kPlanObjectsNullDevice(u"/dev/null");
// The benchmarks write in US survey feet.
constexpr int kPlanBenchUnit = 1;
// Feet per metre by the survey foot definition, about 3.2808333. The bare writer multiplies by it
// itself, while the plan writer converts after SetLinearUnits(kPlanBenchUnit), so the two
// constants must describe the same unit for the texts to match.
constexpr double kPlanBenchFeet = 3937.0 / 1200.0;

// Gives each index its own coordinates, in steps that binary floating point holds exactly. Index 4
// gives 1001.0, 1998.0 and 100.125. The second value reaches zero at index 4000 and is negative
// beyond it, so longer inputs also exercise minus signs.
DexStation PlanBenchStation(std::int64_t i, const CJovStringW& name)
{
    DexStation station(DexStation::DefaultPointFlags, 2);
    station.Set(1000.0 + double(i) * 0.25, 2000.0 - double(i) * 0.5, 100.125);
    station.SetName(name);
    return station;
}

// Every point is a separate heap object, because the bare writer asks the id generator for ids by
// object address. The name is the same for all; only the coordinates vary.
std::vector<boost::shared_ptr<DexObject>> MakeBenchDesignPoints(std::int64_t count)
{
    std::vector<boost::shared_ptr<DexObject>> points;
    const CJovStringW name(u"P1");
    for (std::int64_t i = 0; i < count; ++i) {
        auto point = boost::make_shared<DexDesignPoint>();
        point->SetStation(PlanBenchStation(i, name));
        points.push_back(std::move(point));
    }
    return points;
}

// Vertex indices restart at 0 for each line, so all lines have equal coordinates and differ only
// as objects. Vertices get an empty name, which leaves the name on the line alone.
std::vector<boost::shared_ptr<DexObject>> MakeBenchPolylines(std::int64_t lines, std::int64_t vertices)
{
    std::vector<boost::shared_ptr<DexObject>> polylines;
    const CJovStringW name(u"L1"), unnamed;
    for (std::int64_t l = 0; l < lines; ++l) {
        auto line = boost::make_shared<DexPolyLine>(false);
        line->SetName(name);
        line->ReserveVertices(std::size_t(vertices));
        for (std::int64_t v = 0; v < vertices; ++v)
            line->AddVertex(PlanBenchStation(v, unnamed), false);
        polylines.push_back(std::move(line));
    }
    return polylines;
}

// Writes the objects as plan entities; the growth of resident memory goes to
// the counter.
void WritePlanBenchEntities(benchmark::State& state, const std::vector<boost::shared_ptr<DexObject>>& objects)
{
    const CJovStringW section(u"jov:PlanEntities");
    double growth = 0;
    for (auto _ : state) {
        // Read before the id generator and the writer exist. The second reading comes after Close
        // but before the loop body ends, so the generator is still alive and its table is counted.
        const double before = hl::bench::ResidentMegabytes();
        // A new generator for each run makes every run register all objects again. It is declared
        // before the writer that receives its address, so it is destroyed after it.
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(kPlanObjectsNullDevice, 0, &ids, nullptr);
        writer.Open();
        // Set before the first entity, so that no coordinate is written under another unit.
        writer.SetLinearUnits(kPlanBenchUnit);
        writer.WriteStartTag(section);
        for (const auto& object : objects)
            writer.WritePlanEntity(*object, false, false, nullptr);
        writer.WriteEndTag(section);
        writer.Close();
        // Later runs reuse what the first one freed: keep the largest.
        growth = std::max(growth, hl::bench::ResidentMegabytes() - before);
    }
    // The maximum starts at 0, so a run in which resident memory shrinks reports 0 and not a
    // negative number.
    state.counters["resident_growth_MB"] = growth;
}

// The station element of the bare writer, as the station writers lay it out.
struct BareStationTags {
    // The names are built once, outside the timed loop, so the bare figures do not include
    // constructing these strings for every station.
    CJovStringW station{u"jov:Station"}, id{u"id"}, bulge{u"bulge"}, name{u"jov:Name"};
    CJovStringW position{u"jov:Position"}, neh{u"jov:NEH"}, north{u"jov:North"}, east{u"jov:East"};
    CJovStringW height{u"jov:Height"}, flags{u"jov:PointFlags"}, unknown{u"unknown"};
};

// The caller supplies the id, since only it holds the generator. Start and end tags must stay
// paired in this nesting: station, position, then the coordinate triple.
void WriteBareBenchStation(XmlWriter& writer, const BareStationTags& tags, const DexStation& station,
                           const CJovStringW& id, bool writeName)
{
    XmlTag tag(tags.station);
    tag.AddAttribute(tags.id, id);
    // A bulge of exactly zero gets no attribute. Otherwise it is written unscaled, unlike the
    // coordinates, which are lengths.
    if (station.GetBulge() != 0.0)
        tag.AddAttribute(tags.bulge, jov_text::DoubleToString(station.GetBulge(), 12));
    writer.WriteStartTag(tag, false, false);
    if (writeName && !station.GetName().IsEmpty())
        writer.WriteElement(tags.name, station.GetName());
    writer.WriteStartTag(tags.position);
    writer.WriteStartTag(tags.neh);
    // For index 0 the stored 1000.0, 2000.0 and 100.125 become about 3280.8333, 6561.6667 and
    // 328.4934 feet.
    writer.WriteElement(tags.north, jov_text::DoubleToString(station.X * kPlanBenchFeet, 9));
    writer.WriteElement(tags.east, jov_text::DoubleToString(station.Y * kPlanBenchFeet, 9));
    writer.WriteElement(tags.height, jov_text::DoubleToString(station.Z * kPlanBenchFeet, 9));
    writer.WriteEndTag(tags.neh);
    writer.WriteEndTag(tags.position);
    // The flag text is a constant; the station's own flags are not consulted.
    writer.WriteElement(tags.flags, tags.unknown);
    writer.WriteEndTag(tags.station);
}

// Each object's element with its id around the body that `writeBody` writes,
// through the bare XML writer.
template <class WriteBody>
void WriteBareBenchEntities(benchmark::State& state, const std::vector<boost::shared_ptr<DexObject>>& objects,
                            const CJovStringW& element, int idCode, WriteBody writeBody)
{
    const CJovStringW section(u"jov:PlanEntities"), id(u"id");
    for (auto _ : state) {
        IdGenerator_Exporter ids;
        XmlWriter writer(kPlanObjectsNullDevice, CJovStringW(u"jov:OLXML"),
                         std::make_shared<jov::ie::DexXmlExportLogger>());
        writer.Open();
        writer.WriteStartTag(section);
        for (const auto& object : objects) {
            // The object's id is requested before its body runs, so an object is registered ahead
            // of the stations inside it. The number in idCode is passed through to the generator
            // unchanged.
            writer.WriteStartTag(element, id, ids.GetId(idCode, object.get(), false), false, false);
            // The body gets the same generator, so station ids land in the same table as the
            // object ids.
            writeBody(writer, ids, *object);
            writer.WriteEndTag(element);
        }
        writer.WriteEndTag(section);
        writer.Close();
    }
}

void BM_OstrelDesignPoints(benchmark::State& state)
{
    // The points are built as an argument, before the timed loop starts, and the temporary vector
    // lives until the call returns. Only writing is measured.
    WritePlanBenchEntities(state, MakeBenchDesignPoints(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelDesignPoints)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_OstrelBareXmlDesignPoints(benchmark::State& state)
{
    const BareStationTags tags;
    WriteBareBenchEntities(state, MakeBenchDesignPoints(state.range(0)), CJovStringW(u"jov:DesignPoint"), 2,
                           [&](XmlWriter& writer, IdGenerator_Exporter& ids, const DexObject& object) {
                               // The cast is unchecked. It holds because the list comes from
                               // MakeBenchDesignPoints, which creates nothing but this type.
                               const DexStation& station = static_cast<const DexDesignPoint&>(object).GetStation();
                               WriteBareBenchStation(writer, tags, station, ids.GetId(0, &station, false), true);
                           });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelBareXmlDesignPoints)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Arguments: lines, vertices per line.
void BM_OstrelPolylines(benchmark::State& state)
{
    WritePlanBenchEntities(state, MakeBenchPolylines(state.range(0), state.range(1)));
    // Items are vertices, not lines: 500 lines of 1000 count as 500,000 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
// Only the number of lines doubles; the vertices per line stay equal, so a change in the item rate
// comes from the total size.
BENCHMARK(BM_OstrelPolylines)->Args({500, 1000})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

void BM_OstrelBareXmlPolylines(benchmark::State& state)
{
    const BareStationTags tags;
    WriteBareBenchEntities(state, MakeBenchPolylines(state.range(0), state.range(1)), CJovStringW(u"jov:Polyline"), 4,
                           [&](XmlWriter& writer, IdGenerator_Exporter& ids, const DexObject& object) {
                               const auto& line = static_cast<const DexPolyLine&>(object);
                               writer.WriteElement(tags.name, line.GetName());
                               for (int v = 0; v < line.GetVertexCount(); ++v) {
                                   const DexStation& vertex = line.GetVertex(v);
                                   // Each vertex is registered by its own address under code 0, as
                                   // the design point stations are. Passing false skips the name
                                   // check altogether.
                                   WriteBareBenchStation(writer, tags, vertex, ids.GetId(0, &vertex, false), false);
                               }
                           });
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_OstrelBareXmlPolylines)->Args({500, 1000})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

} // namespace
