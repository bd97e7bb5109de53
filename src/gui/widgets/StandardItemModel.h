#pragma once

// The table model behind every grid: a flat row-major grid of optional
// items, one optional header item per column and per row, and a row
// hierarchy kept in the column-0 items. The model owns every item.

#include "gui/widgets/ItemChildLists.h"
#include "gui/widgets/PlainCellKinds.h"
#include "gui/widgets/PlainCellPlaces.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::gui {

class StandardItem;
struct HierarchyItem;

class StandardItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Selectable, editable, user-checkable and enabled.
    static constexpr int DefaultFlags = 51;

    explicit StandardItemModel(QObject* parent = nullptr);
    ~StandardItemModel() override;

    // Null outside the grid or for a cell without item; a plain cell (see
    // SetPlainCell) gets its item here, holding what the cell held.
    StandardItem* GetItem(int row, int column) const;
    StandardItem* GetItem(const QModelIndex& index) const;
    // The item as it is, null for a plain cell too: for hints that must not
    // make items.
    StandardItem* FindItem(int row, int column) const;
    // A cell without an item that shows the value under the edit role with
    // the flags and the values of the shared set (ShareValues, 0 for none),
    // as an item given just these would, quietly. Grids of thousands of rows
    // hold most of their cells so, without an item each. For a cell that has
    // an item, the item takes them, and a cell of column 0, whose items hold
    // the rows' hierarchy, gets one; a cell outside the grid is left.
    void SetPlainCell(int row, int column, const QVariant& value, int flags, int sharedSet);
    // Whether the cell holds an item or a plain cell.
    bool HasCell(int row, int column) const;
    // The cell's value under the role, as data() reads it; makes no item.
    QVariant GetCellData(int row, int column, int role) const;
    // The value stored for the role, as StandardItem::FindData finds it
    // (an outline cell's text alone), null for none; makes no item. Valid
    // until the cell changes.
    const QVariant* FindCellData(int row, int column, int role) const;
    // A plain cell as it is stored: the number of its kind and its value.
    // Every role but the display and edit roles, and the flags, depend on
    // the kind alone, which cells of the same flags and shared set have
    // alike. Kind 0 and no value for a cell that holds an item or nothing.
    // Valid until the cell changes.
    struct PlainCellValue {
        int kind = 0;
        const QVariant* value = nullptr;
    };
    PlainCellValue FindPlainCellValue(int row, int column) const;
    // A copy of the cell's item outside the model, as StandardItem::Clone
    // makes it, also of a plain cell, which stays plain; null for a cell
    // that holds neither.
    StandardItem* CloneCell(int row, int column) const;
    // Grows the grid to hold the cell and takes ownership of the item; the
    // item that was there is deleted.
    void SetItem(int row, int column, StandardItem* item);

    StandardItem* GetHorizontalHeaderItem(int column) const;
    StandardItem* GetVerticalHeaderItem(int row) const;
    void SetHorizontalHeaderItem(int column, StandardItem* item);
    void SetVerticalHeaderItem(int row, StandardItem* item);
    void SetHorizontalHeaderLabels(const QStringList& labels);

    // The parent of the first-level rows; never in the grid.
    StandardItem* GetRootItem() const { return m_rootItem; }
    int GetDefaultFlags() const { return m_defaultFlags; }
    // The flags of the column's cells that set none of their own, those
    // without an item too; -1 for the model's default flags again. A column
    // of thousands of rows that takes no edits holds no item per row.
    void SetColumnFlags(int column, int flags);
    // The model's default flags outside the columns.
    int GetDefaultFlags(int column) const;
    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_columns; }
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    int GetSortRole() const { return m_sortRole; }
    void SetSortRole(int role) { m_sortRole = role; }

    // Values that many cells show alike, a font and a text brush, held once
    // for all of them: the number of the set of these values, made for the
    // first cell that asks, for StandardItem::ShareValues; 0 when too many
    // sets were made. The roles are those the items store (the display
    // role for the edit role). The sets stay as long as the model.
    using ValueSet = std::vector<std::pair<int, QVariant>>;
    int ShareValues(const ValueSet& values);
    // Null for 0 or a number the model did not give.
    const ValueSet* GetSharedValues(int set) const;

    // Called by the items when they change.
    void ItemChanged(const StandardItem& item);
    // While quiet, changed items are announced to nobody: for a model that
    // is being filled anew while no view shows it.
    void SetQuiet(bool quiet) { m_quiet = quiet; }

    // The cells whose value under the role matches, from start on, forward
    // for direction 1 and backward otherwise; at most hits of them (-1: all).
    QModelIndexList Match(
        const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags, int direction) const;
    // Replaces before by after in one editable cell. A cell whose text does
    // not match, or whose new text does not read back as its type, is left
    // as it was.
    void ReplaceOne(
        const QModelIndex& index, int role, const QVariant& before, const QVariant& after, Qt::MatchFlags flags);
    QModelIndexList ReplaceAll(int role, const QVariant& before, const QVariant& after, Qt::MatchFlags flags);

    // The column whose cells show the rows' outline (HierarchyItem values):
    // an item there keeps the text alone and the model the row's marks
    // (level, children, fold), a few bytes a row instead of a block a cell.
    // -1 for none. The cells of a column that stops being it get their
    // whole values back, those of the column that becomes it keep their
    // texts alone. Outlines deeper than MaximumOutlineLevel are held
    // whole.
    void SetOutlineColumn(int column);
    static constexpr int MaximumOutlineLevel = 0x3fff;
    int GetOutlineColumn() const { return m_outlineColumn; }

    // A number the program keeps with each row (the place of the row's
    // object in a list of its own), -1 for none: it moves with the row and
    // goes with the row or with the first column. Four bytes a row, where a
    // value of the column-0 item's own takes a block beside the item.
    void SetRowTag(int row, int tag);
    int GetRowTag(int row) const;

    // The grid is filled: the plain cells' values are no more looked up
    // for those alike, which a few later changes do without.
    void SettlePlainCells();
    // The lists of children keep no room beyond their children: for a grid
    // whose rows were placed one after the other.
    void TrimChildLists() { m_childLists.Trim(); }

    // Whether every cell of the row shows an empty text.
    bool IsRowEmpty(const QModelIndex& index) const;

    // Orders the rows inside the hierarchy, children below their parents;
    // less compares row numbers of the order before the sort. With a row
    // list only the children in it change places among themselves.
    void Sort(const std::function<bool(int, int)>& less, const std::vector<int>& rows);
    void Sort(int column, Qt::SortOrder order, const std::vector<int>& rows);
    std::function<bool(int, int)> DefaultRowComparator(int column, Qt::SortOrder order, int role) const;
    // The order of DefaultRowComparator over the values the cells hold now,
    // each read once: for one sort, not to be kept across changes.
    std::function<bool(int, int)> SnapshotRowComparator(int column, Qt::SortOrder order, int role) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(
        int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
        int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    // Items find their rows through the row slots.
    friend class StandardItem;

    // The sort of both Sort overloads, with the rows known to show a text
    // flagged in shownTexts (which may be empty).
    template <class Less>
    void SortBy(const Less& less, const std::vector<int>& rows, const std::vector<char>& shownTexts);
    void PlaceItem(StandardItem& item, int row, int column);
    // The item becomes one of this model's.
    void AdoptItem(StandardItem& item);
    void PlaceHeaderItem(StandardItem*& entry, int section, StandardItem* item, Qt::Orientation orientation);
    // New slots for count rows at row, and the rows from there on told to
    // their slots.
    void InsertRowSlots(int row, int count);
    void RemoveRowSlots(int row, int count);
    // Moves each row, with its cells and its slot, to newRowOf[row].
    void MoveRowsTo(const std::vector<int>& newRowOf);
    // Tells the slots of the rows from the given one on where their rows are.
    void RenumberRows(int from);
    // Tells the items of the columns from the given one on their columns.
    void RenumberColumns(int from);
    // The plain cells of one column by row slot: the place of each one's
    // value among the column's values, and the number of its kind (its
    // flags and shared set, m_plainKinds), 0 for none. A column's cells
    // show the same values again and again (durations, dates, empty lists
    // alike in many rows share one block already): each is held once, and
    // a cell holds two or four bytes for it instead of a QVariant's sixteen.
    struct PlainColumn {
        // The first value is none. The values stay where they are while
        // others are added.
        std::deque<QVariant> values;
        PlainCellPlaces places;
        PlainCellKinds kinds;
        // While the grid is filled: the places of the values by what they
        // hold, open addressing, 0 for a free slot, and each value's hash
        // (0 for one no look-up meets); both empty once it is filled
        // (SettlePlainCells).
        std::vector<std::uint32_t> lookup;
        std::vector<std::uint32_t> hashes;
        bool settled = false;
        // A filled column of values mostly unlike holds them by slot
        // instead, as the places and the values would take more room.
        bool direct = false;
        std::vector<QVariant> directValues;
    };
    // A plain cell found: its column's lists and its slot in them.
    struct PlainCell {
        PlainColumn* column = nullptr;
        std::size_t slot = 0;

        explicit operator bool() const { return column != nullptr; }
        const QVariant& GetValue() const
        {
            return column->direct ? column->directValues[slot] : column->values[column->places[slot]];
        }
        int GetKind() const { return column->kinds[slot]; }
        void Clear() const;
    };
    // The place of the value among the column's, added there unless it is
    // found.
    static std::uint32_t PlaceValue(PlainColumn& cells, const QVariant& value);
    // The values no cell shows any more go, once they outnumber the cells
    // twice:
    // whether they went, which moves the places.
    static bool DropUnusedValues(PlainColumn& cells);
    // The plain cell in the row's slot, none for none.
    PlainCell FindPlainCell(int row, int column) const;
    int GetPlainFlags(const PlainCell& cell) const;
    int GetPlainSharedSet(const PlainCell& cell) const;
    // The number of the kind of the flags and set, 0 when too many kinds
    // were made.
    int MakePlainKind(int flags, int sharedSet);
    // An item holding the value, flags and shared set put in the cell,
    // quietly; the plain cell there goes.
    StandardItem* MakeCellItem(int row, int column, const QVariant& value, int flags, int sharedSet);
    // The item made for a plain cell, which it replaces.
    StandardItem* MakePlainCellItem(int row, int column, const PlainCell& cell);
    // The cells' items in a row of m_cells.
    std::size_t GetItemStride() const { return m_itemColumnOf.size(); }
    // The column's place in a row of m_cells, -1 for none.
    int ItemPlaceOf(int column) const
    {
        return column >= 0 && static_cast<std::size_t>(column) < m_itemColumns.size()
            ? m_itemColumns[static_cast<std::size_t>(column)]
            : -1;
    }
    // The item of the cell, null for none; the row and column must lie in
    // the grid.
    StandardItem* GetCellItem(int row, int column) const;
    // The place of the cell's item, its column made one of those holding
    // items first.
    StandardItem*& MakeCellItemPlace(int row, int column);
    static std::uint64_t FewItemKey(int slot, int column)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(slot)) << 32) | static_cast<std::uint32_t>(column);
    }
    static int FewItemColumn(std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); }
    static int FewItemSlot(std::uint64_t key) { return static_cast<int>(key >> 32); }
    // The marks of the outline in the row slot, without its text; whether
    // they fit the room kept for them (a level up to MaximumOutlineLevel).
    HierarchyItem GetOutlineMarks(int slot) const;
    bool KeepOutlineMarks(int slot, const HierarchyItem& item);
    // The column takes its place in m_cells, with its few items.
    void PlaceItemColumn(int column);
    // Every plain cell of the column gets its item.
    void MakeColumnItems(int column) const;
    void ClearPlainCells(int slot);

    std::vector<StandardItem*> m_horizontalHeaderItems;
    // The items row by row, of the columns that hold any (m_itemColumns),
    // null for a cell without one: a column of plain cells alone takes no
    // room here.
    std::vector<StandardItem*> m_cells;
    // By column, its place among those in m_cells, -1 for none; and each
    // place's column.
    std::vector<int> m_itemColumns;
    std::vector<int> m_itemColumnOf;
    // The items of the columns that hold only a few (the new-object row's),
    // by row slot and column; a column that gets more takes its place in
    // m_cells. The number of them by column.
    std::unordered_map<std::uint64_t, StandardItem*> m_fewItems;
    std::vector<int> m_fewItemCounts;
    // The plain cells by column and by row slot (the slot stays with the row
    // as rows move); none past the end of a list. A cell with an item has
    // none.
    std::vector<PlainColumn> m_plainCells;
    // The flags and shared set of each kind of plain cell, the kind's
    // number less one: a grid's cells are of a few kinds.
    std::vector<std::pair<int, int>> m_plainKinds;
    int m_outlineColumn = -1;
    // By row slot: the level above two bits, whether the row has children
    // and whether it is unfolded.
    std::vector<std::uint16_t> m_outlineMarks;
    // By row slot, -1 for none; none past its end.
    std::vector<std::int32_t> m_rowTags;
    int m_columns = 0;
    int m_defaultFlags = DefaultFlags;
    int m_rows = 0;
    StandardItem* m_rootItem = nullptr;
    int m_sortRole = Qt::DisplayRole;
    bool m_quiet = false;
    // The row header items by row, in the order of the rows: a grid of
    // thousands of rows has items for a few, and its rows no room each.
    using RowHeaderItems = std::vector<std::pair<int, StandardItem*>>;
    RowHeaderItems m_verticalHeaderItems;
    RowHeaderItems::iterator FindRowHeader(int row);
    RowHeaderItems::const_iterator FindRowHeader(int row) const;
    // The rows from the given one on move by the offset.
    void MoveRowHeaders(int from, int offset);
    // Each row's slot; items keep the slot of their row, so rows that move
    // need not tell each of their items.
    std::vector<int> m_rowSlots;
    // Each slot's row; -1 for a slot no row holds.
    std::vector<int> m_slotRows;
    std::vector<int> m_freeSlots;
    // By column, -1 for the default flags; none past its end.
    std::vector<int> m_columnFlags;
    // A deque: the values stay where they are while sets are added.
    std::deque<ValueSet> m_sharedValues;
    // The children of the items that have any, the root's and those of
    // summary rows: the thousands of cells of a grid hold no list each.
    ItemChildLists m_childLists;
};

} // namespace hl::gui
