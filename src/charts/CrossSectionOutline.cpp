/*
 * Sweeps a vertical line from left to right over a polygonal figure and turns what its fill rule
 * paints into separate outlines. Sloped edges are gathered with their direction, then at each
 * chosen x the edges met there are ordered by height and their windings summed into spans for the
 * ColumnOutlineBuilder. Edges enter and leave the active set as x grows, so edges and positions
 * must both be sorted before the sweep.
 */
#include "charts/CrossSectionOutline.h"

#include "charts/ColumnOutlineBuilder.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace hl::charts {

namespace {

// An edge that is not upright, left end first.
struct SlopedEdge {
    QPointF left;
    QPointF right;
    int winding = 0;

    // Divides by the edge's width, so it relies on only edges with left.x() < right.x() being
    // gathered.
    double GetYAt(double x) const
    {
        return left.y() + (x - left.x()) / (right.x() - left.x()) * (right.y() - left.y());
    }
};

struct Crossing {
    double y = 0.0;
    // Index into the sorted edges, which identifies the edge from one cross-section to the next.
    std::size_t edge = 0;
    int winding = 0;
};

bool IsInside(int winding, Qt::FillRule rule)
{
    // The lowest bit is also set for negative odd sums, so a winding of -1 is inside under the
    // odd-even rule.
    return rule == Qt::WindingFill ? winding != 0 : (winding & 1) != 0;
}

} // namespace

std::optional<QPainterPath> MakeCrossSectionOutline(const QPainterPath& figure, double left, double right)
{
    std::vector<SlopedEdge> edges;
    std::vector<double> xs;
    for (int i = 0; i < figure.elementCount(); ++i) {
        if (figure.elementAt(i).isCurveTo()) {
            return std::nullopt;
        }
    }
    for (const QPolygonF& polygon : figure.toSubpathPolygons()) {
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF& a = polygon[i];
            // The last vertex joins the first, closing an open subpath as filling does.
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            // Spans may jump at a vertex, so it is looked at just before and just after. A
            // rectangle over x 10 to 20 and y 0 to 5 has no span just left of 10 and the span 0 to
            // 5 just right of it; its upright sides need no edges.
            xs.push_back(std::nextafter(a.x(), -std::numeric_limits<double>::infinity()));
            xs.push_back(std::nextafter(a.x(), std::numeric_limits<double>::infinity()));
            if (a.x() < b.x()) {
                edges.push_back(SlopedEdge{a, b, 1});
            } else if (b.x() < a.x()) {
                edges.push_back(SlopedEdge{b, a, -1});
            }
        }
    }
    xs.push_back(left);
    xs.push_back(right);
    // Only positions are clipped: an edge beginning before `left` may still bound the region
    // inside.
    xs.erase(std::remove_if(xs.begin(), xs.end(), [&](double x) { return x < left || x > right; }), xs.end());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(edges.begin(), edges.end(),
              [](const SlopedEdge& a, const SlopedEdge& b) { return a.left.x() < b.left.x(); });

    ColumnOutlineBuilder builder;
    std::vector<std::size_t> active;
    std::vector<Crossing> crossings;
    std::vector<std::size_t> order;
    std::vector<std::size_t> previousOrder;
    std::vector<std::size_t> sortedOrder;
    std::vector<std::size_t> sortedPrevious;
    std::vector<ColumnSpan> spans;
    std::size_t next = 0;
    for (const double x : xs) {
        while (next < edges.size() && edges[next].left.x() < x) {
            active.push_back(next++);
        }
        crossings.clear();
        for (std::size_t i = 0; i < active.size();) {
            const SlopedEdge& edge = edges[active[i]];
            // The edges left have x strictly between their ends. Filling the gap from the back
            // disturbs the order, which the crossings' sort makes good.
            if (edge.right.x() <= x) {
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            crossings.push_back(Crossing{edge.GetYAt(x), active[i], edge.winding});
            ++i;
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
            // Edges at equal heights go by index, so two with the same ends keep their order and
            // are not taken for crossing.
            return a.y < b.y || (a.y == b.y && a.edge < b.edge);
        });
        // The same edges in another order: two of them crossed in between.
        order.clear();
        for (const Crossing& crossing : crossings) {
            order.push_back(crossing.edge);
        }
        // The same edges in the same order bound the same spans.
        const bool continued = order == previousOrder;
        // An edge that begins or ends changes the set, which is no crossing; only the same set
        // reordered is.
        if (order.size() == previousOrder.size() && !continued) {
            sortedOrder = order;
            sortedPrevious = previousOrder;
            std::sort(sortedOrder.begin(), sortedOrder.end());
            std::sort(sortedPrevious.begin(), sortedPrevious.end());
            if (sortedOrder == sortedPrevious) {
                return std::nullopt;
            }
        }
        std::swap(order, previousOrder);

        spans.clear();
        int winding = 0;
        double start = 0.0;
        for (const Crossing& crossing : crossings) {
            const bool wasInside = IsInside(winding, figure.fillRule());
            winding += crossing.winding;
            const bool inside = IsInside(winding, figure.fillRule());
            if (!wasInside && inside) {
                start = crossing.y;
            } else if (wasInside && !inside && crossing.y > start) {
                // Spans that touch are joined, since the builder wants them apart: 10 to 20 and 20
                // to 30 become 10 to 30.
                if (!spans.empty() && spans.back().high >= start) {
                    spans.back().high = crossing.y;
                } else {
                    spans.push_back(ColumnSpan{start, crossing.y});
                }
            }
        }
        builder.Add(x, spans, continued);
    }
    QPainterPath outline = builder.Finish();
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

} // namespace hl::charts
