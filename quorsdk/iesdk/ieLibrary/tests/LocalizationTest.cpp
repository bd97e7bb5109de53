/*
 * Checks a localization: its parameters, the scale and rotation worked out from them, its optional
 * datum, grid and geoid models, and its points. Models go in by reference and are stored only when
 * named, while points and their residuals are handed over as unique pointers. Copying then treats
 * the parts differently: points are duplicated and appended, models are shared with the source.
 */
#include "ieObjects/IELocalization.h"

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(LocalizationTest, Defaults)
{
    const DexLocalization loc;
    ASSERT_TRUE(loc.HasDatum());
    EXPECT_EQ(loc.GetDatum()->GetName(), CJovStringW(u"WGS84"));
    EXPECT_FALSE(loc.HasGrid());
    EXPECT_FALSE(loc.HasGeoid());
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(loc.GetParameter(i), 0.0) << i;
    // Both outputs start at -1.0, so the zeros prove that the call wrote them even with p and q
    // both 0.
    double rotation = -1.0, scale = -1.0;
    EXPECT_EQ(loc.GetScaleAndRotation(rotation, scale), 0.0);
    EXPECT_EQ(rotation, 0.0);
    EXPECT_EQ(scale, 0.0);
    EXPECT_EQ(loc.GetPoint(-1), nullptr);
    EXPECT_EQ(loc.GetPoint(0), nullptr);
}

// Scale is the length of the vector (p, q) and rotation its angle in radians, counted from 0 up to
// a full turn: 3 and 4 give 5 and about 0.927, while 0 and -1 give three quarters of a turn,
// 4.712, rather than -1.571. With keep set, p = 2 comes out as the fixed scale 1.0 instead of the
// length 2.
TEST(LocalizationTest, ScaleAndRotation)
{
    const struct {
        double p, q;
        bool keep;
        double fixed;
        double scale, rotation;
    } cases[] = {
        {0.0, -1.0, false, 1.0, 1.0, 4.71238898038469},
        {2.0, 0.0, true, 1.0, 1.0, 0.0},
        {3.0, 4.0, false, 1.0, 5.0, 0.9272952180016122},
        {-1.0, 0.0, false, 1.0, 1.0, 3.141592653589793},
    };
    for (const auto& c : cases) {
        DexLocalization loc;
        loc.SetParameter(DexLocalization::lpP, c.p);
        loc.SetParameter(DexLocalization::lpQ, c.q);
        loc.SetKeepScale1(c.keep, c.fixed);
        double rotation = 0.0, scale = 0.0;
        const double returned = loc.GetScaleAndRotation(rotation, scale);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.p << " " << c.q;
        EXPECT_DOUBLE_EQ(rotation, c.rotation) << c.p << " " << c.q;
        EXPECT_EQ(returned, rotation);
    }
}

