#include "charts/RoundStrokeCapsules.h"

#include "utils/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace hl::charts {

namespace {

// Cross-sections cost the segments they meet; denser paths are left to the
// stroker.
constexpr double MAX_SEGMENTS_PER_COLUMN = 16.0;

// Orders spans by their low ends.
constexpr auto ByLow = [](const ColumnSpan& a, const ColumnSpan& b) { return a.low < b.low; };

} // namespace

RoundStrokeCapsules::Capsule::Capsule(const QPointF& a, const QPointF& b, double radius)
    : m_a(a), m_b(b), m_radius(radius)
{
    if (m_a.x() > m_b.x()) {
        std::swap(m_a, m_b);
    }
    // Most segments of a chart's line are level or upright, which need no
    // corners (nor the costly length).
    if (m_a.x() != m_b.x() && m_a.y() != m_b.y()) {
        const QPointF d = m_b - m_a;
        const double length = std::hypot(d.x(), d.y());
        const QPointF n(-d.y() / length * radius, d.x() / length * radius);
        m_corners = {m_a + n, m_b + n, m_b - n, m_a - n};
        m_slanted = true;
    }
}

// Where the capsule's boundary turns: the sides of an upright capsule,
// where its cross-section starts and ends at once, on both sides of the
// step; the corners of a slanted one.
void RoundStrokeCapsules::Capsule::AddTurns(std::vector<double>& xs, double from, double to) const
{
    const auto add = [&](double x) {
        if (!(x < from || x >= to)) {
            xs.push_back(x);
        }
    };
    if (m_a.x() == m_b.x()) {
        for (const double x : {m_a.x() - m_radius, m_a.x() + m_radius}) {
            add(std::nextafter(x, -std::numeric_limits<double>::infinity()));
            add(x);
            add(std::nextafter(x, std::numeric_limits<double>::infinity()));
        }
    } else if (m_slanted) {
        for (const QPointF& corner : m_corners) {
            add(corner.x());
        }
    }
}

