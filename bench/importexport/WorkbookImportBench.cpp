// Cost of the quantity workbook import: rating a sheet of 10,000 rows and
// 20 columns, and reading a workbook of about 20 MB against a bare expat
// parse of its sheet XML.

#include "SampleProject.h"

#include "importexport/ExcelQuantityImporter.h"
#include "importexport/XlsxWorkbook.h"
#include "utils/TemporaryDirectory.h"

#include "fs/UnzipArchive.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <string>

using namespace hl;

namespace {

// Stations in A from row 3, a material per column in row 1, units in row 2.
std::string WriteQuantityWorkbook(const std::filesystem::path& path, int rows, int columns, bool varied)
{
    lxw_workbook* workbook = workbook_new(path.string().c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Road");
    worksheet_write_string(sheet, 0, 0, "Station", nullptr);
    // Column 0 holds the stations, so 20 columns mean 19 materials.
    for (int c = 1; c < columns; ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), ("Material " + std::to_string(c)).c_str(), nullptr);
        worksheet_write_string(sheet, 1, lxw_col_t(c), "m3", nullptr);
    }
    // A fixed seed, so that each run writes the same amounts.
    std::uint64_t seed = 12345;
    for (int r = 0; r < rows; ++r) {
        // Row numbers count from 0 here, and the two heading rows come first: r = 0 lands in the
        // sheet's row 3.
        worksheet_write_number(sheet, lxw_row_t(r + 2), 0, 10.0 * r, nullptr);
        for (int c = 1; c < columns; ++c) {
            // Small whole numbers from 1 to 7: r = 3 and c = 5 give 2.
            double amount = 1.0 + (r + c) % 7;
            if (varied) {
                // The unsigned product wraps at 64 bits, as the generator needs. The upper 53
                // bits, which a double holds exactly, are then scaled to an amount from 0 up to
                // but not including 1000.
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                amount = double(seed >> 11) / double(1ull << 53) * 1000.0;
            }
            worksheet_write_number(sheet, lxw_row_t(r + 2), lxw_col_t(c), amount, nullptr);
        }
    }
    // Writes the file and frees the workbook, so sheet must not be used after it.
    workbook_close(workbook);
    return path.string();
}

const utils::TemporaryDirectory& WorkbookBenchFolder()
{
    // Shared by both workbooks, which is why their file names differ, and kept until the program
    // ends.
    static const utils::TemporaryDirectory folder;
    return folder;
}

void BM_UpdateStatusOf10000By20(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the number
    // of iterations; the workbook is written only once.
    static const std::string path
        = WriteQuantityWorkbook(WorkbookBenchFolder().GetPath() / "status.xlsx", 10000, 20, false);
    domain::test::RegisterClasses();
    importexport::ExcelQuantityImporter importer({path});
    const importexport::ExcelQuantityImporter::SheetKey key(path, 0);
    for (auto _ : state) {
        importer.UpdateStatus(key);
    }
    state.counters["status"] = importer.GetStatus(key);
}
BENCHMARK(BM_UpdateStatusOf10000By20)->Unit(benchmark::kMillisecond);

const std::string& LargeWorkbook()
{
    // Both benchmarks that read it get the same file, which makes their times comparable. It has
    // 77,000 stations and 1,463,000 amounts.
    static const std::string path
        = WriteQuantityWorkbook(WorkbookBenchFolder().GetPath() / "large.xlsx", 77000, 20, true);
    return path;
}

void BM_ReadWorkbookOf20MB(benchmark::State& state)
{
    const std::string& path = LargeWorkbook();
    for (auto _ : state) {
        // Made and destroyed in each iteration, so the time covers opening, reading and freeing.
        const importexport::detail::XlsxWorkbook workbook(path);
        benchmark::DoNotOptimize(workbook.GetSheets().front().GetCells().size());
    }
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadWorkbookOf20MB)->Unit(benchmark::kMillisecond);

// The measure the reader is held to: expat alone over the inflated sheet XML.
void BM_BareExpatParseOfTheSheetXml(benchmark::State& state)
{
    const std::string& path = LargeWorkbook();
    std::string xml;
    {
        CUnZipArchive zip;
        const std::u16string wide(path.begin(), path.end());
        std::size_t index = 0;
        // The order matters: the entries are read before one is looked up by name, and FindEntry
        // sets the index that OpenEntry takes. The first failure ends the benchmark before its
        // loop.
        if (!zip.Open(wide.c_str()) || !zip.ReadEntries(false) || !zip.FindEntry(u"xl/worksheets/sheet1.xml", index)
            || !zip.OpenEntry(index)) {
            state.SkipWithError("the sheet cannot be read");
            return;
        }
        char buffer[1 << 16];
        int read = 0;
        // Inflated completely before the loop, so that only parsing is timed. Only the bytes read
        // are appended, as the last block is usually shorter than the buffer.
        while ((read = zip.ReadCurrentEntry(buffer, sizeof buffer)) > 0) {
            xml.append(buffer, std::size_t(read));
        }
        zip.Close();
    }
    for (auto _ : state) {
        // A parser that has been given its final block takes no second document, so each iteration
        // makes its own. No handlers are set, which leaves the bare cost of parsing.
        XML_Parser parser = XML_ParserCreate(nullptr);
        benchmark::DoNotOptimize(XML_Parse(parser, xml.data(), int(xml.size()), XML_TRUE));
        XML_ParserFree(parser);
    }
    state.counters["XML MB"] = double(xml.size()) / 1e6;
}
BENCHMARK(BM_BareExpatParseOfTheSheetXml)->Unit(benchmark::kMillisecond);

} // namespace
