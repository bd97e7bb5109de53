/*
 * Keeps a grid's cells in three stores and answers Qt's model calls from them: m_cells for columns
 * with many items, m_fewItems for columns with a handful, m_plainCells for cells held as a value
 * and a kind alone. A row owns a slot number that travels with it, and the last two stores go by
 * slot, so a sort or move reorders just m_cells and m_rowSlots. data reads a plain cell as it is,
 * while GetItem and setData turn it into an item first. Column-0 items hang in a tree under
 * m_rootItem, which a sort walks to number the rows anew.
 */
#include "gui/widgets/StandardItemModel.h"

#include "gui/framework/NumberText.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"
#include "gui/widgets/ColumnSortKeys.h"
#include "gui/widgets/EmptyRows.h"
#include "gui/widgets/StandardItem.h"
#include "domain/Quantity.h"
#include "utils/Exception.h"
#include "utils/Prefetch.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace hl::gui {

namespace {

// The text a cell shows, as search and replace compare it.
QString SearchText(const QVariant& value, const QLocale& locale)
{
    return ToString(value, locale, OptionMap(), nullptr, QString());
}

// How many items ahead the walk over the hierarchy asks for their members
// and children: it visits the rows far from the order they lie in memory.
constexpr std::size_t WalkPrefetchAhead = 32;

// Compares rows by the keys taken for them; descending swaps the rows, so
// equal keys keep their order either way.
template <class KeyLess>
struct RowOrder {
    KeyLess less;
    bool descending = false;

    bool operator()(int a, int b) const { return descending ? less(b, a) : less(a, b); }
};

// The comparison is moved into the result, so whatever it captures, such as the shared keys of
// SnapshotRowComparator, lives as long as the returned order does.
template <class KeyLess>
RowOrder<KeyLess> MakeRowOrder(KeyLess less, Qt::SortOrder order)
{
    return {std::move(less), order == Qt::DescendingOrder};
}

// Callers run this before they change anything, so a refused position leaves the model as it was
// and no signal half sent.
void RequireNonNegative(int position, const char* what)
{
    if (position < 0) {
        HL_THROW(std::out_of_range(what));
    }
}

// Compares two shown texts by the kind of match. Exact matches compare values and are handled by
// the callers; kinds without a case here, such as regular expressions and wildcards, match
// nothing. An empty text would be contained in each cell, which is why Match returns before it
// gets here with one.
bool TextMatches(const QString& cell, const QString& text, int kind, Qt::CaseSensitivity sensitivity)
{
    switch (kind) {
    case Qt::MatchContains:
        return cell.contains(text, sensitivity);
    case Qt::MatchStartsWith:
        return cell.startsWith(text, sensitivity);
    case Qt::MatchEndsWith:
        return cell.endsWith(text, sensitivity);
    case Qt::MatchFixedString:
        return cell.compare(text, sensitivity) == 0;
    default:
        return false;
    }
}

// Whether the replaced text came back as a value of the cell's type and not
// as the default a reader gives for text it cannot read.
bool ReadsBackAs(const QString& text, const QVariant& cell, const QVariant& result, const QLocale& locale)
{
    // A cell without a value has no type to keep, so there a valid result of whatever type passes.
    if (!result.isValid() || (cell.isValid() && result.userType() != cell.userType())) {
        return false;
    }
    // For numbers the result alone cannot tell: a 0 may have been read from "0" or stand for an
    // unreadable text such as "x2". The text is therefore parsed once more and the ok flag
    // decides.
    switch (cell.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        bool ok = false;
        ToDouble(text, locale, &ok);
        return ok;
    }
    default:
        break;
    }
    if (cell.userType() == qMetaTypeId<NumberItem>()) {
        // A number with an optional unit, or nothing for a cell that may
        // hold no value.
        return text.trimmed().isEmpty() || ToQuantity(text).IsValid();
    }
    return true;
}

} // namespace

// Kind 0 is what marks a slot as holding no plain cell, and place 0 is the column's empty value.
// In the pooled form the old value itself stays in cells.values until DropUnusedValues finds no
// slot using it; in the direct form it goes at once.
void StandardItemModel::PlainCell::Clear() const
{
    if (column->direct) {
        column->directValues[slot] = QVariant();
    } else {
        column->places.Set(slot, 0);
    }
    column->kinds.Set(slot, 0);
}

namespace {

// How a column's value is met by those alike while the grid is filled.
// Small values are met by what they hold, read as their types: only types
// whose values of equal bits are equal and show alike (a double's NaN meets
// its like, 0 and -0 stay apart). Texts and lists of texts are met by their
// texts. A value held in a block of its own is met by the block, as values
// sharing one are copies of one value (CellValuePool makes equal dates,
// durations and numbers share one). Any other value is its cell's alone.
enum class ValueMatch : std::uint8_t { None, Bits, Text, Texts, Block };

// A value prepared for comparison with the pooled ones. It points at the variant it was made from,
// so it is good only while that variant stays where it is and unchanged.
struct ValueKey {
    const QVariant* value = nullptr;
    int type = QMetaType::UnknownType;
    ValueMatch match = ValueMatch::None;
    bool null = false;
    // The value's bits, or the address of its block.
    std::uint64_t bits = 0;
    // Never 0, which marks a value no look-up holds.
    std::uint32_t hash = 0;
};

// Copies the bytes into a zeroed 64-bit number, so the unused upper part of a narrow type is the
// same for equal values and whole numbers can be compared.
template <class T>
std::uint64_t BitsOf(const T& value)
{
    static_assert(sizeof(T) <= sizeof(std::uint64_t) && std::is_trivially_copyable_v<T>);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    return bits;
}

template <class T>
std::uint64_t BitsOf(const QVariant& value)
{
    return BitsOf(*static_cast<const T*>(value.constData()));
}

// The bits of a value of a type met by its bits; false for another type.
bool ReadBits(const QVariant& value, int type, std::uint64_t& bits)
{
    switch (type) {
    case QMetaType::Bool:
        bits = BitsOf<bool>(value);
        return true;
    case QMetaType::Int:
        bits = BitsOf<int>(value);
        return true;
    case QMetaType::UInt:
        bits = BitsOf<uint>(value);
        return true;
    case QMetaType::LongLong:
        bits = BitsOf<qlonglong>(value);
        return true;
    case QMetaType::ULongLong:
        bits = BitsOf<qulonglong>(value);
        return true;
    case QMetaType::Double:
        bits = BitsOf<double>(value);
        return true;
    case QMetaType::Float:
        bits = BitsOf<float>(value);
        return true;
    case QMetaType::QDate:
        bits = BitsOf(static_cast<const QDate*>(value.constData())->toJulianDay());
        return true;
    case QMetaType::QTime:
        // An invalid time reads as midnight: told apart as null.
        bits = BitsOf(static_cast<const QTime*>(value.constData())->msecsSinceStartOfDay());
        return true;
    default:
        return false;
    }
}

// The type and the null mark go into the hash beside the bits, so a bool true and an int 1, whose
// bits are both 1, usually start at different places of the look-up. An Int (type 2) of 7 that is
// not null begins as 7 ^ (2 << 1) = 3 before mixing.
std::uint32_t MixHash(std::uint64_t bits, int type, bool null)
{
    std::uint64_t hash = (bits ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(type)) << 1 | (null ? 1 : 0)))
        * 0x9e3779b97f4a7c15ull;
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    // 0 is reserved for values left out of the look-up, so a hash that folds to 0 becomes 1. The
    // clash this may cause is harmless, as Holds compares the values themselves.
    return folded != 0 ? folded : 1;
}

// The key of a value by its public type and data alone; made once for the
// value placed, a probe compares it with a value kept.
ValueKey MakeValueKey(const QVariant& value)
{
    ValueKey key;
    key.value = &value;
    key.type = value.userType();
    if (key.type == QMetaType::UnknownType) {
        return key;
    }
    if (ReadBits(value, key.type, key.bits)) {
        key.match = ValueMatch::Bits;
        key.null = value.isNull();
        key.hash = MixHash(key.bits, key.type, key.null);
    } else if (key.type == QMetaType::QString) {
        key.match = ValueMatch::Text;
        key.null = value.isNull();
        key.hash = MixHash(qHash(*static_cast<const QString*>(value.constData())), key.type, key.null);
    } else if (key.type == QMetaType::QStringList) {
        const auto& texts = *static_cast<const QStringList*>(value.constData());
        key.match = ValueMatch::Texts;
        key.hash = MixHash(qHashRange(texts.begin(), texts.end()), key.type, false);
    } else {
        // Held in the variant's own room the value's bytes are a type's
        // this model does not know; outside, in a block the copies share.
        const auto data = reinterpret_cast<std::uintptr_t>(value.constData());
        const auto self = reinterpret_cast<std::uintptr_t>(&value);
        // Data lying inside the variant has an address of that variant alone, which says nothing
        // about equality, so the key stays ValueMatch::None and the value gets a place of its own.
        if (data >= self && data < self + sizeof(QVariant)) {
            return key;
        }
        // The address can serve as identity because the pooled copy keeps a reference to the
        // block: while it is pooled, no other value can come to lie at that address.
        key.match = ValueMatch::Block;
        key.bits = data;
        key.hash = MixHash(key.bits, key.type, false);
    }
    return key;
}

// Whether the kept value is the key's, its hash being the key's.
bool Holds(const QVariant& kept, const ValueKey& key)
{
    // The casts below read the kept data as the key's type, so the types must be known to agree
    // first.
    if (kept.userType() != key.type) {
        return false;
    }
    std::uint64_t bits = 0;
    switch (key.match) {
    case ValueMatch::Bits:
        // The null marks are compared beside the bits, since an invalid time and midnight give the
        // same bits.
        return ReadBits(kept, key.type, bits) && bits == key.bits && kept.isNull() == key.null;
    case ValueMatch::Text:
        // A null QString equals an empty one under ==, so only the null marks keep the two apart.
        return kept.isNull() == key.null
            && *static_cast<const QString*>(kept.constData()) == *static_cast<const QString*>(key.value->constData());
    case ValueMatch::Texts:
        return *static_cast<const QStringList*>(kept.constData())
            == *static_cast<const QStringList*>(key.value->constData());
    case ValueMatch::Block:
        return reinterpret_cast<std::uintptr_t>(kept.constData()) == key.bits;
    case ValueMatch::None:
        break;
    }
    return false;
}

