// Regions: boundary, drawing, plot state, alignment boundings and surfaces.

#include "OstrelChildrenText.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IESurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jov::ie {
namespace {

using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelChildren;

// Lengths go in as metres and come out as feet: 1 / 0.3048 = 3.280839895.
constexpr int kRegionTestFeet = 2; // international feet

// The side is a plain int and is stored unchecked, so a case can pass a value that names no side,
// such as 5.
DexRegionBound MakeRegionTestBound(double station, const char* line, int side)
{
    DexRegionBound bound;
    bound.Station = station;
    bound.Line = Wide(line);
    bound.Side = side;
    return bound;
}

// Each row changes a new region, and both its text and its warnings must match in full. An element
// that is left out is thus tested as much as one that is written.
TEST(OstrelRegionTest, ChildrenAreWrittenOnlyWhenTheRegionHasThem)
{
    // The regions are given the addresses of these objects, so they must outlive the loop below.
    DexAlignment alignment;
    DexLayer layer;
    DexSurface upper;
    DexSurface lower;
    // Even a region as created writes its name and type. Type 9 gives this same text, and only the
    // warning tells the two apart.
    const std::string kHead = "<jov:Name>R</jov:Name><jov:TypeRegion>unknown</jov:TypeRegion>";
    const struct {
        const char* what;
        std::function<void(DexRegion&)> change;
        std::string expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as created", [](DexRegion&) {}, kHead, {}},
        {"stockpile", [](DexRegion& r) { r.SetRegionType(5); },
         "<jov:Name>R</jov:Name><jov:TypeRegion>stockpile</jov:TypeRegion>", {}},
        {"unknown type", [](DexRegion& r) { r.SetRegionType(9); }, kHead, {"Unknown region type (9)"}},
        {"vertices",
         [](DexRegion& r) {
             // Coordinates are scaled and the bulge is not: 3 / 0.3048 gives 9.842519685, while
             // 0.5 stays 0.500000000. A bulge of 0 is still written.
             r.AddVertex(DexPositionWithBulge(1, 2, 3, 0.5));
             r.AddVertex(DexPositionWithBulge(4, 5, 6, 0));
         },
         kHead + "<jov:Vertices><jov:Vertex><jov:X>3.280839895</jov:X><jov:Y>6.561679790</jov:Y>"
                 "<jov:Z>9.842519685</jov:Z><jov:Bulge>0.500000000</jov:Bulge></jov:Vertex>"
                 "<jov:Vertex><jov:X>13.123359580</jov:X><jov:Y>16.404199475</jov:Y><jov:Z>19.685039370</jov:Z>"
                 "<jov:Bulge>0.000000000</jov:Bulge></jov:Vertex></jov:Vertices>",
         {}},
        {"not plotted", [](DexRegion& r) { r.SetPlot(1); }, kHead + "<jov:Plot>false</jov:Plot>", {}},
        {"plotted by layer", [](DexRegion& r) { r.SetPlot(2); },
         kHead + "<jov:PlotByLayer>true</jov:PlotByLayer>", {}},
        {"other plot state", [](DexRegion& r) { r.SetPlot(3); }, kHead, {}},
        {"alignment without boundings", [&](DexRegion& r) { r.SetAlignment(&alignment); },
         kHead + "<jov:AlignmentRef idRef=\"ALM1\"></jov:AlignmentRef>", {}},
        {"start bounding at station 0 on the left",
         [&](DexRegion& r) {
             // The bounding is a child of the alignment reference and depends on it: a later row
             // sets a bound alone and gets just the head.
             r.SetAlignment(&alignment);
             // Station 0 and an empty line are both left out, so the side is all that remains in
             // the bounding.
             r.SetBound(true, MakeRegionTestBound(0, "", DexRegionBound::SideLeft));
         },
         kHead + "<jov:AlignmentRef idRef=\"ALM1\"><jov:StartBounding><jov:Side>left</jov:Side>"
                 "</jov:StartBounding></jov:AlignmentRef>",
         {}},
        {"both boundings, one of an unknown side",
         [&](DexRegion& r) {
             r.SetAlignment(&alignment);
             // The end is set first, yet the start is written first. Side 5 costs this bounding
             // its Side element and adds a warning, but station 10 still comes out as 32.808399.
             r.SetBound(false, MakeRegionTestBound(10, "CL", 5));
             r.SetBound(true, MakeRegionTestBound(2, "", DexRegionBound::SideBoth));
         },
         kHead + "<jov:AlignmentRef idRef=\"ALM1\"><jov:StartBounding><jov:Station>6.561680</jov:Station>"
                 "<jov:Side>both</jov:Side></jov:StartBounding><jov:EndBounding>"
                 "<jov:Station>32.808399</jov:Station><jov:Line>CL</jov:Line></jov:EndBounding></jov:AlignmentRef>",
         {"Unknown road side type (5)"}},
        {"boundings without an alignment",
         [](DexRegion& r) { r.SetBound(true, MakeRegionTestBound(2, "CL", DexRegionBound::SideRight)); }, kHead,
         {}},
        {"layer, surfaces and not discoverable",
         [&](DexRegion& r) {
             r.SetLayer(&layer);
             // True picks the lower surface. Ids are numbered as the references are written, and
             // the upper one comes first, so it gets SUR1 although it is set last.
             r.SetSurface(true, &lower);
             r.SetSurface(false, &upper);
             // The element shows up just for false: the rows that leave the flag alone have none.
             r.SetDiscoverable(false);
         },
         kHead + "<jov:Layer idRef=\"LAY1\"/><jov:UpperSurface idRef=\"SUR1\"/><jov:LowerSurface idRef=\"SUR2\"/>"
                 "<jov:Discoverable>false</jov:Discoverable>",
         {}},
        {"area drawing", [](DexRegion& r) {
             auto properties = std::make_unique<DexDrawAreaProperties>();
             // The low byte leads in the text, so 0x0000ff becomes ff0000. Fill style and
             // transparency are not set here, and each is written as undefined.
             properties->SetColor(0x0000ff);
             r.SetDrawProperties(std::move(properties));
         },
         kHead + "<jov:AreaDrawProperties><jov:FloodColor>ff0000</jov:FloodColor>"
                 "<jov:FillStyleUndefined>true</jov:FillStyleUndefined>"
                 "<jov:FillTransparencyUndefined>true</jov:FillTransparencyUndefined></jov:AreaDrawProperties>", {}},
        {"drawing with nothing to write",
         [](DexRegion& r) { r.SetDrawProperties(std::make_unique<DexDrawAreaProperties>()); }, kHead, {}},
    };
    for (const auto& c : cases) {
        DexRegion region;
        region.SetName(Wide("R"));
        c.change(region);
        // Made before the write, so that it is there to catch the warnings of this row.
        OstrelTestLogger logger;
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteRegion(region); }, kRegionTestFeet),
                  c.expected)
            << c.what;
        EXPECT_EQ(logger.Texts(), c.warnings) << c.what;
    }
}

TEST(OstrelRegionTest, AMissingBoundingWritesNothing)
{
    // This region was given no bounds. False asks for the end bounding, and the writer must cope
    // with its absence without leaving an empty element.
    DexRegion region;
    EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WriteRegionBounding(region, false); }), "");
}

} // namespace
} // namespace jov::ie
