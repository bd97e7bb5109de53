/*
 * Turns the reader's number texts into typed numbers and its UTF-8 strings into UTF-16. Plain
 * integers are tried first so that they keep all their digits; what does not fit goes through a
 * double. When that is out of range, the exponent of the leading digit tells an underflow, read as
 * zero, from an overflow, which is refused.
 */
#include "json/JsonReaderEvents.h"

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace jov::cloud::json {

namespace {

// Decimal exponent of the first non-zero digit of a number text whose
// conversion went out of range: negative for an underflow.
long long LeadingDigitExponent(std::string_view text)
{
    std::size_t i = text.front() == '-' ? 1 : 0;
    // Starts at -1 so that the first non-zero digit before the point brings it to 0: 123 gives 2,
    // 0.05 gives -2.
    long long exponent = -1;
    bool seenNonZero = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        seenNonZero = seenNonZero || text[i] != '0';
        if (seenNonZero)
            ++exponent;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (!seenNonZero && text[i] != '0')
                seenNonZero = true;
            if (!seenNonZero)
                --exponent;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        long long value = 0;
        // The cap keeps long exponents from overflowing. It cannot change the sign of the result,
        // since a text of at most 1024 characters shifts the exponent far less.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
        exponent += negative ? -value : value;
    }
    return exponent;
}

} // namespace

void Utf8ToUtf16(std::string_view text, std::u16string& out)
{
    struct Output
    {
        using Ch = char16_t;
        std::u16string& text;
        void Put(char16_t c) { text.push_back(c); }
    } output{out};
    out.clear();
    rapidjson::MemoryStream input(text.data(), text.size());
    // Runs by position, so a NUL inside the text is converted like any other character.
    while (input.Tell() < text.size()) {
        if (!rapidjson::Transcoder<rapidjson::UTF8<>, rapidjson::UTF16<char16_t>>::Transcode(input, output))
            output.Put(u'\uFFFD');
    }
}

bool ConvertJsonNumber(std::string_view text, JsonNumber& number)
{
    if (text.empty() || text.size() > MaxJsonNumberLength)
        return false;
    const bool negative = text.front() == '-';
    const char* const first = text.data();
    const char* const last = first + text.size();

    if (text.find_first_of(".eE") == std::string_view::npos) {
        std::uint64_t magnitude = 0;
        // The sign is skipped because an unsigned conversion takes none. Too many digits, as in
        // 18446744073709551616, give an error here and fall through to the double.
        const auto [end, error] = std::from_chars(first + (negative ? 1 : 0), last, magnitude);
        if (error == std::errc() && end == last) {
            if (!negative) {
                number.unsignedValue = magnitude;
                number.kind = magnitude <= std::numeric_limits<unsigned>::max() ? JsonNumber::Kind::Uint
                                                                                : JsonNumber::Kind::Uint64;
                return true;
            }
            constexpr std::uint64_t intLimit = std::uint64_t(1) << 31;
            constexpr std::uint64_t int64Limit = std::uint64_t(1) << 63;
            // An integer zero would lose the sign.
            if (magnitude == 0) {
                number.kind = JsonNumber::Kind::Double;
                number.doubleValue = -0.0;
                return true;
            }
            if (magnitude <= int64Limit) {
                // Negates in unsigned arithmetic, so that 2^63 yields the smallest int64 without
                // signed overflow. Both limits are inclusive: -2147483648 is still an Int.
                number.signedValue = static_cast<std::int64_t>(~magnitude + 1);
                number.kind = magnitude <= intLimit ? JsonNumber::Kind::Int : JsonNumber::Kind::Int64;
                return true;
            }
        }
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (end != last)
        return false;
    if (error == std::errc::result_out_of_range) {
        // 1e400 has exponent 400 and is refused; -1e-400 has -400 and becomes -0.0.
        if (LeadingDigitExponent(text) >= 0)
            return false;
        value = negative ? -0.0 : 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    number.kind = JsonNumber::Kind::Double;
    number.doubleValue = value;
    return true;
}

} // namespace jov::cloud::json
