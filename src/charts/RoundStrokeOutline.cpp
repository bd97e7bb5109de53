#include "charts/RoundStrokeOutline.h"

#include "charts/ColumnOutlineBuilder.h"

#include "utils/Exception.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace hl::charts {

namespace {

// Cross-sections cost the segments they meet; denser paths are left to the
// stroker.
constexpr double MAX_SEGMENTS_PER_COLUMN = 16.0;

// One segment's capsule: the segment widened by the pen's radius, with
// round ends.
class Capsule {
public:
    Capsule(const QPointF& a, const QPointF& b, double radius)
        : m_a(a), m_b(b), m_radius(radius)
    {
        if (m_a.x() > m_b.x()) {
            std::swap(m_a, m_b);
        }
        const QPointF d = m_b - m_a;
        const double length = std::hypot(d.x(), d.y());
        if (length > 0.0 && m_a.x() != m_b.x() && m_a.y() != m_b.y()) {
            const QPointF n(-d.y() / length * radius, d.x() / length * radius);
            m_corners = {m_a + n, m_b + n, m_b - n, m_a - n};
            m_slanted = true;
        }
    }

    double GetLeft() const { return m_a.x() - m_radius; }

    // Where the capsule's boundary turns: the sides of an upright capsule,
    // where its cross-section starts and ends at once, on both sides of the
    // step; the corners of a slanted one.
    void AddTurns(std::vector<double>& xs) const
    {
        if (m_a.x() == m_b.x()) {
            for (const double x : {m_a.x() - m_radius, m_a.x() + m_radius}) {
                xs.push_back(std::nextafter(x, -std::numeric_limits<double>::infinity()));
                xs.push_back(x);
                xs.push_back(std::nextafter(x, std::numeric_limits<double>::infinity()));
            }
        } else if (m_slanted) {
            for (const QPointF& corner : m_corners) {
                xs.push_back(corner.x());
            }
        }
    }
    double GetRight() const { return m_b.x() + m_radius; }

    // The capsule's cross-section at x, if it reaches x.
    bool GetSpanAt(double x, ColumnSpan& span) const
    {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        if (m_a.x() == m_b.x()) {
            AddDisc(x, QPointF(m_a.x(), std::min(m_a.y(), m_b.y())), low, high);
            AddDisc(x, QPointF(m_a.x(), std::max(m_a.y(), m_b.y())), low, high);
            if (low <= high) {
                low = std::min(low, std::min(m_a.y(), m_b.y()));
                high = std::max(high, std::max(m_a.y(), m_b.y()));
            }
        } else {
            AddDisc(x, m_a, low, high);
            AddDisc(x, m_b, low, high);
            if (!m_slanted) {
                if (m_a.x() <= x && x <= m_b.x()) {
                    low = std::min(low, m_a.y() - m_radius);
                    high = std::max(high, m_a.y() + m_radius);
                }
            } else {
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
        }
        if (!(low <= high)) {
            return false;
        }
        span = ColumnSpan{low, high};
        return true;
    }

private:
    void AddDisc(double x, const QPointF& centre, double& low, double& high) const
    {
        const double dx = x - centre.x();
        if (std::abs(dx) <= m_radius) {
            const double h = std::sqrt(m_radius * m_radius - dx * dx);
            low = std::min(low, centre.y() - h);
            high = std::max(high, centre.y() + h);
        }
    }

    QPointF m_a;
    QPointF m_b;
    double m_radius;
    bool m_slanted = false;
    std::array<QPointF, 4> m_corners;
};

} // namespace

std::optional<QPainterPath> MakeRoundStrokeOutline(
    const QPainterPath& path, double width, double step, double left, double right)
{
    HL_ASSERT(width > 0.0 && step > 0.0);
    const double radius = width / 2.0;
    std::vector<Capsule> capsules;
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
        return QPainterPath();
    }
    std::sort(capsules.begin(), capsules.end(),
              [](const Capsule& a, const Capsule& b) { return a.GetLeft() < b.GetLeft(); });
    double reach = -std::numeric_limits<double>::infinity();
    for (const Capsule& capsule : capsules) {
        reach = std::max(reach, capsule.GetRight());
    }
    const double from = std::max(capsules.front().GetLeft(), left);
    const double to = std::min(reach, right);
    if (!(from <= to)) {
        return QPainterPath();
    }
    const auto reaching = std::count_if(capsules.begin(), capsules.end(), [&](const Capsule& capsule) {
        return capsule.GetRight() >= from && capsule.GetLeft() <= to;
    });
    if (static_cast<double>(reaching) > MAX_SEGMENTS_PER_COLUMN * (to - from + 1.0)) {
        return std::nullopt;
    }

    ColumnOutlineBuilder builder;
    std::vector<const Capsule*> active;
    std::vector<ColumnSpan> spans;
    std::vector<ColumnSpan> merged;
    std::size_t next = 0;
    // Cross-sections every `step` and where a capsule's boundary turns.
    std::vector<double> xs;
    const double first = std::floor(from / step);
    const auto count = static_cast<long long>(std::ceil(to / step) - first);
    xs.reserve(static_cast<std::size_t>(count + 1) + 6 * capsules.size());
    for (long long k = 0; k <= count; ++k) {
        xs.push_back((first + static_cast<double>(k)) * step);
    }
    const double gridLeft = xs.front();
    const double gridRight = xs.back();
    for (const Capsule& capsule : capsules) {
        capsule.AddTurns(xs);
    }
    xs.erase(std::remove_if(xs.begin(), xs.end(), [&](double x) { return x < gridLeft || x > gridRight; }), xs.end());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    for (const double x : xs) {
        while (next < capsules.size() && capsules[next].GetLeft() <= x) {
            active.push_back(&capsules[next++]);
        }
        spans.clear();
        for (std::size_t i = 0; i < active.size();) {
            if (active[i]->GetRight() < x) {
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            ColumnSpan span;
            if (active[i]->GetSpanAt(x, span)) {
                spans.push_back(span);
            }
            ++i;
        }
        std::sort(spans.begin(), spans.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.low < b.low; });
        merged.clear();
        for (const ColumnSpan& span : spans) {
            if (!merged.empty() && span.low <= merged.back().high) {
                merged.back().high = std::max(merged.back().high, span.high);
            } else {
                merged.push_back(span);
            }
        }
        builder.Add(x, merged);
    }
    QPainterPath outline = builder.Finish();
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

} // namespace hl::charts
