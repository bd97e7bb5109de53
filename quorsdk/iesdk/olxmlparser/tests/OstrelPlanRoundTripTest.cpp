// A dataset with one plan object of every kind, a large surface, a plane,
// calibrations, regions, object lists and reports is written as a plain
// document and as a package, read back and compared with what was written.

#include "OstrelPlanReading.h"
#include "OstrelReaderTestSupport.h"

#include "exporter/OstrelXmlExporter.h"
#include "exporter/OstrelXmlZipExporter.h"
#include "ieDefinitions/IEFormatsData.h"
#include "importer/OstrelXmlImporter.h"
#include "importer/OstrelXmlZipImporter.h"

#include "TempFolder.h"
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETextLabel.h"
#include "ieObjects/IEZelvioCalibration.h"
#include "ieUtils/IEExporter.h"
#include "ieUtils/IEImporter.h"
#include "ieUtils/IEResultCodes.h"
#include "writer/OstrelXmlElemWriter.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using jov::test::ReadAll;
using jov_text::CJovStringW;
using jov::test::TempFolder;
using test::Utf8;
using test::Wide;

// 250 columns by 400 rows make 100,000 surface points. The grid indexes and the expected counts
// are worked out from these two values.
constexpr int kPlanTripSurfaceColumns = 250;
constexpr int kPlanTripSurfaceRows = 400;

// Only the id varies between the formats used here: 178 for the plain document and 179 for the
// package.
DexFormat OstrelPlanTripFormat(int id)
{
    return DexFormat(id, Wide("OXL"), Wide("Exchange"), 0, {}, {}, {}, Wide("oxl"), {}, 0, 0, 0, 0,
                     DexFormat::FeatureSet(), 0);
}

// North goes into X and east into Y, so the arguments 100, 200, 10 give X 100, Y 200 and Z 10. The
// point flags are a bit mask, hence the shift, and the manual bit is the only one set.
DexStation OstrelPlanTripStation(const char* name, double north, double east, double height)
{
    DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    station.SetName(Wide(name));
    station.X = north;
    station.Y = east;
    station.Z = height;
    station.SetCoordinateKind(4);
    station.SetPointFlags(1 << DexStation::FlagManual);
    return station;
}

template <class Object> Object& OstrelPlanTripAdd(DexDataset& dataset, std::unique_ptr<Object> object)
{
    // The reference is taken before the pointer is moved away. It stays usable only as long as the
    // dataset keeps the object at the same address, which the lines and lists built later rely on.
    Object& added = *object;
    std::unique_ptr<DexObject> owned(std::move(object));
    dataset.AddObject(owned);
    return added;
}