// The slot of the value of the hash in an open addressing table of places
// of values, 0 free, or the free slot where it would go; the table is a
// power of two long. Only values of the same hash are compared.
template <class Same>
std::size_t FindLookupSlot(const std::vector<std::uint32_t>& lookup, const std::vector<std::uint32_t>& hashes,
    std::uint32_t hash, const Same& same)
{
    // With a table of 64 slots the mask is 63: a hash of 130 starts at 130 & 63 = 2 and goes on to
    // 3, 4 and so forth, wrapping from 63 to 0. The table must not be empty, and at least one slot
    // must be free, or a look-up of an unknown value would not end.
    const std::size_t mask = lookup.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const std::uint32_t place = lookup[at];
        if (place == 0 || (hashes[place] == hash && same(place))) {
            return at;
        }
    }
}

} // namespace

// Returns the place in cells.values that holds the value, adding it if no equal one is found.
// While the grid is being filled, equal values share a place through the hash look-up; once the
// column is settled each new value is appended without a search. The caller writes the place into
// cells.places. The value must not be a reference into cells.values, as dropping unused values
// replaces that container.
std::uint32_t StandardItemModel::PlaceValue(PlainColumn& cells, const QVariant& value)
{
    // Place 0 is kept for the empty value, so slots newly added with place 0 read as empty. hashes
    // runs parallel to values while the column is unsettled and gets its entry here too.
    if (cells.values.empty()) {
        cells.values.emplace_back();
        if (!cells.settled) {
            cells.hashes.push_back(0);
        }
    }
    if (!value.isValid()) {
        return 0;
    }
    // Dropping values renumbers the places, which leaves the look-up pointing at wrong ones. An
    // empty look-up is built again from the hashes further down.
    if (DropUnusedValues(cells)) {
        cells.lookup.clear();
    }
    if (cells.settled) {
        cells.values.push_back(value);
        return static_cast<std::uint32_t>(cells.values.size() - 1);
    }
    const ValueKey key = MakeValueKey(value);
    if (key.match == ValueMatch::None) {
        cells.values.push_back(value);
        cells.hashes.push_back(0);
        return static_cast<std::uint32_t>(cells.values.size() - 1);
    }
    // At most half full, so that a probe meets a free slot soon.
    if (2 * cells.values.size() >= cells.lookup.size()) {
        // The first value makes a table of 64; when values, counting the empty one, reaches 32
        // entries the table grows to 128, then to 256 at 64. Since the mask changes with the
        // length, all places are entered anew.
        std::vector<std::uint32_t> grown(std::max<std::size_t>(64, 2 * cells.lookup.size()), 0);
        // The values entered are already known to differ, so nothing is compared and each goes to
        // the first free slot.
        const auto apart = [](std::uint32_t) { return false; };
        for (std::size_t place = 1; place < cells.values.size(); ++place) {
            if (cells.hashes[place] != 0) {
                grown[FindLookupSlot(grown, cells.hashes, cells.hashes[place], apart)] =
                    static_cast<std::uint32_t>(place);
            }
        }
        cells.lookup.swap(grown);
    }
    const std::size_t at = FindLookupSlot(cells.lookup, cells.hashes, key.hash,
        [&cells, &key](std::uint32_t place) { return Holds(cells.values[place], key); });
    // A free slot means the value is new. Its place is written into the very slot the probe ended
    // at, where the next look-up of an equal value will meet it.
    if (cells.lookup[at] == 0) {
        cells.values.push_back(value);
        cells.hashes.push_back(key.hash);
        cells.lookup[at] = static_cast<std::uint32_t>(cells.values.size() - 1);
    }
    return cells.lookup[at];
}

// Rebuilds the value list from the places still in use and renumbers cells.places to match;
// returns whether it did. With 100 slots this starts at 265 values, so the cost of the pass is
// spread over many changes.
bool StandardItemModel::DropUnusedValues(PlainColumn& cells)
{
    // Values that changed since the grid was filled are added anew; the
    // unused ones go once there are twice as many values as cells.
    if (cells.values.size() <= 2 * cells.places.size() + 64) {
        return false;
    }
    constexpr std::uint32_t unplaced = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> newPlaces(cells.values.size(), unplaced);
    // The empty value keeps place 0 whether or not a slot uses it, because cleared and newly added
    // slots rely on that number.
    newPlaces[0] = 0;
    std::deque<QVariant> kept(1);
    // The hashes go along while the grid is filled; a settled column has none.
    const bool hashed = !cells.hashes.empty();
    std::vector<std::uint32_t> keptHashes(hashed ? 1 : 0, 0);
    for (std::size_t slot = 0; slot < cells.places.size(); ++slot) {
        const std::uint32_t place = cells.places[slot];
        // The first slot that uses a value moves it over and later slots take the same new place,
        // so cells that shared a value still share it.
        if (newPlaces[place] == unplaced) {
            newPlaces[place] = static_cast<std::uint32_t>(kept.size());
            kept.push_back(cells.values[place]);
            if (hashed) {
                keptHashes.push_back(cells.hashes[place]);
            }
        }
        cells.places.Set(slot, newPlaces[place]);
    }
    cells.values.swap(kept);
    cells.hashes.swap(keptHashes);
    return true;
}

// Moves the folded form of outlines from one column to another. Only items are touched, as the
// marks belong to items; a column outside the grid, such as -1, leaves no column folded.
void StandardItemModel::SetOutlineColumn(int column)
{
    if (column == m_outlineColumn) {
        return;
    }
    // The old column's items take their marks back while m_outlineColumn still names their column;
    // only then does it change and the new column's items fold theirs.
    if (m_outlineColumn >= 0 && m_outlineColumn < m_columns) {
        for (int row = 0; row < m_rows; ++row) {
            if (StandardItem* item = FindItem(row, m_outlineColumn)) {
                item->UnfoldOutline();
            }
        }
    }
    m_outlineColumn = column;
    if (column >= 0 && column < m_columns) {
        for (int row = 0; row < m_rows; ++row) {
            if (StandardItem* item = FindItem(row, column)) {
                item->FoldOwnOutline();
            }
        }
    }
}

// Tags are stored by the row's slot and so follow the row through sorts and moves without further
// work. -1 means no tag; a row outside the grid is ignored.
void StandardItemModel::SetRowTag(int row, int tag)
{
    if (row < 0 || row >= m_rows) {
        return;
    }
    const auto slot = static_cast<std::size_t>(m_rowSlots[static_cast<std::size_t>(row)]);
    if (slot >= m_rowTags.size()) {
        // A slot past the end already reads as -1, so clearing a tag there needs no room.
        if (tag == -1) {
            return;
        }
        m_rowTags.reserve(std::max(m_slotRows.size(), slot + 1));
        m_rowTags.resize(slot + 1, -1);
    }
    m_rowTags[slot] = tag;
}

int StandardItemModel::GetRowTag(int row) const
{
    if (row < 0 || row >= m_rows) {
        return -1;
    }
    const auto slot = static_cast<std::size_t>(m_rowSlots[static_cast<std::size_t>(row)]);
    return slot < m_rowTags.size() ? m_rowTags[slot] : -1;
}

// Undoes the packing of KeepOutlineMarks: the lowest bit is expanded, the next hasChildren, the
// rest the level. 15 reads as level 3, with children, expanded. The slot must have been stored
// before, since it is not checked here.
HierarchyItem StandardItemModel::GetOutlineMarks(int slot) const
{
    const std::uint16_t marks = m_outlineMarks[static_cast<std::size_t>(slot)];
    HierarchyItem item;
    item.level = marks >> 2;
    item.hasChildren = (marks & 2u) != 0;
    item.expanded = (marks & 1u) != 0;
    return item;
}

// Packs the marks of a row into 16 bits. It returns false and stores nothing for an item outside
// the grid or a level that does not fit, and the caller then has to keep the marks itself.
bool StandardItemModel::KeepOutlineMarks(int slot, const HierarchyItem& item)
{
    if (slot < 0 || item.level < 0 || item.level > MaximumOutlineLevel) {
        return false;
    }
    const auto at = static_cast<std::size_t>(slot);
    if (at >= m_outlineMarks.size()) {
        // Room for all rows at once: a grid fills one row after the other.
        m_outlineMarks.reserve(std::max(m_slotRows.size(), at + 1));
        m_outlineMarks.resize(at + 1, 0);
    }
    // Level 3 with children and expanded gives 12 | 2 | 1 = 15.
    m_outlineMarks[at] = static_cast<std::uint16_t>(
        (item.level << 2) | (item.hasChildren ? 2 : 0) | (item.expanded ? 1 : 0));
    return true;
}

// Ends the filling phase: the look-up and hashes, needed only to find equal values, are freed, and
// each column takes the cheaper of two forms. Pooled, a slot has a place into values; direct, it
// has its own QVariant in directValues. A direct column stays direct, and values set later are no
// longer pooled with equal ones by look-up.
void StandardItemModel::SettlePlainCells()
{
    for (PlainColumn& cells : m_plainCells) {
        std::vector<std::uint32_t>().swap(cells.lookup);
        std::vector<std::uint32_t>().swap(cells.hashes);
        cells.settled = true;
        // Two or four bytes a cell and sixteen a value against sixteen a
        // cell.
        const std::size_t held = cells.values.empty() ? 0 : cells.values.size() - 1;
        const std::size_t cellCount = cells.places.size();
        // For 1000 cells with two-byte places, 500 values cost 8000 + 2000 = 10000 bytes against
        // 16000, so the pool stays. 900 values cost 14400 + 2000 = 16400, so the column turns
        // direct. A column without slots compares 0 with 0 and turns direct as well.
        if (cells.direct || sizeof(QVariant) * held + cells.places.GetBytesPerCell() * cellCount < sizeof(QVariant) * cellCount) {
            continue;
        }
        cells.directValues.reserve(cells.places.capacity());
        // Slot numbers do not change with the form, so the kinds stay valid and no row needs to be
        // touched. The places may be freed only after this loop has read them.
        for (std::size_t slot = 0; slot < cells.places.size(); ++slot) {
            cells.directValues.push_back(cells.values[cells.places[slot]]);
        }
        cells.places.Free();
        std::deque<QVariant>().swap(cells.values);
        cells.direct = true;
    }
}

StandardItemModel::StandardItemModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_rootItem(new StandardItem)
{
    // Lists of children are kept by the model, so the root must know its model before the first
    // row is placed under it.
    m_rootItem->m_model = this;
}

