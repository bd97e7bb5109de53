#pragma once

// Compares two exchange documents that the exporter wrote of the same
// project, the second after the first was imported again. They must agree
// byte for byte, except in what the writer's precision cannot carry: it
// writes a line's station with six decimals and the line's length with nine,
// the length taken from the centerline's stations. The import keeps the
// stations it read, so the second document's lengths are taken between
// stations rounded to six decimals: each may differ from the first's by two
// half units of the sixth decimal (one per station), half a unit of the
// ninth per written length and the double's own error at the stations'
// magnitude. When the project's length unit is not the document's, every
// number also passes through a conversion each way, and may move by the
// double's own error at its magnitude (a few units of its last bit) before it
// is rounded to the written decimals again. Nothing else may differ.

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace hl::importexport::fuzz {

namespace detail {

inline bool IsNumberCharacter(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

inline std::string_view NumberAt(std::string_view text, std::size_t start)
{
    std::size_t end = start;
    while (end < text.size() && IsNumberCharacter(text[end])) {
        ++end;
    }
    return text.substr(start, end - start);
}

inline std::optional<double> ReadNumber(std::string_view text)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The station of the line whose length starts at `start`, when the text
// before it is the opening of a line up to its length.
inline std::optional<double> LineStationBefore(std::string_view text, std::size_t start)
{
    static const std::regex opening(R"(<jov:Line>\s*<jov:StaStart>(-?[0-9]+\.[0-9]{6})</jov:StaStart>\s*<jov:Length>$)");
    const std::size_t line = text.substr(0, start).rfind("<jov:Line>");
    if (line == std::string_view::npos || start - line > 200) {
        return std::nullopt;
    }
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin() + static_cast<std::ptrdiff_t>(line),
            text.begin() + static_cast<std::ptrdiff_t>(start), match, opening)) {
        return std::nullopt;
    }
    return ReadNumber(std::string_view(&*match[1].first, static_cast<std::size_t>(match[1].length())));
}

// The number of decimals written, 0 when there is no point.
inline std::size_t Decimals(std::string_view number)
{
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : number.size() - point - 1;
}

inline std::string Excerpt(std::string_view text, std::size_t at)
{
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "\"" + std::string(text.substr(from, at - from + 80)) + "\"";
}

} // namespace detail

// Empty when the documents agree as above, otherwise where they part;
// `converted` says that the project's length unit is not the document's.
inline std::optional<std::string> ExchangeExportDifference(
    std::string_view first, std::string_view second, bool converted = false)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        const auto [firstEnd, secondEnd] = std::mismatch(first.begin() + static_cast<std::ptrdiff_t>(i), first.end(),
            second.begin() + static_cast<std::ptrdiff_t>(j), second.end());
        i = static_cast<std::size_t>(firstEnd - first.begin());
        j = static_cast<std::size_t>(secondEnd - second.begin());
        if (i == first.size() && j == second.size()) {
            return std::nullopt;
        }
        // Back to the start of the number the difference lies in; the text
        // before it is the same in both.
        std::size_t back = 0;
        while (back < i && back < 40 && detail::IsNumberCharacter(first[i - back - 1])) {
            ++back;
        }
        const std::string_view a = detail::NumberAt(first, i - back);
        const std::string_view b = detail::NumberAt(second, j - back);
        const std::optional<double> station = detail::LineStationBefore(first, i - back);
        const std::optional<double> x = detail::ReadNumber(a);
        const std::optional<double> y = detail::ReadNumber(b);
        const std::size_t decimals = detail::Decimals(a);
        const bool numbers = x && y && decimals > 0 && decimals == detail::Decimals(b)
            && first.substr(i - back + a.size(), 1) == "<" && second.substr(j - back + b.size(), 1) == "<";
        const double error = 4.0 * DBL_EPSILON * std::max(std::abs(numbers ? *x : 0.0), std::abs(numbers ? *y : 0.0));
        const bool convertedAlike = numbers && converted
            && std::abs(*x - *y) <= (error + 0.5 * std::pow(10.0, -double(decimals))) * (1.0 + 1e-9);
        const bool lengthsAlike = numbers && station && decimals == 9
            && first.substr(i - back + a.size(), 13) == "</jov:Length>"
            && std::abs(*x - *y) <= 1e-6 + 1e-9 + 8.0 * DBL_EPSILON * (std::abs(*station) + std::abs(*x)) + error;
        if (!convertedAlike && !lengthsAlike) {
            return "at byte " + std::to_string(i) + ": " + detail::Excerpt(first, i) + " against "
                + detail::Excerpt(second, j);
        }
        i += a.size() - back;
        j += b.size() - back;
    }
}

} // namespace hl::importexport::fuzz