// The order of the steps matters: whatever is pointed at is made first. Points come before the
// lines and lists that refer to them, the block before its insert, the surface before the region,
// and the report configuration before the report.
void FillOstrelPlanTripDocument(DexData& data)
{
    data.AddDataset(std::make_unique<DexDataset>(Wide("Site")));
    // Index 0 is taken to be the dataset just added, so the data passed in must be empty.
    DexDataset& dataset = *data.GetDataset(0);

    auto point = std::make_unique<DexDesignPoint>();
    point->SetStation(OstrelPlanTripStation("A", 100, 200, 10));
    point->SetUsedInSurface(false);
    // Both design points are kept by reference because the Fence line and the object list further
    // down refer to these very objects.
    DexDesignPoint& first = OstrelPlanTripAdd(dataset, std::move(point));
    auto second = std::make_unique<DexDesignPoint>();
    second->SetStation(OstrelPlanTripStation("B", 110, 205, 11));
    DexDesignPoint& secondPoint = OstrelPlanTripAdd(dataset, std::move(second));

    auto ptl = std::make_unique<DexPtlPoint>();
    ptl->SetStation(OstrelPlanTripStation("P", 105, 202, 10.5));
    ptl->SetPtlData(Wide("DPT1"), Wide("DPT2"), 1);
    OstrelPlanTripAdd(dataset, std::move(ptl));

    auto sheet = std::make_unique<DexSheetPoint>();
    sheet->SetName(Wide("Sheet"));
    auto offset = std::make_unique<DexOffsetStation>(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    // Assigning through the base reference copies only the station part. The fields that belong to
    // the offset station itself are filled in by the lines after it.
    static_cast<DexStation&>(*offset) = OstrelPlanTripStation("O", 1, 2, 3);
    offset->InstrumentHeight = 1.5;
    offset->TargetHeight = 2;
    offset->BacksightPoint = Wide("BS");
    offset->OccupationPoint = Wide("OC");
    offset->Deltas[0] = 0.1;
    offset->Deltas[1] = 0.2;
    offset->Deltas[2] = 0.3;
    offset->AlignChainage = 120;
    offset->UseInAverageVert = true;
    sheet->AddOffsetStation(std::move(offset));
    OstrelPlanTripAdd(dataset, std::move(sheet));

    auto stations = std::make_unique<DexPolyLine>(false);
    stations->SetName(Wide("Kerb"));
    for (int i = 0; i < 5; ++i) {
        // The vertices run (0, 0), (10, 1), (20, 2), (30, 3), (40, 4), and the one in the middle
        // is marked as a gap.
        stations->AddVertex(OstrelPlanTripStation("", 10.0 * i, i, 1), i == 2);
    }
    OstrelPlanTripAdd(dataset, std::move(stations));

    auto references = std::make_unique<DexPolyLine>(true);
    references->SetName(Wide("Fence"));
    // The same point is referenced at both ends, so the line has three references but only two
    // distinct objects. The middle one alone carries a bulge, 0.25, and a gap.
    references->AddReference(&first, 0, false);
    references->AddReference(&secondPoint, 0.25, true);
    references->AddReference(&first, 0, false);
    OstrelPlanTripAdd(dataset, std::move(references));

    auto area = std::make_unique<DexArea>(false);
    area->SetName(Wide("Yard"));
    for (int i = 0; i < 4; ++i) {
        // The remainder and the quotient give (0, 0), (5, 0), (0, 5), (5, 5): the corners row by
        // row, not in order around the outline. The first corner is not repeated, as closing is a
        // separate property.
        area->AddVertex(OstrelPlanTripStation("", i % 2 * 5.0, i / 2 * 5.0, 0), false);
    }
    area->SetClosed(true);
    OstrelPlanTripAdd(dataset, std::move(area));

    auto planBreakline = std::make_unique<DexBreakline>(DexBreakline::KindContour, false);
    planBreakline->SetName(Wide("Ridge"));
    planBreakline->AddVertex(OstrelPlanTripStation("", 0, 0, 1), false);
    planBreakline->AddVertex(OstrelPlanTripStation("", 10, 0, 2), false);
    OstrelPlanTripAdd(dataset, std::move(planBreakline));

    auto arc = std::make_unique<DexArc>();
    arc->SetStation(OstrelPlanTripStation("Arc", 50, 50, 0));
    arc->SetValue(DexArc::Radius, 12);
    arc->SetValue(DexArc::StartAngle, 10);
    arc->SetValue(DexArc::EndAngle, 100);
    arc->SetValue(DexArc::EndHeight, 4);
    arc->SetClockwise(true);
    OstrelPlanTripAdd(dataset, std::move(arc));

    auto circle = std::make_unique<DexCircle>();
    circle->SetStation(OstrelPlanTripStation("Ring", 60, 60, 0));
    circle->SetValue(0, 7.5);
    OstrelPlanTripAdd(dataset, std::move(circle));

    auto label = std::make_unique<DexTextLabel>();
    label->SetStation(OstrelPlanTripStation("Label", 70, 70, 0));
    label->SetText(Wide("North gate"));
    label->SetFontName(Wide("Arial"));
    label->SetHeight(2.5);
    label->SetRotation(270);
    label->SetInsertionMode({2, 4});
    label->SetBold(true);
    label->SetBoundingBox(12, 3);
    label->SetLineSpaceFactor(1.5);
    OstrelPlanTripAdd(dataset, std::move(label));

    auto block = boost::make_shared<DexBlockDefinition>();
    block->SetName(Wide("Tree"));
    block->SetRefPoint(DexPosition3D(1, 2, 0));
    auto inner = boost::make_shared<DexDesignPoint>();
    inner->SetStation(OstrelPlanTripStation("Trunk", 0, 0, 0));
    block->AddObject(inner);
    // Block definitions belong to the data as a whole, while the insert goes into the dataset.
    // Both hold the same shared definition, so it must not be replaced by a copy.
    data.GetBlockDefinitions().AddBlockDefinition(block, false);
    auto insert = std::make_unique<DexBlockInsert>();
    insert->SetStation(OstrelPlanTripStation("Oak", 80, 80, 0));
    insert->SetBlockDefinition(block);
    insert->SetScale(0, 2);
    insert->SetScale(1, 3);
    insert->SetRotation(45);
    OstrelPlanTripAdd(dataset, std::move(insert));

    // The surface: a grid of positions, two triangles a cell, a breakline.
    auto surface = std::make_unique<DexSurface>();
    surface->SetName(Wide("Ground"));
    for (int row = 0; row < kPlanTripSurfaceRows; ++row) {
        for (int column = 0; column < kPlanTripSurfaceColumns; ++column) {
            // Points are added row by row, so the point at a row and column has the index row *
            // 250 + column. Heights vary between 0 and 2.5 in steps of 0.25: row 1, column 3 gives
            // 16 % 11 = 5, so 1.25.
            surface->AddPoint(DexPosition3D(row * 2.0, column * 2.0, (row * 7 + column * 3) % 11 * 0.25));
        }
    }
    // Both loops stop one short of the end because a cell also uses the next row and the next
    // column, which leaves 399 by 249 cells.
    for (int row = 0; row + 1 < kPlanTripSurfaceRows; ++row) {
        for (int column = 0; column + 1 < kPlanTripSurfaceColumns; ++column) {
            // For row 1, column 2 the corner is 252. The lower triangle is then 252, 253, 502 and
            // the upper one 253, 503, 502. They share the edge from 253 to 502 and turn the same
            // way.
            const std::int32_t corner = row * kPlanTripSurfaceColumns + column;
            DexTriangle lower;
            lower.Vertices[0] = corner;
            lower.Vertices[1] = corner + 1;
            lower.Vertices[2] = corner + kPlanTripSurfaceColumns;
            surface->AddTriangle(lower);
            DexTriangle upper;
            upper.Vertices[0] = corner + 1;
            upper.Vertices[1] = corner + kPlanTripSurfaceColumns + 1;
            upper.Vertices[2] = corner + kPlanTripSurfaceColumns;
            surface->AddTriangle(upper);
        }
    }
    // The breakline is built with the name of its surface, then gets a name of its own. It is
    // added while the surface is still held here, before the dataset takes it.
    auto surfaceLine = boost::make_shared<DexBreakline>(Wide("Ground"), false);
    surfaceLine->SetName(Wide("Toe"));
    surfaceLine->SetKind(DexBreakline::KindBorder);
    for (int i = 0; i < 3; ++i) {
        surfaceLine->AddVertex(OstrelPlanTripStation("", i * 4.0, i * 2.0, 0), false);
    }
    surface->AddBreakline(surfaceLine);
    // The region below needs the surface's address, and the local pointer gives it up in the next
    // statement. This raw pointer is valid while the dataset owns the surface.
    DexSurface* ground = surface.get();
    dataset.AddSurface(std::move(surface));

    auto plane = boost::make_shared<DexPlane>();
    plane->SetName(Wide("Pad"));
    plane->SetFall(30, 2, 1);
    plane->SetPlotMode(DexPlane::PlottedByLayer);
    plane->SetCutFillRatio(1.25);
    plane->SetDescription(Wide("Building pad"));
    plane->SetPoint(OstrelPlanTripStation("", 5, 6, 7));
    dataset.AddPlane(plane);

    auto transmitterData = boost::make_shared<DexTransmitterData>();
    transmitterData->SetSerialNumber(Wide("SN-1"));
    for (int i = 0; i < 40; ++i) {
        // Spreads 40 values over a table of 4 by 10. For i = 37 the value 91 goes to row 3, column
        // 7. The values run from -20 to 97, so negative ones are carried through the trip as well.
        transmitterData->SetCalibrationValue(i / 10, i % 10, std::int16_t(i * 3 - 20));
    }
    data.AddTransmitterData(transmitterData);
    // A chain of three: the info is built on the transmitter data, and the calibration refers to
    // the info. Each link is also added to the data itself.
    auto info = boost::make_shared<DexTransmitterInfo>(transmitterData);
    info->SetChannel(2);
    info->SetAntennaHeight(1.8);
    data.AddTransmitterInfo(info);
    auto calibration = boost::make_shared<DexZelvioCalibration>(true);
    calibration->SetName(Wide("Laser"));
    calibration->AddTransmitterInfo(info);
    data.AddZelvioCalibration(calibration);

    auto region = std::make_unique<DexRegion>();
    region->SetName(Wide("Cut 1"));
    region->SetRegionType(1);
    region->AddVertex(DexPositionWithBulge(0, 0, 0, 0));
    // Only this vertex has a bulge that is not zero, so the region's outline mixes straight and
    // curved parts.
    region->AddVertex(DexPositionWithBulge(10, 0, 0, 0.5));
    region->AddVertex(DexPositionWithBulge(10, 10, 0, 0));
    region->SetSurface(false, ground);
    dataset.AddRegion(std::move(region));

    auto list = std::make_unique<DexObjectList>();
    list->SetName(Wide("Points"));
    list->AddObject(&first);
    list->AddObject(&secondPoint);
    dataset.AddObjectList(list);

    auto report = std::make_unique<DexFieldReport>(false);
    report->SetName(Wide("Visit"));
    report->SetJobName(Wide("Job"));
    report->SetNote(Wide("Wet ground"));
    report->SetStation(OstrelPlanTripStation("F", 1, 2, 3));
    report->SetCoords({Wide("1.0"), Wide("2.0")});
    for (std::uint8_t i = 1; i <= 3; ++i) {
        DexImageInfo image;
        // The images hold the bytes 1 2 3, 2 3 4 and 3 4 5, and the second has a format different
        // from the others, so images that are swapped or mixed up can be told apart. The casts are
        // needed because i + 1 is an int, which braces do not narrow silently.
        std::vector<std::uint8_t> bytes{i, std::uint8_t(i + 1), std::uint8_t(i + 2)};
        image.TakeData(bytes);
        image.SetFormat(i == 2 ? 2 : 3);
        report->AddImage(image);
    }
    dataset.AddFieldReport(std::move(report));

    auto config = boost::make_shared<DexStakeReportConfig>(1);
    config->SetName(Wide("Points"));
    config->AddHeaderField(Wide("Name"));
    config->SetNorthingTolerance(0.02);
    data.GetStakeReportConfigs().Add(config);
    // The report shares the configuration that was just added to the data, so it has to be the
    // same object and not an equal one.
    auto stake = boost::make_shared<DexStakeReport>(config);
    stake->SetName(Wide("Stake 1"));
    auto record = boost::make_shared<DexStakeReportRecord>();
    record->AddField(Wide("A"), DexStakeReportRecord::FieldLocation);
    record->SetDateTime(Wide("2024-03-04 10:00"));
    stake->AddRecord(record);
    dataset.AddStakeReport(stake);
}

// Read back through the import driver: the same records, written again,
// give the same document.
void CheckOstrelPlanTrip(const char* fileName, int formatId)
{
    TempFolder first, second;
    const DexFormat format = OstrelPlanTripFormat(formatId);
    const DexFormat plain = OstrelPlanTripFormat(178);
    DexData original;
    FillOstrelPlanTripDocument(original);
    // A failed ASSERT leaves only this helper, not the calling test. The tests do nothing after
    // the call, so they end there too.
    ASSERT_EQ(ExportData(&original, first.Wide(fileName), &format, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);

    // Made after the first export and checked before the later ones, so the empty message list is
    // about the import.
    test::OstrelTestLogger logger;
    DexData back;
    // Must be set before the import is given this object. The folder lies inside a temporary
    // folder that lives until the function ends, so its contents are still there when the data is
    // written again.
    back.GetSettings().PackageFilesFolder = first.Wide("files") + u'/';
    ASSERT_EQ(ImportData(&back, first.Wide(fileName), &format, nullptr, &CreateOstrelXmlImporter),
              result_code::Success);
    EXPECT_EQ(test::OstrelMessageTexts(logger), std::vector<std::string>{});

    // Both sides are compared as plain text, so the original is written once more in the plain
    // format, even in the package run. It gets its own folder because three exports may use the
    // name site.oxl.
    TempFolder plainOriginal;
    ASSERT_EQ(ExportData(&original, plainOriginal.Wide("site.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    ASSERT_EQ(ExportData(&back, second.Wide("site.oxl"), &plain, nullptr, &CreateOstrelXmlExporter),
              result_code::Success);
    const std::string written = ReadAll(plainOriginal.Path() / "site.oxl");
    // The exporter cuts lines at their gaps and writes the objects of a
    // block insert in its place: gaps and inserts are read back from the
    // writer's own elements in the reader tests.
    for (const char* tag : {"<jov:PtlData>", "<jov:SheetPoint ", "<jov:PointRef ", "<jov:Area ",
                            "<jov:Breakline ", "<jov:Arc ", "<jov:Circle ", "<jov:TextLabel ",
                            "<jov:BlockDefinition ", "<jov:Positions ", "<jov:Plane ", "<jov:ZelvioCalibration ",
                            "<jov:Region ", "<jov:ObjectList ", "<jov:FieldReport ", "<jov:StakeReport "}) {
        // Guards against a kind missing from both documents, which the comparison below would not
        // notice. The space after a name keeps "<jov:BlockDefinition " from matching the enclosing
        // jov:BlockDefinitions element.
        EXPECT_NE(written.find(tag), std::string::npos) << tag;
    }
    // Drops everything ahead of the closing project info tag, so differences up to there do not
    // count. Without that tag the whole text is returned, which makes the comparison stricter, not
    // empty.
    const auto afterProject = [](const std::string& text) {
        const std::size_t end = text.find("</jov:ProjectInfo>");
        return end == std::string::npos ? text : text.substr(end);
    };
    EXPECT_EQ(afterProject(ReadAll(second.Path() / "site.oxl")), afterProject(written));

    // A few fields straight from the records.
    DexDataset& dataset = *back.GetDataset(0);
    // Has to stop on failure, since the next line dereferences surface 0.
    ASSERT_EQ(dataset.GetSurfaceCount(), 1);
    const DexSurface& surface = *dataset.GetSurface(0);
    EXPECT_EQ(surface.GetPointCount(), kPlanTripSurfaceColumns * kPlanTripSurfaceRows);
    // Two triangles for each of the 249 * 399 cells, 198,702 in all.
    EXPECT_EQ(surface.GetTriangleCount(), 2 * (kPlanTripSurfaceColumns - 1) * (kPlanTripSurfaceRows - 1));
    EXPECT_EQ(surface.GetBreaklineCount(), 1);
    // Index 253 is row 1, column 3, whose Y was written as 3 * 2.0. This shows that the points
    // kept their order, not just their number.
    EXPECT_DOUBLE_EQ(surface.GetPoint(kPlanTripSurfaceColumns + 3).Y, 6.0);
    ASSERT_EQ(back.GetBlockDefinitions().GetBlockDefinitionCount(), 1);
    EXPECT_DOUBLE_EQ(back.GetBlockDefinitions().GetBlockDefinition(0)->GetRefPoint().Y, 2);
}

TEST(OstrelPlanRoundTripTest, ThePlainDocumentReadsBackAsWritten)
{
    CheckOstrelPlanTrip("site.oxl", 178);
}

TEST(OstrelPlanRoundTripTest, ThePackageReadsBackAsWritten)
{
    // Only the file name and the format id differ from the plain run. The package is unpacked by
    // the import and then judged through the same plain exports.
    CheckOstrelPlanTrip("site.oxlzip", 179);
}

// The exporter cuts lines at gaps and resolves inserts; the writer's own
// elements for them read back as written: both line modes with their gaps,
// and an insert with its block definition.
TEST(OstrelPlanRoundTripTest, GapsAndInsertsReadBackFromTheWritersElements)
{
    // The two points stay owned by this test and are never moved into a dataset, because the Fence
    // line and the writer use their addresses.
    auto first = std::make_unique<DexDesignPoint>();
    first->SetStation(OstrelPlanTripStation("A", 1, 2, 3));
    auto second = std::make_unique<DexDesignPoint>();
    second->SetStation(OstrelPlanTripStation("B", 4, 5, 6));
    DexPolyLine stations(false);
    stations.SetName(Wide("Kerb"));
    for (int i = 0; i < 4; ++i) {
        // Two neighbouring vertices, 1 and 2, are gaps, while both ends are not.
        stations.AddVertex(OstrelPlanTripStation("", 10.0 * i, i, 1), i == 1 || i == 2);
    }
    DexPolyLine references(true);
    references.SetName(Wide("Fence"));
    references.AddReference(first.get(), 0, false);
    references.AddReference(second.get(), 0.5, true);
    references.AddReference(first.get(), 0, false);
    auto block = boost::make_shared<DexBlockDefinition>();
    block->SetName(Wide("Tree"));
    block->SetRefPoint(DexPosition3D(1, 2, 0));
    auto trunk = boost::make_shared<DexDesignPoint>();
    trunk->SetStation(OstrelPlanTripStation("Trunk", 0, 0, 0));
    block->AddObject(trunk);
    DexBlockInsert insert;
    insert.SetStation(OstrelPlanTripStation("Oak", 80, 80, 0));
    insert.SetBlockDefinition(block);
    insert.SetScale(0, 2);
    insert.SetScale(1, 3);
    insert.SetRotation(45);

    test::OstrelTestDocument document;
    document.OpenWithUnits();
    OstrelXmlElemWriter& writer = document.Writer();
    const CJovStringW blocks(u"jov:BlockDefinitions");
    const CJovStringW definition(u"jov:BlockDefinition");
    // The list tag and the definition tag are written by hand around the definition's content, and
    // closed in reverse order. The block comes ahead of the entities, so the reader meets it
    // before the insert that uses it.
    writer.WriteStartTag(blocks);
    XmlTag tag(definition);
    // The id is taken from the document's own table for this block's address, not made up here, so
    // it agrees with other uses of that table for the same block.
    tag.AddAttribute(CJovStringW(u"id"), document.Ids().GetId(38, block.get(), false));
    writer.WriteStartTag(tag, false, false);
    writer.WriteBlockDefinition(*block);
    writer.WriteEndTag(definition);
    writer.WriteEndTag(blocks);
    const CJovStringW entities(u"jov:PlanEntities");
    writer.WriteStartTag(entities);
    // This order fixes the indexes used below: the points at 0 and 1, Kerb at 2, Fence at 3 and
    // Oak at 4. The points also come before the line that refers to them.
    for (const DexObject* object : std::initializer_list<const DexObject*>{
             first.get(), second.get(), &stations, &references, &insert}) {
        writer.WritePlanEntity(*object, false, false, nullptr);
    }
    writer.WriteEndTag(entities);
    // The document must be finished before it is opened again by its path below.
    document.Finish();

    test::OstrelPlanListener listener;
    test::OstrelTestLogger logger;
    // The flag is false because Read gets the path of a file here, where OstrelPlanReader passes
    // true and the text itself.
    OstrelXmlElemReader reader(&listener, false, 0, 3, 0);
    reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
    EXPECT_EQ(reader.Read(Wide(document.Path().string().c_str())), result_code::Success);
    EXPECT_EQ(test::OstrelMessageTexts(logger), std::vector<std::string>{});
    // The trunk is not among the five, as it belongs to the block definition. Stopping here on a
    // wrong count also protects the direct access to the second object below.
    ASSERT_EQ(listener.objects.size(), 5u);
    const auto* kerb = listener.Object<DexPolyLine>(2);
    ASSERT_NE(kerb, nullptr);
    ASSERT_EQ(kerb->GetVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Compared with the line that was written, so the expected gaps are false, true, true,
        // false.
        EXPECT_EQ(kerb->IsGap(i), stations.IsGap(i)) << i;
        EXPECT_DOUBLE_EQ(kerb->GetVertex(i).X, stations.GetVertex(i).X) << i;
    }
    const auto* fence = listener.Object<DexPolyLine>(3);
    ASSERT_NE(fence, nullptr);
    ASSERT_TRUE(fence->IsReferenceMode());
    ASSERT_EQ(fence->GetReferenceCount(), 3);
    // Compares addresses: the reference must lead to the very point the listener keeps, not to a
    // copy. That works because KeepObject moves the owning pointer and leaves the object where it
    // is.
    EXPECT_EQ(fence->GetReferencedObject(1), listener.objects[1].get());
    EXPECT_DOUBLE_EQ(fence->GetBulge(1), 0.5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fence->IsGap(i), references.IsGap(i)) << i;
    }
    const auto* oak = listener.Object<DexBlockInsert>(4);
    ASSERT_NE(oak, nullptr);
    ASSERT_EQ(listener.blocks.size(), 1u);
    // Comparing shared pointers compares addresses too, so the insert and the listener must share
    // one definition.
    EXPECT_EQ(oak->GetBlockDefinition(), listener.blocks[0]);
    EXPECT_DOUBLE_EQ(oak->GetScale(1), 3);
    EXPECT_DOUBLE_EQ(oak->GetRotation(), 45);
    EXPECT_EQ(listener.blocks[0]->GetObjectCount(), 1);
}

} // namespace
} // namespace jov::ie