StandardItemModel::~StandardItemModel()
{
    for (StandardItem* item : m_horizontalHeaderItems) {
        delete item;
    }
    for (const auto& [row, item] : m_verticalHeaderItems) {
        delete item;
    }
    // Unlinking the hierarchy first lets every item go on its own.
    const auto unlink = [](StandardItem* item) {
        if (item) {
            item->m_parent = nullptr;
            item->m_hasChildList = false;
        }
    };
    for (StandardItem* item : m_cells) {
        unlink(item);
    }
    for (const auto& [key, item] : m_fewItems) {
        unlink(item);
    }
    // The flags are cleared before the lists go, so that no item destroyed below looks for a list
    // that is no longer there.
    m_rootItem->m_hasChildList = false;
    m_childLists.Clear();
    for (StandardItem* item : m_cells) {
        delete item;
    }
    for (const auto& [key, item] : m_fewItems) {
        delete item;
    }
    delete m_rootItem;
}

// Finds an item that already exists and returns null for an empty or plain cell. Unlike GetItem it
// creates nothing, so it suits reads.
StandardItem* StandardItemModel::FindItem(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) {
        return nullptr;
    }
    return GetCellItem(row, column);
}

// The caller must have checked the position. A column with a place has its items in m_cells, at
// row times stride plus place: with stride 3, row 2 and place 1 that is entry 7. Other columns
// look in m_fewItems, and a count of 0 spares them the hash look-up.
StandardItem* StandardItemModel::GetCellItem(int row, int column) const
{
    const int place = m_itemColumns[static_cast<std::size_t>(column)];
    if (place >= 0) {
        return m_cells[static_cast<std::size_t>(row) * GetItemStride() + static_cast<std::size_t>(place)];
    }
    if (m_fewItemCounts[static_cast<std::size_t>(column)] == 0) {
        return nullptr;
    }
    // The key holds the row's slot and not its number, so these items need no work when rows move.
    const auto found = m_fewItems.find(FewItemKey(m_rowSlots[static_cast<std::size_t>(row)], column));
    return found == m_fewItems.end() ? nullptr : found->second;
}

// Gives the column a place of its own in each row of m_cells and moves its few items there.
// m_cells is replaced, so pointers and iterators into it no longer hold; the items themselves stay
// where they are.
void StandardItemModel::PlaceItemColumn(int column)
{
    if (m_itemColumns[static_cast<std::size_t>(column)] >= 0) {
        return;
    }
    std::vector<std::pair<int, StandardItem*>> few;
    for (auto it = m_fewItems.begin(); it != m_fewItems.end();) {
        if (FewItemColumn(it->first) == column) {
            few.emplace_back(FewItemSlot(it->first), it->second);
            it = m_fewItems.erase(it);
        } else {
            ++it;
        }
    }
    m_fewItemCounts[static_cast<std::size_t>(column)] = 0;
    // One more column of items: each row gets room for it at its end.
    const std::size_t stride = GetItemStride();
    std::vector<StandardItem*> cells(static_cast<std::size_t>(m_rows) * (stride + 1), nullptr);
    // A row of stride s is copied from r * s to r * (s + 1), which leaves its last entry free for
    // the new column. With stride 2, row 3 moves from entry 6 to entry 9 and entry 11 is the new
    // one.
    for (std::size_t r = 0; r < static_cast<std::size_t>(m_rows); ++r) {
        std::copy_n(m_cells.begin() + static_cast<std::ptrdiff_t>(r * stride), stride,
            cells.begin() + static_cast<std::ptrdiff_t>(r * (stride + 1)));
    }
    for (const auto& [slot, item] : few) {
        const auto row = static_cast<std::size_t>(m_slotRows[static_cast<std::size_t>(slot)]);
        cells[row * (stride + 1) + stride] = item;
    }
    m_cells.swap(cells);
    // The old stride is the index of the entry just added to each row. Both directions of the
    // mapping, column to place and place to column, have to be set together.
    m_itemColumns[static_cast<std::size_t>(column)] = static_cast<int>(stride);
    m_itemColumnOf.push_back(column);
}

// Returns where the pointer of the cell is kept, making the room if needed. The reference holds
// only until the next change of the stores, so callers assign to it at once.
StandardItem*& StandardItemModel::MakeCellItemPlace(int row, int column)
{
    int& place = m_itemColumns[static_cast<std::size_t>(column)];
    // A column's first few items are kept apart: those of one row (the
    // new-object row's) take no room in every row.
    constexpr int fewItems = 16;
    int& few = m_fewItemCounts[static_cast<std::size_t>(column)];
    // With 16 entries the column is at its limit, and the next call moves them all to m_cells,
    // even if the cell asked for is already among them.
    if (place < 0 && few < fewItems) {
        auto [at, added] = m_fewItems.try_emplace(FewItemKey(m_rowSlots[static_cast<std::size_t>(row)], column), nullptr);
        few += added ? 1 : 0;
        return at->second;
    }
    // place refers into m_itemColumns, which this call updates without resizing, so the line below
    // reads the new place through it.
    PlaceItemColumn(column);
    return m_cells[static_cast<std::size_t>(row) * GetItemStride() + static_cast<std::size_t>(place)];
}

// Const for the reader's view only: a plain cell is turned into an item, which takes its value out
// of the plain store. Pointers got earlier from FindPlainCellValue or FindCellData for that cell
// no longer hold afterwards. Null is returned for an empty cell or a position outside the grid.
StandardItem* StandardItemModel::GetItem(int row, int column) const
{
    StandardItem* item = FindItem(row, column);
    if (item || row < 0 || column < 0 || row >= m_rows || column >= m_columns) {
        return item;
    }
    const PlainCell plain = FindPlainCell(row, column);
    return plain ? const_cast<StandardItemModel*>(this)->MakePlainCellItem(row, column, plain) : nullptr;
}

// The copy belongs to the caller and to no model. The original cell keeps its form: a plain one is
// not turned into an item for this.
StandardItem* StandardItemModel::CloneCell(int row, int column) const
{
    if (const StandardItem* item = FindItem(row, column)) {
        return item->Clone();
    }
    const PlainCell plain = FindPlainCell(row, column);
    if (!plain) {
        return nullptr;
    }
    // What the item made for the cell would hold, the shared values its own.
    auto* clone = new StandardItem;
    clone->SetData(plain.GetValue(), Qt::EditRole);
    clone->SetData(GetPlainFlags(plain), StandardItem::FlagsRole);
    // A set number means something only within this model, so the set's values are copied into the
    // clone one by one. Roles the clone already answers are skipped, as a cell's own value goes
    // before a shared one.
    if (const ValueSet* shared = GetSharedValues(GetPlainSharedSet(plain))) {
        for (const auto& [role, value] : *shared) {
            if (!clone->FindData(role)) {
                clone->SetData(value, role);
            }
        }
    }
    return clone;
}

// The returned pointer leads into the column's store and holds only until the cell or that store
// changes. A cell that has an item gives the empty result, as its value lies in the item.
StandardItemModel::PlainCellValue StandardItemModel::FindPlainCellValue(int row, int column) const
{
    if (FindItem(row, column)) {
        return {};
    }
    const PlainCell cell = FindPlainCell(row, column);
    return cell ? PlainCellValue {cell.GetKind(), &cell.GetValue()} : PlainCellValue {};
}

bool StandardItemModel::HasCell(int row, int column) const
{
    return FindItem(row, column) || FindPlainCell(row, column);
}

// Returns the column and slot of the cell, or an empty result. It does not ask whether an item
// exists; the writing methods keep that apart by clearing the plain cell when an item takes its
// position.
StandardItemModel::PlainCell StandardItemModel::FindPlainCell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || static_cast<std::size_t>(column) >= m_plainCells.size()) {
        return {};
    }
    auto& cells = const_cast<PlainColumn&>(m_plainCells[static_cast<std::size_t>(column)]);
    const auto slot = static_cast<std::size_t>(m_rowSlots[static_cast<std::size_t>(row)]);
    // kinds grows only as far as slots were written, so a slot past its end counts as no cell,
    // just like kind 0.
    return slot < cells.kinds.size() && cells.kinds[slot] != 0 ? PlainCell {&cells, slot} : PlainCell {};
}

// Kinds are numbered from 1, hence the - 1. The cell must be a found one, since kind 0 would index
// before the list.
int StandardItemModel::GetPlainFlags(const PlainCell& cell) const
{
    return m_plainKinds[static_cast<std::size_t>(cell.GetKind() - 1)].first;
}

int StandardItemModel::GetPlainSharedSet(const PlainCell& cell) const
{
    return m_plainKinds[static_cast<std::size_t>(cell.GetKind() - 1)].second;
}

// Numbers each pair of flags and shared set once, so a plain cell carries one byte for both. The
// first pair gets 1, and a pair met before gets its old number. 0 means that no number is left,
// and the caller then has to use an item.
int StandardItemModel::MakePlainKind(int flags, int sharedSet)
{
    const std::pair<int, int> kind(flags, sharedSet);
    const auto found = std::find(m_plainKinds.begin(), m_plainKinds.end(), kind);
    if (found != m_plainKinds.end()) {
        return static_cast<int>(found - m_plainKinds.begin()) + 1;
    }
    // Kinds are stored in a byte and 0 is taken, which leaves 1 to 255.
    if (m_plainKinds.size() >= std::numeric_limits<std::uint8_t>::max()) {
        return 0;
    }
    m_plainKinds.push_back(kind);
    return static_cast<int>(m_plainKinds.size());
}

// Makes an item with these values and puts it in the cell without telling anyone; a caller that
// changes what the cell shows has to emit the signal itself. value must not refer to the plain
// cell's own store, because that is cleared first.
StandardItem* StandardItemModel::MakeCellItem(int row, int column, const QVariant& value, int flags, int sharedSet)
{
    if (const PlainCell plain = FindPlainCell(row, column)) {
        plain.Clear();
    }
    auto* item = new StandardItem;
    // The former state is restored at the end rather than set to false, so a call made while the
    // model is already quiet does not end that quiet.
    const bool quiet = std::exchange(m_quiet, true);
    item->SetData(value, Qt::EditRole);
    item->SetData(flags, StandardItem::FlagsRole);
    MakeCellItemPlace(row, column) = item;
    PlaceItem(*item, row, column);
    // This comes after PlaceItem because shared values mean nothing to an item without a model.
    item->ShareValues(sharedSet);
    m_quiet = quiet;
    return item;
}

// The value is copied before MakeCellItem runs, since clearing a direct cell overwrites the very
// variant GetValue refers to.
StandardItem* StandardItemModel::MakePlainCellItem(int row, int column, const PlainCell& cell)
{
    // The cell shows what it showed: nobody is told.
    const QVariant value = cell.GetValue();
    return MakeCellItem(row, column, value, GetPlainFlags(cell), GetPlainSharedSet(cell));
}

