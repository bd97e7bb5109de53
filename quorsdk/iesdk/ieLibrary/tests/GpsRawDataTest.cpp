/*
 * Checks that freshly built value parts of a GPS raw record hold zeros and an empty text, and that
 * copying an ephemeris brings its value, text and both times along.
 */
#include "ieObjects/IEGpsRawData.h"

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;

TEST(GpsRawDataTest, ValuePartsStartAtZero)
{
    const DexGpsCoordCovMatrix cv;
    // One sum covers all six fields: a NaN in any of them makes the sum NaN, which never equals
    // 0.0.
    EXPECT_EQ(cv.XX + cv.YY + cv.ZZ + cv.XY + cv.XZ + cv.YZ, 0.0);
    const DexGpsDop dop;
    EXPECT_EQ(dop.HDop + dop.VDop + dop.TDop, 0.0);
    const DexGpsTilt tilt;
    EXPECT_EQ(tilt.TiltX + tilt.TiltY + tilt.Heading + tilt.SigmaTiltX + tilt.SigmaTiltY + tilt.SigmaHeading
                  + tilt.Magnitude,
              0.0);
    const DexEphemeris ephemeris;
    EXPECT_EQ(ephemeris.Value, 0);
    EXPECT_TRUE(ephemeris.Text.IsEmpty());
}

TEST(GpsRawDataTest, EphemerisCopiesWhole)
{
    DexEphemeris source;
    source.Value = 7;
    source.Text = u"brdc";
    source.First = CTime(1000, 0.25);
    source.Second = CTime(2000);
    const DexEphemeris copy = source;
    EXPECT_EQ(copy.Value, 7);
    EXPECT_EQ(copy.Text, jov_text::CJovStringW(u"brdc"));
    EXPECT_EQ(copy.First.GetTime(), 1000);
    EXPECT_EQ(copy.Second.GetTime(), 2000);
}

} // namespace
