#pragma once

// The property editor: a two-column tree (property, value) of every property
// the selected objects share, grouped under category rows, with a filter, a
// tool bar and a title naming what is shown. Where the objects agree the
// value shows, where they differ it is empty; an edit writes the new value
// into every object in one undo step. Users add and delete their own
// ("custom") properties of type flag, number, text, date or duration.

#include "gui/framework/ObjectSet.h"
#include "gui/widgets/ItemDelegate.h"

#include "signals/Observer.h"

#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <any>
#include <functional>
#include <vector>

class QAction;
class QIcon;
class QLabel;
class QLineEdit;
class QTimer;
class QToolBar;

namespace hl::gui {

class ItemViewStateManager;
class View;

// Paints category rows bold and the grid lines of property rows; only the
// value column of a property row is edited.
class PropertyItemDelegate : public ItemDelegate {
public:
    using ItemDelegate::ItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The tree of the property editor. With a settings key it keeps the share of
// the name column in the tree's width between 0.1 and 0.9 across runs;
// without one the name column is sized to its contents.
class PropertyTree : public QTreeWidget {
public:
    PropertyTree(const QString& settingsKey, QWidget* parent);

    const QString& GetSettingsKey() const { return m_settingsKey; }
    // The stored share of the name column, limited to 0.1 ... 0.9.
    double ReadColumnCoefficient() const;
    // Gives the name column the stored share; before the user has chosen
    // one, the width of the longest name, at most the default share of
    // the tree.
    void ApplyColumnCoefficient();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void OnSectionResized(int section, int oldSize, int newSize);

    QString m_settingsKey;
    bool m_applyingSplit = false;
};

class PropertyWidget : public QWidget, public signals::Observer {
    Q_OBJECT

public:
    // Roles of the tree's items.
    enum Role : int {
        // Column 0 of a category row: the key of its expanded state.
        CategoryKeyRole = Qt::UserRole,
        // Column 0 of a property row: the property name; column 1: the
        // value shown before the user changed it.
        NameRole = Qt::UserRole + 1,
        ShownValueRole = Qt::UserRole + 1,
        // Column 1: the objects' values differ, so none is shown.
        DifferingRole = Qt::UserRole + 2,
    };

    enum class CustomPropertyType : int {
        Flag = 0,
        Number = 1,
        Text = 2,
        Date = 3,
        Duration = 4,
    };

    // The main window's panel, keyed "PropertyWidget".
    explicit PropertyWidget(QWidget* parent = nullptr);
    // settingsName keys the saved state of the tree.
    PropertyWidget(const QString& settingsName, QWidget* parent);
    ~PropertyWidget() override;

    // Shows the properties of the objects; with no objects, those of the
    // view's settings object when there is a view.
    void SetObjects(View* view, const ObjectSet& objects);
    // Shows the stored view and objects again.
    void Update();
    // Starts Update on the next turn of the event loop.
    void ScheduleUpdate();

    void SetExpanded(bool expanded);
    void SelectProperty(const QString& name);
    void ShowTitle(bool visible);
    void ShowModifyAction(bool visible);
    void SetTitleVisible(bool visible) { ShowTitle(visible); }
    void SetModifyObjectVisible(bool visible) { ShowModifyAction(visible); }
    // With self refresh the widget rebuilds itself after its own edits
    // instead of waiting for its owner.
    void SetSelfRefresh(bool selfRefresh) { m_selfRefresh = selfRefresh; }
    bool GetSelfRefresh() const { return m_selfRefresh; }

    // Gives every shown object the custom property with the type's initial
    // value, as one undo step; a name that is empty, holds ".", "[" or "]",
    // ends in "_u" or that an object already has is refused with
    // hl::gui::Exception and nothing changes.
    void CreateCustomProperty(const QString& name, CustomPropertyType type);
    // Removes the selected custom properties from every object as one undo
    // step; nothing when no custom property is selected.
    void DeleteSelectedCustomProperties();

    // Adds an action with icon and text to the tool bar and runs the function
    // when it is triggered.
    static QAction* AddToolBarAction(QToolBar* toolBar, const QIcon& icon, const QString& text, QObject* receiver,
        std::function<void()> function);

    PropertyTree* GetTree() const { return m_tree; }
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }
    QAction* GetCreateAction() const { return m_createAction; }
    QAction* GetDeleteAction() const { return m_deleteAction; }
    QAction* GetModifyAction() const { return m_modifyAction; }
    QString GetTitle() const;
    const std::vector<domain::Object*>& GetObjects() const { return m_objects; }

public Q_SLOTS:
    void OnItemChanged(QTreeWidgetItem* item, int column);

private:
    struct SimpleProperty;

    void Rebuild();
    void UpdateTitle();
    std::vector<std::vector<SimpleProperty>> MakeCategories() const;
    void CreateItem(QTreeWidgetItem& parent, const SimpleProperty& property, const QString& filter);
    void WriteProperty(const QString& name, const QVariant& value);
    void WatchObjects();
    void UpdateDeleteAction();
    void RunCreateDialog();
    void RunModifyObject();

    ObjectSet m_selection;
    std::vector<domain::Object*> m_objects;
    PropertyTree* m_tree = nullptr;
    QLineEdit* m_filterEdit = nullptr;
    bool m_updating = false;
    QAction* m_createAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_modifyAction = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPointer<View> m_view;
    bool m_selfRefresh = false;
    ItemViewStateManager* m_stateManager = nullptr;
    QTimer* m_updateTimer = nullptr;
};

// Whether two property values count as the same for a selection: both have
// a value of the same kind and it is equal (not-a-number equals itself).
bool AreValuesEqual(const std::any& a, const std::any& b);

} // namespace hl::gui
