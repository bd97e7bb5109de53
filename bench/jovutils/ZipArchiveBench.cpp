// Zip packages of exchange documents: adding and extracting a large XML
// text, listing an archive of many entries and visiting them backwards.

#include "fs/UnzipArchive.h"
#include "fs/ZipArchive.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// 200 shifted left by 20 is 209,715,200 bytes, the least total length of the Point lines.
constexpr std::size_t xmlBytes = 200u << 20;
constexpr int entryCount = 50000;

// Widens the path one byte to one UTF-16 unit without decoding, so the path has to be plain ASCII.
std::u16string Sdk(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// A scratch folder with a 200 MB XML document, made once for the program.
struct Scratch
{
    // Writes the document line by line through the stream, so the text is never held in memory as
    // a whole and does not raise the peak that the benchmarks report.
    Scratch()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("jovutils-zipbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream xml(folder / "document.xml", std::ios::binary);
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document>\n";
        // Counts only the Point lines, not the header or the closing tag. The loop stops after the
        // first line that reaches xmlBytes, so the excess is less than one line.
        std::size_t written = 0;
        char line[256];
        for (long i = 0; written < xmlBytes; ++i) {
            // The values vary with i so that the lines are not identical for the compressor. For i
            // = 1 the line has x="2500007.001", y="6600013.007" and z="101.01".
            const int length = std::snprintf(line, sizeof line,
                                             "  <Point id=\"%ld\" name=\"P%ld\" x=\"%ld.%03ld\" y=\"%ld.%03ld\" "
                                             "z=\"%ld.%02ld\" code=\"GROUND\"/>\n",
                                             i, i, 2500000 + i * 7 % 100000, i % 1000, 6600000 + i * 13 % 100000,
                                             (i * 7) % 1000, 100 + i % 50, i % 100);
            xml.write(line, length);
            written += std::size_t(length);
        }
        xml << "</Document>\n";
    }
    // The overload with an error code is used because an exception must not leave a destructor; a
    // failed removal is ignored.
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
};

Scratch& GetScratch()
{
    // Built on the first call and destroyed at program exit. Each benchmark calls this before its
    // timed loop, so making the document is not measured, and a run that needs no scratch folder
    // does not pay for it.
    static Scratch scratch;
    return scratch;
}

// The high-water mark of the whole process, which Linux gives in kilobytes. It never falls, so a
// difference between two readings shows only growth beyond every earlier peak, including those of
// benchmarks that ran before.
long MaxResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_AddFileXml(benchmark::State& state)
{
    Scratch& scratch = GetScratch();
    const std::u16string source = Sdk(scratch.folder / "document.xml");
    const std::u16string archive = Sdk(scratch.folder / "package.zip");
    // Taken after the scratch document exists, so that making it is not counted as growth.
    const long before = MaxResidentKilobytes();
    for (auto _ : state) {
        CZipArchive zip;
        // Close is part of the timed chain, since an archive is complete only after it. The steps
        // run left to right and stop at the first failure.
        if (!zip.Open(archive.c_str(), 0) || !zip.AddFile(source.c_str(), u"document.xml", -1, nullptr, false) ||
            !zip.Close())
            state.SkipWithError("zip failed");
    }
    // Rated by the size of the XML source, not of the compressed package, so adding and extracting
    // can be compared.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(scratch.folder / "document.xml")));
    state.counters["peak_rss_growth_MB"] = double(MaxResidentKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_AddFileXml)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExtractFileXml(benchmark::State& state)
{
    Scratch& scratch = GetScratch();
    const std::u16string archive = Sdk(scratch.folder / "package.zip");
    // Uses the package left by BM_AddFileXml when that ran earlier. With a filter that selects
    // only this benchmark the package is missing and is made here, outside the timing.
    if (!std::filesystem::exists(scratch.folder / "package.zip")) {
        CZipArchive zip;
        zip.Open(archive.c_str(), 0);
        zip.AddFile(Sdk(scratch.folder / "document.xml").c_str(), u"document.xml", -1, nullptr, false);
        zip.Close();
    }
    const std::u16string target = Sdk(scratch.folder / "extracted.xml");
    const long before = MaxResidentKilobytes();
    for (auto _ : state) {
        CUnZipArchive unzip;
        if (!unzip.Open(archive.c_str()) || !unzip.ReadEntries(false) ||
            !unzip.ExtractFile(u"document.xml", target.c_str(), true, false, nullptr))
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(std::filesystem::file_size(scratch.folder / "document.xml")));
    state.counters["peak_rss_growth_MB"] = double(MaxResidentKilobytes() - before) / 1024.0;
}
BENCHMARK(BM_ExtractFileXml)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadEntries50k(benchmark::State& state)
{
    Scratch& scratch = GetScratch();
    const std::u16string archive = Sdk(scratch.folder / "many.zip");
    {
        // The library may call this function several times while it looks for a suitable iteration
        // count. Each call writes the archive again, but before the timed loop. The inner block
        // ends the writer's life before the archive is read.
        CZipArchive zip;
        zip.Open(archive.c_str(), 0);
        char name[64];
        for (int i = 0; i < entryCount; ++i) {
            // Entry 501 becomes data/folder001/entry00501.xml: 500 folders with 100 entries each,
            // and the running number keeps every name unique.
            std::snprintf(name, sizeof name, "data/folder%03d/entry%05d.xml", i % 500, i);
            zip.OpenNewFile(name);
            zip.WriteInFile("<a/>", 4);
        }
        zip.Close();
    }
    for (auto _ : state) {
        CUnZipArchive unzip;
        // The size check makes a listing that succeeds but lacks entries count as a failure.
        if (!unzip.Open(archive.c_str()) || !unzip.ReadEntries(false) || unzip.GetEntries().size() != entryCount)
            state.SkipWithError("listing failed");
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * entryCount);
}
BENCHMARK(BM_ReadEntries50k)->Unit(benchmark::kMillisecond);

// Visiting the n entries of an archive from the last to the first, as a
// reader that looks entries up by name in another order does. Each visit
// goes straight to the entry's directory record: the time grows with n,
// not with n squared.
void BM_GoToEntryBackwards(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "jov-zip-backwards-bench";
    std::filesystem::create_directories(folder);
    // The count is part of the name, so each argument has its own archive.
    const std::u16string archive = Sdk(folder / ("backwards" + std::to_string(count) + ".zip"));
    {
        CZipArchive zip;
        zip.Open(archive.c_str(), 0);
        for (int i = 0; i < count; ++i) {
            zip.OpenNewFile(("entry" + std::to_string(i) + ".xml").c_str());
            zip.WriteInFile("<a/>", 4);
        }
        zip.Close();
    }
    // Opened and listed once before the timing, so the loop measures only the moves between
    // entries.
    CUnZipArchive unzip;
    if (!unzip.Open(archive.c_str()) || !unzip.ReadEntries(false)) {
        state.SkipWithError("listing failed");
        return;
    }
    for (auto _ : state) {
        // The index is signed because the loop ends when it drops below 0; it is converted to an
        // unsigned index only for the call.
        for (int i = count - 1; i >= 0; --i) {
            if (!unzip.GoToEntry(std::size_t(i))) {
                state.SkipWithError("entry not reached");
                return;
            }
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * count);
    // The archive is closed before its folder is removed.
    unzip.Close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
// Each argument is four times the one before, so linear cost shows as about four times the time
// and quadratic cost as about sixteen.
BENCHMARK(BM_GoToEntryBackwards)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
