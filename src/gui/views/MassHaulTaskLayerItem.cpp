#include "gui/views/MassHaulTaskLayerItem.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/FloatRounding.h"
#include "gui/graphics/PixelCover.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/SceneWidgetItemIndex.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulView.h"

#include "domain/Task.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

namespace hl::gui {

namespace {

// The reach of a task's paint past its amounts, as its item's bounds have
// it: 2 pixels off the centre line, the outline a pixel past the polygons,
// a pixel for the rounding.
constexpr int PAINT_REACH_PIXELS = 4;
// How far past a task's pixels the mouse still makes its item: the item
// decides then whether it is hit.
constexpr double REALIZE_REACH_PIXELS = 2.0;
// Where the items the layer makes stand, from the layer's z value, while no
// drawing stands below the diagram: below the layer's and above the centre
// line's.
constexpr double REALIZED_Z_OFFSET = -1.0;

} // namespace

MassHaulTaskLayerItem::MassHaulTaskLayerItem(MassHaulView& view)
    : RecordLayerItem(*view.GetSceneWidget())
    , m_view(&view)
{
    SetPixelMargin(PAINT_REACH_PIXELS);
}

MassHaulTaskLayerItem::~MassHaulTaskLayerItem()
{
    DeleteGone();
    for (std::vector<Entry>* entries : {&m_entries, &m_lastEntries}) {
        for (Entry& entry : *entries) {
            delete entry.realized.get();
        }
    }
}

std::optional<std::uint32_t> MassHaulTaskLayerItem::FindIn(const Index& index, Key key)
{
    const auto found = std::lower_bound(index.keys.begin(), index.keys.end(), key);
    if (found == index.keys.end() || *found != key) {
        return std::nullopt;
    }
    return index.places[static_cast<std::size_t>(found - index.keys.begin())];
}

const MassHaulTaskRecord& MassHaulTaskLayerItem::RecordOf(const Entry& entry) const
{
    if (const MassHaulTask* item = entry.realized) {
        return item->GetRecord();
    }
    return entry.record;
}

void MassHaulTaskLayerItem::BeginRecords()
{
    m_lastEntries = std::move(m_entries);
    m_entries.clear();
    m_lastIndex = std::move(m_index);
    m_index.clear();
    m_sameOrder = true;
    m_changed.clear();
}

void MassHaulTaskLayerItem::ReserveRecords(std::size_t count)
{
    m_entries.reserve(count);
}

std::optional<std::uint32_t> MassHaulTaskLayerItem::FindLastRecord(const domain::Task& task, bool upper) const
{
    const std::optional<std::uint32_t> found = FindIn(m_lastIndex, MakeKey(&task, upper));
    if (!found || !RecordOf(m_lastEntries[*found]).task) {
        return std::nullopt;
    }
    return found;
}

const MassHaulTaskRecord& MassHaulTaskLayerItem::GetLastRecord(std::uint32_t last) const
{
    return RecordOf(m_lastEntries[last]);
}

bool MassHaulTaskLayerItem::LastKeepsLook(std::uint32_t last)
{
    Entry& entry = m_lastEntries[last];
    if (MassHaulTask* item = entry.realized) {
        return item->KeepsLook();
    }
    return entry.record.KeepsLook(*m_view);
}

QRectF MassHaulTaskLayerItem::MakePaintedBounds(const MassHaulTaskRecord& record) const
{
    if (record.rect.isNull()) {
        return {};
    }
    return QRectF(record.rect).adjusted(-m_paintReach.width(), -m_paintReach.height(), m_paintReach.width(),
        m_paintReach.height());
}

void MassHaulTaskLayerItem::NoteChanged(const MassHaulTaskRecord& record)
{
    // Before the first geometry nothing was painted.
    if (const QRectF bounds = MakePaintedBounds(record); !bounds.isNull()) {
        m_changed.push_back(bounds);
    }
}

std::uint32_t MassHaulTaskLayerItem::AddRecord(MassHaulTaskRecord record)
{
    m_sameOrder = false;
    Entry& entry = m_entries.emplace_back();
    entry.record = std::move(record);
    entry.pointsCount = ++m_nextPointsCount;
    NoteChanged(entry.record);
    return static_cast<std::uint32_t>(m_entries.size() - 1);
}

std::uint32_t MassHaulTaskLayerItem::AddKeptRecord(std::uint32_t last)
{
    m_sameOrder = m_sameOrder && last == m_entries.size();
    Entry& entry = m_entries.emplace_back(std::move(m_lastEntries[last]));
    entry.kept = true;
    entry.newAmounts = false;
    entry.wasLit = entry.lit;
    entry.lit = false;
    m_lastEntries[last].record.task = nullptr;
    m_lastEntries[last].realized = nullptr;
    const auto index = static_cast<std::uint32_t>(m_entries.size() - 1);
    if (MassHaulTask* item = entry.realized) {
        m_view->AddItem(item, const_cast<domain::Task*>(item->GetRecord().task));
    }
    return index;
}

MassHaulTask* MassHaulTaskLayerItem::SetAmounts(std::uint32_t index, MassHaulTaskShape shape, std::size_t inputKey)
{
    Entry& entry = m_entries[index];
    entry.newAmounts = true;
    entry.pointsCount = ++m_nextPointsCount;
    if (MassHaulTask* item = entry.realized) {
        item->SetAmounts(std::move(shape));
        item->SetInputKey(inputKey);
        return item;
    }
    NoteChanged(entry.record);
    TakeMassHaulTaskShape(entry.record, std::move(shape));
    entry.record.inputKey = inputKey;
    NoteChanged(entry.record);
    return nullptr;
}

void MassHaulTaskLayerItem::EndRecords()
{
    std::vector<GraphicsItemPointer<MassHaulTask>> gone;
    for (Entry& last : m_lastEntries) {
        if (MassHaulTask* item = last.realized) {
            // Its removal repaints its bounds.
            gone.push_back(item);
        } else if (last.record.task) {
            NoteChanged(last.record);
        }
    }
    m_gone = std::move(gone);
    // The same records in the same places, as after most edits that move
    // no task in the plan: their index is the last one.
    const bool keepsIndex = m_sameOrder && m_entries.size() == m_lastEntries.size();
    m_lastEntries.clear();
    m_lastEntries.shrink_to_fit();
    std::vector<std::pair<Key, std::uint32_t>> index;
    if (keepsIndex) {
        m_index = std::move(m_lastIndex);
    } else {
        m_index.clear();
        index.reserve(m_entries.size());
    }
    m_lastIndex.clear();
    m_lastIndex.shrink_to_fit();
    std::vector<domain::Object*> objects;
    objects.reserve(m_entries.size());
    QRectF rect;
    for (std::size_t at = 0; at < m_entries.size(); ++at) {
        const MassHaulTaskRecord& record = RecordOf(m_entries[at]);
        if (!keepsIndex) {
            index.emplace_back(MakeKey(record.task, record.upper), static_cast<std::uint32_t>(at));
        }
        objects.push_back(const_cast<domain::Task*>(record.task));
        rect = Unite(rect, record.rect);
    }
    if (!keepsIndex) {
        // The first of a task's records counts, as in a plan that shows
        // each once.
        std::stable_sort(
            index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        index.erase(std::unique(index.begin(), index.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            index.end());
        m_index.keys.reserve(index.size());
        m_index.places.reserve(index.size());
        for (const auto& [key, place] : index) {
            m_index.keys.push_back(key);
            m_index.places.push_back(place);
        }
        index = {};
    }
    m_view->AddNewItemObjects(this, objects);
    NoteBounds();
    if (rect != m_rect) {
        // Bounds that change are told to the scene with a repaint of all.
        prepareGeometryChange();
        m_rect = rect;
        Update();
    } else if (QGraphicsScene* shown = scene()) {
        for (const QRectF& area : m_changed) {
            shown->update(area);
        }
    }
    m_changed.clear();
    m_changed.shrink_to_fit();
}

void MassHaulTaskLayerItem::NoteBounds()
{
    m_bounds.resize(m_entries.size());
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const QRectF& rect = RecordOf(m_entries[index]).rect;
        if (rect.isNull()) {
            // Found nowhere.
            m_bounds[index] = {1.0f, 1.0f, -1.0f, -1.0f};
            continue;
        }
        m_bounds[index] = {RoundDownToFloat(rect.left()), RoundDownToFloat(rect.top()), RoundUpToFloat(rect.right()),
            RoundUpToFloat(rect.bottom())};
    }
    m_bounds.shrink_to_fit();
}

void MassHaulTaskLayerItem::FindNear(const QRectF& area, std::vector<std::uint32_t>& found) const
{
    found.clear();
    const auto left = static_cast<float>(area.left() - m_paintReach.width());
    const auto right = static_cast<float>(area.right() + m_paintReach.width());
    const auto top = static_cast<float>(area.top() - m_paintReach.height());
    const auto bottom = static_cast<float>(area.bottom() + m_paintReach.height());
    for (std::size_t index = 0; index < m_bounds.size(); ++index) {
        const Bounds& bounds = m_bounds[index];
        if (bounds.left <= right && left <= bounds.right && bounds.top <= bottom && top <= bounds.bottom) {
            found.push_back(static_cast<std::uint32_t>(index));
        }
    }
}

void MassHaulTaskLayerItem::DeleteGone()
{
    DeleteLiving(m_gone);
}

const MassHaulTaskRecord& MassHaulTaskLayerItem::GetRecord(std::uint32_t index) const
{
    return RecordOf(m_entries[index]);
}

std::optional<std::uint32_t> MassHaulTaskLayerItem::Find(const domain::Task& task, bool upper) const
{
    return FindIn(m_index, MakeKey(&task, upper));
}

std::optional<std::uint32_t> MassHaulTaskLayerItem::Find(const domain::Task* task, bool upper) const
{
    return FindIn(m_index, MakeKey(task, upper));
}

void MassHaulTaskLayerItem::SetLit(std::uint32_t index)
{
    m_entries[index].lit = true;
}

void MassHaulTaskLayerItem::EndLighting()
{
    QGraphicsScene* shown = scene();
    for (Entry& entry : m_entries) {
        // An item paints its record at its own opacity, which tells the
        // scene itself.
        if (entry.lit != entry.wasLit && entry.realized.isNull() && shown) {
            if (const QRectF bounds = MakePaintedBounds(entry.record); !bounds.isNull()) {
                shown->update(bounds);
            }
        }
        entry.wasLit = entry.lit;
    }
}

MassHaulTask* MassHaulTaskLayerItem::Realize(std::uint32_t index)
{
    Entry& entry = m_entries[index];
    if (MassHaulTask* item = entry.realized) {
        return item;
    }
    auto* item = new MassHaulTask(*m_view, *this, std::move(entry.record));
    entry.record = MassHaulTaskRecord();
    entry.realized = item;
    if (QGraphicsScene* shown = scene()) {
        shown->addItem(item);
    }
    PlaceRealized(*item);
    // Lit or dimmed as its record was until the build tells otherwise.
    item->SetOpacity(entry.lit ? 1.0 : opacity());
    const domain::Task* task = item->GetRecord().task;
    m_view->AddItem(item, const_cast<domain::Task*>(task));
    if (m_view->GetSelection().count(const_cast<domain::Task*>(task))) {
        GetSceneWidget().SelectItem(item, true);
    }
    return item;
}

void MassHaulTaskLayerItem::PlaceRealized(MassHaulTask& item)
{
    if (!m_overDrawings) {
        // The layer is the first of the items at its z value: one just below
        // stands below the layer, the rectangles and the arrows, and above
        // the centre line. Stacked before the layer instead, each of the
        // thousands of items of the arrows' ends would cost a walk over the
        // scene's items.
        item.setZValue(zValue() + REALIZED_Z_OFFSET);
        return;
    }
    // Drawings below the diagram share the layer's z value: only stacked
    // right before the layer does the item stand above them.
    item.setZValue(zValue());
    if (item.scene() && item.scene() == scene()) {
        item.stackBefore(this);
        // Told, so that the scene widget's index follows the move.
        GetSceneWidget().GetItemIndex().NoteStackedBefore(item, *this);
    }
}

void MassHaulTaskLayerItem::SetOverDrawings(bool overDrawings)
{
    if (overDrawings == m_overDrawings) {
        return;
    }
    m_overDrawings = overDrawings;
    ForEachRealized([this](MassHaulTask& item, std::uint32_t) { PlaceRealized(item); });
}

MassHaulTask* MassHaulTaskLayerItem::GetRealized(std::uint32_t index) const
{
    return m_entries[index].realized;
}

MassHaulTask* MassHaulTaskLayerItem::Realize(const domain::Object& object, std::optional<bool> upper)
{
    const auto* task = dynamic_cast<const domain::Task*>(&object);
    if (!task) {
        return nullptr;
    }
    for (const bool side : {true, false}) {
        if (!upper || *upper == side) {
            if (const std::optional<std::uint32_t> found = Find(*task, side)) {
                return Realize(*found);
            }
        }
    }
    return nullptr;
}

MassHaulTask* MassHaulTaskLayerItem::Pin(std::uint32_t index)
{
    m_entries[index].pinned = true;
    return Realize(index);
}

void MassHaulTaskLayerItem::RealizeAt(const QRectF& sceneRect)
{
    if (!scene() || !isVisible() || m_entries.empty()) {
        return;
    }
    EnsureGeometry();
    const QRectF reach = MakeReachArea(sceneRect, REALIZE_REACH_PIXELS);
    std::vector<std::uint32_t> near;
    FindNear(reach, near);
    for (const std::uint32_t index : near) {
        const Entry& entry = m_entries[index];
        if (entry.realized.isNull() && MakePaintedBounds(entry.record).intersects(reach)) {
            Realize(index);
        }
    }
}

void MassHaulTaskLayerItem::RealizeSelected(const ObjectSet& selection)
{
    if (selection.empty()) {
        return;
    }
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        if (entry.realized.isNull() && selection.count(const_cast<domain::Task*>(entry.record.task))) {
            Realize(static_cast<std::uint32_t>(index));
        }
    }
}

void MassHaulTaskLayerItem::RealizeAll()
{
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        Realize(static_cast<std::uint32_t>(index));
    }
}

