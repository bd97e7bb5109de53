#include "gui/graphics/SceneWidgetItemIndex.h"

#include "gui/graphics/FloatRounding.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include "utils/Exception.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QScopeGuard>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace hl::gui {

namespace {

// Cells an item may cover before it is looked at on each look-up instead:
// a few items across the whole scene would otherwise fill most cells.
constexpr int MaximumCellsOfItem = 128;
// Cells a side at most, and items to a cell about. Long task lines cover
// many cells: with four items to a cell, their places in the cells took
// as much room as their entries, and the look-ups were no faster.
constexpr int MaximumCellsOfSide = 128;
// An entry keeps its cells in eight bits each.
static_assert(MaximumCellsOfSide - 1 <= std::numeric_limits<std::int8_t>::max());
constexpr int ItemsOfCell = 16;
// Room a cell filled again may keep beyond its places: a share of them.
constexpr std::size_t SpareRoomShare = 4;
// As far as whole widget pixels reach.
const QRectF FixedSceneRect(-1073741823.5, -1073741823.5, 2147483647.0, 2147483647.0);
// The entry of an item of the widget that entered the scene since the last
// look-up: what it is as the next look-up takes it counts, not its changes
// until then.
constexpr int PendingEntry = -2;
// Ranks of a new pass are this far apart at most, with room for items put
// between them; more entries share the range of a rank by less.
constexpr std::int64_t WidestRankSpacing = std::int64_t {1} << 24;
constexpr std::int64_t RankRange = std::int64_t {1} << 30;
// Items that may come, go or be restacked between two look-ups while the
// index follows them; more, and a new pass costs less. Each item put into
// the order passes over the entries once.
constexpr std::size_t FewChanges = 64;
// The scene's pass passes over items all but transparent, below an opacity
// it does not tell: at this opacity and above it finds them, as it finds
// items without contents.
constexpr double AlwaysFoundOpacity = 0.01;
// An item's number in the order of the top-level items: see GraphicsItem.
constexpr std::uint32_t UnknownOrder = 0;
constexpr std::uint32_t NotTopLevelOrder = 1;
constexpr std::uint32_t FirstOrder = 2;
// What the scene's pass over every item looks in.
const QRectF Everywhere(-1e300, -1e300, 2e300, 2e300);

// The upper half of the bits of the least float not below the value: the
// float of those bits, ReachOf, is not below it either, and within one part
// in 128 of it.
std::uint16_t RoundUpToReach(double value)
{
    const auto bits = std::bit_cast<std::uint32_t>(RoundUpToFloat(value));
    auto upper = static_cast<std::uint16_t>(bits >> 16);
    // Bits dropped from a positive float make it smaller, from a negative
    // one larger; one more of a positive float's upper half is the next
    // larger such float, or the infinity after the largest.
    if ((bits & 0xFFFFu) != 0 && (bits & 0x80000000u) == 0) {
        ++upper;
    }
    return upper;
}

double ReachOf(std::uint16_t reach)
{
    return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(reach) << 16));
}

bool IsFiniteRect(const QRectF& rect)
{
    return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right())
        && std::isfinite(rect.bottom());
}

// Whether the scene's look-up would take the item itself, its bounds aside.
bool IsFoundByScene(const QGraphicsItem& item)
{
    return item.isVisible() && !(item.flags() & QGraphicsItem::ItemHasNoContents) && item.effectiveOpacity() > 0.0;
}

} // namespace

QRectF SceneWidgetItemIndex::GetLookupBounds(const QGraphicsItem& item)
{
    QRectF bounds = item.boundingRect();
    if (bounds.width() == 0.0) {
        bounds.adjust(-0.00001, 0.0, 0.00001, 0.0);
    }
    if (bounds.height() == 0.0) {
        bounds.adjust(0.0, -0.00001, 0.0, 0.00001);
    }
    return item.sceneTransform().mapRect(bounds);
}

SceneWidgetItemIndex::SceneWidgetItemIndex(QGraphicsScene& scene, const SceneWidget& widget)
    : m_scene(scene)
    , m_widget(widget)
{
}

SceneWidgetItemIndex::~SceneWidgetItemIndex()
{
    for (const Entry& entry : m_entries) {
        if (entry.own) {
            entry.GetOwn()->m_indexEntry = -1;
        }
    }
}

bool SceneWidgetItemIndex::IsUsable() const
{
    return m_scene.itemIndexMethod() == QGraphicsScene::NoIndex;
}

bool SceneWidgetItemIndex::IsCurrent() const
{
    // Without an index of its own the scene hands out its list as it is:
    // the same list, shared, while no item came or left.
    if (!m_built || m_orderStale || !m_scene.items().isSharedWith(m_sceneItems) || !m_restacks.empty()) {
        return false;
    }
    return std::all_of(m_foreign.begin(), m_foreign.end(), [](const Foreign& foreign) {
        const QGraphicsItem& item = *foreign.item;
        return item.isVisible() == foreign.visible && item.opacity() == foreign.opacity && item.zValue() == foreign.z
            && item.parentItem() == foreign.parent;
    });
}

