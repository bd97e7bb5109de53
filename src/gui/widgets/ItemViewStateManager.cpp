/*
 * Carries the look of an item view (column widths, expanded items, scroll positions, auto scroll,
 * sort indicator) over changes of its model, and from one run to the next through QSettings. The
 * constructor loads the stored state into members, Save copies the view into them before a change
 * and Restore applies them after it. The first Save only arms the manager, so that the loaded
 * state is not overwritten by a view that has yet to receive it. Between a Restore and the next
 * Save, signals keep the members current, which lets the destructor write them even when the view
 * is already gone.
 */
#include "gui/widgets/ItemViewStateManager.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"

#include "utils/Exception.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTreeView>
#include <QScopedValueRollback>

#include <algorithm>

namespace hl::gui {

namespace {

// Null for a view that is neither tree nor table; callers then skip widths and sorting.
QHeaderView* ColumnHeaderOf(QAbstractItemView& view)
{
    if (auto* tree = qobject_cast<QTreeView*>(&view)) {
        return tree->header();
    }
    if (auto* table = qobject_cast<QTableView*>(&view)) {
        return table->horizontalHeader();
    }
    return nullptr;
}

} // namespace

// Load replaces the zeros and the false set here. Without a view the manager just holds the stored
// state and writes it back at the end.
ItemViewStateManager::ItemViewStateManager(QAbstractItemView* view, const QString& key, QObject* parent, int parts)
    : QObject(parent)
    , m_view(view)
    , m_key(key)
    , m_parts(parts)
    , m_scrollX(0)
    , m_scrollY(0)
    , m_autoScroll(false)
{
    if (view) {
        // The view is half gone when it says so: what it showed last is in
        // the manager's own copy, kept current by the signals below.
        connect(view, &QObject::destroyed, this, [this] { m_view = nullptr; });
        TrackView();
    }
    Load();
}

ItemViewStateManager::~ItemViewStateManager()
{
    // Save must come first, as Write stores only the members. If this is the first Save, it
    // captures nothing and the loaded state goes back as it was.
    Save();
    Write();
}

// The handlers write only while m_live is set and m_applying is not. Otherwise the scroll bar
// jumps and collapses of a model being refilled, or Restore's own changes, would replace the state
// that is to be kept.
void ItemViewStateManager::TrackView()
{
    QAbstractItemView& view = *m_view;
    if (QHeaderView* header = ColumnHeaderOf(view)) {
        connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            if (!m_live || m_applying || section < 0) {
                return;
            }
            // Columns skipped by the growth get -1, a width not known, which Restore passes over.
            // With 2 widths held, resizing section 4 to 80 makes 5 entries: indexes 2 and 3 hold
            // -1 and index 4 holds 80.
            if (static_cast<std::size_t>(section) >= m_columnWidths.size()) {
                m_columnWidths.resize(static_cast<std::size_t>(section) + 1, -1);
            }
            m_columnWidths[static_cast<std::size_t>(section)] = size;
        });
    }
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_live && !m_applying) {
            m_scrollX = value;
        }
    });
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_live && !m_applying) {
            m_scrollY = value;
        }
    });
    if (auto* tree = qobject_cast<QTreeView*>(&view)) {
        const auto track = [this](const QModelIndex& index, bool expanded) {
            if (!m_live || m_applying) {
                return;
            }
            // The tree walks below take their keys from column 0 too, so the entries match.
            const QString itemKey = GetItemKey(index.siblingAtColumn(0));
            if (!itemKey.isEmpty()) {
                SetExpandedEntry(itemKey, expanded);
            }
        };
        connect(tree, &QTreeView::expanded, this, [track](const QModelIndex& index) { track(index, true); });
        connect(tree, &QTreeView::collapsed, this, [track](const QModelIndex& index) { track(index, false); });
    }
}