bool MassHaulTaskLayerItem::IsHeld(const MassHaulTask& item) const
{
    return IsReachedByUser(item);
}

void MassHaulTaskLayerItem::DropRealized()
{
    std::vector<MassHaulTask*> gone;
    for (Entry& entry : m_entries) {
        if (MassHaulTask* item = entry.realized; item && !entry.pinned && !IsHeld(*item)) {
            // Painted by the layer as before: the pixels stay.
            entry.record = item->TakeRecord();
            entry.realized = nullptr;
            gone.push_back(item);
        }
        entry.pinned = false;
    }
    DeleteShown(gone);
}

std::size_t MassHaulTaskLayerItem::CountRealized() const
{
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const Entry& entry) { return !entry.realized.isNull(); }));
}

double MassHaulTaskLayerItem::GetBaseOffset(bool upper) const
{
    EnsureGeometry();
    return upper ? m_upperOffset : m_lowerOffset;
}

double MassHaulTaskLayerItem::GetOpacity(std::uint32_t index) const
{
    const Entry& entry = m_entries[index];
    if (const MassHaulTask* item = entry.realized) {
        return item->opacity();
    }
    return entry.lit ? 1.0 : opacity();
}

void MassHaulTaskLayerItem::UpdateGeometry(const QTransform& viewTransform)
{
    m_upperOffset = MakeMassHaulBaseOffset(viewTransform, true);
    m_lowerOffset = MakeMassHaulBaseOffset(viewTransform, false);
    m_reachWidth = MakeMassHaulReachWidth(viewTransform);
    const QRectF reach = viewTransform.inverted().mapRect(QRectF(0.0, 0.0, PAINT_REACH_PIXELS, PAINT_REACH_PIXELS));
    m_paintReach = reach.size();
}