void SceneWidgetItemIndex::Rebuild()
{
    // A scene without a rectangle of its own grows one over its items'
    // bounds after each change of an item's geometry, a pass over every
    // item: dragging one task among thousands cost a quarter of the frame.
    // No one reads it but to tell a change of everything, which the scene
    // tells as its rectangle, whatever it is.
    if (m_scene.sceneRect() != FixedSceneRect) {
        m_scene.setSceneRect(FixedSceneRect);
    }
    for (const Entry& entry : m_entries) {
        if (entry.own) {
            entry.GetOwn()->m_indexEntry = -1;
        }
    }
    m_entries.clear();
    m_foreign.clear();
    m_dirty.clear();
    m_loose.clear();
    m_restacks.clear();
    m_pending.clear();
    m_left.clear();
    m_dropped = 0;
    m_sceneItems = m_scene.items();
    const auto isOwn = [this](const QGraphicsItem* item) -> GraphicsItem* {
        auto* own = dynamic_cast<GraphicsItem*>(const_cast<QGraphicsItem*>(item));
        return own && own->m_registryIndex >= 0 && &own->GetSceneWidget() == &m_widget ? own : nullptr;
    };
    std::vector<GraphicsItem*> owns;
    owns.reserve(static_cast<std::size_t>(m_sceneItems.size()));
    for (QGraphicsItem* item : std::as_const(m_sceneItems)) {
        if (GraphicsItem* own = isOwn(item)) {
            // Pending ones too: this pass takes them as they are.
            own->m_indexEntry = -1;
            owns.push_back(own);
        } else {
            m_foreign.push_back({item, item->isVisible(), item->opacity(), item->zValue(), item->parentItem()});
        }
    }
    // The top-level items come in the order their subtrees first show in
    // the scene's own pass. Where the items' numbers tell that order, the
    // pass, which sorts all top-level items and reads every item's bounds,
    // is not needed.
    std::vector<GraphicsItem*> numberedTops;
    std::vector<QRectF> numberedBounds;
    const bool numbered = m_foreign.empty() && FindTopLevelsByNumbers(owns, numberedTops, numberedBounds);
    owns = {};
    const std::uint8_t stamp = NextStamp();
    if (numbered) {
        // Plain top-level items of the widget, each found once.
        SpaceRanks(numberedTops.size());
        m_entries.reserve(numberedTops.size() + FewChanges);
        for (std::size_t at = 0; at < numberedTops.size(); ++at) {
            GraphicsItem* own = numberedTops[at];
            Entry entry;
            entry.SetItem(own, own);
            entry.stamp = stamp;
            const int index = static_cast<int>(m_entries.size());
            entry.rank = static_cast<std::int32_t>(index * m_rankSpacing);
            const double z = own->zValue();
            entry.SetZ(z);
            entry.SetBounds(numberedBounds[at]);
            m_topZ = index == 0 ? z : std::max(m_topZ, z);
            m_topRank = entry.rank;
            own->m_indexEntry = index;
            m_entries.push_back(entry);
        }
    }
    const QList<QGraphicsItem*> passed = numbered
        ? QList<QGraphicsItem*>()
        : m_scene.items(Everywhere, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    if (!numbered) {
        SpaceRanks(static_cast<std::size_t>(passed.size()));
    }
    for (QGraphicsItem* found : passed) {
        QGraphicsItem* top = found->topLevelItem();
        GraphicsItem* own = isOwn(top);
        if (own) {
            if (own->m_indexEntry >= 0) {
                continue;
            }
        } else if (!m_entries.empty() && m_entries.back().item == top) {
            // The rest of the subtree of the last item: a subtree comes
            // whole in the scene's order.
            continue;
        }
        Entry entry;
        entry.SetItem(top, own);
        entry.loose = !own || !top->childItems().isEmpty() || (top->flags() & QGraphicsItem::ItemIgnoresTransformations);
        entry.stamp = stamp;
        const int index = static_cast<int>(m_entries.size());
        entry.rank = static_cast<std::int32_t>(index * m_rankSpacing);
        const double z = top->zValue();
        entry.SetZ(z);
        m_topZ = index == 0 ? z : std::max(m_topZ, z);
        m_topRank = entry.rank;
        if (own) {
            own->m_indexEntry = index;
        }
        if (entry.loose) {
            m_loose.push_back(index);
        }
        m_entries.push_back(entry);
    }
    // Grown entry by entry, the list held room for up to twice the items;
    // it keeps room for a few that come.
    if (m_entries.capacity() > m_entries.size() + m_entries.size() / 8 + FewChanges) {
        std::vector<Entry> fitted;
        fitted.reserve(m_entries.size() + FewChanges);
        fitted.assign(m_entries.begin(), m_entries.end());
        m_entries.swap(fitted);
    }
    m_ranksFollowEntries = true;
    m_built = true;
    m_orderStale = false;
    m_columns = 0;
    m_rows = 0;
    PlaceAll(numbered);
}

bool SceneWidgetItemIndex::FindTopLevelsByNumbers(
    const std::vector<GraphicsItem*>& items, std::vector<GraphicsItem*>& found, std::vector<QRectF>& bounds) const
{
    if (!m_ordersKnown) {
        return false;
    }
    struct Numbered {
        double z = 0.0;
        std::uint32_t order = UnknownOrder;
        GraphicsItem* item = nullptr;
    };
    std::vector<Numbered> numbered;
    numbered.reserve(items.size());
    for (GraphicsItem* item : items) {
        // The scene stacks children, items of fixed size and items stacked
        // behind by more than their z values and numbers.
        if (item->m_indexOrder < FirstOrder || item->parentItem()
            || (item->flags() & (QGraphicsItem::ItemIgnoresTransformations | QGraphicsItem::ItemStacksBehindParent))) {
            return false;
        }
        const double z = item->zValue();
        if (std::isnan(z)) {
            return false;
        }
        numbered.push_back({z, item->m_indexOrder, item});
    }
    const auto below = [](const Numbered& a, const Numbered& b) {
        return a.z < b.z || (a.z == b.z && a.order < b.order);
    };
    // Items made one kind after another come mostly in order already.
    if (!std::is_sorted(numbered.begin(), numbered.end(), below)) {
        std::sort(numbered.begin(), numbered.end(), below);
    }
    found.clear();
    found.reserve(numbered.size());
    bounds.clear();
    bounds.reserve(numbered.size());
    for (std::size_t index = 0; index < numbered.size(); ++index) {
        GraphicsItem& item = *numbered[index].item;
        if (index > 0 && !below(numbered[index - 1], numbered[index])) {
            return false;
        }
        if (!item.isVisible()) {
            continue;
        }
        const double opacity = item.opacity();
        if (opacity > 0.0 && opacity < AlwaysFoundOpacity) {
            return false;
        }
        if (opacity > 0.0) {
            const QRectF lookupBounds = GetLookupBounds(item);
            if (Everywhere.intersects(lookupBounds)) {
                found.push_back(&item);
                bounds.push_back(lookupBounds);
            }
        }
    }
    return true;
}

void SceneWidgetItemIndex::NumberOrder(GraphicsItem& item)
{
    if (item.scene() != &m_scene || item.parentItem()) {
        item.m_indexOrder = NotTopLevelOrder;
    } else if (item.m_indexOrder == NotTopLevelOrder) {
        if (m_nextOrder == std::numeric_limits<std::uint32_t>::max()) {
            m_ordersKnown = false;
            item.m_indexOrder = UnknownOrder;
        } else {
            item.m_indexOrder = m_nextOrder++;
        }
    }
}

int SceneWidgetItemIndex::CellColumn(double x) const
{
    const double at = (x - m_extent.left()) / m_extent.width() * m_columns;
    return std::clamp(static_cast<int>(std::floor(std::clamp(at, -1.0, m_columns + 1.0))), 0, m_columns - 1);
}

int SceneWidgetItemIndex::CellRow(double y) const
{
    const double at = (y - m_extent.top()) / m_extent.height() * m_rows;
    return std::clamp(static_cast<int>(std::floor(std::clamp(at, -1.0, m_rows + 1.0))), 0, m_rows - 1);
}

void SceneWidgetItemIndex::MakeEntryBounds(Entry& entry, bool lookupBoundsMade)
{
    QRectF rect;
    double reach = 0.0;
    // Only while the geometry waits: once made, the bounds themselves meet
    // fewer look-ups.
    GraphicsItem* own = entry.GetOwn();
    if (own && own->IsGeometryDeferred() && own->IsOnlyMoved() && own->GetScaleFreeBounds(rect, reach)
        && IsFiniteRect(rect) && std::isfinite(reach)) {
        // A reach that rounds up to no finite one would widen the bounds
        // to none a look-up meets.
        const std::uint16_t rounded = RoundUpToReach(std::max(0.0, reach) + own->GetPixelMargin());
        if (std::isfinite(ReachOf(rounded))) {
            entry.scaleFree = true;
            entry.SetBounds(rect.normalized().translated(own->pos()));
            entry.reach = rounded;
            m_maximumReach = std::max(m_maximumReach, ReachOf(rounded));
            return;
        }
    }
    entry.scaleFree = false;
    if (!lookupBoundsMade) {
        entry.SetBounds(GetLookupBounds(*entry.item));
    }
}

bool SceneWidgetItemIndex::Meets(const Entry& entry, const QRectF& rect) const
{
    if (!entry.scaleFree) {
        return rect.intersects(entry.GetBounds());
    }
    const double reach = ReachOf(entry.reach);
    const QRectF pixels = m_widget.GetTransform().mapRect(entry.GetBounds()).adjusted(-reach, -reach, reach, reach);
    return rect.intersects(m_widget.GetInverseTransform().mapRect(pixels));
}

void SceneWidgetItemIndex::PlaceAll(bool lookupBoundsMade)
{
    m_dirty.clear();
    m_boundsStale = false;
    // At a new scale the entries filed by their scale-free parts stay as
    // they are: a zoom step passes over none of their items.
    const bool keepScaleFree = !m_scaleFreeStale && m_columns > 0;
    if (!keepScaleFree) {
        m_maximumReach = 0.0;
    }
    for (Entry& entry : m_entries) {
        entry.dirty = false;
        if (entry.item && !entry.loose && !(keepScaleFree && entry.scaleFree)) {
            MakeEntryBounds(entry, lookupBoundsMade);
        }
    }
    m_scaleFreeStale = false;
    if (m_columns == 0) {
        // A new grid over the items as they are.
        m_cells.clear();
        m_wide.clear();
        QRectF extent;
        int count = 0;
        double widths = 0.0;
        double heights = 0.0;
        for (Entry& entry : m_entries) {
            entry.left = -1;
            const QRectF bounds = entry.GetBounds();
            if (entry.item && !entry.loose && IsFiniteRect(bounds)) {
                extent = count == 0 ? bounds : extent.united(bounds);
                widths += bounds.width();
                heights += bounds.height();
                ++count;
            }
        }
        if (count == 0 || !(extent.width() > 0.0) || !(extent.height() > 0.0)) {
            extent = QRectF(extent.topLeft(), QSizeF(1.0, 1.0));
        }
        m_extent = extent;
        MakeGridShape(count, widths / extent.width(), heights / extent.height());
        const std::size_t blocks = std::max<std::size_t>(1, (m_entries.size() + BlockEntries - 1) / BlockEntries);
        m_cells.assign(blocks, std::vector<CellPlaces>(static_cast<std::size_t>(m_columns) * m_rows));
        PlaceAllInNewCells();
        return;
    }
    // The grid stays. At a new scale most items grow or shrink by a few
    // pixels only and cover the cells they covered: those stay where they
    // are. Where many reach into other cells, taking each out of its cells
    // one by one cost more than filling them all.
    std::vector<int> moved;
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        const Entry& entry = m_entries[index];
        if (!entry.item || entry.loose || entry.hidden || (keepScaleFree && entry.scaleFree)) {
            continue;
        }
        int left = -1;
        int top = -1;
        int right = -1;
        int bottom = -1;
        const bool inCells = FindCells(entry.GetBounds(), left, top, right, bottom);
        const bool same = inCells ? entry.left == left && entry.top == top && entry.right == right && entry.bottom == bottom
                                  : entry.left < 0;
        if (!same) {
            moved.push_back(index);
            if (moved.size() > m_entries.size() / 4) {
                break;
            }
        }
    }
    if (moved.size() <= m_entries.size() / 4) {
        for (int index : moved) {
            Unplace(index);
        }
        PlaceEntries(moved);
        return;
    }
    PlaceAllAgain();
}

