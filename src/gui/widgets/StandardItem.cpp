/*
 * Stores the values of one table cell by role and links cells into a parent and child tree. The
 * first value sits inside the item and further ones in a single heap block, and a lookup tries
 * these own values before the set shared through the model. Two flags save copies: one lets the
 * display value stand for the program value as well, the other keeps an outline cell as plain text
 * whose marks the model holds. SetData and SetProgramData write through StoreData, which reports
 * whether anything changed, and then notify the model. Child lists also live in the model, looked
 * up by item.
 */
#include "gui/widgets/StandardItem.h"

#include "gui/framework/ValueTypes.h"
#include "gui/widgets/StandardItemModel.h"
#include "utils/Exception.h"
#include "utils/Prefetch.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace hl::gui {

namespace {

// Edit and display share one stored value, so setting either changes both.
int StoredRole(int role)
{
    return role == Qt::EditRole ? Qt::DisplayRole : role;
}

} // namespace

static_assert(sizeof(StandardItem) <= 56, "a grid cell outgrows its heap block");

// The children are not destroyed with the item: they move to the end of its parent's list, or
// become parentless if it has none. The list is taken out of the model first, since the model
// finds it by this item's address.
StandardItem::~StandardItem()
{
    const std::vector<StandardItem*> children = TakeChildren();
    for (StandardItem* child : children) {
        child->m_parent = nullptr;
    }
    if (m_parent) {
        StandardItem* parent = m_parent;
        parent->RemoveChild(*this);
        if (!children.empty()) {
            std::vector<StandardItem*>& adopted = parent->Children();
            for (StandardItem* child : children) {
                adopted.push_back(child);
                child->m_parent = parent;
            }
        }
    }
    FreeValues();
}

QVariant* StandardItem::Values() const
{
    return static_cast<QVariant*>(m_values);
}

// The roles follow the last value slot of the block: with a capacity of 4 they begin where a fifth
// QVariant would. The result depends on m_valueCapacity, so it must be read before that changes,
// and it means nothing without a block.
int* StandardItem::Roles() const
{
    return reinterpret_cast<int*>(Values() + m_valueCapacity);
}

// Moves the values into a larger block; the count stays as it is, and a capacity that is already
// there does nothing. Pointers from FindOwn into the old block are invalid afterwards.
void StandardItem::GrowValues(std::size_t capacity)
{
    if (capacity <= m_valueCapacity) {
        return;
    }
    if (capacity > MaxValues) {
        HL_THROW(std::length_error("too many values in a table cell"));
    }
    // The roles start right behind the QVariants, so their alignment must follow from that of the
    // values.
    static_assert(alignof(QVariant) >= alignof(int));
    void* block = ::operator new(capacity * (sizeof(QVariant) + sizeof(int)));
    if (!m_values) {
        m_values = block;
        m_valueCapacity = static_cast<std::uint8_t>(capacity);
        return;
    }
    auto* values = static_cast<QVariant*>(block);
    auto* roles = reinterpret_cast<int*>(values + capacity);
    QVariant* old = Values();
    // Both old arrays are located while m_valueCapacity still describes the old block.
    const int* oldRoles = Roles();
    for (std::size_t i = 0; i < m_valueCount; ++i) {
        new (values + i) QVariant(std::move(old[i]));
        old[i].~QVariant();
        roles[i] = oldRoles[i];
    }
    ::operator delete(m_values);
    m_values = block;
    m_valueCapacity = static_cast<std::uint8_t>(capacity);
}

// Closes the gap and keeps the order: erasing position 1 of 4 moves 2 to 1 and 3 to 2, then
// destroys the last slot. The block keeps its capacity.
void StandardItem::EraseValue(std::size_t at)
{
    QVariant* values = Values();
    int* roles = Roles();
    for (std::size_t i = at + 1; i < m_valueCount; ++i) {
        values[i - 1] = std::move(values[i]);
        roles[i - 1] = roles[i];
    }
    --m_valueCount;
    values[m_valueCount].~QVariant();
}

