/*
 * Matches UTF-8 texts without regard to case along two paths. When both sides are pure ASCII,
 * their bytes are compared directly and no string is built. As soon as one side holds another
 * character, both go through FoldCase and the folded strings are compared, so an ASCII side still
 * meets its partner in the same form.
 */
#include "utils/CaseFold.h"

#include "utils/Exception.h"

#include <boost/numeric/conversion/converter_policies.hpp>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hl::utils {

namespace {

bool IsAscii(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the test without the
    // cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualAscii(std::string_view a, std::string_view b)
{
    // The sizes must be compared first: this form of std::equal reads as many bytes of b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace

std::string FoldCase(std::string_view utf8)
{
    if (IsAscii(utf8)) {
        // The common case, without a round trip through UTF-16.
        std::string result(utf8);
        std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
        return result;
    }
    // ICU takes the length as an int32_t, so a longer text would be narrowed by the cast below.
    // ASCII texts have already returned and have no such limit.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        HL_THROW(boost::numeric::positive_overflow());
    }
    icu::UnicodeString unicode
        = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (IsAscii(a) && IsAscii(b)) {
        return EqualAscii(a, b);
    }
    // Folding can change the length, so sizes are not compared beforehand: "Straße" and "STRASSE"
    // both become "strasse".
    return FoldCase(a) == FoldCase(b);
}

bool ContainsFolded(std::string_view text, std::string_view part)
{
    if (IsAscii(text) && IsAscii(part)) {
        return std::search(text.begin(), text.end(), part.begin(), part.end(),
                   [](char x, char y) { return LowerAscii(x) == LowerAscii(y); })
            != text.end();
    }
    return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

bool StartsWithFolded(std::string_view text, std::string_view part)
{
    if (IsAscii(text) && IsAscii(part)) {
        return text.size() >= part.size() && EqualAscii(text.substr(0, part.size()), part);
    }
    return FoldCase(text).starts_with(FoldCase(part));
}

bool EndsWithFolded(std::string_view text, std::string_view part)
{
    if (IsAscii(text) && IsAscii(part)) {
        // The size test also keeps the unsigned subtraction from wrapping when part is longer than
        // text.
        return text.size() >= part.size() && EqualAscii(text.substr(text.size() - part.size()), part);
    }
    return FoldCase(text).ends_with(FoldCase(part));
}

} // namespace hl::utils