// The first role with a non-empty text gives the key; an object gives its id. The parent is not
// part of the key, so items with equal text share one entry, whatever their branch. An empty key
// means the item is not remembered.
QString ItemViewStateManager::GetItemKey(const QModelIndex& index)
{
    for (const int role : {int(Qt::UserRole), int(Qt::EditRole), int(Qt::DisplayRole)}) {
        const QVariant value = index.data(role);
        QString text;
        if (value.userType() == qMetaTypeId<ObjectItem>()) {
            text = ToQUuid(value.value<ObjectItem>().objectId).toString(QUuid::WithBraces);
        } else {
            text = value.toString();
        }
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

// Empty for an item without an entry, as opposed to false for one known to be collapsed.
std::optional<bool> ItemViewStateManager::GetExpanded(const QString& itemKey) const
{
    const auto found = m_expanded.find(itemKey);
    if (found == m_expanded.end()) {
        return std::nullopt;
    }
    return found->second.expanded;
}

void ItemViewStateManager::SetExpandedEntry(const QString& itemKey, bool expanded)
{
    ExpandedEntry& entry = m_expanded[itemKey];
    entry.expanded = expanded;
    // The rising stamp orders entries by last use for TrimExpanded.
    entry.stamp = ++m_stamp;
}

void ItemViewStateManager::Load()
{
    const QSettings settings;
    m_columnWidths.clear();
    for (const QVariant& width : settings.value(QStringLiteral("%1/columnWidths").arg(m_key)).toList()) {
        m_columnWidths.push_back(width.toInt());
    }
    m_expanded.clear();
    const QVariantMap expanded = settings.value(QStringLiteral("%1/expanded").arg(m_key)).toMap();
    m_expanded.reserve(static_cast<std::size_t>(expanded.size()));
    for (auto it = expanded.cbegin(); it != expanded.cend(); ++it) {
        // Stamp 0 ranks loaded entries as the oldest until the tree shows their items again.
        m_expanded[it.key()] = ExpandedEntry {it.value().toBool(), 0};
    }
    // Keeps a missing key apart from a stored 0: the first leaves the view alone, the second
    // scrolls to the start.
    const auto readInt = [&settings](const QString& name) -> std::optional<int> {
        const QVariant value = settings.value(name);
        return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
    };
    m_scrollY = readInt(m_key + QStringLiteral("/scrollY"));
    m_scrollX = readInt(m_key + QStringLiteral("/scrollX"));
    const QVariant autoScroll = settings.value(m_key + QStringLiteral("/autoScroll"));
    m_autoScroll = autoScroll.isValid() ? std::optional<bool>(autoScroll.toBool()) : std::nullopt;
    m_sortIndicatorSection = readInt(m_key + QStringLiteral("/sortIndicatorSection"));
    m_sortIndicatorOrder = readInt(m_key + QStringLiteral("/sortIndicatorOrder"));
}

void ItemViewStateManager::TrimExpanded()
{
    if (m_expanded.size() <= MaxExpandedEntries) {
        return;
    }
    std::vector<std::uint64_t> stamps;
    stamps.reserve(m_expanded.size());
    for (const auto& [itemKey, entry] : m_expanded) {
        stamps.push_back(entry.stamp);
    }
    // Keep the newest: drop everything older than the cut, and of the
    // entries at the cut only as many as still fit.
    const auto cut = stamps.end() - static_cast<std::ptrdiff_t>(MaxExpandedEntries);
    // Only the element at the cut has to be in its sorted place, so a full sort is not needed.
    std::nth_element(stamps.begin(), cut, stamps.end());
    const std::uint64_t threshold = *cut;
    std::size_t aboveThreshold = 0;
    for (const auto& [itemKey, entry] : m_expanded) {
        aboveThreshold += entry.stamp > threshold ? 1 : 0;
    }
    // At least 1, since no more than MaxExpandedEntries - 1 stamps can lie above the cut. With a
    // limit of 3 and stamps 0, 0, 0, 5, 7 the threshold is 0 and 2 lie above it, so 5, 7 and the
    // first 0 met are kept.
    std::size_t atThresholdLeft = MaxExpandedEntries - aboveThreshold;
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        bool keep = it->second.stamp > threshold;
        if (!keep && it->second.stamp == threshold && atThresholdLeft > 0) {
            keep = true;
            --atThresholdLeft;
        }
        // erase returns the next iterator, so the loop header must not advance it.
        it = keep ? std::next(it) : m_expanded.erase(it);
    }
}

void ItemViewStateManager::Write()
{
    QSettings settings;
    // An empty optional is not written and leaves the stored value, if there is one, in place.
    // Widths and expanded items are written even when empty.
    if (m_scrollX) {
        settings.setValue(m_key + QStringLiteral("/scrollX"), *m_scrollX);
    }
    if (m_scrollY) {
        settings.setValue(m_key + QStringLiteral("/scrollY"), *m_scrollY);
    }
    if (m_autoScroll) {
        settings.setValue(m_key + QStringLiteral("/autoScroll"), *m_autoScroll);
    }
    QVariantList widths;
    widths.reserve(static_cast<int>(m_columnWidths.size()));
    for (const int width : m_columnWidths) {
        widths.push_back(width);
    }
    settings.setValue(QStringLiteral("%1/columnWidths").arg(m_key), widths);
    // Must run before the copy below to bound what is stored.
    TrimExpanded();
    QVariantMap expanded;
    for (const auto& [itemKey, entry] : m_expanded) {
        expanded.insert(itemKey, entry.expanded);
    }
    settings.setValue(QStringLiteral("%1/expanded").arg(m_key), expanded);
    if (m_sortIndicatorSection) {
        settings.setValue(m_key + QStringLiteral("/sortIndicatorSection"), *m_sortIndicatorSection);
    }
    if (m_sortIndicatorOrder) {
        settings.setValue(m_key + QStringLiteral("/sortIndicatorOrder"), *m_sortIndicatorOrder);
    }
}

// Needs a live view. Without a model or header the widths held so far stay.
void ItemViewStateManager::CaptureColumnWidths()
{
    QAbstractItemView& view = *m_view;
    QAbstractItemModel* model = view.model();
    QHeaderView* header = ColumnHeaderOf(view);
    if (!model || !header) {
        return;
    }
    const int count = model->columnCount(QModelIndex());
    // Cast to size_t, a negative count would ask for a huge vector.
    if (count < 0) {
        HL_THROW(std::overflow_error("negative overflow"));
    }
    m_columnWidths.resize(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) {
        m_columnWidths[static_cast<std::size_t>(column)] = header->sectionSize(column);
    }
    auto* tree = qobject_cast<QTreeView*>(&view);
    auto* table = qobject_cast<QTableView*>(&view);
    // With sorting off the indicator held so far is kept.
    if ((tree && tree->isSortingEnabled()) || (table && table->isSortingEnabled())) {
        m_sortIndicatorSection = header->sortIndicatorSection();
        m_sortIndicatorOrder = static_cast<int>(header->sortIndicatorOrder());
    }
}

// Records collapsed items as well as expanded ones, so that Restore can also close items. Entries
// of items no longer in the model stay and apply again if the items return.
void ItemViewStateManager::CollectExpanded(QTreeView& tree, const QModelIndex& parent)
{
    const QAbstractItemModel* model = tree.model();
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString itemKey = GetItemKey(index);
        if (!itemKey.isEmpty()) {
            SetExpandedEntry(itemKey, tree.isExpanded(index));
        }
        // Descends into collapsed items and items without a key too, so nested states are kept.
        if (model->hasChildren(index)) {
            CollectExpanded(tree, index);
        }
    }
}

