/*
 * Exports the hauls of a small sample plan to a text file and checks the points, heights and
 * colours read back from it. HaulPointPlan builds the document, with or without a haul; the tests
 * then colour its objects, run the exporter into a temporary folder and split the lines into
 * numbers. Each line holds x, y, z and then red, green and blue. The arc and colour helpers of the
 * exporter are also called directly, for cases that need no file.
 */
#include "importexport/Exception.h"
#include "importexport/HaulPointExporter.h"

#include "SampleProject.h"

#include "domain/Haul.h"
#include "serialization/Color.h"
#include "serialization/StateObject.h"
#include "utils/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hl::importexport {
namespace {

using domain::test::Document;
using domain::test::SampleProject;

// A file that cannot be opened gives an empty list, so callers check the number of lines before
// they index them.
std::vector<std::string> ReadHaulPointLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Reading stops at the first token that is not a number, so a malformed line shows up as too few
// values; the haul test therefore asserts six.
std::vector<double> SplitHaulPointLine(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> values;
    for (double value = 0; in >> value;) {
        values.push_back(value);
    }
    return values;
}

// The sample plan with a haul from Section A station 495 (x 495) to
// Section B station 5 (x 505), ten apart in plan.
struct HaulPointPlan {
    std::unique_ptr<Document> document;
    SampleProject sample;
    domain::Haul* haul = nullptr;

    // Without a haul the sample is still filled in, but the haul pointer stays null.
    explicit HaulPointPlan(bool withHaul = true)
    {
        document = domain::test::MakeSampleDocument(&sample);
        if (!withHaul) {
            return;
        }
        document->Edit("haul", [&] {
            const domain::test::SampleNetwork network = domain::test::AddSampleNetwork(sample);
            // The same section twice, with the flag true and then false.
            const domain::Haul::Route route = {{network.sectionAToB, true}, {network.sectionAToB, false}};
            // The stations 495 and 5 are the middle values of the triples 490, 495, 500 and 0, 5,
            // 10.
            haul = serialization::Create<domain::Haul>(*sample.cutTask, 490.0, 495.0, 500.0, *sample.fillTask, 0.0,
                5.0, 10.0, 10.0, *sample.rock, nullptr, 10.0, route, date::Date(), date::Date(), false);
        });
    }

