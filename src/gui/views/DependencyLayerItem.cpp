#include "gui/views/DependencyLayerItem.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/views/DependencyEnds.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/TaskItem.h"

#include "domain/Dependency.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

// The margin an arrow's own item keeps around it.
constexpr int LAYER_PIXEL_MARGIN = 5;
// The height of a band of the records' index, in pixels.
constexpr double BAND_PIXELS = 256.0;
// More changed records than this repaint the layer whole.
constexpr std::size_t MANY_CHANGED_ARROWS = 64;
// How far from a route's points its outline may reach, in pixels: the
// stroke's half width, the cut of a rounded corner (at most that of a right
// angle of the largest radius) and the head.
constexpr double ROUTE_REACH_PIXELS = 2.5 + 12.0 + 8.0;

// Whether the point lies within the reach of the polyline of the points.
bool IsNearRoute(const std::vector<QPointF>& points, const QPointF& point, double reach)
{
    const auto near = [&point, reach](const QPointF& a, const QPointF& b) {
        const QPointF along = b - a;
        const double length = QPointF::dotProduct(along, along);
        const double t = length > 0.0 ? std::clamp(QPointF::dotProduct(point - a, along) / length, 0.0, 1.0) : 0.0;
        const QPointF gap = point - (a + t * along);
        return QPointF::dotProduct(gap, gap) <= reach * reach;
    };
    if (points.size() == 1) {
        return near(points.front(), points.front());
    }
    for (std::size_t index = 0; index + 1 < points.size(); ++index) {
        if (near(points[index], points[index + 1])) {
            return true;
        }
    }
    return false;
}

// How far the drawing of an end that does not snap may lie from where it
// lay at another scale, in pixels.
constexpr double ENDS_SLACK_PIXELS = 4.0;

} // namespace

DependencyLayerItem::DependencyLayerItem(GraphicalView& view, bool endsSnap)
    : RecordLayerItem(*view.GetSceneWidget())
    , m_view(&view)
    , m_endsSnap(endsSnap)
{
    SetPixelMargin(LAYER_PIXEL_MARGIN);
}

DependencyLayerItem::~DependencyLayerItem() = default;

void DependencyLayerItem::BeginRecords(DependencyEnds& ends)
{
    m_ends = &ends;
    m_lastRecords = std::move(m_records);
    m_records.clear();
    m_records.reserve(m_lastRecords.size());
    m_lastPlaces = std::move(m_places);
    m_places.clear();
    if (!m_endsSnap) {
        m_places.reserve(m_lastRecords.size());
    }
    m_lastFinder.Reset();
    m_changedBoxes.clear();
    m_bandsMade = false;
}

DependencyLayerItem::Record DependencyLayerItem::MakeRecord(
    domain::Dependency& dependency, std::uint32_t predecessor, std::uint32_t successor) const
{
    Record record;
    record.dependency = &dependency;
    record.predecessor = predecessor;
    record.successor = successor;
    record.type = static_cast<std::uint8_t>(dependency.type());
    record.hardness = static_cast<std::uint8_t>(
        dependency.hard() ? domain::DependencyHardness::Hard : domain::DependencyHardness::Soft);
    return record;
}

void DependencyLayerItem::PushRecord(Record record, const EndsPlace& place)
{
    if (!m_endsSnap) {
        m_places.push_back(place);
    }
    if (DependencyGraphicsItem* item = record.realized) {
        m_view->AddItem(item, record.dependency);
        // The arrows' own items stack among them as the records do.
        if (const double z = static_cast<double>(m_records.size()); item->zValue() != z) {
            item->setZValue(z);
        }
    }
    m_records.push_back(std::move(record));
}

void DependencyLayerItem::AddRecord(domain::Dependency& dependency, std::uint32_t predecessor, std::uint32_t successor)
{
    Record record = MakeRecord(dependency, predecessor, successor);
    EndsPlace place;
    if (m_pathTransformMade) {
        record.box = MakeBox(record, &place);
        m_changedBoxes.push_back(record.box);
    }
    PushRecord(std::move(record), place);
}

