#include "gui/graphics/LabelCrowding.h"

#include "gui/graphics/GraphicsItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace hl::gui {

namespace {

// Pixels of a side of the cells that the texts shown so far are filed in.
constexpr double CELL_PIXELS = 64.0;
// Texts that overlap by no more than this many pixels both stay: the edges
// of their boxes hold no ink.
constexpr double TOLERATED_PIXELS = 1.0;

using Quad = std::array<QPointF, 4>;

// Whether the convex outlines overlap by more than the tolerance, tested
// along the normals of their edges.
bool Overlap(const Quad& a, const Quad& b)
{
    const auto separated = [&a, &b](const Quad& edges) {
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const QPointF edge = edges[(i + 1) % edges.size()] - edges[i];
            const double length = std::hypot(edge.x(), edge.y());
            if (length <= 0.0) {
                continue;
            }
            const QPointF normal(-edge.y() / length, edge.x() / length);
            double minA = 0.0;
            double maxA = 0.0;
            double minB = 0.0;
            double maxB = 0.0;
            for (std::size_t k = 0; k < 4; ++k) {
                const double pa = QPointF::dotProduct(a[k], normal);
                const double pb = QPointF::dotProduct(b[k], normal);
                minA = k == 0 ? pa : std::min(minA, pa);
                maxA = k == 0 ? pa : std::max(maxA, pa);
                minB = k == 0 ? pb : std::min(minB, pb);
                maxB = k == 0 ? pb : std::max(maxB, pb);
            }
            if (maxA <= minB + TOLERATED_PIXELS || maxB <= minA + TOLERATED_PIXELS) {
                return true;
            }
        }
        return false;
    };
    return !separated(a) && !separated(b);
}

std::int64_t CellKey(std::int64_t column, std::int64_t row)
{
    return (column << 32) ^ (row & 0xffffffff);
}

} // namespace

CrowdedLabel::~CrowdedLabel()
{
    if (m_crowding) {
        m_crowding->Remove(*this);
    }
}

void CrowdedLabel::JoinCrowding(LabelCrowding& crowding)
{
    if (!m_crowding) {
        crowding.Add(*this);
    }
}

void CrowdedLabel::NoteCrowdingChange()
{
    if (m_crowding) {
        m_crowding->m_changed = true;
    }
}

LabelCrowding::~LabelCrowding()
{
    for (CrowdedLabel* label : m_labels) {
        label->m_crowding = nullptr;
        label->m_crowdingIndex = -1;
    }
}

void LabelCrowding::Add(CrowdedLabel& label)
{
    label.m_crowding = this;
    label.m_crowdingIndex = static_cast<int>(m_labels.size());
    label.m_crowdingSequence = m_nextSequence++;
    m_labels.push_back(&label);
    m_changed = true;
}

void LabelCrowding::Remove(CrowdedLabel& label)
{
    const int index = label.m_crowdingIndex;
    label.m_crowding = nullptr;
    label.m_crowdingIndex = -1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_labels.size() || m_labels[index] != &label) {
        return;
    }
    // Swapped with the last; the order is restored at the next decision.
    CrowdedLabel* last = m_labels.back();
    m_labels[index] = last;
    last->m_crowdingIndex = index;
    m_labels.pop_back();
    m_unordered = m_unordered || last != &label;
    m_changed = true;
}

void LabelCrowding::Refresh(const QTransform& transform)
{
    if (m_decided && !m_changed && HasSameScale(transform, m_transform)) {
        return;
    }
    m_decided = true;
    m_changed = false;
    m_transform = transform;
    if (m_unordered) {
        std::sort(m_labels.begin(), m_labels.end(),
            [](const CrowdedLabel* a, const CrowdedLabel* b) { return a->m_crowdingSequence < b->m_crowdingSequence; });
        for (std::size_t index = 0; index < m_labels.size(); ++index) {
            m_labels[index]->m_crowdingIndex = static_cast<int>(index);
        }
        m_unordered = false;
    }
    // The scale alone: overlaps do not depend on where the view is.
    const QTransform scale(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0.0, 0.0);
    std::vector<Quad> shown;
    shown.reserve(m_labels.size());
    std::unordered_map<std::int64_t, std::vector<int>> cells;
    cells.reserve(m_labels.size() * 2);
    // A copy, as a label told of its change may repaint meanwhile. Labels
    // the user placed are decided first: one put where it overlaps others
    // stays where it was put, and those give way to it.
    std::vector<CrowdedLabel*> ordered = m_labels;
    std::stable_partition(
        ordered.begin(), ordered.end(), [](const CrowdedLabel* label) { return label->IsPlacedByUser(); });
    for (CrowdedLabel* label : ordered) {
        const QPolygonF& polygon = label->GetCrowdingPolygon();
        bool crowded = false;
        if (polygon.size() >= 4) {
            Quad quad;
            for (std::size_t k = 0; k < 4; ++k) {
                quad[k] = scale.map(polygon[static_cast<int>(k)]);
            }
            double left = quad[0].x();
            double right = left;
            double top = quad[0].y();
            double bottom = top;
            for (const QPointF& point : quad) {
                left = std::min(left, point.x());
                right = std::max(right, point.x());
                top = std::min(top, point.y());
                bottom = std::max(bottom, point.y());
            }
            if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)
                && right - left < 1e6 && bottom - top < 1e6) {
                const auto firstColumn = static_cast<std::int64_t>(std::floor(left / CELL_PIXELS));
                const auto lastColumn = static_cast<std::int64_t>(std::floor(right / CELL_PIXELS));
                const auto firstRow = static_cast<std::int64_t>(std::floor(top / CELL_PIXELS));
                const auto lastRow = static_cast<std::int64_t>(std::floor(bottom / CELL_PIXELS));
                for (std::int64_t column = firstColumn; column <= lastColumn && !crowded; ++column) {
                    for (std::int64_t row = firstRow; row <= lastRow && !crowded; ++row) {
                        const auto cell = cells.find(CellKey(column, row));
                        if (cell == cells.end()) {
                            continue;
                        }
                        for (const int other : cell->second) {
                            if (Overlap(quad, shown[static_cast<std::size_t>(other)])) {
                                crowded = true;
                                break;
                            }
                        }
                    }
                }
                if (!crowded) {
                    const int index = static_cast<int>(shown.size());
                    shown.push_back(quad);
                    for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
                        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
                            cells[CellKey(column, row)].push_back(index);
                        }
                    }
                }
            }
        }
        if (crowded != label->m_crowded) {
            label->m_crowded = crowded;
            label->OnCrowdingChanged();
        }
    }
}

} // namespace hl::gui
