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
// right (they differ at a vertical step); x lies within the polyline.
std::pair<double, double> ValuesAt(const Polyline& line, double x)
{
    const auto first = std::lower_bound(
        line.begin(), line.end(), x, [](const QPointF& point, double value) { return point.x() < value; });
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
    const Polyline* lines[] = {&*upper, &lower};
    for (const Polyline* line : lines) {
        for (const QPointF& point : *line) {
            const auto [upperLeft, upperRight] = ValuesAt(*upper, point.x());
            const auto [lowerLeft, lowerRight] = ValuesAt(lower, point.x());
            if (IsBelow(upperLeft, lowerLeft) || IsBelow(upperRight, lowerRight)) {
                return std::nullopt;
            }
        }
    }

    QPainterPath band;
    band.reserve(static_cast<int>(upper->size() + lower.size()));
    band.moveTo(upper->front());
    for (std::size_t i = 1; i < upper->size(); ++i) {
        band.lineTo((*upper)[i]);
    }
    for (auto point = lower.rbegin(); point != lower.rend(); ++point) {
        band.lineTo(*point);
    }
    band.closeSubpath();
    return band;
}

} // namespace hl::charts
