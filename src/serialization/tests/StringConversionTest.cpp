/*
 * Checks the conversion between the bytes of a field and its archive text, in both directions.
 * Writing is tested by putting a value into a field of a throwaway snapshot and turning that field
 * into text. Reading goes through CopyParsedBuffer, which yields a pointer and a size for the
 * given field type, or through the separate parsers for dates, durations and uuids. Expected texts
 * are mostly literals, so a change of format shows even when writer and reader change together.
 * The table test near the end takes values the whole way: store, text, parse, second snapshot,
 * restore.
 */
#include "ExpectFailure.h"

#include "MementoTestAccess.h"

#include "serialization/FieldValue.h"
#include "serialization/StringConversion.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using hl::serialization::test::ExpectFailure;

using namespace hl::serialization;
using boost::posix_time::ptime;
using boost::posix_time::time_duration;

namespace {

// Text of a value as the archive writes it.
template <class T>
std::string TextOf(SnapshotField::Type type, const T& value)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    boost::uuids::uuid id{};
    // One nonzero byte is enough to tell the id from the nil uuid; it serves as class id and
    // object id at once.
    id.data[0] = 1;
    auto& object = snapshot.AddObject(id, id, 1, ptime(), ptime());
    // The size comes from T, so T must have the width of the field type. Callers therefore write
    // std::int8_t{-128}: a plain -128 would be an int and pass its own, larger size for an 8-bit
    // field.
    return FieldValueToString(snapshot.AddField(object, "f", type, sizeof(T), &value));
}

// Reads a text as the given field type and returns the resulting bytes as a T. T and type are
// chosen separately by the caller, and the size check is what ties them together.
template <class T>
T Parse(std::string_view text, SnapshotField::Type type)
{
    std::vector<std::uint8_t> buffer;
    // The buffer is handed in as storage for the parsed bytes, so it has to live until they are
    // copied out below.
    const auto [data, size] = CopyParsedBuffer(buffer, text, type);
    EXPECT_EQ(size, sizeof(T));
    T value{};
    // Copying avoids reading a T through a byte pointer, which could be misaligned; it requires T
    // to be trivially copyable.
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// Holds both letters and digits, so the upper-case, braced and undashed spellings further down can
// be compared with it.
const auto uuid = boost::uuids::string_generator()("abcdef01-2345-6789-abcd-ef0123456789");

// Differs from the ids with first byte 1 that the tests build by hand, so one snapshot can hold a
// second object beside the first.
boost::uuids::uuid MakeOtherId()
{
    boost::uuids::uuid id{};
    id.data[0] = 2;
    return id;
}

} // namespace

