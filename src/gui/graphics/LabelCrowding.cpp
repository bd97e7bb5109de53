#include "gui/graphics/LabelCrowding.h"

#include "gui/framework/PointMapping.h"
#include "gui/graphics/GraphicsItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>

namespace hl::gui {

namespace {

// Pixels of a side of the cells that the texts shown so far are filed in.
constexpr double CELL_PIXELS = 64.0;
// Texts that overlap by no more than this many pixels both stay: the edges
// of their boxes hold no ink.
constexpr double TOLERATED_PIXELS = 1.0;

using Quad = std::array<QPointF, 4>;

// The unit normals of the outline's edges; bit k of the answer set where
// edge k has a length.
unsigned char MakeNormals(const Quad& quad, Quad& normals)
{
    unsigned char edges = 0;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const QPointF edge = quad[(i + 1) % quad.size()] - quad[i];
        const double length = std::hypot(edge.x(), edge.y());
        if (length <= 0.0) {
            normals[i] = QPointF();
            continue;
        }
        normals[i] = QPointF(-edge.y() / length, edge.x() / length);
        edges |= static_cast<unsigned char>(1U << i);
    }
    return edges;
}

// Whether an edge normal of the first outline separates the two by more
// than the tolerance.
bool Separated(const Quad& a, const Quad& normals, unsigned char edges, const Quad& b)
{
    for (std::size_t i = 0; i < normals.size(); ++i) {
        if (!(edges & (1U << i))) {
            continue;
        }
        const QPointF& normal = normals[i];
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
}

// An outline with the unit normals of its edges, made where it is tested
// against others.
struct Outline {
    explicit Outline(const Quad& corners)
        : quad(corners)
    {
        edges = MakeNormals(quad, normals);
    }

    Quad quad;
    Quad normals;
    unsigned char edges = 0;
};

// Whether the two outlines overlap by more than the tolerance: no normal of
// either's edges separates them. Most tested pairs lie apart, which the
// first's normals tell: the second's are made only for the rest.
bool Overlaps(const Outline& a, const Quad& b)
{
    if (Separated(a.quad, a.normals, a.edges, b)) {
        return false;
    }
    const Outline other(b);
    return !Separated(b, other.normals, other.edges, a.quad);
}

// The box of an outline's corners.
struct QuadBox {
    explicit QuadBox(const Quad& quad)
        : left(quad[0].x())
        , right(left)
        , top(quad[0].y())
        , bottom(top)
    {
        for (const QPointF& point : quad) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        }
    }

    double left;
    double right;
    double top;
    double bottom;
};

// Tells whether rectangles mapped by a transform and widened by pixels meet
// another rectangle, as mapRect, adjusted and intersects tell it, worked
// out in place where the transform only scales and moves: the look-ups at
// a new scale test thousands of labels' rectangles.
class WidenedMapping {
public:
    explicit WidenedMapping(const QTransform& transform)
        : m_transform(transform)
        , m_simple(transform.type() <= QTransform::TxScale)
    {
    }

    bool Meets(const QRectF& rect, double reach, const QRectF& other) const
    {
        if (!m_simple) {
            return m_transform.mapRect(rect).adjusted(-reach, -reach, reach, reach).intersects(other);
        }
        double x = m_transform.m11() * rect.x() + m_transform.dx();
        double y = m_transform.m22() * rect.y() + m_transform.dy();
        double w = m_transform.m11() * rect.width();
        double h = m_transform.m22() * rect.height();
        if (w < 0) {
            w = -w;
            x -= w;
        }
        if (h < 0) {
            h = -h;
            y -= h;
        }
        return Intersect(x - reach, y - reach, w + reach + reach, h + reach + reach, other);
    }

private:
    // The ends of a span from start over extent, lower first, as QRectF
    // normalises them.
    static std::pair<double, double> Span(double start, double extent)
    {
        return extent < 0 ? std::pair(start + extent, start) : std::pair(start, start + extent);
    }

    // QRectF::intersects of the rectangle (x, y, w, h) and other.
    static bool Intersect(double x, double y, double w, double h, const QRectF& other)
    {
        const auto [l1, r1] = Span(x, w);
        if (l1 == r1) {
            return false;
        }
        const auto [l2, r2] = Span(other.x(), other.width());
        if (l2 == r2 || l1 >= r2 || l2 >= r1) {
            return false;
        }
        const auto [t1, b1] = Span(y, h);
        if (t1 == b1) {
            return false;
        }
        const auto [t2, b2] = Span(other.y(), other.height());
        return !(t2 == b2 || t1 >= b2 || t2 >= b1);
    }

    const QTransform& m_transform;
    bool m_simple;
};

// The scale alone: overlaps do not depend on where the view is.
QTransform ScaleOf(const QTransform& transform)
{
    return QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0.0, 0.0);
}

