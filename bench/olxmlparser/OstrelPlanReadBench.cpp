// Reading plan data back: a surface of n positions and 2n triangles, and n
// design points with polylines of point references, each imported from a
// file into a new data container. Sizes are arguments so that growth can be
// read off.
//
// Targets: 1 M positions and 2 M triangles (about 90 MB) under 4 s with the
// memory of the read at most 1.5 times the surface record; 100,000 points
// and 1,000 polylines of 1,000 references at 50 MB/s or more, with the
// references resolved in under 1 s.

#include "../ProcessMemory.h"
#include "importer/OstrelXmlImporter.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IESurface.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using jov_text::CJovStringW;

const char* const kPlanReadBenchHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<jov:OLXML>\n<jov:CoordSystems><jov:CoordSystemInfo id=\"COS1\">"
    "<jov:TypeCS>local</jov:TypeCS></jov:CoordSystemInfo></jov:CoordSystems>\n";

CJovStringW PlanReadBenchWide(const std::filesystem::path& path)
{
    return CJovStringW(path.string().c_str(), jov::text_traits::cpUtf8);
}

// A surface document of n positions on a grid and two triangles a cell,
// written once per size into the temporary folder.
std::filesystem::path PlanReadBenchSurface(std::int64_t positions)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("ostrel-plan-read-surface-" + std::to_string(positions) + ".oxl");
    if (std::filesystem::exists(path)) {
        return path;
    }
    const std::int64_t columns = 1000;
    const std::int64_t rows = positions / columns;
    std::ofstream out(path, std::ios::binary);
    out << kPlanReadBenchHead << "<jov:Surfaces><jov:Surface id=\"SUR1\"><jov:Name>Ground</jov:Name>\n";
    out << "<jov:Triangles count=\"" << 2 * positions << "\">";
    char entry[128];
    std::int64_t triangles = 0;
    for (std::int64_t row = 0; row < rows; ++row) {
        for (std::int64_t column = 0; column < columns; ++column) {
            const std::int64_t corner = row * columns + column;
            // The last row and column wrap back so that every position has two.
            const std::int64_t right = row * columns + (column + 1) % columns;
            const std::int64_t up = ((row + 1) % rows) * columns + column;
            const std::int64_t diagonal = ((row + 1) % rows) * columns + (column + 1) % columns;
            const int length = std::snprintf(entry, sizeof entry, "%s%lld %lld %lld;%lld %lld %lld",
                                             triangles == 0 ? "" : ";", static_cast<long long>(corner),
                                             static_cast<long long>(right), static_cast<long long>(up),
                                             static_cast<long long>(right), static_cast<long long>(diagonal),
                                             static_cast<long long>(up));
            out.write(entry, length);
            triangles += 2;
        }
    }
    out << "</jov:Triangles>\n<jov:Positions count=\"" << rows * columns << "\">";
    for (std::int64_t row = 0; row < rows; ++row) {
        for (std::int64_t column = 0; column < columns; ++column) {
            const int length = std::snprintf(entry, sizeof entry, "%s%.6f %.6f %.6f",
                                             row == 0 && column == 0 ? "" : ";", 5000.0 + row * 2.5,
                                             2000.0 + column * 2.5, 100.0 + double((row * 7 + column * 3) % 97) / 9);
            out.write(entry, length);
        }
    }
    out << "</jov:Positions>\n</jov:Surface></jov:Surfaces>\n</jov:OLXML>\n";
    return path;
}

