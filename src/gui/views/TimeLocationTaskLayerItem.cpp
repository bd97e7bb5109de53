/*
 * Paints the task lines of the time-location chart from records, and makes a TimeLocationTask for
 * a line when one is asked for. A build calls BeginRecords, then AddKeptRecord or AddRecord for
 * its tasks, then EndRecords, which settles the bounds and repaints what changed. Painting and the
 * mouse pick records by coarse bounds in FindNear, and EnsureRecord lays a record out when it is
 * first read at a zoom. An item made by Realize draws with its record's line and holds its label
 * until DropRealized hands the label back. Arrows name their ends by number, either a place among
 * the entries or, with the top bit set, one in a list of other items.
 */
#include "gui/views/TimeLocationTaskLayerItem.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/FloatRounding.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskRecord.h"
#include "gui/views/TimeLocationView.h"

#include "domain/Task.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hl::gui {

namespace {

// The margin a line's own item keeps around it.
constexpr int LINE_PIXEL_MARGIN = 5;
// How far past a line's pixels the mouse still makes its item: the item
// decides then whether it is hit.
constexpr double REALIZE_REACH_PIXELS = 2.0;
// More changed records than this repaint the layer whole.
constexpr std::size_t MANY_CHANGED_LINES = 256;
// Marks the number of an end that is an item of its own, not a record.
constexpr std::uint32_t ITEM_END = 1U << 31;

} // namespace

TimeLocationTaskLayerItem::TimeLocationTaskLayerItem(TimeLocationView& view)
    : RecordLayerItem(*view.GetSceneWidget())
    , m_view(&view)
{
    SetPixelMargin(LINE_PIXEL_MARGIN);
}

TimeLocationTaskLayerItem::~TimeLocationTaskLayerItem()
{
    DeleteGone();
    // The items go here, while the entries still own the records whose lines they draw with; the
    // entries themselves are destroyed only after this body.
    std::vector<TimeLocationTask*> items;
    for (std::vector<Entry>* entries : {&m_entries, &m_lastEntries}) {
        for (Entry& entry : *entries) {
            if (TimeLocationTask* item = entry.realized) {
                items.push_back(item);
            }
        }
    }
    for (TimeLocationTask* item : items) {
        delete item;
    }
}

void TimeLocationTaskLayerItem::BeginRecords(const TaskItem::TimingFrame& frame, std::size_t count)
{
    // Kept as a copy, since Realize hands its address to items made long after the build.
    m_frame = frame;
    // The last build's entries stay at hand so that AddKeptRecord and AddRecord can move records,
    // labels and items out of them. What is still there at EndRecords belongs to lines that are
    // gone.
    m_lastEntries = std::move(m_entries);
    m_entries.clear();
    m_entries.reserve(count);
    m_lastFinder.Reset();
    m_changed.clear();
    m_remade.clear();
    m_itemEnds.clear();
}

bool TimeLocationTaskLayerItem::ShowsOwnState(const Entry& entry)
{
    const TimeLocationTask* item = entry.realized;
    return item && item->PaintsOwnLine();
}

TimeLocationTaskLayerItem::Bounds TimeLocationTaskLayerItem::MakeBounds(const TimeLocationTaskRecord& record) const
{
    QRectF rect;
    double lineReach = 0.0;
    double labelReach = 0.0;
    if (!record.GetScaleFreeBounds(rect, lineReach, labelReach)) {
        // Found nowhere.
        return {1.0f, 1.0f, -1.0f, -1.0f, 0.0f};
    }
    // Rounded outwards, so that the float bounds never cut into the exact ones: a right edge of
    // 16777217 has no float of its own and becomes 16777218, not 16777216. The reach is in pixels:
    // a line reach of 3 and a label reach of 12 give 12 + 5 + 1 = 18.
    return {RoundDownToFloat(rect.left()), RoundDownToFloat(rect.top()), RoundUpToFloat(rect.right()),
        RoundUpToFloat(rect.bottom()),
        static_cast<float>(std::max(lineReach, labelReach) + LINE_PIXEL_MARGIN + 1.0)};
}

