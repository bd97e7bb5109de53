#pragma once

#include <QList>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace hl::gui {

class GraphicsItem;
class SceneWidget;

// A grid over the scene bounds of the items a scene widget shows, for a
// scene without an index of its own: a frame then looks up only the items
// in view instead of passing over every item of the scene.
//
// The stacking order is the scene's, taken anew whenever it may have
// changed otherwise than the index can follow: an item of the widget changed
// its z value or parent, or many items came or left. Of a scene of plain
// top-level items of the widget it is told by their z values and the order
// they came in, as the scene stacks them; else by one pass over the scene. A few items that come or go, and items of the widget shown or
// hidden, change only the cells they cover: a new top-level item stands
// above those of its z value, as the scene stacks it. Items restacked among
// themselves (stackBefore) tell no one: whoever does so calls
// NoteStackedBefore, or NoteOrderChange. Items of the widget without
// children tell their moves and changes of bounds and are kept in the grid;
// every other top-level item (other kinds of items, items with children) is
// looked at on each look-up, as the scene would.
class SceneWidgetItemIndex {
public:
    struct Found {
        QGraphicsItem* item = nullptr;
        // The same item where it is one of the widget's.
        const GraphicsItem* graphicsItem = nullptr;
        QRectF bounds;
    };

    // An item's bounds in the scene as the scene compares them with a
    // rectangle it looks items up in: a line without width or height still
    // meets it.
    static QRectF GetLookupBounds(const QGraphicsItem& item);

    SceneWidgetItemIndex(QGraphicsScene& scene, const SceneWidget& widget);
    ~SceneWidgetItemIndex();
    SceneWidgetItemIndex(const SceneWidgetItemIndex&) = delete;
    SceneWidgetItemIndex& operator=(const SceneWidgetItemIndex&) = delete;

    // Whether the index answers for the scene: only while the scene keeps
    // no index of its own.
    bool IsUsable() const;
    // The visible items whose bounds meet rect, as the scene's look-up by
    // bounding rectangles finds them, in ascending stacking order.
    void FindItems(const QRectF& rect, std::vector<Found>& found);
    // The same items, in the same order, each handed to visit(Found&) as it
    // is found rather than listed: a look-up over thousands of items needs
    // no list as long. A visit may change items (their geometry, bounds,
    // visibility) but not look items up in the index again.
    template <typename Visit>
    void VisitItems(const QRectF& rect, Visit&& visit)
    {
        VisitFound(
            rect, [](void* visitor, Found& found) { (*static_cast<std::remove_reference_t<Visit>*>(visitor))(found); },
            const_cast<void*>(static_cast<const void*>(&visit)));
    }

    // The item's bounds in the scene may have changed.
    void NoteBoundsChange(GraphicsItem& item);
    // The bounds of many items changed at once, as at a new scale.
    void NoteAllBoundsChanged() { m_boundsStale = true; }
    // Something that decides the order or whether the scene finds an item
    // at all changed.
    void NoteOrderChange()
    {
        m_orderStale = true;
        m_ordersKnown = false;
    }
    // The same, of the item: only where the index holds it already.
    void NoteOrderChange(GraphicsItem& item);
    // The item was shown or hidden.
    void NoteVisibilityChange(GraphicsItem& item);
    // The item entered or left a scene.
    void NoteSceneChange(GraphicsItem& item);
    // The item has a new child.
    void NoteChildAdded(GraphicsItem& item);
    // item was stacked before its sibling (QGraphicsItem::stackBefore).
    void NoteStackedBefore(const QGraphicsItem& item, const QGraphicsItem& sibling);
    // The item leaves the widget.
    void Remove(GraphicsItem& item);
    // The places of items in the grid's cells, and the room the cells keep
    // for them.
    struct CellUse {
        std::size_t places = 0;
        std::size_t room = 0;
    };
    CellUse GetCellUse() const;
    // Whether a look-up would first place items whose bounds changed at a
    // new scale, and that placing done now, between frames.
    bool IsPlacingDue() const { return m_boundsStale; }
    void PlaceDue();

private:
    // Ten thousands of them: kept to five eighths of a cache line.
    struct Entry {
        QGraphicsItem* item = nullptr;
        // The bounds the entry is filed by, rounded out to floats: they
        // pick the items whose bounds a look-up then tests as the scene has
        // them, not kept here.
        float boundsLeft = 0.0f;
        float boundsTop = 0.0f;
        float boundsRight = 0.0f;
        float boundsBottom = 0.0f;
        // Place in the stacking order: the higher, the later drawn.
        std::int32_t rank = 0;
        // The item's z value as the order was taken, where a float holds
        // it (see zLive).
        float z = 0.0f;
        // See scaleFree. The upper half of a float's bits, rounded up: it
        // only picks the items whose bounds a look-up then tests as the
        // scene has them.
        std::uint16_t reach = 0;
        // The last look-up that met the entry; a byte, as NextStamp clears
        // them all once in 255 look-ups.
        std::uint8_t stamp = 0;
        // Cells covered, inclusive; left < 0 where the item is not in the
        // grid. The grid has at most MaximumCellsOfSide (128) a side.
        std::int8_t left = -1;
        std::int8_t top = -1;
        std::int8_t right = -1;
        std::int8_t bottom = -1;
        // The item is one of the widget's.
        bool own : 1 = false;
        // Looked at on each look-up rather than kept in the grid.
        bool loose : 1 = false;
        bool dirty : 1 = false;
        // Hidden since the order was taken: out of the cells, but keeping
        // its place in the order.
        bool hidden : 1 = false;
        // Filed by the part of its bounds that stays at every scale: its
        // bounds reach this many pixels past that part.
        bool scaleFree : 1 = false;
        // The z value is read from the item: a float does not hold it. Any
        // change of its order then takes the order anew.
        bool zLive : 1 = false;