bool MassHaulTaskLayerItem::MayPaintOver(const QRectF& sceneRect) const
{
    EnsureGeometry();
    std::vector<std::uint32_t> near;
    FindNear(sceneRect, near);
    return std::any_of(near.begin(), near.end(), [&](std::uint32_t index) {
        const MassHaulTaskRecord& record = RecordOf(m_entries[index]);
        return MakePaintedBounds(record).intersects(sceneRect)
            && record.MayPaintOver(sceneRect, record.upper ? m_upperOffset : m_lowerOffset, m_reachWidth);
    });
}

void MassHaulTaskLayerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (m_entries.empty()) {
        return;
    }
    EnsureGeometry();
    MassHaulTaskPaint paint;
    paint.view = m_view;
    paint.printing = GetSceneWidget().IsPrinting();
    // Where items painted later cover pixels opaque: what lies wholly under
    // them is left out.
    PixelCoverAbove cover;
    if (!paint.printing) {
        cover = GetSceneWidget().GetCoverAbove(*this);
        paint.cover = &cover;
    }
    paint.viewTransform = GetViewTransform();
    // Only the records over the clip: the layer spans the whole diagram.
    const QRectF visible = painter->transform().inverted().mapRect(GetPaintableBounds(*painter));
    // The painter comes at the layer's opacity, which dims the records; an
    // item's record is painted at the item's own.
    const double recordOpacity = painter->opacity();
    const double baseOpacity = opacity() > 0.0 ? recordOpacity / opacity() : recordOpacity;
    const bool dimmed = opacity() < 1.0;
    // Made again on every frame but into the same memory, on each thread.
    thread_local std::vector<std::uint32_t> near;
    FindNear(visible, near);
    for (const std::uint32_t index : near) {
        Entry& entry = m_entries[index];
        MassHaulTask* item = entry.realized;
        if (item && item->PaintsOwnAmounts()) {
            continue;
        }
        MassHaulTaskRecord& record = item ? const_cast<MassHaulTaskRecord&>(item->GetRecord()) : entry.record;
        paint.baseOffset = record.upper ? m_upperOffset : m_lowerOffset;
        if (!MakePaintedBounds(record).intersects(visible)
            || !record.MayPaintOver(visible, paint.baseOffset, m_reachWidth)) {
            continue;
        }
        if (item || (entry.lit && dimmed)) {
            painter->setOpacity(baseOpacity * (item ? item->opacity() : 1.0));
            PaintMassHaulTask(*painter, record, paint);
            painter->setOpacity(recordOpacity);
        } else {
            PaintMassHaulTask(*painter, record, paint);
        }
    }
}

} // namespace hl::gui
