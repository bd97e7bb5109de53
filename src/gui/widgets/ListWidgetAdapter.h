#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

#include <vector>

class QListWidget;
class QTreeWidget;

namespace hl::gui {

// One row of a list or of a tree's top level: its text, the caller's key
// (under Qt::UserRole), icon and tool tip.
struct ListWidgetAdapterItem {
    QString text;
    QVariant data;
    QIcon icon;
    QString toolTip;
};

// One row-based interface over a QListWidget or a QTreeWidget (whose rows
// are its top-level items; children are never addressed by row). The
// widget is not owned.
class ListWidgetAdapter {
public:
    explicit ListWidgetAdapter(QListWidget* list);
    explicit ListWidgetAdapter(QTreeWidget* tree);

    void AddItem(const ListWidgetAdapterItem& item);
    void InsertItem(int row, const ListWidgetAdapterItem& item);
    // Nothing for a row that does not exist.
    void RemoveItem(int row);
    // Moves the row, keeping the current item and the selection.
    void MoveItem(int from, int to);
    // A default item for a row that does not exist.
    ListWidgetAdapterItem GetItem(int row) const;
    int GetCount() const;
    // -1 without a current row.
    int GetCurrentRow() const;
    void SetCurrentRow(int row);
    // Ascending, whatever order the view reports.
    std::vector<int> GetSelectedRows() const;
    void SetRowSelected(int row, bool selected);
    void ClearSelection();
    void Clear();

private:
    QListWidget* m_list = nullptr;
    QTreeWidget* m_tree = nullptr;
};

} // namespace hl::gui
