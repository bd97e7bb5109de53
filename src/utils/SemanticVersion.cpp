#include "utils/SemanticVersion.h"

#include "utils/StringConversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hl::utils {
namespace {

// The grammar is matched by hand rather than with std::regex, whose
// recursive matcher overflows the stack on long texts from a feed.

bool IsIdentifierChar(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool IsNumeric(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// "0" or digits without a leading zero.
bool IsNumber(std::string_view text)
{
    return IsNumeric(text) && (text.size() == 1 || text.front() != '0');
}

std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto dot = text.find('.');
        pieces.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(dot + 1);
    }
}

bool IsBuildIdentifier(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsIdentifierChar);
}

// A build identifier whose numeric form has no leading zero.
bool IsPreReleaseIdentifier(std::string_view text)
{
    return IsBuildIdentifier(text) && (!IsNumeric(text) || IsNumber(text));
}

// The identifier as a 64-bit number, read like FromString reads it (an
// optional "-", digits, nothing else, within range), without the cost of
// an exception per identifier.
std::optional<std::int64_t> ReadNumber(std::string_view text)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Identifiers that both read as numbers compare by value; any other pair
// compares as byte strings, so "1" is lower than "alpha".
int CompareIdentifiers(std::string_view a, std::string_view b)
{
    const auto numberA = ReadNumber(a);
    const auto numberB = ReadNumber(b);
    if (numberA && numberB) {
        return *numberA < *numberB ? -1 : (*numberB < *numberA ? 1 : 0);
    }
    return a.compare(b);
}

} // namespace

SemanticVersion::SemanticVersion(const std::string& text)
{
    std::string_view rest = text;
    const auto buildStart = rest.find('+');
    std::string_view build;
    if (buildStart != std::string_view::npos) {
        build = rest.substr(buildStart + 1);
        rest = rest.substr(0, buildStart);
        const auto identifiers = Split(build);
        if (!std::all_of(identifiers.begin(), identifiers.end(), IsBuildIdentifier)) {
            return;
        }
    }
    const auto preReleaseStart = rest.find('-');
    std::string_view preRelease;
    if (preReleaseStart != std::string_view::npos) {
        preRelease = rest.substr(preReleaseStart + 1);
        rest = rest.substr(0, preReleaseStart);
        const auto identifiers = Split(preRelease);
        if (!std::all_of(identifiers.begin(), identifiers.end(), IsPreReleaseIdentifier)) {
            return;
        }
    }
    const auto numbers = Split(rest);
    if (numbers.size() != 3 || !std::all_of(numbers.begin(), numbers.end(), IsNumber)) {
        return;
    }
    const int major = FromString<int>(numbers[0]);
    const int minor = FromString<int>(numbers[1]);
    const int patch = FromString<int>(numbers[2]);
    m_major = major;
    m_minor = minor;
    m_patch = patch;
    m_preRelease = preRelease;
    m_build = build;
}

std::string SemanticVersion::ToShortString() const
{
    return ToString(m_major) + '.' + ToString(m_minor) + '.' + ToString(m_patch);
}

bool operator==(const SemanticVersion& a, const SemanticVersion& b)
{
    return a.m_major == b.m_major && a.m_minor == b.m_minor && a.m_patch == b.m_patch &&
           a.m_preRelease == b.m_preRelease;
}

bool operator<(const SemanticVersion& a, const SemanticVersion& b)
{
    if (a.m_major != b.m_major) {
        return a.m_major < b.m_major;
    }
    if (a.m_minor != b.m_minor) {
        return a.m_minor < b.m_minor;
    }
    if (a.m_patch != b.m_patch) {
        return a.m_patch < b.m_patch;
    }
    const bool preA = !a.m_preRelease.empty();
    const bool preB = !b.m_preRelease.empty();
    if (preA != preB) {
        return preA;
    }
    if (!preA) {
        return false;
    }
    const auto idsA = Split(a.m_preRelease);
    const auto idsB = Split(b.m_preRelease);
    const auto common = std::min(idsA.size(), idsB.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int result = CompareIdentifiers(idsA[i], idsB[i]);
        if (result != 0) {
            return result < 0;
        }
    }
    return idsA.size() < idsB.size();
}

} // namespace hl::utils
