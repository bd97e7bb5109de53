// Runs the fuzz entries of the exchange document, former-product archive and
// quantity workbook readers over their stored seed corpora, so that the
// ordinary test run keeps the entries' properties without a fuzzing
// compiler. With HL_WRITE_IMPORT_CORPUS set to a folder, seeds made by the
// project's exporter and the tests' writers are written into its folders
// "exchange", "archive" and "workbook" first.

#include "ExchangeExportDifference.h"
#include "HauloraImportFixture.h"
#include "ProjectImportFixture.h"
#include "XlsxTestFiles.h"

#include "importexport/OstrelXmlExporter.h"
#include "importexport/OstrelXmlImporter.h"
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

// The exchange entry's comparison of an export with the export of its own
// import: only a line's length may move, by what its stations written with
// six decimals cannot carry.
std::string RoadDocument(const std::string& station, const std::string& length, const std::string& y)
{
    return "<jov:PlanEntities><jov:Area><jov:Length>5.000000000</jov:Length></jov:Area></jov:PlanEntities>\n"
           "<jov:Roads><jov:HorizontalAlignment><jov:Length>9.000000000</jov:Length><jov:Elements>\n"
           "<jov:Line>\n\t<jov:StaStart>"
        + station + "</jov:StaStart>\n\t<jov:Length>" + length
        + "</jov:Length>\n\t<jov:Start><jov:XY><jov:X>1.000000000</jov:X><jov:Y>" + y
        + "</jov:Y></jov:XY></jov:Start>\n</jov:Line></jov:Elements></jov:HorizontalAlignment></jov:Roads>\n";
}

struct ExportDifferenceCase {
    const char* what;
    std::string second;
    bool agree;
};

class ExchangeExportDifferenceTest : public ::testing::TestWithParam<ExportDifferenceCase> {
};

TEST_P(ExchangeExportDifferenceTest, OnlyALinesLengthMayMoveByItsRoundedStations)
{
    const std::string first = RoadDocument("12.345679", "0.333333333", "4.123456789");
    EXPECT_EQ(!fuzz::ExchangeExportDifference(first, GetParam().second).has_value(), GetParam().agree);
    EXPECT_EQ(!fuzz::ExchangeExportDifference(GetParam().second, first).has_value(), GetParam().agree);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeExportDifferenceTest,
    ::testing::Values(
        ExportDifferenceCase {"Same", RoadDocument("12.345679", "0.333333333", "4.123456789"), true},
        ExportDifferenceCase {"LengthOfRoundedStations", RoadDocument("12.345679", "0.333333000", "4.123456789"), true},
        ExportDifferenceCase {"LengthByOneMicron", RoadDocument("12.345679", "0.333334333", "4.123456789"), true},
        ExportDifferenceCase {"LengthByMoreThanTheStations", RoadDocument("12.345679", "0.333335333", "4.123456789"),
            false},
        ExportDifferenceCase {"LengthWithOtherDecimals", RoadDocument("12.345679", "0.333333", "4.123456789"), false},
        ExportDifferenceCase {"Station", RoadDocument("12.345680", "0.333333333", "4.123456789"), false},
        ExportDifferenceCase {"Coordinate", RoadDocument("12.345679", "0.333333333", "4.123456790"), false},
        ExportDifferenceCase {"Longer", RoadDocument("12.345679", "0.333333333", "4.123456789") + "\n", false}),
    [](const ::testing::TestParamInfo<ExportDifferenceCase>& info) { return std::string(info.param.what); });

TEST(ExchangeExportDifference, LooksPastAToleratedLengthAndAtLengthsOutsideLines)
{
    // A length whose integer digits carry over, and a difference after it.
    EXPECT_FALSE(fuzz::ExchangeExportDifference(
        RoadDocument("1.000000", "9.999999999", "1.0"), RoadDocument("1.000000", "10.000000000", "1.0")));
    const auto later = fuzz::ExchangeExportDifference(
        RoadDocument("1.000000", "9.999999999", "1.0"), RoadDocument("1.000000", "10.000000000", "2.0"));
    ASSERT_TRUE(later);
    EXPECT_NE(later->find("<jov:Y>1.0"), std::string::npos) << *later;
    // Converted into feet and back, a coordinate may move by the double's own
    // error at its magnitude, not by a unit of the ninth decimal below it.
    EXPECT_FALSE(fuzz::ExchangeExportDifference(
        RoadDocument("1.000000", "2.000000000", "4050455.348174028"),
        RoadDocument("1.000000", "2.000000000", "4050455.348174027"), true));
    EXPECT_TRUE(fuzz::ExchangeExportDifference(RoadDocument("1.000000", "2.000000000", "4050455.348174028"),
        RoadDocument("1.000000", "2.000000000", "4050455.348174027")));
    EXPECT_TRUE(fuzz::ExchangeExportDifference(
        RoadDocument("1.000000", "2.000000000", "405.348174028"),
        RoadDocument("1.000000", "2.000000000", "405.348174027"), true));
    // Lengths of areas and of whole alignments are not taken between stations.
    std::string area = RoadDocument("1.000000", "2.000000000", "1.0");
    area.replace(area.find("5.000000000"), 11, "5.000000001");
    EXPECT_TRUE(fuzz::ExchangeExportDifference(RoadDocument("1.000000", "2.000000000", "1.0"), area));
    std::string alignment = RoadDocument("1.000000", "2.000000000", "1.0");
    alignment.replace(alignment.find("9.000000000"), 11, "9.000000001");
    EXPECT_TRUE(fuzz::ExchangeExportDifference(RoadDocument("1.000000", "2.000000000", "1.0"), alignment));
}

// A document whose alignment has elements but no length imports as a
// centerline of a single station. That centerline exports as an alignment
// without elements, which the import drops: the second export lacks the
// alignment. The exchange fuzz entry found it from an alignment length it
// read as 0 (fuzz/findings/zero-length-alignment.oxl). To be enabled once
// export and import agree on a single-station centerline.
TEST(ExchangeFuzzFinding, ASingleStationCenterlineComesBackFromItsExport)
{
    const domain::Location::Centerline single {{0.0, {1.0, 2.0}}};
    const std::unique_ptr<Document> source = MakeImportDocument();
    source->Edit("Plan", [&] {
        source->GetProject().SetProperty("lengthUnit", std::string("m"));
        AddNamedLocation(source->GetProject(), "Point").GetProperty("centerline")->SetValue(std::any(single));
    });
    const utils::TemporaryDirectory temporary;
    const std::filesystem::path path = temporary.GetPath() / "plan.oxl";
    OstrelXmlExporter(source->GetProject(), "Quorvane Project").Export(path.string());
    const std::unique_ptr<Document> target = MakeImportDocument();
    const OstrelXmlImporter importer({path.string()});
    target->Edit("Import", [&] { importer.Run(target->GetProject(), "m"); });
    const std::vector<domain::Location*> locations = target->GetProject().GetLocations(true);
    ASSERT_EQ(locations.size(), 1U);
    EXPECT_EQ(locations.front()->centerline(), single);
}

} // namespace
} // namespace hl::importexport::test