void StandardItem::FreeValues() noexcept
{
    QVariant* values = Values();
    for (std::size_t i = 0; i < m_valueCount; ++i) {
        values[i].~QVariant();
    }
    ::operator delete(m_values);
    m_values = nullptr;
    m_valueCount = 0;
    m_valueCapacity = 0;
}

// Searches the block only, not the value inside the item; m_valueCount as the result means not
// found.
inline std::size_t StandardItem::FindValue(int role) const
{
    const int* roles = m_values ? Roles() : nullptr;
    for (std::size_t i = 0; i < m_valueCount; ++i) {
        if (roles[i] == role) {
            return i;
        }
    }
    return m_valueCount;
}

// Passes on values as a reader sees them: a folded outline is rebuilt, and a program value that
// the display value stands for is visited as an entry of its own. Shared values are not included.
template <class Visit>
void StandardItem::ForEachOwn(const Visit& visit) const
{
    const auto read = [this, &visit](int role, const QVariant& value) {
        if (m_outline && role == Qt::DisplayRole) {
            visit(role, ReadShown(value));
        } else {
            visit(role, value);
        }
    };
    if (m_firstRole != NoRole) {
        read(static_cast<int>(m_firstRole), m_firstValue);
    }
    const QVariant* values = Values();
    const int* roles = m_values ? Roles() : nullptr;
    for (std::size_t i = 0; i < m_valueCount; ++i) {
        read(roles[i], values[i]);
    }
    if (m_programIsShown) {
        visit(ProgramValueRole, ReadShown(*FindOwn(Qt::DisplayRole)));
    }
}

// While m_outline is set, the own display value is a QString and the item has a model and a row
// slot; both the cast and the lookup of the marks rely on this.
QVariant StandardItem::ReadShown(const QVariant& own) const
{
    if (!m_outline) {
        return own;
    }
    HierarchyItem item = m_model->GetOutlineMarks(m_rowSlot);
    item.text = *static_cast<const QString*>(own.constData());
    return QVariant::fromValue(std::move(item));
}

bool StandardItem::Reads(int storedRole, const QVariant& own, const QVariant& value) const
{
    if (m_outline && IsShownRole(storedRole)) {
        // Without making the whole outline: each row's is compared anew
        // whenever the table sets the rows' marks.
        if (value.userType() != qMetaTypeId<HierarchyItem>()) {
            return false;
        }
        const auto& item = *static_cast<const HierarchyItem*>(value.constData());
        const HierarchyItem marks = m_model->GetOutlineMarks(m_rowSlot);
        return item.level == marks.level && item.hasChildren == marks.hasChildren && item.expanded == marks.expanded
            && item.text == *static_cast<const QString*>(own.constData());
    }
    // The types are compared as well because QVariant can find values of different types equal,
    // such as the int 1 and the double 1.0.
    return own.userType() == value.userType() && own == value;
}

// Reduces a HierarchyItem to its text once the model has taken its level and expansion marks. The
// value stays whole outside the model, in a header, in another column, or when the model declines
// the marks. The flag is cleared first, so it describes the new value on each way out.
void StandardItem::FoldOutline(QVariant& shown)
{
    m_outline = false;
    if (shown.userType() != qMetaTypeId<HierarchyItem>() || !m_model || m_rowSlot < 0 || m_isHeader
        || m_column != m_model->GetOutlineColumn()) {
        return;
    }
    const auto& item = *static_cast<const HierarchyItem*>(shown.constData());
    if (!m_model->KeepOutlineMarks(m_rowSlot, item)) {
        return;
    }
    // The item lives inside the variant that the next line overwrites, so its text is copied out
    // first.
    QString text = item.text;
    shown = QVariant(std::move(text));
    m_outline = true;
}

// Makes the display value whole again from the model's marks, so it has to run while the model and
// the row slot are still those the marks were kept under.
void StandardItem::UnfoldOutline()
{
    if (m_outline) {
        QVariant* shown = FindOwn(Qt::DisplayRole);
        *shown = ReadShown(*shown);
        m_outline = false;
    }
}