void TimeLocationTaskLayerItem::NoteChanged(const QRectF& sceneRect)
{
    if (!sceneRect.isNull()) {
        m_changed.push_back(sceneRect);
    }
}

void TimeLocationTaskLayerItem::RepaintRecord(const TimeLocationTaskRecord& record) const
{
    if (QGraphicsScene* shown = scene()) {
        if (const QRectF bounds = MakeItemBounds(record); !bounds.isNull()) {
            shown->update(bounds);
        }
    }
}

QRectF TimeLocationTaskLayerItem::MakeItemBounds(const TimeLocationTaskRecord& record) const
{
    // Pixels times scene units per pixel: at 0.5 units per pixel the margin of 5 is 2.5 units.
    const double marginX = LINE_PIXEL_MARGIN * m_pixelWidth;
    const double marginY = LINE_PIXEL_MARGIN * m_pixelHeight;
    // A record laid out at this zoom knows its rectangle. A stale one is not laid out just for
    // this; its bounds are worked out from the scale-free ones below.
    if (record.epoch == m_epoch) {
        QRectF rect = record.GetRect();
        if (record.label) {
            rect = rect.united(record.label->GetRect());
        }
        return rect.adjusted(-marginX, -marginY, marginX, marginY);
    }
    QRectF rect;
    double lineReach = 0.0;
    double labelReach = 0.0;
    if (!record.GetScaleFreeBounds(rect, lineReach, labelReach)) {
        return {};
    }
    const QTransform transform = GetViewTransform();
    // The label's reach is a pixel distance, so the rectangle is grown in pixels and then mapped
    // back to scene units.
    const QRectF pixels = transform.mapRect(rect).adjusted(-labelReach, -labelReach, labelReach, labelReach);
    return transform.inverted().mapRect(pixels).adjusted(-marginX, -marginY, marginX, marginY);
}

// Carries a task's entry over from the last build as it is, with its record, label and item.
// Returns nothing where the last build had no record for the task, or where its item paints its
// own line and so shows something the record does not. The number returned is the one by which
// arrows name this end.
std::optional<std::uint32_t> TimeLocationTaskLayerItem::AddKeptRecord(const domain::Task& task)
{
    const std::optional<std::size_t> at = m_lastFinder.Find(&task, m_lastEntries.size(),
        [this](std::size_t last) -> const domain::Task* {
            const Entry& entry = m_lastEntries[last];
            return entry.record ? entry.record->task : nullptr;
        });
    if (!at || ShowsOwnState(m_lastEntries[*at])) {
        return std::nullopt;
    }
    Entry& entry = m_entries.emplace_back(std::move(m_lastEntries[*at]));
    // An empty entry has no record, so neither the finder nor EndRecords takes it for a line that
    // is still to be handled.
    m_lastEntries[*at] = Entry();
    if (TimeLocationTask* item = entry.realized) {
        m_view->AddItem(item, const_cast<domain::Task*>(&task));
    }
    return static_cast<std::uint32_t>(m_entries.size() - 1);
}

// Returns the label from the item to the record and unlinks the two. The item itself lives on, and
// the caller has to delete it.
void TimeLocationTaskLayerItem::TakeBack(Entry& entry)
{
    TimeLocationTask* item = entry.realized;
    if (!item) {
        return;
    }
    entry.record->label = item->TakeLabel();
    if (entry.record->label) {
        entry.record->label->SetRecord(*this, *entry.record);
    }
    // Laid out again as the layer reads it.
    entry.record->epoch = 0;
    entry.realized = nullptr;
}

