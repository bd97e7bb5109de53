#pragma once

// One cell, header or root entry of a StandardItemModel: its values by role
// and its links in the model's row hierarchy.

#include <QBrush>
#include <QFont>
#include <QModelIndex>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace hl::gui {

class StandardItemModel;

class StandardItem {
public:
    // The role under which an item keeps its flags as an int.
    static constexpr int FlagsRole = 255;
    // The role under which a table keeps what the program put in a cell,
    // beside what the cell shows after the user's edits.
    static constexpr int ProgramValueRole = Qt::UserRole + 1;

    StandardItem() = default;
    StandardItem(const StandardItem&) = delete;
    StandardItem& operator=(const StandardItem&) = delete;
    // Children lose their parent; with a parent of its own, the item hands
    // its children to that parent first. A grid holds an item per cell, so
    // the class has no virtual table: nothing derives from it.
    ~StandardItem();

    // A new item with a copy of the values and the flags, not placed in any
    // model.
    StandardItem* Clone() const;

    // Qt::EditRole is read and written as Qt::DisplayRole.
    QVariant GetData(int role) const;
    // The stored value itself, null for none: for reading many cells
    // without copying each value. Valid until the item changes. The flags
    // (FlagsRole) are no stored value: GetData and GetFlags read them. The
    // shown value of a cell of the model's outline column is its text alone
    // (see HoldsOutlineText).
    const QVariant* FindData(int role) const;
    // Whether the value FindData found is the text of a cell of the model's
    // outline column, whose marks the model keeps by row: GetData reads it
    // as the whole HierarchyItem.
    bool HoldsOutlineText(const QVariant* value) const;
    // A value of the same type equal to the stored one changes nothing and
    // tells no one.
    void SetData(const QVariant& value, int role);
    // The value shown and edited (Qt::EditRole), also the value under
    // ProgramValueRole: one value held for both until either changes on
    // its own, as a table's cells mostly show what the program put there.
    void SetProgramData(const QVariant& value);
    // The value of the role goes, quietly: for a value that served a pass
    // of the program and that nothing shows.
    void RemoveData(int role);
    // Room for that many more values, for a cell whose values are known
    // before they are set: thousands of cells keep no spare room.
    void ReserveValues(int more);
    // The values of the model's shared set (StandardItemModel::ShareValues)
    // show for the roles the item holds none of its own; the item's own
    // values of those roles go. 0 for none. Nothing without a model.
    void ShareValues(int set);
    int GetSharedValues() const { return m_sharedSet; }

    // Role 255, or the default flags of the item's column in the model.
    int GetFlags() const;
    void SetFlag(int flag, bool on);
    void SetEditable(bool on) { SetFlag(Qt::ItemIsEditable, on); }
    void SetCheckable(bool on) { SetFlag(Qt::ItemIsUserCheckable, on); }
    void SetEnabled(bool on) { SetFlag(Qt::ItemIsEnabled, on); }
    bool IsEditable() const { return (GetFlags() & Qt::ItemIsEditable) != 0; }
    bool IsEnabled() const { return (GetFlags() & Qt::ItemIsEnabled) != 0; }

    QFont GetFont() const;
    void SetFont(const QFont& font);
    QBrush GetBackground() const;
    void SetBackground(const QBrush& brush);
    QBrush GetForeground() const;
    void SetForeground(const QBrush& brush);

    StandardItemModel* GetModel() const { return m_model; }
    // Invalid for an item outside the grid.
    QModelIndex GetIndex() const;
    // -1 for an item outside the grid.
    int GetRow() const;
    int GetColumn() const;
    // -1 for an item outside the grid.
    int GetCellIndex() const;

    // Passes over many items, which lie all over the heap, ask the processor
    // for what a later item's step reads while the steps before run, in
    // stages, each reading only what the one before brought into the cache.
    // Only hints: nothing changes. Farthest ahead: the members a walk over
    // the hierarchy reads (row, model, parent, whether it has children), or
    // those leading to the values.
    void PrefetchMembers() const noexcept;
    void PrefetchValueList() const noexcept;
    // Nearer: the list of its values, or of its children.
    void PrefetchValues() const noexcept;
    void PrefetchChildren() const noexcept;
    // Nearer still, once PrefetchChildren's lines came: the list's own
    // members, which the model keeps apart from the item.
    void PrefetchChildList() const noexcept;

    StandardItem* GetParent() const { return m_parent; }
    // Null past the end; a negative position throws std::out_of_range.
    StandardItem* GetChild(int i) const;
    int GetChildCount() const { return m_hasChildList ? static_cast<int>(GetChildren().size()) : 0; }
    const std::vector<StandardItem*>& GetChildren() const;
    // Whether other is this item's parent, grandparent and so on.
    bool IsChildOf(const StandardItem& other) const;

