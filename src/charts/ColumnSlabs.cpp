#include "charts/ColumnSlabs.h"

#include "utils/Exception.h"

#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hl::charts {

namespace {

// One piece while the figure's outlines are walked. Where an outline runs
// outside the piece's columns, the piece follows it along the nearer edge
// column line: those runs add nothing inside the columns, and the outline
// can only change sides by crossing the columns, where the piece follows it.
class ColumnSlab {
public:
    ColumnSlab(double left, double right)
        : m_left(left), m_right(right)
    {
    }

    QPointF Clamp(const QPointF& point) const { return {std::clamp(point.x(), m_left, m_right), point.y()}; }

    // Adds a vertex on or inside the columns; the piece's outline begins at
    // the outline's start, clamped, the first time the outline reaches it.
    void Add(const QPointF& point, const QPointF& outlineStart, std::vector<ColumnSlab*>& started)
    {
        if (!m_started) {
            m_started = true;
            m_last = Clamp(outlineStart);
            m_path.moveTo(m_last);
            started.push_back(this);
        }
        if (point != m_last) {
            m_path.lineTo(point);
            m_last = point;
        }
    }

    void Close(const QPointF& outlineStart)
    {
        const QPointF start = Clamp(outlineStart);
        if (start != m_last) {
            m_path.lineTo(start);
        }
        m_path.closeSubpath();
        m_started = false;
    }

    // The edge from `a` to `b`, which reaches the columns.
    void AddEdge(const QPointF& a, const QPointF& b, const QPointF& outlineStart, std::vector<ColumnSlab*>& started)
    {
        Add(Clamp(a), outlineStart, started);
        const double lines[2] = {a.x() < b.x() ? m_left : m_right, a.x() < b.x() ? m_right : m_left};
        for (const double x : lines) {
            if ((a.x() < x && x < b.x()) || (b.x() < x && x < a.x())) {
                const double t = (x - a.x()) / (b.x() - a.x());
                Add(QPointF(x, a.y() + t * (b.y() - a.y())), outlineStart, started);
            }
        }
        Add(Clamp(b), outlineStart, started);
    }

    QPainterPath& GetPath() { return m_path; }

private:
    double m_left;
    double m_right;
    QPainterPath m_path;
    bool m_started = false;
    QPointF m_last;
};

// Polygons of the figure with curves flattened to a quarter of a pixel, as
// the raster engine flattens them.
QList<QPolygonF> FlattenFigure(const QPainterPath& figure)
{
    constexpr double FINE = 4.0;
    QList<QPolygonF> polygons = figure.toSubpathPolygons(QTransform::fromScale(FINE, FINE));
    const QTransform back = QTransform::fromScale(1.0 / FINE, 1.0 / FINE);
    for (QPolygonF& polygon : polygons) {
        polygon = back.map(polygon);
    }
    return polygons;
}

} // namespace

std::vector<QPainterPath> CutIntoColumnSlabs(const QPainterPath& figure, double slabWidth, double left, double right)
{
    HL_ASSERT(slabWidth > 0.0);
    std::vector<QPainterPath> pieces;
    if (figure.isEmpty()) {
        return pieces;
    }
    const QRectF bounds = figure.boundingRect();
    const double from = std::max(bounds.left(), left);
    const double to = std::min(bounds.right(), right);
    if (!(from <= to)) {
        return pieces;
    }
    const double width = slabWidth;
    const auto first = static_cast<long long>(std::floor(from / width));
    const auto last = std::max(first, static_cast<long long>(std::ceil(to / width)) - 1);
    std::vector<ColumnSlab> slabs;
    slabs.reserve(static_cast<std::size_t>(last - first + 1));
    for (long long index = first; index <= last; ++index) {
        slabs.emplace_back(static_cast<double>(index) * width, static_cast<double>(index + 1) * width);
    }
    const auto slabIndex = [&](double x) {
        return std::clamp(static_cast<long long>(std::floor(x / width)), first, last) - first;
    };
    std::vector<ColumnSlab*> started;
    for (const QPolygonF& polygon : FlattenFigure(figure)) {
        if (polygon.size() < 2) {
            continue;
        }
        const QPointF start = polygon.front();
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            const double low = std::min(a.x(), b.x());
            const double high = std::max(a.x(), b.x());
            const long long from = slabIndex(low);
            const long long to = std::max(from, slabIndex(std::ceil(high / width) * width - width));
            for (long long index = from; index <= to; ++index) {
                slabs[static_cast<std::size_t>(index)].AddEdge(a, b, start, started);
            }
        }
        for (ColumnSlab* slab : started) {
            slab->Close(start);
        }
        started.clear();
    }
    for (ColumnSlab& slab : slabs) {
        if (!slab.GetPath().isEmpty()) {
            slab.GetPath().setFillRule(figure.fillRule());
            pieces.push_back(std::move(slab.GetPath()));
        }
    }
    return pieces;
}

} // namespace hl::charts
