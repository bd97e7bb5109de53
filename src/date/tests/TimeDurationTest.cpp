/*
 * Pins down how durations are built, rounded, combined, compared and printed. Besides ordinary
 * values there are two infinities and an invalid value, which is what the default constructor
 * gives. Rounding differs by operation, so the tests use halves and negative values to tell the
 * variants apart.
 */
#include "date/TimeDuration.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hl::date {
namespace {

namespace pt = boost::posix_time;

const TimeDuration PosInf(pt::time_duration(pt::pos_infin));
const TimeDuration NegInf(pt::time_duration(pt::neg_infin));

std::string Text(const TimeDuration& d)
{
    std::ostringstream stream;
    stream << d;
    return stream.str();
}

TEST(TimeDuration, ConstructionAndRounding)
{
    EXPECT_FALSE(TimeDuration().IsValid());
    EXPECT_EQ(TimeDuration::FromSeconds(7).GetTotalSeconds(), 7);
    EXPECT_EQ(TimeDuration::FromSeconds(std::int64_t(-7)).GetTotalSeconds(), -7);
    // Fractions round to the nearest second with halves away from zero: 1.5 gives 2 and -1.5 gives
    // -2.
    EXPECT_EQ(TimeDuration::FromSeconds(1.5).GetTotalSeconds(), 2);
    EXPECT_EQ(TimeDuration::FromSeconds(-1.5).GetTotalSeconds(), -2);
    EXPECT_EQ(TimeDuration::FromSeconds(1.4).GetTotalSeconds(), 1);
    EXPECT_EQ(TimeDuration::FromHours(0.25).GetTotalSeconds(), 900);
    EXPECT_EQ(TimeDuration::FromMinutes(1.5).GetTotalSeconds(), 90);
    // Reading total seconds cuts toward zero instead, so -1.5 seconds reads as -1.
    EXPECT_EQ(TimeDuration(pt::milliseconds(-1500)).GetTotalSeconds(), -1);
    // Beyond the 64-bit microsecond range: the infinity of the sign.
    EXPECT_EQ(TimeDuration::FromSeconds(std::numeric_limits<std::int64_t>::max()), PosInf);
    EXPECT_EQ(TimeDuration::FromSeconds(-1e300), NegInf);
}

TEST(TimeDuration, Parts)
{
    const TimeDuration d = TimeDuration::FromMinutes(-90.0);
    // Each part carries the sign: -90 minutes is -1 hour and -30 minutes.
    EXPECT_EQ(d.GetHours(), -1);
    EXPECT_EQ(d.GetMinutes(), -30);
    // Hours are not wrapped at 24.
    EXPECT_EQ(TimeDuration::FromHours(30.0).GetHours(), 30);
    // 3725 is 1 hour, 2 minutes and 5 seconds, and only the 5 is returned.
    EXPECT_EQ(TimeDuration::FromSeconds(3725).GetSeconds(), 5);
    EXPECT_TRUE(d.IsNegative());
    EXPECT_TRUE(NegInf.IsNegative());
    EXPECT_FALSE(TimeDuration().IsNegative());
    EXPECT_FALSE(PosInf.IsValid());
}

TEST(TimeDuration, SpecialValueArithmetic)
{
    const TimeDuration hour = TimeDuration::FromHours(1.0);
    EXPECT_FALSE((TimeDuration() + hour).IsValid());
    // Opposite infinities have no meaningful sum, so the result is invalid, whereas a finite
    // amount leaves an infinity as it was.
    EXPECT_FALSE((PosInf + NegInf).IsValid());
    EXPECT_EQ(PosInf + hour, PosInf);
    EXPECT_EQ(-PosInf, NegInf);
    EXPECT_EQ(-hour, TimeDuration::FromSeconds(-3600));
    EXPECT_EQ(hour - hour, TimeDuration::FromSeconds(0));
}

TEST(TimeDuration, ScalingRoundsToMilliseconds)
{
    TimeDuration d(pt::microseconds(1999));
    // Even a factor of 1.0 drops the part below a millisecond: 1999 microseconds become 1 ms, not
    // 2, so the value is cut before it is scaled.
    d *= 1.0;
    EXPECT_EQ(d, TimeDuration(pt::milliseconds(1)));
    TimeDuration third = TimeDuration::FromSeconds(1);
    third /= 3.0;
    EXPECT_EQ(third, TimeDuration(pt::milliseconds(333)));
    // The product is rounded with halves away from zero: 2.5 ms gives 3 and -2.5 ms gives -3.
    EXPECT_EQ(TimeDuration(pt::milliseconds(1)) * 2.5, TimeDuration(pt::milliseconds(3)));
    EXPECT_EQ(TimeDuration(pt::milliseconds(-1)) * 2.5, TimeDuration(pt::milliseconds(-3)));
    TimeDuration invalid;
    EXPECT_THROW(invalid *= 2.0, std::runtime_error);
}

TEST(TimeDuration, Comparison)
{
    const TimeDuration one = TimeDuration::FromSeconds(1);
    const TimeDuration two = TimeDuration::FromSeconds(2);
    EXPECT_LT(one, two);
    EXPECT_LT(NegInf, one);
    EXPECT_LT(two, PosInf);
    EXPECT_EQ(TimeDuration(), TimeDuration());
    // An invalid duration is neither below nor equal to a valid one, so sorting or ordered
    // containers cannot rely on < once invalid values are mixed in.
    EXPECT_FALSE(TimeDuration() < one);
    EXPECT_FALSE(one < TimeDuration());
    EXPECT_FALSE(TimeDuration() == one);
}

TEST(TimeDuration, StreamForm)
{
    EXPECT_EQ(Text(TimeDuration::FromMinutes(90.0)), "01:30:00");
    // Hours run past 24 rather than turning into days.
    EXPECT_EQ(Text(TimeDuration::FromHours(-30.0)), "-30:00:00");
    // The fraction, with six digits, is printed only when it is not zero.
    EXPECT_EQ(Text(TimeDuration(pt::milliseconds(1500))), "00:00:01.500000");
}

} // namespace
} // namespace hl::date