        // The item where it is one of the widget's.
        GraphicsItem* GetOwn() const;
        // Its right and bottom edges not below those kept.
        QRectF GetBounds() const;
        // Rounded out: the rectangle kept holds the one given.
        void SetBounds(const QRectF& bounds);
        double GetZ() const;
        void SetZ(double value);
        void SetItem(QGraphicsItem* top, GraphicsItem* ownItem)
        {
            item = top;
            own = ownItem != nullptr;
        }
    };
    static_assert(sizeof(Entry) <= 40);
    struct Restack {
        const QGraphicsItem* item = nullptr;
        const QGraphicsItem* sibling = nullptr;
    };
    // Of an item of another kind, what would change the scene's order or
    // what it finds, unseen by the index.
    struct Foreign {
        QGraphicsItem* item = nullptr;
        bool visible = false;
        double opacity = 1.0;
        double z = 0.0;
        QGraphicsItem* parent = nullptr;
    };

    using VisitFunction = void (*)(void* visitor, Found& found);
    void VisitFound(const QRectF& rect, VisitFunction visit, void* visitor);
    bool IsCurrent() const;
    // Follows the items that came or left and the restacks told since the
    // last look-up; false where only a new pass over the scene can tell the
    // order.
    bool FollowChanges();
    bool FollowMembership();
    // Takes in an item that came: false where the order cannot tell it.
    bool TakeNewItem(QGraphicsItem& item, GraphicsItem* own);
    bool FollowRestacks();
    // The item's entry, -1 where it has none.
    int FindEntry(const QGraphicsItem& item) const;
    // A new top-level item, stacked above the items of its z value.
    void AddEntry(QGraphicsItem& item, GraphicsItem* own);
    bool MakeLoose(QGraphicsItem& top);
    void Drop(int index);
    void NoteLeft(const GraphicsItem& item);
    // A rank between the two, numbering all ranks anew where there is no
    // room between them.
    std::int64_t RankBetween(std::int64_t lower, std::optional<std::int64_t> upper);
    void Renumber();
    // Ranks of a new numbering of so many entries.
    void SpaceRanks(std::size_t count);
    void Rebuild();
    // The item's number in the order it came into the scene as a top-level
    // item, or that it is none.
    void NumberOrder(GraphicsItem& item);
    // Of a scene of the widget's top-level items alone, whose numbers are
    // all known: those the scene's pass would find, in its order, with
    // their bounds as a look-up reads them, without the pass. False where
    // the numbers cannot tell.
    bool FindTopLevelsByNumbers(
        const std::vector<GraphicsItem*>& items, std::vector<GraphicsItem*>& found, std::vector<QRectF>& bounds) const;
    // lookupBoundsMade: the entries hold their items' bounds as a look-up
    // reads them, just made.
    void PlaceAll(bool lookupBoundsMade = false);
    // The columns and rows of a new grid over count items, whose widths and
    // heights add up to these shares of the extent.
    void MakeGridShape(int count, double widths, double heights);
    // Places every entry in a grid of cells just made.
    void PlaceAllInNewCells();
    // Places every entry again in the cells, fitted to their places after.
    void PlaceAllAgain();
    // The cells the bounds cover, inclusive; false where they stay out of
    // the grid, looked at on each look-up.
    bool FindCells(const QRectF& bounds, int& left, int& top, int& right, int& bottom) const;
    // Adds one to the count of each cell the entry takes a place in, of
    // its block.
    void CountPlaces(int index, std::vector<int>& counts) const;
    void Place(int index);
    // Places the entries, none of them in the cells.
    void PlaceEntries(const std::vector<int>& indices);
    void Unplace(int index);
    void RefreshDirty();
    // The bounds the entry is filed by: the scale-free part where its
    // item's geometry waits, else its bounds.
    void MakeEntryBounds(Entry& entry, bool lookupBoundsMade = false);
    // Whether the entry's bounds at the current scale meet rect.
    bool Meets(const Entry& entry, const QRectF& rect) const;
    int CellColumn(double x) const;
    int CellRow(double y) const;
    // Whether rect spans half the cells of the grid or more.
    bool CoversMostCells(const QRectF& rect) const;
    // A stamp no entry holds yet.
    std::uint8_t NextStamp();
    // VisitFound by testing every entry's bounds as they are now, without
    // the grid.
    void FindAllMeeting(const QRectF& rect, VisitFunction visit, void* visitor) const;
    // Visits the items of the loose top-level item's subtree that meet rect.
    void AddLoose(const Entry& entry, const QRectF& rect, VisitFunction visit, void* visitor) const;

