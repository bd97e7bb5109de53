/*
 * Converts numbers to text and back on top of to_chars and from_chars, adding its own handling of
 * NaN kinds and stricter syntax checks. FromString leads to an integer or a floating-point reader,
 * and both hand plain numbers to ParseWhole, which refuses leftovers; the bool reader falls back
 * on the double one. What NanToString writes, ReadSpecialFloat and MakeNan turn back into a NaN of
 * the same kind and sign. ICU does the work for encodings and character names, while Base64 and
 * the natural order are done by hand over bytes.
 */
#include "utils/StringConversion.h"

#include "utils/Exception.h"

#include <boost/numeric/conversion/converter_policies.hpp>
#include <unicode/putil.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <memory>

namespace hl::utils {
namespace {

// Ample for each supported type: a double needs at most 24 characters, as in
// -2.2250738585072014e-308, and a 64-bit integer at most 20.
constexpr std::size_t BufferSize = 100;

// Bit layout of the IEEE types, so that NaN kinds can be told apart and made.
template <class T>
struct FloatBits;

// In both layouts Quiet is the top mantissa bit, set in a quiet NaN and clear in a signalling one.
template <>
struct FloatBits<float> {
    using Bits = std::uint32_t;
    static constexpr Bits Sign = 0x80000000u;
    static constexpr Bits Exponent = 0x7f800000u;
    static constexpr Bits Quiet = 0x00400000u;
};

template <>
struct FloatBits<double> {
    using Bits = std::uint64_t;
    static constexpr Bits Sign = 0x8000000000000000u;
    static constexpr Bits Exponent = 0x7ff0000000000000u;
    static constexpr Bits Quiet = 0x0008000000000000u;
};

// Expects a NaN: the exponent is not tested, so an infinity would come out as "nan(snan)". Only
// sign and kind are written; other mantissa bits are lost. The double 0xfff8000000000000 has the
// sign and just the quiet bit, which gives "-nan(ind)"; 0x7ff8000000000000 gives "nan".
template <class T>
std::string NanToString(T value)
{
    using B = FloatBits<T>;
    const auto bits = std::bit_cast<typename B::Bits>(value);
    const bool negative = (bits & B::Sign) != 0;
    const auto payload = bits & ~(B::Sign | B::Exponent);
    std::string text = negative ? "-nan" : "nan";
    if ((payload & B::Quiet) == 0) {
        text += "(snan)";
    } else if (negative && payload == B::Quiet) {
        // The processor's default NaN, as 0/0 gives it.
        text += "(ind)";
    }
    return text;
}

// The NaN that NanToString writes as the given kind and sign.
template <class T>
T MakeNan(bool negative, std::string_view kind)
{
    using B = FloatBits<T>;
    typename B::Bits bits = B::Exponent;
    if (kind == "snan") {
        // A zero mantissa under a full exponent is infinity, so a signalling NaN needs some other
        // bit set while the quiet bit stays clear.
        bits |= 1;
    } else if (kind == "ind") {
        bits |= B::Quiet;
    } else {
        // A negative NaN other than the default one, so that "-nan" reads
        // back to a NaN that is written as "-nan" again.
        bits |= negative ? (B::Quiet | 1) : B::Quiet;
    }
    if (negative) {
        bits |= B::Sign;
    }
    return std::bit_cast<T>(bits);
}

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only text is folded; lower must already be in lower case, or its capitals never match.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    return text.size() == lower.size()
        && std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return ToLowerAscii(a) == b; });
}

// Whole-text check of the plain and exponent number forms; from_chars alone
// would also take partial texts such as "1e".
bool IsDecimalNumber(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') {
        ++i;
    }
    // Counts digits on both sides of the point together, so ".5" and "5." pass while "-", "." and
    // "" fail.
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
        if (i == start) {
            return false;
        }
    }
    return i == n;
}

// Reads "inf", "infinity", "nan" and "nan(...)" after an optional "-".
template <class T>
bool ReadSpecialFloat(std::string_view text, T& value)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    if (EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (text.size() < 3 || !EqualsIgnoringCase(text.substr(0, 3), "nan")) {
        return false;
    }
    text.remove_prefix(3);
    std::string kind;
    if (!text.empty()) {
        if (text.front() != '(' || text.back() != ')') {
            return false;
        }
        // The test above found two different characters at the ends, so size() - 2 cannot wrap.
        // "nan()" leaves an empty kind and reads as "nan".
        text = text.substr(1, text.size() - 2);
        for (const char c : text) {
            const bool allowed = IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            if (!allowed) {
                return false;
            }
            kind += ToLowerAscii(c);
        }
    }
    // A kind other than "snan" or "ind" is accepted and then ignored: "nan(abc)" reads as "nan".
    value = MakeNan<T>(negative, kind);
    return true;
}