TEST(StringConversion, NumbersAreExactAndStrict)
{
    EXPECT_EQ(TextOf(SnapshotField::FT_INT8, std::int8_t{-128}), "-128");
    EXPECT_EQ(Parse<std::int8_t>("-128", SnapshotField::FT_INT8), -128);
    // 65 is the code of 'A': an 8-bit integer has to come out as a number, although streams would
    // print it as a character.
    EXPECT_EQ(TextOf(SnapshotField::FT_UINT8, std::uint8_t{65}), "65");
    // Leading zeros are accepted, unlike the plus sign and the blanks refused below.
    EXPECT_EQ(Parse<std::int8_t>("007", SnapshotField::FT_INT8), 7);
    // Each text breaks one rule: 128 is one past the int8 maximum of 127, an unsigned type takes
    // no minus sign, a plus sign or a blank at either end is refused, and 1e400 exceeds the
    // largest double of about 1.8e308.
    for (const auto& [text, type] : {std::pair{"128", SnapshotField::FT_INT8}, std::pair{"-1", SnapshotField::FT_UINT8},
             std::pair{"+5", SnapshotField::FT_INT32}, std::pair{" 5", SnapshotField::FT_INT32},
             std::pair{"5 ", SnapshotField::FT_INT64}, std::pair{"1e400", SnapshotField::FT_DOUBLE}}) {
        SCOPED_TRACE(text);
        std::vector<std::uint8_t> buffer;
        // The captures with initialisers turn the structured bindings into ordinary variables,
        // since some compilers reject capturing the bindings directly.
        ExpectFailure([&, text = text, type = type] { CopyParsedBuffer(buffer, text, type); }, "FromString failed");
    }

    // The texts below are the shorter of the plain and the exponent form: 1e+05 has five
    // characters against six for 100000, and 1e-04 five against six for 0.0001, while 16777216
    // beats 1.6777216e+07.
    EXPECT_EQ(TextOf(SnapshotField::FT_FLOAT, 1e5f), "1e+05");
    EXPECT_EQ(TextOf(SnapshotField::FT_FLOAT, 0.1f), "0.1");
    EXPECT_EQ(TextOf(SnapshotField::FT_FLOAT, 16777216.0f), "16777216");
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, 0.1), "0.1");
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, 123456.7), "123456.7");
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, 1e21), "1e+21");
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, 0.0001), "1e-04");
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, -0.0), "-0");
    // -0.0 == 0.0 holds, so an ordinary comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit(Parse<double>("-0", SnapshotField::FT_DOUBLE)));
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, std::numeric_limits<double>::infinity()), "inf");
    // Sign bit, all exponent bits and the top mantissa bit are set. Building the NaN from its bits
    // fixes the sign, which the expected text shows.
    const double defaultNaN = std::bit_cast<double>(std::uint64_t{0xfff8000000000000});
    EXPECT_EQ(TextOf(SnapshotField::FT_DOUBLE, defaultNaN), "-nan(ind)");
    // A NaN is unequal even to itself, hence isnan in place of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Parse<double>("-nan(ind)", SnapshotField::FT_DOUBLE)));
}

TEST(StringConversion, BooleansAcceptWordsAndNumbers)
{
    // A stored byte of 2 is written as true, and the text 2 is read as 1 further down, so a
    // boolean does not keep its original byte through the text.
    EXPECT_EQ(TextOf(SnapshotField::FT_BOOL, std::uint8_t{2}), "true");
    EXPECT_EQ(TextOf(SnapshotField::FT_BOOL, std::uint8_t{0}), "false");
    // The word is matched without regard to case; a text that is no such word may still be a
    // number, as 0.0 and 2 show. "yes" is neither and fails.
    EXPECT_EQ(Parse<std::uint8_t>("TRUE", SnapshotField::FT_BOOL), 1);
    EXPECT_EQ(Parse<std::uint8_t>("0.0", SnapshotField::FT_BOOL), 0);
    EXPECT_EQ(Parse<std::uint8_t>("2", SnapshotField::FT_BOOL), 1);
    std::vector<std::uint8_t> buffer;
    ExpectFailure([&] { CopyParsedBuffer(buffer, "yes", SnapshotField::FT_BOOL); }, "FromString failed");
}

TEST(StringConversion, DatesUseTheExtendedIsoForm)
{
    const ptime time(boost::gregorian::date(2021, 3, 4), time_duration(7, 5, 9));
    EXPECT_EQ(FormatDate(time), "2021-03-04T07:05:09");
    // A fraction is written only when there is one, and then with six digits.
    EXPECT_EQ(FormatDate(time + boost::posix_time::milliseconds(250)), "2021-03-04T07:05:09.250000");
    // The empty text stands for not-a-date-time, and reading it further down gives that value
    // back.
    EXPECT_EQ(FormatDate(ptime()), "");
    EXPECT_EQ(FormatDate(ptime(boost::posix_time::pos_infin)), "+inf");
    EXPECT_EQ(FormatDate(ptime(boost::posix_time::neg_infin)), "-inf");
    // The digits after the point are a decimal fraction, not a count of microseconds: .25 means
    // 250 milliseconds.
    EXPECT_EQ(ParseDate("2021-03-04T07:05:09.25"), time + boost::posix_time::milliseconds(250));
    EXPECT_TRUE(ParseDate("").is_not_a_date_time());
    EXPECT_TRUE(ParseDate("+inf").is_pos_infinity());
    ExpectFailure([] { ParseDate("2020-01-01"); }, "invalid string position");
    // Day, month and year are each checked against the calendar: February 30, month 13, and a year
    // before 1400, where Boost's gregorian dates begin.
    EXPECT_THROW(ParseDate("2020-02-30T00:00:00"), std::out_of_range);
    EXPECT_THROW(ParseDate("2020-13-01T00:00:00"), std::out_of_range);
    EXPECT_THROW(ParseDate("1399-12-31T00:00:00"), std::out_of_range);
    EXPECT_THROW(ParseDate("2020-0a-01T00:00:00"), std::exception);
    // The date itself is valid, but 99,999,999 hours added to it would run far past the year 9999,
    // the last one Boost supports.
    EXPECT_THROW(ParseDate("9999-12-31T99999999:00:00"), std::out_of_range);
    EXPECT_THROW(ParseDate("2020-01-01T"), std::exception);
    // Special values are recognised only as the whole text, not in the place of the time of day.
    EXPECT_THROW(ParseDate("2020-01-01T+inf"), std::exception);
}