void SceneWidgetItemIndex::MakeGridShape(int count, double widths, double heights)
{
    // An item covers about (w * columns + 1) * (h * rows + 1) cells, w and
    // h its share of the extent: for a number of cells, the places of all
    // items in them are fewest where the columns stand to the rows as the
    // items' heights to their widths. Gantt bars that span the plan's
    // dates filed in a square grid took a place in every column.
    const double cells = std::pow(std::floor(std::sqrt(static_cast<double>(count) / ItemsOfCell)), 2.0);
    const double least = 1e-9 * count;
    const double ratio = (std::isfinite(heights) ? heights + least : least) / (std::isfinite(widths) ? widths + least : least);
    const double columns = std::sqrt(std::max(cells, 1.0) * ratio);
    m_columns = std::clamp(static_cast<int>(std::lround(std::clamp(columns, 1.0, double(MaximumCellsOfSide)))), 1, MaximumCellsOfSide);
    m_rows = std::clamp(static_cast<int>(std::lround(std::max(cells, 1.0) / m_columns)), 1, MaximumCellsOfSide);
}

void SceneWidgetItemIndex::CountPlaces(int index, std::vector<int>& counts) const
{
    const Entry& entry = m_entries[index];
    const std::size_t first = BlockOf(index) * GetCellCount();
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    if (!entry.item || entry.loose || entry.hidden || !FindCells(entry.GetBounds(), left, top, right, bottom)) {
        return;
    }
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            ++counts[first + static_cast<std::size_t>(row) * m_columns + column];
        }
    }
}

