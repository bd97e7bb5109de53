#pragma once

// A numeric series of (x, y) points ordered by x, with a fill rule that gives
// its value between and outside the points. The charts keep one per line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace hl::utils {

// What a series is worth at an x that is not one of its points.
enum class Fill : std::int32_t {
    Constant = 0, // the fill value (which may be empty), everywhere
    Linear = 1,   // the line between the neighbours; empty outside the points
    Previous = 2, // the last point before x; empty before the first point
};

// The value of a fill rule at x between the points (x0, y0) and (x1, y1).
std::optional<double> MakeInterpolatedPoint(double x, double x0, double x1, double y0, double y1, Fill fill,
                                            const std::optional<double>& fillValue);

class Series {
public:
    using Point = std::pair<double, double>;

    Fill GetFill() const { return m_fill; }
    void SetFill(Fill fill) { m_fill = fill; }
    const std::optional<double>& GetFillValue() const { return m_fillValue; }
    void SetFillValue(const std::optional<double>& fillValue) { m_fillValue = fillValue; }
    const std::vector<Point>& GetData() const { return m_data; }

    // Sets the y at x; an x within the tolerance of the first point at or
    // after it is that point.
    void Set(double x, double y);

    std::optional<double> GetInterpolatedAt(double x) const;

    // The point nearest to x; on a tie the one before x. Not for an empty series.
    std::size_t GetNearestIndex(double x) const;
    Point GetNearest(double x) const;

    // Adds the other series onto this one where the two overlap; outside the
    // overlap each series' points stay as they are. Between its points each
    // series is valued by the other's fill rule. This series keeps its rule.
    void Stack(const Series& other);

private:
    // The first point whose x is not less than x.
    std::size_t FindPosition(double x) const;
    // The point at position when it is the same as x under the tolerance, or none.
    std::optional<std::size_t> FindSame(double x, std::size_t position) const;
    void Merge(const Series& other);

    std::vector<Point> m_data;
    Fill m_fill = Fill::Constant;
    std::optional<double> m_fillValue = 0.0;
};

} // namespace hl::utils