void StandardItem::FoldOwnOutline()
{
    if (QVariant* shown = m_outline ? nullptr : FindOwn(Qt::DisplayRole)) {
        FoldOutline(*shown);
    }
}

// Compares addresses, not contents: true only for the item's own display slot, whose text lacks
// its marks.
bool StandardItem::HoldsOutlineText(const QVariant* value) const
{
    return m_outline && value && value == FindOwn(Qt::DisplayRole);
}

// The pointer leads to the stored form, which for a folded outline is the bare text, and lasts
// only until a value is added or erased. A program value held by the display value leads to the
// display slot, so writing through it would change both.
inline QVariant* StandardItem::FindOwn(int storedRole) const
{
    if (m_programIsShown && storedRole == ProgramValueRole) {
        storedRole = Qt::DisplayRole;
    }
    if (m_firstRole != NoRole && m_firstRole == storedRole) {
        return const_cast<QVariant*>(&m_firstValue);
    }
    const std::size_t at = FindValue(storedRole);
    return at < m_valueCount ? Values() + at : nullptr;
}

// Gives the program value a copy of its own before the display value changes. A folded outline is
// copied whole, as only the display value can be folded.
void StandardItem::UnshareProgramValue()
{
    if (!m_programIsShown) {
        return;
    }
    // Read before AddOwn, which may move the block that holds the display value.
    const QVariant program = ReadShown(*FindOwn(Qt::DisplayRole));
    m_programIsShown = false;
    AddOwn(ProgramValueRole, program);
}

// Appends without looking for the role, so the caller must know that the item has no own value for
// it. Roles that do not fit the 16-bit field, or are not above NoRole, go to the block even when
// the inner slot is free.
void StandardItem::AddOwn(int storedRole, const QVariant& value)
{
    if (m_firstRole == NoRole && storedRole > NoRole && storedRole <= std::numeric_limits<std::int16_t>::max()) {
        // The slot holds no value: made anew rather than assigned.
        m_firstValue.~QVariant();
        new (&m_firstValue) QVariant(value);
        m_firstRole = static_cast<std::int16_t>(storedRole);
        return;
    }
    // A cell with more values than its text soon holds a few.
    if (m_valueCount == m_valueCapacity) {
        if (m_valueCapacity == MaxValues) {
            HL_THROW(std::length_error("too many values in a table cell"));
        }
        // The capacity goes 0, 2, 4, 8 and so on, cut off at MaxValues.
        GrowValues(m_valueCapacity == 0 ? 2 : std::min(2 * static_cast<std::size_t>(m_valueCapacity), MaxValues));
    }
    new (Values() + m_valueCount) QVariant(value);
    Roles()[m_valueCount] = storedRole;
    ++m_valueCount;
}

void StandardItem::EraseOwn(int storedRole)
{
    if (m_programIsShown) {
        // There is no separate program value to erase here; dropping the flag is enough and leaves
        // the display value alone.
        if (storedRole == ProgramValueRole) {
            m_programIsShown = false;
            return;
        }
        // The program value outlives the display value it was read from, so it gets its own copy
        // first.
        if (storedRole == Qt::DisplayRole) {
            UnshareProgramValue();
        }
    }
    if (storedRole == Qt::DisplayRole) {
        m_outline = false;
    }
    // The inner slot stays empty until the next AddOwn; no value moves up from the block, so an
    // empty slot does not mean an item without values.
    if (m_firstRole != NoRole && m_firstRole == storedRole) {
        m_firstValue = QVariant();
        m_firstRole = NoRole;
        return;
    }
    const std::size_t at = FindValue(storedRole);
    if (at < m_valueCount) {
        EraseValue(at);
    }
}

