/*
 * Checks a coordinate system record built from optional parts (datum, grid, geoid, localization)
 * and plain values such as type, note and WKT code. The tests fix which states count as present,
 * what a copy takes over or leaves alone, and how a datum or geoid is built from model data.
 * Objects are created inside each test, so no state is shared and the tests can run in any order.
 */
#include "ieObjects/IECoordinateSystem.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <limits>

namespace {

using namespace jov::ie::cs_utils;
using jov::ie::DexLocalization;
using jov_text::CJovStringW;

// Type 4 is what a fresh record reports. The copy test below relies on it: copying from a default
// record takes the type back to 4.
TEST(CoordinateSystemTest, Defaults)
{
    const DexCoordinateSystemInfo cs;
    EXPECT_EQ(cs.GetTypeCS(), 4);
    EXPECT_FALSE(cs.HasDatum());
    EXPECT_FALSE(cs.HasGrid());
    EXPECT_FALSE(cs.HasGeoid());
    EXPECT_FALSE(cs.GetLocalization());
    EXPECT_FALSE(cs.HasGrid2Ground());
    EXPECT_FALSE(cs.GetNote().has_value());
    EXPECT_TRUE(cs.GetOgcWktCode().IsEmpty());
}

TEST(CoordinateSystemTest, GridToGroundCountsOnlyRealChanges)
{
    // NaN stands for "no value" here, so passing it to a setter must not make the ground settings
    // count as present.
    const auto kNaN = std::numeric_limits<double>::quiet_NaN();
    DexCoordinateSystemInfo cs;
    cs.GetGrid2Ground().SetRotation(kNaN);
    cs.GetGrid2Ground().SetNorthing(0.0);
    cs.GetGrid2Ground().SetScaleFactor(kNaN);
    Grid2GroundOrigin origin;
    origin.North = 1.0;
    origin.East = 2.0;
    // An origin point alone changes nothing as long as no shift, scale or rotation goes with it,
    // even with non-zero coordinates.
    cs.GetGrid2Ground().SetOriginPoint(origin);
    EXPECT_FALSE(cs.HasGrid2Ground());

    // Pointers to the setters let one loop show that a single changed value is enough, whichever
    // of the six it is.
    const struct {
        void (DexGrid2Ground::*setter)(double);
        double value;
    } cases[] = {
        {&DexGrid2Ground::SetScaleFactor, 0.9996}, {&DexGrid2Ground::SetRotation, 1.0},
        {&DexGrid2Ground::SetNorthing, 5.0},      {&DexGrid2Ground::SetEasting, -5.0},
        {&DexGrid2Ground::SetElevation, 300.0},   {&DexGrid2Ground::SetMapScaleFactor, 1.1},
    };
    for (const auto& c : cases) {
        // A new record per case is needed: on a reused one the first change would keep
        // HasGrid2Ground true and hide a setter that has no effect.
        DexCoordinateSystemInfo changed;
        (changed.GetGrid2Ground().*c.setter)(c.value);
        EXPECT_TRUE(changed.HasGrid2Ground()) << c.value;
    }
}

// With a null cloner the parts are not duplicated: source and target end up pointing at the same
// datum, grid, geoid and localization.
TEST(CoordinateSystemTest, CopyFromWithoutClonerSharesParts)
{
    DexCoordinateSystemInfo source;
    source.SetId(u"cs1");
    source.SetName(u"Source");
    source.SetDefinition(2, boost::make_shared<DexDatum>(), boost::make_shared<DexGrid>(u"UTM"));
    source.SetGeoid(boost::make_shared<DexGeoid>());
    source.SetLocalization(boost::make_shared<DexLocalization>());
    source.SetNote(CJovStringW(u"note"));
    source.SetOgcWktCode(u"PROJCS[]");
    source.GetGrid2Ground().SetScaleFactor(0.9996);

    DexCoordinateSystemInfo target;
    // The name is set beforehand to show that CopyFrom leaves it alone, although it does take the
    // id.
    target.SetName(u"Target");
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetName(), CJovStringW(u"Target"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"cs1"));
    EXPECT_EQ(target.GetTypeCS(), 2);
    EXPECT_EQ(target.GetDatum(), source.GetDatum());
    EXPECT_EQ(target.GetGrid(), source.GetGrid());
    EXPECT_EQ(target.GetGeoid(), source.GetGeoid());
    EXPECT_EQ(target.GetLocalization(), source.GetLocalization());
    EXPECT_EQ(target.GetNote(), source.GetNote());
    EXPECT_EQ(target.GetOgcWktCode(), CJovStringW(u"PROJCS[]"));
    EXPECT_EQ(target.GetGrid2Ground().GetScaleFactor(), 0.9996);

    const auto datum = target.GetDatum();
    // The default source has no datum, so the target keeps the one it had. The type is a plain
    // value and is overwritten, from 2 to 4.
    target.CopyFrom(DexCoordinateSystemInfo(), nullptr);
    EXPECT_EQ(target.GetDatum(), datum) << "a part the source lacks stays";
    EXPECT_EQ(target.GetTypeCS(), 4);

    // The copying constructor follows the same rule as CopyFrom: the grid is shared and the name
    // stays empty.
    const DexCoordinateSystemInfo constructed(source, nullptr);
    EXPECT_EQ(constructed.GetGrid(), source.GetGrid());
    EXPECT_TRUE(constructed.GetName().IsEmpty());
}

TEST(CoordinateSystemTest, DatumAndGeoidFromModels)
{
    DexCoordinateSystemInfo cs;
    DexDatum model;
    model.SetName(u"ETRS89");
    cs.SetDatum(model);
    ASSERT_TRUE(cs.HasDatum());
    EXPECT_EQ(cs.GetDatum()->GetName(), CJovStringW(u"ETRS89"));
    EXPECT_EQ(cs.GetDatum()->GetEllipsoid(), model.GetEllipsoid());
    // A default model carries no datum, so setting it removes the present one instead of storing
    // an empty part.
    cs.SetDatum(DexDatum());
    EXPECT_FALSE(cs.HasDatum());

    cs.SetGeoidFile(u"ggf", u"EGM96", u"C:\\geoids\\egm96.ggf");
    ASSERT_TRUE(cs.HasGeoid());
    EXPECT_EQ(cs.GetGeoid()->GetName(), CJovStringW(u"EGM96"));
    EXPECT_EQ(cs.GetGeoid()->GetGeoidKind(), 0);
    EXPECT_EQ(cs.GetGeoid()->GetRegionalGeoid().Type, CJovStringW(u"ggf"));
    EXPECT_EQ(cs.GetGeoid()->GetRegionalGeoid().GetFileName(), CJovStringW(u"C:\\geoids\\egm96.ggf"));
    // An empty geoid name clears the geoid, even though a type and a file are given.
    cs.SetGeoidFile(u"ggf", CJovStringW(), u"x.ggf");
    EXPECT_FALSE(cs.HasGeoid());
}

TEST(CoordinateSystemTest, IsGeographicOnlyForLatLonHeight)
{
    for (int type = 0; type <= 5; ++type) {
        DexCoordinateSystemInfo cs;
        cs.SetTypeCS(type);
        EXPECT_EQ(cs.IsGeographic(), type == 1) << type;
    }
}

} // namespace
