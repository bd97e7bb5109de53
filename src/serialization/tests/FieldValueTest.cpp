/*
 * Checks how a field value is made from a std::any, which field type each tested alternative maps
 * to, and how times become tick counts and back. Several checks name alternatives by their index,
 * so reordering the variant breaks them.
 */
#include "serialization/FieldValue.h"

#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace hl::serialization;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

TEST(FieldValue, AnyConvertsByExactType)
{
    std::optional<FieldValue> result;
    std::any value = 2.5;
    ToFieldValue(&value, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->index(), 10u);
    value = std::int32_t{7};
    ToFieldValue(&value, result);
    EXPECT_EQ(result->index(), 5u);
    value = std::uint16_t{3};
    ToFieldValue(&value, result);
    EXPECT_EQ(result->index(), 4u);
    value = Color(1);
    ToFieldValue(&value, result);
    EXPECT_EQ(result->index(), 13u);

    // The result is filled before each call, so an empty one shows that the conversion cleared it.
    // The literal is held as a const char*, which is not the std::string accepted below.
    for (const std::any& other : {std::any("text"), std::any('c'), std::any(1.0L), std::any()}) {
        result = FieldValue(1);
        ToFieldValue(&other, result);
        EXPECT_FALSE(result);
    }
    result = FieldValue(1);
    ToFieldValue(nullptr, result);
    EXPECT_FALSE(result);

    // The new text has to replace both a value of the same alternative and one of another
    // alternative.
    value = std::string("new");
    result = FieldValue(std::string("old"));
    ToFieldValue(&value, result);
    EXPECT_EQ(*result, FieldValue(std::string("new")));
    result = FieldValue(std::vector<std::uint8_t>{1});
    ToFieldValue(&value, result);
    EXPECT_EQ(*result, FieldValue(std::string("new")));
}

TEST(FieldValue, EachAlternativeHasItsFieldType)
{
    EXPECT_EQ(GetFieldType(FieldValue(true)), SnapshotField::FT_BOOL);
    EXPECT_EQ(GetFieldType(FieldValue(std::int8_t{1})), SnapshotField::FT_INT8);
    EXPECT_EQ(GetFieldType(FieldValue(std::uint64_t{1})), SnapshotField::FT_UINT64);
    EXPECT_EQ(GetFieldType(FieldValue(std::vector<std::uint8_t>{})), SnapshotField::FT_BINARY);
    EXPECT_EQ(GetFieldType(FieldValue(time_duration())), SnapshotField::FT_DURATION);
    EXPECT_TRUE(std::get<ptime>(FieldValue(std::in_place_index<15>)).is_not_a_date_time());
}

TEST(FieldValue, TickCountsAreTheTimeLibrarysOwn)
{
    // Stored files hold the in-memory tick counts; the explicit encoding must match them.
    const ptime samples[] = {ptime(boost::gregorian::date(2021, 3, 4), time_duration(7, 5, 9, 250000)),
        ptime(boost::gregorian::date(1400, 1, 1)), ptime(boost::posix_time::not_a_date_time),
        ptime(boost::posix_time::pos_infin), ptime(boost::posix_time::neg_infin)};
    static_assert(sizeof(ptime) == 8);
    for (const ptime& time : samples) {
        std::int64_t raw = 0;
        std::memcpy(&raw, &time, 8);
        EXPECT_EQ(ToTicks(time), raw) << time;
        EXPECT_EQ(PtimeFromTicks(raw), time) << time;
    }
    // The special values sit at the ends of the range: not-a-date-time is the maximum less one.
    EXPECT_EQ(ToTicks(ptime(boost::posix_time::not_a_date_time)), std::numeric_limits<std::int64_t>::max() - 1);
    // Both counts lie before the year 1400, the earliest the library can represent. The minimum
    // itself means negative infinity and is accepted in the loop above, so its neighbour is the
    // one refused.
    EXPECT_THROW(PtimeFromTicks(0), std::out_of_range);
    EXPECT_THROW(PtimeFromTicks(std::numeric_limits<std::int64_t>::min() + 1), std::out_of_range);

    // The negative duration is minus one and a half hours, which checks that the sign survives the
    // round trip.
    const time_duration durations[] = {time_duration(-1, -30, 0), time_duration(boost::posix_time::not_a_date_time),
        time_duration(boost::posix_time::neg_infin)};
    for (const time_duration& duration : durations) {
        std::int64_t raw = 0;
        std::memcpy(&raw, &duration, 8);
        EXPECT_EQ(ToTicks(duration), raw) << duration;
        EXPECT_EQ(DurationFromTicks(raw), duration) << duration;
    }
}