// The clone has no model, parent or children. Outline and program values arrive whole and
// separate, because ForEachOwn hands them out that way.
StandardItem* StandardItem::Clone() const
{
    auto* clone = new StandardItem;
    const StandardItemModel::ValueSet* shared = m_model ? m_model->GetSharedValues(m_sharedSet) : nullptr;
    clone->ReserveValues(static_cast<int>(CountOwn() + (shared ? shared->size() : 0)));
    ForEachOwn([clone](int role, const QVariant& value) { clone->AddOwn(role, value); });
    // Outside the model the shared values are the clone's own.
    if (shared) {
        for (const auto& [role, value] : *shared) {
            if (!clone->FindOwn(role)) {
                clone->AddOwn(role, value);
            }
        }
    }
    clone->m_flags = m_flags;
    return clone;
}

// Unset flags read as an invalid QVariant, not as the defaults that GetFlags falls back to.
QVariant StandardItem::GetData(int role) const
{
    if (role == FlagsRole) {
        return m_flags == NoFlags ? QVariant() : QVariant(static_cast<int>(m_flags));
    }
    const QVariant* value = FindData(role);
    if (value && m_outline && IsShownRole(StoredRole(role)) && value == FindOwn(Qt::DisplayRole)) {
        return ReadShown(*value);
    }
    return value ? *value : QVariant();
}

const QVariant* StandardItem::FindSharedData(int storedRole) const
{
    if (m_sharedSet == 0 || !m_model) {
        return nullptr;
    }
    if (const StandardItemModel::ValueSet* shared = m_model->GetSharedValues(m_sharedSet)) {
        for (const auto& [role, value] : *shared) {
            if (role == storedRole) {
                return &value;
            }
        }
    }
    return nullptr;
}

// An own value hides the shared one of the same role. For a folded outline this returns the bare
// text; GetData adds the marks.
const QVariant* StandardItem::FindData(int role) const
{
    const int stored = StoredRole(role);
    const QVariant* own = FindOwn(stored);
    return own || m_sharedSet == 0 ? own : FindSharedData(stored);
}

void StandardItem::SetData(const QVariant& value, int role)
{
    if (StoreData(value, role)) {
        Notify();
    }
}

// Returns whether a reader would see a change and leaves the notice to the caller, so that
// SetProgramData can store two values and notify once.
bool StandardItem::StoreData(const QVariant& value, int role)
{
    if (role == FlagsRole) {
        // An invalid value takes the item back to unset flags.
        const int flags = value.isValid() ? value.toInt() : NoFlags;
        if (flags < NoFlags || flags > std::numeric_limits<std::int16_t>::max()) {
            HL_THROW(std::out_of_range("item flags out of range"));
        }
        if (flags == m_flags) {
            return false;
        }
        m_flags = static_cast<std::int16_t>(flags);
        return true;
    }
    const int stored = StoredRole(role);
    // A fresh cell's first value, as most cells have one: straight into
    // the item's own slot.
    if (m_firstRole == NoRole && m_valueCount == 0 && m_sharedSet == 0) {
        AddOwn(stored, value);
        if (stored == Qt::DisplayRole) {
            FoldOutline(*FindOwn(stored));
        }
        return true;
    }
    if (QVariant* found = FindOwn(stored)) {
        if (Reads(stored, *found, value)) {
            return false;
        }
        if (m_programIsShown && (stored == Qt::DisplayRole || stored == ProgramValueRole)) {
            // One of the two changes on its own: the program's value is
            // held apart from then on.
            if (stored == ProgramValueRole) {
                m_programIsShown = false;
                AddOwn(ProgramValueRole, value);
                return true;
            }
            // The program value keeps the old reading: a cell showing "A" for both that is set to
            // "B" ends with "B" displayed and "A" as the program value. The slot is looked up
            // again because the block may have moved.
            UnshareProgramValue();
            found = FindOwn(stored);
        }
        *found = value;
        if (stored == Qt::DisplayRole) {
            FoldOutline(*found);
        }
    } else {
        // The shared value the item shows already.
        if (const QVariant* shared = m_sharedSet != 0 ? FindSharedData(stored) : nullptr;
            shared && shared->userType() == value.userType() && *shared == value) {
            return false;
        }
        AddOwn(stored, value);
        if (stored == Qt::DisplayRole) {
            FoldOutline(*FindOwn(stored));
        }
    }
    return true;
}

