// Writing large surfaces (n positions, 2n triangles) and Base64 binary data,
// with the memory the writing takes beyond the records themselves. Output
// goes to the null device.
//
// Targets: a surface of 1 M positions and 2 M triangles under 3 s, at most
// 64 MB beyond the surface record, twice the size at most 2.2 times the
// time; Base64 at 200 MB/s or more, with at most two copies of the bytes.

#include "../ProcessMemory.h"
#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IESurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using jov_text::CJovStringW;
using jov::ie::DexPosition3D;
using jov::ie::DexSurface;
using jov::ie::DexTriangle;
using jov::ie::IdGenerator_Exporter;
using jov::ie::OstrelXmlElemWriter;

const CJovStringW kSurfaceBenchNullDevice(u"/dev/null");

// Starts a new peak of the resident memory where the system allows it.
void ResetSurfaceBenchPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}


// Writes one document into the null device through `write`; gives the
// bytes of resident memory that the writing took at its peak.
template <class Write>
double WriteSurfaceBenchDocument(const Write& write)
{
    const long long before = hl::bench::StatusMemoryBytes("VmRSS:");
    ResetSurfaceBenchPeak();
    IdGenerator_Exporter ids;
    OstrelXmlElemWriter writer(kSurfaceBenchNullDevice, 0, &ids, nullptr);
    writer.Open();
    write(writer);
    writer.Close();
    return double(hl::bench::StatusMemoryBytes("VmHWM:") - before);
}

// One surface per size, built once: a grid of n points in a site's
// coordinates and two triangles per point.
const DexSurface& SurfaceOfSize(std::int32_t count)
{
    static std::map<std::int32_t, std::unique_ptr<DexSurface>> surfaces;
    auto& surface = surfaces[count];
    if (!surface) {
        surface = std::make_unique<DexSurface>();
        surface->ReservePoints(count);
        surface->ReserveTriangles(2 * count);
        const std::int32_t side = 1000;
        for (std::int32_t i = 0; i < count; ++i) {
            surface->AddPoint(DexPosition3D(512345.0 + (i % side) * 1.25, 6712345.0 + (i / side) * 1.25,
                                            120.0 + (i % 97) * 0.013));
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t right = std::min(i + 1, count - 1);
            const std::int32_t up = std::min(i + side, count - 1);
            surface->AddTriangle(DexTriangle{{i, right, up}, true});
            surface->AddTriangle(DexTriangle{{right, std::min(up + 1, count - 1), up}, true});
        }
    }
    return *surface;
}

void BM_OstrelWriteSurface(benchmark::State& state)
{
    const auto count = static_cast<std::int32_t>(state.range(0));
    const DexSurface& surface = SurfaceOfSize(count);
    double extra = 0;
    for (auto _ : state) {
        const double bytes = WriteSurfaceBenchDocument([&](OstrelXmlElemWriter& writer) {
            writer.SetLinearUnits(2);
            writer.WriteSurface(surface);
        });
        extra = std::max(extra, bytes / (1024.0 * 1024.0));
    }
    state.counters["extra_MB"] = extra;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_OstrelWriteSurface)->Arg(250'000)->Arg(500'000)->Arg(1'000'000)->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond);

// n bytes of a texture or field-report image as "jov:Data": sliced by the
// exchange writer (second argument 0), or encoded whole by the plain XML
// writer (1) for comparison.
void BM_OstrelWriteBase64(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const bool whole = state.range(1) != 0;
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 2654435761u >> 13);
    double copies = 0;
    for (auto _ : state) {
        const double taken = WriteSurfaceBenchDocument([&](OstrelXmlElemWriter& writer) {
            if (whole) {
                static_cast<XmlWriter&>(writer).WriteBinary(CJovStringW(u"jov:Data"), bytes);
            } else {
                writer.WriteBinary(CJovStringW(u"jov:Data"), bytes);
            }
        });
        copies = std::max(copies, taken / double(size));
    }
    state.counters["copies_of_bytes"] = copies;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_OstrelWriteBase64)
    ->ArgsProduct({{16 << 20, 64 << 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
