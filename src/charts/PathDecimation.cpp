#include "charts/PathDecimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <QPolygonF>

namespace hl::charts {

namespace {

double GetHalfColumn(const QPointF& point)
{
    return std::floor(2.0 * point.x());
}

struct DecimationVertex {
    std::size_t index = 0;
    QPointF point;
};

// The vertices of one subpath that fall into one half pixel column.
class DecimationColumnRun {
public:
    bool IsEmpty() const { return m_empty; }
    double GetColumn() const { return m_column; }

    void Start(std::size_t index, const QPointF& point)
    {
        m_empty = false;
        m_column = GetHalfColumn(point);
        m_first = m_low = m_high = m_last = DecimationVertex{index, point};
    }

    void Add(std::size_t index, const QPointF& point)
    {
        m_last = DecimationVertex{index, point};
        if (point.y() < m_low.point.y()) {
            m_low = m_last;
        }
        if (point.y() > m_high.point.y()) {
            m_high = m_last;
        }
    }

    // Appends the kept vertices in path order to the subpath's.
    void Flush(QPolygonF& subpath)
    {
        if (m_empty) {
            return;
        }
        // The first comes first and the last last; the lowest and the
        // highest lie between, in either order.
        const bool highFirst = m_high.index < m_low.index;
        const std::array<const DecimationVertex*, 4> kept{
            &m_first, highFirst ? &m_high : &m_low, highFirst ? &m_low : &m_high, &m_last};
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i > 0 && kept[i]->index == kept[i - 1]->index) {
                continue;
            }
            // What QPainterPath::lineTo leaves out: a vertex that is not
            // finite, or on the one before.
            const QPointF& point = kept[i]->point;
            if (!qIsFinite(point.x()) || !qIsFinite(point.y())
                || (!subpath.isEmpty() && subpath.constLast() == point)) {
                continue;
            }
            subpath.append(point);
        }
        m_empty = true;
    }

private:
    bool m_empty = true;
    double m_column = 0.0;
    DecimationVertex m_first;
    DecimationVertex m_low;
    DecimationVertex m_high;
    DecimationVertex m_last;
};

} // namespace

QPainterPath MakeColumnDecimatedPath(const QPainterPath& path, const QTransform& transform)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    // At most every vertex is kept; growing the path as it goes copies it
    // over and over.
    out.reserve(path.elementCount());
    // A subpath's kept vertices are added at once: added one by one, each
    // would cost the path its checks and a detach.
    thread_local QPolygonF subpath;
    subpath.clear();
    const auto endSubpath = [&out] {
        if (!subpath.isEmpty()) {
            out.addPolygon(subpath);
            subpath.clear();
        }
    };
    // The charts map by scale and move only: as QTransform::map does, without its
    // dispatch for every vertex.
    const bool scaled = transform.type() <= QTransform::TxScale;
    const double m11 = transform.m11();
    const double m22 = transform.m22();
    const double dx = transform.dx();
    const double dy = transform.dy();
    DecimationColumnRun run;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF point = scaled ? QPointF(m11 * element.x + dx, m22 * element.y + dy)
                                     : transform.map(QPointF(element.x, element.y));
        const auto index = static_cast<std::size_t>(i);
        if (element.isMoveTo()) {
            run.Flush(subpath);
            endSubpath();
            run.Start(index, point);
        } else if (!run.IsEmpty() && GetHalfColumn(point) == run.GetColumn()) {
            run.Add(index, point);
        } else {
            run.Flush(subpath);
            run.Start(index, point);
        }
    }
    run.Flush(subpath);
    endSubpath();
    return out;
}

} // namespace hl::charts