// Sets the display and program values alike, stored once where possible: m_programIsShown then
// lets the display value answer for both roles. The flag needs an own display value, since FindOwn
// leads the program role there.
void StandardItem::SetProgramData(const QVariant& value)
{
    if (m_programIsShown) {
        QVariant* shown = FindOwn(Qt::DisplayRole);
        if (Reads(Qt::DisplayRole, *shown, value)) {
            return;
        }
        *shown = value;
        FoldOutline(*shown);
        Notify();
        return;
    }
    // Both values are in place before the cell tells its change, once.
    bool changed = StoreData(value, Qt::DisplayRole);
    if (!FindOwn(Qt::DisplayRole)) {
        // Shown through the model's shared values: kept apart.
        changed = StoreData(value, ProgramValueRole) || changed;
    } else if (const QVariant* program = FindOwn(ProgramValueRole)) {
        changed = changed || program->userType() != value.userType() || *program != value;
        // Erased before the flag is set: with the flag on, EraseOwn would only clear it and leave
        // the old program value in place.
        EraseOwn(ProgramValueRole);
        m_programIsShown = true;
    } else {
        m_programIsShown = true;
        changed = true;
    }
    if (changed) {
        Notify();
    }
}

void StandardItem::RemoveData(int role)
{
    if (role == FlagsRole) {
        m_flags = NoFlags;
        return;
    }
    // If the shared set has this role, erasing the own value alone would let the shared one show
    // through.
    const int stored = StoredRole(role);
    // A shared value goes for this item alone.
    if (FindSharedData(stored)) {
        UnshareValues();
    }
    EraseOwn(stored);
}

// Copies the shared values the item has no own value for, so each role reads as before once the
// link is cut.
void StandardItem::UnshareValues()
{
    const StandardItemModel::ValueSet* shared = m_model ? m_model->GetSharedValues(m_sharedSet) : nullptr;
    m_sharedSet = 0;
    if (!shared) {
        return;
    }
    for (const auto& [role, value] : *shared) {
        if (!FindOwn(role)) {
            AddOwn(role, value);
        }
    }
}

// Own values for roles in the set are erased, as they would hide the shared ones; other roles
// stay. A set the model does not know counts as 0, no sharing. The model is notified only if the
// set or one of the replaced values differs.
void StandardItem::ShareValues(int set)
{
    const StandardItemModel::ValueSet* shared = m_model ? m_model->GetSharedValues(set) : nullptr;
    if (!shared) {
        set = 0;
    }
    bool changed = set != m_sharedSet;
    if (shared) {
        for (const auto& [role, value] : *shared) {
            if (const QVariant* own = FindOwn(role)) {
                changed = changed || own->userType() != value.userType() || !(*own == value);
                EraseOwn(role);
            }
        }
    }
    m_sharedSet = static_cast<std::uint8_t>(set);
    if (changed) {
        Notify();
    }
}

// Makes room for that many further values: on a fresh item 3 means two in the block, as the first
// goes inside. A negative number counts as 0.
void StandardItem::ReserveValues(int more)
{
    // The first goes into the item.
    const std::size_t inBlock = static_cast<std::size_t>(std::max(more, 0)) - (m_firstRole == NoRole && more > 0 ? 1 : 0);
    GrowValues(m_valueCount + inBlock);
}

int StandardItem::GetFlags() const
{
    if (m_flags != NoFlags) {
        return m_flags;
    }
    // Column -1 asks for the defaults of an item that has no row slot.
    return m_model ? m_model->GetDefaultFlags(m_rowSlot >= 0 ? m_column : -1) : StandardItemModel::DefaultFlags;
}

void StandardItem::SetFlag(int flag, bool on)
{
    // Starts from the flags in effect, so changing one flag stores the defaults with it, and the
    // item no longer follows the model's defaults.
    const int flags = GetFlags();
    SetData(on ? (flags | flag) : (flags & ~flag), FlagsRole);
}