// Makes a new record for the task, and saves the label and the item of its last one where they can
// go on. Sets remade to whether the last build had a record for the task. The old record has to
// outlive the call to Reuse, because until then its item draws with the old line.
std::uint32_t TimeLocationTaskLayerItem::AddRecord(const domain::Task& task,
    const std::vector<domain::TaskSegment>& segments, std::shared_ptr<WorkPeriodCache> workPeriods,
    const QString& text, bool& remade)
{
    Entry* last = nullptr;
    if (const std::optional<std::size_t> at = m_lastFinder.Find(&task, m_lastEntries.size(),
            [this](std::size_t index) -> const domain::Task* {
                const Entry& entry = m_lastEntries[index];
                return entry.record ? entry.record->task : nullptr;
            })) {
        last = &m_lastEntries[*at];
    }
    remade = last != nullptr;
    auto record = std::make_unique<TimeLocationTaskRecord>(*m_view, task, segments, std::move(workPeriods));
    std::unique_ptr<TimeLocationTaskLabel> label;
    TimeLocationTask* item = nullptr;
    bool pinned = false;
    if (last) {
        if (TimeLocationTask* lastItem = last->realized) {
            // Made again in place, as the view's items are, but while the
            // mouse drags it: it keeps its label then, and goes.
            if (!lastItem->GetDragState()) {
                label = lastItem->TakeLabel();
            }
            item = lastItem;
            // Read now, as the old record is moved away or destroyed at the end.
            pinned = last->record->pinned;
            last->realized = nullptr;
        } else {
            // As the item of the line would when made again.
            NoteChanged(MakeItemBounds(*last->record));
            // Taken only after the old bounds are noted, since those include the label while the
            // record holds it.
            label = std::move(last->record->label);
            // The place the new entry will get: with 7 entries so far it becomes number 7.
            m_remade.push_back(static_cast<std::uint32_t>(m_entries.size()));
        }
    } else {
        m_remade.push_back(static_cast<std::uint32_t>(m_entries.size()));
    }
    auto& object = const_cast<domain::Task&>(task);
    if (!text.isEmpty()) {
        // The label of the last build goes on in place, where the mouse
        // does not hold it; else the old one leaves the crowding before
        // the new one joins it.
        if (!label || !label->Reuse(text, object, m_view->GetLabelKey(), 0.5)) {
            label.reset();
            label = std::make_unique<TimeLocationTaskLabel>(*this, *m_view, task, text);
        }
        record->label = std::move(label);
        record->label->SetRecord(*this, *record);
    }
    // Frees an old label that the task no longer has a text for; in the other case it has been
    // moved into the record.
    label.reset();
    Entry& entry = m_entries.emplace_back();
    entry.record = std::move(record);
    if (item && item->Reuse(*entry.record, &m_frame)) {
        entry.realized = item;
        entry.record->pinned = pinned;
        m_view->AddItem(item, &object);
        item->Update();
        // Null from here on means that the item lives on. One still set was refused by Reuse and
        // is put aside below.
        item = nullptr;
    }
    if (last) {
        if (item) {
            // It goes with the line it draws.
            m_gone.push_back(item);
            m_goneRecords.push_back(std::move(last->record));
        }
        *last = Entry();
    }
    return static_cast<std::uint32_t>(m_entries.size() - 1);
}

