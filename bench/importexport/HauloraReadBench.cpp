// Cost of reading Haulora project files: the records of a file read into a
// snapshot, and the same file read and converted into a project, with the
// memory they hold set against the size of the decompressed object stream.

#include "../ProcessMemory.h"
#include "importexport/tests/HauloraArchiveWriter.h"

#include "domain/Project.h"
#include "domain/Registration.h"
#include "importexport/HauloraInputArchive.h"
#include "presentation/Registration.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"
#include "utils/TemporaryDirectory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace hl;
using importexport::test::HauloraArchiveWriter;
using importexport::test::HauloraBytes;

namespace {

// A file of count records of 20 fields each: locations (class 148), or
// records of a class without counterpart, which are read but not converted.
// All locations share one style and one font record.
struct HauloraBenchFile {
    HauloraBenchFile(int count, bool locations)
        : path((folder.GetPath() / "bench.hl5").string())
    {
        HauloraArchiveWriter writer;
        const std::uint32_t classNumber = locations ? 148 : 249;
        for (int i = 0; i < count; ++i) {
            auto& record = writer.Add(std::uint64_t(i) + 10, classNumber)
                               .Text(100, "Location " + std::to_string(i))
                               .Text(101, i % 2 == 0 ? "" : "from the bench")
                               .Ref(217, 0)
                               .Ref(216, 2);
            for (std::uint32_t field = 300; field < 308; ++field) {
                record.Double(field, i * 0.5);
            }
            for (std::uint32_t field = 310; field < 316; ++field) {
                record.Int(field, i);
            }
            record.Text(320, "text field").Bool(321, true);
        }
        writer.Add(2, 220)
            .Text(100, "style")
            .Text(101, "")
            .Map(202, 7, 6, {{HauloraBytes().I32(6), HauloraBytes().U32(0xFF)}})
            .Double(206, 1)
            .Ref(201, 3);
        writer.Add(3, 210)
            .Text(100, "font")
            .Text(101, "")
            .Text(205, "Arial")
            .Int(200, 10)
            .Bool(201, false)
            .Bool(202, false)
            .Bool(203, false)
            .Bool(204, false)
            .UInt(206, 0);
        const std::string stream = writer.Stream();
        decompressedBytes = double(stream.size());
        HauloraArchiveWriter::WriteBytes(path, writer.File(stream));
    }

    utils::TemporaryDirectory folder;
    std::string path;
    double decompressedBytes = 0;
};

// Where a measure of the heap and of the peak resident size starts.
struct HauloraMemoryStart {
    long long heapBytes = 0;
    long long residentBytes = 0;
    bool peakReset = false;
};

HauloraMemoryStart StartHauloraMemory()
{
    HauloraMemoryStart start;
    start.peakReset = bench::ResetPeakResident();
    start.residentBytes = bench::StatusMemoryBytes("VmRSS:");
    start.heapBytes = bench::HeapInUseBytes();
    return start;
}

// The heap the reading holds once it is done (the snapshot, and for an
// import the project's objects too) and the most it held at once on the
// way, each set against the decompressed stream.
void ReportHauloraMemory(benchmark::State& state, const HauloraBenchFile& file, const HauloraMemoryStart& start)
{
    const double held = double(bench::HeapInUseBytes() - start.heapBytes);
    state.counters["decompressed_MB"] = file.decompressedBytes / (1024.0 * 1024.0);
    state.counters["held_MB"] = held / (1024.0 * 1024.0);
    state.counters["held_per_decompressed"] = held / file.decompressedBytes;
    if (start.peakReset) {
        const double peak = double(bench::StatusMemoryBytes("VmHWM:") - start.residentBytes);
        state.counters["peak_MB"] = peak / (1024.0 * 1024.0);
        state.counters["peak_per_decompressed"] = peak / file.decompressedBytes;
    }
}

void BM_HauloraReadSnapshot(benchmark::State& state)
{
    const HauloraBenchFile file(int(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        const HauloraMemoryStart start = StartHauloraMemory();
        state.ResumeTiming();
        importexport::HauloraInputArchive archive(file.path);
        archive.Open(file.path);
        const auto snapshot = archive.ReadSnapshot(0);
        benchmark::DoNotOptimize(snapshot.get());
        state.PauseTiming();
        ReportHauloraMemory(state, file, start);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HauloraReadSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A file of locations is converted into as many locations; a file of
// records without counterpart is read and dispatched only, so that its
// memory is the reading's alone.
void BM_HauloraImport(benchmark::State& state)
{
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
    const HauloraBenchFile file(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
        const HauloraMemoryStart start = StartHauloraMemory();
        state.ResumeTiming();
        importexport::HauloraInputArchive archive(file.path);
        archive.Import(*manager, nullptr);
        state.PauseTiming();
        ReportHauloraMemory(state, file, start);
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Target: 100,000 records of 20 fields in under 3 s, at most 3x the
// decompressed size at the peak.
BENCHMARK(BM_HauloraImport)
    ->ArgNames({"records", "locations"})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