void BM_OstrelReadSurface(benchmark::State& state)
{
    const auto path = PlanReadBenchSurface(state.range(0));
    const CJovStringW wide = PlanReadBenchWide(path);
    double peakRatio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<jov::ie::DexData>();
        // Memory freed by the iteration before goes back to the system, so
        // that the peak counts this read alone.
        malloc_trim(0);
        const long long before = hl::bench::StatusMemoryBytes("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
        state.ResumeTiming();
        jov::ie::OstrelXmlImporter importer(data.get(), wide, nullptr);
        if (importer.Import() != 42) {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        const long long peak = hl::bench::StatusMemoryBytes("VmHWM:");
        const jov::ie::DexSurface* surface = data->GetActiveDataset()->GetSurface(0);
        const double record = double(surface->GetPointCount()) * sizeof(jov::ie::DexPosition3D) +
                              double(surface->GetTriangleCount()) * sizeof(jov::ie::DexTriangle);
        peakRatio = double(peak - before) / record;
        data.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
    state.counters["peak_per_record"] = peakRatio;
}
BENCHMARK(BM_OstrelReadSurface)
    ->Arg(250'000)
    ->Arg(500'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// n design points, then `lines` polylines of `references` point references
// each, naming points from all over the list.
std::filesystem::path PlanReadBenchReferences(std::int64_t points, std::int64_t lines, std::int64_t references)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("ostrel-plan-read-refs-" + std::to_string(points) + "-" + std::to_string(lines) + "-" +
                       std::to_string(references) + ".oxl");
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::ofstream out(path, std::ios::binary);
    out << kPlanReadBenchHead << "<jov:PlanEntities>\n";
    char text[512];
    for (std::int64_t i = 1; i <= points; ++i) {
        const int length = std::snprintf(
            text, sizeof text,
            "<jov:DesignPoint id=\"DPT%lld\" csIdRef=\"COS1\"><jov:Station><jov:Name>P%lld</jov:Name>"
            "<jov:Position><jov:NEH><jov:North>%.3f</jov:North><jov:East>%.3f</jov:East><jov:Height>%.3f"
            "</jov:Height></jov:NEH></jov:Position><jov:PointFlags>manual</jov:PointFlags></jov:Station>"
            "</jov:DesignPoint>\n",
            static_cast<long long>(i), static_cast<long long>(i), 1000.0 + double(i % 1000), 2000.0 + double(i / 1000),
            50.0 + double(i % 13));
        out.write(text, length);
    }
    for (std::int64_t line = 1; line <= lines; ++line) {
        out << "<jov:Polyline id=\"POL" << line << "\" csIdRef=\"COS1\"><jov:Name>L" << line << "</jov:Name>";
        for (std::int64_t r = 0; r < references; ++r) {
            const std::int64_t point = (line * 7919 + r * 104729) % points + 1;
            const int length = std::snprintf(text, sizeof text, "<jov:PointRef idRef=\"DPT%lld\"/>",
                                             static_cast<long long>(point));
            out.write(text, length);
        }
        out << "</jov:Polyline>\n";
    }
    // Not bound: its start marks the moment before the references resolve.
    out << "<jov:ResolveMark/>\n</jov:PlanEntities>\n</jov:OLXML>\n";
    return path;
}

// The importer, timing the resolution of the pending point references at
// the end of "jov:PlanEntities".
class PlanReadBenchImporter : public jov::ie::OstrelXmlImporter {
public:
    using OstrelXmlImporter::OstrelXmlImporter;

    bool OnOtherElementStart(const CJovStringW& name) override
    {
        if (name.Compare(u"jov:ResolveMark") == 0) {
            m_mark = std::chrono::steady_clock::now();
        }
        return OstrelXmlImporter::OnOtherElementStart(name);
    }
    bool OnOtherElementEnd(const jov::XmlElement::Ptr& element) override
    {
        if (element->GetName().Compare(u"jov:PlanEntities") == 0) {
            resolveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_mark).count();
        }
        return OstrelXmlImporter::OnOtherElementEnd(element);
    }

    double resolveSeconds = 0;

private:
    std::chrono::steady_clock::time_point m_mark;
};

void BM_OstrelReadPointReferences(benchmark::State& state)
{
    const auto path = PlanReadBenchReferences(state.range(0), state.range(1), state.range(2));
    const CJovStringW wide = PlanReadBenchWide(path);
    double resolve = 0;
    for (auto _ : state) {
        jov::ie::DexData data;
        PlanReadBenchImporter importer(&data, wide, nullptr);
        if (importer.Import() != 42) {
            state.SkipWithError("the import failed");
            return;
        }
        resolve = importer.resolveSeconds;
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(path)));
    state.counters["resolve_s"] = resolve;
}
BENCHMARK(BM_OstrelReadPointReferences)
    ->Args({50'000, 500, 1000})
    ->Args({100'000, 1000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
