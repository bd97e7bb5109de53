/*
 * Pins down what makes a grid's projection count as its own, when two projections are equal, and
 * which grid-to-ground values have been set. A new grid carries a projection without content of
 * its own, and editing it through GetProjection changes the answer of HasOwnProjection at once.
 * Equality is then probed against a default projection and against one with two parameters.
 */
#include "ieObjects/IEGrid.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <limits>

namespace {

using namespace jov::ie::cs_utils;
using jov_text::CJovStringW;

TEST(GridTest, OwnProjectionIgnoresUncomparedFields)
{
    DexGrid grid(u"UTM 33", scPredefined);
    EXPECT_EQ(grid.GetName(), CJovStringW(u"UTM 33"));
    EXPECT_EQ(grid.GetSource(), scPredefined);
    EXPECT_EQ(grid.GetAxes(), 18);
    EXPECT_FALSE(grid.HasOwnProjection());

    // None of these four edits counts, while the type set further down is enough by itself.
    grid.GetProjection().SetComment(u"note");
    grid.GetProjection().SetAxes(axEN);
    grid.GetProjection().SetCTCode(u"code");
    grid.GetProjection().AddDatum(boost::make_shared<DexDatum>());
    EXPECT_FALSE(grid.HasOwnProjection());

    grid.GetProjection().SetType(u"TransverseMercator");
    EXPECT_TRUE(grid.HasOwnProjection());
}

TEST(GridTest, ProjectionEquality)
{
    const DexProjection plain;
    EXPECT_EQ(plain.GetDistanceUnits(), 27);
    EXPECT_EQ(plain.GetAngleUnits(), 6);
    EXPECT_EQ(plain.GetScaleUnits(), 4);
    EXPECT_EQ(plain.GetLatLonUnits(), 6);
    EXPECT_EQ(plain.GetTable().DataFile.GetDataFolderSuffix(), CJovStringW(u".extdata\\CSRefID\\TableProjection"));

    DexProjection withParameters;
    withParameters.SetParameters({{u"k0", 0.9996, 6, 9}, {u"lon0", 15.0, 2, 9}});
    // Setting parameters leaves the definition at 2, as setting a table below leaves it at 1.
    EXPECT_EQ(withParameters.GetDefinition(), 2);
    EXPECT_NE(withParameters, plain);

    DexProjection shorter;
    shorter.SetParameters({{u"k0", 0.9996, 6, 9}});
    EXPECT_NE(withParameters, shorter);

    DexProjection nanValue;
    // NaN against 0.9996 passes as equal, so the values cannot be compared with a plain ==, under
    // which NaN differs from every number.
    nanValue.SetParameters({{u"k0", std::numeric_limits<double>::quiet_NaN(), 6, 9}, {u"lon0", 15.0, 2, 9}});
    EXPECT_EQ(withParameters, nanValue);

    DexProjection otherPrecision;
    // Only the last member of k0 differs, 8 against 9, and that is enough.
    otherPrecision.SetParameters({{u"k0", 0.9996, 6, 8}, {u"lon0", 15.0, 2, 9}});
    EXPECT_NE(withParameters, otherPrecision);

    DexProjection table;
    table.SetTable(ProjectionTable());
    EXPECT_EQ(table.GetDefinition(), 1);

    DexProjection withTable;
    withTable.AddCorrectionTable(CorrectionTable());
    EXPECT_NE(withTable, plain);
    EXPECT_EQ(withTable.GetCorrectionTable(-1), nullptr);
    EXPECT_NE(withTable.GetCorrectionTable(0), nullptr);
    EXPECT_FALSE(withTable.GetDatum(0));
}

TEST(GridTest, GridToGroundFlags)
{
    DexGrid2Ground g2g;
    EXPECT_EQ(g2g.GetScaleFactor(), 1.0);
    EXPECT_EQ(g2g.GetMapScaleFactor(), 1.0);
    EXPECT_FALSE(g2g.HasNorthing());
    // Setting a value marks it as present even when it is 0.0; the flag does not look at the
    // number.
    g2g.SetNorthing(0.0);
    EXPECT_TRUE(g2g.HasNorthing());
    EXPECT_FALSE(g2g.HasEasting());
    g2g.SetScaleFactor(1.5);
    EXPECT_FALSE(g2g.HasRotation());

    EXPECT_FALSE(g2g.HasOriginPoint());
    Grid2GroundOrigin origin;
    origin.North = 100.0;
    g2g.SetOriginPoint(origin);
    EXPECT_FALSE(g2g.HasOriginPoint()) << "north without east is no origin";
    origin.East = 200.0;
    origin.Name = u"O";
    g2g.SetOriginPoint(origin);
    EXPECT_TRUE(g2g.HasOriginPoint());
    EXPECT_EQ(g2g.GetOriginPoint().Name, CJovStringW(u"O"));
}

} // namespace
