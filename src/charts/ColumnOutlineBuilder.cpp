#include "charts/ColumnOutlineBuilder.h"

#include <cstddef>
#include <utility>

namespace hl::charts {

namespace {

// Level runs keep their ends only.
void Append(std::vector<QPointF>& points, const QPointF& point)
{
    const std::size_t n = points.size();
    if (n >= 2 && points[n - 1].y() == point.y() && points[n - 2].y() == point.y()) {
        points[n - 1] = point;
    } else {
        points.push_back(point);
    }
}

} // namespace

void ColumnOutlineBuilder::Add(double x, const std::vector<ColumnSpan>& spans, bool continued)
{
    const auto extend = [](Chain& chain, double at, const ColumnSpan& span) {
        Append(chain.top, QPointF(at, span.low));
        Append(chain.bottom, QPointF(at, span.high));
    };
    if (!m_started) {
        m_started = true;
        Begin(x, spans);
    } else if (Continues(spans, continued)) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            extend(m_open[i], x, spans[i]);
        }
    } else {
        const double middle = (m_lastX + x) / 2.0;
        for (std::size_t i = 0; i < m_open.size(); ++i) {
            extend(m_open[i], middle, m_last[i]);
            Close(m_open[i]);
        }
        Begin(middle, spans);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            extend(m_open[i], x, spans[i]);
        }
    }
    m_last = spans;
    m_lastX = x;
}

QPainterPath ColumnOutlineBuilder::Finish()
{
    for (const Chain& chain : m_open) {
        Close(chain);
    }
    m_open.clear();
    return std::move(m_path);
}

bool ColumnOutlineBuilder::Continues(const std::vector<ColumnSpan>& spans, bool continued) const
{
    if (spans.size() != m_last.size()) {
        return false;
    }
    if (continued) {
        return true;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].low > m_last[i].high || m_last[i].low > spans[i].high) {
            return false;
        }
    }
    return true;
}

void ColumnOutlineBuilder::Begin(double x, const std::vector<ColumnSpan>& spans)
{
    m_open.assign(spans.size(), Chain{});
    for (std::size_t i = 0; i < spans.size(); ++i) {
        Append(m_open[i].top, QPointF(x, spans[i].low));
        Append(m_open[i].bottom, QPointF(x, spans[i].high));
    }
}

void ColumnOutlineBuilder::Close(const Chain& chain)
{
    m_path.moveTo(chain.top.front());
    for (std::size_t i = 1; i < chain.top.size(); ++i) {
        m_path.lineTo(chain.top[i]);
    }
    for (auto point = chain.bottom.rbegin(); point != chain.bottom.rend(); ++point) {
        m_path.lineTo(*point);
    }
    m_path.closeSubpath();
}

} // namespace hl::charts
