// Sloped design planes: what is written at its default and what is not.

#include "OstrelChildrenText.h"

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <string>

namespace jov::ie {
namespace {

using test::OstrelTestLogger;
using test::Wide;
using test::WriteOstrelChildren;

constexpr int kPlaneTestFeet = 2; // international feet

// "jov:Point" of a plane whose own point was never set.
std::string UnsetPlanePoint()
{
    const std::string neh = WriteOstrelChildren([](OstrelXmlElemWriter& w) { w.WritePositionNEH(DexPlane().GetPoint()); });
    return "<jov:Point>" + neh + "</jov:Point>";
}

TEST(OstrelPlaneTest, OnlyValuesOffTheirDefaultsAreWritten)
{
    DexLayer layer;
    DexDesignPoint reference;
    const std::string name = "<jov:Name>P</jov:Name>";
    const std::string point = UnsetPlanePoint();
    const struct {
        const char* what;
        std::function<void(DexPlane&)> change;
        std::string expected;
    } cases[] = {
        {"as created", [](DexPlane&) {}, name + point},
        {"a reference point", [&](DexPlane& p) { p.SetPointRef(&reference); },
         name + "<jov:PointRef idRef=\"DPT1\"/>"},
        {"grid interval 1.0", [](DexPlane& p) { p.SetGridInterval(1.0); }, name + point},
        {"grid intervals 1.5", [](DexPlane& p) {
             p.SetGridInterval(1.5);
             p.SetGridIntervalCross(1.5);
         },
         name + point + "<jov:GridInterval>4.921260</jov:GridInterval>"
                        "<jov:GridIntervalCross>4.921260</jov:GridIntervalCross>"},
        {"falling, not active, not valid, grid hidden",
         [](DexPlane& p) {
             p.SetElevationMode(1);
             p.SetActive(false);
             p.SetValid(false);
             p.SetGridVisible(false);
         },
         name + point + "<jov:ConstantElevation>false</jov:ConstantElevation><jov:Active>false</jov:Active>"
                        "<jov:Valid>false</jov:Valid><jov:GridVisible>false</jov:GridVisible>"},
        {"cut/fill ratio and extra volume",
         [](DexPlane& p) {
             p.SetCutFillRatio(1.25);
             p.SetExtraImportVolume(0);
         },
         name + point + "<jov:CutFillRatio>1.250000</jov:CutFillRatio>"},
        {"plot state 0", [](DexPlane& p) { p.SetPlotMode(0); }, name + point},
        {"plot state 1", [](DexPlane& p) { p.SetPlotMode(1); }, name + point + "<jov:Plot>false</jov:Plot>"},
        {"plot state 2", [](DexPlane& p) { p.SetPlotMode(2); },
         name + point + "<jov:PlotByLayer>true</jov:PlotByLayer>"},
        {"plot state 3", [](DexPlane& p) { p.SetPlotMode(3); }, name + point},
        {"a layer", [&](DexPlane& p) { p.SetLayer(&layer); }, name + point + "<jov:LayerRef idRef=\"LAY1\"/>"},
        {"created in the year 3000", [](DexPlane& p) { p.SetTime(CTime(32503680000)); }, name + point},
        {"created in 2024", [](DexPlane& p) { p.SetTime(CTime(1709278200)); },
         name + point + "<jov:CreationTime>2024-03-01T07:30:00Z</jov:CreationTime>"},
        {"an empty description", [](DexPlane& p) { p.SetDescription(Wide("")); }, name + point},
        {"a one-blank description", [](DexPlane& p) { p.SetDescription(Wide(" ")); },
         name + point + "<jov:Description> </jov:Description>"},
        {"grid drawing with nothing to write",
         [](DexPlane& p) {
             p.SetGridDrawProperties(std::make_unique<DexDrawAreaProperties>());
             p.SetMainfallGridLineStyle(std::make_unique<DexDrawLineProperties>());
         },
         name + point},
    };
    test::OstrelZonePin zone("UTC");
    for (const auto& c : cases) {
        DexPlane plane;
        plane.SetName(Wide("P"));
        c.change(plane);
        OstrelTestLogger logger;
        EXPECT_EQ(WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WritePlane(plane); }, kPlaneTestFeet), c.expected)
            << c.what;
        EXPECT_TRUE(logger.Texts().empty()) << c.what;
    }
}

TEST(OstrelPlaneTest, TheBoundaryIsWrittenAsAPolylineBeforeThePoint)
{
    auto boundary = boost::make_shared<DexPolyLine>(false);
    boundary->SetName(Wide("B"));
    DexStation vertex(DexStation::DefaultPointFlags, 2);
    vertex.Set(1.0, 2.0, 3.0);
    boundary->AddVertex(vertex, false);
    DexPlane plane;
    plane.SetName(Wide("P"));
    plane.SetBoundary(boundary);
    const std::string polyline =
        WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WritePolyline(*boundary); });
    const std::string text = WriteOstrelChildren([&](OstrelXmlElemWriter& w) { w.WritePlane(plane); });
    // Each document numbers its stations from 1, so the boundary's ids match.
    EXPECT_EQ(text, "<jov:Name>P</jov:Name><jov:Boundary>" + polyline + "</jov:Boundary>" + UnsetPlanePoint());
}

} // namespace
} // namespace jov::ie
