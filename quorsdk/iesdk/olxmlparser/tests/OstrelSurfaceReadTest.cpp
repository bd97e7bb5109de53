/*
 * Reads small XML fragments for surfaces, planes, equipment calibrations and block definitions,
 * and checks what the listener receives and which messages are logged. Helper functions build the
 * fragments, and OstrelPlanReader reads them and keeps the results. Much depends on the order of
 * elements: a surface's layer or a calibration's transmitter information may follow the reference
 * to it, while a plane boundary finds only points read earlier. An object that is malformed or
 * refused must not reach the listener or leave open requests behind. One test drives the element
 * reader directly so that it can measure memory.
 */
#include "OstrelPlanReading.h"

#include "ieObjects/IEBlockInsert.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"
#include "ieUtils/IEResultCodes.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelDesignPointXml;
using test::OstrelPlanReader;
using test::Utf8;

// The name S is fixed because the expected messages quote it and because a breakline belongs to
// the surface through that name.
std::string OstrelSurfaceXml(const std::string& children, const std::string& id = "SUR1")
{
    return "<jov:Surfaces><jov:Surface id=\"" + id + "\"><jov:Name>S</jov:Name>" + children +
           "</jov:Surface></jov:Surfaces>";
}

// The count is passed separately from the text and is not derived from it, so a test can declare a
// number that does not match the entries.
std::string OstrelPositionsXml(const std::string& count, const std::string& text)
{
    return "<jov:Positions count=\"" + count + "\">" + text + "</jov:Positions>";
}

// A triangle is three corners, each a zero-based index into the position list: "0 1 2" joins the
// first three positions.
std::string OstrelTrianglesXml(const std::string& count, const std::string& text)
{
    return "<jov:Triangles count=\"" + count + "\">" + text + "</jov:Triangles>";
}