QFont StandardItem::GetFont() const
{
    const QVariant value = GetData(Qt::FontRole);
    return value.canConvert<QFont>() ? value.value<QFont>() : QFont();
}

void StandardItem::SetFont(const QFont& font)
{
    SetData(font, Qt::FontRole);
}

QBrush StandardItem::GetBackground() const
{
    const QVariant value = GetData(Qt::BackgroundRole);
    return value.canConvert<QBrush>() ? value.value<QBrush>() : QBrush();
}

void StandardItem::SetBackground(const QBrush& brush)
{
    SetData(brush, Qt::BackgroundRole);
}

QBrush StandardItem::GetForeground() const
{
    const QVariant value = GetData(Qt::ForegroundRole);
    return value.canConvert<QBrush>() ? value.value<QBrush>() : QBrush();
}

void StandardItem::SetForeground(const QBrush& brush)
{
    SetData(brush, Qt::ForegroundRole);
}

QModelIndex StandardItem::GetIndex() const
{
    if (!m_model || m_rowSlot < 0) {
        return {};
    }
    return m_model->index(GetRow(), GetColumn());
}

void StandardItem::PrefetchMembers() const noexcept
{
    // The range runs from m_rowSlot through m_parent and relies on the order in which the members
    // are declared.
    const auto* first = reinterpret_cast<const char*>(&m_rowSlot);
    const auto* last = reinterpret_cast<const char*>(&m_parent + 1);
    utils::PrefetchRangeForRead(first, static_cast<std::size_t>(last - first));
}

void StandardItem::PrefetchValueList() const noexcept
{
    // The counts and the first role, where the values are and the first.
    const auto* first = reinterpret_cast<const char*>(&m_flags);
    const auto* last = reinterpret_cast<const char*>(&m_firstValue + 1);
    utils::PrefetchRangeForRead(first, static_cast<std::size_t>(last - first));
}

// Reads the block's address, count and capacity from the item, so it pays off once those members
// are in the cache.
void StandardItem::PrefetchValues() const noexcept
{
    // The roles searched first, then the values.
    if (m_values) {
        utils::PrefetchRangeForRead(Roles(), m_valueCount * sizeof(int));
        utils::PrefetchRangeForRead(m_values, m_valueCount * sizeof(QVariant));
    }
}

void StandardItem::PrefetchChildren() const noexcept
{
    // Only the few items with children have a list to look up.
    if (m_hasChildList) {
        m_model->m_childLists.Prefetch(this);
    }
}

void StandardItem::PrefetchChildList() const noexcept
{
    if (m_hasChildList) {
        utils::PrefetchRangeForRead(m_model->m_childLists.Find(this), sizeof(std::vector<StandardItem*>));
    }
}

// An item without a list gets one static empty vector, so reading children creates nothing in the
// model. A set m_hasChildList implies a model, which is why m_model is used unchecked here.
const std::vector<StandardItem*>& StandardItem::GetChildren() const
{
    static const std::vector<StandardItem*> none;
    if (!m_hasChildList) {
        return none;
    }
    return *m_model->m_childLists.Find(this);
}

std::vector<StandardItem*>& StandardItem::Children()
{
    if (!m_hasChildList) {
        if (!m_model) {
            HL_THROW(std::logic_error("an item outside a model takes no children"));
        }
        std::vector<StandardItem*>& children = m_model->m_childLists.Make(this);
        // Set only after the list exists, so an exception from Make leaves the item without a
        // list.
        m_hasChildList = true;
        return children;
    }
    return *m_model->m_childLists.Find(this);
}

// Leaves the children's m_parent pointing here; the caller has to clear it or set a new parent.
std::vector<StandardItem*> StandardItem::TakeChildren()
{
    if (!m_hasChildList) {
        return {};
    }
    m_hasChildList = false;
    return m_model->m_childLists.Take(this);
}

