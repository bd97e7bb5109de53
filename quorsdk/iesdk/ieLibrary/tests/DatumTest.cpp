#include "ieObjects/IEDatum.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cfloat>

namespace {

using namespace jov::ie::cs_utils;
using jov_text::CJovStringW;

TEST(DatumTest, EllipsoidDerivedValues)
{
    DexEllipsoidDefinition wgs;
    wgs.A = 6378137.0;
    wgs.ParamType = DexEllipsoidDefinition::ptInvF;
    wgs.InvF = 298.257223563;
    EXPECT_DOUBLE_EQ(wgs.GetSemiMinorAxis(), 6356752.314245179);
    EXPECT_DOUBLE_EQ(wgs.GetEccentricity(), 0.08181919084262149);
    EXPECT_EQ(wgs.GetInverseFlattening(), 298.257223563);

    DexEllipsoidDefinition sphere;
    sphere.A = 6371000.0;
    sphere.ParamType = DexEllipsoidDefinition::ptE;
    EXPECT_EQ(sphere.GetInverseFlattening(), DBL_MAX);
    EXPECT_EQ(sphere.GetSemiMinorAxis(), 6371000.0);
    sphere.ParamType = DexEllipsoidDefinition::ptB;
    sphere.B = 6371000.0;
    EXPECT_EQ(sphere.GetInverseFlattening(), DBL_MAX);
    EXPECT_EQ(sphere.GetEccentricity(), 0.0);

    DexEllipsoidDefinition flat;
    flat.A = 6378137.0;
    flat.ParamType = DexEllipsoidDefinition::ptInvF;
    EXPECT_EQ(flat.GetSemiMinorAxis(), 0.0);
    EXPECT_EQ(flat.GetEccentricity(), 1.0);
    flat.A = 0.0;
    EXPECT_EQ(flat.GetEccentricity(), DBL_MAX);

    DexEllipsoidDefinition byE;
    byE.A = 100.0;
    byE.ParamType = DexEllipsoidDefinition::ptE;
    byE.E = 0.6;
    EXPECT_DOUBLE_EQ(byE.GetSemiMinorAxis(), 80.0);
    EXPECT_DOUBLE_EQ(byE.GetInverseFlattening(), 5.0);
    EXPECT_EQ(byE.GetEccentricity(), 0.6);
    byE.E = 1.0;
    EXPECT_EQ(byE.GetSemiMinorAxis(), 0.0);
    EXPECT_EQ(byE.GetInverseFlattening(), 1.0);
}

TEST(DatumTest, DefaultTransformation)
{
    const DexDatumTransformation t;
    EXPECT_EQ(t.GetParameterKind(), 0);
    EXPECT_EQ(t.GetDatumToFrom(), CJovStringW(u"WGS84"));
    EXPECT_EQ(t.GetDistanceUnits(), 0);
    EXPECT_EQ(t.GetAngleUnits(), 5);
    EXPECT_EQ(t.GetScaleUnits(), 1);
    EXPECT_EQ(t.GetLatLonUnits(), 3);
    EXPECT_FALSE(t.HasBoundaries());
    EXPECT_EQ(t.GetBoundaries().CoordinateKind, ckGeographic);
    EXPECT_EQ(t.GetHelmert().Scale, 1.0);
    EXPECT_EQ(t.GetCustom().DataFile.GetDataFolderSuffix(), CJovStringW(u".extdata\\CSRefID\\DatumTransformation"));
    EXPECT_EQ(t.GetCorrectionTable(-1), nullptr);
}

TEST(DatumTest, BlockSettersChooseTheKind)
{
    DexDatumTransformation t;
    t.SetHelmertTimeDependent({});
    EXPECT_EQ(t.GetParameterKind(), 2);
    t.SetCustom({});
    EXPECT_EQ(t.GetParameterKind(), 4);
    t.SetMolodenskyBLH({});
    EXPECT_EQ(t.GetParameterKind(), 5);
    t.SetBoundaries({1, 2, 3, 4, ckGrid});
    EXPECT_TRUE(t.HasBoundaries());
    EXPECT_EQ(t.GetBoundaries().CoordinateKind, ckGrid);
}

TEST(DatumTest, DefaultDatumAndActiveTransformation)
{
    DexDatum datum;
    ASSERT_TRUE(datum.GetEllipsoid());
    EXPECT_EQ(datum.GetEllipsoid()->ParamType, 3);
    EXPECT_EQ(datum.GetActiveIndex(), 0u);
    EXPECT_FALSE(datum.GetActiveTransformation());
    EXPECT_FALSE(datum.GetTransformation(-1));

    auto first = boost::make_shared<DexDatumTransformation>();
    auto second = boost::make_shared<DexDatumTransformation>();
    datum.AddTransformation(first);
    datum.AddTransformation(second);
    datum.SetActiveTransformation(second);
    EXPECT_EQ(datum.GetTransformationCount(), 2);
    EXPECT_EQ(datum.GetActiveTransformation(), second);

    auto third = boost::make_shared<DexDatumTransformation>();
    datum.SetActiveTransformation(third);
    EXPECT_EQ(datum.GetTransformationCount(), 3);
    EXPECT_EQ(datum.GetActiveIndex(), 2u);
    EXPECT_EQ(datum.GetActiveTransformation(), third);
}

TEST(DatumTest, CopyFromSharesWithoutClonerAndKeepsCatalogueCode)
{
    DexDatum source;
    source.SetName(u"ETRS89");
    source.SetCTCode(u"SRC");
    source.SetComment(u"c");
    source.AddTransformation(boost::make_shared<DexDatumTransformation>());
    DexDatum target;
    target.SetCTCode(u"DST");
    target.AddTransformation(boost::make_shared<DexDatumTransformation>());
    target.AddTransformation(boost::make_shared<DexDatumTransformation>());
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetCTCode(), CJovStringW(u"DST"));
    EXPECT_EQ(target.GetName(), CJovStringW(u"ETRS89"));
    EXPECT_EQ(target.GetComment(), CJovStringW(u"c"));
    EXPECT_EQ(target.GetEllipsoid(), source.GetEllipsoid());
    ASSERT_EQ(target.GetTransformationCount(), 1);
    EXPECT_EQ(target.GetTransformation(0), source.GetTransformation(0));

    DexDatum noEllipsoid;
    noEllipsoid.SetEllipsoid(nullptr);
    const auto kept = target.GetEllipsoid();
    target.CopyFrom(noEllipsoid, nullptr);
    EXPECT_EQ(target.GetEllipsoid(), kept);
}

TEST(DatumTest, NamingAMissingEllipsoidCreatesOne)
{
    DexDatum datum;
    datum.SetEllipsoid(nullptr);
    datum.SetEllipsoidName(u"GRS80");
    ASSERT_TRUE(datum.GetEllipsoid());
    EXPECT_EQ(datum.GetEllipsoid()->Name, CJovStringW(u"GRS80"));
    EXPECT_EQ(datum.GetEllipsoid()->ParamType, 3);
}

} // namespace