TEST(StringConversion, DurationsCountHoursBeyondADay)
{
    EXPECT_EQ(FormatDuration(boost::posix_time::minutes(90)), "01:30:00");
    // The sign stands once in front, and the parts behind it are those of the absolute value.
    EXPECT_EQ(FormatDuration(-boost::posix_time::minutes(90)), "-01:30:00");
    const auto longOne = boost::posix_time::hours(25) + boost::posix_time::milliseconds(1500);
    // 25 hours stay 25 and are not split into a day and an hour; the 1500 milliseconds carry one
    // into the seconds.
    EXPECT_EQ(FormatDuration(longOne), "25:00:01.500000");
    // Two digits are the least width of the hours, not the greatest.
    EXPECT_EQ(FormatDuration(boost::posix_time::hours(100)), "100:00:00");
    EXPECT_EQ(FormatDuration(boost::posix_time::hours(36) + boost::posix_time::microseconds(1)), "36:00:00.000001");
    EXPECT_EQ(ParseDuration("25:00:01.500000"), longOne);
    EXPECT_EQ(ParseDuration("00:00:00.25"), boost::posix_time::milliseconds(250));
    // The seventh digit is cut off, not rounded: .1234567 gives 123456 microseconds, where
    // rounding would give 123457.
    EXPECT_EQ(ParseDuration("00:00:00.1234567"), boost::posix_time::microseconds(123456));
    EXPECT_TRUE(ParseDuration("-inf").is_neg_infinity());
    // In order: no seconds, 60 minutes, a point without digits, a trailing character, more hours
    // than 64-bit microseconds can hold, a leading blank and a plus sign.
    for (const char* bad : {"1:2", "01:60:00", "01:00:00.", "01:00:00x", "99999999999:00:00", " 01:00:00", "+01:00:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseDuration(bad), std::runtime_error);
    }
}

// The writer puts out every duration that 64-bit microseconds hold apart
// from the special values; each of those texts must read back.
TEST(StringConversion, ExtremeDurationsReadBackWhatIsWritten)
{
    // Boost keeps three tick counts for special values: the maximum for +infinity, the maximum
    // minus 1 for not-a-date-time and the minimum for -infinity. Ordinary durations therefore run
    // from -largest to largest - 2.
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // Of 9223372036854775805 microseconds, 2562047788 hours take 9223372036800 seconds and leave
    // 54.775805. Taking off 55 seconds borrows from the hours and gives 2562047787:59:59.775805,
    // with minutes and seconds at their highest.
    const struct {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {largest - 2, "2562047788:00:54.775805"},
        {-largest, "-2562047788:00:54.775807"},
        {largest - 2 - 55'000'000, "2562047787:59:59.775805"},
        {-(largest - 2), "-2562047788:00:54.775805"},
    };
    for (const auto& c : cases) {
        const time_duration duration = DurationFromTicks(c.ticks);
        EXPECT_EQ(FormatDuration(duration), c.text);
        EXPECT_EQ(ParseDuration(c.text), duration) << c.text;
        EXPECT_EQ(ParseDuration(c.text).ticks(), c.ticks) << c.text;
    }
    // Past the range, or onto the tick counts of the special values.
    for (const char* bad : {"2562047788:00:54.775806", "2562047788:00:54.775807", "-2562047788:00:54.775808",
             "2562047788:00:55", "2562047789:00:00", "999999999999:59:59.999999"}) {
        // The first two texts would land on the maximum minus 1 and the maximum, the third on the
        // minimum, so accepting them would silently turn a number into a special value. The rest
        // lie beyond 64 bits.
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseDuration(bad), std::runtime_error);
    }
}

