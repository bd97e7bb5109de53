#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace hl::gui {

// One entry of a list builder's lists.
struct ListBuilderItem {
    QString text;
    QVariant data;
    QIcon icon;
    std::vector<ListBuilderItem> children;
    QString toolTip;
    bool flag = false;
};

// Two lists side by side: the items on offer and the chosen ones, in the
// order the user gives them. Items move between the lists with the buttons
// or a double click.
class ListBuilderWidget : public QWidget {
    Q_OBJECT

public:
    ListBuilderWidget(const std::vector<ListBuilderItem>& offered, const std::vector<ListBuilderItem>& chosen,
                      QWidget* parent = nullptr);

    // The items of the chosen list, in their order.
    std::vector<ListBuilderItem> GetSelectedItems() const;
    std::vector<ListBuilderItem> GetOfferedItems() const;

    QListWidget* GetOfferedList() const { return m_offered; }
    QListWidget* GetChosenList() const { return m_chosen; }

    // Moves the selected items of one list to the end of the other.
    void AddSelected();
    void RemoveSelected();
    // Moves the selected chosen item one place up or down.
    void MoveSelected(int offset);

private:
    void Fill(QListWidget* list, const std::vector<ListBuilderItem>& items);
    static void MoveItems(QListWidget* from, QListWidget* to);
    std::vector<ListBuilderItem> Collect(const QListWidget* list) const;

    std::vector<ListBuilderItem> m_items;
    QListWidget* m_offered;
    QListWidget* m_chosen;
};

} // namespace hl::gui
