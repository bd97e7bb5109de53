/*
 * Converts the bytes of a snapshot field to text and back. FieldValueToString switches on the
 * field's own type, CopyParsedBuffer on a type the caller gives, and the parsed bytes end up in
 * the caller's buffer. Dates and durations share one clock format, written by AppendClock and read
 * by ParseDuration, and both count in microsecond ticks. For these two, empty text, "+inf" and
 * "-inf" stand for the special values. The date, duration, id and color parsers throw on malformed
 * text.
 */
#include "serialization/StringConversion.h"

#include "serialization/Exception.h"
#include "serialization/FieldValue.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/StringConversion.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace hl::serialization {

namespace {

// CopyValue copies a number's bytes as they lie in memory, so on a machine of another byte order
// the stored bytes would come out reversed.
static_assert(std::endian::native == std::endian::little, "stored numbers are little-endian");

// The ticks of the date library are taken as microseconds throughout; with another resolution the
// clock texts and the sums in ParseDate would be off by that factor.
constexpr std::int64_t ticksPerSecond = 1000000;
constexpr std::int64_t ticksPerDay = 86400 * ticksPerSecond;

template <class T>
std::string NumberToString(const SnapshotField& field)
{
    return utils::ToString(ReadValue<T>(field));
}

// Appends value in decimal, filled with zeros up to width but never cut: 7 with width 2 gives
// "07", 123 gives "123". The digits come out last first and are therefore collected before they
// are written.
void AppendDigits(std::string& text, std::uint64_t value, int width)
{
    std::array<char, 24> digits{};
    int count = 0;
    // Runs at least once, so that 0 yields a digit. The largest 64-bit value has 20 digits, which
    // the array holds.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        text += '0';
    }
    while (count > 0) {
        text += digits[--count];
    }
}