void TimeLocationTaskLayerItem::EndRecords()
{
    // An entry that still has a record was claimed by no task of the new build.
    for (Entry& last : m_lastEntries) {
        if (!last.record) {
            continue;
        }
        if (TimeLocationTask* item = last.realized) {
            // Its removal repaints its bounds.
            m_gone.push_back(item);
            m_goneRecords.push_back(std::move(last.record));
        } else {
            NoteChanged(MakeItemBounds(*last.record));
        }
    }
    m_lastEntries.clear();
    m_lastEntries.shrink_to_fit();
    m_lastFinder.Reset();
    m_entries.shrink_to_fit();
    std::vector<domain::Object*> objects;
    objects.reserve(m_entries.size());
    m_bounds.resize(m_entries.size());
    QRectF rect;
    double reach = 0.0;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const TimeLocationTaskRecord& record = *m_entries[index].record;
        objects.push_back(const_cast<domain::Task*>(record.task));
        const Bounds& bounds = m_bounds[index] = MakeBounds(record);
        // Inverted bounds stand for a record that has none; they would stretch the union towards
        // the scene's origin.
        if (bounds.left <= bounds.right) {
            rect = Unite(rect, QRectF(QPointF(bounds.left, bounds.top), QPointF(bounds.right, bounds.bottom)));
            reach = std::max(reach, static_cast<double>(bounds.reach));
        }
    }
    m_bounds.shrink_to_fit();
    m_view->AddNewItemObjects(this, objects);
    // Rounded up to whole pixels, so a reach of 17.2 gives a margin of 18.
    const int margin = static_cast<int>(std::ceil(reach));
    // The bounds only grow: bounds that change are told to the scene with
    // a repaint of all, and an edit of a line at the edge of the chart
    // would repaint it whole.
    if (!m_rect.isNull() && m_rect.contains(rect) && margin <= GetPixelMargin()) {
        rect = m_rect;
    }
    // Growing repaints the layer as a whole, so the single areas noted during the build matter
    // only in the other branch.
    if (rect != m_rect || margin > GetPixelMargin()) {
        prepareGeometryChange();
        // A build without any bounds drops the old rectangle, and the next one starts afresh.
        m_rect = rect.isNull() || m_rect.isNull() ? rect : rect.united(m_rect);
        SetPixelMargin(std::max(margin, GetPixelMargin()));
        Update();
    } else if (QGraphicsScene* shown = scene()) {
        for (const std::uint32_t remade : m_remade) {
            // Made at once, as a new item's geometry is when it comes.
            const TimeLocationTaskRecord& record = *m_entries[remade].record;
            EnsureRecord(record);
            // Joins the old place that AddRecord noted, so a line that moved is repainted both
            // where it was and where it is now.
            NoteChanged(MakeItemBounds(record));
        }
        if (m_changed.size() > MANY_CHANGED_LINES) {
            shown->update();
        } else {
            for (const QRectF& area : m_changed) {
                shown->update(area);
            }
        }
    }
    m_changed.clear();
    m_changed.shrink_to_fit();
    m_remade.clear();
    m_remade.shrink_to_fit();
}

// The items go before their records, because they draw with the records' lines up to the end.
void TimeLocationTaskLayerItem::DeleteGone()
{
    DeleteLiving(m_gone);
    m_goneRecords.clear();
}

// Returns the line's item, making it at the first call. A new item is brought to the state it
// would have had from the start: in the layer's scene at the layer's height, known to the view,
// followed by the arrow layer, and selected if its task is.
TimeLocationTask* TimeLocationTaskLayerItem::Realize(std::uint32_t index)
{
    Entry& entry = m_entries[index];
    if (TimeLocationTask* item = entry.realized) {
        return item;
    }
    auto* item = new TimeLocationTask(*m_view, *this, *entry.record, &m_frame);
    entry.realized = item;
    if (QGraphicsScene* shown = scene()) {
        shown->addItem(item);
    }
    item->setZValue(zValue());
    const domain::Task* task = entry.record->task;
    m_view->AddItem(item, const_cast<domain::Task*>(task));
    if (m_arrows) {
        item->AddFollower(*m_arrows);
    }
    if (m_view->GetSelection().count(const_cast<domain::Task*>(task))) {
        GetSceneWidget().SelectItem(item, true);
    }
    return item;
}

// Goes through the entries one by one; null if the task has no record here.
TimeLocationTask* TimeLocationTaskLayerItem::Realize(const domain::Task& task)
{
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].record->task == &task) {
            return Realize(static_cast<std::uint32_t>(index));
        }
    }
    return nullptr;
}

TimeLocationTask* TimeLocationTaskLayerItem::Pin(std::uint32_t index)
{
    // Keeps DropRealized from taking the item away. AddRecord passes the flag on to the new record
    // when it reuses the item.
    m_entries[index].record->pinned = true;
    return Realize(index);
}