// The capsule's cross-section at x, if it reaches x.
bool RoundStrokeCapsules::Capsule::GetSpanAt(double x, ColumnSpan& span) const
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    if (m_a.x() == m_b.x()) {
        // Both discs have their centres in one column: the same half chord
        // reaches above the top one and below the bottom one.
        const double dx = x - m_a.x();
        if (!(std::abs(dx) <= m_radius)) {
            return false;
        }
        const double h = std::sqrt(m_radius * m_radius - dx * dx);
        const double top = std::min(m_a.y(), m_b.y());
        const double bottom = std::max(m_a.y(), m_b.y());
        span = ColumnSpan{top - h, bottom + h};
        return true;
    }
    if (!m_slanted && m_a.x() <= x && x <= m_b.x()) {
        // Between the ends of a level capsule its discs reach no farther
        // than its straight run: sqrt(r * r - dx * dx) <= r.
        span = ColumnSpan{m_a.y() - m_radius, m_a.y() + m_radius};
        return true;
    }
    AddDisc(x, m_a, low, high);
    AddDisc(x, m_b, low, high);
    if (m_slanted) {
        for (std::size_t i = 0; i < m_corners.size(); ++i) {
            const QPointF& p = m_corners[i];
            const QPointF& q = m_corners[(i + 1) % m_corners.size()];
            if ((p.x() <= x && x <= q.x()) || (q.x() <= x && x <= p.x())) {
                const double y = p.x() == q.x() ? p.y() : p.y() + (x - p.x()) / (q.x() - p.x()) * (q.y() - p.y());
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
    }
    if (!(low <= high)) {
        return false;
    }
    span = ColumnSpan{low, high};
    return true;
}

bool RoundStrokeCapsules::Capsule::HoldsDisc(const QPointF& centre, double radius) const
{
    if (m_radius < radius) {
        return false;
    }
    if (IsLevel()) {
        return centre.y() == m_a.y() && m_a.x() <= centre.x() && centre.x() <= m_b.x();
    }
    return IsUpright() && centre.x() == m_a.x() && std::min(m_a.y(), m_b.y()) <= centre.y()
        && centre.y() <= std::max(m_a.y(), m_b.y());
}

bool RoundStrokeCapsules::Capsule::HoldsUpright(const Capsule& upright) const
{
    return IsUpright() && upright.IsUpright() && m_radius >= upright.m_radius && m_a.x() == upright.m_a.x()
        && std::min(m_a.y(), m_b.y()) <= std::min(upright.m_a.y(), upright.m_b.y())
        && std::max(upright.m_a.y(), upright.m_b.y()) <= std::max(m_a.y(), m_b.y());
}

void RoundStrokeCapsules::Capsule::AddDisc(double x, const QPointF& centre, double& low, double& high) const
{
    const double dx = x - centre.x();
    if (std::abs(dx) <= m_radius) {
        const double h = std::sqrt(m_radius * m_radius - dx * dx);
        low = std::min(low, centre.y() - h);
        high = std::max(high, centre.y() + h);
    }
}

std::optional<RoundStrokeCapsules> RoundStrokeCapsules::Make(
    const QPainterPath& path, double width, double left, double right)
{
    HL_ASSERT(width > 0.0);
    const double radius = width / 2.0;
    RoundStrokeCapsules result;
    std::vector<Capsule>& capsules = result.m_capsules;
    capsules.reserve(static_cast<std::size_t>(path.elementCount()));
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.isCurveTo()) {
            return std::nullopt;
        }
        const QPointF point(element.x, element.y);
        if (element.isLineTo()) {
            capsules.emplace_back(previous, point, radius);
        }
        previous = point;
    }
    if (capsules.empty()) {
        return result;
    }
    // A line drawn from left to right, as a series is, has them in order.
    const auto byLeft = [](const Capsule& a, const Capsule& b) { return a.GetLeft() < b.GetLeft(); };
    if (!std::is_sorted(capsules.begin(), capsules.end(), byLeft)) {
        std::sort(capsules.begin(), capsules.end(), byLeft);
    }
    result.m_reach.reserve(capsules.size());
    double reach = -std::numeric_limits<double>::infinity();
    for (const Capsule& capsule : capsules) {
        reach = std::max(reach, capsule.GetRight());
        result.m_reach.push_back(reach);
    }
    const double from = std::max(capsules.front().GetLeft(), left);
    const double to = std::min(reach, right);
    if (!(from <= to)) {
        return result;
    }
    const auto reaching = std::count_if(capsules.begin(), capsules.end(), [&](const Capsule& capsule) {
        return capsule.GetRight() >= from && capsule.GetLeft() <= to;
    });
    if (static_cast<double>(reaching) > MAX_SEGMENTS_PER_COLUMN * (to - from + 1.0)) {
        return std::nullopt;
    }
    result.m_from = from;
    result.m_to = to;
    return result;
}

void RoundStrokeCapsules::AddTurns(double from, double to, std::vector<double>& xs) const
{
    // Capsules reaching `from` or beyond, up to those beginning after `to`.
    auto at = std::lower_bound(m_reach.begin(), m_reach.end(), from);
    for (auto index = static_cast<std::size_t>(at - m_reach.begin());
         index < m_capsules.size() && m_capsules[index].GetLeft() <= to; ++index) {
        m_capsules[index].AddTurns(xs, from, to);
    }
}

std::pair<std::size_t, std::size_t> RoundStrokeCapsules::GetReaching(double from, double to) const
{
    const auto first = static_cast<std::size_t>(std::lower_bound(m_reach.begin(), m_reach.end(), from) - m_reach.begin());
    // In order of their left ends: found by halves, not walked over, as
    // every layer of every chunk asks.
    const auto last = std::partition_point(m_capsules.begin() + static_cast<std::ptrdiff_t>(first), m_capsules.end(),
        [to](const Capsule& capsule) { return capsule.GetLeft() <= to; });
    return {first, static_cast<std::size_t>(last - m_capsules.begin())};
}