void ItemViewStateManager::ApplyExpanded(QTreeView& tree, const QModelIndex& parent)
{
    const QAbstractItemModel* model = tree.model();
    const int rows = model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString itemKey = GetItemKey(index);
        if (!itemKey.isEmpty()) {
            const auto found = m_expanded.find(itemKey);
            if (found != m_expanded.end()) {
                // Items still in the model count as recently used, so trimming drops absent ones
                // first.
                found->second.stamp = ++m_stamp;
                tree.setExpanded(index, found->second.expanded);
            }
        }
        if (model->hasChildren(index)) {
            ApplyExpanded(tree, index);
        }
    }
}

void ItemViewStateManager::Save()
{
    if (!m_view) {
        return;
    }
    QAbstractItemView& view = *m_view;
    // Freezes the copy until Restore, so the change of the model cannot alter it.
    m_live = false;
    if (!m_armed) {
        m_armed = true;
    } else {
        if (view.horizontalScrollBar()) {
            m_scrollX = view.horizontalScrollBar()->value();
        }
        if (view.verticalScrollBar()) {
            m_scrollY = view.verticalScrollBar()->value();
        }
        // Has to be read before auto scroll is switched off at the end of this method.
        m_autoScroll = view.hasAutoScroll();
        if (qobject_cast<QTreeView*>(&view) || qobject_cast<QTableView*>(&view)) {
            CaptureColumnWidths();
        }
        if (auto* tree = qobject_cast<QTreeView*>(&view); tree && tree->model()) {
            CollectExpanded(*tree, QModelIndex());
        }
    }
    view.setAutoScroll(false);
}