    // Makes the item the last child of this one. Only column-0 items take
    // part in the hierarchy, and only an item of a model takes children.
    void SetChild(StandardItem& item);
    void RemoveChild(StandardItem& item);
    // Detaches the children whose rows (columns) lie in first ... first +
    // count - 1, depth first; their surviving children move up to this item.
    void RemoveChildrenByRow(int first, int count);
    void RemoveChildrenByCol(int first, int count);

private:
    friend class StandardItemModel;

    template <class Position>
    void RemoveChildrenBy(int first, int count, const Position& position);
    void Notify() const;
    // SetData's change without telling it: whether anything changed.
    bool StoreData(const QVariant& value, int role);
    // The list of children, made for the first child: most items have none.
    // The model keeps the lists.
    std::vector<StandardItem*>& Children();
    // The list taken out of the model, empty for none.
    std::vector<StandardItem*> TakeChildren();
    // The header section while the item is placed as a header item, else -1.
    int GetHeaderSection() const { return m_isHeader ? m_column : -1; }
    // The item's own value of the role as stored, null for none.
    QVariant* FindOwn(int storedRole) const;
    void AddOwn(int storedRole, const QVariant& value);
    void EraseOwn(int storedRole);
    std::size_t CountOwn() const
    {
        return m_valueCount + (m_firstRole != NoRole ? 1 : 0) + (m_programIsShown ? 1 : 0);
    }
    // The program's value becomes one of its own, apart from the shown one.
    void UnshareProgramValue();
    // Whether the stored role reads the shown value.
    bool IsShownRole(int storedRole) const
    {
        return storedRole == Qt::DisplayRole || (m_programIsShown && storedRole == ProgramValueRole);
    }
    // The shown value as it reads, also an outline's whole HierarchyItem.
    QVariant ReadShown(const QVariant& own) const;
    // Whether the item's own value of the stored role reads as the value.
    bool Reads(int storedRole, const QVariant& own, const QVariant& value) const;
    // The shown value just stored: an outline of a cell of the model's
    // outline column keeps its text alone, its marks going to the model.
    void FoldOutline(QVariant& shown);
    // The shown value holds its whole HierarchyItem again: for an item
    // leaving its row.
    void UnfoldOutline();
    // The own shown value, an outline held whole, keeps its text alone: for
    // a column that becomes the outline column.
    void FoldOwnOutline();
    template <class Visit>
    void ForEachOwn(const Visit& visit) const;
    // The values after the first, in the block: the place of the role, or
    // the count for none.
    std::size_t FindValue(int role) const;
    // Room for that many values in the block in all.
    void GrowValues(std::size_t capacity);
    void EraseValue(std::size_t at);
    void FreeValues() noexcept;
    QVariant* Values() const;
    int* Roles() const;
    // The value of the role in the shared set, null for none.
    const QVariant* FindSharedData(int storedRole) const;
    // The shared values become the item's own.
    void UnshareValues();

    // A grid holds an item per cell, thousands of them: the members fit in
    // 56 bytes, the next smaller heap block than 72. A walk over the
    // hierarchy reads the row slot, the small fields, the model and the
    // parent, all in the first 32 bytes; a pass over values the small fields
    // and the values after them.
    // The slot of the item's row in the model, which stays with the row
    // while rows move; -1 outside the grid.
    int m_rowSlot = -1;
    // The column in the grid; for an item placed as a header item, the
    // header section it was placed at (rows or columns inserted or removed
    // since may have moved it).
    int m_column = -1;
    // The flags as set, or NoFlags for the model's default: every grid
    // cell has them, and they are read for every paint. Qt's item flags
    // take nine bits.
    static constexpr int NoFlags = -1;
    std::int16_t m_flags = NoFlags;
    // The role of the first value, NoRole for none; a role outside the
    // range goes to the block.
    static constexpr std::int16_t NoRole = -32768;
    std::int16_t m_firstRole = NoRole;
    static constexpr std::size_t MaxValues = 255;
    std::uint8_t m_valueCount = 0;
    std::uint8_t m_valueCapacity = 0;
    // The model's set of shared values the item shows; 0 for none.
    std::uint8_t m_sharedSet = 0;
    // Whether the model holds a list of children for the item.
    bool m_hasChildList : 1 = false;
    bool m_isHeader : 1 = false;
    // Whether the value under ProgramValueRole is the item's own value of
    // the display role, which it then holds, rather than one of its own.
    bool m_programIsShown : 1 = false;
    // Whether the shown value is the text of an outline whose marks the
    // model keeps by row slot (StandardItemModel::SetOutlineColumn).
    bool m_outline : 1 = false;
    StandardItemModel* m_model = nullptr;
    StandardItem* m_parent = nullptr;
    // The values but the first and, after them in the same block, their
    // roles: one block sized to what the cell holds, without a list's spare
    // room or a pair's padding per value. Most cells hold one value, kept in
    // the item itself.
    void* m_values = nullptr;
    QVariant m_firstValue;
};

} // namespace hl::gui