void RoundStrokeCapsules::FindUncovered(
    const RoundStrokeCapsules& other, double from, double to, std::vector<ColumnSpan>& columns) const
{
    columns.clear();
    const std::vector<Capsule>& theirs = other.m_capsules;
    const std::vector<double>& theirReach = other.m_reach;
    const auto [first, last] = GetReaching(from, to);
    // Cursors into the other's capsules, which only move on: these
    // capsules come in order of their left ends.
    std::size_t sameLeft = static_cast<std::size_t>(
        std::lower_bound(theirReach.begin(), theirReach.end(), from) - theirReach.begin());
    std::size_t reachingLeft = sameLeft;
    // Called for every layer of every chunk: the columns keep their room.
    thread_local std::vector<ColumnSpan> within;
    for (std::size_t i = first; i < last; ++i) {
        const Capsule& capsule = m_capsules[i];
        const double left = std::max(capsule.GetLeft(), from);
        const double right = std::min(capsule.GetRight(), to);
        if (left > right) {
            continue;
        }
        // The same capsule in the other: both in order of their left ends.
        while (sameLeft < theirs.size() && theirs[sameLeft].GetLeft() < capsule.GetLeft()) {
            ++sameLeft;
        }
        bool same = false;
        for (std::size_t j = sameLeft; j < theirs.size() && theirs[j].GetLeft() == capsule.GetLeft() && !same; ++j) {
            same = theirs[j] == capsule;
        }
        if (same) {
            continue;
        }
        // The columns where the capsule lies within one of the other's: a
        // level capsule within the other's level capsules on its height, as
        // wide, where they run straight, and its round ends within one of
        // the other's that holds their discs, as an upright one does where
        // the line steps; an upright capsule within the other's upright
        // one, as a step of a line stacked on the other lies within the
        // other's step at the same time.
        within.clear();
        while (reachingLeft < theirReach.size() && theirReach[reachingLeft] < left) {
            ++reachingLeft;
        }
        const auto reaching = [&](std::size_t j) { return j < theirs.size() && theirs[j].GetLeft() <= right; };
        if (capsule.IsUpright()) {
            for (std::size_t j = reachingLeft; reaching(j); ++j) {
                if (theirs[j].HoldsUpright(capsule)) {
                    within.push_back(ColumnSpan{capsule.GetLeft(), capsule.GetRight()});
                }
            }
        } else if (capsule.IsLevel()) {
            const double radius = capsule.GetRadius();
            const QPointF start(capsule.GetStart(), capsule.GetHeight());
            const QPointF end(capsule.GetEnd(), capsule.GetHeight());
            for (std::size_t j = reachingLeft; reaching(j); ++j) {
                const Capsule& covering = theirs[j];
                if (covering.IsLevel() && covering.GetHeight() == capsule.GetHeight()
                    && covering.GetRadius() >= radius) {
                    within.push_back(ColumnSpan{covering.GetStart(), covering.GetEnd()});
                }
                if (covering.HoldsDisc(start, radius)) {
                    within.push_back(ColumnSpan{capsule.GetLeft(), capsule.GetStart()});
                }
                if (covering.HoldsDisc(end, radius)) {
                    within.push_back(ColumnSpan{capsule.GetEnd(), capsule.GetRight()});
                }
            }
        }
        std::sort(within.begin(), within.end(), ByLow);
        double at = left;
        for (const ColumnSpan& inside : within) {
            if (inside.high < at) {
                continue;
            }
            if (inside.low > at) {
                columns.push_back(ColumnSpan{at, std::min(inside.low, right)});
            }
            at = std::max(at, inside.high);
            if (at > right) {
                break;
            }
        }
        if (at <= right) {
            columns.push_back(ColumnSpan{at, right});
        }
    }
    std::sort(columns.begin(), columns.end(), ByLow);
    std::size_t kept = 0;
    for (const ColumnSpan& span : columns) {
        if (kept > 0 && span.low <= columns[kept - 1].high) {
            columns[kept - 1].high = std::max(columns[kept - 1].high, span.high);
        } else {
            columns[kept++] = span;
        }
    }
    columns.resize(kept);
}

