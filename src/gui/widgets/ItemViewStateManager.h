#pragma once

// Keeps what the user made of an item view (column widths, expanded tree
// rows, scroll positions, auto-scroll and the sort indicator) across refills
// of its model and across program runs. Owners call Save before they refill
// the model and Restore after it; the state is read from the settings store
// when the manager is made and written back when it is destroyed.

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class QAbstractItemView;
class QModelIndex;
class QTreeView;

namespace hl::gui {

class ItemViewStateManager : public QObject {
public:
    enum Part : int {
        ColumnWidths = 1,
        ExpandedItems = 2,
        VerticalScroll = 4,
        HorizontalScroll = 8,
        SortIndicator = 16,
    };

    // At most this many expanded states are kept, the most recently seen.
    static constexpr std::size_t MaxExpandedEntries = 10000;

    // key: the settings prefix, usually the owner's class name.
    ItemViewStateManager(QAbstractItemView* view, const QString& key, QObject* parent = nullptr, int parts = 255);
    // Saves, then writes the settings.
    ~ItemViewStateManager() override;

    // The first call only arms the manager; later calls capture the view.
    void Save();
    // Applies the state as far as the parts allow; throws without a view.
    void Restore();

    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
    // The stored expanded state of an item key, when there is one.
    std::optional<bool> GetExpanded(const QString& itemKey) const;
    std::size_t GetExpandedCount() const { return m_expanded.size(); }

    // The key of a row: the first non-empty text of the column-0 cell's user,
    // edit and display roles; an object reference gives its object id.
    static QString GetItemKey(const QModelIndex& index);

private:
    struct ExpandedEntry {
        bool expanded = false;
        // When the entry was last seen; older entries go first.
        std::uint64_t stamp = 0;
    };

    void Load();
    void Write();
    void TrackView();
    void CaptureColumnWidths();
    void CollectExpanded(QTreeView& tree, const QModelIndex& parent);
    void ApplyExpanded(QTreeView& tree, const QModelIndex& parent);
    void SetExpandedEntry(const QString& itemKey, bool expanded);
    void TrimExpanded();

    bool m_armed = false;
    QPointer<QAbstractItemView> m_view;
    QString m_key;
    int m_parts;
    std::vector<int> m_columnWidths;
    std::unordered_map<QString, ExpandedEntry> m_expanded;
    std::optional<int> m_scrollX;
    std::optional<int> m_scrollY;
    std::optional<bool> m_autoScroll;
    std::optional<int> m_sortIndicatorSection;
    std::optional<int> m_sortIndicatorOrder;
    std::uint64_t m_stamp = 0;
    // Restoring changes the view; those changes are not the user's.
    bool m_applying = false;
    // From a Restore to the next Save the user's changes of widths, scroll
    // positions and expanded rows are followed as they happen, so the state
    // can be written without reading a view that is being destroyed.
    bool m_live = false;
};

} // namespace hl::gui
