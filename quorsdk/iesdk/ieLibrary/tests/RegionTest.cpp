/*
 * Checks a region's defaults, its vertices, the bounds and surfaces chosen by a true or false
 * side, and copying. The region owns its vertices, bounds and drawing properties but merely points
 * at surfaces and alignments. The tests use made-up addresses for those, which works because they
 * are stored and compared, never followed.
 */
#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IERegion.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(RegionTest, NewRegionDefaults)
{
    DexRegion region;
    EXPECT_EQ(region.GetRegionType(), 0);
    EXPECT_EQ(region.GetPlot(), 0);
    // The one flag here that starts as true; code that builds a region must clear it explicitly.
    EXPECT_TRUE(region.IsDiscoverable());
    EXPECT_EQ(region.GetVertexCount(), 0);
    EXPECT_FALSE(region.HasBound(true));
    EXPECT_FALSE(region.HasBound(false));
    EXPECT_FALSE(region.HasSurface(true));
    EXPECT_FALSE(region.HasSurface(false));
    EXPECT_FALSE(region.HasAlignment());
    EXPECT_EQ(region.GetObjectType(), 12);
    EXPECT_EQ(region.GetDrawProperties(), nullptr);
}

TEST(RegionTest, VertexOutOfRangeIsTheZeroVertexAndOneReport)
{
    DexRegion region;
    region.AddVertex(DexPositionWithBulge(5, 6, 7, 0.5));
    const int before = CountLogLines("DBGCHK");
    // The getter returns a reference, so a bad index still needs a real object behind it: a vertex
    // of zeros, with one report logged.
    const DexPositionWithBulge& vertex = region.GetVertex(1);
    EXPECT_EQ(CountLogLines("DBGCHK"), before + 1);
    EXPECT_EQ(vertex.X, 0);
    EXPECT_EQ(vertex.Y, 0);
    EXPECT_EQ(vertex.Z, 0);
    EXPECT_EQ(vertex.Bulge, 0);
    EXPECT_EQ(region.GetVertex(0).Bulge, 0.5);
}

TEST(RegionTest, BoundsAndSurfacesBySide)
{
    DexRegion region;
    DexRegionBound first{10, u"L1", DexRegionBound::SideLeft};
    DexRegionBound second{20, u"L2", DexRegionBound::SideBoth};
    region.SetBound(true, first);
    // There is one bound per side, so the second call replaces station, line and side together.
    region.SetBound(true, second);
    ASSERT_TRUE(region.HasBound(true));
    EXPECT_EQ(region.GetBound(true)->Station, 20);
    EXPECT_EQ(region.GetBound(true)->Line, CJovStringW(u"L2"));
    EXPECT_EQ(region.GetBound(true)->Side, DexRegionBound::SideBoth);
    EXPECT_FALSE(region.HasBound(false));

    auto* lower = reinterpret_cast<DexSurface*>(0x10);
    // The address points at no object, so this would crash if the region ever deleted its surface.
    region.SetSurface(true, lower);
    EXPECT_TRUE(region.HasSurface(true));
    EXPECT_FALSE(region.HasSurface(false));
    EXPECT_EQ(region.GetSurface(true), lower);
}

TEST(RegionTest, CopyWithoutClonerOwnsItsDrawingAndSharesReferences)
{
    auto source = std::make_unique<DexRegion>();
    source->SetId(u"r1");
    source->SetName(u"Cut 1");
    source->SetRegionType(1);
    source->SetPlot(2);
    source->SetDiscoverable(false);
    for (int i = 0; i < 3; ++i)
        source->AddVertex(DexPositionWithBulge(i, i, 0, 0.1 * i));
    // Only the false side gets a bound, which lets the copy show that a missing bound stays
    // missing.
    source->SetBound(false, DexRegionBound{5, u"", DexRegionBound::SideRight});
    auto properties = std::make_unique<DexDrawAreaProperties>();
    properties->SetColor(0xff);
    source->SetDrawProperties(std::move(properties));
    auto* alignment = reinterpret_cast<DexAlignment*>(0x20);
    source->SetAlignment(alignment);

    DexRegion copy;
    copy.CopyFrom(*source, nullptr);
    EXPECT_EQ(copy.GetId(), CJovStringW(u"r1"));
    EXPECT_EQ(copy.GetName(), CJovStringW(u"Cut 1"));
    EXPECT_EQ(copy.GetRegionType(), 1);
    EXPECT_EQ(copy.GetPlot(), 2);
    EXPECT_FALSE(copy.IsDiscoverable());
    ASSERT_EQ(copy.GetVertexCount(), 3);
    // 0.1 * 2 is computed in floating point, so the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(copy.GetVertex(2).Bulge, 0.2);
    EXPECT_FALSE(copy.HasBound(true));
    EXPECT_EQ(copy.GetBound(false)->Station, 5);
    EXPECT_EQ(copy.GetAlignment(), alignment);
    ASSERT_NE(copy.GetDrawProperties(), nullptr);
    EXPECT_NE(copy.GetDrawProperties(), source->GetDrawProperties());

    // With the source gone, the copy's color can be read only if it has its own drawing
    // properties.
    source.reset();
    // Starts at a value other than the expected one, so the check proves that GetColor wrote to
    // it.
    DexColor color = 0;
    EXPECT_TRUE(copy.GetDrawProperties()->GetColor(color));
    EXPECT_EQ(color, 0xffu);
}

} // namespace