// H:MM:SS with at least two hour digits, and ".ffffff" when there is a fraction.
void AppendClock(std::string& text, std::uint64_t ticks)
{
    // For 3661500000 ticks: 3661 seconds and a fraction of 500000, written as "01:01:01.500000".
    // Hours are not wrapped at 24, since durations come through here as well.
    const std::uint64_t seconds = ticks / ticksPerSecond;
    const std::uint64_t fraction = ticks % ticksPerSecond;
    AppendDigits(text, seconds / 3600, 2);
    text += ':';
    AppendDigits(text, seconds / 60 % 60, 2);
    text += ':';
    AppendDigits(text, seconds % 60, 2);
    if (fraction != 0) {
        text += '.';
        AppendDigits(text, fraction, 6);
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void FailDuration()
{
    HL_THROW_MESSAGE("invalid duration string");
}

// Used for the year, month and day only. A bad time of day inside a date is reported by
// FailDuration, with another exception.
[[noreturn]] void FailDate()
{
    HL_THROW(std::invalid_argument("invalid date string"));
}

// A run of decimal digits at pos; at most maxDigits of them (leading zeros
// count), so that the value cannot overflow.
std::uint64_t ReadDigits(std::string_view text, std::size_t& pos, std::size_t maxDigits, void (*fail)())
{
    const std::size_t start = pos;
    std::uint64_t value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Tested before the digit is taken: with maxDigits 2, "123" fails at the 3. The fail
        // function must not return, or the loop would read on past the limit; FailDate and
        // FailDuration both throw.
        if (pos - start == maxDigits) {
            fail();
        }
        value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        ++pos;
    }
    // At least one digit is required, and signs or spaces are not skipped.
    if (pos == start) {
        fail();
    }
    return value;
}

// The value of each hexadecimal digit of either case; 0xff for any other
// character. A file names hundreds of thousands of ids: a table reads their
// digits without a branch on each.
constexpr std::array<std::uint8_t, 256> MakeHexDigitValues()
{
    std::array<std::uint8_t, 256> values {};
    for (auto& value : values) {
        value = 0xff;
    }
    for (int c = '0'; c <= '9'; ++c) {
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        values[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
        // Shifts the lower case letter to its upper case partner, so 'c' and 'C' both give 12.
        values[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return values;
}
constexpr std::array<std::uint8_t, 256> hexDigitValues = MakeHexDigitValues();

// Reads the 36-character form with dashes after the 8th, 12th, 16th and
// 20th digit; false for any other text, which is left to the general reader.
bool ParseCanonicalUuid(std::string_view text, boost::uuids::uuid& uuid)
{
    // The length is tested first, which keeps the fixed positions below inside the text.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return false;
    }
    // Where each byte's two digits start.
    static constexpr std::array<std::uint8_t, 16> starts {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    // Any character that is no digit sets the high bit of its value, and
    // with it that of the union of all values.
    unsigned invalid = 0;
    // The digits "a7" give 10 and 7, hence the byte 0xa7. The uuid is overwritten even when the
    // text turns out to be invalid, so its content counts only after a true result.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const unsigned high = hexDigitValues[static_cast<unsigned char>(text[starts[i]])];
        const unsigned low = hexDigitValues[static_cast<unsigned char>(text[starts[i] + 1u])];
        invalid |= high | low;
        uuid.data[i] = static_cast<std::uint8_t>(high << 4 | (low & 0x0f));
    }
    return (invalid & 0x80) == 0;
}

// The returned pointer leads into buffer and holds until the buffer is next changed. T must be a
// type that can be copied byte by byte.
template <class T>
std::pair<const std::uint8_t*, std::uint64_t> CopyValue(std::vector<std::uint8_t>& buffer, const T& value)
{
    buffer.resize(sizeof(T));
    std::memcpy(buffer.data(), &value, sizeof(T));
    return {buffer.data(), sizeof(T)};
}

std::pair<const std::uint8_t*, std::uint64_t> CopyBytes(std::vector<std::uint8_t>& buffer, std::string_view bytes)
{
    // Empty input gives size 0, and the pointer may then be null.
    buffer.assign(bytes.begin(), bytes.end());
    return {buffer.data(), buffer.size()};
}

} // namespace

std::string FieldValueToString(const SnapshotField& field)
{
    // Has to come first: the cases below read the field's data without checking its size
    // themselves.
    if (!field.IsValid()) {
        HL_THROW(Exception(ExceptionCode::InvalidFieldFormat));
    }
    switch (field.GetType()) {
    case SnapshotField::FT_NULL: return {};
    case SnapshotField::FT_BOOL: return field.GetData()[0] != 0 ? "true" : "false";
    case SnapshotField::FT_UINT8: return NumberToString<std::uint8_t>(field);
    case SnapshotField::FT_INT8: return NumberToString<std::int8_t>(field);
    case SnapshotField::FT_UINT16: return NumberToString<std::uint16_t>(field);
    case SnapshotField::FT_INT16: return NumberToString<std::int16_t>(field);
    case SnapshotField::FT_UINT32: return NumberToString<std::uint32_t>(field);
    case SnapshotField::FT_INT32: return NumberToString<std::int32_t>(field);
    case SnapshotField::FT_UINT64: return NumberToString<std::uint64_t>(field);
    case SnapshotField::FT_INT64: return NumberToString<std::int64_t>(field);
    case SnapshotField::FT_FLOAT: return NumberToString<float>(field);
    case SnapshotField::FT_DOUBLE: return NumberToString<double>(field);
    // Strings leave here escaped for XML. CopyParsedBuffer takes string text as it is and undoes
    // no escaping.
    case SnapshotField::FT_STRING: return XmlOutputArchive::Escape(field.GetString());
    case SnapshotField::FT_BINARY: return utils::EncodeBase64(field.GetString());
    // A container has no text of its own and gives the empty string, as FT_NULL does. The way back
    // differs: CopyParsedBuffer ends in the assertion for it.
    case SnapshotField::FT_CONTAINER: return {};
    case SnapshotField::FT_UUID: return FormatUuid(ReadValue<boost::uuids::uuid>(field));
    case SnapshotField::FT_DATE: return FormatDate(PtimeFromTicks(ReadValue<std::int64_t>(field)));
    case SnapshotField::FT_DURATION: return FormatDuration(DurationFromTicks(ReadValue<std::int64_t>(field)));
    case SnapshotField::FT_COLOR: return FormatColor(Color(ReadValue<std::uint32_t>(field)));
    }
    HL_ASSERT(false);
}

std::pair<const std::uint8_t*, std::uint64_t> CopyParsedBuffer(
    std::vector<std::uint8_t>& buffer, std::string_view text, SnapshotField::Type type)
{
    switch (type) {
    case SnapshotField::FT_NULL:
    case SnapshotField::FT_STRING: return CopyBytes(buffer, text);
    // Stored as one byte, 0 or 1, whatever size bool has; FieldValueToString looks at that first
    // byte.
    case SnapshotField::FT_BOOL: return CopyValue(buffer, static_cast<std::uint8_t>(utils::FromString<bool>(text)));
    case SnapshotField::FT_UINT8: return CopyValue(buffer, utils::FromString<std::uint8_t>(text));
    case SnapshotField::FT_INT8: return CopyValue(buffer, utils::FromString<std::int8_t>(text));
    case SnapshotField::FT_UINT16: return CopyValue(buffer, utils::FromString<std::uint16_t>(text));
    case SnapshotField::FT_INT16: return CopyValue(buffer, utils::FromString<std::int16_t>(text));
    case SnapshotField::FT_UINT32: return CopyValue(buffer, utils::FromString<std::uint32_t>(text));
    case SnapshotField::FT_INT32: return CopyValue(buffer, utils::FromString<std::int32_t>(text));
    case SnapshotField::FT_UINT64: return CopyValue(buffer, utils::FromString<std::uint64_t>(text));
    case SnapshotField::FT_INT64: return CopyValue(buffer, utils::FromString<std::int64_t>(text));
    case SnapshotField::FT_FLOAT: return CopyValue(buffer, utils::FromString<float>(text));
    case SnapshotField::FT_DOUBLE: return CopyValue(buffer, utils::FromString<double>(text));
    case SnapshotField::FT_BINARY: return CopyBytes(buffer, utils::DecodeBase64(text));
    case SnapshotField::FT_UUID: return CopyValue(buffer, ParseUuid(text));
    // Dates and durations are stored as tick counts, which FieldValueToString reads back as signed
    // 64-bit numbers.
    case SnapshotField::FT_DATE: return CopyValue(buffer, ToTicks(ParseDate(text)));
    case SnapshotField::FT_DURATION: return CopyValue(buffer, ToTicks(ParseDuration(text)));
    case SnapshotField::FT_COLOR: return CopyValue(buffer, utils::FromHexString<Color>(text).GetValue());
    case SnapshotField::FT_CONTAINER: break;
    }
    HL_ASSERT(false);
}

std::string FormatDate(const boost::posix_time::ptime& time)
{
    // The special values are sorted out first because they have no calendar day to take apart.
    if (time.is_not_a_date_time()) {
        return {};
    }
    if (time.is_pos_infinity()) {
        return "+inf";
    }
    if (time.is_neg_infinity()) {
        return "-inf";
    }
    const auto ymd = time.date().year_month_day();
    std::string text;
    // The longest usual form, "2024-03-05T01:02:03.000004", has 26 characters.
    text.reserve(26);
    AppendDigits(text, ymd.year, 4);
    text += '-';
    AppendDigits(text, ymd.month, 2);
    text += '-';
    AppendDigits(text, ymd.day, 2);
    text += 'T';
    AppendClock(text, static_cast<std::uint64_t>(time.time_of_day().ticks()));
    return text;
}

boost::posix_time::ptime ParseDate(std::string_view text)
{
    if (text.empty()) {
        return boost::posix_time::ptime(boost::posix_time::not_a_date_time);
    }
    if (text == "-inf") {
        return boost::posix_time::ptime(boost::posix_time::neg_infin);
    }
    if (text == "+inf") {
        return boost::posix_time::ptime(boost::posix_time::pos_infin);
    }
    const std::size_t separator = text.find('T');
    if (separator == std::string_view::npos) {
        // No time of day.
        HL_THROW(std::out_of_range("invalid string position"));
    }
    const std::string_view day = text.substr(0, separator);
    std::size_t pos = 0;
    const auto year = ReadDigits(day, pos, 9, FailDate);
    // The test also steps over the dash, so pos stands on the first digit of the month afterwards.
    // The bound is checked before the character is read.
    if (pos >= day.size() || day[pos++] != '-') {
        FailDate();
    }
    const auto month = ReadDigits(day, pos, 9, FailDate);
    if (pos >= day.size() || day[pos++] != '-') {
        FailDate();
    }
    const auto dayOfMonth = ReadDigits(day, pos, 9, FailDate);
    // Nothing may follow the day before the 'T'.
    if (pos != day.size()) {
        FailDate();
    }
    // The date library checks the ranges and raises its own exceptions.
    const boost::gregorian::date date(static_cast<unsigned short>(std::min<std::uint64_t>(year, 65535)),
        static_cast<unsigned short>(std::min<std::uint64_t>(month, 65535)),
        static_cast<unsigned short>(std::min<std::uint64_t>(dayOfMonth, 65535)));

    // Read as a duration, so it may be negative or longer than a day and then moves the date:
    // 25:00:00 after the 1st lands on the 2nd at 01:00:00. Empty text after the 'T' gives a
    // special value and is refused below.
    const auto timeOfDay = ParseDuration(text.substr(separator + 1));
    if (timeOfDay.is_special()) {
        FailDuration();
    }
    // Widened before multiplying: 2000-01-01 is day 2451545, about 2.1e17 ticks, far beyond 32
    // bits.
    const std::int64_t dayTicks = static_cast<std::int64_t>(date.day_number()) * ticksPerDay;
    const std::int64_t todTicks = timeOfDay.ticks();
    // Keeps the sum inside 64 bits; PtimeFromTicks then checks the year.
    if ((todTicks > 0 && dayTicks > std::numeric_limits<std::int64_t>::max() - 2 - todTicks)
        || (todTicks < 0 && dayTicks < std::numeric_limits<std::int64_t>::min() + 1 - todTicks)) {
        HL_THROW(boost::gregorian::bad_year());
    }
    return PtimeFromTicks(dayTicks + todTicks);
}

std::string FormatDuration(const boost::posix_time::time_duration& duration)
{
    if (duration.is_not_a_date_time()) {
        return {};
    }
    if (duration.is_pos_infinity()) {
        return "+inf";
    }
    if (duration.is_neg_infinity()) {
        return "-inf";
    }
    const std::int64_t ticks = duration.ticks();
    std::string text;
    // Negated as an unsigned number, which is defined for every tick count, even one whose
    // positive value does not fit in 64 signed bits. For -1500000 the magnitude is 1500000 and the
    // text "-00:00:01.500000".
    std::uint64_t magnitude = static_cast<std::uint64_t>(ticks);
    if (ticks < 0) {
        text += '-';
        magnitude = 0 - magnitude;
    }
    AppendClock(text, magnitude);
    return text;
}

boost::posix_time::time_duration ParseDuration(std::string_view text)
{
    if (text.empty()) {
        return boost::posix_time::time_duration(boost::posix_time::not_a_date_time);
    }
    // Compared before the sign is looked at; otherwise the dash would be taken off and "inf" would
    // fail as digits.
    if (text == "-inf") {
        return boost::posix_time::time_duration(boost::posix_time::neg_infin);
    }
    if (text == "+inf") {
        return boost::posix_time::time_duration(boost::posix_time::pos_infin);
    }
    std::size_t pos = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        ++pos;
    }
    // 2562047788 hours and 54.775807 seconds are the most that 64-bit
    // microseconds hold; the exact bound is checked on the total below.
    const std::uint64_t hours = ReadDigits(text, pos, 12, FailDuration);
    // Twelve digits may be read, so the hours need this bound of their own before they are
    // multiplied. Leading zeros count toward the twelve.
    if (hours > 2562047788ULL || pos >= text.size() || text[pos++] != ':') {
        FailDuration();
    }
    // One digit is enough here and for the seconds: "1:2:3" reads as 01:02:03, though the writer
    // puts out two.
    const std::uint64_t minutes = ReadDigits(text, pos, 2, FailDuration);
    if (minutes > 59 || pos >= text.size() || text[pos++] != ':') {
        FailDuration();
    }
    const std::uint64_t seconds = ReadDigits(text, pos, 2, FailDuration);
    if (seconds > 59) {
        FailDuration();
    }
    std::uint64_t fraction = 0;
    if (pos < text.size()) {
        if (text[pos++] != '.') {
            FailDuration();
        }
        const std::size_t start = pos;
        std::uint64_t scale = ticksPerSecond;
        while (pos < text.size() && IsDigit(text[pos])) {
            // Digits past the sixth are cut.
            if (scale > 1) {
                // The scale is divided before use, so the first digit counts 100000 ticks: ".5"
                // gives 500000 and ".000001" gives 1. At the sixth digit it reaches 1, and later
                // digits are still stepped over but add nothing.
                scale /= 10;
                fraction += static_cast<std::uint64_t>(text[pos] - '0') * scale;
            }
            ++pos;
        }
        // Refuses a point without digits as well as anything left after them.
        if (pos == start || pos != text.size()) {
            FailDuration();
        }
    }
    // Cannot wrap: the hours are bounded above.
    const std::uint64_t magnitude = ((hours * 60 + minutes) * 60 + seconds) * ticksPerSecond + fraction;
    // Every duration the writer puts out reads back; the tick counts kept for
    // the special values (the two largest, and the smallest) are refused.
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > (negative ? largest : largest - 2)) {
        FailDuration();
    }
    // The bound above makes both this cast and the negation fit.
    const auto ticks = static_cast<std::int64_t>(magnitude);
    return DurationFromTicks(negative ? -ticks : ticks);
}