TEST(LocalizationTest, ParameterIndexOutOfRange)
{
    DexLocalization loc;
    // Valid indexes are 0 to 14; a write outside them must not land on a neighbouring parameter.
    loc.SetParameter(15, 7.0);
    loc.SetParameter(-1, 7.0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(loc.GetParameter(i), 0.0);
    EXPECT_EQ(loc.GetParameter(15), 0.0);
    EXPECT_EQ(loc.GetParameter(-1), 0.0);
    loc.SetParameter(14, 3.0);
    EXPECT_EQ(loc.GetParameter(14), 3.0);
}

TEST(LocalizationTest, NamedModelsAreCopiedUnnamedClear)
{
    DexLocalization loc;
    cs_utils::DexDatum unnamed;
    loc.SetDatum(unnamed);
    // A new localization already has a datum, so the unnamed one has really removed it.
    EXPECT_FALSE(loc.HasDatum());
    cs_utils::DexGrid grid(u"UTM");
    loc.SetGrid(grid);
    ASSERT_TRUE(loc.HasGrid());
    EXPECT_EQ(loc.GetGrid()->GetName(), CJovStringW(u"UTM"));
    cs_utils::DexGeoid geoid;
    geoid.SetName(u"EGM");
    loc.SetGeoid(geoid);
    EXPECT_TRUE(loc.HasGeoid());
    loc.SetGeoid(cs_utils::DexGeoid());
    EXPECT_FALSE(loc.HasGeoid());
}

TEST(LocalizationTest, PointsOwnOptionalResiduals)
{
    DexLocalizationPoint point;
    EXPECT_EQ(point.GetResiduals(), nullptr);
    EXPECT_EQ(point.SetResiduals(std::make_unique<DexPosition3D>(1, 2, 3)), nullptr);
    // A null return means the residuals were taken; a non-null one means they were not, and the
    // first set stays.
    auto refused = point.SetResiduals(std::make_unique<DexPosition3D>(4, 5, 6));
    ASSERT_TRUE(refused) << "residuals are set once";
    EXPECT_EQ(point.GetResiduals()->X, 1.0);

    // Do not pair the flags by position: set as true, false, true they read back as false, true,
    // true. Point B in the copy test reads true, true, false after false, true, true, and both
    // results fit a setter that takes r first, then h and v.
    point.SetFlags(true, false, true);
    bool h = true, v = false, r = false;
    point.GetFlags(h, v, r);
    EXPECT_FALSE(h);
    EXPECT_TRUE(v);
    EXPECT_TRUE(r);

    DexLocalization loc;
    EXPECT_EQ(loc.AddPoint(nullptr), nullptr);
    EXPECT_EQ(loc.GetPointCount(), 0);
}

TEST(LocalizationTest, CopyFromAppendsPointsAndSharesParts)
{
    DexLocalization source;
    source.SetName(u"Site");
    source.SetGeoidName(u"G");
    source.SetKeepScale1(true, 1.0001);
    source.SetParameter(DexLocalization::lpA0, 2.5);
    source.SetGrid(cs_utils::DexGrid(u"UTM"));
    cs_utils::DexGeoid geoid;
    geoid.SetName(u"EGM");
    source.SetGeoid(geoid);
    for (int i = 0; i < 2; ++i) {
        auto point = std::make_unique<DexLocalizationPoint>();
        point->SetName(i == 0 ? u"A" : u"B");
        point->SetFlags(false, true, i == 1);
        if (i == 1)
            point->SetResiduals(std::make_unique<DexPosition3D>(0.01, 0.02, 0.03));
        source.AddPoint(std::move(point));
    }

    DexLocalization target;
    target.AddPoint(std::make_unique<DexLocalizationPoint>());
    target.CopyFrom(source, nullptr);
    ASSERT_EQ(target.GetPointCount(), 3);
    EXPECT_EQ(target.GetPoint(1)->GetName(), CJovStringW(u"A"));
    EXPECT_EQ(target.GetPoint(1)->GetResiduals(), nullptr);
    ASSERT_NE(target.GetPoint(2)->GetResiduals(), nullptr);
    EXPECT_NE(target.GetPoint(2)->GetResiduals(), source.GetPoint(1)->GetResiduals());
    EXPECT_EQ(target.GetPoint(2)->GetResiduals()->Z, 0.03);
    bool h = false, v = false, r = false;
    target.GetPoint(2)->GetFlags(h, v, r);
    EXPECT_TRUE(h);
    EXPECT_TRUE(v);
    EXPECT_FALSE(r);
    EXPECT_EQ(target.GetGrid(), source.GetGrid());
    EXPECT_EQ(target.GetDatum(), source.GetDatum());
    EXPECT_EQ(target.GetGeoid(), source.GetGeoid());
    EXPECT_EQ(target.GetName(), CJovStringW(u"Site"));
    EXPECT_EQ(target.GetGeoidName(), CJovStringW(u"G"));
    EXPECT_EQ(target.GetParameter(DexLocalization::lpA0), 2.5);
    EXPECT_TRUE(target.IsKeepScale1());
    EXPECT_EQ(target.GetFixedScale(), 1.0001);

    const auto clone = source.Clone(nullptr);
    EXPECT_EQ(clone->GetPointCount(), 2);
    EXPECT_EQ(clone->GetDatum(), source.GetDatum());

    // The two points become four, so the copy has to stop at the count it started with; following
    // the growing list would never end.
    source.CopyFrom(source, nullptr);
    EXPECT_EQ(source.GetPointCount(), 4) << "copying into itself doubles the points once";
}

} // namespace