// The whole text as a T; anything left over or out of range fails.
template <class T>
T ParseWhole(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "300" for an 8-bit type sets ec, while "12x" succeeds with 12 and
    // only shows in ptr stopping before the end.
    if (ec != std::errc() || ptr != end) {
        HL_THROW_MESSAGE("FromString failed");
    }
    return value;
}

template <class T>
T FloatFromString(std::string_view text)
{
    T value{};
    if (ReadSpecialFloat(text, value)) {
        return value;
    }
    if (!IsDecimalNumber(text)) {
        HL_THROW_MESSAGE("FromString failed");
    }
    return ParseWhole<T>(text);
}

template <class T>
T IntegerFromString(std::string_view text)
{
    // from_chars skips nothing and takes no "+", but check the first
    // character ourselves so that an unsigned type never sees a sign.
    const bool signOk = std::is_signed_v<T> && !text.empty() && text.front() == '-';
    const std::size_t firstDigit = signOk ? 1 : 0;
    // A lone "-" has size 1 and firstDigit 1, so it fails on the size before text[1] is read. For
    // an unsigned type firstDigit stays 0 and "-5" fails on its first character.
    if (text.size() <= firstDigit || !IsDigit(text[firstDigit])) {
        HL_THROW_MESSAGE("FromString failed");
    }
    return ParseWhole<T>(text);
}

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Base64Alphabet. Gives -1 for everything else, including "=" and line breaks,
// which DecodeBase64 takes as the end of the data.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Writes U+FFFD for every byte sequence the code page cannot decode; ICU's
// own substitution would give U+001A for some single-byte code pages.
void SubstituteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
    UConverterCallbackReason reason, UErrorCode* error)
{
    // Reasons after UCNV_IRREGULAR report a reset, close or clone of the converter and not
    // undecodable bytes, so nothing may be written for them.
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    *error = U_ZERO_ERROR;
    // ICU calls in with error set for the bad bytes; unless it is cleared, the conversion stops
    // here and loses the rest.
    const UChar replacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// NUL is not among them, which is what ends the skipping loops of NaturalCompare at the end of a
// text.
bool IsNaturalSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The views need not be NUL-terminated: their end reads as the terminator.
char CharAt(std::string_view text, std::size_t i)
{
    return i < text.size() ? text[i] : '\0';
}

// Digit runs that start with a zero compare as fractions: left-aligned.
int CompareLeftAligned(std::string_view a, std::size_t i, std::string_view b, std::size_t j)
{
    // "05" against "5" is decided at the first digit, '0' before '5', although "05" is longer.
    // When one run is the start of the other, the shorter goes first: "0" before "00".
    for (;; ++i, ++j) {
        const char ca = CharAt(a, i);
        const char cb = CharAt(b, j);
        const bool da = IsDigit(ca);
        const bool db = IsDigit(cb);
        if (!da && !db) {
            return 0;
        }
        if (!da) {
            return -1;
        }
        if (!db) {
            return 1;
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
}

// Other digit runs compare by value: the longer run is larger, and for runs
// of equal length the first differing digit decides.
int CompareRightAligned(std::string_view a, std::size_t i, std::string_view b, std::size_t j)
{
    // Remembers the first difference but lets the run lengths overrule it. In "10" against "9"
    // bias becomes -1, then the second run ends first and the result is 1; in "12" against "13"
    // both end together and bias gives -1.
    int bias = 0;
    for (;; ++i, ++j) {
        const char ca = CharAt(a, i);
        const char cb = CharAt(b, j);
        const bool da = IsDigit(ca);
        const bool db = IsDigit(cb);
        if (!da && !db) {
            return bias;
        }
        if (!da) {
            return -1;
        }
        if (!db) {
            return 1;
        }
        if (bias == 0 && ca != cb) {
            bias = ca < cb ? -1 : 1;
        }
    }
}

} // namespace

template <TextConvertibleNumber T>
std::string ToString(const T& value)
{
    if constexpr (std::is_floating_point_v<T>) {
        // NaN is taken out before to_chars, whose text for it differs between standard libraries.
        if (std::isnan(value)) {
            return NanToString(value);
        }
    }
    std::array<char, BufferSize> buffer{};
    // For floating point, to_chars writes "inf"/"-inf" and the shortest
    // round-trip text, plain or exponent form, whichever is shorter.
    const auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) {
        HL_THROW_MESSAGE("ToString failed");
    }
    return std::string(buffer.data(), ptr);
}

template <class T>
T FromString(std::string_view text)
{
    static_assert(TextConvertibleNumber<T>, "FromString has no text form for this type");
    if constexpr (std::is_floating_point_v<T>) {
        return FloatFromString<T>(text);
    } else {
        return IntegerFromString<T>(text);
    }
}

template <>
bool FromString<bool>(std::string_view text)
{
    // The written forms first: every flag of a file is one of them, and the
    // comparisons below consult the locale for each letter.
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    const auto equalsUpper = [&text](std::string_view upper) {
        const std::locale locale;
        return text.size() == upper.size()
            && std::equal(text.begin(), text.end(), upper.begin(),
                [&locale](char a, char b) { return std::toupper(a, locale) == b; });
    };
    if (equalsUpper("TRUE")) {
        return true;
    }
    if (equalsUpper("FALSE")) {
        return false;
    }
    // Text that is no number raises from here. "0" and "-0" give false, "2" and "inf" true; NaN
    // needs its own test because it compares unequal to zero.
    const double number = FromString<double>(text);
    return number != 0.0 && !std::isnan(number);
}

// The header only declares the templates, so other source files can link just the types
// instantiated below. bool is absent because its explicit specialisation is already an ordinary
// definition.
#define HL_INSTANTIATE_TEXT_CONVERSION(T)                                                                              \
    template std::string ToString<T>(const T&);                                                                        \
    template T FromString<T>(std::string_view);

HL_INSTANTIATE_TEXT_CONVERSION(signed char)
HL_INSTANTIATE_TEXT_CONVERSION(unsigned char)
HL_INSTANTIATE_TEXT_CONVERSION(short)
HL_INSTANTIATE_TEXT_CONVERSION(unsigned short)
HL_INSTANTIATE_TEXT_CONVERSION(int)
HL_INSTANTIATE_TEXT_CONVERSION(unsigned int)
HL_INSTANTIATE_TEXT_CONVERSION(long)
HL_INSTANTIATE_TEXT_CONVERSION(unsigned long)
HL_INSTANTIATE_TEXT_CONVERSION(long long)
HL_INSTANTIATE_TEXT_CONVERSION(unsigned long long)
HL_INSTANTIATE_TEXT_CONVERSION(float)
HL_INSTANTIATE_TEXT_CONVERSION(double)

#undef HL_INSTANTIATE_TEXT_CONVERSION

std::wstring ToWide(std::string_view utf8)
{
    if (utf8.empty()) {
        return {};
    }
    // ICU counts in int32_t, so a longer text would not survive the cast below.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        HL_THROW(boost::numeric::positive_overflow());
    }
    const auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::wstring result;
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        result.assign(unicode.getBuffer(), unicode.getBuffer() + unicode.length());
    } else {
        // Counts code points, not UTF-16 units, so a surrogate pair takes one element and the size
        // is exact. The missing room for a terminator is only a warning to ICU, which U_SUCCESS
        // accepts.
        result.resize(static_cast<std::size_t>(unicode.countChar32()));
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = unicode.toUTF32(
            reinterpret_cast<UChar32*>(result.data()), static_cast<int32_t>(result.size()), error);
        result.resize(U_SUCCESS(error) ? static_cast<std::size_t>(length) : 0);
    }
    const auto nul = result.find(L'\0');
    if (nul != std::wstring::npos) {
        result.resize(nul);
    }
    return result;
}

