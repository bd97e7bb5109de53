#pragma once

// The region a round pen covers along a polyline, as the capsules of its
// segments, and its vertical cross-sections.

#include "charts/ColumnOutlineBuilder.h"

#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace hl::charts {

class RoundStrokeCapsules {
public:
    // The capsules of the polyline `path` (device coordinates) for a solid
    // pen of `width` with round caps and round joins, to be cut between the
    // columns `left` and `right`. Nothing when the path holds curves or more
    // than 16 segments per pixel column there, as a path does that is not
    // reduced to what the device shows.
    static std::optional<RoundStrokeCapsules> Make(const QPainterPath& path, double width, double left, double right);

    // The columns from which to which cross-sections are taken; none when
    // the first lies beyond the second.
    double GetFrom() const { return m_from; }
    double GetTo() const { return m_to; }
    // The cross-sections every `step` pixels (at whole multiples of it)
    // and where a capsule's boundary turns, joined into one outline.
    QPainterPath MakeOutline(double step) const;

    // Adds the x where a capsule's boundary turns that lie in [from, to).
    void AddTurns(double from, double to, std::vector<double>& xs) const;

    // The columns within [from, to], in order and apart, where capsules of
    // these may reach out of those of `other`: elsewhere each capsule
    // reaching a column is one of the other's, a level one within the
    // other's level ones there or with its round end on one of the other's,
    // or an upright one within an upright one of the other's, so that the
    // cross-section of these lies within the other's.
    void FindUncovered(const RoundStrokeCapsules& other, double from, double to, std::vector<ColumnSpan>& columns) const;

    // Cross-sections at increasing x from `start` on.
    class Sweep {
    public:
        Sweep(const RoundStrokeCapsules& capsules, double start);
        // The union's cross-section at x, sorted and apart; without the
        // capsules that reach no higher and no lower than one of the spans
        // of `hidden` or of `alsoHidden` (sorted and apart) there.
        void GetSpansAt(double x, std::vector<ColumnSpan>& merged, const std::vector<ColumnSpan>* hidden = nullptr,
            const std::vector<ColumnSpan>* alsoHidden = nullptr);

    private:
        const RoundStrokeCapsules& m_capsules;
        std::size_t m_next = 0;
        std::vector<std::size_t> m_active;
        std::vector<ColumnSpan> m_spans;
    };

private:
    // One segment widened by the pen's radius, with round ends.
    class Capsule {
    public:
        Capsule(const QPointF& a, const QPointF& b, double radius);
        double GetLeft() const { return m_a.x() - m_radius; }
        double GetRight() const { return m_b.x() + m_radius; }
        double GetTop() const { return std::min(m_a.y(), m_b.y()) - m_radius; }
        double GetBottom() const { return std::max(m_a.y(), m_b.y()) + m_radius; }
        // Those in [from, to): a chunk's columns take the turns of every
        // capsule reaching them.
        void AddTurns(std::vector<double>& xs, double from, double to) const;
        bool GetSpanAt(double x, ColumnSpan& span) const;
        // Level: both ends at one height; where it runs straight, from the
        // one end's column to the other's.
        bool IsLevel() const { return m_a.y() == m_b.y(); }
        double GetHeight() const { return m_a.y(); }
        double GetStart() const { return m_a.x(); }
        double GetEnd() const { return m_b.x(); }
        double GetRadius() const { return m_radius; }
        // Upright: both ends in one column, at other heights.
        bool IsUpright() const { return m_a.x() == m_b.x() && !IsLevel(); }
        // Whether the disc of `radius` at `centre` lies within this level
        // or upright capsule: the centre is on its segment and its radius
        // no smaller.
        bool HoldsDisc(const QPointF& centre, double radius) const;
        // Whether an upright capsule lies within this upright one.
        bool HoldsUpright(const Capsule& upright) const;
        // Exactly, not as QPointF compares.
        bool operator==(const Capsule& other) const
        {
            return m_a.x() == other.m_a.x() && m_a.y() == other.m_a.y() && m_b.x() == other.m_b.x()
                && m_b.y() == other.m_b.y() && m_radius == other.m_radius;
        }

    private:
        void AddDisc(double x, const QPointF& centre, double& low, double& high) const;

        QPointF m_a;
        QPointF m_b;
        double m_radius;
        bool m_slanted = false;
        std::array<QPointF, 4> m_corners;
    };

    // The capsules from the first reaching `from` to the last beginning at
    // `to` or before.
    std::pair<std::size_t, std::size_t> GetReaching(double from, double to) const;

    // Sorted by their left end; the greatest right end up to each.
    std::vector<Capsule> m_capsules;
    std::vector<double> m_reach;
    double m_from = 0.0;
    double m_to = -1.0;
};

} // namespace hl::charts