// Brings a whole column into m_cells, the one store the sort keys read. Nothing shown changes and
// no signal is sent, so it may be const; the column stays in item form afterwards.
void StandardItemModel::MakeColumnItems(int column) const
{
    if (column < 0 || column >= m_columns) {
        return;
    }
    if (static_cast<std::size_t>(column) < m_plainCells.size()) {
        for (int row = 0; row < m_rows; ++row) {
            GetItem(row, column);
        }
        // By now the rows' plain cells have been cleared one by one; replacing the column also
        // frees its kinds, places and values.
        const_cast<PlainColumn&>(m_plainCells[static_cast<std::size_t>(column)]) = PlainColumn();
    }
    // The sort keys read the items in m_cells.
    if (m_fewItemCounts[static_cast<std::size_t>(column)] > 0) {
        const_cast<StandardItemModel*>(this)->PlaceItemColumn(column);
    }
}

// Called when a row is removed. The slot will be handed to a new row, which would otherwise show
// the old row's plain values.
void StandardItemModel::ClearPlainCells(int slot)
{
    for (PlainColumn& cells : m_plainCells) {
        if (static_cast<std::size_t>(slot) < cells.kinds.size()) {
            PlainCell {&cells, static_cast<std::size_t>(slot)}.Clear();
        }
    }
}

// Writes a cell as value and kind without an item where that is possible. An existing item is
// updated instead, and column 0 gets an item because the hierarchy is made of them. Rows and
// columns outside the grid are ignored, while flags or sets outside their range throw.
void StandardItemModel::SetPlainCell(int row, int column, const QVariant& value, int flags, int sharedSet)
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) {
        return;
    }
    // An item keeps its flags in 16 bits and its set in a byte, and a plain cell may become an
    // item at a later time, so both must fit.
    if (flags < 0 || flags > std::numeric_limits<std::int16_t>::max() || sharedSet < 0 || sharedSet > 255) {
        HL_THROW(std::out_of_range("plain cell flags or shared set out of range"));
    }
    if (StandardItem* item = FindItem(row, column)) {
        item->SetData(value, Qt::EditRole);
        item->SetData(flags, StandardItem::FlagsRole);
        item->ShareValues(sharedSet);
        return;
    }
    // The items of column 0 hold the rows' hierarchy.
    const int kind = column == 0 ? 0 : MakePlainKind(flags, sharedSet);
    if (kind == 0) {
        // Of a kind past those numbered, or in column 0: the cell holds an
        // item instead.
        MakeCellItem(row, column, value, flags, sharedSet);
        if (!m_quiet) {
            const QModelIndex at = index(row, column);
            Q_EMIT dataChanged(at, at, {});
        }
        return;
    }
    // m_plainCells reaches only as far as the last column that got a plain cell; columns past its
    // end simply have none.
    if (static_cast<std::size_t>(column) >= m_plainCells.size()) {
        m_plainCells.resize(static_cast<std::size_t>(column) + 1);
    }
    PlainColumn& cells = m_plainCells[static_cast<std::size_t>(column)];
    const auto slot = static_cast<std::size_t>(m_rowSlots[static_cast<std::size_t>(row)]);
    if (slot >= cells.kinds.size()) {
        // Room for all rows at once: a grid fills one row after the other.
        const std::size_t room = std::max(m_slotRows.size(), slot + 1);
        cells.kinds.reserve(room);
        cells.kinds.resize(slot + 1);
        if (cells.direct) {
            cells.directValues.reserve(room);
            cells.directValues.resize(slot + 1);
        } else {
            cells.places.reserve(room);
            cells.places.resize(slot + 1);
        }
    }
    const std::uint8_t storedKind = cells.kinds[slot];
    // In the pooled form an empty value list means nothing was stored in the column yet, so there
    // is no old value to compare with. Otherwise a fresh slot has place 0 and compares as the
    // empty value.
    const QVariant* stored = cells.direct ? &cells.directValues[slot]
        : cells.values.empty()            ? nullptr
                                          : &cells.values[cells.places[slot]];
    // QVariant's == may convert between types, so an int 1 could equal the text "1". The types are
    // compared first to keep such a change from being lost.
    const bool sameValue = stored && stored->userType() == value.userType()
        && *stored == value;
    const bool same = storedKind == kind && sameValue;
    // An equal value shows alike: the cell keeps the one it has.
    if (!sameValue) {
        if (cells.direct) {
            cells.directValues[slot] = value;
        } else {
            const std::uint32_t place = PlaceValue(cells, value);
            cells.places.Set(slot, place);
        }
    }
    // The kind is written even for an empty value: a cell with a kind and no value exists and has
    // flags, while kind 0 means there is no cell.
    cells.kinds.Set(slot, static_cast<std::uint8_t>(kind));
    if (!same && !m_quiet) {
        const QModelIndex at = index(row, column);
        Q_EMIT dataChanged(at, at, {});
    }
}

// Finds the value without copying it and without making an item. The pointer leads into the item,
// the plain store or a shared set and holds only until that changes.
const QVariant* StandardItemModel::FindCellData(int row, int column, int role) const
{
    if (const StandardItem* item = FindItem(row, column)) {
        return item->FindData(role);
    }
    if (role == StandardItem::FlagsRole || row < 0 || column < 0 || row >= m_rows || column >= m_columns) {
        return nullptr;
    }
    const PlainCell cell = FindPlainCell(row, column);
    if (!cell) {
        return nullptr;
    }
    const int stored = role == Qt::EditRole ? Qt::DisplayRole : role;
    // The cell's own valid value goes first. An empty one falls through to the shared set, which
    // may hold a value for the display role.
    if (stored == Qt::DisplayRole && cell.GetValue().isValid()) {
        return &cell.GetValue();
    }
    if (const ValueSet* shared = GetSharedValues(GetPlainSharedSet(cell))) {
        for (const auto& [sharedRole, value] : *shared) {
            if (sharedRole == stored) {
                return &value;
            }
        }
    }
    return nullptr;
}

// Flags are computed and not stored as a value, so FindCellData gives null for them and a plain
// cell's flags are read from its kind here.
QVariant StandardItemModel::GetCellData(int row, int column, int role) const
{
    if (const StandardItem* item = FindItem(row, column)) {
        return item->GetData(role);
    }
    if (role == StandardItem::FlagsRole) {
        const PlainCell cell =
            row >= 0 && column >= 0 && row < m_rows && column < m_columns ? FindPlainCell(row, column) : PlainCell();
        return cell ? QVariant(GetPlainFlags(cell)) : QVariant();
    }
    const QVariant* value = FindCellData(row, column, role);
    return value ? *value : QVariant();
}

StandardItem* StandardItemModel::GetItem(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this) {
        return nullptr;
    }
    return GetItem(index.row(), index.column());
}

// Takes ownership of the item and destroys the one it replaces. The grid grows as needed, so
// SetItem(9, 0, item) on a grid of 3 rows makes it 10. A null item empties the cell.
void StandardItemModel::SetItem(int row, int column, StandardItem* item)
{
    RequireNonNegative(row, "negative row");
    RequireNonNegative(column, "negative column");
    if (row >= m_rows) {
        SetRowCount(row + 1);
    }
    if (column >= m_columns) {
        SetColumnCount(column + 1);
    }
    // A cell is either plain or an item; a plain value left here would show up again once the item
    // is gone.
    if (const PlainCell plain = FindPlainCell(row, column)) {
        plain.Clear();
    }
    StandardItem* old = GetCellItem(row, column);
    if (old != item) {
        // With a null item the entry may stay in m_fewItems as a null pointer that still counts,
        // so loops over that map have to allow for null.
        MakeCellItemPlace(row, column) = item;
        if (old) {
            // The old item is marked as outside the grid before it is destroyed, since its
            // position already belongs to the new one.
            old->m_rowSlot = -1;
            delete old;
        }
    }
    if (item) {
        PlaceItem(*item, row, column);
    } else {
        const QModelIndex cell = index(row, column);
        Q_EMIT dataChanged(cell, cell, {});
    }
}

// Links an item that already lies in its store to its position. The outline is unfolded first
// because its marks are found by the old slot and old model, both of which are overwritten here;
// the model is set before the slot, as a slot means something only within its model.
void StandardItemModel::PlaceItem(StandardItem& item, int row, int column)
{
    // The marks of its old row are not the new one's.
    item.UnfoldOutline();
    AdoptItem(item);
    item.m_rowSlot = m_rowSlots[static_cast<std::size_t>(row)];
    item.m_column = column;
    item.m_isHeader = false;
    ItemChanged(item);
    // A column-0 item that already has a parent keeps it. One without becomes the last child of
    // the root, whatever its row, so the order of children follows the order of placing until a
    // sort arranges it.
    if (item.GetColumn() == 0 && !item.GetParent()) {
        m_rootItem->SetChild(item);
    }
}

void StandardItemModel::AdoptItem(StandardItem& item)
{
    // The list of children of an item from another model comes along.
    if (item.m_model && item.m_model != this && item.m_hasChildList) {
        // Lists of children are kept by the model, so the list must be taken out while m_model
        // still names the old one. Children() then makes a new list in this model.
        std::vector<StandardItem*> children = item.TakeChildren();
        item.m_model = this;
        item.Children() = std::move(children);
        return;
    }
    item.m_model = this;
}

StandardItem* StandardItemModel::GetHorizontalHeaderItem(int column) const
{
    HL_ASSERT(column >= 0);
    return column < static_cast<int>(m_horizontalHeaderItems.size()) ? m_horizontalHeaderItems[column] : nullptr;
}

// Row headers are a list sorted by row that holds only the rows with a header item, so the entry
// found is the first one not below the row and may belong to a later row.
StandardItem* StandardItemModel::GetVerticalHeaderItem(int row) const
{
    HL_ASSERT(row >= 0);
    const auto found = FindRowHeader(row);
    return found != m_verticalHeaderItems.end() && found->first == row ? found->second : nullptr;
}

StandardItemModel::RowHeaderItems::iterator StandardItemModel::FindRowHeader(int row)
{
    return std::lower_bound(m_verticalHeaderItems.begin(), m_verticalHeaderItems.end(), row,
        [](const std::pair<int, StandardItem*>& entry, int at) { return entry.first < at; });
}

StandardItemModel::RowHeaderItems::const_iterator StandardItemModel::FindRowHeader(int row) const
{
    return std::lower_bound(m_verticalHeaderItems.begin(), m_verticalHeaderItems.end(), row,
        [](const std::pair<int, StandardItem*>& entry, int at) { return entry.first < at; });
}