// Finds records by their coarse bounds alone, so a hit may still lie outside the line. The numbers
// come in rising order, which makes the order of the build the order of painting.
void TimeLocationTaskLayerItem::FindNear(const QRectF& area, double extraPixels, std::vector<std::uint32_t>& found) const
{
    found.clear();
    for (std::size_t index = 0; index < m_bounds.size(); ++index) {
        const Bounds& bounds = m_bounds[index];
        // A reach of 18 pixels with 2 extra is 20 pixels, or 10 scene units at 0.5 units per
        // pixel.
        const double reach = bounds.reach + extraPixels;
        const double reachX = reach * m_pixelWidth;
        const double reachY = reach * m_pixelHeight;
        // Compared edge by edge with equality allowed, as QRectF::intersects finds nothing for a
        // rectangle without width or height, such as the bounds of an upright line.
        if (bounds.left - reachX <= area.right() && area.left() <= bounds.right + reachX
            && bounds.top - reachY <= area.bottom() && area.top() <= bounds.bottom + reachY) {
            found.push_back(static_cast<std::uint32_t>(index));
        }
    }
}

void TimeLocationTaskLayerItem::RealizeAt(const QRectF& sceneRect)
{
    if (!scene() || !isVisible() || m_entries.empty()) {
        return;
    }
    // Brings the pixel sizes up to date, which the reach and the bounds below are measured with.
    EnsureGeometry();
    const QRectF reach = MakeReachArea(sceneRect, REALIZE_REACH_PIXELS);
    std::vector<std::uint32_t> near;
    FindNear(reach, REALIZE_REACH_PIXELS, near);
    for (const std::uint32_t index : near) {
        const Entry& entry = m_entries[index];
        if (!entry.realized.isNull()) {
            continue;
        }
        // Only the few records that pass the coarse test are laid out, to be tested again by what
        // they really paint.
        EnsureRecord(*entry.record);
        const QRectF painted = MakePaintedBounds(*entry.record);
        if (!painted.isNull() && painted.intersects(reach)) {
            Realize(index);
        }
    }
}

void TimeLocationTaskLayerItem::RealizeSelected(const ObjectSet& selection)
{
    if (selection.empty()) {
        return;
    }
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        if (entry.realized.isNull() && selection.count(const_cast<domain::Task*>(entry.record->task))) {
            Realize(static_cast<std::uint32_t>(index));
        }
    }
}

void TimeLocationTaskLayerItem::RealizeAll()
{
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        Realize(static_cast<std::uint32_t>(index));
    }
}

// Whether an item has to stay although its line could be painted from the record. A dimmed item
// counts, because the layer reads the dimming from the item. arrowEnds has to be sorted, as it is
// searched by halves.
bool TimeLocationTaskLayerItem::IsHeld(const TimeLocationTask& item, const std::vector<const TaskItem*>& arrowEnds) const
{
    return IsReachedByUser(item) || item.GetDragState() != TaskItem::Idle || item.GetDependencyLine()
        || item.PaintsOwnLine() || item.GetDimming() != 1.0 || std::binary_search(arrowEnds.begin(), arrowEnds.end(), &item);
}

void TimeLocationTaskLayerItem::DropRealized()
{
    // The lines the arrows' own items join stay with them.
    std::vector<const TaskItem*> arrowEnds;
    if (m_arrows) {
        m_arrows->AddRealizedEnds(arrowEnds);
        std::sort(arrowEnds.begin(), arrowEnds.end());
    }
    std::vector<TimeLocationTask*> gone;
    for (Entry& entry : m_entries) {
        if (TimeLocationTask* item = entry.realized; item && !entry.record->pinned && !IsHeld(*item, arrowEnds)) {
            // Painted by the layer as before: the pixels stay.
            TakeBack(entry);
            // TakeBack has already saved the label, which would otherwise be deleted with the
            // item.
            gone.push_back(item);
        }
    }
    DeleteShown(gone);
}

std::size_t TimeLocationTaskLayerItem::CountRealized() const
{
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const Entry& entry) { return !entry.realized.isNull(); }));
}