std::string FormatUuid(const boost::uuids::uuid& uuid)
{
    return boost::uuids::to_string(uuid);
}

boost::uuids::uuid ParseUuid(std::string_view text)
{
    // Every id of a file comes in the written form: read it directly.
    boost::uuids::uuid uuid {};
    // On false the uuid may be partly filled; it is dropped and the text is parsed again from the
    // start.
    if (ParseCanonicalUuid(text, uuid)) {
        return uuid;
    }
    // Raises "invalid uuid string" for anything else than the documented forms.
    return boost::uuids::string_generator()(text.begin(), text.end());
}

std::string FormatColor(Color color)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text(9, '#');
    std::uint32_t value = color.GetValue();
    // Fills the digits from the last to the first and leaves the '#' at index 0. The value 0x1a2b
    // becomes "#00001a2b": all eight digits are written, leading zeros included.
    for (int i = 8; i > 0; --i) {
        text[static_cast<std::size_t>(i)] = hexDigits[value & 0xf];
        value >>= 4;
    }
    return text;
}

} // namespace hl::serialization

namespace hl::utils {

template <>
serialization::Color FromHexString<serialization::Color>(std::string_view text)
{
    if (text.empty()) {
        HL_THROW_MESSAGE("empty string");
    }
    // Takes "#ff", "0xff" and "ff" alike. One prefix at most is removed, so "#0xff" fails at the
    // 'x'.
    if (text[0] == '#') {
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    // Catches a text that was nothing but a prefix, which would otherwise read as 0.
    if (text.empty()) {
        HL_THROW_MESSAGE("ToColor failed");
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            HL_THROW_MESSAGE("ToColor failed");
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Tested after each digit, so value is below 2^32 before every multiplication and the
        // 64-bit number cannot overflow, however long the text is. Leading zeros are therefore
        // free: "0000000001" gives 1, while "100000000" is refused at its ninth digit.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            HL_THROW_MESSAGE("ToColor failed");
        }
    }
    return serialization::Color(static_cast<std::uint32_t>(value));
}

} // namespace hl::utils
