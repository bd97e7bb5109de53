#include "gui/widgets/StandardItem.h"

#include "gui/widgets/StandardItemModel.h"
#include "utils/Exception.h"
#include "utils/Prefetch.h"

#include <algorithm>
#include <stdexcept>

namespace hl::gui {

namespace {

int StoredRole(int role)
{
    return role == Qt::EditRole ? Qt::DisplayRole : role;
}

} // namespace

StandardItem::~StandardItem()
{
    std::vector<StandardItem*> children;
    children.swap(m_children);
    for (StandardItem* child : children) {
        child->m_parent = nullptr;
    }
    if (m_parent) {
        StandardItem* parent = m_parent;
        parent->RemoveChild(*this);
        for (StandardItem* child : children) {
            parent->m_children.push_back(child);
            child->m_parent = parent;
        }
    }
}

StandardItem* StandardItem::Clone() const
{
    auto* clone = new StandardItem;
    clone->m_values = m_values;
    return clone;
}

QVariant StandardItem::GetData(int role) const
{
    const QVariant* value = FindData(role);
    return value ? *value : QVariant();
}

const QVariant* StandardItem::FindData(int role) const
{
    const int stored = StoredRole(role);
    for (const auto& [r, value] : m_values) {
        if (r == stored) {
            return &value;
        }
    }
    return nullptr;
}

void StandardItem::SetData(const QVariant& value, int role)
{
    const int stored = StoredRole(role);
    auto found = std::find_if(m_values.begin(), m_values.end(), [stored](const auto& pair) { return pair.first == stored; });
    if (found != m_values.end()) {
        if (found->second.userType() == value.userType() && found->second == value) {
            return;
        }
        found->second = value;
    } else {
        // A grid cell soon holds its text, value, flags, font and brush:
        // room for them at once rather than growing one value at a time.
        // A cell whose flags come first is one without content (a column
        // or row that only takes no edits): its flags alone.
        if (m_values.capacity() == 0) {
            m_values.reserve(stored == FlagsRole ? 1 : 6);
        }
        m_values.emplace_back(stored, value);
    }
    Notify();
}

void StandardItem::RemoveData(int role)
{
    const int stored = StoredRole(role);
    const auto found = std::find_if(m_values.begin(), m_values.end(), [stored](const auto& pair) { return pair.first == stored; });
    if (found != m_values.end()) {
        m_values.erase(found);
    }
}

void StandardItem::ReserveValues(int more)
{
    m_values.reserve(m_values.size() + static_cast<std::size_t>(std::max(more, 0)));
}

int StandardItem::GetFlags() const
{
    const QVariant flags = GetData(FlagsRole);
    if (flags.isValid()) {
        return flags.toInt();
    }
    return m_model ? m_model->GetDefaultFlags() : StandardItemModel::DefaultFlags;
}

void StandardItem::SetFlag(int flag, bool on)
{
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
    const auto* first = reinterpret_cast<const char*>(&m_children);
    const auto* last = reinterpret_cast<const char*>(&m_model + 1);
    utils::PrefetchRangeForRead(first, static_cast<std::size_t>(last - first));
}

void StandardItem::PrefetchValueList() const noexcept
{
    // Where the values begin and end.
    utils::PrefetchRangeForRead(&m_values, 2 * sizeof(void*));
}

void StandardItem::PrefetchValues() const noexcept
{
    utils::PrefetchRangeForRead(m_values.data(), m_values.size() * sizeof(m_values.front()));
}

void StandardItem::PrefetchChildren() const noexcept
{
    utils::PrefetchRangeForRead(m_children.data(), m_children.size() * sizeof(m_children.front()));
}

int StandardItem::GetRow() const
{
    if (m_rowSlot < 0 || !m_model || m_model->GetColumnCount() == 0) {
        return -1;
    }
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
    return row < 0 ? -1 : row * m_model->GetColumnCount() + m_column;
}

StandardItem* StandardItem::GetChild(int i) const
{
    if (i < 0) {
        HL_THROW(std::out_of_range("negative child position"));
    }
    return i < GetChildCount() ? m_children[static_cast<std::size_t>(i)] : nullptr;
}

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
    if (item.m_parent) {
        item.m_parent->RemoveChild(item);
    }
    m_children.push_back(&item);
    item.m_parent = this;
    Notify();
}

void StandardItem::RemoveChild(StandardItem& item)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), &item), m_children.end());
    if (item.m_parent == this) {
        item.m_parent = nullptr;
    }
}

template <class Position>
void StandardItem::RemoveChildrenBy(int first, int count, const Position& position)
{
    for (StandardItem* child : m_children) {
        child->RemoveChildrenBy(first, count, position);
    }
    std::vector<StandardItem*> kept;
    std::vector<StandardItem*> removed;
    for (StandardItem* child : m_children) {
        const int n = position(*child);
        HL_ASSERT(-1 != n);
        (n >= first && n < first + count ? removed : kept).push_back(child);
    }
    if (removed.empty()) {
        return;
    }
    m_children = std::move(kept);
    // The removed children's own children were purged above: those left
    // survive and move up to this item.
    for (StandardItem* child : removed) {
        child->m_parent = nullptr;
        std::vector<StandardItem*> grandchildren;
        grandchildren.swap(child->m_children);
        for (StandardItem* grandchild : grandchildren) {
            grandchild->m_parent = this;
            m_children.push_back(grandchild);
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