void SceneWidgetItemIndex::PlaceAllInNewCells()
{
    // Each cell gets the room it needs: grown entry by entry, the cells of
    // ten thousand items held half as much again as their entries.
    std::vector<int> counts(m_cells.size() * GetCellCount(), 0);
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        CountPlaces(index, counts);
    }
    for (std::size_t block = 0; block < m_cells.size(); ++block) {
        for (std::size_t cell = 0; cell < GetCellCount(); ++cell) {
            m_cells[block][cell].reserve(static_cast<std::size_t>(counts[block * GetCellCount() + cell]));
        }
    }
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        Place(index);
    }
}

void SceneWidgetItemIndex::PlaceAllAgain()
{
    // The cells keep their room, as the items at a later scale or after a
    // change of many mostly take the places they took. Those that took
    // places beyond it grew to twice what they held, and those left with
    // far fewer keep room for none: both are fitted.
    m_wide.clear();
    for (std::vector<CellPlaces>& block : m_cells) {
        for (CellPlaces& cell : block) {
            cell.clear();
        }
    }
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        Place(index);
    }
    for (std::vector<CellPlaces>& block : m_cells) {
        for (CellPlaces& cell : block) {
            if (cell.capacity() > cell.size() + cell.size() / SpareRoomShare) {
                cell.shrink_to_fit();
            }
        }
    }
}

bool SceneWidgetItemIndex::FindCells(const QRectF& bounds, int& left, int& top, int& right, int& bottom) const
{
    if (!IsFiniteRect(bounds)) {
        return false;
    }
    left = CellColumn(bounds.left());
    right = CellColumn(bounds.right());
    top = CellRow(bounds.top());
    bottom = CellRow(bounds.bottom());
    return (right - left + 1) * (bottom - top + 1) <= MaximumCellsOfItem;
}

void SceneWidgetItemIndex::Place(int index)
{
    Entry& entry = m_entries[index];
    entry.left = -1;
    if (!entry.item || entry.loose || entry.hidden) {
        return;
    }
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    if (!FindCells(entry.GetBounds(), left, top, right, bottom)) {
        m_wide.push_back(index);
        return;
    }
    entry.left = static_cast<std::int8_t>(left);
    entry.right = static_cast<std::int8_t>(right);
    entry.top = static_cast<std::int8_t>(top);
    entry.bottom = static_cast<std::int8_t>(bottom);
    std::vector<CellPlaces>& block = GetBlock(index);
    const auto place = static_cast<std::uint16_t>(index % BlockEntries);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            block[static_cast<std::size_t>(row) * m_columns + column].push_back(place);
        }
    }
}

SceneWidgetItemIndex::CellUse SceneWidgetItemIndex::GetCellUse() const
{
    CellUse use;
    for (const std::vector<CellPlaces>& block : m_cells) {
        for (const CellPlaces& cell : block) {
            use.places += cell.size();
            use.room += cell.capacity();
        }
    }
    return use;
}

void SceneWidgetItemIndex::PlaceEntries(const std::vector<int>& indices)
{
    // The cells are filled to their room: taking many places one by one,
    // each would grow to twice what it holds. They grow once, by what they
    // take.
    if (m_columns > 0 && indices.size() > FewChanges) {
        if (!indices.empty()) {
            GetBlock(*std::max_element(indices.begin(), indices.end()));
        }
        std::vector<int> added(m_cells.size() * GetCellCount(), 0);
        for (int index : indices) {
            CountPlaces(index, added);
        }
        for (std::size_t block = 0; block < m_cells.size(); ++block) {
            for (std::size_t cell = 0; cell < GetCellCount(); ++cell) {
                CellPlaces& places = m_cells[block][cell];
                const std::size_t needed = places.size() + static_cast<std::size_t>(added[block * GetCellCount() + cell]);
                if (needed > places.capacity()) {
                    places.reserve(needed);
                }
            }
        }
    }
    for (int index : indices) {
        Place(index);
    }
}

void SceneWidgetItemIndex::Unplace(int index)
{
    Entry& entry = m_entries[index];
    const auto drop = [](auto& list, auto value) {
        const auto at = std::find(list.begin(), list.end(), value);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    };
    if (entry.left < 0) {
        drop(m_wide, index);
        return;
    }
    std::vector<CellPlaces>& block = GetBlock(index);
    const auto place = static_cast<std::uint16_t>(index % BlockEntries);
    for (int row = entry.top; row <= entry.bottom; ++row) {
        for (int column = entry.left; column <= entry.right; ++column) {
            drop(block[static_cast<std::size_t>(row) * m_columns + column], place);
        }
    }
    entry.left = -1;
}

void SceneWidgetItemIndex::NoteBoundsChange(GraphicsItem& item)
{
    const int index = item.m_indexEntry;
    if (index < 0 || m_boundsStale || !m_built) {
        return;
    }
    Entry& entry = m_entries[index];
    if (entry.dirty || entry.loose) {
        return;
    }
    if (m_dirty.size() > m_entries.size() / 4) {
        m_boundsStale = true;
        m_scaleFreeStale = true;
        return;
    }
    entry.dirty = true;
    m_dirty.push_back(index);
}