// Exactly, not within QPointF's tolerance: a decision may turn on less.
bool IsSameQuad(const Quad& a, const Quad& b)
{
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].x() != b[k].x() || a[k].y() != b[k].y()) {
            return false;
        }
    }
    return true;
}

std::int64_t CellKey(std::int64_t column, std::int64_t row)
{
    return (column << 32) ^ (row & 0xffffffff);
}

Quad MapQuad(const Quad& corners, const QTransform& scale)
{
    const PointMapping mapping(scale);
    Quad quad;
    for (std::size_t k = 0; k < 4; ++k) {
        quad[k] = mapping.Map(corners[k]);
    }
    return quad;
}

// Down to the room the list takes, where it keeps much more.
template <class T>
void FitRoom(std::vector<T>& list)
{
    if (list.capacity() > list.size() + list.size() / 4 + 4) {
        list.shrink_to_fit();
    }
}

} // namespace

CrowdedLabel::~CrowdedLabel()
{
    if (m_crowding) {
        m_crowding->Remove(*this);
    }
}

bool CrowdedLabel::IsCrowded() const
{
    if (m_crowding && m_crowding->IsPending(*this)) {
        m_crowding->DecidePending(const_cast<CrowdedLabel&>(*this));
    }
    return m_crowded;
}

void CrowdedLabel::SetCorners(const Corners& corners)
{
    // Outlines made at another scale, or waiting to be made at this one,
    // are read no more.
    if (m_crowding && m_crowdingQuadValid && m_crowding->m_making != this && !m_crowding->IsPending(*this)
        && !IsSameQuad(corners, m_corners)) {
        m_crowding->KeepQuad(*this);
    }
    m_corners = corners;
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
        m_crowding->Note(*this);
    }
}

LabelCrowding::LabelCrowding()
{
    m_gap.m_crowded = true;
}

LabelCrowding::~LabelCrowding()
{
    for (CrowdedLabel* label : m_labels) {
        if (label) {
            label->m_crowding = nullptr;
            label->m_crowdingIndex = -1;
        }
    }
}

bool LabelCrowding::HasManyChanges() const
{
    return m_noted.size() + m_gaps >= m_labelCount / 8 + 16;
}

void LabelCrowding::Add(CrowdedLabel& label)
{
    label.m_crowding = this;
    label.m_crowdingIndex = static_cast<int>(m_labels.size());
    m_labels.push_back(&label);
    ++m_labelCount;
    m_changed = true;
    m_scaleFreeStale = true;
    m_pendingBroken = m_pending;
    if (!DecidesChangesAlone() || HasManyChanges()) {
        m_changedAll = true;
        return;
    }
    // The last made comes last among the labels placed by default; one the
    // user placed belongs before them, which the decision finds.
    label.m_crowdingOrder = static_cast<int>(m_order.size());
    label.m_crowdingPlacedByUser = false;
    label.m_crowdingQuadValid = false;
    label.m_crowded = false;
    label.m_crowdingNoted = true;
    m_order.push_back(&label);
    m_noted.push_back(&label);
}

void LabelCrowding::Remove(CrowdedLabel& label)
{
    const int index = label.m_crowdingIndex;
    label.m_crowding = nullptr;
    label.m_crowdingIndex = -1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_labels.size() || m_labels[index] != &label) {
        return;
    }
    m_labels[index] = nullptr;
    --m_labelCount;
    // The list of all closes up once it holds as many gaps as labels.
    if (m_labels.size() > 2 * m_labelCount + 64) {
        CompactLabels();
    }
    m_changed = true;
    m_scaleFreeStale = true;
    // The decisions to come would look the label up where it was.
    m_pendingBroken = m_pending;
    m_scaleFreeFiled = false;
    if (label.m_crowdingNoted) {
        label.m_crowdingNoted = false;
        std::erase(m_noted, &label);
    }
    const int order = label.m_crowdingOrder;
    if (order < 0 || static_cast<std::size_t>(order) >= m_order.size() || m_order[order] != &label) {
        return;
    }
    if (DecidesChangesAlone() && !HasManyChanges()) {
        // Those after it that it may have crowded out are decided again.
        if (label.m_crowdingQuadValid) {
            if (!label.m_crowded) {
                std::int64_t cells[4];
                GetCells(label, cells);
                AnyFiledIn(cells, [&](int other) {
                    if (other > order) {
                        m_afterGone.push_back(other);
                    }
                    return false;
                });
            }
            Unfile(order);
        }
    } else {
        m_changedAll = true;
    }
    if (!m_keptQuads.empty()) {
        m_keptQuads.erase(&label);
    }
    // Nothing reads the label from here on.
    m_order[order] = &m_gap;
    ++m_gaps;
}

