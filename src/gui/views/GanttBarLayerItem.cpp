/*
 * Paints the bars of a Gantt chart from compact records and swaps a record for a real child item
 * where one is called for. A build runs BeginRecords, then AddRecord or AddKeptRecord from the top
 * row down, EndRecords, and DeleteGone last; the former records stay aside meanwhile, so that
 * unchanged bars move over with their items. Painting and hit tests find rows by binary search,
 * which needs the records in row order. A set realized pointer means that the item paints the bar
 * and the layer skips it.
 */
#include "gui/views/GanttBarLayerItem.h"

#include "gui/framework/TightText.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/GanttBarLooks.h"
#include "gui/views/GanttBarPicture.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttViewTask.h"

#include "domain/Task.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

// The margin a bar's own item keeps around it.
constexpr int BAR_PIXEL_MARGIN = 5;
// More changed records than this repaint the layer whole.
constexpr std::size_t MANY_CHANGED_BARS = 256;
// How far past a bar's pixels the mouse still makes its item: the item
// decides then whether it is hit.
constexpr double REALIZE_REACH_PIXELS = 2.0;

} // namespace

GanttBarLayerItem::GanttBarLayerItem(GanttView& view)
    : RecordLayerItem(*view.GetSceneWidget())
    , m_view(&view)
{
    SetPixelMargin(BAR_PIXEL_MARGIN);
}

GanttBarLayerItem::~GanttBarLayerItem() = default;

void GanttBarLayerItem::BeginRecords(int flags, const TaskItem::TimingFrame& frame)
{
    m_flags = flags;
    m_frame = frame;
    m_lastRecords = std::move(m_records);
    m_records.clear();
    m_records.reserve(m_lastRecords.size());
    m_lastFinder.Reset();
    m_changed = QRectF();
    m_changedCount = 0;
}

QRectF GanttBarLayerItem::MakeBarRect(const BarRecord& record) const
{
    return QRectF(record.barLeft, GanttViewTask::GetRowBarTop(record.rowTop, record.rowHeight), record.barWidth,
        GanttViewTask::BarHeight);
}

QRectF GanttBarLayerItem::MakeRowRect(const BarRecord& record) const
{
    // The whole width of the view, not the bar's: texts and a baseline may lie beside the bar and
    // are repainted with it.
    const auto [minX, maxX] = m_view->GetRowSpan();
    return QRectF(minX, record.rowTop, maxX - minX, record.rowHeight);
}

void GanttBarLayerItem::NoteChanged(const QRectF& rowRect)
{
    // One span and a count stand for all changes, so two distant rows repaint what lies between. A
    // moved record counts twice, for its old and new row: 129 moved bars make 258 and pass
    // MANY_CHANGED_BARS.
    m_changed = Unite(m_changed, rowRect);
    ++m_changedCount;
}

std::uint32_t GanttBarLayerItem::AddRecord(domain::Task& task, int rowTop, int rowHeight, int number,
    QString rightText, QRgb color, QRgb fontColor, const QFont* font, bool pinned)
{
    BarRecord& record = m_records.emplace_back();
    record.task = &task;
    record.rowTop = rowTop;
    record.rowHeight = rowHeight;
    record.number = number;
    record.timing = static_cast<std::uint8_t>(TaskItem::FindTiming(task, !(m_flags & GanttViewTask::ShowPlanned)));
    record.shape = static_cast<std::uint8_t>(GanttViewTask::GetShapeOf(task));
    const auto [left, width] = GanttViewTask::MakeBarSpan(*m_view, task, record.timing);
    record.barLeft = left;
    record.barWidth = width;
    record.completion = GetGanttCompletion(task);
    // Without a baseline the record keeps its defaults, 0 to -1, and PaintRecord takes a start
    // past the finish as none.
    if (double startX = 0.0, finishX = 0.0; GanttViewTask::FindBaseline(*m_view, task, m_flags, startX, finishX)) {
        record.baselineStartX = startX;
        record.baselineFinishX = finishX;
    }
    // The layer paints the plain parts only; a bar without timing shows its
    // recorded progress alone.
    record.pinned = pinned || record.timing == TaskItem::NONE || GanttViewTask::HasExtraParts(task, m_flags, m_frame);
    record.color = color;
    record.fontColor = fontColor;
    record.font = font;
    // A text shared with the grid stays shared.
    record.rightText = rightText.isDetached() ? MakeTight(std::move(rightText)) : std::move(rightText);
    const auto index = static_cast<std::uint32_t>(m_records.size() - 1);
    NoteChanged(MakeRowRect(record));
    if (record.pinned) {
        Realize(index);
    }
    return index;
}