// Lays the record out unless that was done at the current zoom. The record is const to its readers
// because the layout is only a cache of what it already holds.
void TimeLocationTaskLayerItem::EnsureRecord(const TimeLocationTaskRecord& shown) const
{
    EnsureGeometry();
    if (shown.epoch == m_epoch) {
        return;
    }
    auto& record = const_cast<TimeLocationTaskRecord&>(shown);
    // Marked before the work starts, so a call that came back for the same record while its label
    // is laid out would return at once.
    record.epoch = m_epoch;
    const QTransform transform = GetViewTransform();
    record.line.UpdateGeometry(transform, std::nullopt, 1.0);
    // The bounds only grow, as a line's item's do.
    record.HoldRect(record.line.GetBoundsRect());
    if (record.label) {
        // Made when read, as an item's geometry that waited: the crowding
        // may be reading it, and a new or remade label is noted already.
        record.label->UpdateGeometry(transform, record.line.GetLabelPath(), true);
    }
}

// The bounds the mouse is tested against. Unlike MakeItemBounds it leaves out a crowded label, and
// it reads the layout as it stands, so EnsureRecord has to run first.
QRectF TimeLocationTaskLayerItem::MakePaintedBounds(const TimeLocationTaskRecord& record) const
{
    QRectF rect = record.GetRect();
    if (record.label && !record.label->IsCrowded()) {
        rect = Unite(rect, record.label->GetRect());
    }
    if (rect.isNull()) {
        return rect;
    }
    const double marginX = LINE_PIXEL_MARGIN * m_pixelWidth;
    const double marginY = LINE_PIXEL_MARGIN * m_pixelHeight;
    return rect.adjusted(-marginX, -marginY, marginX, marginY);
}

void TimeLocationTaskLayerItem::UpdateGeometry(const QTransform& viewTransform)
{
    const double scaleX = std::abs(viewTransform.m11());
    const double scaleY = std::abs(viewTransform.m22());
    // Scene units per pixel: a scale of 2 pixels per unit gives 0.5. A scale of zero falls back to
    // 1 rather than dividing by it.
    const double pixelWidth = scaleX > 0.0 ? 1.0 / scaleX : 1.0;
    const double pixelHeight = scaleY > 0.0 ? 1.0 / scaleY : 1.0;
    // A plain scroll changes neither size and keeps the layouts, while a zoom from 2 to 4 pixels
    // per unit turns 0.5 into 0.25 and makes them stale. At epoch 1 the step is taken even if the
    // sizes are the ones already held.
    if (pixelWidth != m_pixelWidth || pixelHeight != m_pixelHeight || m_epoch == 1) {
        // Every record is laid out again when next read.
        ++m_epoch;
    }
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
}

bool TimeLocationTaskLayerItem::MayPaintOver(const QRectF& sceneRect) const
{
    EnsureGeometry();
    std::vector<std::uint32_t> near;
    FindNear(sceneRect, 0.0, near);
    // A line whose item paints itself is no reason to repaint the layer.
    return std::any_of(near.begin(), near.end(), [this](std::uint32_t index) {
        const Entry& entry = m_entries[index];
        return !entry.realized || !entry.realized->PaintsOwnLine();
    });
}

void TimeLocationTaskLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (m_entries.empty()) {
        return;
    }
    EnsureGeometry();
    // Only the records over the clip: the layer spans the whole chart.
    const QRectF visible = painter->transform().inverted().mapRect(GetPaintableBounds(*painter));
    // Kept between paints, so that its room is not allocated anew each time; FindNear empties it
    // first.
    thread_local std::vector<std::uint32_t> near;
    FindNear(visible, 0.0, near);
    for (const std::uint32_t index : near) {
        Entry& entry = m_entries[index];
        TimeLocationTaskRecord& record = *entry.record;
        MovableLabel* label = record.label.get();
        QRectF lineRect;
        if (TimeLocationTask* item = entry.realized) {
            if (item->PaintsOwnLine()) {
                continue;
            }
            item->EnsureGeometry();
            // The record gave its label to the item when that was made, so the label has to come
            // from there.
            label = item->GetLabel();
            lineRect = record.line.GetBoundsRect();
        } else {
            EnsureRecord(record);
            lineRect = record.GetRect();
        }
        // Each line as its own item paints it, on a painter of its own state,
        // dimmed as its item is.
        painter->save();
        if (const TimeLocationTask* item = entry.realized; item && item->GetDimming() != 1.0) {
            painter->setOpacity(painter->opacity() * item->GetDimming());
        }
        PaintTimeLocationTaskLine(*painter, record.line, lineRect, LINE_PIXEL_MARGIN, label);
        painter->restore();
    }
}

