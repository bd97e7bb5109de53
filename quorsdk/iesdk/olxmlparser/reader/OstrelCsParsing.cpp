// Number parsing of coordinate-system parts.

#include "reader/OstrelCsParsing.h"

#include "ieObjects/IECorrectionTable.h"
#include "ieUtils/IECsUnits.h"
#include "ieUtils/IEUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace jov::ie::cs_utils {

namespace {

bool OstrelCsIsBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
}

// Wider than the blanks that separate table values: a vertical tab or form feed is trimmed by
// CountDecimals but does not end a token in ParseTableValues.
bool OstrelCsIsSpace(char16_t ch)
{
    return OstrelCsIsBlank(ch) || ch == u'\v' || ch == u'\f';
}

// The nodes along one axis: the intervals rounded to the nearest one, plus
// one; -1 when there is none.
std::int64_t OstrelCsNodeCount(double minimum, double maximum, double step)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0.0)) {
        return -1;
    }
    // The half turns the later truncation into rounding: from 0 to 10 in steps of 0.25 gives 40.5,
    // so 40 intervals and 41 nodes.
    const double intervals = (maximum - minimum) / step + 0.5;
    // Beyond 2^53 no text could hold the values anyway.
    if (!(intervals > -1.0) || !(intervals < 9.0e15)) {
        return -1;
    }
    return std::int64_t(intervals) + 1;
}

// A token as single-byte characters; longer tokens keep their start, which
// decides the number.
class OstrelCsToken {
public:
    void Add(char16_t ch)
    {
        if (m_length < kMaxLength) {
            // A plain cast would keep the low byte and could invent a digit: U+0131 would become
            // "1". The replacement character is part of no number and ends it.
            m_text[m_length++] = ch < 0x80 ? char(ch) : '\x7f';
        }
    }
    bool IsEmpty() const { return m_length == 0; }
    void Clear() { m_length = 0; }
    double Value() const { return ParseAscii(m_text, m_length); }

    static double ParseAscii(const char* text, std::size_t length)
    {
        std::size_t start = 0;
        bool negative = false;
        // from_chars accepts no leading plus, so the sign is taken off here. It would accept a
        // minus, though, and read "+-5" as -5, hence the test for a second sign.
        if (start < length && (text[start] == '+' || text[start] == '-')) {
            negative = text[start] == '-';
            ++start;
        }
        // A second sign is no number.
        if (start < length && (text[start] == '+' || text[start] == '-')) {
            return 0.0;
        }
        double value = 0.0;
        const auto result = std::from_chars(text + start, text + length, value, std::chars_format::general);
        // Text that does not start with a number gives 0; trailing characters are ignored, so
        // "12abc" gives 12.
        if (result.ec == std::errc::invalid_argument) {
            return 0.0;
        }
        if (result.ec == std::errc::result_out_of_range) {
            // As the C library: overflow gives infinity, underflow 0.
            return 0.0;
        }
        return negative ? -value : value;
    }

private:
    static constexpr std::size_t kMaxLength = 64;
    char m_text[kMaxLength];
    std::size_t m_length = 0;
};

} // namespace

double ConvertLatticeValue(double value, int kind, const IDexCsUnitsInterface& units)
{
    switch (kind) {
    case ckGeographic:
        return ConvertAngleToDegrees(value, units.GetLatLonUnits());
    case ckGrid:
        return ConvertLengthToMeters(value, units.GetDistanceUnits());
    default:
        return value;
    }
}

// Counts the decimals a number shows when written without its exponent: "1.250e-3" has 3 in the
// mantissa and 3 from the exponent, 6 in all. "1.5e3" comes to -2 and is returned as 0.
int CountDecimals(std::u16string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && OstrelCsIsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && OstrelCsIsSpace(text[end - 1])) {
        --end;
    }
    const std::u16string_view number = text.substr(begin, end - begin);
    std::size_t exponentAt = number.find_first_of(u"eE");
    const std::u16string_view mantissa = number.substr(0, exponentAt);
    int decimals = 0;
    const std::size_t point = mantissa.find(u'.');
    if (point != std::u16string_view::npos) {
        decimals = int(mantissa.size() - point - 1);
    }
    if (exponentAt != std::u16string_view::npos) {
        std::u16string_view exponent = number.substr(exponentAt + 1);
        bool negative = false;
        if (!exponent.empty() && (exponent[0] == u'+' || exponent[0] == u'-')) {
            negative = exponent[0] == u'-';
            exponent.remove_prefix(1);
        }
        int value = 0;
        for (char16_t ch : exponent) {
            if (ch < u'0' || ch > u'9') {
                break;
            }
            // Growth stops at five digits, so a very long exponent cannot overflow the int.
            value = value < 10000 ? value * 10 + (ch - u'0') : value;
        }
        decimals += negative ? value : -value;
    }
    return decimals < 0 ? 0 : decimals;
}

// Nodes east times nodes north times values per node: 3 by 2 nodes of dimension 2 declare 12
// values. Returns -1 when the passport gives no usable grid.
std::int64_t DeclaredValueCount(const TablePassport& passport)
{
    const std::int64_t east =
        OstrelCsNodeCount(passport.Area.MinLonEasting, passport.Area.MaxLonEasting, passport.LonEastingStep);
    const std::int64_t north =
        OstrelCsNodeCount(passport.Area.MinLatNorthing, passport.Area.MaxLatNorthing, passport.LatNorthingStep);
    if (east <= 0 || north <= 0 || passport.DataDimension <= 0) {
        return -1;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    // Dividing the limit tests each product before it is formed; the second test multiplies only
    // after the first has shown that east * north fits.
    if (east > limit / north || east * north > limit / passport.DataDimension) {
        return -1;
    }
    return east * north * passport.DataDimension;
}

double ParseLeadingNumber(std::u16string_view token)
{
    OstrelCsToken ascii;
    for (char16_t ch : token) {
        ascii.Add(ch);
    }
    return ascii.Value();
}

// With null values it only counts, so one call can size the array and a second fill it. The array
// must have room for limit values.
std::int64_t ParseTableValues(const XmlTextBuffer& text, double* values, std::int64_t limit)
{
    std::int64_t found = 0;
    // The token outlives the piece loop because a number may be split between pieces: "1 2"
    // followed by "5 3" gives 1, 25 and 3.
    OstrelCsToken token;
    const auto finish = [&]() {
        // Several blanks in a row reach this with an empty token and add no value.
        if (!token.IsEmpty()) {
            if (values != nullptr) {
                values[found] = token.Value();
            }
            ++found;
            token.Clear();
        }
    };
    for (std::size_t p = 0; p < text.GetPieceCount() && found < limit; ++p) {
        const jov_text::CJovStringW& piece = text.GetPiece(p);
        const char16_t* chars = piece.GetString();
        const int length = piece.GetLength();
        for (int i = 0; i < length && found < limit; ++i) {
            const char16_t ch = chars[i];
            if (OstrelCsIsBlank(ch)) {
                finish();
            } else {
                token.Add(ch);
            }
        }
    }
    // The last number may have no blank after it. Once the limit is reached, a further value would
    // be written past the end of the array.
    if (found < limit) {
        finish();
    }
    return found;
}

} // namespace jov::ie::cs_utils