std::string ToUtf8(std::string_view narrow)
{
    if (narrow.empty()) {
        return {};
    }
    if (narrow.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        HL_THROW(boost::numeric::positive_overflow());
    }
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(nullptr, &error));
    if (U_FAILURE(error)) {
        // Without a converter only ASCII can be trusted.
        std::string result;
        for (const char c : narrow) {
            if (static_cast<unsigned char>(c) < 0x80) {
                result += c;
            } else {
                // U+FFFD in UTF-8. It is written per byte, so one character of several bytes gives
                // several of them here.
                result += "\xEF\xBF\xBD";
            }
        }
        return result;
    }
    // Must come before the UnicodeString is built, because its constructor runs the whole
    // conversion.
    ucnv_setToUCallBack(converter.get(), SubstituteReplacementCharacter, nullptr, nullptr, nullptr, &error);
    const icu::UnicodeString unicode(narrow.data(), static_cast<int32_t>(narrow.size()), converter.get(), error);
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

std::string GetCharacterName(int codePoint)
{
    std::array<char, 1024> buffer{};
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_charName(codePoint, U_UNICODE_CHAR_NAME, buffer.data(), buffer.size(), &error);
    if (U_FAILURE(error) || length <= 0 || length > static_cast<int32_t>(buffer.size())) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// ICU reports nothing back, so a wrong path shows only when a later call cannot load its data.
void SetIcuDataDirectory(const std::string& path)
{
    u_setDataDirectory(path.c_str());
}

std::string EncodeBase64(std::string_view bytes)
{
    std::string result;
    result.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts keep bytes of 0x80 and above from being sign-extended into the bits of their
        // neighbours. "Man" becomes 0x4D616E, split into 19, 22, 5 and 46, hence "TWFu".
        const std::uint32_t group = (static_cast<std::uint8_t>(bytes[i]) << 16)
            | (static_cast<std::uint8_t>(bytes[i + 1]) << 8) | static_cast<std::uint8_t>(bytes[i + 2]);
        result += Base64Alphabet[(group >> 18) & 63];
        result += Base64Alphabet[(group >> 12) & 63];
        result += Base64Alphabet[(group >> 6) & 63];
        result += Base64Alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
        }
        result += Base64Alphabet[(group >> 18) & 63];
        result += Base64Alphabet[(group >> 12) & 63];
        result += rest == 2 ? Base64Alphabet[(group >> 6) & 63] : '=';
        result += '=';
    }
    return result;
}

