// Runs the fuzz entries of the exchange document, former-product archive and
// quantity workbook readers over their stored seed corpora, so that the
// ordinary test run keeps the entries' properties without a fuzzing
// compiler. With HL_WRITE_IMPORT_CORPUS set to a folder, seeds made by the
// project's exporter and the tests' writers are written into its folders
// "exchange", "archive" and "workbook" first.

#include "HauloraImportFixture.h"
#include "ProjectImportFixture.h"
#include "XlsxTestFiles.h"

#include "importexport/OstrelXmlExporter.h"
#include "utils/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

int FuzzExchangeXml(const std::uint8_t* data, std::size_t size);
int FuzzFormerProductArchive(const std::uint8_t* data, std::size_t size);
int FuzzQuantityWorkbook(const std::uint8_t* data, std::size_t size);

namespace hl::importexport::test {
namespace {

#ifndef HL_DEFAULT_SOURCE_DIR
#define HL_DEFAULT_SOURCE_DIR "."
#endif

std::filesystem::path ImportCorpusDirectory(const std::string& reader)
{
    const char* source = std::getenv("HL_SOURCE_DIR");
    return std::filesystem::path(source ? source : HL_DEFAULT_SOURCE_DIR) / "src/importexport/fuzz/corpus" / reader;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSeed(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteExchangeSeeds(const std::filesystem::path& folder)
{
    const std::unique_ptr<Document> document = MakeImportDocument();
    document->Edit("Plan", [&] {
        domain::test::SampleProject sample = domain::test::BuildSampleProject(document->GetProject());
        domain::test::AddSampleNetwork(sample);
        sample.road->SetPolygonPoints({{0.0, 0.0}, {10.0, 0.0}, {10.0, 20.0}, {0.0, 20.0}});
        document->GetProject().SetProperty("lengthUnit", std::string("m"));
        serialization::Create<domain::Dependency>(*sample.cutTask, *sample.fillTask,
            domain::DependencyType::FinishStart, date::TimeDuration::FromHours(8.0), true, true);
    });
    const utils::TemporaryDirectory temporary;
    for (const auto& [extension, kind] : {std::pair {".oxl", '\x00'}, std::pair {".oxlzip", '\x01'}}) {
        const std::filesystem::path path = temporary.GetPath() / (std::string("plan") + extension);
        OstrelXmlExporter(document->GetProject(), "Quorvane Project").Export(path.string());
        WriteSeed(folder / (std::string("sample-plan") + extension), kind + ReadBytes(path));
    }
}

void WriteArchiveSeeds(const std::filesystem::path& folder)
{
    HauloraArchiveWriter writer;
    AddHauloraProject(writer, HauloraProjectRecord {});
    AddHauloraUnit(writer, 500, "m3");
    AddHauloraBasicMaterial(writer, 510, "Clay", 500);
    AddHauloraPlainLocation(writer, 520, "Section 1");
    WriteSeed(folder / "project-material-location.hl5", writer.File());
}

void WriteWorkbookSeeds(const std::filesystem::path& folder)
{
    const utils::TemporaryDirectory temporary;
    const std::filesystem::path path = temporary.GetPath() / "quantities.xlsx";
    WriteXlsx(path,
        {{"Quantities", {{std::string("Task"), std::string("Cut"), std::string("Fill")},
                            {std::string("Road A"), 120.5, 80.0}, {std::string("Road B"), 0.0, 15.25}}},
            {"Notes", {{std::string("Checked")}}}},
        "Quantity take-off");
    WriteSeed(folder / "quantities.xlsx", ReadBytes(path));
}

void WriteSeedsIfAsked()
{
    const char* folder = std::getenv("HL_WRITE_IMPORT_CORPUS");
    if (!folder) {
        return;
    }
    WriteExchangeSeeds(std::filesystem::path(folder) / "exchange");
    WriteArchiveSeeds(std::filesystem::path(folder) / "archive");
    WriteWorkbookSeeds(std::filesystem::path(folder) / "workbook");
}

struct ImportFuzzReader {
    const char* folder;
    int (*entry)(const std::uint8_t*, std::size_t);
};

class ImportFuzzCorpusTest : public ::testing::TestWithParam<ImportFuzzReader> {
};

TEST_P(ImportFuzzCorpusTest, EverySeedIsRefusedOrReadWithTheReadersProperties)
{
    static const bool written = (WriteSeedsIfAsked(), true);
    (void)written;
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ImportCorpusDirectory(GetParam().folder))) {
        const std::string input = ReadBytes(entry.path());
        EXPECT_NO_THROW(GetParam().entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()))
            << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 1U);
}

INSTANTIATE_TEST_SUITE_P(Readers, ImportFuzzCorpusTest,
    ::testing::Values(ImportFuzzReader {"exchange", FuzzExchangeXml},
        ImportFuzzReader {"archive", FuzzFormerProductArchive}, ImportFuzzReader {"workbook", FuzzQuantityWorkbook}),
    [](const ::testing::TestParamInfo<ImportFuzzReader>& info) { return std::string(info.param.folder); });

} // namespace
} // namespace hl::importexport::test
