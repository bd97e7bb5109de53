/*
 * Turns lengths, doubles and integers into UTF-16 text, and reads or checks such text. Output is
 * built as narrow ASCII in a std::string and widened in the last step. FormatDouble and
 * ParseDouble share the spellings NaN, INF and -INF, so a change to one side needs the same change
 * on the other. The functions keep no state between calls.
 */
#include "formats/jov_formats.h"

#include "formats/jov_fmt_math.h"
#include "formats/jov_number_chars.h"
#include "jovsys/jov_logging.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace jov::formats {

namespace {

constexpr char kFeetMark = '\'';
constexpr char kInchMark = '"';

// Fractions of an inch by precision 1 to 5; any other precision gives 256ths.
constexpr int kDenominators[] = {8, 16, 32, 64, 128};
constexpr int kFinestDenominator = 256;

// 2^63 is the first double past the int64 range; the largest int64 itself has no exact double.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kInchTieTolerance = 1e-12;

constexpr int kMaxIntegerTextLength = 40;

bool Contains(const char16_t* set, char16_t unit)
{
    for (; *set; ++set) {
        if (*set == unit)
            return true;
    }
    return false;
}

// Compares a counted run with a terminated string. The b[i] == 0 test stops the loop from passing
// the end of b, and the last test rejects a b that is longer than the run.
bool Equals(const char16_t* a, int length, const char16_t* b)
{
    for (int i = 0; i < length; ++i) {
        if (a[i] != b[i] || b[i] == 0)
            return false;
    }
    return b[length] == 0;
}

} // namespace

jov_text::CJovStringW FormatFeetAndInches(double feet, int precision)
{
    // NaN has no whole inches; its length has no text.
    if (std::isnan(feet))
        return {};

    double wholeInches = 0.0;
    const double fraction = std::modf(std::fabs(feet) * 12.0, &wholeInches);
    // Must come before the cast, which is undefined beyond int64. Infinity also ends here, as modf
    // leaves it in the whole part.
    if (wholeInches >= kTwoTo63) {
        jov_logging::DbgChk(__FILE__, __LINE__, "length too large");
        return jov_text::CJovStringW(u"#####");
    }
    const auto inchCount = static_cast<std::int64_t>(wholeInches);
    std::int64_t footCount = inchCount / 12;
    int inches = static_cast<int>(inchCount % 12);
    int numerator = 0;
    int denominator = 0;

    if (precision == 0) {
        // Half an inch goes to the even inch: 5.5 gives 6, while 4.5 stays 4.
        const bool oddTie = std::fabs(fraction - 0.5) <= kInchTieTolerance && inches % 2 == 1;
        if (oddTie || fraction > 0.5)
            ++inches;
    } else {
        denominator = precision >= 1 && precision <= 5 ? kDenominators[precision - 1] : kFinestDenominator;
        numerator = static_cast<int>(RoundTo(denominator * fraction, 0));
        // Rounding can fill the whole inch, as 0.99 in eighths gives 8/8, which must carry over.
        if (numerator == denominator) {
            ++inches;
            numerator = 0;
        }
        // Reduces to lowest terms: 12/16 becomes 3/4. A zero numerator must be kept out, since
        // halving it would never end.
        while (numerator != 0 && numerator % 2 == 0) {
            numerator /= 2;
            denominator /= 2;
        }
    }
    // Runs after both roundings, since either can raise 11 inches to 12: 1.9999 ft in eighths
    // becomes 2'0".
    if (inches == 12) {
        inches = 0;
        ++footCount;
    }

    std::string text;
    if (feet < 0.0)
        text.push_back('-');
    text += detail::FormatInt64(footCount);
    text.push_back(kFeetMark);
    text += detail::FormatInt64(inches);
    text.push_back(kInchMark);
    // The fraction follows the inch mark, so 0.5625 ft at precision 2 reads 0'6"3/4.
    if (numerator != 0) {
        text += detail::FormatInt64(numerator);
        text.push_back('/');
        text += detail::FormatInt64(denominator);
    }
    return detail::WidenAscii(text);
}

jov_text::CJovStringW FormatDouble(double value)
{
    if (std::isnan(value))
        return jov_text::CJovStringW(u"NaN");
    if (value == DBL_MAX)
        return jov_text::CJovStringW(u"INF");
    if (value == DBL_MIN)
        return jov_text::CJovStringW(u"-INF");
    return detail::WidenAscii(detail::FormatGeneral(value, 6));
}

jov_text::CJovStringW FormatDouble(double value, int precision)
{
    if (std::isnan(value) || value == DBL_MAX || value == DBL_MIN)
        return FormatDouble(value);
    const std::string general = detail::FormatGeneral(value, 6);
    // A value whose general form needs an exponent keeps that form, and precision is ignored.
    if (general.find_first_of("eE") != std::string::npos)
        return detail::WidenAscii(general);

    std::string fixed = detail::FormatFixed(value, precision);
    // Only zeros behind a decimal point are insignificant: 100 stays 100.
    if (fixed.find('.') != std::string::npos) {
        // The search stops at the point at the latest, so integer digits survive: 2.500 becomes
        // 2.5, and 3.000 becomes 3. and then 3.
        fixed.erase(fixed.find_last_not_of('0') + 1);
        if (fixed.back() == '.')
            fixed.pop_back();
    }
    return detail::WidenAscii(fixed);
}

double ParseDouble(const char16_t* text)
{
    if (!text || *text == 0)
        return 0.0;
    const char16_t* first = text;
    while (*first && detail::IsSpace(*first))
        ++first;
    const char16_t* last = first + std::char_traits<char16_t>::length(first);
    while (last != first && detail::IsSpace(last[-1]))
        --last;
    // The trimmed run serves only to match the special names; numbers are parsed from the
    // untrimmed text.
    const int length = static_cast<int>(last - first);
    if (Equals(first, length, u"NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (Equals(first, length, u"INF"))
        return DBL_MAX;
    if (Equals(first, length, u"-INF"))
        return DBL_MIN;
    return detail::ParseDoubleC(text);
}

// Accepts an optional minus and decimal digits, with no plus sign or spaces. The limit of 40
// characters counts the sign, and true does not mean that the number fits an int64.
bool IsIntegerText(const char16_t* text)
{
    if (!text)
        return false;
    const std::size_t length = std::char_traits<char16_t>::length(text);
    if (length == 0 || length > kMaxIntegerTextLength)
        return false;
    std::size_t i = text[0] == u'-' ? 1 : 0;
    if (i == length)
        return false; // a lone minus sign is no number
    for (; i < length; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// A null or empty set leaves the text as it is; a text made up wholly of characters in the set
// becomes empty.
void TrimTrailing(jov_text::CJovStringW& text, const char16_t* set)
{
    if (!set || !*set)
        return;
    int end = text.GetLength();
    const char16_t* chars = text.GetString();
    while (end > 0 && Contains(set, chars[end - 1]))
        --end;
    if (end < text.GetLength())
        text = text.Left(end);
}

} // namespace jov::formats

namespace jov_text {

CJovStringW UInt64ToString(std::uint64_t value)
{
    return jov::formats::detail::WidenAscii(jov::formats::detail::FormatUInt64(value));
}

} // namespace jov_text