void LabelCrowding::Note(CrowdedLabel& label)
{
    m_changed = true;
    // Most changes, such as a text laid out anew at a new scale, leave
    // where the text lies at every scale as it was filed.
    if (!m_scaleFreeStale) {
        QRectF rect;
        double reach = 0.0;
        // Filed, the places in the order are those of the places kept.
        const int order = label.m_crowdingOrder;
        m_scaleFreeStale = !m_scaleFreeFiled || order < 0 || static_cast<std::size_t>(order) >= m_scaleFreePlaces.size()
            || m_order[static_cast<std::size_t>(order)] != &label || !label.GetCrowdingScaleFreeBounds(rect, reach)
            || rect.normalized() != m_scaleFreePlaces[static_cast<std::size_t>(order)].rect
            || std::max(0.0, reach) != m_scaleFreePlaces[static_cast<std::size_t>(order)].reach;
    }
    if (m_pending) {
        // Decided or not, the labels after it may turn on it: all are
        // decided again.
        m_pendingBroken = true;
        return;
    }
    if (m_changedAll || label.m_crowdingNoted) {
        return;
    }
    // Many changes at once are decided from the start.
    if (HasManyChanges()) {
        m_changedAll = true;
        return;
    }
    label.m_crowdingNoted = true;
    m_noted.push_back(&label);
}

void LabelCrowding::Refresh(const QTransform& transform)
{
    if (m_decided && !m_changed && HasSameScale(transform, m_transform)) {
        return;
    }
    const bool sameScale = m_decided && HasSameScale(transform, m_transform);
    m_decided = true;
    m_changed = false;
    m_transform = transform;
    if (!sameScale || m_changedAll || m_pending) {
        DecideAll(ScaleOf(transform));
        return;
    }
    DecideChanged(m_scale);
}

bool LabelCrowding::MakeQuad(CrowdedLabel& label, const QTransform& scale) const
{
    label.m_crowdingQuadValid = false;
    m_making = &label;
    const bool hasCorners = label.HasCrowdingCorners();
    m_making = nullptr;
    if (!m_keptQuads.empty()) {
        m_keptQuads.erase(&label);
    }
    if (!hasCorners) {
        return false;
    }
    const QuadBox box(MapQuad(label.m_corners, scale));
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) || !std::isfinite(box.bottom)
        || !(box.right - box.left < 1e6) || !(box.bottom - box.top < 1e6)) {
        return false;
    }
    label.m_crowdingQuadValid = true;
    return true;
}

Quad LabelCrowding::GetQuad(const CrowdedLabel& label) const
{
    if (!m_keptQuads.empty()) {
        const auto kept = m_keptQuads.find(&label);
        if (kept != m_keptQuads.end()) {
            return kept->second;
        }
    }
    return MapQuad(label.m_corners, m_scale);
}

void LabelCrowding::KeepQuad(const CrowdedLabel& label)
{
    m_keptQuads.try_emplace(&label, MapQuad(label.m_corners, m_scale));
}

void LabelCrowding::GetCells(const CrowdedLabel& label, std::int64_t* cells) const
{
    const QuadBox box(GetQuad(label));
    cells[0] = static_cast<std::int64_t>(std::floor(box.left / CELL_PIXELS));
    cells[1] = static_cast<std::int64_t>(std::floor(box.right / CELL_PIXELS));
    cells[2] = static_cast<std::int64_t>(std::floor(box.top / CELL_PIXELS));
    cells[3] = static_cast<std::int64_t>(std::floor(box.bottom / CELL_PIXELS));
}

std::vector<int>* LabelCrowding::FindCell(std::int64_t column, std::int64_t row)
{
    return const_cast<std::vector<int>*>(std::as_const(*this).FindCell(column, row));
}

const std::vector<int>* LabelCrowding::FindCell(std::int64_t column, std::int64_t row) const
{
    const std::int64_t x = column - m_gridLeft;
    const std::int64_t y = row - m_gridTop;
    if (x >= 0 && x < m_gridColumns && y >= 0 && y < m_gridRows) {
        return &m_grid[static_cast<std::size_t>(y * m_gridColumns + x)];
    }
    const auto cell = m_cells.find(CellKey(column, row));
    return cell == m_cells.end() ? nullptr : &cell->second;
}

std::vector<int>& LabelCrowding::GetCell(std::int64_t column, std::int64_t row)
{
    if (std::vector<int>* cell = FindCell(column, row)) {
        return *cell;
    }
    return m_cells[CellKey(column, row)];
}

void LabelCrowding::File(int order)
{
    std::int64_t cells[4];
    GetCells(*m_order[static_cast<std::size_t>(order)], cells);
    for (std::int64_t column = cells[0]; column <= cells[1]; ++column) {
        for (std::int64_t row = cells[2]; row <= cells[3]; ++row) {
            GetCell(column, row).push_back(order);
        }
    }
}