void SceneWidgetItemIndex::Remove(GraphicsItem& item)
{
    // A restack told of it can no longer be followed.
    if (std::any_of(m_restacks.begin(), m_restacks.end(),
            [&item](const Restack& restack) { return restack.item == &item || restack.sibling == &item; })) {
        m_orderStale = true;
    }
    const int index = item.m_indexEntry;
    item.m_indexEntry = -1;
    if (index == PendingEntry) {
        std::erase(m_pending, &item);
    }
    if (item.scene() == &m_scene) {
        NoteLeft(item);
    }
    if (index >= 0) {
        // The scene's list changes as the item leaves it: the next look-up
        // finds it gone.
        Drop(index);
    }
}

double SceneWidgetItemIndex::Entry::GetZ() const
{
    return zLive ? item->zValue() : static_cast<double>(z);
}

void SceneWidgetItemIndex::Entry::SetZ(double value)
{
    z = static_cast<float>(value);
    zLive = !(static_cast<double>(z) == value);
}

void SceneWidgetItemIndex::SpaceRanks(std::size_t count)
{
    const auto share = static_cast<std::int64_t>(std::min<std::size_t>(count + FewChanges, RankRange));
    m_rankSpacing = std::clamp<std::int64_t>(RankRange / share, 2, WidestRankSpacing);
}

QRectF SceneWidgetItemIndex::Entry::GetBounds() const
{
    // The width and height rounded up where the sums fall short: a look-up
    // must meet these bounds wherever it meets the item's.
    const auto extent = [](float from, float to) {
        double size = static_cast<double>(to) - from;
        if (static_cast<double>(from) + size < to) {
            size = std::nextafter(size, std::numeric_limits<double>::infinity());
        }
        return size;
    };
    return QRectF(boundsLeft, boundsTop, extent(boundsLeft, boundsRight), extent(boundsTop, boundsBottom));
}

void SceneWidgetItemIndex::Entry::SetBounds(const QRectF& bounds)
{
    boundsLeft = RoundDownToFloat(bounds.left());
    boundsTop = RoundDownToFloat(bounds.top());
    boundsRight = RoundUpToFloat(bounds.right());
    boundsBottom = RoundUpToFloat(bounds.bottom());
}

GraphicsItem* SceneWidgetItemIndex::Entry::GetOwn() const
{
    return own ? static_cast<GraphicsItem*>(item) : nullptr;
}

std::vector<SceneWidgetItemIndex::CellPlaces>& SceneWidgetItemIndex::GetBlock(int index)
{
    const std::size_t block = BlockOf(index);
    if (block >= m_cells.size()) {
        m_cells.resize(block + 1, std::vector<CellPlaces>(GetCellCount()));
    }
    return m_cells[block];
}

std::uint8_t SceneWidgetItemIndex::NextStamp()
{
    // Once in 255 look-ups the entries are cleared, a pass over them as a
    // look-up over the whole view makes: a wider stamp would take the
    // entries past a cache line.
    if (++m_stamp == 0) {
        for (Entry& entry : m_entries) {
            entry.stamp = 0;
        }
        m_stamp = 1;
    }
    return m_stamp;
}

void SceneWidgetItemIndex::Drop(int index)
{
    // Once the order is to be taken anew, the next look-up makes new cells
    // before it reads any: a scene cleared item by item searched the cells
    // for each.
    if (!m_orderStale) {
        Unplace(index);
    }
    Entry& entry = m_entries[index];
    if (entry.own) {
        entry.GetOwn()->m_indexEntry = -1;
    }
    entry.SetItem(nullptr, nullptr);
    // Entries left behind are passed over on each look-up: many, and a new
    // pass packs them.
    if (++m_dropped > FewChanges && m_dropped > m_entries.size() / 4) {
        m_orderStale = true;
    }
}

void SceneWidgetItemIndex::NoteOrderChange(GraphicsItem& item)
{
    // Made a child, or a top-level item anew, stacked above the others.
    NumberOrder(item);
    // One not yet taken in is taken as it is; one outside the scene is
    // nothing the scene finds.
    if (item.m_indexEntry == PendingEntry || item.scene() != &m_scene) {
        return;
    }
    if (m_orderStale || !m_built || item.m_indexEntry < 0) {
        m_orderStale = true;
        return;
    }
    // A change of its opacity or of flags the order does not read, as an
    // arrow hidden without contents, only decides whether the scene's pass
    // finds it: the entry follows as for a change of visibility.
    Entry& entry = m_entries[item.m_indexEntry];
    const QGraphicsItem::GraphicsItemFlags flags = item.flags();
    const double opacity = item.opacity();
    const bool nearlyTransparent = opacity > 0.0 && opacity < AlwaysFoundOpacity;
    // An entry that reads its item's z value knows no other.
    if (entry.loose || entry.zLive || item.parentItem() || item.zValue() != entry.GetZ() || nearlyTransparent
        || (flags & (QGraphicsItem::ItemIgnoresTransformations | QGraphicsItem::ItemStacksBehindParent))
        || !(flags & QGraphicsItem::ItemSendsGeometryChanges)) {
        m_orderStale = true;
        return;
    }
    const bool found = item.isVisible() && opacity > 0.0;
    if (found == !entry.hidden) {
        return;
    }
    if (found) {
        entry.hidden = false;
        MakeEntryBounds(entry);
        Place(item.m_indexEntry);
    } else {
        Unplace(item.m_indexEntry);
        entry.hidden = true;
    }
}

void SceneWidgetItemIndex::NoteVisibilityChange(GraphicsItem& item)
{
    if (item.m_indexEntry == PendingEntry || item.scene() != &m_scene || m_orderStale || !m_built) {
        return;
    }
    const int index = item.m_indexEntry;
    if (index < 0) {
        // A child of an item looked at whole is found as it is then; any
        // other item may now be found where the order holds no place for it.
        const auto* top = dynamic_cast<const GraphicsItem*>(item.topLevelItem());
        if (top == &item || !top || top->m_indexEntry < 0 || !m_entries[top->m_indexEntry].loose) {
            m_orderStale = true;
        }
        return;
    }
    Entry& entry = m_entries[index];
    if (entry.loose) {
        return;
    }
    const bool shown = IsFoundByScene(item);
    if (shown != entry.hidden) {
        return;
    }
    if (shown) {
        entry.hidden = false;
        MakeEntryBounds(entry);
        Place(index);
    } else {
        Unplace(index);
        entry.hidden = true;
    }
}