TEST(StringConversion, ColoursAndUuids)
{
    EXPECT_EQ(FormatColor(Color(0xffff0000)), "#ffff0000");
    // Zeros fill up to eight digits, so small values keep the full width.
    EXPECT_EQ(FormatColor(Color(0x1)), "#00000001");
    // The prefix may be #, 0x or absent, and the hex digits may have either case.
    for (const char* text : {"#80ff0000", "0x80ff0000", "80FF0000"}) {
        EXPECT_EQ(Parse<std::uint32_t>(text, SnapshotField::FT_COLOR), 0x80ff0000u) << text;
    }
    std::vector<std::uint8_t> buffer;
    ExpectFailure([&] { CopyParsedBuffer(buffer, "#", SnapshotField::FT_COLOR); }, "ToColor failed");
    ExpectFailure([&] { CopyParsedBuffer(buffer, "", SnapshotField::FT_COLOR); }, "empty string");
    // Nine digits need 33 bits here; the value must be refused rather than cut to 32 bits.
    ExpectFailure([&] { CopyParsedBuffer(buffer, "#100000000", SnapshotField::FT_COLOR); }, "ToColor failed");

    // Braces, capitals and missing dashes are accepted on reading, but FormatUuid writes one form
    // only, so such a text changes when it is written again.
    EXPECT_EQ(Parse<boost::uuids::uuid>("{ABCDEF01-2345-6789-ABCD-EF0123456789}", SnapshotField::FT_UUID), uuid);
    EXPECT_EQ(Parse<boost::uuids::uuid>("abcdef0123456789abcdef0123456789", SnapshotField::FT_UUID), uuid);
    EXPECT_EQ(FormatUuid(uuid), "abcdef01-2345-6789-abcd-ef0123456789");
    // Dashes must be all present or all absent, an opening brace needs its closing one, and
    // nothing may follow the id.
    for (const char* bad : {"abcdef01-23456789-abcd-ef0123456789", "abcdef0123456789abcd-ef0123456789",
             "{abcdef01-2345-6789-abcd-ef0123456789", "abcdef01-2345-6789-abcd-ef0123456789x", ""}) {
        SCOPED_TRACE(bad);
        ExpectFailure([&] { CopyParsedBuffer(buffer, bad, SnapshotField::FT_UUID); }, "invalid uuid string");
    }
}

// Ids of the written form are read without the general uuid reader: they
// must come out as it reads them, and a written-form text with a bad digit
// must fail as it fails.
TEST(StringConversion, UuidsOfTheWrittenFormReadAsTheGeneralReader)
{
    for (const char* text : {"abcdef01-2345-6789-abcd-ef0123456789", "ABCDEF01-2345-6789-ABCD-EF0123456789",
             "00000000-0000-0000-0000-000000000001", "ffffffff-ffff-ffff-ffff-ffffffffffff",
             "0A1b2C3d-4E5f-6789-90aB-cDeF01234567"}) {
        SCOPED_TRACE(text);
        // Boost's generator is called as the reference, so the expectation is its actual result
        // and not a copied literal.
        EXPECT_EQ(ParseUuid(text), boost::uuids::string_generator()(std::string(text)));
    }
    std::vector<std::uint8_t> buffer;
    // All five have 36 characters with the dashes in place, so only the digits can give them away.
    // The byte 0xff is negative where char is signed, which matters for a lookup by character. Its
    // literal is split because a hex escape would swallow the digits after it.
    for (const char* bad : {"abcdef01-2345-6789-abcd-ef012345678g", "gbcdef01-2345-6789-abcd-ef0123456789",
             "abcdef01-2345-6789-abcd-ef01234567 9", "abcdef01-2345-6789-abcd-ef01234567-9",
             "abcdef01-2345-6789-abcd-\xff" "00123456789"}) {
        SCOPED_TRACE(bad);
        ExpectFailure([&] { CopyParsedBuffer(buffer, bad, SnapshotField::FT_UUID); }, "invalid uuid string");
    }
}