    QGraphicsScene& m_scene;
    const SceneWidget& m_widget;
    // The scene's list of items at the last pass: while the scene's is the
    // same list, no item came or left.
    QList<QGraphicsItem*> m_sceneItems;
    bool m_built = false;
    bool m_orderStale = true;
    bool m_boundsStale = true;
    // In stacking order of the top-level items.
    std::vector<Entry> m_entries;
    std::vector<Foreign> m_foreign;
    std::vector<int> m_dirty;
    std::vector<int> m_loose;
    // Items too large for the grid, looked at on each look-up.
    std::vector<int> m_wide;
    // The cells hold entries by their places in blocks of 65,536 entries,
    // two bytes each: the cells of the long lines of ten thousand tasks
    // took as much room as their entries. By block, then by cell.
    static constexpr int BlockEntries = 1 << 16;
    using CellPlaces = std::vector<std::uint16_t>;
    static std::size_t BlockOf(int index) { return static_cast<std::size_t>(index) / BlockEntries; }
    std::size_t GetCellCount() const { return static_cast<std::size_t>(m_columns) * m_rows; }
    // The cells of the entry's block, made where there were none.
    std::vector<CellPlaces>& GetBlock(int index);
    std::vector<std::vector<CellPlaces>> m_cells;
    std::vector<Restack> m_restacks;
    // Items of the widget that entered the scene since the last look-up,
    // in the order they came.
    std::vector<GraphicsItem*> m_pending;
    // Items of the widget that left the scene since the last look-up.
    std::vector<const QGraphicsItem*> m_left;
    // Entries dropped since the last pass.
    std::size_t m_dropped = 0;
    // The highest z value and rank of the entries: at least, where items
    // left since.
    double m_topZ = 0.0;
    std::int64_t m_topRank = 0;
    // Between the ranks of a new numbering: a rank takes 32 bits.
    std::int64_t m_rankSpacing = std::int64_t {1} << 24;
    // No entry came or moved in the order since the last pass: the ranks
    // ascend with the entries.
    bool m_ranksFollowEntries = true;
    int m_columns = 0;
    int m_rows = 0;
    QRectF m_extent;
    // The largest reach of an entry filed by its scale-free part, since the
    // entries were last all filed.
    double m_maximumReach = 0.0;
    // Entries filed by their scale-free parts whose parts may have changed.
    bool m_scaleFreeStale = true;
    std::uint8_t m_stamp = 0;
    // Items are being visited: no look-up may start.
    bool m_visiting = false;
    // The next number of an item of the widget that becomes a top-level
    // item of the scene: at equal z values, the scene stacks the later one
    // above. Known while no item was restacked untold.
    std::uint32_t m_nextOrder = 2;
    bool m_ordersKnown = true;
};

} // namespace hl::gui