std::optional<std::uint32_t> GanttBarLayerItem::AddKeptRecord(
    const domain::Task& task, int rowTop, int rowHeight, int number, bool& moved)
{
    const std::optional<std::size_t> at = m_lastFinder.Find(&task, m_lastRecords.size(),
        [this](std::size_t last) -> const domain::Task* { return m_lastRecords[last].task; });
    if (!at) {
        return std::nullopt;
    }
    BarRecord& last = m_lastRecords[*at];
    // A bar dragged since the build may show a timing its task no longer
    // holds (the drag undone before the views updated).
    if (GanttViewTask* item = last.realized; item && (item->GetDragState() || item->IsDraggedSinceBuild())) {
        // The old record keeps its task, so EndRecords counts it as gone and its item waits for
        // DeleteGone; the caller has to use AddRecord instead.
        return std::nullopt;
    }
    // Only row and number are brought up to date below. Span, timing, pinned, colours and text
    // come over as the last build made them, so they must still hold under this build's flags and
    // frame.
    BarRecord& record = m_records.emplace_back(std::move(last));
    // Moving a record merely copies the plain pointer; null marks the old one as taken, or
    // EndRecords would count it as gone.
    last.task = nullptr;
    moved = record.rowTop != rowTop || record.rowHeight != rowHeight || record.number != number;
    if (moved) {
        // MakeRowRect reads the record, so the old row is noted before the fields change and the
        // new one after: from top 40 to 60 at a height of 20, the span 40 to 80 is noted.
        NoteChanged(MakeRowRect(record));
        record.rowTop = rowTop;
        record.rowHeight = rowHeight;
        record.number = number;
        NoteChanged(MakeRowRect(record));
    }
    if (GanttViewTask* item = record.realized) {
        if (moved) {
            item->MoveToRow(rowTop, rowHeight, number);
        }
        m_view->AddItem(item, record.task);
    }
    return static_cast<std::uint32_t>(m_records.size() - 1);
}

void GanttBarLayerItem::EndRecords()
{
    std::vector<QGraphicsItem*> gone;
    for (BarRecord& last : m_lastRecords) {
        if (last.task) {
            NoteChanged(MakeRowRect(last));
            if (GanttViewTask* item = last.realized) {
                gone.push_back(item);
            }
        }
    }
    m_lastRecords.clear();
    m_lastRecords.shrink_to_fit();
    m_lastFinder.Reset();
    m_gone = std::move(gone);
    // BeginRecords reserved room for the last count, which may be far more. The records may move
    // in memory here, so no reference to one outlasts this.
    m_records.shrink_to_fit();
    std::vector<domain::Object*> objects;
    objects.reserve(m_records.size());
    for (const BarRecord& record : m_records) {
        objects.push_back(record.task);
    }
    m_view->AddNewItemObjects(this, objects);
    QRectF rect;
    // Rows go down in order, so the first and the last bound them all: tops 0 and 180 at a height
    // of 20 give 0 to 200. No records leave it empty.
    if (!m_records.empty()) {
        const QRectF first = MakeRowRect(m_records.front());
        const QRectF last = MakeRowRect(m_records.back());
        rect = QRectF(first.topLeft(), QPointF(first.right(), last.bottom()));
    }
    if (rect != m_rect) {
        // Bounds that change are told to the scene with a repaint of all.
        prepareGeometryChange();
        // Set only after prepareGeometryChange, which Qt needs called while the item still gives
        // its old bounds.
        m_rect = rect;
        Update();
    } else if (m_changedCount > MANY_CHANGED_BARS && scene()) {
        // When a row near the top came or went, thousands of bars move:
        // told at once that everything changed, the scene takes no note of
        // each.
        scene()->update();
    } else if (m_changedCount > 0) {
        update(m_changed);
    }
    m_changed = QRectF();
    m_changedCount = 0;
}

