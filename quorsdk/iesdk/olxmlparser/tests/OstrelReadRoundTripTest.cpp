// A document with layers, the code library, styles, roads and an image is
// written, read back and written again: both documents are the same text.

#include "OstrelReaderTestSupport.h"

#include "exporter/OstrelXmlExporter.h"
#include "exporter/OstrelXmlZipExporter.h"
#include "ieDefinitions/IEFormatsData.h"
#include "importer/OstrelXmlImporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "TempFolder.h"
#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentElements.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace jov::ie {
namespace {

using jov::test::ReadAll;
using jov::test::TempFolder;
using jov::test::WriteAll;
using test::Wide;

DexFormat OstrelRoundTripFormat()
{
    return DexFormat(178, Wide("OXL"), Wide("Exchange"), 0, {}, {}, {}, Wide("oxl"), {}, 0, 0, 0, 0,
                     DexFormat::FeatureSet(), 0);
}

DexFormat OstrelPackageFormat()
{
    return DexFormat(179, Wide("OXL"), Wide("Exchange"), 0, {}, {}, {}, Wide("oxl"), {}, 0, 0, 0, 0,
                     DexFormat::FeatureSet(), 0);
}

DexPosition2D OstrelRoundTripPoint(double x, double y)
{
    return DexPosition2D(x, y);
}

std::unique_ptr<DexSpiral> OstrelRoundTripSpiral(double station)
{
    auto spiral = std::make_unique<DexSpiral>();
    spiral->SetValue(DexSpiral::StartStation, station);
    spiral->SetValue(DexSpiral::Length, 20);
    spiral->SetValue(DexSpiral::RadiusEnd, 100);
    spiral->SetValue(DexSpiral::Constant, 44.72);
    spiral->SetValue(DexSpiral::StartDirection, 90);
    spiral->SetValue(DexSpiral::EndDirection, 84);
    spiral->SetPoint(DexSpiral::PointStart, OstrelRoundTripPoint(10, 0));
    spiral->SetPoint(DexSpiral::PointPI, OstrelRoundTripPoint(20, 0));
    spiral->SetPoint(DexSpiral::PointEnd, OstrelRoundTripPoint(30, 1));
    return spiral;
}

// Fills the document with one of each record this reader reads back.
void FillOstrelRoundTripDocument(DexData& data, const std::filesystem::path& sources)
{
    data.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
    DexDataset& dataset = *data.GetDataset(0);

    // Layers drawn explicitly, by layer and by block.
    for (int mode = 1; mode <= 3; ++mode) {
        auto layer = std::make_unique<DexLayer>();
        layer->SetName(Wide(("L" + std::to_string(mode)).c_str()));
        auto line = std::make_unique<DexDrawLineProperties>();
        auto point = std::make_unique<DexDrawPointProperties>();
        if (mode == 1) {
            line->SetColor(0x0000FF);
            line->SetWidth(3);
            point->SetMarkStyle(7);
        } else if (mode == 2) {
            line->SetAllByLayer();
            point->SetAllByLayer();
        } else {
            line->SetAllByBlock();
            point->SetColorByBlock();
        }
        layer->SetDrawProperties(IDexDrawProperties::KindLine, std::move(line));
        layer->SetDrawProperties(IDexDrawProperties::KindPoint, std::move(point));
        layer->SetAvoidance(1, 2, 1.5);
        data.GetLayers().AddLayer(std::move(layer));
    }
    DexLayer* layer = data.GetLayers().GetLayer(0);

    // Styles, with the bytes of a texture image.
    auto image = boost::make_shared<DexTextureImage>();
    image->SetData(ifPng, {0x89, 'P', 'N', 'G', 1, 2, 3});
    data.GetCustomStyles().AddTextureImage(image);
    auto texture = boost::make_shared<DexTexture>(image);
    texture->SetName(Wide("Grass"));
    texture->SetScaleFactor(2);
    data.GetCustomStyles().AddTexture(texture);

    // A code with attributes, its area drawn with the texture, and a quick code.
    auto code = std::make_unique<DexCodeDescription>(Wide("TREE"));
    code->AddAttribute(std::make_unique<DexAttributeDescription>(Wide("kind"), DexAttributeDescription::TypeList));
    code->GetAttribute(0)->AddListValue(Wide("oak"));
    code->AddAttribute(std::make_unique<DexAttributeDescription>(Wide("height"), DexAttributeDescription::TypeReal));
    code->SetDescription(Wide("Trees"));
    code->SetTypeCode(2);
    code->SetLayer(layer);
    auto area = std::make_unique<DexDrawAreaProperties>();
    area->SetFillStyle(8);
    area->SetTexture(texture.get());
    code->SetDrawProperties(IDexDrawProperties::KindArea, std::move(area));
    DexCodeDescription* entry = code.get();
    data.AddCodeDescription(std::move(code));
    auto group = boost::make_shared<DexQuickCodesGroup>(Wide("Favourites"), true);
    auto quickCode = boost::make_shared<DexQuickCode>(nullptr);
    quickCode->SetRow(1);
    quickCode->SetColumn(2);
    auto values = std::make_unique<DexCodeValues>(entry);
    values->AddCodeString(Wide("T"));
    values->SetControlCode(0, Wide("B"));
    quickCode->AddCodeValues(std::move(values));
    group->AddQuickCode(quickCode);
    data.GetCodeLibrary().AddQuickCodesGroup(group);

    // The road: equations, both alignments, a template with its sections and strings.
    auto equations = std::make_unique<DexStaEquationSet>();
    equations->SetName(Wide("E"));
    DexStaEquation equation;
    equation.SetName(Wide("e1"));
    equation.SetValue(DexStaEquation::Internal, 50);
    equation.SetValue(DexStaEquation::Ahead, 150);
    equations->AddEquation(&equation);
    DexStaEquationSet* equationSet = equations.get();
    data.AddStaEquationSet(equations);

    auto horizontal = std::make_unique<DexHorizontalAlignment>();
    horizontal->SetName(Wide("H"));
    horizontal->SetLength(60);
    horizontal->SetStaEquationSet(equationSet);
    auto line = std::make_unique<DexLine2D>();
    line->SetValue(DexLine2D::Length, 10);
    line->SetValue(DexLine2D::Direction, 0);
    line->SetPoint(DexLine2D::PointStart, OstrelRoundTripPoint(0, 0));
    line->SetPoint(DexLine2D::PointEnd, OstrelRoundTripPoint(10, 0));
    horizontal->AddElement(std::move(line));
    horizontal->AddElement(OstrelRoundTripSpiral(10));
    auto curve = std::make_unique<DexCurve>();
    curve->SetValue(DexCurve::StartStation, 30);
    curve->SetValue(DexCurve::Length, 10);
    curve->SetValue(DexCurve::Radius, 100);
    curve->SetValue(DexCurve::StartDirection, 84);
    curve->SetValue(DexCurve::EndDirection, 78);
    curve->SetValue(DexCurve::Delta, 6);
    curve->SetPoint(DexCurve::PointStart, OstrelRoundTripPoint(30, 1));
    curve->SetPoint(DexCurve::PointCenter, OstrelRoundTripPoint(40, -99));
    curve->SetPoint(DexCurve::PointEnd, OstrelRoundTripPoint(40, 2));
    horizontal->AddElement(std::move(curve));
    auto intersection = std::make_unique<DexIntersectionPoint>(false);
    intersection->SetValue(DexIntersectionPoint::Radius, 200);
    intersection->SetPosition(OstrelRoundTripPoint(50, 5));
    intersection->SetFirstSpiral(OstrelRoundTripSpiral(40));
    horizontal->AddElement(std::move(intersection));
    horizontal->SetLayer(layer);
    IDexAlignmentPart* horizontalPart = horizontal.get();
    data.AddAlignmentPart(std::move(horizontal));
    // The spiral and the curve store the directions their points give, as
    // a reader's completion would have them.
    EXPECT_TRUE(data.GetAlignmentParts().ComputeElementGeometry());

    auto vertical = std::make_unique<DexVerticalAlignment>();
    vertical->SetName(Wide("V"));
    vertical->SetLength(60);
    const struct {
        int kind;
        double station, elevation, length, radius;
    } points[] = {{1, 0, 10, 0, 0}, {0, 20, 12, 10, 0}, {1, 40, 11, 8, 500}, {1, 60, 10, 0, 0}};
    for (const auto& given : points) {
        auto point = std::make_unique<DexLongSection>(given.kind);
        point->SetValue(DexLongSection::Station, given.station);
        point->SetValue(DexLongSection::Elevation, given.elevation);
        point->SetValue(DexLongSection::CurveLength, given.length);
        point->SetValue(DexLongSection::Radius, given.radius);
        vertical->AddLongSection(std::move(point));
    }
    IDexAlignmentPart* verticalPart = vertical.get();
    data.AddAlignmentPart(std::move(vertical));

    auto roadTemplate = std::make_unique<DexRoadTemplate>();
    roadTemplate->SetName(Wide("Lane"));
    roadTemplate->SetSlope(DexRoadTemplate::Cut, 2);
    roadTemplate->SetSlope(DexRoadTemplate::Fill, 3);
    double offset = 0;
    for (double step : {3.5, 0.5}) {
        auto segment = std::make_unique<DexTemplateSegment>();
        segment->SetName(Wide("s"));
        offset += step;
        segment->SetPosition(DexTemplateSegment::Offset, offset);
        segment->SetPosition(DexTemplateSegment::Height, -0.02 * offset);
        roadTemplate->AddSegment(std::move(segment));
    }
    DexRoadTemplate* lane = roadTemplate.get();
    data.AddRoadTemplate(std::move(roadTemplate));

    auto sections = std::make_unique<DexCrossSectionSet>(false);
    sections->SetName(Wide("X"));
    sections->SetLength(60);
    auto section = std::make_unique<DexCrossSection>(lane);
    section->SetStation(5);
    section->SetSide(false);
    sections->AddCrossSection(std::move(section));
    IDexAlignmentPart* sectionPart = sections.get();
    data.AddAlignmentPart(std::move(sections));

    auto strings = std::make_unique<DexRoadStringSet>();
    strings->SetName(Wide("R"));
    strings->SetLength(60);
    auto edge = std::make_unique<DexRoadString>();
    edge->SetName(Wide("edge"));
    edge->SetLength(60);
    edge->AddPair(std::make_unique<DexRoadStringPair>(horizontalPart, verticalPart));
    strings->AddRoadString(std::move(edge));
    IDexAlignmentPart* stringPart = strings.get();
    data.AddAlignmentPart(std::move(strings));

    auto alignment = std::make_unique<DexAlignment>();
    alignment->SetName(Wide("Main road"));
    alignment->SetLength(60);
    alignment->SetStationInterval(20);
    for (IDexAlignmentPart* part : {horizontalPart, verticalPart, sectionPart, stringPart}) {
        alignment->SetPart(part);
    }
    alignment->SetCorridorLeftOffset(4);
    alignment->SetLayer(layer);
    dataset.AddAlignment(std::move(alignment));

    // An image beside its world file.
    WriteAll(sources / "plan.png", "png bytes");
    WriteAll(sources / "plan.pgw", "1\n0\n0\n-1\n0\n0\n");
    auto picture = boost::make_shared<DexBackgroundImage>();
    picture->GetImageFile().SetFileName(Wide((sources / "plan.png").string().c_str()));
    picture->GetWorldFile().SetFileName(Wide((sources / "plan.pgw").string().c_str()));
    picture->SetRaster(2, 640, 480);
    picture->SetWorldUnits(0);
    picture->SetName(Wide("Plan"));
    picture->SetLayer(layer);
    dataset.AddImage(picture);
}

TEST(OstrelReadRoundTripTest, WrittenReadAndWrittenAgainGivesTheSameDocument)
{
    TempFolder sources, first, second;
    const DexFormat format = OstrelRoundTripFormat();
    DexData original;
    FillOstrelRoundTripDocument(original, sources.Path());
    ASSERT_EQ(ExportData(&original, first.Wide("road.oxl"), &format, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);

    DexData back;
    test::OstrelTestLogger logger;
    OstrelXmlImporter importer(&back, first.Wide("road.oxl"), &format);
    EXPECT_EQ(importer.Import(), result_code::Success);
    EXPECT_EQ(test::OstrelMessageTexts(logger), std::vector<std::string>{});
    ASSERT_EQ(ExportData(&back, second.Wide("road.oxl"), &format, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);

    const std::string written = ReadAll(first.Path() / "road.oxl");
    EXPECT_NE(written.find("<jov:Alignment "), std::string::npos);
    EXPECT_NE(written.find("<jov:BkgImage "), std::string::npos);
    EXPECT_NE(written.find("<jov:QuickCodesGroup"), std::string::npos);
    // The project information is not this reader's: it takes the units of
    // the document into the job, so the second document names them there.
    const auto afterProject = [](const std::string& text) {
        const std::size_t end = text.find("</jov:ProjectInfo>");
        return end == std::string::npos ? text : text.substr(end);
    };
    EXPECT_EQ(afterProject(ReadAll(second.Path() / "road.oxl")), afterProject(written));
    for (const char* name : {"plan.png", "plan.pgw"}) {
        EXPECT_EQ(ReadAll(second.Path() / "road.oxl.extdata" / "BkgImages" / name), ReadAll(sources.Path() / name))
            << name;
    }
    ASSERT_EQ(back.GetCustomStyles().GetTextureCount(), 1);
    EXPECT_EQ(back.GetCustomStyles().GetTexture(0)->GetImage()->GetFormat(), ifPng);
    EXPECT_EQ(back.GetCustomStyles().GetTexture(0)->GetImage()->GetData(),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3}));
}

// The package and the plain document read back through the import driver
// give the same document, and the package's image files are extracted.
TEST(OstrelReadRoundTripTest, ThePackageReadsBackLikeThePlainDocumentWithItsImageFiles)
{
    TempFolder sources, packed, plainFolder, fromPackage, fromPlain;
    const DexFormat package = OstrelPackageFormat();
    const DexFormat plain = OstrelRoundTripFormat();
    DexData original;
    FillOstrelRoundTripDocument(original, sources.Path());
    ASSERT_EQ(ExportData(&original, plainFolder.Wide("road.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    ASSERT_EQ(ExportData(&original, packed.Wide("road.oxlzip"), &package, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);

    test::OstrelTestLogger logger;
    DexData backFromPackage;
    backFromPackage.GetSettings().PackageFilesFolder = packed.Wide("files") + u'/';
    ASSERT_EQ(ImportData(&backFromPackage, packed.Wide("road.oxlzip"), &package, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    DexData backFromPlain;
    ASSERT_EQ(ImportData(&backFromPlain, plainFolder.Wide("road.oxl"), &plain, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    EXPECT_EQ(test::OstrelMessageTexts(logger), std::vector<std::string>{});

    // Both files of the image land inside the extraction folder, byte-equal.
    std::map<std::string, std::string> extracted;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(packed.Path() / "files")) {
        if (entry.is_regular_file())
            extracted[entry.path().filename().string()] = ReadAll(entry.path());
    }
    for (const char* name : {"plan.png", "plan.pgw"}) {
        ASSERT_EQ(extracted.count(name), 1u) << name;
        EXPECT_EQ(extracted[name], ReadAll(sources.Path() / name)) << name;
    }

    ASSERT_EQ(ExportData(&backFromPackage, fromPackage.Wide("road.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    ASSERT_EQ(ExportData(&backFromPlain, fromPlain.Wide("road.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    const std::string written = ReadAll(fromPackage.Path() / "road.oxl");
    EXPECT_NE(written.find("<jov:Alignment "), std::string::npos);
    EXPECT_NE(written.find("<jov:BkgImage "), std::string::npos);
    EXPECT_NE(written.find("<jov:QuickCodesGroup"), std::string::npos);
    EXPECT_EQ(written, ReadAll(fromPlain.Path() / "road.oxl"));
    for (const char* name : {"plan.png", "plan.pgw"}) {
        EXPECT_EQ(ReadAll(fromPackage.Path() / "road.oxl.extdata" / "BkgImages" / name), ReadAll(sources.Path() / name))
            << name;
    }
}

} // namespace
} // namespace jov::ie