void SceneWidgetItemIndex::NoteSceneChange(GraphicsItem& item)
{
    // Come into the scene, the item stands above the others of its z value.
    item.m_indexOrder = NotTopLevelOrder;
    NumberOrder(item);
    if (item.scene() == &m_scene) {
        if (item.m_indexEntry >= 0 || m_pending.size() >= FewChanges) {
            m_orderStale = true;
        } else if (item.m_indexEntry != PendingEntry) {
            item.m_indexEntry = PendingEntry;
            m_pending.push_back(&item);
        }
        return;
    }
    // Gone from the scene: what it stood for goes with it; back, it stands
    // on top as a new item.
    NoteLeft(item);
    Remove(item);
}

void SceneWidgetItemIndex::NoteLeft(const GraphicsItem& item)
{
    // Its address may come back as another item's.
    if (!m_built || m_orderStale) {
        return;
    }
    if (m_left.size() >= FewChanges) {
        m_orderStale = true;
    } else {
        m_left.push_back(&item);
    }
}

void SceneWidgetItemIndex::NoteChildAdded(GraphicsItem& item)
{
    if (item.m_indexEntry >= 0 && !m_entries[item.m_indexEntry].loose) {
        MakeLoose(item);
    }
}

void SceneWidgetItemIndex::NoteStackedBefore(const QGraphicsItem& item, const QGraphicsItem& sibling)
{
    if (&item == &sibling || item.scene() != &m_scene) {
        return;
    }
    // Only items of the widget tell when they go.
    const auto isOwn = [this](const QGraphicsItem& one) {
        const auto* own = dynamic_cast<const GraphicsItem*>(&one);
        return own && own->m_registryIndex >= 0 && &own->GetSceneWidget() == &m_widget;
    };
    if (!item.parentItem() && !sibling.parentItem()) {
        // The scene moves it below the sibling where it stood above: from
        // then on only the scene's pass tells its place.
        const auto* own = dynamic_cast<const GraphicsItem*>(&item);
        const auto* ownSibling = dynamic_cast<const GraphicsItem*>(&sibling);
        if (own && !(ownSibling && own->m_indexOrder >= FirstOrder && ownSibling->m_indexOrder >= FirstOrder
                && own->m_indexOrder < ownSibling->m_indexOrder)) {
            const_cast<GraphicsItem*>(own)->m_indexOrder = UnknownOrder;
        }
    }
    if (!isOwn(item) || !isOwn(sibling) || m_restacks.size() >= FewChanges) {
        m_orderStale = true;
        return;
    }
    m_restacks.push_back({&item, &sibling});
}

int SceneWidgetItemIndex::FindEntry(const QGraphicsItem& item) const
{
    if (const auto* own = dynamic_cast<const GraphicsItem*>(&item); own && &own->GetSceneWidget() == &m_widget) {
        return own->m_indexEntry >= 0 && m_entries[own->m_indexEntry].item == &item ? own->m_indexEntry : -1;
    }
    for (int index : m_loose) {
        if (m_entries[index].item == &item) {
            return index;
        }
    }
    return -1;
}

bool SceneWidgetItemIndex::MakeLoose(QGraphicsItem& top)
{
    if (const auto* own = dynamic_cast<const GraphicsItem*>(&top); own && own->m_indexEntry == PendingEntry) {
        // Taken in after its children, as one with children.
        return true;
    }
    const int index = FindEntry(top);
    if (index < 0) {
        // Without a place in the order: fine while the scene finds nothing
        // of it.
        return !top.isVisible() || top.opacity() <= 0.0;
    }
    Entry& entry = m_entries[index];
    if (!entry.loose) {
        Unplace(index);
        entry.loose = true;
        entry.hidden = false;
        m_loose.push_back(index);
    }
    return true;
}

void SceneWidgetItemIndex::Renumber()
{
    std::vector<int> order;
    order.reserve(m_entries.size());
    for (int index = 0; index < static_cast<int>(m_entries.size()); ++index) {
        order.push_back(index);
    }
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return m_entries[a].rank < m_entries[b].rank; });
    SpaceRanks(m_entries.size());
    std::int64_t rank = 0;
    for (int index : order) {
        m_entries[index].rank = static_cast<std::int32_t>(rank);
        rank += m_rankSpacing;
    }
    m_topRank = rank - m_rankSpacing;
}

std::int64_t SceneWidgetItemIndex::RankBetween(std::int64_t lower, std::optional<std::int64_t> upper)
{
    // Beyond what a rank holds: no room either.
    const auto fitting = [](std::int64_t rank) {
        return rank >= std::numeric_limits<std::int32_t>::min() && rank <= std::numeric_limits<std::int32_t>::max()
            ? rank
            : std::numeric_limits<std::int64_t>::min();
    };
    if (!upper) {
        return fitting(lower + m_rankSpacing);
    }
    if (*upper - lower >= 2) {
        return fitting(lower + (*upper - lower) / 2);
    }
    return std::numeric_limits<std::int64_t>::min();
}