std::string DecodeBase64(std::string_view text)
{
    std::string result;
    result.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t group = 0;
    int count = 0;
    for (const char c : text) {
        const int value = Base64Value(c);
        if (value < 0) {
            break;
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            result += static_cast<char>((group >> 16) & 0xFF);
            result += static_cast<char>((group >> 8) & 0xFF);
            result += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // Two characters hold 12 bits, of which the top 8 are a byte; three hold 18 bits, of which 16
    // are two bytes. "TQ" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, "M". A single left-over
    // character has only 6 bits and is dropped.
    if (count == 2) {
        result += static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        result += static_cast<char>((group >> 10) & 0xFF);
        result += static_cast<char>((group >> 2) & 0xFF);
    }
    return result;
}

int NaturalCompare(std::string_view a, std::string_view b, bool fold)
{
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        // Spaces are skipped before each character, so "a b" equals "ab", but the digit comparers
        // do not skip them: "1 0" is less than "10" because the run "1" is shorter.
        while (IsNaturalSpace(CharAt(a, i))) {
            ++i;
        }
        while (IsNaturalSpace(CharAt(b, j))) {
            ++j;
        }
        char ca = CharAt(a, i);
        char cb = CharAt(b, j);
        if (IsDigit(ca) && IsDigit(cb)) {
            // A leading zero on either side is enough for the fraction rule, so "x05" sorts before
            // "x1".
            const int result = (ca == '0' || cb == '0') ? CompareLeftAligned(a, i, b, j)
                                                        : CompareRightAligned(a, i, b, j);
            // On 0 the runs are identical, so stepping on through them one character at a time
            // cannot change the order.
            if (result != 0) {
                return result;
            }
        }
        if (ca == '\0' && cb == '\0') {
            return 0;
        }
        if (fold) {
            ca = (ca >= 'a' && ca <= 'z') ? static_cast<char>(ca - 'a' + 'A') : ca;
            cb = (cb >= 'a' && cb <= 'z') ? static_cast<char>(cb - 'a' + 'A') : cb;
        }
        // The cast gives the same order where char is unsigned: bytes of 0x80 and above count as
        // negative and sort before ASCII ones.
        const auto sa = static_cast<signed char>(ca);
        const auto sb = static_cast<signed char>(cb);
        if (sa != sb) {
            return sa < sb ? -1 : 1;
        }
        ++i;
        ++j;
    }
}

} // namespace hl::utils