// Shifts the row numbers of the headers from the given row on. As all of them move by the same
// offset the list stays sorted, provided the caller accounts for headers in the rows a negative
// offset passes over.
void StandardItemModel::MoveRowHeaders(int from, int offset)
{
    for (auto it = FindRowHeader(from); it != m_verticalHeaderItems.end(); ++it) {
        it->first += offset;
    }
}

// Takes ownership of the item and adds columns if the position lies past the last one.
// m_horizontalHeaderItems has an entry for each column, unlike the sparse list of row headers.
void StandardItemModel::SetHorizontalHeaderItem(int column, StandardItem* item)
{
    RequireNonNegative(column, "negative column");
    if (column >= m_columns) {
        SetColumnCount(column + 1);
    }
    PlaceHeaderItem(m_horizontalHeaderItems[static_cast<std::size_t>(column)], column, item, Qt::Horizontal);
}

void StandardItemModel::SetVerticalHeaderItem(int row, StandardItem* item)
{
    RequireNonNegative(row, "negative row");
    if (row >= m_rows) {
        SetRowCount(row + 1);
    }
    auto found = FindRowHeader(row);
    if (found == m_verticalHeaderItems.end() || found->first != row) {
        if (!item) {
            Q_EMIT headerDataChanged(Qt::Vertical, row, row);
            return;
        }
        // lower_bound gave the place where the row belongs, so inserting there keeps the list
        // sorted.
        found = m_verticalHeaderItems.emplace(found, row, nullptr);
    }
    PlaceHeaderItem(found->second, row, item, Qt::Vertical);
    if (!item) {
        // The entry is looked up again because handlers of headerDataChanged have run since it was
        // found.
        m_verticalHeaderItems.erase(FindRowHeader(row));
    }
}

// Puts the item into the entry, destroys the former one and tells the views. The entry must
// already be part of the header list, as ItemChanged searches there for the item.
void StandardItemModel::PlaceHeaderItem(StandardItem*& entry, int section, StandardItem* item, Qt::Orientation orientation)
{
    if (entry != item) {
        delete entry;
        entry = item;
    }
    if (item) {
        item->UnfoldOutline();
        AdoptItem(*item);
        // No slot means outside the grid. m_column then holds the section instead, which lets
        // ItemChanged find the header without a search.
        item->m_rowSlot = -1;
        item->m_column = section;
        item->m_isHeader = true;
        ItemChanged(*item);
    } else {
        Q_EMIT headerDataChanged(orientation, section, section);
    }
}

// Adds columns when there are more labels than columns and removes none when there are fewer; the
// headers past the last label stay as they are.
void StandardItemModel::SetHorizontalHeaderLabels(const QStringList& labels)
{
    if (labels.size() > m_columns) {
        SetColumnCount(labels.size());
    }
    for (int i = 0; i < labels.size(); ++i) {
        setHeaderData(i, Qt::Horizontal, labels[i], Qt::DisplayRole);
    }
}

// Rows are added or removed at the end. A negative count changes nothing, since removeRows refuses
// a negative first row.
void StandardItemModel::SetRowCount(int rows)
{
    if (rows > m_rows) {
        insertRows(m_rows, rows - m_rows);
    } else if (rows < m_rows) {
        removeRows(rows, m_rows - rows);
    }
}

void StandardItemModel::SetColumnCount(int columns)
{
    if (columns > m_columns) {
        insertColumns(m_columns, columns - m_columns);
    } else if (columns < m_columns) {
        removeColumns(columns, m_columns - columns);
    }
}

// Sets the flags of cells in the column that have none of their own; -1 goes back to the model's
// default. The whole column is reported as changed, because the cells relying on the default are
// not known one by one.
void StandardItemModel::SetColumnFlags(int column, int flags)
{
    if (column < 0 || column >= m_columns) {
        return;
    }
    const auto at = static_cast<std::size_t>(column);
    if (at >= m_columnFlags.size()) {
        if (flags == -1) {
            return;
        }
        m_columnFlags.resize(at + 1, -1);
    }
    if (m_columnFlags[at] == flags) {
        return;
    }
    m_columnFlags[at] = flags;
    if (m_rows > 0) {
        Q_EMIT dataChanged(index(0, column), index(m_rows - 1, column), {});
    }
}

// Falls back to m_defaultFlags for a column without flags and also for a column outside the list,
// so flags can pass -1 for an invalid index.
int StandardItemModel::GetDefaultFlags(int column) const
{
    const int flags = column >= 0 && static_cast<std::size_t>(column) < m_columnFlags.size()
        ? m_columnFlags[static_cast<std::size_t>(column)]
        : -1;
    return flags == -1 ? m_defaultFlags : flags;
}