bool DependencyLayerItem::AddKeptRecord(
    domain::Dependency& dependency, std::uint32_t predecessor, std::uint32_t successor, bool moved)
{
    const std::optional<std::size_t> at = m_lastFinder.Find(&dependency, m_lastRecords.size(),
        [this](std::size_t last) -> const domain::Dependency* { return m_lastRecords[last].dependency; });
    if (!at) {
        return false;
    }
    Record record = MakeRecord(dependency, predecessor, successor);
    Record& last = m_lastRecords[*at];
    // Its ends are those of its tasks, which the link still joins.
    if (last.type != record.type || last.hardness != record.hardness) {
        return false;
    }
    record.box = last.box;
    record.realized = std::move(last.realized);
    last.dependency = nullptr;
    EndsPlace place = m_endsSnap ? EndsPlace() : m_lastPlaces[*at];
    if (moved) {
        m_changedBoxes.push_back(record.box);
        if (m_pathTransformMade) {
            record.box = MakeBox(record, &place);
            m_changedBoxes.push_back(record.box);
        }
        if (DependencyGraphicsItem* item = record.realized) {
            item->Update();
        }
    }
    PushRecord(std::move(record), place);
    return true;
}

void DependencyLayerItem::EndRecords()
{
    std::vector<QGraphicsItem*> gone;
    for (Record& last : m_lastRecords) {
        if (last.dependency) {
            m_changedBoxes.push_back(last.box);
            if (DependencyGraphicsItem* item = last.realized) {
                gone.push_back(item);
            }
        }
    }
    m_lastRecords.clear();
    m_lastRecords.shrink_to_fit();
    m_lastPlaces.clear();
    m_lastPlaces.shrink_to_fit();
    m_places.shrink_to_fit();
    m_lastFinder.Reset();
    m_bandsMade = false;
    for (QGraphicsItem* item : gone) {
        delete item;
    }
    m_records.shrink_to_fit();
    std::vector<domain::Object*> objects;
    objects.reserve(m_records.size());
    for (const Record& record : m_records) {
        objects.push_back(record.dependency);
    }
    m_view->AddNewItemObjects(this, objects);
    if (!m_pathTransformMade) {
        m_changedBoxes.clear();
        return;
    }
    const QRectF rect = MakeRect();
    if (!m_rect.contains(rect)) {
        // Bounds that grow are told to the scene with a repaint of all.
        m_changedBoxes.clear();
        Update();
        return;
    }
    // Many bars' records changed where rows came or went above them,
    // which moves nearly every arrow below.
    if (m_endsSnap && m_changedBoxes.size() > MANY_CHANGED_ARROWS) {
        update();
    } else if (QGraphicsScene* shown = scene()) {
        // Told to the scene: the scene widget has no view of the scene,
        // and the scene tells a part of an item updated as all its bounds,
        // which are the whole plan's.
        for (const QRectF& box : m_changedBoxes) {
            if (!box.isNull()) {
                shown->update(ToScene(box));
            }
        }
    }
    m_changedBoxes.clear();
}

std::vector<QPointF> DependencyLayerItem::MakePoints(const Record& record) const
{
    return m_ends->MakeDependencyRoute(m_pathTransform.Get(), record.predecessor, record.successor,
        static_cast<domain::DependencyType>(record.type), static_cast<domain::DependencyHardness>(record.hardness));
}

QRectF DependencyLayerItem::MakeBox(const Record& record, EndsPlace* place) const
{
    const std::vector<QPointF> points = MakePoints(record);
    ValidateRoundedPath(points);
    const QRectF box = DependencyGraphicsItem::MakePixelBox(points);
    if (place && !points.empty()) {
        const QTransform inverse = m_pathTransform.inverted();
        place->from = inverse.map(points.front());
        place->to = inverse.map(points.back());
        const QRectF ends = QRectF(points.front(), points.back()).normalized();
        place->reach = std::max({ends.left() - box.left(), box.right() - ends.right(), ends.top() - box.top(),
            box.bottom() - ends.bottom(), 0.0});
    }
    return box;
}

QRectF DependencyLayerItem::MakeReachedBox(const EndsPlace& place) const
{
    const QTransform& transform = m_pathTransform.Get();
    const QPointF a = transform.map(place.from);
    const QPointF b = transform.map(place.to);
    // The ends' drawings may lie a little otherwise at another scale.
    const double reach = place.reach + ENDS_SLACK_PIXELS;
    return QRectF(QPointF(std::min(a.x(), b.x()) - reach, std::min(a.y(), b.y()) - reach),
        QPointF(std::max(a.x(), b.x()) + reach, std::max(a.y(), b.y()) + reach));
}