int StandardItem::GetRow() const
{
    if (m_rowSlot < 0 || !m_model || m_model->GetColumnCount() == 0) {
        return -1;
    }
    // The item knows only its slot; the model's table turns that into the current row.
    return m_model->m_slotRows[static_cast<std::size_t>(m_rowSlot)];
}

int StandardItem::GetColumn() const
{
    if (m_rowSlot < 0 || !m_model || m_model->GetColumnCount() == 0) {
        return -1;
    }
    return m_column;
}

int StandardItem::GetCellIndex() const
{
    const int row = GetRow();
    // Cells count row by row: row 2, column 3 of 5 columns gives 13.
    return row < 0 ? -1 : row * m_model->GetColumnCount() + m_column;
}

// A negative position throws, while one past the end returns null.
StandardItem* StandardItem::GetChild(int i) const
{
    if (i < 0) {
        HL_THROW(std::out_of_range("negative child position"));
    }
    return i < GetChildCount() ? GetChildren()[static_cast<std::size_t>(i)] : nullptr;
}

// Looks through all levels upwards; an item is not a child of itself.
bool StandardItem::IsChildOf(const StandardItem& other) const
{
    for (const StandardItem* parent = m_parent; parent; parent = parent->m_parent) {
        if (parent == &other) {
            return true;
        }
    }
    return false;
}

void StandardItem::SetChild(StandardItem& item)
{
    HL_ASSERT((!GetParent() || GetColumn() == 0) && item.GetColumn() == 0);
    if (item.m_parent == this) {
        return;
    }
    // Made before the item leaves its parent: an item outside a model
    // refuses it.
    std::vector<StandardItem*>& children = Children();
    if (item.m_parent) {
        item.m_parent->RemoveChild(item);
    }
    children.push_back(&item);
    item.m_parent = this;
    Notify();
}

// An emptied list stays in the model for later children. No change is notified here.
void StandardItem::RemoveChild(StandardItem& item)
{
    if (m_hasChildList) {
        std::vector<StandardItem*>& children = Children();
        children.erase(std::remove(children.begin(), children.end(), &item), children.end());
    }
    if (item.m_parent == this) {
        item.m_parent = nullptr;
    }
}

// Unlinks the descendants whose position lies in the range, without deleting them. With rows 2 and
// 3 going, take a parent with children in rows 2 and 5, where row 2 has children in rows 3 and 4:
// row 3 is dropped from row 2, then row 2 from the parent, whose list becomes 5, 4.
template <class Position>
void StandardItem::RemoveChildrenBy(int first, int count, const Position& position)
{
    if (!m_hasChildList) {
        return;
    }
    // The list stays where it is while the children's own lists come and go.
    std::vector<StandardItem*>& children = Children();
    for (StandardItem* child : children) {
        child->RemoveChildrenBy(first, count, position);
    }
    std::vector<StandardItem*> kept;
    std::vector<StandardItem*> removed;
    for (StandardItem* child : children) {
        const int n = position(*child);
        // Each child must still have its place in the grid, so this runs before the model gives up
        // the rows or columns.
        HL_ASSERT(-1 != n);
        (n >= first && n < first + count ? removed : kept).push_back(child);
    }
    if (removed.empty()) {
        return;
    }
    children = std::move(kept);
    // The removed children's own children were purged above: those left
    // survive and move up to this item.
    for (StandardItem* child : removed) {
        child->m_parent = nullptr;
        for (StandardItem* grandchild : child->TakeChildren()) {
            grandchild->m_parent = this;
            children.push_back(grandchild);
        }
    }
}

void StandardItem::RemoveChildrenByRow(int first, int count)
{
    RemoveChildrenBy(first, count, [](const StandardItem& item) { return item.GetRow(); });
}

void StandardItem::RemoveChildrenByCol(int first, int count)
{
    RemoveChildrenBy(first, count, [](const StandardItem& item) { return item.GetColumn(); });
}

void StandardItem::Notify() const
{
    if (m_model) {
        m_model->ItemChanged(*this);
    }
}

} // namespace hl::gui