// Turns a change of an item into the signal for its position: dataChanged for a cell,
// headerDataChanged for a header. The quiet state suppresses both.
void StandardItemModel::ItemChanged(const StandardItem& item)
{
    if (m_quiet) {
        return;
    }
    if (&item == m_rootItem) {
        // The root changes with every row placed under it: searching the
        // headers for it each time would be quadratic in the rows.
        HL_ASSERT(!item.GetIndex().isValid());
        HL_ASSERT(item.GetHeaderSection() < 0);
        return;
    }
    const QModelIndex index = item.GetIndex();
    if (index.isValid()) {
        Q_EMIT dataChanged(index, index, {});
        return;
    }
    HL_ASSERT(!item.IsChildOf(*m_rootItem));
    // A header filled section by section would otherwise be searched once
    // per section: quadratic in the rows.
    const int section = item.GetHeaderSection();
    // The remembered section is only a hint, since columns may have been inserted or removed after
    // the header was placed. It counts only if the item really lies there.
    if (section >= 0 && section < static_cast<int>(m_horizontalHeaderItems.size())
        && m_horizontalHeaderItems[static_cast<std::size_t>(section)] == &item) {
        Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
        return;
    }
    if (section >= 0 && GetVerticalHeaderItem(section) == &item) {
        Q_EMIT headerDataChanged(Qt::Vertical, section, section);
        return;
    }
    // The hint was stale, so both header lists are searched. An item found in neither is not
    // placed anywhere and tells no one.
    auto found = std::find(m_horizontalHeaderItems.begin(), m_horizontalHeaderItems.end(), &item);
    if (found != m_horizontalHeaderItems.end()) {
        const int column = static_cast<int>(found - m_horizontalHeaderItems.begin());
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const auto row = std::find_if(m_verticalHeaderItems.begin(), m_verticalHeaderItems.end(),
        [&item](const std::pair<int, StandardItem*>& entry) { return entry.second == &item; });
    if (row != m_verticalHeaderItems.end()) {
        Q_EMIT headerDataChanged(Qt::Vertical, row->first, row->first);
    }
}

// Gives the new rows slots, first those freed by removed rows, then new ones. With rows on slots
// 0, 1, 2, one row inserted at 1 gives the slots 0, 3, 1, 2, and m_slotRows then says that slot 1
// is row 2. With 10 slots of which 3 are free, 5 rows need room for 12.
void StandardItemModel::InsertRowSlots(int row, int count)
{
    std::vector<int> slots;
    slots.reserve(static_cast<std::size_t>(count));
    // Many rows at once get just their room, not up to as much again.
    const std::size_t needed = m_slotRows.size() + static_cast<std::size_t>(count) - std::min(static_cast<std::size_t>(count), m_freeSlots.size());
    if (needed > m_slotRows.capacity()) {
        m_slotRows.reserve(std::max(needed, 2 * m_slotRows.capacity()));
    }
    for (int i = 0; i < count; ++i) {
        if (m_freeSlots.empty()) {
            slots.push_back(static_cast<int>(m_slotRows.size()));
            m_slotRows.push_back(-1);
        } else {
            slots.push_back(m_freeSlots.back());
            m_freeSlots.pop_back();
        }
    }
    m_rowSlots.insert(m_rowSlots.begin() + row, slots.begin(), slots.end());
    RenumberRows(row);
}

// Frees the slots of the rows and clears what is stored under them: plain cells and tags. Items
// kept by slot must be gone before, since their keys can no longer be worked out from the row once
// its slot is erased.
void StandardItemModel::RemoveRowSlots(int row, int count)
{
    const auto first = m_rowSlots.begin() + row;
    for (auto slot = first; slot != first + count; ++slot) {
        m_slotRows[static_cast<std::size_t>(*slot)] = -1;
        ClearPlainCells(*slot);
        if (static_cast<std::size_t>(*slot) < m_rowTags.size()) {
            m_rowTags[static_cast<std::size_t>(*slot)] = -1;
        }
        m_freeSlots.push_back(*slot);
    }
    m_rowSlots.erase(first, first + count);
    RenumberRows(row);
}

// Moves the rows so that row r comes to newRowOf[r]. That list must be a permutation of all rows:
// with a number used twice, item pointers would be overwritten and lost. Plain cells, few items
// and tags follow through their slots and are not moved.
void StandardItemModel::MoveRowsTo(const std::vector<int>& newRowOf)
{
    // The row that comes to each place.
    std::vector<int> rowAt(newRowOf.size());
    for (std::size_t row = 0; row < newRowOf.size(); ++row) {
        rowAt[static_cast<std::size_t>(newRowOf[row])] = static_cast<int>(row);
    }
    // Each cycle of the permutation moves through the room of one row, the
    // rows it reads asked for a few steps ahead: no second table of cells
    // is made.
    constexpr int ahead = 8;
    const std::size_t columns = GetItemStride();
    const auto cellsOf = [this, columns](int row) { return m_cells.data() + static_cast<std::size_t>(row) * columns; };
    std::vector<StandardItem*> held(columns);
    std::vector<char> moved(newRowOf.size(), 0);
    for (int start = 0; start < static_cast<int>(rowAt.size()); ++start) {
        if (moved[start] || rowAt[start] == start) {
            continue;
        }
        int probe = start;
        for (int i = 0; i < ahead && rowAt[probe] != start; ++i) {
            probe = rowAt[probe];
            utils::PrefetchRangeForRead(cellsOf(probe), columns * sizeof(StandardItem*));
        }
        std::copy_n(cellsOf(start), columns, held.begin());
        const int heldSlot = m_rowSlots[start];
        int place = start;
        // For newRowOf 2, 0, 1 the inverse rowAt is 1, 2, 0. Starting at 0, row 0 is held aside,
        // row 1 moves to 0, row 2 to 1, and the held row fills place 2, where the cycle closes.
        while (rowAt[place] != start) {
            const int source = rowAt[place];
            if (rowAt[probe] != start) {
                probe = rowAt[probe];
                utils::PrefetchRangeForRead(cellsOf(probe), columns * sizeof(StandardItem*));
            }
            std::copy_n(cellsOf(source), columns, cellsOf(place));
            m_rowSlots[place] = m_rowSlots[source];
            moved[place] = 1;
            place = source;
        }
        std::copy_n(held.begin(), columns, cellsOf(place));
        m_rowSlots[place] = heldSlot;
        moved[place] = 1;
    }
    RenumberRows(0);
}

// Brings m_slotRows, the way from slot back to row, in line with m_rowSlots. It is needed after
// each change of the slot order, or items would report their old rows; rows before the first
// changed one can be left out.
void StandardItemModel::RenumberRows(int from)
{
    for (std::size_t row = static_cast<std::size_t>(from); row < m_rowSlots.size(); ++row) {
        m_slotRows[static_cast<std::size_t>(m_rowSlots[row])] = static_cast<int>(row);
    }
}

// Writes the present column into the items from that column on. Items store their column, unlike
// their row, so this has to follow the update of m_fewItems and m_itemColumnOf, from which it
// reads the new numbers.
void StandardItemModel::RenumberColumns(int from)
{
    for (const auto& [key, item] : m_fewItems) {
        if (item && FewItemColumn(key) >= from) {
            item->m_column = FewItemColumn(key);
        }
    }
    const std::size_t stride = GetItemStride();
    if (stride == 0) {
        return;
    }
    for (std::size_t first = 0; first < m_cells.size(); first += stride) {
        for (std::size_t place = 0; place < stride; ++place) {
            const int column = m_itemColumnOf[place];
            if (column < from) {
                continue;
            }
            if (StandardItem* item = m_cells[first + place]) {
                item->m_column = column;
            }
        }
    }
}

// Searches the cells row by row from start, forward for direction 1 and backward for any other. It
// makes no items. hits limits the number of results, with -1 for all.
QModelIndexList StandardItemModel::Match(
    const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags, int direction) const
{
    QModelIndexList found;
    const long long cells = static_cast<long long>(m_rows) * m_columns;
    if (cells == 0 || hits == 0) {
        return found;
    }
    const bool forward = direction == 1;
    const bool wrap = flags.testFlag(Qt::MatchWrap);
    const long long s = start.isValid() ? static_cast<long long>(start.row()) * m_columns + start.column() : 0;
    // Cells are numbered row * columns + column. In a grid of 3 rows and 4 columns, a start at row
    // 1, column 2 is cell 6: forward visits 6 cells, backward 7, and with wrapping 12 either way.
    const long long visits = wrap ? cells : (forward ? cells - s : s + 1);
    // The low four bits hold the kind of match; the flags for case and wrapping lie above them.
    const int kind = static_cast<int>(flags) & 0x0F;
    const Qt::CaseSensitivity sensitivity =
        flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QLocale locale;
    const QString text = kind == Qt::MatchExactly ? QString() : SearchText(value, locale);
    if (kind != Qt::MatchExactly && text.isEmpty()) {
        return found;
    }
    for (long long i = 0; i < visits; ++i) {
        long long position = forward ? s + i : s - i;
        if (position < 0 || position >= cells) {
            if (cells < 2) {
                continue;
            }
            // Going forward from 6 in 12 cells, the eighth visit is 13 and wraps to 1. Backward,
            // -1 % 12 stays -1 in C++, so the row length of the whole grid is added to give 11.
            position %= cells;
            if (position < 0) {
                position += cells;
            }
        }
        const int row = static_cast<int>(position / m_columns);
        const int column = static_cast<int>(position % m_columns);
        // A cell that does not exist can match only an exact search for an invalid value; a search
        // for text passes over it.
        if (!GetCellItem(row, column) && !FindPlainCell(row, column)) {
            if (kind == Qt::MatchExactly && !value.isValid()) {
                found.append(index(row, column));
            }
        } else {
            const QVariant cell = GetCellData(row, column, role);
            const bool match = kind == Qt::MatchExactly
                ? cell == value
                : TextMatches(SearchText(cell, locale), text, kind, sensitivity);
            if (match) {
                found.append(index(row, column));
            }
        }
        if (hits != -1 && found.size() >= hits) {
            break;
        }
    }
    return found;
}

// Replaces within one editable cell. An exact match sets the new value outright; the other kinds
// change the shown text and read it back as the cell's type, so all the occurrences in the text
// are replaced, as in "11" to "22" for "1" and "2".
void StandardItemModel::ReplaceOne(
    const QModelIndex& index, int role, const QVariant& before, const QVariant& after, Qt::MatchFlags flags)
{
    // this-> is needed because the parameter flags hides the method.
    if (!index.isValid() || !(this->flags(index) & Qt::ItemIsEditable)) {
        return;
    }
    const QVariant value = data(index, role);
    const int kind = static_cast<int>(flags) & 0x0F;
    if (kind == Qt::MatchExactly) {
        const QVariant& d = before;
        HL_ASSERT(value.type() == d.type());
        HL_ASSERT(value.type() == after.type());
        setData(index, after, role);
        return;
    }
    const QLocale locale;
    const QString text = SearchText(value, locale);
    // Escaped, so that a search text such as "1.5" means a point and does not match "1x5".
    const QString pattern = QRegularExpression::escape(SearchText(before, locale));
    QString expression;
    switch (kind) {
    case Qt::MatchFixedString:
        expression = "^" + pattern + "$";
        break;
    case Qt::MatchContains:
        expression = pattern;
        break;
    case Qt::MatchStartsWith:
        expression = "^" + pattern;
        break;
    case Qt::MatchEndsWith:
        expression = pattern + "$";
        break;
    default:
        return;
    }
    if (pattern.isEmpty()) {
        return;
    }
    const QRegularExpression regularExpression(expression,
        flags.testFlag(Qt::MatchCaseSensitive) ? QRegularExpression::NoPatternOption
                                               : QRegularExpression::CaseInsensitiveOption);
    // A cell whose text does not match keeps its value exactly, so numbers
    // are not rounded to the decimals they show.
    if (!regularExpression.match(text).hasMatch()) {
        return;
    }
    QString replaced = text;
    replaced.replace(regularExpression, SearchText(after, locale));
    const QVariant result = FromString(replaced, value);
    // A text that does not read back as the cell's type leaves the cell as
    // it was instead of wiping it.
    if (!result.isValid() || !ReadsBackAs(replaced, value, result, locale)) {
        return;
    }
    setData(index, result, role);
}

// The hits are collected before the first replacement, so a new text that contains the old one,
// such as "aa" for "a", is not found and replaced again. The result lists the matching cells,
// including those ReplaceOne left unchanged.
QModelIndexList StandardItemModel::ReplaceAll(
    int role, const QVariant& before, const QVariant& after, Qt::MatchFlags flags)
{
    const QModelIndexList hits = Match(index(0, 0), role, before, -1, flags, 1);
    for (const QModelIndex& hit : hits) {
        ReplaceOne(hit, role, before, after, flags);
    }
    return hits;
}

// Reads the cells through FindCellData, so plain cells count as well as items, and asking does not
// create any.
bool StandardItemModel::IsRowEmpty(const QModelIndex& index) const
{
    HL_ASSERT(index.isValid());
    const QLocale locale;
    for (int column = 0; column < m_columns; ++column) {
        if (!ShowsNoText(FindCellData(index.row(), column, Qt::DisplayRole), locale)) {
            return false;
        }
    }
    return true;
}

// Reads the model at each comparison, so it sees present values but costs two look-ups a time. It
// captures the model and row numbers are taken as they stand: use it only while the model lives
// and its rows keep their order.
std::function<bool(int, int)> StandardItemModel::DefaultRowComparator(int column, Qt::SortOrder order, int role) const
{
    return [this, column, order, role](int a, int b) {
        if (order == Qt::DescendingOrder) {
            std::swap(a, b);
        }
        const QVariant first = data(index(a, column), role);
        const QVariant second = data(index(b, column), role);
        return first < second;
    };
}

// MakeColumnItems has to come first, since it may rebuild m_cells and give the column its place
// there, both of which the keys are built from.
std::function<bool(int, int)> StandardItemModel::SnapshotRowComparator(
    int column, Qt::SortOrder order, int role) const
{
    // The keys read the items: a sort by a column is rare enough.
    MakeColumnItems(column);
    // Shared, because std::function may be copied and the copies should use one set of keys rather
    // than build or copy their own.
    const auto keys = std::make_shared<const ColumnSortKeys>(
        m_cells, static_cast<std::size_t>(m_rows), GetItemStride(), ItemPlaceOf(column), role);
    return MakeRowOrder([keys](int a, int b) { return keys->IsLess(a, b); }, order);
}

// Sorts by keys taken once for the column. Visit hands over a comparison chosen for the keys, so
// SortBy is compiled for it and no call through std::function is made per comparison. An empty row
// list sorts all rows.
void StandardItemModel::Sort(int column, Qt::SortOrder order, const std::vector<int>& rows)
{
    MakeColumnItems(column);
    const ColumnSortKeys keys(
        m_cells, static_cast<std::size_t>(m_rows), GetItemStride(), ItemPlaceOf(column), m_sortRole);
    keys.Visit([this, order, &rows, &keys](const auto& less) {
        SortBy(MakeRowOrder(less, order), rows, keys.GetShownTexts());
    });
}

void StandardItemModel::Sort(const std::function<bool(int, int)>& less, const std::vector<int>& rows)
{
    SortBy(less, rows, {});
}

// Sorts the children of each tree item, then numbers the rows in a depth-first walk, so a parent's
// row comes right before those of its children. The rows move only after the walk: until then less
// and GetRow work with the old row numbers. shownTexts may tell which rows are known to show a
// text and may be empty.
template <class Less>
void StandardItemModel::SortBy(const Less& less, const std::vector<int>& rows, const std::vector<char>& shownTexts)
{
    // Checked before the first signal, so a throw cannot leave views waiting for layoutChanged.
    for (int row : rows) {
        RequireNonNegative(row, "negative row");
    }
    // With a row list, only the children in it change places.
    std::vector<char> chosen;
    if (!rows.empty()) {
        chosen.assign(static_cast<std::size_t>(m_rows), 0);
        for (int row : rows) {
            // Rows past the end are ignored. If the list names no row in the grid, chosen is still
            // not empty, so no children change places.
            if (row < m_rows) {
                chosen[static_cast<std::size_t>(row)] = 1;
            }
        }
    }
    const auto isChosen = [&chosen](int row) {
        return row >= 0 && row < static_cast<int>(chosen.size()) && chosen[static_cast<std::size_t>(row)];
    };

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // empty decides which rows travel along with another. It is judged from m_cells and the shown
    // texts first and corrected below for the other two stores, which this call does not see.
    std::vector<char> empty = FindEmptyRows(
        m_cells, static_cast<std::size_t>(m_rows), GetItemStride(), shownTexts);
    if (GetItemStride() == 0 && m_columns > 0) {
        // No column keeps its items in m_cells: no row showed a text there.
        for (std::size_t row = 0; row < empty.size(); ++row) {
            empty[row] = row >= shownTexts.size() || !shownTexts[row];
        }
    }
    // The items alone left out the plain cells: a row that seemed empty
    // may show a text in one.
    if (!m_plainCells.empty() || !m_fewItems.empty()) {
        const QLocale locale;
        for (int row = 0; row < m_rows; ++row) {
            // Only rows that still seem empty are looked at again, and the first text found ends
            // the search through the row.
            if (empty[static_cast<std::size_t>(row)]) {
                for (int column = 0; column < m_columns; ++column) {
                    if (!ShowsNoText(FindCellData(row, column, Qt::DisplayRole), locale)) {
                        empty[static_cast<std::size_t>(row)] = 0;
                        break;
                    }
                }
            }
        }
    }
    std::vector<int> newRowOf(static_cast<std::size_t>(m_rows), -1);
    int destination = 0;

    // An item of the hierarchy with its row before the sort, read once:
    // the comparisons then touch no item.
    struct Placed {
        StandardItem* item;
        int row;
    };
    // Compares by the rows read before the sort. These are the numbers the keys were taken under,
    // so they stay right although children change places in their lists.
    const auto byRow = [&less](const Placed& a, const Placed& b) { return less(a.row, b.row); };
    std::vector<Placed> stack {{m_rootItem, -1}};
    std::vector<Placed> children;
    std::vector<Placed> picked;
    std::vector<std::size_t> positions;
    // The items popped next, their lists of children and the first
    // children are asked for ahead: a parent was last read long ago.
    const auto ahead = [&stack](std::size_t depth) {
        return stack.size() > depth ? stack[stack.size() - 1 - depth].item : nullptr;
    };
    while (!stack.empty()) {
        const Placed placed = stack.back();
        stack.pop_back();
        if (const StandardItem* far = ahead(2 * WalkPrefetchAhead)) {
            far->PrefetchMembers();
        }
        if (const StandardItem* middle = ahead(WalkPrefetchAhead)) {
            middle->PrefetchChildren();
        }
        if (const StandardItem* nearer = ahead(3 * WalkPrefetchAhead / 4)) {
            nearer->PrefetchChildList();
        }
        if (const StandardItem* near = ahead(WalkPrefetchAhead / 2)) {
            const std::vector<StandardItem*>& nearChildren = near->GetChildren();
            const std::size_t first = std::min(nearChildren.size(), WalkPrefetchAhead);
            for (std::size_t i = 0; i < first; ++i) {
                nearChildren[i]->PrefetchMembers();
            }
        }
        if (placed.item != m_rootItem) {
            const int row = placed.row;
            // An empty row gets no number when the walk meets it; it is numbered with the row it
            // travels with or in the loop after the walk.
            if (row >= 0 && !empty[row] && newRowOf[row] < 0) {
                // A run of empty rows travels with the first non-empty row
                // below it.
                int first = row;
                // Take rows "b", empty, "a" sorted ascending. The walk comes to row 2 first, picks
                // up the empty row 1 above it, and numbers them 0 and 1; row 0 then gets 2, so
                // newRowOf is 2, 0, 1. Rows numbered before stop the run, so none is counted
                // twice.
                while (first > 0 && empty[first - 1] && newRowOf[first - 1] < 0) {
                    --first;
                }
                for (int r = first; r <= row; ++r) {
                    newRowOf[r] = destination++;
                }
            }
        }
        if (!placed.item->m_hasChildList) {
            continue;
        }
        std::vector<StandardItem*>& itemChildren = placed.item->Children();
        children.clear();
        const std::size_t count = itemChildren.size();
        // The children after the first ones are asked for here.
        for (std::size_t i = 0; i < count; ++i) {
            if (i + WalkPrefetchAhead < count) {
                itemChildren[i + WalkPrefetchAhead]->PrefetchMembers();
            }
            children.push_back({itemChildren[i], itemChildren[i]->GetRow()});
        }
        if (chosen.empty()) {
            if (children.size() > 1) {
                std::stable_sort(children.begin(), children.end(), byRow);
            }
        } else {
            picked.clear();
            positions.clear();
            // The chosen children are sorted among the positions they held. Children in rows 4, 5,
            // 6, 7 with 4 and 6 chosen and 6 sorting first become 6, 5, 4, 7.
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (isChosen(children[i].row)) {
                    positions.push_back(i);
                    picked.push_back(children[i]);
                }
            }
            std::stable_sort(picked.begin(), picked.end(), byRow);
            for (std::size_t i = 0; i < positions.size(); ++i) {
                children[positions[i]] = picked[i];
            }
        }
        // The new order is written back into the item's own list, so the tree keeps it for the
        // next walk.
        for (std::size_t i = 0; i < children.size(); ++i) {
            itemChildren[i] = children[i].item;
        }
        // Pushed in reverse, so the first child is popped first and its whole subtree is numbered
        // before the second child.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    // Rows the walk did not reach (the empty rows at the end, a row without
    // an item in column 0) follow in their order, so no cell is lost.
    for (int row = 0; row < m_rows; ++row) {
        if (newRowOf[row] < 0) {
            newRowOf[row] = destination++;
        }
    }

    MoveRowsTo(newRowOf);
    // Persistent indexes held by views and selections must be moved between the two layout
    // signals. Their old rows are translated through newRowOf; index only checks the bounds, so it
    // can be used after the rows have moved.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        to.append(old.isValid() && old.row() < m_rows ? index(newRowOf[old.row()], old.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Without a parent this is a plain grid index. With one, row counts the parent's children and the
// result still names the child's cell in the grid: for a parent with children in rows 3 and 7, row
// 1 gives the index of row 7. The column asked for is then not used.
QModelIndex StandardItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid()) {
        const StandardItem* item = GetItem(parent);
        if (!item || row < 0) {
            return {};
        }
        const StandardItem* child = item->GetChild(row);
        if (!child || child->m_rowSlot < 0) {
            return {};
        }
        return createIndex(child->GetRow(), child->GetColumn());
    }
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) {
        return {};
    }
    return createIndex(row, column);
}