TEST(StringConversion, TextsBinariesAndContainers)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    boost::uuids::uuid id{};
    id.data[0] = 1;
    auto& object = snapshot.AddObject(id, id, 1, ptime(), ptime());
    const std::string text = "a<b & \"c\"";
    // Markup characters are escaped as part of the conversion itself, so a caller must not escape
    // the result again.
    EXPECT_EQ(FieldValueToString(snapshot.AddField(object, "s", SnapshotField::FT_STRING, text.size(), text.data())),
        "a&lt;b &amp; &quot;c&quot;");
    // Three bytes fill one Base64 group of four characters exactly, so no padding appears.
    EXPECT_EQ(FieldValueToString(snapshot.AddField(object, "b", SnapshotField::FT_BINARY, 3, "abc")), "YWJj");
    EXPECT_EQ(FieldValueToString(snapshot.AddField(object, "e", SnapshotField::FT_BINARY, 0, nullptr)), "");
    // The size of a container counts its elements, not bytes, which is why 4 goes together with a
    // null pointer.
    EXPECT_EQ(FieldValueToString(snapshot.AddField(object, "c", SnapshotField::FT_CONTAINER, 4, nullptr)), "");
    EXPECT_EQ(FieldValueToString(snapshot.AddField(object, "n", SnapshotField::FT_NULL, 0, nullptr)), "");

    // The buffer starts longer than the two bytes parsed into it: the returned size has to be that
    // of the value, without old contents.
    std::vector<std::uint8_t> buffer{1, 2, 3, 4, 5};
    const auto [data, size] = CopyParsedBuffer(buffer, "YWI=", SnapshotField::FT_BINARY);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "ab");
    // A container has no text of its own, so even the empty text that it is written as cannot be
    // parsed for it.
    ExpectFailure([&] { CopyParsedBuffer(buffer, "", SnapshotField::FT_CONTAINER); }, "false");
    // A null field with text is refused when the bytes are set.
    const auto parsedNull = CopyParsedBuffer(buffer, "x", SnapshotField::FT_NULL);
    SnapshotField& field = snapshot.AddField(object, "n2", SnapshotField::FT_NULL, 0, nullptr);
    ExpectFailure([&] { snapshot.SetField(field, SnapshotField::FT_NULL, parsedNull.first, parsedNull.second); },
        "type != SnapshotField::FT_NULL");
}