void GanttBarLayerItem::DeleteGone()
{
    // Taken out of the member first, so that it is empty should a deletion lead back here. The
    // pointers are plain ones: nothing else may delete these items after EndRecords.
    const std::vector<QGraphicsItem*> gone = std::move(m_gone);
    m_gone.clear();
    for (QGraphicsItem* item : gone) {
        delete item;
    }
}

void GanttBarLayerItem::Pin(std::uint32_t index)
{
    m_records[index].pinned = true;
    Realize(index);
}

void GanttBarLayerItem::UpdateGeometry(const QTransform& /*viewTransform*/)
{
    // The records' pixels are made as they are painted.
}

// Gives a half-open range of the records whose rows touch top to bottom, edges included. With rows
// 20 high at 0, 20, 40 and 60, a span of 25 to 45 gives 1 to 3: the row at 0 ends before 25, the
// one at 60 begins after 45. Nothing is widened here, so callers add their margin first. Tops and
// bottoms must not decrease along the records, or the search misses rows.
std::pair<std::size_t, std::size_t> GanttBarLayerItem::FindRows(double top, double bottom) const
{
    const auto from = std::partition_point(m_records.begin(), m_records.end(),
        [top](const BarRecord& record) { return record.rowTop + record.rowHeight < top; });
    const auto to = std::partition_point(
        from, m_records.end(), [bottom](const BarRecord& record) { return record.rowTop <= bottom; });
    return {static_cast<std::size_t>(from - m_records.begin()), static_cast<std::size_t>(to - m_records.begin())};
}

QRectF GanttBarLayerItem::GetBarRect(std::uint32_t index) const
{
    const BarRecord& record = m_records[index];
    // A drag may have taken the item's bar away from the record, and the arrows' routes start from
    // this rectangle.
    if (const GanttViewTask* item = record.realized) {
        return item->GetBarRect();
    }
    return MakeBarRect(record);
}

bool GanttBarLayerItem::MayPaintOver(const QRectF& sceneRect) const
{
    const QTransform transform = GetViewTransform();
    // Pixels as scene units: at a vertical scale of 2, 6 pixels are 3 units. The lower limit
    // prevents a division by zero.
    const double margin = (BAR_PIXEL_MARGIN + 1.0) / std::max(1e-9, std::abs(transform.m22()));
    const auto [from, to] = FindRows(sceneRect.top() - margin, sceneRect.bottom() + margin);
    for (std::size_t index = from; index < to; ++index) {
        // Rows alone are looked at, not where a bar lies across, so true may also come for an area
        // beside the bar.
        if (m_records[index].realized.isNull()) {
            return true;
        }
    }
    return false;
}

void GanttBarLayerItem::PaintRecord(QPainter& painter, const BarRecord& record, const QTransform& transform) const
{
    // As the bar's own item paints it: see GanttViewTask::MakePicture.
    GanttBarPicture picture;
    const QRectF barRect = MakeBarRect(record);
    picture.barPixelRect = GanttViewTask::MakeBarPixelRect(transform, barRect);
    // Declared outside the branch, since the picture points to it until PaintGanttBar has run.
    QPainterPath baseline;
    if (record.baselineStartX <= record.baselineFinishX) {
        baseline = GanttViewTask::MakeBarPath(
            GanttViewTask::MakeBaselinePixelRect(transform, barRect, record.baselineStartX, record.baselineFinishX),
            record.shape);
        picture.baselinePath = &baseline;
    }
    // A plain bar leaves shapePath unset. The way into the scene and back changes a path by
    // rounding at most; it has to match the item's, or the bar would shift when its item takes
    // over.
    if (record.shape != GanttViewTask::Bar) {
        picture.shapePath =
            transform.map(transform.inverted().map(GanttViewTask::MakeBarPath(picture.barPixelRect, record.shape)));
    }
    // Cut to whole pixels: for a bar 101 wide, a completion of 0.5 gives 50 and 0.999 gives 99, so
    // the full 100 comes at 1.0.
    picture.completionWidth = static_cast<int>(record.completion * (picture.barPixelRect.width() - 1));
    picture.timing = record.timing;
    picture.shape = record.shape;
    picture.flags = m_flags;
    picture.color = record.color;
    picture.fontColor = record.fontColor;
    picture.font = record.font;
    picture.number = record.number;
    picture.rightText = &record.rightText;
    PaintGanttBar(painter, picture);
}

void GanttBarLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (m_records.empty()) {
        return;
    }
    const QTransform transform = GetViewTransform();
    double top = m_records.front().rowTop;
    double bottom = m_records.back().rowTop + m_records.back().rowHeight;
    if (painter->hasClipping()) {
        // Only the rows over the clip: the layer spans the whole plan.
        const QRectF clip = painter->clipBoundingRect();
        const QRectF area = painter->transform().mapRect(clip);
        // A bar may paint past its row by the margin; without the widening, a strip repainted just
        // beside the row would lose those pixels.
        const double margin = BAR_PIXEL_MARGIN + 1.0;
        const QRectF scene =
            transform.inverted().mapRect(area.adjusted(-margin, -margin, margin, margin));
        top = scene.top();
        bottom = scene.bottom();
    }
    const auto [from, to] = FindRows(top, bottom);
    for (std::size_t index = from; index < to; ++index) {
        const BarRecord& record = m_records[index];
        if (record.realized.isNull()) {
            PaintRecord(*painter, record, transform);
        }
    }
}

GanttViewTask* GanttBarLayerItem::Realize(std::uint32_t index)
{
    BarRecord& record = m_records[index];
    if (GanttViewTask* item = record.realized) {
        return item;
    }
    // The recorded look makes the item match what the layer painted. It is a local, so the
    // constructor must not keep its address.
    const GanttBarLook look {record.color, record.fontColor, record.font};
    auto* item = new GanttViewTask(*m_view, *record.task, record.rowTop, record.rowHeight, record.number,
        record.rightText, nullptr, m_flags, &m_frame, &look);
    // Given its parent once made, so that it tells the scene widget it came.
    item->setParentItem(this);
    record.realized = item;
    m_view->AddItem(item, record.task);
    if (m_arrows) {
        item->AddFollower(*m_arrows);
    }
    // A pinned bar made by AddRecord has its row noted already. One made on demand may belong to a
    // selected task, and the scene has to learn that of the new item.
    if (!record.pinned) {
        if (m_view->GetSelection().count(record.task)) {
            GetSceneWidget().SelectItem(item, true);
        }
        // The layer paints it there no more.
        update(MakeRowRect(record));
    }
    return item;
}

GanttViewTask* GanttBarLayerItem::GetRealized(std::uint32_t index) const
{
    return m_records[index].realized;
}

GanttViewTask* GanttBarLayerItem::Realize(const domain::Task& task)
{
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        if (m_records[index].task == &task) {
            return Realize(static_cast<std::uint32_t>(index));
        }
    }
    return nullptr;
}

void GanttBarLayerItem::RealizeAt(const QRectF& sceneRect)
{
    if (!scene() || !isVisible() || m_records.empty()) {
        return;
    }
    const QTransform transform = GetViewTransform();
    // A point comes as an empty rectangle, often of an invalid size.
    const bool point = sceneRect.isEmpty();
    // QRectF calls a rectangle empty where its width or height is zero or less, so a flat one also
    // counts as the point at its top left.
    const QRectF scene = point ? QRectF(sceneRect.topLeft(), QSizeF(0.0, 0.0)) : sceneRect.normalized();
    // A point at pixel (100, 50) becomes 98 to 102 by 48 to 52. This also gives it a size, as
    // QRectF::intersects finds nothing for a rectangle without width or height.
    const QRectF area = transform.mapRect(scene).adjusted(
        -REALIZE_REACH_PIXELS, -REALIZE_REACH_PIXELS, REALIZE_REACH_PIXELS, REALIZE_REACH_PIXELS);
    const QRectF rows = transform.inverted().mapRect(area);
    const auto [from, to] = FindRows(rows.top(), rows.bottom());
    for (std::size_t index = from; index < to; ++index) {
        const BarRecord& record = m_records[index];
        if (!record.realized.isNull()) {
            continue;
        }
        // The bar's outline in pixels, a milestone's points included.
        const QRect pixels = GanttViewTask::MakeBarPixelRect(transform, MakeBarRect(record));
        // A milestone reaches half its height further on either side: 12 pixels high makes 7 with
        // the one of slack. The right text is not in the outline, so pointing at it makes no item.
        const double reach = record.shape == GanttViewTask::Milestone ? pixels.height() / 2.0 + 1.0 : 1.0;
        const QRectF outline = QRectF(pixels).adjusted(-reach, -1.0, reach, 1.0);
        if (outline.intersects(area)) {
            Realize(static_cast<std::uint32_t>(index));
        }
    }
}