void SceneWidgetItemIndex::AddEntry(QGraphicsItem& item, GraphicsItem* own)
{
    const double z = item.zValue();
    // The scene stacks a new top-level item above every other of its z.
    const auto findRank = [&]() -> std::int64_t {
        if (m_entries.empty()) {
            return 0;
        }
        if (z >= m_topZ) {
            return RankBetween(m_topRank, std::nullopt);
        }
        std::optional<std::int64_t> lower;
        std::optional<std::int64_t> upper;
        for (const Entry& entry : m_entries) {
            if (!entry.item) {
                continue;
            }
            if (entry.GetZ() <= z) {
                lower = std::max<std::int64_t>(lower.value_or(entry.rank), entry.rank);
            } else {
                upper = std::min<std::int64_t>(upper.value_or(entry.rank), entry.rank);
            }
        }
        return RankBetween(lower.value_or(upper.value_or(0) - 2 * m_rankSpacing), upper);
    };
    std::int64_t rank = findRank();
    if (rank == std::numeric_limits<std::int64_t>::min()) {
        Renumber();
        rank = findRank();
    }
    Entry entry;
    entry.SetItem(&item, own);
    entry.loose = !own || !item.childItems().isEmpty() || (item.flags() & QGraphicsItem::ItemIgnoresTransformations);
    entry.rank = static_cast<std::int32_t>(rank);
    entry.SetZ(z);
    const int index = static_cast<int>(m_entries.size());
    if (own) {
        own->m_indexEntry = index;
    }
    if (z >= m_topZ || m_entries.empty()) {
        m_topZ = z;
    }
    m_topRank = std::max(m_topRank, rank);
    m_entries.push_back(entry);
    m_ranksFollowEntries = m_ranksFollowEntries && rank == m_topRank;
    if (entry.loose) {
        m_loose.push_back(index);
    } else {
        MakeEntryBounds(m_entries[index]);
        Place(index);
    }
}