QRectF DependencyLayerItem::ToScene(const QRectF& box) const
{
    // The bounds an arrow's own item tells, which ends that snap round a
    // pixel further.
    const double margin = LAYER_PIXEL_MARGIN + (m_endsSnap ? 1.0 : 0.0);
    return m_pathTransform.inverted().mapRect(box.adjusted(-margin, -margin, margin, margin));
}

QRectF DependencyLayerItem::MakeRect() const
{
    const QTransform inverse = m_pathTransform.inverted();
    QRectF rect;
    for (const Record& record : m_records) {
        rect = Unite(rect, inverse.mapRect(record.box));
    }
    return rect;
}

void DependencyLayerItem::UpdateGeometry(const QTransform& viewTransform)
{
    m_pathTransform = viewTransform;
    m_pathTransformMade = true;
    // A zoom step would make the geometry of every end drawn by an item
    // for its routes: the routes are made where painted, their boxes from
    // where the ends lay.
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        Record& record = m_records[index];
        if (m_endsSnap) {
            record.box = MakeBox(record, nullptr);
        } else {
            EndsPlace& place = m_places[index];
            record.box = place.reach >= 0.0 ? MakeReachedBox(place) : MakeBox(record, &place);
        }
    }
    m_rect = MakeRect();
    m_bandsMade = false;
}

void DependencyLayerItem::MakeBands() const
{
    m_bandStarts.clear();
    m_bandRecords.clear();
    m_bandsMade = true;
    double top = 0.0;
    double bottom = 0.0;
    bool any = false;
    for (const Record& record : m_records) {
        if (!record.box.isNull()) {
            top = any ? std::min(top, record.box.top()) : record.box.top();
            bottom = any ? std::max(bottom, record.box.bottom()) : record.box.bottom();
            any = true;
        }
    }
    m_bandsTop = top;
    const std::size_t bands = any ? static_cast<std::size_t>((bottom - top) / BAND_PIXELS) + 1 : 0;
    const auto bandOf = [top, bands](double y) {
        return std::min(bands - 1, static_cast<std::size_t>(std::max(0.0, (y - top) / BAND_PIXELS)));
    };
    // Counted first, then filled in the records' order.
    std::vector<std::uint32_t> counts(bands + 1, 0);
    for (const Record& record : m_records) {
        if (!record.box.isNull()) {
            for (std::size_t band = bandOf(record.box.top()); band <= bandOf(record.box.bottom()); ++band) {
                ++counts[band + 1];
            }
        }
    }
    for (std::size_t band = 0; band < bands; ++band) {
        counts[band + 1] += counts[band];
    }
    m_bandStarts = counts;
    m_bandRecords.resize(bands ? counts[bands] : 0);
    for (std::uint32_t index = 0; index < m_records.size(); ++index) {
        const QRectF& box = m_records[index].box;
        if (!box.isNull()) {
            for (std::size_t band = bandOf(box.top()); band <= bandOf(box.bottom()); ++band) {
                m_bandRecords[counts[band]++] = index;
            }
        }
    }
}