// Every scalar field type goes through store, text form, parse and restore
// and comes back equal.
TEST(StringConversion, EveryFieldTypeRoundTripsThroughItsText)
{
    const struct {
        FieldValue value;
        const char* text;
    } table[] = {
        {FieldValue(true), "true"},
        {FieldValue(std::int8_t{-128}), "-128"},
        {FieldValue(std::uint8_t{255}), "255"},
        {FieldValue(std::int16_t{-32768}), "-32768"},
        {FieldValue(std::uint16_t{65535}), "65535"},
        {FieldValue(std::int32_t{-2147483647 - 1}), "-2147483648"},
        {FieldValue(std::uint32_t{4294967295u}), "4294967295"},
        {FieldValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {FieldValue(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {FieldValue(1e5f), "1e+05"},
        {FieldValue(0.1), "0.1"},
        {FieldValue(std::string("x<\"y\">")), "x&lt;&quot;y&quot;&gt;"},
        {FieldValue(std::vector<std::uint8_t>{0, 1, 254, 255}), "AAH+/w=="},
        {FieldValue(Color(0xffff0000)), "#ffff0000"},
        {FieldValue(uuid), "abcdef01-2345-6789-abcd-ef0123456789"},
        {FieldValue(ptime(boost::gregorian::date(2099, 12, 31), time_duration(23, 59, 59, 1))),
            "2099-12-31T23:59:59.000001"},
        {FieldValue(ptime()), ""},
        {FieldValue(ptime(boost::posix_time::neg_infin)), "-inf"},
        {FieldValue(-(boost::posix_time::hours(25) + boost::posix_time::milliseconds(1500))), "-25:00:01.500000"},
        {FieldValue(time_duration(boost::posix_time::pos_infin)), "+inf"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        // New snapshots in each round let every row use the same object id and the field name "f".
        Snapshot written(Snapshot::Tag{}, "", nullptr, 1);
        boost::uuids::uuid id{};
        id.data[0] = 1;
        auto& writtenObject = written.AddObject(id, id, 1, ptime(), ptime());
        Memento store = MementoTestAccess::Make(written, writtenObject, Memento::STORE);
        // The type held in the variant selects the StoreField call, and with it the field type
        // that is compared with GetFieldType below.
        std::visit([&store](const auto& value) { store.StoreField("f", value); }, row.value);
        const SnapshotField& field = *writtenObject.GetField("f");
        EXPECT_EQ(field.GetType(), GetFieldType(row.value));
        const std::string text = FieldValueToString(field);
        EXPECT_EQ(text, row.text);

        // The reader hands the text unescaped, as the XML parser does.
        std::string parsed = text;
        if (field.GetType() == SnapshotField::FT_STRING) {
            parsed = std::get<std::string>(row.value);
        }
        // The parsed field goes into a separate snapshot under the same ids, so the restore below
        // can only see what came through the text.
        Snapshot read(Snapshot::Tag{}, "", nullptr, 1);
        auto& readObject = read.AddObject(id, id, 1, ptime(), ptime());
        std::vector<std::uint8_t> buffer;
        const auto [data, size] = CopyParsedBuffer(buffer, parsed, field.GetType());
        read.AddField(readObject, "f", field.GetType(), size, data);
        EXPECT_TRUE(*readObject.GetField("f") == field);

        const Memento restore = MementoTestAccess::Make(read, readObject, Memento::RESTORE);
        // The copy gives the variant the right alternative. Its value is then reset before Get, so
        // that for rows with a non-default value a Get that wrote nothing would fail the
        // comparison.
        FieldValue restored = row.value;
        std::visit([&restore](auto& value) { value = {}; EXPECT_TRUE(restore.Get("f", value)); }, restored);
        EXPECT_EQ(restored, row.value);
    }

    // The null field of an empty optional: an empty text that empties the optional again.
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    boost::uuids::uuid id{};
    id.data[0] = 1;
    auto& written = snapshot.AddObject(id, id, 1, ptime(), ptime());
    // An empty optional is stored as a null field; that it was an optional of double is not kept
    // in the field type.
    MementoTestAccess::Make(snapshot, written, Memento::STORE).Set("f", std::optional<double>());
    const SnapshotField& nullField = *written.GetField("f");
    ASSERT_EQ(nullField.GetType(), SnapshotField::FT_NULL);
    EXPECT_EQ(FieldValueToString(nullField), "");
    std::vector<std::uint8_t> buffer;
    const auto parsed = CopyParsedBuffer(buffer, "", SnapshotField::FT_NULL);
    // The snapshot already holds an object under the first id, so the copy needs another one.
    auto& read = snapshot.AddObject(id, MakeOtherId(), 1, ptime(), ptime());
    snapshot.AddField(read, "f", SnapshotField::FT_NULL, parsed.second, parsed.first);
    EXPECT_TRUE(*read.GetField("f") == nullField);
    // Starts with a value, so the last check proves that the restore emptied it. Get still returns
    // true: the field exists.
    std::optional<double> value = 1.0;
    EXPECT_TRUE(MementoTestAccess::Make(snapshot, read, Memento::RESTORE).Get("f", value));
    EXPECT_FALSE(value);
}