bool SceneWidgetItemIndex::FollowMembership()
{
    // Items of other kinds tell nothing: one that goes and one that comes
    // at the same address look like none.
    if (!m_foreign.empty()) {
        return false;
    }
    const QList<QGraphicsItem*> now = m_scene.items();
    // The scene's list tells which items are there, not in which order
    // they came (it sorts them as it drops one): compared as sets.
    std::vector<QGraphicsItem*> before(m_sceneItems.begin(), m_sceneItems.end());
    std::vector<QGraphicsItem*> after(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::vector<QGraphicsItem*> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    if (added.size() > FewChanges) {
        return false;
    }
    // An item of the widget that left, where one stands now at its address
    // the scene's list does not show as new: it must be one that came since.
    std::vector<const QGraphicsItem*> left;
    left.swap(m_left);
    for (const QGraphicsItem* item : left) {
        if (std::binary_search(after.begin(), after.end(), item)) {
            const auto* own = dynamic_cast<const GraphicsItem*>(item);
            if (!own || own->m_indexEntry != PendingEntry) {
                return false;
            }
        }
    }
    for (QGraphicsItem* item : added) {
        auto* own = dynamic_cast<GraphicsItem*>(item);
        if (!own || own->m_registryIndex < 0 || &own->GetSceneWidget() != &m_widget || own->m_indexEntry >= 0) {
            return false;
        }
        if (own->m_indexEntry == PendingEntry) {
            // Taken in below, in the order the items came.
            continue;
        }
        // Came with its parent, untold: only a child can be taken in
        // without knowing when it came.
        QGraphicsItem* top = item->topLevelItem();
        if (top == item || !MakeLoose(*top)) {
            return false;
        }
    }
    m_sceneItems = now;
    std::vector<GraphicsItem*> pending;
    pending.swap(m_pending);
    for (GraphicsItem* item : pending) {
        if (item->m_indexEntry == PendingEntry) {
            item->m_indexEntry = -1;
            if (!TakeNewItem(*item, item)) {
                return false;
            }
        }
    }
    return true;
}

bool SceneWidgetItemIndex::TakeNewItem(QGraphicsItem& item, GraphicsItem* own)
{
    if (QGraphicsItem* top = item.topLevelItem(); top != &item) {
        // A child: its top-level item is looked at whole from now on.
        return MakeLoose(*top);
    }
    // As the scene's pass would find it: an item hidden now tells when it
    // is shown, and is then taken in by a new pass.
    const bool loose = !own || !item.childItems().isEmpty();
    if (item.isVisible() && item.opacity() > 0.0 && (loose || IsFoundByScene(item))) {
        AddEntry(item, own);
    }
    return true;
}

bool SceneWidgetItemIndex::FollowRestacks()
{
    std::vector<Restack> restacks;
    restacks.swap(m_restacks);
    for (const Restack& restack : restacks) {
        const int index = FindEntry(*restack.item);
        if (index < 0) {
            // Not found by the scene: a new pass takes it when it is.
            continue;
        }
        const int siblingIndex = FindEntry(*restack.sibling);
        if (siblingIndex < 0 || restack.item->parentItem() || restack.sibling->parentItem()) {
            return false;
        }
        Entry& entry = m_entries[index];
        const Entry& sibling = m_entries[siblingIndex];
        // The scene moves the item only where it stood above the sibling;
        // with another z value its place depends on what the index does not
        // know.
        if (entry.GetZ() != sibling.GetZ()) {
            return false;
        }
        if (entry.rank < sibling.rank) {
            continue;
        }
        // Just below the sibling.
        const auto findRank = [&]() -> std::int64_t {
            std::optional<std::int64_t> lower;
            for (int other = 0; other < static_cast<int>(m_entries.size()); ++other) {
                const Entry& candidate = m_entries[other];
                if (other != index && candidate.item && candidate.rank < sibling.rank) {
                    lower = std::max<std::int64_t>(lower.value_or(candidate.rank), candidate.rank);
                }
            }
            return RankBetween(lower.value_or(sibling.rank - 2 * m_rankSpacing), sibling.rank);
        };
        std::int64_t rank = findRank();
        if (rank == std::numeric_limits<std::int64_t>::min()) {
            Renumber();
            rank = findRank();
        }
        entry.rank = static_cast<std::int32_t>(rank);
        m_ranksFollowEntries = false;
    }
    return true;
}

bool SceneWidgetItemIndex::FollowChanges()
{
    if (!m_built || m_orderStale) {
        return false;
    }
    if (!m_scene.items().isSharedWith(m_sceneItems) && !FollowMembership()) {
        return false;
    }
    if (!m_restacks.empty() && !FollowRestacks()) {
        return false;
    }
    return IsCurrent();
}

void SceneWidgetItemIndex::RefreshDirty()
{
    std::vector<int> refreshed;
    refreshed.reserve(m_dirty.size());
    for (int index : m_dirty) {
        Entry& entry = m_entries[index];
        entry.dirty = false;
        if (!entry.item) {
            continue;
        }
        Unplace(index);
        MakeEntryBounds(entry);
        refreshed.push_back(index);
    }
    std::vector<int>().swap(m_dirty);
    PlaceEntries(refreshed);
}

void SceneWidgetItemIndex::AddLoose(const Entry& entry, const QRectF& rect, VisitFunction visit, void* visitor) const
{
    // The subtree is found whole before any of it is visited: a visit
    // may change an item's children.
    std::vector<Found> found;
    std::vector<QGraphicsItem*> pending {entry.item};
    while (!pending.empty()) {
        QGraphicsItem* item = pending.back();
        pending.pop_back();
        if (!item->isVisible()) {
            continue;
        }
        if (IsFoundByScene(*item)) {
            const QRectF bounds = GetLookupBounds(*item);
            if (rect.intersects(bounds)) {
                found.push_back({item, dynamic_cast<const GraphicsItem*>(item), bounds});
            }
        }
        for (QGraphicsItem* child : item->childItems()) {
            pending.push_back(child);
        }
    }
    for (Found& one : found) {
        visit(visitor, one);
    }
}

bool SceneWidgetItemIndex::CoversMostCells(const QRectF& rect) const
{
    if (m_columns == 0 || !IsFiniteRect(rect)) {
        return false;
    }
    const std::int64_t columns = CellColumn(rect.right()) - CellColumn(rect.left()) + 1;
    const std::int64_t rows = CellRow(rect.bottom()) - CellRow(rect.top()) + 1;
    return 2 * columns * rows >= static_cast<std::int64_t>(m_columns) * m_rows;
}

void SceneWidgetItemIndex::FindAllMeeting(const QRectF& rect, VisitFunction visit, void* visitor) const
{
    std::vector<int> order(m_entries.size());
    for (std::size_t index = 0; index < order.size(); ++index) {
        order[index] = static_cast<int>(index);
    }
    if (!m_ranksFollowEntries) {
        std::sort(order.begin(), order.end(), [this](int a, int b) { return m_entries[a].rank < m_entries[b].rank; });
    }
    for (int index : order) {
        const Entry& entry = m_entries[index];
        if (!entry.item) {
            continue;
        }
        if (entry.loose) {
            AddLoose(entry, rect, visit, visitor);
            continue;
        }
        if (entry.hidden) {
            continue;
        }
        Found found {entry.item, entry.GetOwn(), GetLookupBounds(*entry.item)};
        if (rect.intersects(found.bounds)) {
            visit(visitor, found);
        }
    }
}

void SceneWidgetItemIndex::PlaceDue()
{
    // As the next look-up would.
    if (!m_boundsStale || !IsUsable()) {
        return;
    }
    if (!IsCurrent() && !FollowChanges()) {
        Rebuild();
    } else {
        PlaceAll();
    }
}

void SceneWidgetItemIndex::FindItems(const QRectF& rect, std::vector<Found>& found)
{
    found.clear();
    VisitItems(rect, [&found](Found& one) { found.push_back(one); });
}

void SceneWidgetItemIndex::VisitFound(const QRectF& rect, VisitFunction visit, void* visitor)
{
    // What a visit changes of the index leaves the entries where they are
    // (see the header); a look-up may not.
    HL_ASSERT(!m_visiting);
    m_visiting = true;
    const auto visited = qScopeGuard([this] { m_visiting = false; });
    if (!IsCurrent() && !FollowChanges()) {
        Rebuild();
    } else if (m_boundsStale) {
        // A look-up over most of the grid at a new scale, as the first
        // frame of a zoom step over much of the scene, meets most items
        // anyway: they are tested one by one, and the grid waits for a
        // look-up that meets few.
        if (CoversMostCells(rect)) {
            FindAllMeeting(rect, visit, visitor);
            return;
        }
        PlaceAll();
    } else {
        RefreshDirty();
    }
    const std::uint8_t stamp = NextStamp();
    std::vector<int> candidates;
    const auto take = [&](int index) {
        Entry& entry = m_entries[index];
        if (entry.stamp != stamp) {
            entry.stamp = stamp;
            if (entry.item && Meets(entry, rect)) {
                candidates.push_back(index);
            }
        }
    };
    if (m_columns > 0) {
        // Clamped: items moved beyond the grid's extent stand in its edge
        // cells. Those filed by their scale-free parts reach into the rect
        // from as far as the largest reach.
        QRectF cells = rect;
        if (m_maximumReach > 0.0) {
            const double reach = m_maximumReach;
            const QRectF pixels = m_widget.GetTransform().mapRect(rect).adjusted(-reach, -reach, reach, reach);
            cells = cells.united(m_widget.GetInverseTransform().mapRect(pixels));
        }
        const int left = CellColumn(cells.left());
        const int right = CellColumn(cells.right());
        const int top = CellRow(cells.top());
        const int bottom = CellRow(cells.bottom());
        for (std::size_t block = 0; block < m_cells.size(); ++block) {
            const int first = static_cast<int>(block * BlockEntries);
            const std::vector<CellPlaces>& cellsOfBlock = m_cells[block];
            for (int row = top; row <= bottom; ++row) {
                for (int column = left; column <= right; ++column) {
                    for (const std::uint16_t place : cellsOfBlock[static_cast<std::size_t>(row) * m_columns + column]) {
                        take(first + place);
                    }
                }
            }
        }
    }
    for (int index : m_wide) {
        take(index);
    }
    for (int index : m_loose) {
        if (m_entries[index].item) {
            m_entries[index].stamp = stamp;
            candidates.push_back(index);
        }
    }
    if (m_ranksFollowEntries) {
        std::sort(candidates.begin(), candidates.end());
    } else {
        std::sort(candidates.begin(), candidates.end(),
            [this](int a, int b) { return m_entries[a].rank < m_entries[b].rank; });
    }
    for (int index : candidates) {
        const Entry& entry = m_entries[index];
        if (entry.loose) {
            AddLoose(entry, rect, visit, visitor);
        } else {
            // Its bounds as the scene has them now: the entry's, rounded
            // out or scale-free, may meet rect where these do not.
            Found found {entry.item, entry.GetOwn(), GetLookupBounds(*entry.item)};
            if (rect.intersects(found.bounds)) {
                visit(visitor, found);
            }
        }
    }
}

} // namespace hl::gui