void DependencyLayerItem::FindRecords(const QRectF& area, std::vector<std::uint32_t>& found) const
{
    found.clear();
    if (!m_bandsMade) {
        MakeBands();
    }
    if (m_bandStarts.size() < 2) {
        return;
    }
    const std::size_t bands = m_bandStarts.size() - 1;
    const double first = (area.top() - m_bandsTop) / BAND_PIXELS;
    const double last = (area.bottom() - m_bandsTop) / BAND_PIXELS;
    if (last < 0.0 || first >= static_cast<double>(bands)) {
        return;
    }
    const std::size_t from = static_cast<std::size_t>(std::max(0.0, first));
    const std::size_t to = std::min(bands - 1, static_cast<std::size_t>(last));
    for (std::size_t band = from; band <= to; ++band) {
        for (std::uint32_t at = m_bandStarts[band]; at < m_bandStarts[band + 1]; ++at) {
            const std::uint32_t index = m_bandRecords[at];
            if (area.intersects(m_records[index].box)) {
                found.push_back(index);
            }
        }
    }
    if (from != to) {
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
}

void DependencyLayerItem::FindPaintedRecords(const QRectF* area, std::vector<std::uint32_t>& found) const
{
    if (area) {
        FindRecords(*area, found);
    } else {
        found.resize(m_records.size());
        for (std::uint32_t index = 0; index < found.size(); ++index) {
            found[index] = index;
        }
    }
    std::erase_if(found, [this](std::uint32_t index) { return !m_records[index].realized.isNull(); });
}

QPointF DependencyLayerItem::GetScrollOffset(const QTransform& transform) const
{
    if (m_pathTransform == transform || !HasSameScale(transform, m_pathTransform.Get())) {
        return {};
    }
    const QPointF offset = transform.map(QPointF(0.0, 0.0)) - m_pathTransform.map(QPointF(0.0, 0.0));
    // Ends that snap moved by whole pixels.
    return m_endsSnap ? QPointF(std::round(offset.x()), std::round(offset.y())) : offset;
}

bool DependencyLayerItem::MayPaintOver(const QRectF& sceneRect) const
{
    EnsureGeometry();
    const QTransform transform = GetViewTransform();
    const double margin = LAYER_PIXEL_MARGIN;
    const QRectF area = transform.mapRect(sceneRect)
                            .translated(-GetScrollOffset(transform))
                            .adjusted(-margin, -margin, margin, margin);
    std::vector<std::uint32_t> found;
    FindPaintedRecords(&area, found);
    return !found.empty();
}

void DependencyLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    EnsureGeometry();
    const QPointF offset = GetScrollOffset(GetViewTransform());
    painter->save();
    painter->resetTransform();
    // Only the records over the clip: the layer spans the whole plan.
    const double margin = LAYER_PIXEL_MARGIN + 1.0;
    QRectF area;
    // The parts of a frame painted again (a dragged line's old and new
    // places) lie apart: their bounds hold many arrows that none meets.
    QRegion parts;
    if (painter->hasClipping()) {
        area = painter->clipBoundingRect().translated(-offset).adjusted(-margin, -margin, margin, margin);
        parts = painter->clipRegion();
    }
    std::vector<std::uint32_t> found;
    FindPaintedRecords(area.isNull() ? nullptr : &area, found);
    if (parts.rectCount() > 1) {
        std::erase_if(found, [&](std::uint32_t index) {
            const QRectF box = m_records[index].box.translated(offset).adjusted(-margin, -margin, margin, margin);
            return !parts.intersects(box.toAlignedRect());
        });
    }
    // Each arrow as its own item paints it; PaintArrow sets all it uses.
    if (!offset.isNull()) {
        painter->translate(offset);
    }
    for (const std::uint32_t index : found) {
        const Record& record = m_records[index];
        DependencyGraphicsItem::PaintArrow(
            *painter, MakePoints(record), static_cast<domain::DependencyHardness>(record.hardness));
    }
    painter->restore();
}

DependencyGraphicsItem* DependencyLayerItem::Realize(std::size_t index)
{
    Record& record = m_records[index];
    if (DependencyGraphicsItem* item = record.realized) {
        return item;
    }
    TaskItem* predecessor = m_ends->RealizeEnd(record.predecessor);
    TaskItem* successor = m_ends->RealizeEnd(record.successor);
    auto* item = new DependencyGraphicsItem(*m_view, predecessor, successor,
        static_cast<domain::DependencyType>(record.type), static_cast<domain::DependencyHardness>(record.hardness),
        record.dependency);
    // Stacked among the others as the records are, whenever it was made.
    item->setZValue(static_cast<double>(index));
    // Given its parent once made, so that it tells the scene widget it came.
    item->setParentItem(this);
    record.realized = item;
    m_view->AddItem(item, record.dependency);
    // The layer paints it there no more.
    if (QGraphicsScene* shown = scene(); shown && m_pathTransformMade) {
        shown->update(ToScene(record.box));
    }
    return item;
}

DependencyGraphicsItem* DependencyLayerItem::Realize(const domain::Dependency& dependency)
{
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        if (m_records[index].dependency == &dependency) {
            return Realize(index);
        }
    }
    return nullptr;
}

