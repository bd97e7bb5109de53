/*
 * Turns columns of vertical spans, added from left to right, into closed outlines. m_open holds
 * one chain per span of the last column, matched by index, with a top and a bottom edge. Add
 * lengthens these chains while the spans carry on; otherwise it closes them halfway between the
 * columns and begins new ones there. Finish puts the closed outlines into one path, FinishApart
 * into several that share no pixel, and both leave the builder without outlines.
 */
#include "charts/ColumnOutlineBuilder.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

namespace hl::charts {

namespace {

// Level runs keep their ends only.
void Append(std::vector<QPointF>& points, const QPointF& point)
{
    // Two level points must already be there, so that the start of the run stays: after (0,5) and
    // (1,5), adding (2,5) leaves (0,5) and (2,5).
    const std::size_t n = points.size();
    if (n >= 2 && points[n - 1].y() == point.y() && points[n - 2].y() == point.y()) {
        points[n - 1] = point;
    } else {
        points.push_back(point);
    }
}

// The pixels an outline may reach on a device moved by less than a pixel,
// and one more all round: outlines whose rectangles do not meet share no
// pixel.
QRect GetReachedPixels(const std::vector<QPointF>& top, const std::vector<QPointF>& bottom)
{
    double left = top.front().x();
    double right = left;
    // Device y grows downwards, so high is the smallest y and low the largest.
    double high = top.front().y();
    double low = high;
    for (const auto* points : {&top, &bottom}) {
        for (const QPointF& point : *points) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            high = std::min(high, point.y());
            low = std::max(low, point.y());
        }
    }
    // floor and not a bare cast, which would take -0.5 to 0 instead of -1.
    const auto pixel = [](double at) { return static_cast<int>(std::floor(at)); };
    // Both corners belong to the QRect: x from 2.3 to 5.6 reaches pixels 1 to 7.
    return QRect(QPoint(pixel(left) - 1, pixel(high) - 1), QPoint(pixel(right) + 2, pixel(low) + 2));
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
        // Old and new outlines meet at the middle. Spans at 4, none at 5 and spans again at 7
        // leave a gap from 4.5 to 6.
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

void ColumnOutlineBuilder::CloseOpen()
{
    for (Chain& chain : m_open) {
        Close(chain);
    }
    // Close has moved the points out, so the hollow chains must go.
    m_open.clear();
}

QPainterPath ColumnOutlineBuilder::Finish()
{
    CloseOpen();
    QPainterPath path;
    for (const Chain& chain : m_closed) {
        AddTo(path, chain);
    }
    m_closed.clear();
    return path;
}

void ColumnOutlineBuilder::FinishApart(std::vector<QPainterPath>& paths)
{
    CloseOpen();
    std::vector<QRect> reached;
    reached.reserve(m_closed.size());
    for (const Chain& chain : m_closed) {
        reached.push_back(GetReachedPixels(chain.top, chain.bottom));
    }
    // Taken from the top down, an outline joins every group whose pixels
    // its own meet; a group that ends above it meets none of the rest.
    std::vector<std::size_t> order(m_closed.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    std::stable_sort(order.begin(), order.end(),
        [&reached](std::size_t a, std::size_t b) { return reached[a].top() < reached[b].top(); });
    struct Group {
        QRect pixels;
        std::vector<std::size_t> chains;
    };
    std::vector<Group> groups;
    std::vector<std::size_t> open;
    for (const std::size_t chain : order) {
        const QRect& pixels = reached[chain];
        std::size_t joined = groups.size();
        for (auto at = open.begin(); at != open.end();) {
            Group& group = groups[*at];
            // Later outlines start no higher than this one, so the group is done. It stays in
            // groups, because open and joined hold indices into that vector.
            if (group.pixels.bottom() < pixels.top()) {
                at = open.erase(at);
                continue;
            }
            if (group.pixels.intersects(pixels)) {
                if (joined == groups.size()) {
                    joined = *at;
                } else {
                    // This outline bridges two groups, so the chains of the second move to the
                    // first one found. The emptied list marks the second to be skipped below.
                    Group& into = groups[joined];
                    into.pixels |= group.pixels;
                    into.chains.insert(into.chains.end(), group.chains.begin(), group.chains.end());
                    group.chains.clear();
                    at = open.erase(at);
                    continue;
                }
            }
            ++at;
        }
        if (joined == groups.size()) {
            groups.push_back(Group {pixels, {}});
            open.push_back(joined);
        }
        groups[joined].pixels |= pixels;
        groups[joined].chains.push_back(chain);
    }
    std::size_t made = 0;
    for (Group& group : groups) {
        if (group.chains.empty()) {
            continue;
        }
        // Back to the order of closing, which Finish also draws in; sorting by height and merging
        // have mixed it up.
        std::sort(group.chains.begin(), group.chains.end());
        if (made == paths.size()) {
            paths.emplace_back();
        }
        // Paths the caller passes in are cleared and refilled, and those left over are cut off by
        // the resize.
        QPainterPath& path = paths[made++];
        path.clear();
        for (const std::size_t chain : group.chains) {
            AddTo(path, m_closed[chain]);
        }
    }
    paths.resize(made);
    m_closed.clear();
}

bool ColumnOutlineBuilder::Continues(const std::vector<ColumnSpan>& spans, bool continued) const
{
    // Chains pair with spans by index, so a changed count breaks them even when continued is set.
    if (spans.size() != m_last.size()) {
        return false;
    }
    if (continued) {
        return true;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Touching is enough: 2 to 5 carries on into 5 to 8, but not into 6 to 8.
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

void ColumnOutlineBuilder::Close(Chain& chain)
{
    m_closed.push_back(std::move(chain));
}

// Runs along the top to the right and back along the bottom, so the two edges form one ring. It
// needs a first top point, which Begin provides.
void ColumnOutlineBuilder::AddTo(QPainterPath& path, const Chain& chain)
{
    path.moveTo(chain.top.front());
    for (std::size_t i = 1; i < chain.top.size(); ++i) {
        path.lineTo(chain.top[i]);
    }
    for (auto point = chain.bottom.rbegin(); point != chain.bottom.rend(); ++point) {
        path.lineTo(*point);
    }
    path.closeSubpath();
}

} // namespace hl::charts