void LabelCrowding::FileAtOnce()
{
    m_filedAtOnce.clear();
    for (std::size_t index = 0; index < m_order.size(); ++index) {
        CrowdedLabel& label = *m_order[index];
        if (!label.m_crowdingQuadValid) {
            continue;
        }
        label.m_crowdingFiledAtOnce = true;
        std::int64_t cells[4];
        GetCells(label, cells);
        for (std::int64_t column = cells[0]; column <= cells[1]; ++column) {
            for (std::int64_t row = cells[2]; row <= cells[3]; ++row) {
                m_filedAtOnce.emplace_back(CellKey(column, row), static_cast<int>(index));
            }
        }
    }
    std::sort(m_filedAtOnce.begin(), m_filedAtOnce.end());
    for (std::size_t index = 0; index < m_filedAtOnce.size(); ++index) {
        if (index == 0 || m_filedAtOnce[index].first != m_filedAtOnce[index - 1].first) {
            m_filedKeys.push_back(m_filedAtOnce[index].first);
            m_filedStarts.push_back(static_cast<int>(index));
        }
    }
    m_filedStarts.push_back(static_cast<int>(m_filedAtOnce.size()));
    FitRoom(m_filedAtOnce);
    FitRoom(m_filedKeys);
    FitRoom(m_filedStarts);
}

void LabelCrowding::FreeCellsByKey()
{
    // Cleared, a map keeps its buckets: those of thousands of labels filed
    // by key stayed until the next decision.
    if (m_cells.bucket_count() > 64) {
        std::unordered_map<std::int64_t, std::vector<int>>().swap(m_cells);
    } else {
        m_cells.clear();
    }
}

