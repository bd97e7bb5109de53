#include "utils/Series.h"

#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <algorithm>
#include <cmath>

namespace hl::utils {

namespace {

bool IsSame(double a, double b)
{
    return AreEqual(a, b, 1e-9, 1e-9);
}

// A value that is missing counts as 0 when series are added.
double ValueOrZero(const std::optional<double>& value)
{
    return value.value_or(0.0);
}

} // namespace

std::optional<double> MakeInterpolatedPoint(double x, double x0, double x1, double y0, double y1, Fill fill,
                                            const std::optional<double>& fillValue)
{
    switch (fill) {
    case Fill::Constant: return fillValue;
    case Fill::Linear: return Interpolate(x, x0, x1, y0, y1);
    case Fill::Previous: return y0;
    }
    HL_ASSERT(false);
}

std::size_t Series::FindPosition(double x) const
{
    const auto it =
        std::lower_bound(m_data.begin(), m_data.end(), x, [](const Point& point, double value) { return point.first < value; });
    return static_cast<std::size_t>(it - m_data.begin());
}

std::optional<std::size_t> Series::FindSame(double x, std::size_t position) const
{
    // Only the first point at or after x is compared: a point just below x is
    // a point of its own.
    if (position < m_data.size() && IsSame(m_data[position].first, x)) {
        return position;
    }
    return std::nullopt;
}

void Series::Set(double x, double y)
{
    // A NaN would break the order of the points for good.
    HL_ASSERT(!std::isnan(x));
    const std::size_t position = FindPosition(x);
    if (const auto same = FindSame(x, position)) {
        m_data[*same].second = y;
        return;
    }
    m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(position), Point{x, y});
}

std::optional<double> Series::GetInterpolatedAt(double x) const
{
    const std::size_t position = FindPosition(x);
    if (const auto same = FindSame(x, position)) {
        return m_data[*same].second;
    }
    switch (m_fill) {
    case Fill::Constant: return m_fillValue;
    case Fill::Linear:
        if (position == 0 || position == m_data.size()) {
            return std::nullopt;
        }
        return Interpolate(x, m_data[position - 1].first, m_data[position].first, m_data[position - 1].second,
                           m_data[position].second);
    case Fill::Previous:
        if (position == 0) {
            return std::nullopt;
        }
        return m_data[position - 1].second;
    }
    HL_ASSERT(false);
}

std::size_t Series::GetNearestIndex(double x) const
{
    HL_ASSERT(!m_data.empty());
    const std::size_t position = FindPosition(x);
    if (const auto same = FindSame(x, position)) {
        return *same;
    }
    if (position == m_data.size()) {
        return position - 1;
    }
    if (position == 0) {
        return 0;
    }
    const double after = std::fabs(m_data[position].first - x);
    const double before = std::fabs(m_data[position - 1].first - x);
    return after < before ? position : position - 1;
}

Series::Point Series::GetNearest(double x) const
{
    return m_data[GetNearestIndex(x)];
}

void Series::Stack(const Series& other)
{
    if (&other == this) {
        const Series copy(other);
        Stack(copy);
        return;
    }
    if (other.m_data.empty()) {
        return;
    }
    if (m_data.empty()) {
        *this = other;
        return;
    }
    if (m_data.size() == 1) {
        const Point single = m_data.front();
        for (const Point& point : other.m_data) {
            // Only an exact match adds; a point within the tolerance is set.
            if (point.first == single.first) {
                m_data[FindPosition(single.first)].second += point.second;
            } else {
                Set(point.first, point.second);
            }
        }
        return;
    }
    if (m_data.back().first < other.m_data.front().first) {
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return;
    }
    if (m_data.front().first > other.m_data.back().first) {
        m_data.insert(m_data.begin(), other.m_data.begin(), other.m_data.end());
        return;
    }
    Merge(other);
}

void Series::Merge(const Series& other)
{
    std::vector<Point> merged;
    merged.reserve(m_data.size() + other.m_data.size());

    std::size_t i = 0; // into other
    std::size_t j = 0; // into this series
    for (; i < other.m_data.size(); ++i) {
        const Point& g = other.m_data[i];
        if (m_data.front().first > g.first) {
            merged.push_back(g);
            continue;
        }
        bool taken = false;
        while (j < m_data.size()) {
            const Point& h = m_data[j];
            if (h.first == g.first) {
                merged.emplace_back(h.first, h.second + g.second);
                ++j;
                taken = true;
                break;
            }
            if (h.first > g.first) {
                // g lies between points j - 1 and j of this series, which is
                // valued there by the rule of the series being stacked.
                const Point& before = m_data[j - 1];
                const auto value = MakeInterpolatedPoint(g.first, before.first, h.first, before.second, h.second,
                                                         other.m_fill, other.m_fillValue);
                merged.emplace_back(g.first, ValueOrZero(value) + g.second);
                taken = true;
                break;
            }
            if (i == 0) {
                merged.push_back(h);
            } else {
                // h lies between points i - 1 and i of the other series, which
                // is valued there by this series' rule.
                const Point& before = other.m_data[i - 1];
                const auto value =
                    MakeInterpolatedPoint(h.first, before.first, g.first, before.second, g.second, m_fill, m_fillValue);
                merged.emplace_back(h.first, ValueOrZero(value) + h.second);
            }
            ++j;
        }
        if (!taken) {
            // Beyond this series' last point: the rest of the other stays as it is.
            merged.insert(merged.end(), other.m_data.begin() + static_cast<std::ptrdiff_t>(i), other.m_data.end());
            i = other.m_data.size();
            break;
        }
    }
    if (j < m_data.size()) {
        merged.insert(merged.end(), m_data.begin() + static_cast<std::ptrdiff_t>(j), m_data.end());
    } else {
        HL_ASSERT(i == other.m_data.size() && j == m_data.size());
    }
    m_data = std::move(merged);
}

} // namespace hl::utils