TEST(OstrelSurfaceReadTest, PositionListsAndTheirFormat)
{
    // Entries are split at semicolons and empty ones are skipped, so ";1 2 3;;4 5 6;" holds two.
    // Inside an entry blanks count: "1 2 " is read with a third number of 0, but "1 2 3 " has a
    // blank too many and is refused. One line break before an entry is accepted; indentation after
    // it, or a line break with no entry following, is not.
    const struct {
        const char* what;
        std::string count;
        std::string text;
        // The number of positions expected in the surface, or -1 if no surface may reach the
        // listener.
        int positions;
        std::vector<std::string> messages;
    } cases[] = {
        {"count 0, no text", "0", "", 0, {}},
        {"count 1, no text", "1", "", -1, {"Found 0 positions, but 1 were declared"}},
        {"separators around and doubled", "2", ";1 2 3;;4 5 6;", 2, {}},
        {"trailing separator", "2", "1 2 3;4 5 6;", 2, {}},
        {"a line break before an entry", "2", "1 2 3;\n4 5 6", 2, {}},
        {"empty third number reads 0", "1", "1 2 ", 1, {}},
        {"trailing blank", "1", "1 2 3 ", -1, {"Position data for surface S is not well formatted"}},
        {"indentation", "2", "1 2 3;\n  4 5 6", -1, {"Position data for surface S is not well formatted"}},
        {"line break after the last separator", "1", "1 2 3;\n", -1,
         {"Position data for surface S is not well formatted"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        read.Read(OstrelSurfaceXml(OstrelPositionsXml(entry.count, entry.text)));
        if (entry.positions < 0) {
            EXPECT_TRUE(read.listener.surfaces.empty()) << entry.what;
        } else {
            ASSERT_EQ(read.listener.surfaces.size(), 1u) << entry.what;
            EXPECT_EQ(read.listener.surfaces[0]->GetPointCount(), entry.positions) << entry.what;
        }
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

TEST(OstrelSurfaceReadTest, ListsReadTheSameInEitherOrderAndInUnits)
{
    const std::string positions = OstrelPositionsXml("3", "0 0 1;10 0 2;0 10.5x 3");
    const std::string triangles = OstrelTrianglesXml("1", "0 1 2");
    // With the triangles first, their corners are read before there is a position to compare them
    // with. Both orders must give the same surface, so the corners cannot be judged while the
    // triangle list is being read.
    for (const std::string& body : {positions + triangles, triangles + positions}) {
        OstrelPlanReader read(false, 2, 3);
        EXPECT_EQ(read.Read(OstrelSurfaceXml(body)), result_code::Success);
        ASSERT_EQ(read.listener.surfaces.size(), 1u);
        const DexSurface& surface = *read.listener.surfaces[0];
        ASSERT_EQ(surface.GetPointCount(), 3);
        ASSERT_EQ(surface.GetTriangleCount(), 1);
        EXPECT_EQ(surface.GetTriangle(0).Vertices[2], 2);
        // International feet; the letter after 10.5 is ignored.
        EXPECT_NEAR(surface.GetPoint(2).Y, 10.5 * 0.3048, 1e-12);
        // Heights are converted like the plane coordinates: 2 feet become 0.6096 metres.
        EXPECT_NEAR(surface.GetPoint(1).Z, 2 * 0.3048, 1e-12);
        // The surface is linked exactly once, whichever list came first.
        EXPECT_EQ(read.listener.linked, std::vector<std::string>{"24:1"});
    }
}

// A corner past the positions would be read out of range later: the
// surface is refused when it ends.
TEST(OstrelSurfaceReadTest, TriangleCornersMustNameAPosition)
{
    // The three positions have the indices 0 to 2, so 3 is the first corner that is out of range.
    // In the last row the triangle itself is good, but one is found where two were declared.
    const struct {
        const char* what;
        std::string triangles;
        std::vector<std::string> messages;
    } cases[] = {
        {"corner past the list", OstrelTrianglesXml("1", "0 1 3"),
         {"Triangle data for surface S is not well formatted"}},
        {"negative corner", OstrelTrianglesXml("1", "0 -1 2"), {"Triangle data for surface S is not well formatted"}},
        {"count mismatch", OstrelTrianglesXml("2", "0 1 2"), {"Found 1 triangles, but 2 were declared"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        EXPECT_NE(read.Read(OstrelSurfaceXml(OstrelPositionsXml("3", "0 0 0;1 0 0;0 1 0") + entry.triangles)),
                  result_code::Success)
            << entry.what;
        EXPECT_TRUE(read.listener.surfaces.empty()) << entry.what;
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
    }
}

// The declared count reserves room only as far as the text can hold
// entries: a count of two thousand million over a short text takes no
// gigabytes, and the mismatch is reported.
TEST(OstrelSurfaceReadTest, AHugeDeclaredCountDoesNotTakeTheMemory)
{
    // Takes the memory reading from inside the parse, when the start of the position list is
    // announced. A reading after Read() would come too late to show memory that had been reserved
    // and given back.
    struct PeakListener : test::OstrelPlanListener {
        bool OnOtherElementStart(const jov_text::CJovStringW& name) override
        {
            if (Utf8(name) == "jov:Positions") {
                // Both fields are needed: uordblks counts the bytes in use in the ordinary heap,
                // hblkhd those in blocks mapped directly from the system. Very large allocations
                // usually take the second way and would not show in the first field alone.
                const struct mallinfo2 info = mallinfo2();
                inUseAtList = info.uordblks + info.hblkhd;
            }
            return true;
        }
        std::size_t inUseAtList = 0;
    } listener;
    OstrelXmlElemReader reader(&listener, true, 0, 3, 0);
    reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
    test::OstrelTestLogger logger;
    // Taken after the reader and the logger are built, so their own memory is not counted against
    // the list. The document text is created later and falls within the allowance.
    const struct mallinfo2 before = mallinfo2();
    // This text goes straight to the element reader, so the root element is written out here.
    const std::string document =
        "<jov:OLXML>" + OstrelSurfaceXml(OstrelPositionsXml("2000000000", "1 2 3;4 5 6")) + "</jov:OLXML>";
    EXPECT_EQ(reader.Read(test::Wide(document.c_str())), result_code::FatalDocumentError);
    // The allowance is 1 << 20, or 1048576 bytes. Two thousand million positions of three doubles
    // each would need about 48 thousand million.
    EXPECT_LT(listener.inUseAtList, before.uordblks + before.hblkhd + (std::size_t(1) << 20));
    EXPECT_EQ(test::OstrelMessageTexts(logger),
              std::vector<std::string>{"Found 2 positions, but 2000000000 were declared"});
}

TEST(OstrelSurfaceReadTest, SurfaceBreaklinesLayersAndRefusal)
{
    {
        OstrelPlanReader read;
        // BRL1 names the surface S and is therefore the surface's own breakline. BRL2 has an empty
        // surface name, which makes it a plan breakline. The layer is defined only after the
        // surface that refers to it.
        read.Read("<jov:PlanEntities><jov:Breakline id=\"BRL1\"><jov:Name>B</jov:Name>"
                  "<jov:SurfaceName>S</jov:SurfaceName><jov:TypeBreakline>standard</jov:TypeBreakline>"
                  "</jov:Breakline><jov:Breakline id=\"BRL2\"><jov:Name>P</jov:Name><jov:SurfaceName/>"
                  "<jov:TypeBreakline>border</jov:TypeBreakline></jov:Breakline></jov:PlanEntities>" +
                  OstrelSurfaceXml("<jov:Breakline idRef=\"BRL1\"/><jov:Breakline idRef=\"BRL2\"/>"
                                   "<jov:Layer idRef=\"LAY1\"/>") +
                  "<jov:Layers><jov:Layer id=\"LAY1\"><jov:Name>L</jov:Name></jov:Layer></jov:Layers>");
        ASSERT_EQ(read.listener.surfaces.size(), 1u);
        const DexSurface& surface = *read.listener.surfaces[0];
        ASSERT_EQ(surface.GetBreaklineCount(), 2);
        // The surface's own breakline is shared; a plan breakline is copied
        // for the surface, after a warning.
        EXPECT_EQ(Utf8(surface.GetBreakline(0)->GetName()), "B");
        // Compares addresses, not contents: the surface must not hold the very object that the
        // listener has.
        EXPECT_NE(surface.GetBreakline(1).get(), read.listener.Object<DexBreakline>(0));
        // The copy carries the name of the surface, although the breakline it was made from had
        // none.
        EXPECT_EQ(Utf8(surface.GetBreakline(1)->GetSurfaceName()), "S");
        EXPECT_EQ(read.Messages(), std::vector<std::string>{"Breakline BRL2 not found"});
        ASSERT_EQ(read.listener.layers.size(), 1u);
        // The layer was read after the surface, so this pointer can only have been set once LAY1
        // arrived. It points to the object held by the listener.
        EXPECT_EQ(surface.GetLayer(), read.listener.layers[0].get());
    }
    {
        OstrelPlanReader read;
        // Has to be set before reading, since the listener is asked during the read whether it
        // takes the surface.
        read.listener.refused.insert("surface");
        read.Read(OstrelSurfaceXml(OstrelPositionsXml("1", "1 2 3") + "<jov:Layer idRef=\"LAY1\"/>"));
        EXPECT_EQ(read.Messages(), std::vector<std::string>{"Surface SUR1 not added"});
        EXPECT_TRUE(read.listener.linked.empty());
        // The refused surface had asked for LAY1, which is not defined here. That request must go
        // with the surface; otherwise a layer read later would be assigned to an object that no
        // longer exists.
        EXPECT_EQ(read.reader.GetPendingRequestCount(), 0u);
    }
}

// ---- planes ----

std::string OstrelPlaneXml(const std::string& children, const std::string& id = "PLN1")
{
    // Unlike the surface helper this one adds no name, so a test can build a plane without one.
    return "<jov:Planes><jov:Plane id=\"" + id + "\">" + children + "</jov:Plane></jov:Planes>";
}

TEST(OstrelSurfaceReadTest, PlanesTakeTheirFieldsAndModes)
{
    // PlotByLayer set to true gives mode 2 even though Plot is false. Only when it is false does
    // Plot decide, and "false" there gives mode 1. With neither element the mode is 0.
    const struct {
        const char* what;
        std::string children;
        int plotMode;
    } cases[] = {
        {"defaults", "", 0},
        {"by layer wins", "<jov:PlotByLayer>true</jov:PlotByLayer><jov:Plot>false</jov:Plot>", 2},
        {"not plotted", "<jov:PlotByLayer>false</jov:PlotByLayer><jov:Plot>false</jov:Plot>", 1},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read(false, 2, 3);
        read.Read(OstrelPlaneXml("<jov:Name>Pad</jov:Name>" + entry.children));
        ASSERT_EQ(read.listener.planes.size(), 1u) << entry.what;
        const DexPlane& plane = *read.listener.planes[0];
        EXPECT_EQ(Utf8(plane.GetName()), "Pad");
        EXPECT_EQ(plane.GetPlotMode(), entry.plotMode) << entry.what;
        // One foot, the document's unit.
        EXPECT_NEAR(plane.GetGridInterval(), 0.3048, 1e-12) << entry.what;
    }
}

TEST(OstrelSurfaceReadTest, PlanesWithoutANameAreAbandonedAndBoundariesNeedEarlierPoints)
{
    {
        OstrelPlanReader read;
        // Losing the first plane must not stop the reading: PLN2 comes after it and still arrives,
        // as the only one.
        read.Read(OstrelPlaneXml("<jov:Active>false</jov:Active>") + OstrelPlaneXml("<jov:Name>B</jov:Name>", "PLN2"));
        ASSERT_EQ(read.listener.planes.size(), 1u);
        EXPECT_EQ(Utf8(read.listener.planes[0]->GetName()), "B");
    }
    {
        OstrelPlanReader read;
        // The boundary comes before its point. The plane is kept and only the vertex is lost, with
        // a message that names the polyline O and the point's id.
        read.Read(OstrelPlaneXml("<jov:Name>B</jov:Name><jov:Boundary><jov:Name>O</jov:Name>"
                                 "<jov:PointRef idRef=\"DPT1\"/></jov:Boundary>") +
                  "<jov:PlanEntities>" + OstrelDesignPointXml("DPT1", "A") + "</jov:PlanEntities>");
        ASSERT_EQ(read.listener.planes.size(), 1u);
        EXPECT_EQ(read.Messages(),
                  std::vector<std::string>{"Polyline O: point DPT1 not found, the vertex is left out"});
    }
    {
        OstrelPlanReader read;
        // The same two parts the other way round: DPT1 is known when the boundary is read, so the
        // vertex is kept and nothing is reported.
        read.Read("<jov:PlanEntities>" + OstrelDesignPointXml("DPT1", "A") + "</jov:PlanEntities>" +
                  OstrelPlaneXml("<jov:Name>B</jov:Name><jov:Boundary><jov:Name>O</jov:Name>"
                                 "<jov:PointRef idRef=\"DPT1\"/></jov:Boundary>"));
        ASSERT_EQ(read.listener.planes.size(), 1u);
        ASSERT_TRUE(read.listener.planes[0]->GetBoundary());
        EXPECT_EQ(read.listener.planes[0]->GetBoundary()->GetReferenceCount(), 1);
        EXPECT_TRUE(read.Messages().empty());
    }
}

// ---- calibrations and block definitions ----

std::string OstrelCalibrationNumbers(int count, const std::string& first = "1")
{
    // Only the first number can be chosen; the rest count up from 2. With a count of 40 the last
    // number is 40, which lets a test tell from the value where it landed in the table.
    std::string text = first;
    for (int i = 1; i < count; ++i) {
        text += " " + std::to_string(i + 1);
    }
    return text;
}

TEST(OstrelSurfaceReadTest, TransmitterDataTables)
{
    // A table takes exactly forty numbers, and one fewer or one more is refused. Values are cut to
    // sixteen bits: 70000 - 65536 = 4464. For the refused rows the number in "first" is not looked
    // at.
    const struct {
        const char* what;
        std::string numbers;
        std::int16_t first;
        std::vector<std::string> messages;
    } cases[] = {
        {"forty numbers", OstrelCalibrationNumbers(40), 1, {}},
        {"low sixteen bits", OstrelCalibrationNumbers(40, "70000"), 4464, {}},
        {"thirty-nine", OstrelCalibrationNumbers(39), 1, {"Transmitter data is not well formatted"}},
        {"forty-one", OstrelCalibrationNumbers(41), 1, {"Transmitter data is not well formatted"}},
    };
    for (const auto& entry : cases) {
        OstrelPlanReader read;
        read.Read("<jov:EquipmentCalibrations><jov:ZelvioTransmitterData id=\"TXD1\"><jov:CalibrationData>" +
                  entry.numbers + "</jov:CalibrationData></jov:ZelvioTransmitterData></jov:EquipmentCalibrations>");
        EXPECT_EQ(read.Messages(), entry.messages) << entry.what;
        if (entry.messages.empty()) {
            ASSERT_EQ(read.listener.data_.size(), 1u) << entry.what;
            EXPECT_EQ(read.listener.data_[0]->GetCalibrationValue(0, 0), entry.first) << entry.what;
            // The table has four rows of ten, filled row by row: row 3, column 9 is index 3 * 10 +
            // 9 = 39, the fortieth number.
            EXPECT_EQ(read.listener.data_[0]->GetCalibrationValue(3, 9), 40) << entry.what;
        }
    }
}

TEST(OstrelSurfaceReadTest, CalibrationsLinkInformationsListedAfterThem)
{
    OstrelPlanReader read;
    // A chain of two forward references: the calibration names TXI1 and TXI1 names TXD1, and each
    // target is listed after the element that needs it. Both links have to be filled in before the
    // checks below.
    read.Read("<jov:EquipmentCalibrations>"
              "<jov:ZelvioCalibration id=\"TXC1\" default=\"true\"><jov:Name>C</jov:Name>"
              "<jov:TransmitterInfo idRef=\"TXI1\"/></jov:ZelvioCalibration>"
              "<jov:ZelvioTransmitterInfo id=\"TXI1\"><jov:Data idRef=\"TXD1\"/><jov:Channel>3</jov:Channel>"
              "</jov:ZelvioTransmitterInfo>"
              "<jov:ZelvioTransmitterData id=\"TXD1\"><jov:SerialNumber>X1</jov:SerialNumber>"
              "</jov:ZelvioTransmitterData></jov:EquipmentCalibrations>");
    ASSERT_EQ(read.listener.calibrations.size(), 1u);
    const DexZelvioCalibration& calibration = *read.listener.calibrations[0];
    EXPECT_TRUE(calibration.IsDefault());
    ASSERT_EQ(calibration.GetTransmitterInfoCount(), 1);
    const auto info = calibration.GetTransmitterInfo(0);
    EXPECT_EQ(info->GetChannel(), 3);
    ASSERT_TRUE(info->GetData());
    EXPECT_EQ(Utf8(info->GetData()->GetSerialNumber()), "X1");
}

TEST(OstrelSurfaceReadTest, BlockDefinitionsKeepTheirReferencePointAndMustClose)
{
    {
        OstrelPlanReader read(false, 2, 3);
        // The polyline inside the block refers to DPT1, which follows it in the same definition,
        // and the reference is still resolved. A plane boundary that comes before its point loses
        // the vertex instead.
        read.Read("<jov:BlockDefinitions><jov:BlockDefinition id=\"BLK1\"><jov:Name>Tree</jov:Name>"
                  "<jov:RefPoint><jov:X>10</jov:X><jov:Y>20</jov:Y><jov:Z>3</jov:Z></jov:RefPoint>"
                  "<jov:Objects>" +
                  std::string("<jov:BlockPolyline id=\"POL1\"><jov:Name>L</jov:Name><jov:PointRef idRef=\"DPT1\"/>"
                              "</jov:BlockPolyline><jov:BlockDesignPoint id=\"DPT1\"><jov:Station>") +
                  test::OstrelStationBody("P", 1, 1) +
                  "</jov:Station></jov:BlockDesignPoint></jov:Objects></jov:BlockDefinition>"
                  "</jov:BlockDefinitions><jov:PlanEntities><jov:BlockInsert id=\"INS1\"><jov:Block idRef=\"BLK1\"/>"
                  "<jov:Station>" +
                  test::OstrelStationBody("I", 0, 0) + "</jov:Station></jov:BlockInsert></jov:PlanEntities>");
        ASSERT_EQ(read.listener.blocks.size(), 1u);
        const DexBlockDefinition& block = *read.listener.blocks[0];
        EXPECT_EQ(Utf8(block.GetName()), "Tree");
        // The reference point keeps the numbers of the document: 10 stays 10, although a reader
        // with the same arguments turns the coordinates of a surface from feet into metres.
        EXPECT_DOUBLE_EQ(block.GetRefPoint().X, 10);
        EXPECT_DOUBLE_EQ(block.GetRefPoint().Y, 20);
        ASSERT_EQ(block.GetObjectCount(), 2);
        // Objects keep their document order, so the polyline is at index 0 and the point at index
        // 1.
        auto* line = dynamic_cast<DexPolyLine*>(block.GetObject(0).get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetReferenceCount(), 1);
        EXPECT_TRUE(read.Messages().empty());
        ASSERT_EQ(read.listener.objects.size(), 1u);
        auto* insert = dynamic_cast<DexBlockInsert*>(read.listener.objects[0].get());
        ASSERT_NE(insert, nullptr);
        // The insert shares the definition that the listener holds; it does not get a copy.
        EXPECT_EQ(insert->GetBlockDefinition(), read.listener.blocks[0]);
    }
    {
        // The objects of a refused definition are gone: a later reference to
        // one of them, in the next document of the same reader, does not
        // resolve to the destroyed point.
        OstrelPlanReader read;
        read.listener.refused.insert("block");
        read.Read("<jov:BlockDefinitions><jov:BlockDefinition id=\"BLK1\"><jov:Name>A</jov:Name><jov:Objects>"
                  "<jov:BlockDesignPoint id=\"DPT1\"><jov:Station>" +
                  test::OstrelStationBody("P", 1, 1) +
                  "</jov:Station></jov:BlockDesignPoint></jov:Objects></jov:BlockDefinition></jov:BlockDefinitions>");
        // A second Read() on the same reader, so ids remembered from the first document could
        // still be found here. DPT1 must not be among them, because its point went with the
        // refused block.
        read.Read("<jov:PlanEntities><jov:Polyline id=\"POL1\"><jov:Name>L</jov:Name><jov:PointRef idRef=\"DPT1\"/>"
                  "</jov:Polyline></jov:PlanEntities>");
        // Messages add up over both documents: the first comes from the refused block, the second
        // from the polyline.
        EXPECT_EQ(read.Messages(),
                  (std::vector<std::string>{"Block definition BLK1 not added",
                                            "Polyline L: point DPT1 not found, the vertex is left out"}));
        EXPECT_TRUE(read.listener.blocks.empty());
        auto* line = read.listener.Object<DexPolyLine>(0);
        ASSERT_NE(line, nullptr);
        // The polyline itself arrives; it has merely lost its only vertex.
        EXPECT_EQ(line->GetReferenceCount(), 0);
    }
    {
        OstrelPlanReader read;
        // BLK2 starts while BLK1 is still open. That ends the read with a failure and neither
        // definition is handed over; the message gives the name A, where a refusal gives the id.
        EXPECT_NE(read.Read("<jov:BlockDefinitions><jov:BlockDefinition id=\"BLK1\"><jov:Name>A</jov:Name>"
                            "<jov:BlockDefinition id=\"BLK2\"/></jov:BlockDefinition></jov:BlockDefinitions>"),
                  result_code::Success);
        EXPECT_EQ(read.Messages(), std::vector<std::string>{"Block definition A not closed"});
        EXPECT_TRUE(read.listener.blocks.empty());
    }
}

} // namespace
} // namespace jov::ie