// Numbers an end that has no record here. The third such item gets 2 with the top bit set,
// 2147483650, and masking that bit gives 2 again. BeginRecords empties the list, so the number is
// good for one build only.
std::uint32_t TimeLocationTaskLayerItem::AddItemEnd(TaskItem& item)
{
    m_itemEnds.push_back(&item);
    return static_cast<std::uint32_t>(m_itemEnds.size() - 1) | ITEM_END;
}

void TimeLocationTaskLayerItem::SetArrowLayer(DependencyLayerItem* arrows)
{
    m_arrows = arrows;
    if (!arrows) {
        return;
    }
    // Covers the items that exist now; Realize adds the follower to those made later.
    ForEachRealized([arrows](TimeLocationTask& item) { item.AddFollower(*arrows); });
    for (TaskItem* item : m_itemEnds) {
        item->AddFollower(*arrows);
    }
}

std::optional<QPointF> TimeLocationTaskLayerItem::FindEndPoint(
    const QTransform& transform, std::uint32_t end, int which) const
{
    if (end & ITEM_END) {
        // A summary box is a time-location item as well; another item
        // routes its arrows itself.
        const auto* item = dynamic_cast<const TimeLocationTask*>(m_itemEnds[end & ~ITEM_END]);
        return item ? std::optional<QPointF>(item->GetEndPoint(transform, which)) : std::nullopt;
    }
    const Entry& entry = m_entries[end];
    if (const TimeLocationTask* item = entry.realized) {
        return item->GetEndPoint(transform, which);
    }
    // A plain line's, as its item gives it.
    EnsureRecord(*entry.record);
    // The path point is in scene units and is mapped to device pixels. Any other value of which
    // counts as 0, the start.
    return transform.map(entry.record->line.GetPathPoint(which == 1 || which == 2 ? which : 0));
}

std::vector<QPointF> TimeLocationTaskLayerItem::MakeDependencyRoute(const QTransform& transform,
    std::uint32_t predecessor, std::uint32_t successor, domain::DependencyType type,
    domain::DependencyHardness hardness) const
{
    // As the predecessor's item routes it (TimeLocationTask::MakeDependencyLine),
    // without making items of the lines.
    const auto [from, to] = TimeLocationTask::GetRouteEnds(type, hardness);
    // The type and hardness of the link decide which point of each end the arrow joins.
    const std::optional<QPointF> start = FindEndPoint(transform, predecessor, from);
    const std::optional<QPointF> finish = FindEndPoint(transform, successor, to);
    if (start && finish) {
        return TimeLocationTask::MakeRoute(*start, *finish, hardness);
    }
    // Reached when an end is an item that is not a TimeLocationTask. Both ends then need real
    // items, and the predecessor's routes the arrow; making them changes the entries, hence the
    // cast.
    auto& self = const_cast<TimeLocationTaskLayerItem&>(*this);
    return self.RealizeEnd(predecessor)->MakeDependencyLine(transform, self.RealizeEnd(successor), type, hardness);
}

const domain::Task* TimeLocationTaskLayerItem::GetEndTask(std::uint32_t end) const
{
    if (end & ITEM_END) {
        return &m_itemEnds[end & ~ITEM_END]->GetTask();
    }
    return m_entries[end].record->task;
}

// Null for a line that has no item at the moment; RealizeEnd is the one that makes it.
TaskItem* TimeLocationTaskLayerItem::GetRealizedEnd(std::uint32_t end) const
{
    if (end & ITEM_END) {
        return m_itemEnds[end & ~ITEM_END];
    }
    return m_entries[end].realized;
}

TaskItem* TimeLocationTaskLayerItem::RealizeEnd(std::uint32_t end)
{
    if (end & ITEM_END) {
        return m_itemEnds[end & ~ITEM_END];
    }
    return Realize(end);
}

} // namespace hl::gui
