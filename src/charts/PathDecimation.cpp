#include "charts/PathDecimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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

    // Appends the kept vertices in path order; the first of a subpath moves.
    void Flush(QPainterPath& out, bool& subpathStarted)
    {
        if (m_empty) {
            return;
        }
        std::array<DecimationVertex, 4> kept{m_first, m_low, m_high, m_last};
        std::sort(kept.begin(), kept.end(),
                  [](const DecimationVertex& a, const DecimationVertex& b) { return a.index < b.index; });
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i > 0 && kept[i].index == kept[i - 1].index) {
                continue;
            }
            if (subpathStarted) {
                out.lineTo(kept[i].point);
            } else {
                out.moveTo(kept[i].point);
                subpathStarted = true;
            }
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
    DecimationColumnRun run;
    bool subpathStarted = false;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF point = transform.map(QPointF(element.x, element.y));
        const auto index = static_cast<std::size_t>(i);
        if (element.isMoveTo()) {
            run.Flush(out, subpathStarted);
            subpathStarted = false;
            run.Start(index, point);
        } else if (!run.IsEmpty() && GetHalfColumn(point) == run.GetColumn()) {
            run.Add(index, point);
        } else {
            run.Flush(out, subpathStarted);
            run.Start(index, point);
        }
    }
    run.Flush(out, subpathStarted);
    return out;
}

} // namespace hl::charts