DependencyGraphicsItem* DependencyLayerItem::FindRealized(const domain::Dependency& dependency) const
{
    for (const Record& record : m_records) {
        if (record.dependency == &dependency) {
            return record.realized;
        }
    }
    return nullptr;
}

std::vector<DependencyLayerItem::ArrowView> DependencyLayerItem::GetArrows() const
{
    EnsureGeometry();
    const QTransform inverse = m_pathTransform.inverted();
    std::vector<ArrowView> arrows;
    arrows.reserve(m_records.size());
    for (const Record& record : m_records) {
        const QRectF box = m_endsSnap ? record.box : DependencyGraphicsItem::MakePixelBox(MakePoints(record));
        arrows.push_back(ArrowView {record.dependency, m_ends->GetEndTask(record.predecessor),
            m_ends->GetEndTask(record.successor), inverse.mapRect(box)});
    }
    return arrows;
}

std::size_t DependencyLayerItem::CountRealized() const
{
    return static_cast<std::size_t>(
        std::count_if(m_records.begin(), m_records.end(), [](const Record& record) { return !record.realized.isNull(); }));
}

void DependencyLayerItem::RealizeSelected(const ObjectSet& selection)
{
    if (selection.empty()) {
        return;
    }
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        if (!m_records[index].realized && selection.count(m_records[index].dependency)) {
            Realize(index);
        }
    }
}

void DependencyLayerItem::RealizeArrowsOf(const TaskItem& item)
{
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        const Record& record = m_records[index];
        if (!record.realized
            && (m_ends->GetRealizedEnd(record.predecessor) == &item
                || m_ends->GetRealizedEnd(record.successor) == &item)) {
            Realize(index);
        }
    }
}

bool DependencyLayerItem::IsHeld(const DependencyGraphicsItem& item) const
{
    return IsReachedByUser(item) || item.GetPredecessor()->GetDragState() != TaskItem::Idle
        || (item.GetSuccessor() && item.GetSuccessor()->GetDragState() != TaskItem::Idle);
}

void DependencyLayerItem::AddRealizedEnds(std::vector<const TaskItem*>& ends) const
{
    for (const Record& record : m_records) {
        if (const DependencyGraphicsItem* item = record.realized) {
            ends.push_back(item->GetPredecessor());
            ends.push_back(item->GetSuccessor());
        }
    }
}

void DependencyLayerItem::RealizeAt(const QRectF& sceneRect)
{
    const bool point = sceneRect.isEmpty();
    // While the mouse drags an item, nothing else under it takes it.
    if (!scene() || !isVisible() || (point && scene()->mouseGrabberItem())) {
        return;
    }
    EnsureGeometry();
    if (!m_pathTransformMade) {
        return;
    }
    const QTransform inverse = m_pathTransform.inverted();
    // The box in the paths' pixels, a pixel wider than the outline's.
    const QRectF area = m_pathTransform.Get().mapRect(sceneRect).adjusted(-1.0, -1.0, 1.0, 1.0);
    std::vector<std::uint32_t> found;
    FindPaintedRecords(&area, found);
    for (const std::uint32_t index : found) {
        const Record& record = m_records[index];
        // The outline the arrow's item takes the mouse by.
        const std::vector<QPointF> points = MakePoints(record);
        // Over thousands of arrows the mouse meets the boxes of many.
        if (point && !IsNearRoute(points, m_pathTransform.map(sceneRect.topLeft()), ROUTE_REACH_PIXELS)) {
            continue;
        }
        QPainterPath outline = DependencyGraphicsItem::MakePixelOutline(points);
        outline = inverse.map(outline);
        if (point ? outline.contains(sceneRect.topLeft()) : outline.intersects(sceneRect)) {
            Realize(index);
        }
    }
}

void DependencyLayerItem::DropRealized()
{
    std::vector<QGraphicsItem*> gone;
    for (Record& record : m_records) {
        if (DependencyGraphicsItem* item = record.realized; item && !IsHeld(*item)) {
            gone.push_back(item);
        }
    }
    // Painted by the layer again: the items' removal repaints their bounds.
    for (QGraphicsItem* item : gone) {
        delete item;
    }
}

} // namespace hl::gui
