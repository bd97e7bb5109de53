// One million elements of about 200 bytes (200 MB) written to a file and
// into a zip entry. Targets: at least 40 MB/s to a file, 20 MB/s into a zip
// entry, and memory that stays flat while writing.

#include "XmlBenchSupport.h"

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"
#include "jovxml/XmlWriter.h"

#include <benchmark/benchmark.h>

namespace {

using jov_text::CJovStringW;

// At this count one pass already writes the full 200 MB, so both registrations below ask for a
// single iteration.
constexpr int elementCount = 1000000;

// Shared by both benchmarks, so the file and the zip entry receive the same elements and their
// rates can be compared. The caller opens the writer before this call and closes it afterwards.
void WriteElements(XmlWriter& writer, benchmark::State& state)
{
    const CJovStringW text(u'x', 140);
    const CJovStringW name(u"Record");
    double peak = 0;
    const double before = jov::bench::ResidentMegabytes();
    writer.WriteStartTag(CJovStringW(u"Records"));
    for (int i = 0; i < elementCount; ++i) {
        XmlTag tag(name);
        tag.AddAttribute(CJovStringW(u"id"), jov_text::Format(u"%07d", i));
        // The ampersand and the angle brackets must be escaped in XML, which makes escaping part
        // of the measured work.
        tag.AddAttribute(CJovStringW(u"kind"), CJovStringW(u"station & <cut>"));
        writer.WriteElement(tag, text);
        // Samples at i = 0, 100000 and so on up to 900000, ten in all, so measuring costs little
        // beside the writing. The first sample replaces the initial peak of 0.
        if (i % 100000 == 0) {
            peak = std::max(peak, jov::bench::ResidentMegabytes());
        }
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_peak_MB"] = peak;
}

void XmlWriterToFile(benchmark::State& state)
{
    auto& folder = jov::bench::ScratchFolder::Instance();
    for (auto _ : state) {
        XmlWriter writer(folder.Path("bench.xml"), CJovStringW(u"Records"), {});
        if (!writer.Open()) {
            state.SkipWithError("cannot create the file");
            return;
        }
        WriteElements(writer, state);
        writer.Close();
    }
    // The size is read after Close, once the document is complete.
    state.SetBytesProcessed(std::int64_t(folder.Size("bench.xml")) * state.iterations());
}
BENCHMARK(XmlWriterToFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void XmlWriterToZipEntry(benchmark::State& state)
{
    auto& folder = jov::bench::ScratchFolder::Instance();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        CZipArchive archive;
        // The entry must be open in the archive before the writer is attached to it below.
        if (!archive.Open(folder.Path("bench.zip").GetString(), 0) || !archive.OpenNewFile("bench.xml")) {
            state.SkipWithError("cannot create the archive");
            return;
        }
        {
            XmlWriter writer(folder.Path("bench.zip"), CJovStringW(u"Records"), {});
            writer.OpenInZip(&archive);
            WriteElements(writer, state);
            writer.Close();
        }
        // The writer, which was handed a pointer to the archive, is closed and destroyed before
        // the archive itself is closed.
        archive.Close();
        CUnZipArchive reader;
        if (reader.Open(folder.Path("bench.zip").GetString()) && reader.ReadEntries(false) &&
            !reader.GetEntries().empty()) {
            // The uncompressed size rates this benchmark by XML bytes, as the file benchmark is.
            // If the archive cannot be listed, bytes stays 0 and so does the rate.
            bytes = std::int64_t(reader.GetEntries().front().info.uncompressed_size);
        }
    }
    state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(XmlWriterToZipEntry)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