    void SetColor(domain::Object& object, std::uint32_t argb)
    {
        document->Edit("colour", [&] { object.SetProperty("color", serialization::Color(argb)); });
    }
};

TEST(HaulPointExport, AHaulTenApartIsAnArcOfHundredPoints)
{
    HaulPointPlan plan;
    plan.SetColor(*plan.sample.rock, 0xffff0000);
    plan.SetColor(*plan.sample.fill, 0xff0000ff);
    utils::TemporaryDirectory folder;
    const auto path = folder.GetPath() / "hauls.xyz";
    HaulPointExporter(plan.document->GetProject()).ExportHaulPoints(path.string());

    const std::vector<std::string> lines = ReadHaulPointLines(path);
    ASSERT_EQ(lines.size(), 100u);
    const std::vector<double> first = SplitHaulPointLine(lines.front());
    const std::vector<double> last = SplitHaulPointLine(lines.back());
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(last.size(), 6u);
    EXPECT_NEAR(first[0], 495.0, 1e-5);
    EXPECT_NEAR(first[1], 0.0, 1e-5);
    // The tolerance is much finer than the value itself, so the small dip below zero at the start
    // is checked too, sign included.
    EXPECT_NEAR(first[2], -0.0000129, 1e-7);
    EXPECT_NEAR(last[0], 505.0, 1e-5);
    EXPECT_NEAR(last[2], 0.0, 1e-4);
    // With 100 points there are 99 steps, so points 49 and 50 lie half a step on either side of
    // the top and share one height. The value fits the parabola 5 - x * x / 5 over the chord of
    // 10: its length is about 14.789, half a step is about 0.0747, and 0.0747 squared over 5
    // leaves a drop of about 0.0011.
    EXPECT_NEAR(SplitHaulPointLine(lines[49])[2], 4.99888, 1e-5);
    EXPECT_NEAR(SplitHaulPointLine(lines[50])[2], 4.99888, 1e-5);

    // Colours blend from the source's material to the destination's, as
    // the shortest texts of the doubles.
    EXPECT_EQ(lines[0].substr(lines[0].find(' ', lines[0].find(' ', lines[0].find(' ') + 1) + 1) + 1), "255 0 0");
    // The second point is 1/99 of the way from red to blue: 255 / 99 is 2.5757..., which red loses
    // and blue gains.
    EXPECT_NE(lines[1].find(" 252.42424242424244 0 2.575757575757576"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[99].substr(lines[99].size() - 8), " 0 0 255");

    // Equal steps along the arc: where the arc is steep, near its ends, the
    // steps cover less ground in plan than over the flat top.
    const double firstStep = SplitHaulPointLine(lines[1])[0] - first[0];
    const double middleStep = SplitHaulPointLine(lines[50])[0] - SplitHaulPointLine(lines[49])[0];
    EXPECT_GT(middleStep, firstStep);
}

TEST(HaulPointExport, ColoursComeFromTheMaterialThenTheObjectElseWhite)
{
    HaulPointPlan plan(false);
    domain::Project& project = plan.document->GetProject();
    plan.SetColor(*plan.sample.rock, 0xff102030);
    // The cut task's material is the rock, so its 0x10, 0x20 and 0x30 come out as 16, 32 and 48.
    EXPECT_EQ(HaulPointExporter::GetHaulPointColor(*plan.sample.cutTask), (HaulPointExporter::Rgb {16, 32, 48}));

    domain::Task* bare = nullptr;
    plan.document->Edit("task", [&] {
        bare = serialization::Create<domain::Task>(project);
        bare->RemoveDynamicProperty("color");
    });
    EXPECT_EQ(HaulPointExporter::GetHaulPointColor(*bare), (HaulPointExporter::Rgb {255, 255, 255}));
    // The alpha byte 0x80 has no effect on the result; 0x40, 0x50 and 0x60 give 64, 80 and 96.
    plan.SetColor(*bare, 0x80405060);
    EXPECT_EQ(HaulPointExporter::GetHaulPointColor(*bare), (HaulPointExporter::Rgb {64, 80, 96}));
}

TEST(HaulPointExport, ArcsOfZeroLengthAreEmptyAndFlatOnesFollowTheChord)
{
    EXPECT_TRUE(HaulPointExporter::MakeHaulArc(0.0, 1.0, 100).empty());
    // Asking for one point still gives three, enough for both ends and the top.
    EXPECT_EQ(HaulPointExporter::MakeHaulArc(10.0, 5.0, 1).size(), 3u);
    const auto flat = HaulPointExporter::MakeHaulArc(10.0, 0.0, 3);
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_DOUBLE_EQ(flat[1].first, 5.0);
    EXPECT_DOUBLE_EQ(flat[1].second, 0.0);
}

TEST(HaulPointExport, NoHaulsGiveAnEmptyFileAndAnUnwritablePathFails)
{
    HaulPointPlan plan(false);
    utils::TemporaryDirectory folder;
    const auto path = folder.GetPath() / "none.xyz";
    HaulPointExporter(plan.document->GetProject()).ExportHaulPoints(path.string());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    const auto missing = folder.GetPath() / "no folder" / "hauls.xyz";
    try {
        HaulPointExporter(plan.document->GetProject()).ExportHaulPoints(missing.string());
        // Without this the test would pass when the export returns normally.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::EXPORT_ERROR);
    }
}

TEST(HaulPointExport, AUtf8NameIsWrittenUnderThatName)
{
    HaulPointPlan plan;
    utils::TemporaryDirectory folder;
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would be read as part of \x9f.
    const std::string name = "Stra\xc3\x9f" "e.xyz";
    HaulPointExporter(plan.document->GetProject()).ExportHaulPoints((folder.GetPath() / name).string());
    // A path made from a u8string is taken as UTF-8 whatever the platform's narrow encoding is,
    // which makes this lookup independent of how the name was passed in.
    EXPECT_TRUE(std::filesystem::exists(folder.GetPath() / std::filesystem::path(std::u8string(u8"Straße.xyz"))));
}

} // namespace
} // namespace hl::importexport
