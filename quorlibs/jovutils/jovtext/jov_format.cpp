/*
 * Formats printf-style text into a caller's buffer of fixed capacity, with one template serving
 * both char and char16_t. FormatImpl walks the format, collects each conversion's flags, width,
 * precision and length modifier, fetches the matching argument and passes it to a writer for
 * integers, floating-point values, characters or texts. The writers build their digits in local
 * arrays and send everything through one Sink, which keeps counting after the buffer is full; that
 * count alone tells success from overflow. Arguments must be fetched in the order of the format,
 * since a wrong type or a skipped one would shift those that follow.
 */
#include "jovtext/jov_format.h"

#include "jovtext/text_traits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace jov_text {
namespace {

// Collects the output and stops at the capacity.
template <class C>
class Sink {
public:
    Sink(C* out, int capacity) : m_out(out), m_capacity(capacity) {}

    void Put(C ch)
    {
        if (m_count < m_capacity) {
            m_out[m_count] = ch;
        }
        // Counts characters that did not fit too. A count equal to the capacity is a full buffer
        // and still a success; only a greater one is an overflow.
        ++m_count;
    }
    void Fill(C ch, int count)
    {
        for (int i = 0; i < count; ++i) {
            Put(ch);
        }
    }
    // Casts unit by unit without converting an encoding. That is enough for the ASCII digits and
    // prefixes, while texts of the other width are converted in WriteText first.
    template <class S>
    void Write(const S* text, int count)
    {
        for (int i = 0; i < count; ++i) {
            Put(static_cast<C>(text[i]));
        }
    }
    bool Overflowed() const { return m_count > m_capacity; }
    int Count() const { return m_count; }

private:
    C* m_out;
    int m_capacity;
    int m_count = 0;
};

// The flags, width and precision of one conversion of a format text.
struct Directive {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // -1: none given
};

// None covers a missing modifier. Int32 and Wide have no case of their own for integers, which
// then read a plain int or unsigned.
enum class Length { None, Char, Short, Long, LongLong, LongDouble, Size, IntMax, PtrDiff, Int32, Wide };

// Writes the sign or "0x", then zeros, then digits, padded to the width. Zero padding has to go
// between prefix and digits: "%06d" of -42 has a body of 3, so the 3 missing characters become
// zeros and give "-00042".
template <class C>
void PadAndWrite(Sink<C>& sink, const Directive& directive, const char* prefix, int prefixLength, const char* digits,
                 int digitLength, int zeroCount)
{
    const int body = prefixLength + zeroCount + digitLength;
    const int pad = std::max(0, directive.width - body);
    if (!directive.left) {
        // A given precision turns zero padding off: "%08.3d" of 5 gives five spaces and "005".
        // WriteFloat resets the precision beforehand to get past this test.
        if (directive.zero && directive.precision < 0) {
            zeroCount += pad;
        } else {
            sink.Fill(C(' '), pad);
        }
    }
    sink.Write(prefix, prefixLength);
    sink.Fill(C('0'), zeroCount);
    sink.Write(digits, digitLength);
    if (directive.left) {
        sink.Fill(C(' '), pad);
    }
}

// Takes the magnitude and the sign apart, so that one unsigned path serves all integer conversions
// and pointers. `directive` is a copy and may be changed here.
template <class C>
void WriteInteger(Sink<C>& sink, Directive directive, char conversion, std::uint64_t magnitude, bool negative)
{
    int base = 10;
    if (conversion == 'o') {
        base = 8;
    } else if (conversion == 'x' || conversion == 'X' || conversion == 'p') {
        base = 16;
    }
    // The longest case is a 64-bit value in octal, with 22 digits.
    char digits[32];
    int digitLength = 0;
    // Zero with an explicit precision of 0 has no digits at all, so "%.0d" of 0 writes only its
    // sign and padding, if any.
    if (!(magnitude == 0 && directive.precision == 0)) {
        auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
        digitLength = int(result.ptr - digits);
    }
    if (conversion == 'X') {
        std::transform(digits, digits + digitLength, digits, [](char c) { return c >= 'a' && c <= 'f' ? char(c - 32) : c; });
    }
    char prefix[3];
    int prefixLength = 0;
    const bool isSigned = conversion == 'd' || conversion == 'i';
    if (negative) {
        prefix[prefixLength++] = '-';
    } else if (isSigned && directive.plus) {
        prefix[prefixLength++] = '+';
    } else if (isSigned && directive.space) {
        prefix[prefixLength++] = ' ';
    }
    // "%#x" of 0 stays "0" without a prefix, whereas "%p" has one even for null: "0x0".
    if ((directive.alt && magnitude != 0 && (conversion == 'x' || conversion == 'X')) || conversion == 'p') {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conversion == 'X' ? 'X' : 'x';
    }
    int zeroCount = std::max(0, directive.precision - digitLength);
    // The "#" flag of octal asks for a leading zero, added only when the precision has not already
    // supplied one: 8 gives "010". For "%#.0o" of 0, where no digit was produced, this is the only
    // character.
    if (directive.alt && conversion == 'o' && zeroCount == 0 && (digitLength == 0 || digits[0] != '0')) {
        zeroCount = 1;
    }
    if (directive.left) {
        directive.zero = false;
    }
    PadAndWrite(sink, directive, prefix, prefixLength, digits, digitLength, zeroCount);
}

// Removes trailing zeros of the fraction (and a bare point) before any exponent.
int StripFractionZeros(char* text, int length)
{
    // Without a point the zeros belong to the integer part and must stay: "100000" is returned
    // unchanged.
    char* point = std::find(text, text + length, '.');
    if (point == text + length) {
        return length;
    }
    char* exponent = std::find_if(point, text + length, [](char c) { return c == 'e' || c == 'p'; });
    char* end = exponent;
    while (end > point + 1 && end[-1] == '0') {
        --end;
    }
    // Only the point is left of the fraction, so it goes too: "2.000" becomes "2", while
    // "1.500e+10" becomes "1.5e+10".
    if (end == point + 1) {
        end = point;
    }
    // Closes the gap by moving the exponent down. The ranges may overlap, hence memmove; without
    // an exponent nothing is moved.
    std::memmove(end, exponent, std::size_t(text + length - exponent));
    return int(end - text) + int(text + length - exponent);
}

// Adds a decimal point when the mantissa has none ("#" flag).
int EnsurePoint(char* text, int length)
{
    char* exponent = std::find_if(text, text + length, [](char c) { return c == 'e' || c == 'p'; });
    if (std::find(text, exponent, '.') != exponent) {
        return length;
    }
    // Makes the text one character longer, so the caller must have room for it: "1e+06" becomes
    // "1.e+06".
    std::memmove(exponent + 1, exponent, std::size_t(text + length - exponent));
    *exponent = '.';
    return length + 1;
}

// Brings sign, digits and exponent into text with std::to_chars, which does not depend on the
// locale, then leaves the padding to PadAndWrite. All work is done on the lowercase form; capitals
// are made at the end.
template <class C>
void WriteFloat(Sink<C>& sink, Directive directive, char conversion, double value)
{
    const bool upper = conversion == 'F' || conversion == 'E' || conversion == 'G' || conversion == 'A';
    const char lower = char(upper ? conversion + 32 : conversion);
    // The sign bit is tested rather than value < 0, so that negative zero keeps its "-".
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    char prefix[4];
    int prefixLength = 0;
    if (negative) {
        prefix[prefixLength++] = '-';
    } else if (directive.plus) {
        prefix[prefixLength++] = '+';
    } else if (directive.space) {
        prefix[prefixLength++] = ' ';
    }

    // Room for the 309 integer digits of the largest double and the fraction.
    // A larger precision is taken as this one.
    constexpr int maxPrecision = 512;
    char digits[maxPrecision + 400];
    char* const end = digits + sizeof digits - 2; // room for EnsurePoint
    int length = 0;
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "nan" : "inf";
        std::memcpy(digits, text, 3);
        length = 3;
        // Infinity and NaN are padded with spaces: "%06f" of infinity gives "   inf", not
        // "000inf".
        directive.zero = false;
    } else {
        int precision = std::min(directive.precision < 0 ? 6 : directive.precision, maxPrecision);
        if (lower == 'f') {
            length = int(std::to_chars(digits, end, magnitude, std::chars_format::fixed, precision).ptr - digits);
        } else if (lower == 'e') {
            length = int(std::to_chars(digits, end, magnitude, std::chars_format::scientific, precision).ptr - digits);
        } else if (lower == 'g') {
            // For "g" the precision counts significant digits, of which there must be at least
            // one.
            const int p = precision == 0 ? 1 : precision;
            // The exponent the value has when written with p significant
            // digits: the probe holds them all, the point and "e-308".
            char probe[maxPrecision + 16];
            // The exponent is read from rounded text because rounding can raise it: 999999.9 with
            // six digits probes as "1.00000e+06", so its exponent is 6 and not 5.
            const auto probeEnd =
                std::to_chars(probe, probe + sizeof probe, magnitude, std::chars_format::scientific, p - 1).ptr;
            // The probe is not zero-terminated: read the exponent within its bounds.
            int exponent = 0;
            const char* exponentText = std::find(probe, probeEnd, 'e');
            if (exponentText != probeEnd) {
                ++exponentText;
                // std::from_chars accepts a "-" but no "+", so the plus has to be skipped first.
                if (exponentText != probeEnd && *exponentText == '+') {
                    ++exponentText;
                }
                std::from_chars(exponentText, probeEnd, exponent);
            }
            // With p = 6, 0.0001 has the exponent -4 and is written with 6 - 1 + 4 = 9 decimals,
            // "0.000100000", then stripped to "0.0001". 1234567 has the exponent 6, fails the test
            // and becomes "1.23457e+06".
            if (p > exponent && exponent >= -4) {
                length = int(std::to_chars(digits, end, magnitude, std::chars_format::fixed, p - 1 - exponent).ptr - digits);
            } else {
                length = int(std::to_chars(digits, end, magnitude, std::chars_format::scientific, p - 1).ptr - digits);
            }
            if (!directive.alt) {
                length = StripFractionZeros(digits, length);
            }
        } else { // 'a'
            // std::to_chars writes no "0x". As part of the prefix it stays in front of padding
            // zeros: "%012a" of 1.0 gives "0x0000001p+0".
            prefix[prefixLength++] = '0';
            prefix[prefixLength++] = 'x';
            auto result = directive.precision < 0
                              ? std::to_chars(digits, end, magnitude, std::chars_format::hex)
                              : std::to_chars(digits, end, magnitude, std::chars_format::hex, precision);
            length = int(result.ptr - digits);
        }
        if (directive.alt) {
            length = EnsurePoint(digits, length);
        }
    }
    if (upper) {
        // Also raises the exponent letter and the words for infinity and NaN; the "x" of the
        // prefix follows in the loop below.
        std::transform(digits, digits + length, digits, [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
        for (int i = 0; i < prefixLength; ++i) {
            if (prefix[i] == 'x') {
                prefix[i] = 'X';
            }
        }
    }
    if (directive.left) {
        directive.zero = false;
    }
    directive.precision = -1; // the precision is in the digits; padding may use zeros
    PadAndWrite(sink, directive, prefix, prefixLength, digits, length, 0);
}

// Pads with spaces only; the zero flag and the precision have no effect here. `length` is the
// final number of units to write.
template <class C, class S>
void WritePadded(Sink<C>& sink, const Directive& directive, const S* chars, int length)
{
    const int pad = std::max(0, directive.width - length);
    if (!directive.left) {
        sink.Fill(C(' '), pad);
    }
    sink.Write(chars, length);
    if (directive.left) {
        sink.Fill(C(' '), pad);
    }
}

// A text argument in the format's own width, or converted from the other.
template <class C, class S>
void WriteText(Sink<C>& sink, const Directive& directive, const S* text)
{
    if (text == nullptr) {
        static const char nullText[] = "(null)";
        // The replacement is an ordinary text, so width and precision apply to it: "%.3s" of null
        // gives "(nu".
        WriteText<C, char>(sink, directive, nullText);
        return;
    }
    if constexpr (std::is_same_v<C, S>) {
        int length = 0;
        // The precision is tested before the unit is read, so a text with a precision needs no
        // terminator within that many units.
        while ((directive.precision < 0 || length < directive.precision) && text[length] != 0) {
            ++length;
        }
        WritePadded(sink, directive, text, length);
    } else {
        // This branch measures the whole text whatever the precision, so the text must be
        // zero-terminated here.
        const int sourceLength = int(std::char_traits<S>::length(text));
        // Kept per thread and per instantiation, so its storage is reused from call to call. Its
        // content is valid only until the next conversion on the same thread.
        thread_local std::basic_string<C> converted;
        int size = jov::text_traits::getConvertedLengthImpl(text, sourceLength, jov::text_traits::cpUtf8);
        if (size < 0) {
            // Invalid text still shows up in messages, byte by byte.
            converted.assign(text, text + sourceLength);
        } else {
            converted.resize(std::size_t(size) + 1);
            // Offers one unit more than was measured, then cuts the string to the count returned;
            // a negative count leaves it empty.
            size = jov::text_traits::convertImpl(converted.data(), size + 1, text, sourceLength,
                                                 jov::text_traits::cpUtf8);
            converted.resize(std::size_t(std::max(size, 0)));
        }
        // Here the precision limits converted units, not those of the source.
        const int length = directive.precision >= 0 ? std::min(int(converted.size()), directive.precision) : int(converted.size());
        WritePadded(sink, directive, converted.data(), length);
    }
}

template <class C>
void WriteChar(Sink<C>& sink, const Directive& directive, bool wideArgument, int value)
{
    if constexpr (std::is_same_v<C, char>) {
        if (wideArgument) {
            // A wide character may need several bytes in a narrow format, so it goes through the
            // text conversion as a text of one unit.
            const char16_t text[2] = {char16_t(value), 0};
            WriteText<C, char16_t>(sink, directive, text);
            return;
        }
    }
    // A narrow character in a wide format is taken as one byte (Latin-1).
    const C ch = wideArgument ? C(char16_t(value)) : C(static_cast<unsigned char>(value));
    WritePadded(sink, directive, &ch, 1);
}

template <class C>
bool IsDigit(C ch)
{
    return ch >= C('0') && ch <= C('9');
}

// Reads the length modifier, if any, and moves past it.
template <class C>
Length ParseLength(const C*& p)
{
    if (*p == C('h') || *p == C('l')) {
        // Reading p[1] stays within the format, as *p is a letter here and at worst the terminator
        // follows.
        const bool doubled = p[1] == *p;
        const Length length = *p == C('h') ? (doubled ? Length::Char : Length::Short)
                                           : (doubled ? Length::LongLong : Length::Long);
        p += doubled ? 2 : 1;
        return length;
    }
    // "I64" and "I32" name a width; "I" alone means the size of a pointer difference or size_t.
    // The second digit is read only when the first one fits, so the terminator is not passed.
    if (*p == C('I')) {
        ++p;
        if (p[0] == C('6') && p[1] == C('4')) {
            p += 2;
            return Length::LongLong;
        }
        if (p[0] == C('3') && p[1] == C('2')) {
            p += 2;
            return Length::Int32;
        }
        return Length::Size;
    }
    static constexpr std::pair<char, Length> single[] = {{'q', Length::LongLong}, {'L', Length::LongDouble},
                                                         {'j', Length::IntMax},   {'z', Length::Size},
                                                         {'t', Length::PtrDiff},  {'w', Length::Wide}};
    for (const auto& [letter, length] : single) {
        if (*p == C(letter)) {
            ++p;
            return length;
        }
    }
    return Length::None;
}

// Whether a "c"/"s" conversion takes a wide argument: the format's own width
// unless "h", "l" or "w" say otherwise; the capital letters take the other width.
bool TakesWideArgument(bool upper, Length length, bool wideFormat)
{
    if (length == Length::Long || length == Length::Wide) {
        return true;
    }
    if (length == Length::Short) {
        return false;
    }
    return upper ? !wideFormat : wideFormat;
}

template <class C>
int FormatImpl(C* out, int capacity, const C* format, va_list args)
{
    Sink<C> sink(out, capacity);
    const C* p = format;
    while (*p != 0) {
        // Tested once per step of the format: a conversion that has begun is finished and counted,
        // then the rest of the format is given up.
        if (sink.Overflowed()) {
            return -1;
        }
        if (*p != C('%')) {
            sink.Put(*p++);
            continue;
        }
        // Remembers the "%", so that an incomplete or unknown conversion can be copied from its
        // beginning.
        const C* start = p++;
        if (*p == C('%')) {
            sink.Put(*p++);
            continue;
        }
        Directive directive;
        // Flags may come in any order and be repeated. A "0" counts as a flag only here, before
        // the first digit of the width: "%010d" has the zero flag and the width 10.
        for (;; ++p) {
            if (*p == C('-')) {
                directive.left = true;
            } else if (*p == C('+')) {
                directive.plus = true;
            } else if (*p == C(' ')) {
                directive.space = true;
            } else if (*p == C('#')) {
                directive.alt = true;
            } else if (*p == C('0')) {
                directive.zero = true;
            } else {
                break;
            }
        }
        if (*p == C('*')) {
            // The width from "*" is fetched before the precision and the value, as the caller
            // passed them. A negative one means left alignment with its absolute value: -8 acts
            // like "%-8d".
            directive.width = va_arg(args, int);
            if (directive.width < 0) {
                directive.left = true;
                directive.width = -directive.width;
            }
            ++p;
        } else {
            while (IsDigit(*p)) {
                // Limiting the width after each digit also keeps the next multiplication by 10
                // within an int, however many digits follow.
                directive.width = std::min(directive.width * 10 + int(*p++ - C('0')), 1 << 20);
            }
        }
        if (*p == C('.')) {
            ++p;
            // A point without digits means precision 0, unlike a missing point, which leaves -1.
            directive.precision = 0;
            if (*p == C('*')) {
                directive.precision = va_arg(args, int);
                if (directive.precision < 0) {
                    directive.precision = -1;
                }
                ++p;
            } else {
                while (IsDigit(*p)) {
                    directive.precision = std::min(directive.precision * 10 + int(*p++ - C('0')), 1 << 20);
                }
            }
        }
        const Length length = ParseLength(p);

        const C conversion = *p;
        // The format ended inside a conversion: its beginning is copied and the loop is left
        // before p could move past the terminator.
        if (conversion == 0) {
            sink.Write(start, int(p - start));
            break;
        }
        ++p;
        constexpr bool wideFormat = std::is_same_v<C, char16_t>;
        switch (conversion) {
        case C('d'):
        case C('i'): {
            long long value;
            switch (length) {
            // Types smaller than int arrive promoted, so an int is fetched and then narrowed:
            // "%hhd" of 255 writes -1.
            case Length::Char: value = static_cast<signed char>(va_arg(args, int)); break;
            case Length::Short: value = static_cast<short>(va_arg(args, int)); break;
            case Length::Long: value = va_arg(args, long); break;
            case Length::LongLong:
            case Length::LongDouble: value = va_arg(args, long long); break;
            case Length::IntMax: value = va_arg(args, std::intmax_t); break;
            case Length::Size:
            case Length::PtrDiff: value = va_arg(args, std::ptrdiff_t); break;
            default: value = va_arg(args, int); break;
            }
            const bool negative = value < 0;
            // Negating in unsigned arithmetic also works for the lowest value, whose positive
            // counterpart no long long can hold: it gives 9223372036854775808.
            const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : std::uint64_t(value);
            WriteInteger(sink, directive, 'd', magnitude, negative);
            break;
        }
        case C('u'):
        case C('o'):
        case C('x'):
        case C('X'): {
            std::uint64_t value;
            switch (length) {
            case Length::Char: value = static_cast<unsigned char>(va_arg(args, unsigned)); break;
            case Length::Short: value = static_cast<unsigned short>(va_arg(args, unsigned)); break;
            case Length::Long: value = va_arg(args, unsigned long); break;
            case Length::LongLong:
            case Length::LongDouble: value = va_arg(args, unsigned long long); break;
            case Length::IntMax: value = va_arg(args, std::uintmax_t); break;
            case Length::Size:
            case Length::PtrDiff: value = va_arg(args, std::size_t); break;
            default: value = va_arg(args, unsigned); break;
            }
            WriteInteger(sink, directive, char(conversion), value, false);
            break;
        }
        case C('p'):
            WriteInteger(sink, directive, 'p', reinterpret_cast<std::uintptr_t>(va_arg(args, void*)), false);
            break;
        case C('e'):
        case C('E'):
        case C('f'):
        case C('F'):
        case C('g'):
        case C('G'):
        case C('a'):
        case C('A'): {
            const double value = length == Length::LongDouble ? double(va_arg(args, long double)) : va_arg(args, double);
            WriteFloat(sink, directive, char(conversion), value);
            break;
        }
        case C('c'):
        case C('C'):
            WriteChar(sink, directive, TakesWideArgument(conversion == C('C'), length, wideFormat), va_arg(args, int));
            break;
        case C('s'):
        case C('S'):
            if (TakesWideArgument(conversion == C('S'), length, wideFormat)) {
                WriteText<C, char16_t>(sink, directive, va_arg(args, const char16_t*));
            } else {
                WriteText<C, char>(sink, directive, va_arg(args, const char*));
            }
            break;
        case C('n'):
            // Writing through an argument pointer is never wanted in a log text.
            (void)va_arg(args, void*);
            break;
        default:
            // Unknown conversions are copied as they stand.
            sink.Write(start, int(p - start));
            break;
        }
    }
    if (sink.Overflowed()) {
        return -1;
    }
    // A result that fills the buffer exactly gets no terminator: "abc" with capacity 3 returns 3,
    // and the caller has to go by that count. On overflow none is written either.
    if (sink.Count() < capacity) {
        out[sink.Count()] = 0;
    }
    return sink.Count();
}

} // namespace

int FormatBounded(char* out, int capacity, const char* format, va_list args)
{
    return FormatImpl(out, capacity, format, args);
}

int FormatBounded(char16_t* out, int capacity, const char16_t* format, va_list args)
{
    return FormatImpl(out, capacity, format, args);
}

} // namespace jov_text