// The root has all rows of the grid, not just the top-level ones; an item's count is that of its
// direct children.
int StandardItemModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return m_rows;
    }
    const StandardItem* item = GetItem(parent);
    return item ? item->GetChildCount() : 0;
}

int StandardItemModel::columnCount(const QModelIndex& /*parent*/) const
{
    return m_columns;
}

// Goes through GetCellData, so painting plain cells does not turn them into items.
QVariant StandardItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this) {
        return {};
    }
    return GetCellData(index.row(), index.column(), role);
}

// Editing always works on an item: a plain cell becomes one, and an empty cell gets a new one that
// the model then owns.
bool StandardItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    StandardItem* item = GetItem(index);
    if (!item) {
        // An invalid index has row and column -1 and throws here, before an item is made.
        RequireNonNegative(index.row(), "invalid row");
        RequireNonNegative(index.column(), "invalid column");
        item = new StandardItem;
        SetItem(index.row(), index.column(), item);
    }
    item->SetData(value, role);
    return true;
}

// A section without a header item shows its number counted from 1, so section 0 reads 1; its other
// roles are empty.
QVariant StandardItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0) {
        return {};
    }
    const StandardItem* item =
        orientation == Qt::Horizontal ? GetHorizontalHeaderItem(section) : GetVerticalHeaderItem(section);
    if (item) {
        return item->GetData(role);
    }
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
}

// Makes the header item on first use. A section past the end adds rows or columns through the
// setter, and a negative one must not be passed.
bool StandardItemModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    StandardItem* item =
        orientation == Qt::Horizontal ? GetHorizontalHeaderItem(section) : GetVerticalHeaderItem(section);
    if (!item) {
        item = new StandardItem;
        if (orientation == Qt::Horizontal) {
            SetHorizontalHeaderItem(section, item);
        } else {
            SetVerticalHeaderItem(section, item);
        }
    }
    item->SetData(value, role);
    return true;
}

// Adds empty rows before the given one; row equal to the row count appends. Only the item table
// gets room here, while plain columns and tags grow when a slot is first written.
bool StandardItemModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (count <= 0 || row < 0 || row > m_rows) {
        return false;
    }
    beginInsertRows(parent, row, row + count - 1);
    // Headers from the inserted row on belong to rows that move down, so they take the higher
    // numbers; headers above stay.
    MoveRowHeaders(row, count);
    m_rows += count;
    InsertRowSlots(row, count);
    if (GetItemStride() > 0) {
        const std::size_t at = static_cast<std::size_t>(row) * GetItemStride();
        m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(at),
            static_cast<std::size_t>(count) * GetItemStride(), nullptr);
    }
    endInsertRows();
    return true;
}

// Adds columns without moving an item in m_cells; only the mapping between columns and places
// shifts. With items for columns 0 and 2 at places 0 and 1, a column inserted at 1 leaves the
// places and turns m_itemColumnOf from 0, 2 into 0, 3.
bool StandardItemModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    if (count <= 0 || column < 0 || column > m_columns) {
        return false;
    }
    beginInsertColumns(parent, column, column + count - 1);
    if (m_outlineColumn >= column) {
        m_outlineColumn += count;
    }
    m_horizontalHeaderItems.insert(m_horizontalHeaderItems.begin() + column, static_cast<std::size_t>(count), nullptr);
    m_columns += count;
    // The new columns hold no items: the cells stay where they are.
    m_itemColumns.insert(m_itemColumns.begin() + column, static_cast<std::size_t>(count), -1);
    m_fewItemCounts.insert(m_fewItemCounts.begin() + column, static_cast<std::size_t>(count), 0);
    if (!m_fewItems.empty()) {
        // A shifted key can equal one that is still to be shifted: with a column added at 2,
        // column 2 becomes 3 while the old 3 is still there. The entries therefore go into a new
        // map.
        std::unordered_map<std::uint64_t, StandardItem*> moved;
        for (const auto& [key, item] : m_fewItems) {
            const int of = FewItemColumn(key);
            moved.emplace(FewItemKey(FewItemSlot(key), of >= column ? of + count : of), item);
        }
        m_fewItems.swap(moved);
    }
    for (int& of : m_itemColumnOf) {
        if (of >= column) {
            of += count;
        }
    }
    // m_columnFlags and m_plainCells may be shorter than the grid. An insertion past their end
    // needs nothing, as missing entries already mean the default.
    if (static_cast<std::size_t>(column) < m_columnFlags.size()) {
        m_columnFlags.insert(m_columnFlags.begin() + column, static_cast<std::size_t>(count), -1);
    }
    if (static_cast<std::size_t>(column) < m_plainCells.size()) {
        m_plainCells.insert(m_plainCells.begin() + column, static_cast<std::size_t>(count), {});
    }
    RenumberColumns(column);
    endInsertColumns();
    return true;
}