RoundStrokeCapsules::Sweep::Sweep(const RoundStrokeCapsules& capsules, double start)
    : m_capsules(capsules)
{
    const std::vector<double>& reach = capsules.m_reach;
    m_next = static_cast<std::size_t>(std::lower_bound(reach.begin(), reach.end(), start) - reach.begin());
}

namespace {

// Whether one of the spans holds all from `top` to `bottom`.
bool IsWithin(const std::vector<ColumnSpan>* spans, double top, double bottom)
{
    if (!spans) {
        return false;
    }
    for (const ColumnSpan& span : *spans) {
        if (span.low > top) {
            return false;
        }
        if (bottom <= span.high) {
            return true;
        }
    }
    return false;
}

} // namespace

void RoundStrokeCapsules::Sweep::GetSpansAt(double x, std::vector<ColumnSpan>& merged,
    const std::vector<ColumnSpan>* hidden, const std::vector<ColumnSpan>* alsoHidden)
{
    const std::vector<Capsule>& capsules = m_capsules.m_capsules;
    while (m_next < capsules.size() && capsules[m_next].GetLeft() <= x) {
        m_active.push_back(m_next++);
    }
    m_spans.clear();
    for (std::size_t i = 0; i < m_active.size();) {
        const Capsule& capsule = capsules[m_active[i]];
        if (capsule.GetRight() < x) {
            m_active[i] = m_active.back();
            m_active.pop_back();
            continue;
        }
        ColumnSpan span;
        const bool isHidden = (hidden || alsoHidden)
            && (IsWithin(hidden, capsule.GetTop(), capsule.GetBottom())
                || IsWithin(alsoHidden, capsule.GetTop(), capsule.GetBottom()));
        if (!isHidden && capsule.GetSpanAt(x, span)) {
            m_spans.push_back(span);
        }
        ++i;
    }
    std::sort(m_spans.begin(), m_spans.end(), ByLow);
    merged.clear();
    for (const ColumnSpan& span : m_spans) {
        if (!merged.empty() && span.low <= merged.back().high) {
            merged.back().high = std::max(merged.back().high, span.high);
        } else {
            merged.push_back(span);
        }
    }
}

QPainterPath RoundStrokeCapsules::MakeOutline(double step) const
{
    HL_ASSERT(step > 0.0);
    if (!(m_from <= m_to)) {
        return QPainterPath();
    }
    // Cross-sections every `step` and where a capsule's boundary turns.
    std::vector<double> xs;
    const double first = std::floor(m_from / step);
    const auto count = static_cast<long long>(std::ceil(m_to / step) - first);
    xs.reserve(static_cast<std::size_t>(count + 1) + 6 * m_capsules.size());
    for (long long k = 0; k <= count; ++k) {
        xs.push_back((first + static_cast<double>(k)) * step);
    }
    const double gridLeft = xs.front();
    const double gridRight = xs.back();
    for (const Capsule& capsule : m_capsules) {
        capsule.AddTurns(xs, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    }
    xs.erase(std::remove_if(xs.begin(), xs.end(), [&](double x) { return x < gridLeft || x > gridRight; }), xs.end());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ColumnOutlineBuilder builder;
    Sweep sweep(*this, -std::numeric_limits<double>::infinity());
    std::vector<ColumnSpan> merged;
    for (const double x : xs) {
        sweep.GetSpansAt(x, merged);
        builder.Add(x, merged);
    }
    QPainterPath outline = builder.Finish();
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

} // namespace hl::charts