void ItemViewStateManager::Restore()
{
    HL_ASSERT(m_view);
    QAbstractItemView& view = *m_view;
    // Reset on leaving the scope, by an exception too. While it is set, the signals raised here do
    // not write to the members being applied.
    const QScopedValueRollback<bool> applying(m_applying, true);
    QHeaderView* header = ColumnHeaderOf(view);
    QAbstractItemModel* model = view.model();
    if (header && model) {
        if (m_parts & ColumnWidths) {
            // With 5 stored widths and 3 columns the first 3 are applied; with 3 stored and 5
            // columns the last 2 keep their size.
            const std::size_t count = std::min(
                static_cast<std::size_t>(std::max(0, model->columnCount(QModelIndex()))), m_columnWidths.size());
            for (std::size_t column = 0; column < count; ++column) {
                if (m_columnWidths[column] != -1) {
                    header->resizeSection(static_cast<int>(column), m_columnWidths[column]);
                }
            }
        }
        // Comes before scrolling, because the open rows decide how far the view can scroll.
        if (auto* tree = qobject_cast<QTreeView*>(&view); tree && (m_parts & ExpandedItems) && !m_expanded.empty()) {
            ApplyExpanded(*tree, QModelIndex());
        }
        if ((m_parts & SortIndicator) && m_sortIndicatorSection && m_sortIndicatorOrder) {
            header->setSortIndicator(*m_sortIndicatorSection, static_cast<Qt::SortOrder>(*m_sortIndicatorOrder));
        }
    }
    if ((m_parts & VerticalScroll) && view.verticalScrollBar() && m_scrollY) {
        // Carries out a pending layout, which brings the scroll bar's range up to date. With a
        // range still at 0 to 0, setting 300 would end at 0.
        view.scrollToBottom();
        view.verticalScrollBar()->setValue(*m_scrollY);
    }
    if ((m_parts & HorizontalScroll) && view.horizontalScrollBar() && m_scrollX) {
        view.horizontalScrollBar()->setValue(*m_scrollX);
    }
    // Undoes the switching off in Save; with nothing stored, auto scroll is on.
    view.setAutoScroll(m_autoScroll.value_or(true));
    // Before the first Save the loaded values stay untouched, even if the view could not take them
    // yet.
    if (m_armed) {
        // From here on the copy follows the view.
        CaptureColumnWidths();
        // Read back because the scroll bar clamps: a stored 500 with a range ending at 300 becomes
        // 300.
        m_scrollX = view.horizontalScrollBar()->value();
        m_scrollY = view.verticalScrollBar()->value();
        m_live = true;
    }
}

} // namespace hl::gui