// Removes the rows with their items, headers and stored values. The tree is taken care of first,
// then the items are deleted, and the slots go last, because the steps before still find rows and
// keys through them.
bool StandardItemModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (count <= 0 || row < 0 || row + count > m_rows) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    // Both ends are found before the numbers shift. After removing rows 2 and 3, the header of row
    // 4 becomes 2 while the old entry 2 is still in the list, so a search by row could not tell
    // them apart.
    const auto headers = FindRowHeader(row);
    const auto headersEnd = FindRowHeader(row + count);
    for (auto it = headers; it != headersEnd; ++it) {
        delete it->second;
    }
    MoveRowHeaders(row + count, -count);
    m_verticalHeaderItems.erase(headers, headersEnd);
    if (m_columns > 0) {
        // Detaches the rows' items from the tree while they still exist, so that their children in
        // other rows move up and no list keeps a pointer to a deleted item.
        m_rootItem->RemoveChildrenByRow(row, count);
        const std::size_t stride = GetItemStride();
        const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * stride);
        const auto last = first + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(count) * stride);
        for (auto it = first; it != last; ++it) {
            delete *it;
        }
        m_cells.erase(first, last);
        // These items lie outside m_cells and have to be found by slot. The counts go down with
        // them, as GetCellItem skips the look-up for a column whose count is 0.
        if (!m_fewItems.empty()) {
            for (int removed = row; removed < row + count; ++removed) {
                const int slot = m_rowSlots[static_cast<std::size_t>(removed)];
                for (int column = 0; column < m_columns; ++column) {
                    if (m_fewItemCounts[static_cast<std::size_t>(column)] == 0) {
                        continue;
                    }
                    const auto found = m_fewItems.find(FewItemKey(slot, column));
                    if (found != m_fewItems.end()) {
                        delete found->second;
                        m_fewItems.erase(found);
                        --m_fewItemCounts[static_cast<std::size_t>(column)];
                    }
                }
            }
        }
    }
    RemoveRowSlots(row, count);
    m_rows -= count;
    endRemoveRows();
    return true;
}

// Removes the columns with their items, headers and flags, and closes the gaps in m_cells, which
// makes its rows shorter. As for rows, the tree lets go of the items before they are deleted.
bool StandardItemModel::removeColumns(int column, int count, const QModelIndex& parent)
{
    if (count <= 0 || column < 0 || column + count > m_columns) {
        return false;
    }
    beginRemoveColumns(parent, column, column + count - 1);
    if (m_outlineColumn >= column + count) {
        m_outlineColumn -= count;
    } else if (m_outlineColumn >= column) {
        // Its items go with it.
        m_outlineColumn = -1;
    }
    if (column == 0) {
        m_rowTags.clear();
    }
    const auto headers = m_horizontalHeaderItems.begin() + column;
    for (auto it = headers; it != headers + count; ++it) {
        delete *it;
    }
    m_horizontalHeaderItems.erase(headers, headers + count);
    m_rootItem->RemoveChildrenByCol(column, count);
    // The old stride is needed to tell which column an entry of m_cells belongs to, so it is read
    // before the mapping changes. Without item columns it is 0, but then m_cells is empty and the
    // loop that divides by it does not run.
    const std::size_t oldStride = GetItemStride();
    const auto removed = [column, count](int of) { return of >= column && of < column + count; };
    std::vector<int> keptColumnOf;
    // For item columns 0, 3, 5 and the removal of columns 3 and 4, what is kept is 0 and 3: the
    // former column 5 is now 3, and its place goes from 2 to 1.
    for (const int of : m_itemColumnOf) {
        if (!removed(of)) {
            keptColumnOf.push_back(of < column ? of : of - count);
        }
    }
    std::vector<StandardItem*> cells;
    cells.reserve(static_cast<std::size_t>(m_rows) * keptColumnOf.size());
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (removed(m_itemColumnOf[i % oldStride])) {
            delete m_cells[i];
        } else {
            cells.push_back(m_cells[i]);
        }
    }
    m_cells.swap(cells);
    m_columns -= count;
    m_itemColumnOf.swap(keptColumnOf);
    if (!m_fewItems.empty()) {
        std::unordered_map<std::uint64_t, StandardItem*> kept;
        for (const auto& [key, item] : m_fewItems) {
            const int of = FewItemColumn(key);
            if (removed(of)) {
                delete item;
            } else {
                kept.emplace(FewItemKey(FewItemSlot(key), of < column ? of : of - count), item);
            }
        }
        m_fewItems.swap(kept);
    }
    m_fewItemCounts.erase(m_fewItemCounts.begin() + column, m_fewItemCounts.begin() + column + count);
    // Rebuilt from the kept places, as both the column numbers and the places may have changed.
    // m_columns must already have its new value.
    m_itemColumns.assign(static_cast<std::size_t>(m_columns), -1);
    for (std::size_t place = 0; place < m_itemColumnOf.size(); ++place) {
        m_itemColumns[static_cast<std::size_t>(m_itemColumnOf[place])] = static_cast<int>(place);
    }
    if (static_cast<std::size_t>(column) < m_columnFlags.size()) {
        m_columnFlags.erase(m_columnFlags.begin() + column,
            m_columnFlags.begin() + std::min<std::ptrdiff_t>(column + count, static_cast<std::ptrdiff_t>(m_columnFlags.size())));
    }
    if (static_cast<std::size_t>(column) < m_plainCells.size()) {
        m_plainCells.erase(m_plainCells.begin() + column,
            m_plainCells.begin() + std::min<std::ptrdiff_t>(column + count, static_cast<std::ptrdiff_t>(m_plainCells.size())));
    }
    RenumberColumns(column);
    endRemoveColumns();
    return true;
}

// Moves a block of rows of the grid to before row destinationChild, counted as the rows stand
// before the move. The order of children in the tree is not changed, and only top-level moves are
// allowed.
bool StandardItemModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
    const QModelIndex& destinationParent, int destinationChild)
{
    HL_ASSERT(!sourceParent.isValid() && !destinationParent.isValid());
    HL_ASSERT(sourceRow >= 0 && sourceRow < m_rows && destinationChild >= 0 && destinationChild <= m_rows);
    // The block must lie inside the table.
    if (count <= 0 || count > m_rows - sourceRow) {
        return false;
    }
    // Qt refuses a destination inside the block or right at its end, so below the destination lies
    // either before the block or beyond its end and the rotations get their bounds in order.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild)) {
        return false;
    }
    const std::size_t columns = GetItemStride();
    const auto at = [this, columns](int row) {
        return m_cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * columns);
    };
    const auto slot = [this](int row) { return m_rowSlots.begin() + row; };
    int firstChanged = sourceRow;
    // Moving row 3 of A B C D E to 1 rotates rows 1 to 3 into A D B C E. In the other branch,
    // moving rows 1 and 2 to 5 gives A D E B C. The item table and the slots must be rotated
    // alike, or rows would mix the cells of two.
    if (destinationChild < sourceRow) {
        std::rotate(at(destinationChild), at(sourceRow), at(sourceRow + count));
        std::rotate(slot(destinationChild), slot(sourceRow), slot(sourceRow + count));
        firstChanged = destinationChild;
    } else {
        std::rotate(at(sourceRow), at(sourceRow + count), at(destinationChild));
        std::rotate(slot(sourceRow), slot(sourceRow + count), slot(destinationChild));
    }
    RenumberRows(firstChanged);
    endMoveRows();
    return true;
}

// Stores a set of values once and returns its number, from 1 on; a set equal in order, roles,
// types and values gets the number it already has. 0 means that no more sets fit, which reads as
// no shared values.
int StandardItemModel::ShareValues(const ValueSet& values)
{
    const auto same = [&values](const ValueSet& set) {
        if (set.size() != values.size()) {
            return false;
        }
        for (std::size_t i = 0; i < set.size(); ++i) {
            // The types are compared as well, because == on variants may convert and take
            // different types for equal.
            if (set[i].first != values[i].first || set[i].second.userType() != values[i].second.userType()
                || !(set[i].second == values[i].second)) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t i = 0; i < m_sharedValues.size(); ++i) {
        if (same(m_sharedValues[i])) {
            return static_cast<int>(i + 1);
        }
    }
    // The items keep the number in a byte.
    if (m_sharedValues.size() >= 255) {
        return 0;
    }
    m_sharedValues.push_back(values);
    // Items and FindCellData look up the display role for the edit role, so a value stored under
    // the edit role would not be found.
    for (auto& [role, value] : m_sharedValues.back()) {
        role = role == Qt::EditRole ? Qt::DisplayRole : role;
    }
    return static_cast<int>(m_sharedValues.size());
}

// Set numbers start at 1; 0 and numbers not handed out give null, so callers need no check of
// their own.
const StandardItemModel::ValueSet* StandardItemModel::GetSharedValues(int set) const
{
    return set > 0 && static_cast<std::size_t>(set) <= m_sharedValues.size()
        ? &m_sharedValues[static_cast<std::size_t>(set - 1)]
        : nullptr;
}

// Asks the item, then the plain cell, then the column's default, and makes no item, since views
// ask for the flags of many cells. An invalid index or one of another model gets default flags
// too.
Qt::ItemFlags StandardItemModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.model() == this) {
        if (const StandardItem* item = FindItem(index.row(), index.column())) {
            return Qt::ItemFlags(item->GetFlags());
        }
        if (const PlainCell cell = FindPlainCell(index.row(), index.column())) {
            return Qt::ItemFlags(GetPlainFlags(cell));
        }
    }
    return Qt::ItemFlags(GetDefaultFlags(index.isValid() ? index.column() : -1));
}

void StandardItemModel::sort(int column, Qt::SortOrder order)
{
    Sort(column, order, {});
}

QModelIndexList StandardItemModel::match(
    const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags) const
{
    return Match(start, role, value, hits, flags, 1);
}

} // namespace hl::gui
