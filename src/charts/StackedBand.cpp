#include "charts/StackedBand.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace hl::charts {

namespace {

using Polyline = std::vector<QPointF>;

// The vertices of a path of one figure of straight lines with x never
// falling; nothing for any other path.
std::optional<Polyline> ReadPolyline(const QPainterPath& path)
{
    Polyline points;
    points.reserve(static_cast<std::size_t>(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if ((i == 0) != element.isMoveTo() || (i > 0 && !element.isLineTo())) {
            return std::nullopt;
        }
        if (!points.empty() && element.x < points.back().x()) {
            return std::nullopt;
        }
        points.emplace_back(element.x, element.y);
    }
    if (points.empty()) {
        return std::nullopt;
    }
    return points;
}

bool IsBelow(double a, double b)
{
    return a < b - 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The values of a polyline at x coming from the left and leaving to the
// right (they differ at a vertical step), given its first vertex at or
// after x; x lies within the polyline.
std::pair<double, double> ValuesFrom(const Polyline& line, Polyline::const_iterator first, double x)
{
    auto last = first;
    while (last != line.end() && last->x() == x) {
        ++last;
    }
    if (first != last) {
        return {first->y(), std::prev(last)->y()};
    }
    const QPointF& right = *first;
    const QPointF& left = *std::prev(first);
    const double y = left.y() + (right.y() - left.y()) * (x - left.x()) / (right.x() - left.x());
    return {y, y};
}

std::pair<double, double> ValuesAt(const Polyline& line, double x)
{
    return ValuesFrom(line,
        std::lower_bound(
            line.begin(), line.end(), x, [](const QPointF& point, double value) { return point.x() < value; }),
        x);
}

// The two lines' values on both sides of every x where either has a
// vertex, in order.
struct Breakpoint {
    double x = 0.0;
    std::pair<double, double> upper;
    std::pair<double, double> lower;
};

// Values of a polyline at increasing x within it.
class PolylineCursor {
public:
    explicit PolylineCursor(const Polyline& line)
        : m_line(line), m_at(line.begin())
    {
    }

    std::pair<double, double> ValuesAt(double x)
    {
        while (m_at != m_line.end() && m_at->x() < x) {
            ++m_at;
        }
        return ValuesFrom(m_line, m_at, x);
    }

private:
    const Polyline& m_line;
    Polyline::const_iterator m_at;
};

std::vector<Breakpoint> MakeBreakpoints(const Polyline& upper, const Polyline& lower)
{
    std::vector<double> xs;
    xs.reserve(upper.size() + lower.size());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < upper.size() || j < lower.size()) {
        const double x = j >= lower.size() || (i < upper.size() && upper[i].x() < lower[j].x()) ? upper[i++].x()
                                                                                               : lower[j++].x();
        if (xs.empty() || xs.back() != x) {
            xs.push_back(x);
        }
    }
    std::vector<Breakpoint> breakpoints;
    breakpoints.reserve(xs.size());
    PolylineCursor onUpper(upper);
    PolylineCursor onLower(lower);
    for (const double x : xs) {
        breakpoints.push_back(Breakpoint{x, onUpper.ValuesAt(x), onLower.ValuesAt(x)});
    }
    return breakpoints;
}

// Appends the vertices of the polyline from x `from` to `to`, with the
// values there where it has no vertex.
void AppendBetween(std::vector<QPointF>& points, const Polyline& line, const Breakpoint& from, const Breakpoint& to,
    bool upper)
{
    const auto byX = [](const QPointF& point, double x) { return point.x() < x; };
    const auto first = std::lower_bound(line.begin(), line.end(), from.x, byX);
    const auto last = std::upper_bound(line.begin(), line.end(), to.x,
        [](double x, const QPointF& point) { return x < point.x(); });
    if (first == line.end() || first->x() != from.x) {
        points.emplace_back(from.x, upper ? from.upper.second : from.lower.second);
    }
    points.insert(points.end(), first, last);
    if (last == line.begin() || std::prev(last)->x() != to.x) {
        points.emplace_back(to.x, upper ? to.upper.first : to.lower.first);
    }
}

// The band between the two lines, which span the same columns with the
// upper never below: one figure for each stretch where the lines lie apart.
// Where they lie on each other the band has no area, and a figure running
// along its edges and back would only hand its edges to the rasterizer.
QPainterPath JoinBetween(const Polyline& upper, const Polyline& lower, const std::vector<Breakpoint>& breakpoints)
{
    QPainterPath band;
    // Whether the lines lie on each other from a breakpoint to the next:
    // both are straight in between.
    const auto isClosed = [&breakpoints](std::size_t i) {
        return breakpoints[i].upper.second == breakpoints[i].lower.second
            && breakpoints[i + 1].upper.first == breakpoints[i + 1].lower.first;
    };
    std::vector<QPointF> points;
    std::vector<QPointF> below;
    for (std::size_t i = 0; i + 1 < breakpoints.size();) {
        if (isClosed(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end + 1 < breakpoints.size() && !isClosed(end)) {
            ++end;
        }
        points.clear();
        below.clear();
        AppendBetween(points, upper, breakpoints[i], breakpoints[end], true);
        AppendBetween(below, lower, breakpoints[i], breakpoints[end], false);
        band.moveTo(points.front());
        for (std::size_t k = 1; k < points.size(); ++k) {
            band.lineTo(points[k]);
        }
        for (auto point = below.rbegin(); point != below.rend(); ++point) {
            band.lineTo(*point);
        }
        band.closeSubpath();
        i = end;
    }
    return band;
}

} // namespace

std::optional<QPainterPath> MakeStackedBand(const QPainterPath& top, const QPainterPath& outline)
{
    const std::optional<Polyline> upper = ReadPolyline(top);
    const std::optional<Polyline> below = ReadPolyline(outline);
    if (!upper || !below) {
        return std::nullopt;
    }
    // The outline closes back to its start: only with both ends on 0 is its
    // region the one between 0 and the line.
    if (below->front().y() != 0.0 || below->back().y() != 0.0) {
        return std::nullopt;
    }
    const auto negative = [](const QPointF& point) { return IsBelow(point.y(), 0.0); };
    if (std::any_of(upper->begin(), upper->end(), negative) || std::any_of(below->begin(), below->end(), negative)) {
        return std::nullopt;
    }
    const double from = upper->front().x();
    const double to = upper->back().x();

    // The lower edge of the band over the top's span: the outline where it
    // runs, 0 beside it.
    Polyline lower;
    if (from < below->front().x()) {
        lower.emplace_back(from, 0.0);
    }
    const auto hasVertexAt = [&below](double x) {
        return std::any_of(below->begin(), below->end(), [x](const QPointF& point) { return point.x() == x; });
    };
    if (from > below->front().x() && from < below->back().x() && !hasVertexAt(from)) {
        lower.emplace_back(from, ValuesAt(*below, from).second);
    }
    for (const QPointF& point : *below) {
        if (point.x() >= from && point.x() <= to) {
            lower.push_back(point);
        }
    }
    if (to > below->front().x() && to < below->back().x() && !hasVertexAt(to)) {
        lower.emplace_back(to, ValuesAt(*below, to).first);
    }
    if (to > below->back().x()) {
        lower.emplace_back(to, 0.0);
    }
    if (lower.empty() || lower.front().x() != from) {
        lower.insert(lower.begin(), QPointF(from, 0.0));
    }
    if (lower.back().x() != to) {
        lower.emplace_back(to, 0.0);
    }

    // Between breakpoints both lines are straight, so the top staying on or
    // above the lower edge at every breakpoint, from either side, keeps it so
    // everywhere.
    const std::vector<Breakpoint> breakpoints = MakeBreakpoints(*upper, lower);
    for (const Breakpoint& breakpoint : breakpoints) {
        if (IsBelow(breakpoint.upper.first, breakpoint.lower.first)
            || IsBelow(breakpoint.upper.second, breakpoint.lower.second)) {
            return std::nullopt;
        }
    }
    return JoinBetween(*upper, lower, breakpoints);
}

} // namespace hl::charts