void GanttBarLayerItem::RealizeSelected(const ObjectSet& selection)
{
    if (selection.empty()) {
        return;
    }
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        if (m_records[index].realized.isNull() && selection.count(m_records[index].task)) {
            // Whether the new item gets selected in the scene follows the view's own selection,
            // which Realize asks, not this argument.
            Realize(static_cast<std::uint32_t>(index));
        }
    }
}

void GanttBarLayerItem::RealizeAll()
{
    for (std::size_t index = 0; index < m_records.size(); ++index) {
        Realize(static_cast<std::uint32_t>(index));
    }
}

bool GanttBarLayerItem::IsHeld(const GanttViewTask& item, const std::vector<const TaskItem*>& arrowEnds) const
{
    // The binary search needs arrowEnds sorted by address, as DropRealized leaves it.
    return IsReachedByUser(item) || item.GetDragState() != TaskItem::Idle || item.GetDependencyLine()
        || std::binary_search(arrowEnds.begin(), arrowEnds.end(), &item);
}

void GanttBarLayerItem::DropRealized()
{
    // The bars the arrows' own items join stay with them.
    std::vector<const TaskItem*> arrowEnds;
    if (m_arrows) {
        m_arrows->AddRealizedEnds(arrowEnds);
        std::sort(arrowEnds.begin(), arrowEnds.end());
    }
    std::vector<QGraphicsItem*> gone;
    for (BarRecord& record : m_records) {
        if (GanttViewTask* item = record.realized; item && !record.pinned && !IsHeld(*item, arrowEnds)) {
            gone.push_back(item);
        }
    }
    // Painted by the layer again: the items' removal repaints their bounds.
    for (QGraphicsItem* item : gone) {
        // Nothing resets realized here: the record relies on GraphicsItemPointer turning null with
        // its item, and paint goes by that.
        delete item;
    }
}

std::size_t GanttBarLayerItem::CountRealized() const
{
    return static_cast<std::size_t>(std::count_if(
        m_records.begin(), m_records.end(), [](const BarRecord& record) { return !record.realized.isNull(); }));
}

void GanttBarLayerItem::SetArrowLayer(DependencyLayerItem* arrows)
{
    m_arrows = arrows;
    if (!arrows) {
        return;
    }
    // Catches up the items made so far; later ones get the layer as a follower in Realize.
    for (const BarRecord& record : m_records) {
        if (GanttViewTask* item = record.realized) {
            item->AddFollower(*arrows);
        }
    }
}

std::vector<QPointF> GanttBarLayerItem::MakeDependencyRoute(const QTransform& transform, std::uint32_t predecessor,
    std::uint32_t successor, domain::DependencyType type, domain::DependencyHardness hardness) const
{
    return MakeGanttDependencyRoute(transform.mapRect(GetBarRect(predecessor)).toRect(),
        transform.mapRect(GetBarRect(successor)).toRect(), type, hardness);
}

TaskItem* GanttBarLayerItem::GetRealizedEnd(std::uint32_t end) const
{
    // An end's number is a record index, so it goes stale with the next BeginRecords.
    return GetRealized(end);
}

TaskItem* GanttBarLayerItem::RealizeEnd(std::uint32_t end)
{
    return Realize(end);
}

} // namespace hl::gui