void LabelCrowding::Unfile(int order)
{
    CrowdedLabel& label = *m_order[static_cast<std::size_t>(order)];
    // Its entries filed at once are passed over from now on.
    if (std::exchange(label.m_crowdingFiledAtOnce, false)) {
        return;
    }
    std::int64_t cells[4];
    GetCells(label, cells);
    for (std::int64_t column = cells[0]; column <= cells[1]; ++column) {
        for (std::int64_t row = cells[2]; row <= cells[3]; ++row) {
            std::vector<int>* cell = FindCell(column, row);
            if (!cell) {
                continue;
            }
            std::vector<int>& list = *cell;
            const auto at = std::find(list.begin(), list.end(), order);
            if (at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
        }
    }
}

template <class Visit>
bool LabelCrowding::AnyFiledIn(const std::int64_t* cells, Visit&& visit) const
{
    for (std::int64_t column = cells[0]; column <= cells[1]; ++column) {
        for (std::int64_t row = cells[2]; row <= cells[3]; ++row) {
            if (const std::vector<int>* cell = FindCell(column, row)) {
                for (const int other : *cell) {
                    if (visit(other)) {
                        return true;
                    }
                }
            }
            if (m_filedKeys.empty()) {
                continue;
            }
            const std::int64_t key = CellKey(column, row);
            const auto at = std::lower_bound(m_filedKeys.begin(), m_filedKeys.end(), key);
            if (at == m_filedKeys.end() || *at != key) {
                continue;
            }
            const auto cell = static_cast<std::size_t>(at - m_filedKeys.begin());
            for (int entry = m_filedStarts[cell]; entry < m_filedStarts[cell + 1]; ++entry) {
                const int other = m_filedAtOnce[static_cast<std::size_t>(entry)].second;
                if (m_order[static_cast<std::size_t>(other)]->m_crowdingFiledAtOnce && visit(other)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool LabelCrowding::IsCrowdedOut(int order) const
{
    const CrowdedLabel& label = *m_order[static_cast<std::size_t>(order)];
    const Outline outline(GetQuad(label));
    std::int64_t cells[4];
    GetCells(label, cells);
    return AnyFiledIn(cells, [&](int other) {
        const CrowdedLabel& before = *m_order[static_cast<std::size_t>(other)];
        return other < order && !before.m_crowded && Overlaps(outline, GetQuad(before));
    });
}

void LabelCrowding::SetCrowded(CrowdedLabel& label, bool crowded, bool tell)
{
    if (crowded != label.m_crowded) {
        label.m_crowded = crowded;
        if (tell) {
            label.OnCrowdingChanged();
        }
    }
    label.m_crowdingDecided = true;
}

void LabelCrowding::DecideAll(const QTransform& scale)
{
    // At a scale begun every label is painted anew, before which none has
    // been painted at it: as for the labels decided when read, telling
    // each of thousands whose decision changed only cost the scene a pass
    // over all its items.
    const bool tell = !(m_pending && m_pendingBroken);
    m_pending = false;
    m_pendingBroken = false;
    m_scale = scale;
    m_changedAll = false;
    // Notes told while deciding stay for the next decision.
    m_noted.clear();
    m_keptQuads.clear();
    // A copy, as a label told of its change may repaint meanwhile. Labels
    // the user placed are decided first: one put where it overlaps others
    // stays where it was put, and those give way to it.
    CompactLabels();
    m_order = m_labels;
    m_gaps = 0;
    m_afterGone.clear();
    std::stable_partition(
        m_order.begin(), m_order.end(), [](const CrowdedLabel* label) { return label->IsPlacedByUser(); });
    // The outlines first, for the range of cells they cover: cells in one
    // array cost far less to fill than cells by key.
    std::int64_t left = 0;
    std::int64_t right = -1;
    std::int64_t top = 0;
    std::int64_t bottom = -1;
    for (CrowdedLabel* label : m_order) {
        if (!MakeQuad(*label, scale)) {
            continue;
        }
        std::int64_t cells[4];
        GetCells(*label, cells);
        if (right < left) {
            left = cells[0];
            right = cells[1];
            top = cells[2];
            bottom = cells[3];
        } else {
            left = std::min(left, cells[0]);
            right = std::max(right, cells[1]);
            top = std::min(top, cells[2]);
            bottom = std::max(bottom, cells[3]);
        }
    }
    FreeCellsByKey();
    m_filedKeys.clear();
    m_filedStarts.clear();
    for (CrowdedLabel* label : m_order) {
        label->m_crowdingFiledAtOnce = false;
    }
    // Emptied, not freed: the next scale fills about as many.
    for (std::vector<int>& cell : m_grid) {
        cell.clear();
    }
    m_gridColumns = 0;
    m_gridRows = 0;
    // Outlines spread far apart, as on a scale of few pixels to a long
    // axis, would leave most of such an array empty: those stay by key.
    const auto limit = static_cast<std::int64_t>(4 * m_order.size() + 4096);
    if (right >= left && right - left < limit && bottom - top < limit && (right - left + 1) * (bottom - top + 1) <= limit) {
        m_gridLeft = left;
        m_gridTop = top;
        m_gridColumns = right - left + 1;
        m_gridRows = bottom - top + 1;
        m_grid.resize(static_cast<std::size_t>(m_gridColumns * m_gridRows));
        // A scale whose outlines spread over many more cells left the array
        // that long; the filing of far outlines is not read.
        FitRoom(m_grid);
        std::vector<std::pair<std::int64_t, int>>().swap(m_filedAtOnce);
    } else {
        std::vector<std::vector<int>>().swap(m_grid);
        // Each label is decided on the shown labels before it alone: all
        // may be filed first.
        FileAtOnce();
    }
    const bool filedAtOnce = !m_filedKeys.empty();
    for (std::size_t index = 0; index < m_order.size(); ++index) {
        CrowdedLabel& label = *m_order[index];
        const int order = static_cast<int>(index);
        // The look-up by where labels lie at every scale holds them by
        // their places in the order, as a label the user placed since
        // changed them.
        if (label.m_crowdingOrder != order) {
            m_scaleFreeFiled = false;
        }
        label.m_crowdingOrder = order;
        label.m_crowdingPlacedByUser = label.IsPlacedByUser();
        label.m_crowdingNoted = false;
        label.m_crowdingDecidedEpoch = m_scaleEpoch;
        bool crowded = false;
        if (label.m_crowdingQuadValid) {
            crowded = IsCrowdedOut(order);
            if (!filedAtOnce) {
                File(order);
            }
        }
        SetCrowded(label, crowded, tell);
    }
    // Held until the next decision: the list the labels grew as they came
    // and the cells grown place by place kept up to twice their room.
    FitRoom(m_labels);
    for (std::vector<int>& cell : m_grid) {
        FitRoom(cell);
    }
}

void LabelCrowding::DecideChanged(const QTransform& scale)
{
    std::vector<CrowdedLabel*> noted;
    noted.swap(m_noted);
    for (const CrowdedLabel* label : noted) {
        // Another place in the order: decided from the start.
        if (label->IsPlacedByUser() != label->m_crowdingPlacedByUser) {
            DecideAll(ScaleOf(m_transform));
            return;
        }
    }
    // Each label is decided on the shown labels before it: in their order,
    // a label whose outline or decision changed has those after it that it
    // overlapped, or overlaps now, decided again.
    std::priority_queue<int, std::vector<int>, std::greater<>> pending;
    for (const CrowdedLabel* label : noted) {
        pending.push(label->m_crowdingOrder);
    }
    for (const int order : m_afterGone) {
        pending.push(order);
    }
    m_afterGone.clear();
    int last = -1;
    const auto after = [&](int order, const std::int64_t* cells) {
        AnyFiledIn(cells, [&](int other) {
            if (other > order) {
                pending.push(other);
            }
            return false;
        });
    };
    while (!pending.empty()) {
        const int order = pending.top();
        pending.pop();
        if (order == last) {
            continue;
        }
        last = order;
        CrowdedLabel& label = *m_order[static_cast<std::size_t>(order)];
        if (&label == &m_gap) {
            continue;
        }
        const bool wasValid = label.m_crowdingQuadValid;
        const bool wasShown = wasValid && !label.m_crowded;
        const Quad oldQuad = GetQuad(label);
        std::int64_t oldCells[4];
        if (wasValid) {
            GetCells(label, oldCells);
        }
        bool moved = false;
        if (label.m_crowdingNoted) {
            label.m_crowdingNoted = false;
            if (wasValid) {
                Unfile(order);
            }
            if (MakeQuad(label, scale)) {
                File(order);
            }
            moved = label.m_crowdingQuadValid != wasValid || !IsSameQuad(GetQuad(label), oldQuad);
        }
        const bool valid = label.m_crowdingQuadValid;
        const bool crowded = valid && IsCrowdedOut(order);
        const bool shown = valid && !crowded;
        if (wasShown != shown || (moved && (wasShown || shown))) {
            if (wasShown) {
                after(order, oldCells);
            }
            if (shown) {
                std::int64_t cells[4];
                GetCells(label, cells);
                after(order, cells);
            }
        }
        SetCrowded(label, crowded);
    }
}

void LabelCrowding::CompactLabels()
{
    if (m_labels.size() == m_labelCount) {
        return;
    }
    std::erase(m_labels, nullptr);
    for (std::size_t index = 0; index < m_labels.size(); ++index) {
        m_labels[index]->m_crowdingIndex = static_cast<int>(index);
    }
}

void LabelCrowding::BeginScale(const QTransform& transform, const QRectF& shown)
{
    if (m_decided && HasSameScale(transform, m_transform)) {
        return;
    }
    // Deciding all at once costs less than deciding most of them one by
    // one over their neighbours.
    const auto mostShown = [&] {
        // The labels filed in the cells that the shown rectangle widened by
        // the largest reach meets hold all that may show: where they are
        // few, the labels need no count of their own.
        const QRectF scene = transform.inverted().mapRect(
            shown.adjusted(-m_maximumReach, -m_maximumReach, m_maximumReach, m_maximumReach));
        if (std::isfinite(scene.left()) && std::isfinite(scene.top()) && std::isfinite(scene.right())
            && std::isfinite(scene.bottom())) {
            int left = 0;
            int right = 0;
            int top = 0;
            int bottom = 0;
            ScaleFreeCells(scene, left, top, right, bottom);
            std::size_t filed = m_scaleFreeWide.size();
            for (int row = top; row <= bottom; ++row) {
                for (int column = left; column <= right; ++column) {
                    filed += m_scaleFreeCells[static_cast<std::size_t>(row) * m_scaleFreeColumns + column].size();
                }
            }
            if (filed <= m_order.size() / 4) {
                return false;
            }
        }
        const WidenedMapping mapping(transform);
        std::size_t count = 0;
        for (const ScaleFreePlace& place : m_scaleFreePlaces) {
            if (mapping.Meets(place.rect, place.reach, shown) && ++count > m_order.size() / 4) {
                return true;
            }
        }
        return false;
    };
    m_decided = true;
    m_transform = transform;
    m_scale = ScaleOf(transform);
    m_pending = true;
    // Every label waits, its outline not made. Thirty-two bits keep it in
    // less room in each of thousands of labels; past the last count it
    // starts again above the labels' first 0, which no scale ever is.
    if (++m_scaleEpoch == 0) {
        ++m_scaleEpoch;
    }
    if (!FileScaleFree() || mostShown()) {
        // All at once, by the next Refresh or when one is read before.
        m_pendingBroken = true;
        m_changed = true;
        return;
    }
    m_changed = false;
    m_changedAll = false;
    m_pendingBroken = false;
    for (CrowdedLabel* label : m_noted) {
        label->m_crowdingNoted = false;
    }
    m_noted.clear();
}

bool LabelCrowding::FileScaleFree()
{
    if (!m_scaleFreeStale && m_scaleFreeFiled && m_gaps == 0 && m_order.size() == m_labelCount) {
        return true;
    }
    CompactLabels();
    m_scaleFreeFiled = false;
    m_scaleFreeCells.clear();
    m_scaleFreeWide.clear();
    QRectF extent;
    double reach = 0.0;
    // By place in the list of all, until the order is made.
    m_scaleFreePlaces.clear();
    m_scaleFreePlaces.reserve(m_labels.size());
    for (CrowdedLabel* label : m_labels) {
        QRectF rect;
        double pixels = 0.0;
        if (!label->GetCrowdingScaleFreeBounds(rect, pixels) || !std::isfinite(rect.left()) || !std::isfinite(rect.top())
            || !std::isfinite(rect.right()) || !std::isfinite(rect.bottom()) || !std::isfinite(pixels)) {
            m_scaleFreePlaces.clear();
            return false;
        }
        const ScaleFreePlace& place = m_scaleFreePlaces.emplace_back(ScaleFreePlace{rect.normalized(), std::max(0.0, pixels), 0});
        extent = extent.isNull() ? place.rect : extent.united(place.rect);
        reach = std::max(reach, place.reach);
    }
    // The order of the decision, as DecideAll makes it.
    m_order = m_labels;
    m_gaps = 0;
    m_afterGone.clear();
    std::stable_partition(
        m_order.begin(), m_order.end(), [](const CrowdedLabel* label) { return label->IsPlacedByUser(); });
    {
        std::vector<ScaleFreePlace> places;
        places.reserve(m_order.size());
        for (std::size_t index = 0; index < m_order.size(); ++index) {
            CrowdedLabel& label = *m_order[index];
            places.push_back(m_scaleFreePlaces[static_cast<std::size_t>(label.m_crowdingIndex)]);
            label.m_crowdingOrder = static_cast<int>(index);
            label.m_crowdingPlacedByUser = label.IsPlacedByUser();
            // Its cells in the pixel grid belong to DecideAll's filing alone.
            label.m_crowdingFiledAtOnce = false;
        }
        m_scaleFreePlaces.swap(places);
    }
    FreeCellsByKey();
    m_filedKeys.clear();
    m_filedStarts.clear();
    m_filedAtOnce.clear();
    for (std::vector<int>& cell : m_grid) {
        cell.clear();
    }
    m_gridColumns = 0;
    m_gridRows = 0;
    m_maximumReach = reach;
    if (!(extent.width() > 0.0) || !(extent.height() > 0.0)) {
        extent = QRectF(extent.topLeft(), QSizeF(std::max(extent.width(), 1.0), std::max(extent.height(), 1.0)));
    }
    m_scaleFreeExtent = extent;
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(m_order.size()) / 2.0)), 1, 256);
    m_scaleFreeColumns = side;
    m_scaleFreeRows = side;
    m_scaleFreeCells.assign(static_cast<std::size_t>(side) * side, {});
    // In order, so that each cell lists its labels in order.
    for (std::size_t index = 0; index < m_order.size(); ++index) {
        const QRectF& rect = m_scaleFreePlaces[index].rect;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        ScaleFreeCells(rect, left, top, right, bottom);
        if ((right - left + 1) * (bottom - top + 1) > 64) {
            m_scaleFreeWide.push_back(static_cast<int>(index));
            continue;
        }
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                m_scaleFreeCells[static_cast<std::size_t>(row) * m_scaleFreeColumns + column].push_back(
                    static_cast<int>(index));
            }
        }
    }
    m_scaleFreeStale = false;
    m_scaleFreeFiled = true;
    m_changedAll = false;
    return true;
}

void LabelCrowding::ScaleFreeCells(const QRectF& rect, int& left, int& top, int& right, int& bottom) const
{
    const auto cell = [](double at, double start, double size, int count) {
        const double place = (at - start) / size * count;
        return std::clamp(static_cast<int>(std::floor(std::clamp(place, -1.0, count + 1.0))), 0, count - 1);
    };
    left = cell(rect.left(), m_scaleFreeExtent.left(), m_scaleFreeExtent.width(), m_scaleFreeColumns);
    right = cell(rect.right(), m_scaleFreeExtent.left(), m_scaleFreeExtent.width(), m_scaleFreeColumns);
    top = cell(rect.top(), m_scaleFreeExtent.top(), m_scaleFreeExtent.height(), m_scaleFreeRows);
    bottom = cell(rect.bottom(), m_scaleFreeExtent.top(), m_scaleFreeExtent.height(), m_scaleFreeRows);
}

void LabelCrowding::MakePendingQuad(CrowdedLabel& label) const
{
    if (label.m_crowdingQuadEpoch != m_scaleEpoch) {
        MakeQuad(label, m_scale);
        label.m_crowdingQuadEpoch = m_scaleEpoch;
    }
}

void LabelCrowding::FindCandidatesBefore(const CrowdedLabel& label, std::vector<int>& candidates)
{
    candidates.clear();
    const Quad quad = GetQuad(label);
    QRectF box(quad[0], quad[0]);
    for (const QPointF& point : quad) {
        box = QRectF(QPointF(std::min(box.left(), point.x()), std::min(box.top(), point.y())),
            QPointF(std::max(box.right(), point.x()), std::max(box.bottom(), point.y())));
    }
    // Another outline overlaps this one only where it meets its box; it
    // lies within its scale-free rectangle widened by its reach.
    const QTransform back = m_scale.inverted();
    const double reach = m_maximumReach + TOLERATED_PIXELS;
    const QRectF scene = back.mapRect(box.adjusted(-reach, -reach, reach, reach));
    const std::uint64_t stamp = ++m_seenStamp;
    const int order = label.m_crowdingOrder;
    const WidenedMapping mapping(m_scale);
    const auto consider = [&](int other) {
        ScaleFreePlace& place = m_scaleFreePlaces[static_cast<std::size_t>(other)];
        if (place.seenStamp == stamp) {
            return;
        }
        place.seenStamp = stamp;
        if (!mapping.Meets(place.rect, place.reach, box)) {
            return;
        }
        candidates.push_back(other);
    };
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    // The cells list their labels in order: only those before this one
    // count, and a cell is left at its first label after it.
    const auto considerBefore = [&](const std::vector<int>& cell) {
        for (const int other : cell) {
            if (other >= order) {
                break;
            }
            consider(other);
        }
    };
    ScaleFreeCells(scene, left, top, right, bottom);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            considerBefore(m_scaleFreeCells[static_cast<std::size_t>(row) * m_scaleFreeColumns + column]);
        }
    }
    considerBefore(m_scaleFreeWide);
    std::sort(candidates.begin(), candidates.end());
}

