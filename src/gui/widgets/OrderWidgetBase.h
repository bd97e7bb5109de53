#pragma once

#include "gui/widgets/ListWidgetAdapter.h"

#include <QWidget>

#include <memory>
#include <vector>

class QListWidget;
class QToolButton;
class QTreeWidget;

namespace hl::gui {

// An item view with buttons to move its selected rows to the top, up, down
// and to the bottom, and reordering by drag and drop. Every change of order
// is reported once by OrderChanged; filling the view never is.
class OrderWidgetBase : public QWidget {
    Q_OBJECT

public:
    // The view is a QListWidget or a QTreeWidget; it becomes a child.
    OrderWidgetBase(QWidget* view, QWidget* parent);
    ~OrderWidgetBase() override;

    void AddItem(const ListWidgetAdapterItem& item);
    void InsertItem(int row, const ListWidgetAdapterItem& item);
    void RemoveItem(int row);
    // The row's item, after removing it.
    ListWidgetAdapterItem TakeItem(int row);
    void SetItems(const std::vector<ListWidgetAdapterItem>& items);
    std::vector<ListWidgetAdapterItem> GetItems() const;
    void Clear();

    int GetCount() const;
    int GetCurrentRow() const;
    void SetCurrentRow(int row);
    std::vector<int> GetSelectedRows() const;
    void SetRowSelected(int row, bool selected);
    void ClearSelection();

    void MoveToTop();
    void MoveUp();
    void MoveDown();
    void MoveToBottom();

    QWidget* GetView() const { return m_view; }
    QToolButton* GetTopButton() const { return m_topButton; }
    QToolButton* GetUpButton() const { return m_upButton; }
    QToolButton* GetDownButton() const { return m_downButton; }
    QToolButton* GetBottomButton() const { return m_bottomButton; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void OrderChanged();
    void ItemDoubleClicked(const hl::gui::ListWidgetAdapterItem& item);
    void ItemSelectionChanged();

private:
    void UpdateButtons();
    // The row before which a drop at the point of the viewport puts the rows.
    int GetDropRow(const QPoint& point) const;
    // Moves the selected rows, in their order, to stand before the row.
    void MoveSelectedBefore(int row);

    QWidget* m_view;
    std::unique_ptr<ListWidgetAdapter> m_adapter;
    QToolButton* m_topButton = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    QToolButton* m_bottomButton = nullptr;
};

// An order widget over a flat list.
class ListOrderWidget : public OrderWidgetBase {
    Q_OBJECT

public:
    explicit ListOrderWidget(QWidget* parent = nullptr);

    QListWidget* GetListWidget() const;
};

// An order widget over the top-level rows of a tree whose owner adds
// columns (header labels, widths, delegates and the texts of further
// columns); it holds no child rows.
class TreeOrderWidget : public OrderWidgetBase {
    Q_OBJECT

public:
    explicit TreeOrderWidget(QWidget* parent = nullptr);

    QTreeWidget* GetTreeWidget() const;
};

} // namespace hl::gui
