// A zipped package export whose document names external files of n
// megabytes in all, beside deflating the same files with zlib alone: the
// package should cost little more than the deflating itself, and the
// memory of the process should not grow with the size of the files.

#include "exporter/OstrelXmlZipExporter.h"

#include "../ProcessMemory.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IEPoints.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using jov_text::CJovStringW;

// Measures a zipped package export against plain deflating of the same input. Both benchmarks
// generate ten text files under one temporary folder and delete that folder at the end, so each
// run makes its own input. The export reaches the files through photo notes of points in a
// document, while the baseline reads and deflates them directly. The export also reports how far
// the peak memory of the process rose above its level before the loop.
constexpr int kPackageBenchFiles = 10;
// 65,536 bytes, used both as the size of a generated block and for the input and output buffers of
// the baseline.
constexpr std::size_t kPackageBenchBlock = 1 << 16;

std::filesystem::path PackageBenchFolder()
{
    return std::filesystem::temp_directory_path() / "ostrel-package-bench";
}

// Files of words drawn at random: text that deflates to about a third,
// like survey photos' sidecars and grids more than like photos themselves.
std::vector<std::filesystem::path> MakePackageBenchFiles(std::int64_t megabytes)
{
    // The sources have a subfolder of their own, apart from the package written beside it.
    const std::filesystem::path folder = PackageBenchFolder() / "src";
    std::filesystem::create_directories(folder);
    static const char* const words[] = {"north", "east", "height", "station", "offset", "12.345", "678.9",
                                        "cut", "fill", "0.001", "ditch", "crown", "lane", "shoulder"};
    // The fixed seed yields the same words on every call, so both benchmarks compress identical
    // bytes and runs can be compared.
    std::mt19937 random(7);
    std::vector<std::filesystem::path> files;
    // 50 megabytes give 52,428,800 / 10 = 5,242,880 bytes per file.
    const std::int64_t bytesPerFile = megabytes * 1024 * 1024 / kPackageBenchFiles;
    for (int f = 0; f < kPackageBenchFiles; ++f) {
        files.push_back(folder / ("f" + std::to_string(f) + ".txt"));
        std::ofstream out(files.back(), std::ios::binary);
        std::string block;
        // The step runs after the body and adds the block just written. Blocks are written whole
        // and end on a whole word, so a file may run slightly past its share.
        for (std::int64_t written = 0; written < bytesPerFile; written += std::int64_t(block.size())) {
            block.clear();
            while (block.size() < kPackageBenchBlock) {
                block += words[random() % std::size(words)];
                block += ' ';
            }
            out.write(block.data(), std::streamsize(block.size()));
        }
    }
    return files;
}

void BM_PackageExport(benchmark::State& state)
{
    const auto files = MakePackageBenchFiles(state.range(0));
    const jov::ie::DexFormat format(179, CJovStringW(u"OXLZIP"), CJovStringW(u"Package"), 0, {}, {}, {},
                                    CJovStringW(u"oxlzip"), {}, 0, 0, 0, 0, jov::ie::DexFormat::FeatureSet(), 0);
    const std::string path = (PackageBenchFolder() / "job.oxlzip").string();
    const CJovStringW widePath(path.c_str(), jov::text_traits::cpUtf8);
    // Taken after the files are generated, so that memory already resident by then is subtracted
    // from the peak.
    const long long before = hl::bench::StatusMemoryBytes("VmRSS:");
    for (auto _ : state) {
        // The document is rebuilt for each export with the clock stopped, so only the exporter is
        // timed.
        state.PauseTiming();
        jov::ie::DexData document;
        document.AddDataset(std::make_unique<jov::ie::DexDataset>(CJovStringW(u"one")));
        for (const auto& file : files) {
            auto point = std::make_unique<jov::ie::DexDesignPoint>();
            point->SetName(CJovStringW(file.filename().string().c_str(), jov::text_traits::cpUtf8));
            auto notes = std::make_unique<jov::ie::DexPhotoNotes>();
            auto note = std::make_unique<jov::ie::DexPhotoNote>();
            // The note carries the full path, from which the exporter can find the file, while the
            // point is named by the file name alone.
            note->SetFileName(CJovStringW(file.string().c_str(), jov::text_traits::cpUtf8));
            notes->AddPhotoNote(std::move(note));
            point->SetPhotoNotes(std::move(notes));
            document.GetDataset(0)->AddObject(std::move(point));
        }
        state.ResumeTiming();
        jov::ie::OstrelXmlZipExporter exporter(&document, widePath, &format);
        const int result = exporter.Export();
        if (result != 42)
            state.SkipWithError("export failed");
    }
    // VmHWM is the highest resident size the process has reached so far, not the current one.
    state.counters["peak_growth_mb"] =
        double(hl::bench::StatusMemoryBytes("VmHWM:") - before) / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
    std::filesystem::remove_all(PackageBenchFolder());
}

// The same files deflated as a package entry is, raw, at the default
// level, read in the archive's blocks: the floor of the package export.
void BM_PackageZlibAlone(benchmark::State& state)
{
    const auto files = MakePackageBenchFiles(state.range(0));
    std::vector<unsigned char> in(kPackageBenchBlock);
    std::vector<unsigned char> out(kPackageBenchBlock);
    for (auto _ : state) {
        std::uint64_t compressed = 0;
        for (const auto& file : files) {
            // Zeroed fields make zlib use its own allocator. Every file has a stream of its own,
            // as separate package entries do.
            z_stream stream{};
            // Negative window bits select raw deflate, without the zlib header and checksum.
            deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            std::FILE* source = std::fopen(file.c_str(), "rb");
            int flush = Z_NO_FLUSH;
            do {
                stream.avail_in = uInt(std::fread(in.data(), 1, in.size(), source));
                stream.next_in = in.data();
                // The end of file shows only after a read comes up short. If the size is an exact
                // multiple of the buffer, one more read returns 0 bytes and the stream is finished
                // with empty input.
                flush = std::feof(source) ? Z_FINISH : Z_NO_FLUSH;
                // A full output buffer means deflate may hold more, so it is called again until
                // space is left over. Moving on earlier would lose data.
                do {
                    stream.avail_out = uInt(out.size());
                    stream.next_out = out.data();
                    deflate(&stream, flush);
                    compressed += out.size() - stream.avail_out;
                } while (stream.avail_out == 0);
            } while (flush != Z_FINISH);
            std::fclose(source);
            deflateEnd(&stream);
        }
        benchmark::DoNotOptimize(compressed);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
    std::filesystem::remove_all(PackageBenchFolder());
}

// One iteration each, since a single pass over 500 megabytes is long enough to time.
BENCHMARK(BM_PackageExport)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PackageZlibAlone)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
