#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::gui {

class ListOrderWidget;

// One entry of a list builder; the children make a tree.
struct ListBuilderItem {
    QString text;
    // The owner's key: a property name, a command id, a layer name.
    QVariant data;
    QIcon icon;
    std::vector<ListBuilderItem> children;
    QString toolTip;
    // A heading row of a tree, which cannot be added.
    bool isGroup = false;
};

// Builds a list out of offered items: an "Available:" side (a flat list or
// a tree with group rows) with a filter, Add and Remove buttons, an optional
// Reset button and an optional ordered "Selected:" side.
class ListBuilderWidget : public QWidget {
    Q_OBJECT

public:
    // Bits of the constructor's flags; others have no effect.
    enum Flag : int {
        AvailableList = 1,
        AvailableTree = 2,
        ResetButton = 4,
        SelectedList = 8,
        VerticalLayout = 32,
    };
    // Role under which a tree's group rows hold true.
    static constexpr int GroupRole = Qt::UserRole + 1;

    explicit ListBuilderWidget(int flags, QWidget* parent = nullptr);

    // A list is sorted by text; a tree keeps the given order and starts
    // collapsed. The "Selected:" side and the filter stay as they are.
    void SetAvailableItems(const std::vector<ListBuilderItem>& items);
    // Nothing without a "Selected:" side.
    void SetSelectedItems(const std::vector<ListBuilderItem>& items);
    // The "Selected:" side in its order; empty without one.
    std::vector<ListBuilderItem> GetSelectedItems() const;
    // The rows of an available list in their order, or the top-level items
    // of an available tree with their children.
    std::vector<ListBuilderItem> GetAvailableItems() const;
    void Clear();

    QListWidget* GetAvailableList() const { return m_availableList; }
    QTreeWidget* GetAvailableTree() const { return m_availableTree; }
    ListOrderWidget* GetSelectedWidget() const { return m_selectedList; }
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }
    QPushButton* GetAddButton() const { return m_addButton; }
    QPushButton* GetRemoveButton() const { return m_removeButton; }

public Q_SLOTS:
    virtual void AddSelectedItems();
    virtual void RemoveSelectedItems();
    virtual void UpdateButtons();
    virtual void ApplyFilter();
    // Emits ItemsReset; an override restores the owner's defaults first.
    virtual void Reset();

Q_SIGNALS:
    // The data of the added items as texts, in the order they were taken.
    void ItemAdded(const QStringList& data);
    void ItemRemoved();
    void OrderChanged();
    void ItemsReset();
    // After any of the four above, before the owner's receivers of them.
    void Changed();

private:
    QTreeWidgetItem* MakeTreeItem(const ListBuilderItem& item) const;
    static QString GetTreeItemPath(const QTreeWidgetItem& item);

    QListWidget* m_availableList = nullptr;
    ListOrderWidget* m_selectedList = nullptr;
    QTreeWidget* m_availableTree = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QLineEdit* m_filterEdit = nullptr;
};

} // namespace hl::gui