void LabelCrowding::DecidePending(CrowdedLabel& target)
{
    if (!m_pending) {
        return;
    }
    if (m_pendingBroken) {
        DecideAll(m_scale);
        return;
    }
    // A label gives way to the first shown label before it that it
    // overlaps: those it overlaps are decided first, earliest first, as
    // DecideAll reaches them, and those after the first shown one are
    // neither laid out nor tested. By a stack, not by recursion: a chain of
    // overlapping labels may run across the scene.
    struct Frame {
        int order = 0;
        std::vector<int> candidates;
        std::size_t next = 0;
        // The candidate at next overlaps the label and waits to be decided.
        bool nextOverlaps = false;
    };
    // Any shown label before it that it overlaps crowds a label out: one
    // decided already spares deciding the chains of those that wait.
    const auto crowdedByDecided = [&](const CrowdedLabel& label, const std::vector<int>& candidates) {
        const Outline outline(GetQuad(label));
        return std::any_of(candidates.begin(), candidates.end(), [&](int other) {
            const CrowdedLabel& before = *m_order[static_cast<std::size_t>(other)];
            return !IsPending(before) && !before.m_crowded && before.m_crowdingQuadValid
                && Overlaps(outline, GetQuad(before));
        });
    };
    std::vector<Frame> stack;
    const auto open = [&](CrowdedLabel& label) {
        MakePendingQuad(label);
        Frame frame;
        frame.order = label.m_crowdingOrder;
        if (label.m_crowdingQuadValid) {
            FindCandidatesBefore(label, frame.candidates);
            if (crowdedByDecided(label, frame.candidates)) {
                label.m_crowded = true;
                label.m_crowdingDecided = true;
                label.m_crowdingDecidedEpoch = m_scaleEpoch;
                return;
            }
        }
        stack.push_back(std::move(frame));
    };
    open(target);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        bool crowded = false;
        bool waits = false;
        const Outline owner(GetQuad(*m_order[static_cast<std::size_t>(frame.order)]));
        while (frame.next < frame.candidates.size()) {
            CrowdedLabel& before = *m_order[static_cast<std::size_t>(frame.candidates[frame.next])];
            if (!frame.nextOverlaps) {
                MakePendingQuad(before);
                if (!before.m_crowdingQuadValid || !Overlaps(owner, GetQuad(before))) {
                    ++frame.next;
                    continue;
                }
                frame.nextOverlaps = true;
            }
            if (IsPending(before)) {
                waits = true;
                break;
            }
            if (!before.m_crowded) {
                crowded = true;
                break;
            }
            ++frame.next;
            frame.nextOverlaps = false;
        }
        if (waits) {
            // The frame may move as the stack grows.
            open(*m_order[static_cast<std::size_t>(frame.candidates[frame.next])]);
            continue;
        }
        CrowdedLabel& label = *m_order[static_cast<std::size_t>(frame.order)];
        // Decided before it is painted at this scale: nothing to repaint.
        label.m_crowded = crowded;
        label.m_crowdingDecided = true;
        label.m_crowdingDecidedEpoch = m_scaleEpoch;
        stack.pop_back();
    }
}

} // namespace hl::gui
