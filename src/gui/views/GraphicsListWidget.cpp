/*
 * Lists the objects a graphical view draws, frontmost first, and lets the user show, lock,
 * recolour, rename, reorder and delete them. SetView fills the rows from the draw order in the
 * view's settings. Edits to the objects and their order, deletion aside, run in a transaction
 * inside RunGuarded, and ScheduleUpdate then asks for a refill. Selection goes both ways:
 * OnItemSelectionChanged passes it to the view, and SelectObjects takes it over without sending it
 * back. While m_updating is set, inserted rows are taken for a refill and not for a drop.
 */
#include "gui/views/GraphicsListWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ItemViewStateManager.h"
#include "gui/widgets/RemoveDialog.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/ViewSettings.h"
#include "serialization/Color.h"
#include "utils/Exception.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

// A location is drawn only with polygon points; without them it is not listed.
bool IsListedGraphicsEntry(const domain::Object* object)
{
    // A null object passes as well: it is the entry for the background, which SetView lists as a
    // row of its own.
    const auto* location = dynamic_cast<const domain::Location*>(object);
    return !location || !location->polygon().empty();
}

} // namespace

GraphicsListWidget::GraphicsListWidget(QWidget* parent)
    : QWidget(parent)
{
    Build();
}

// With a view given here the list refreshes itself after its own edits. The view is stored before
// scheduling because the delayed call reads m_view when it runs.
GraphicsListWidget::GraphicsListWidget(GraphicalView* view, QWidget* parent)
    : QWidget(parent)
{
    Build();
    m_view = view;
    m_autoUpdate = true;
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    ScheduleUpdate();
}

GraphicsListWidget::~GraphicsListWidget() = default;

void GraphicsListWidget::Build()
{
    auto* toolBar = new QToolBar(this);
    // Collects the actions in m_actions, where GetAction looks them up by their text.
    const auto addAction = [this, toolBar](const char* icon, const QString& text, auto slot) {
        QAction* action = toolBar->addAction(MakeIcon(QString::fromLatin1(icon)), text);
        connect(action, &QAction::triggered, this, slot);
        m_actions.push_back(action);
    };
    addAction("eye.png", tr("Show"), [this] { ShowObjects(true); });
    addAction("eye-close.png", tr("Hide"), [this] { ShowObjects(false); });
    addAction("lock.png", tr("Lock"), [this] { LockObjects(true); });
    addAction("lock-unlock.png", tr("Unlock"), [this] { LockObjects(false); });
    addAction("arrow_up.png", tr("Bring forward"), [this] { BringForward(); });
    addAction("arrow_down.png", tr("Send backward"), [this] { SendBackward(); });
    addAction("delete.png", tr("Delete"), [this] { DeleteObjects(); });

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(4);
    m_tree->setHeaderLabels({tr("Name"), tr("Color"), tr("Visible"), tr("Locked")});
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setRootIsDecorated(false);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setDragEnabled(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->viewport()->setAcceptDrops(true);
    // A drag moves rows within this tree. The tree reports it as inserted rows, which is why
    // rowsInserted is connected below to change the draw order.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    auto* delegate = new ItemDelegate(m_tree);
    m_tree->setItemDelegate(delegate);
    m_stateManager = new ItemViewStateManager(m_tree, QStringLiteral("GraphicsListWidget"), this, 255);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_tree);

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &GraphicsListWidget::OnItemSelectionChanged);
    connect(m_tree, &QTreeWidget::itemChanged, this, &GraphicsListWidget::OnItemChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &GraphicsListWidget::OnItemDoubleClicked);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &GraphicsListWidget::ShowContextMenu);
    connect(m_tree->model(), &QAbstractItemModel::rowsInserted, this, &GraphicsListWidget::OnRowsInserted);
    connect(delegate, &ItemDelegate::Toggled, this, &GraphicsListWidget::OnToggled);
    // Stays disabled until SetView finds both settings and a project.
    setEnabled(false);
}

GraphicalView* GraphicsListWidget::GetView() const
{
    return m_view;
}

// Compares with the translated text, so the caller must pass the same translation. Null when no
// action has it.
QAction* GraphicsListWidget::GetAction(const QString& text) const
{
    const auto found = std::find_if(m_actions.begin(), m_actions.end(),
                                    [&text](const QAction* action) { return action->text() == text; });
    return found != m_actions.end() ? *found : nullptr;
}

// A row holds a reference to its object, not a pointer, and it is looked up in the current project
// at each call. Null without a project and for the background row, which stores no reference, so
// callers have to check.
domain::Object* GraphicsListWidget::GetRowObject(const QTreeWidgetItem& item) const
{
    const domain::Project* project = GetProject();
    return project ? ToObject(item.data(NameColumn, Qt::UserRole), project) : nullptr;
}

void GraphicsListWidget::SetView(GraphicalView* view)
{
    const bool wasUpdating = m_updating;
    // The blocker below silences the tree but not its model, whose rowsInserted signal still
    // arrives. This flag keeps OnRowsInserted from taking the refill for a drop.
    m_updating = true;
    const QSignalBlocker blocker(m_tree);
    // Must come before clear(), which discards the state that Restore brings back at the end.
    m_stateManager->Save();
    m_tree->clear();
    m_view = view;
    // Null without a view or when its settings are of another kind; the list is then left empty
    // and disabled.
    m_settings = view ? dynamic_cast<presentation::ViewSettings*>(view->GetViewSettings()) : nullptr;
    setEnabled(m_settings != nullptr && GetProject() != nullptr);
    if (isEnabled()) {
        // The view is not null here: the widget is enabled only when m_settings was found, and
        // that needs a view.
        const ObjectSet selection = view->GetSelection();
        const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
        const presentation::ViewSettings::GraphicsObjects& order = m_settings->graphicsObjects();
        QList<QTreeWidgetItem*> items;
        QTreeWidgetItem* current = nullptr;
        // The draw order runs back to front and the rows front to back, so a draw order of
        // background, A, B is listed as B, A, background.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            domain::Object* object = *it;
            if (!IsListedGraphicsEntry(object)) {
                continue;
            }
            auto* item = new QTreeWidgetItem;
            // Rows refuse drops onto themselves, so a dragged row lands between others and does
            // not become a child.
            item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
            // The background has no object to edit, so its row is disabled and carries no
            // reference.
            if (!object) {
                item->setText(NameColumn, tr("Background"));
                item->setIcon(NameColumn, classes.GetIcon(domain::Object::ClassId(), true));
                item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
                items.push_back(item);
                continue;
            }
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setText(NameColumn, QString::fromStdString(object->GetName()));
            item->setIcon(NameColumn, classes.GetIcon(object->GetClassId(), true));
            item->setData(NameColumn, Qt::UserRole, ToQVariant(object));
            item->setData(ColorColumn, Qt::EditRole, GetObjectColor(*object, 1.0, false));
            item->setData(VisibleColumn, Qt::EditRole, GetObjectVisible(*view, *object));
            item->setData(LockedColumn, Qt::EditRole, GetObjectLocked(*view, *object));
            items.push_back(item);
            // With several objects selected no row is made current here.
            if (selection.count(object) != 0 && selection.size() == 1) {
                current = item;
            }
        }
        m_tree->addTopLevelItems(items);
        // Selection belongs to the tree's selection model, so the rows can be selected only after
        // they were added.
        for (QTreeWidgetItem* item : items) {
            domain::Object* object = GetRowObject(*item);
            item->setSelected(object && selection.count(object) != 0);
        }
        if (current) {
            // NoUpdate moves the current row without touching the selection just made.
            m_tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        }
    }
    m_stateManager->Restore();
    // Requested by MoveSelected for one refill. It runs after Restore, so that the moved row has
    // the last word on the scroll position.
    if (m_scrollToCurrent) {
        if (QTreeWidgetItem* current = m_tree->currentItem()) {
            m_tree->scrollToItem(current);
        }
        m_scrollToCurrent = false;
    }
    // Puts back the earlier value instead of false, in case an outer caller had already set the
    // flag.
    m_updating = wasUpdating;
}

void GraphicsListWidget::SelectObjects(const ObjectSet& objects)
{
    // Without the blocker OnItemSelectionChanged would send the selection back to the view it came
    // from.
    const QSignalBlocker blocker(m_tree);
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        domain::Object* object = GetRowObject(*item);
        item->setSelected(object && objects.count(object) != 0);
    }
    m_tree->viewport()->update();
}

// The refill waits for the event loop because SetView deletes the rows, while handlers such as
// OnItemChanged are still called from within the tree with one of them. With this as the timer's
// context, nothing runs once the widget is gone.
void GraphicsListWidget::ScheduleUpdate()
{
    if (m_autoUpdate) {
        QTimer::singleShot(0, this, [this] { SetView(m_view); });
    }
}

// In row order, so front to back. The background row yields no object and is left out.
std::vector<domain::Object*> GraphicsListWidget::GetSelectedObjects() const
{
    std::vector<domain::Object*> objects;
    for (int row = 0; row < m_tree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_tree->topLevelItem(row);
        if (item->isSelected()) {
            if (domain::Object* object = GetRowObject(*item)) {
                objects.push_back(object);
            }
        }
    }
    return objects;
}

// Runs the change on the selected objects in one transaction, so they share a single commit. If a
// change throws, Commit is not reached. The objects are collected beforehand, so the loop does not
// depend on the rows.
void GraphicsListWidget::ChangeSelected(const QString& description,
                                        const std::function<void(domain::Object&)>& change)
{
    if (!m_view || !GetProject()) {
        return;
    }
    const std::vector<domain::Object*> objects = GetSelectedObjects();
    RunGuarded(description, [&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (domain::Object* object : objects) {
            change(*object);
        }
        transaction->Commit(description);
    });
    ScheduleUpdate();
}

void GraphicsListWidget::ShowObjects(bool visible)
{
    ChangeSelected(visible ? tr("Show graphics") : tr("Hide graphics"),
                   [this, visible](domain::Object& object) { SetObjectVisible(*m_view, object, visible); });
}

void GraphicsListWidget::LockObjects(bool locked)
{
    ChangeSelected(locked ? tr("Lock graphics") : tr("Unlock graphics"),
                   [this, locked](domain::Object& object) { SetObjectLocked(*m_view, object, locked); });
}

void GraphicsListWidget::BringForward()
{
    MoveSelected(true);
}

void GraphicsListWidget::SendBackward()
{
    MoveSelected(false);
}

void GraphicsListWidget::MoveSelected(bool forward)
{
    if (!m_view || !m_settings || !GetProject()) {
        return;
    }
    // Read by the next SetView, which scrolls to the current row so that a moved object stays in
    // sight.
    m_scrollToCurrent = true;
    const std::vector<domain::Object*> selected = GetSelectedObjects();
    const auto isSelected = [&selected](const domain::Object* object) {
        return object && std::find(selected.begin(), selected.end(), object) != selected.end();
    };
    // In draw order, the leading object first, so that neighbours keep their
    // order; an object stays behind a selected one that could not move.
    std::vector<domain::Object*> objects = selected;
    // With the draw order A, B, C, D and both B and C selected, moving forward takes C first, and
    // its neighbour D does not block it. Taking B first would find C selected and leave B behind.
    std::sort(objects.begin(), objects.end(), [this, forward](const domain::Object* a, const domain::Object* b) {
        const int ia = m_settings->GetGraphicsObjectIndex(a);
        const int ib = m_settings->GetGraphicsObjectIndex(b);
        return forward ? ia > ib : ia < ib;
    });
    const QString description = forward ? tr("Bring forward") : tr("Send backward");
    RunGuarded(description, [&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (domain::Object* object : objects) {
            // Looked up again for each object because the moves before it have changed the order.
            const int index = m_settings->GetGraphicsObjectIndex(object);
            const int neighbour = forward ? index + 1 : index - 1;
            const auto& order = m_settings->graphicsObjects();
            // Skips an object missing from the order, one already at the end, and one next to a
            // selected object. With C and D selected in A, B, C, D, D has no place ahead, and C
            // stays too, so the two do not swap.
            if (index < 0 || neighbour < 0 || neighbour >= static_cast<int>(order.size())
                || isSelected(order[static_cast<std::size_t>(neighbour)])) {
                continue;
            }
            if (forward) {
                m_settings->BringForward(object);
            } else {
                m_settings->SendBackward(object);
            }
        }
        transaction->Commit(description);
    });
    ScheduleUpdate();
}

void GraphicsListWidget::DeleteObjects()
{
    const std::vector<domain::Object*> selected = GetSelectedObjects();
    // Nothing selected means no dialog.
    if (selected.empty()) {
        return;
    }
    RemoveDialog::Remove(ObjectSet(selected.begin(), selected.end()), this);
    ScheduleUpdate();
}

void GraphicsListWidget::keyPressEvent(QKeyEvent* event)
{
    // Key presses the tree does not use pass on to this parent widget, which is how Delete gets
    // here.
    if (event->key() == Qt::Key_Delete) {
        DeleteObjects();
    }
}

// Sends the whole selection, not the difference. The rows hold references, so they are turned into
// objects first.
void GraphicsListWidget::OnItemSelectionChanged()
{
    if (!m_view) {
        return;
    }
    ObjectSet selection;
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        domain::Object* object = GetRowObject(*item);
        // The background row is the one made without an object, and a disabled row cannot be
        // selected by the user.
        HL_ASSERT(object);
        selection.insert(object);
    }
    m_view->Select(selection);
}

void GraphicsListWidget::OnItemChanged(QTreeWidgetItem* item, int column)
{
    domain::Object* object = item ? GetRowObject(*item) : nullptr;
    // Handles the edited name and colour; the visible and locked columns are handled by OnToggled.
    // SetView blocks the tree's signals, so filling the rows does not arrive here as an edit.
    if (!object || (column != NameColumn && column != ColorColumn)) {
        return;
    }
    const QString description = column == NameColumn ? tr("Change: Name") : tr("Change: Color");
    // Both values are copied before the transaction starts, so the change does not need the row
    // any more.
    const QString name = item->text(NameColumn);
    const QVariant color = item->data(ColorColumn, Qt::EditRole);
    RunGuarded(description, [&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        if (column == NameColumn) {
            object->SetProperty("name", name.toStdString());
        } else {
            // A value that is not a colour becomes an invalid QColor, which ToColor then converts.
            const QColor value = color.canConvert<QColor>() ? color.value<QColor>() : QColor();
            object->SetProperty("color", ToColor(value));
        }
        transaction->Commit(description);
    });
    ScheduleUpdate();
}

// Returns whether the change went through, as RunGuarded reports it, and false for other columns
// or a row without an object.
bool GraphicsListWidget::OnToggled(const QModelIndex& index, bool state)
{
    if (!m_view || (index.column() != VisibleColumn && index.column() != LockedColumn)) {
        return false;
    }
    QTreeWidgetItem* item = m_tree->topLevelItem(index.row());
    domain::Object* toggled = item ? GetRowObject(*item) : nullptr;
    if (!toggled) {
        return false;
    }
    std::vector<domain::Object*> objects = GetSelectedObjects();
    // A click on a selected row applies to the whole selection, a click elsewhere to that row
    // alone. With A and B selected, toggling A changes both, while toggling C changes just C.
    if (std::find(objects.begin(), objects.end(), toggled) == objects.end()) {
        objects = {toggled};
    }
    const bool visible = index.column() == VisibleColumn;
    const QString description = visible ? tr("Change: Visible") : tr("Change: Locked");
    const bool changed = RunGuarded(description, [&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (domain::Object* object : objects) {
            // All objects get the state of the clicked box; they are not flipped one by one, so a
            // mixed selection ends up uniform.
            if (visible) {
                SetObjectVisible(*m_view, *object, state);
            } else {
                SetObjectLocked(*m_view, *object, state);
            }
        }
        transaction->Commit(description);
    });
    ScheduleUpdate();
    return changed;
}

// Turns a dropped row into a move in the draw order. The rows already show the new order, the
// settings still the old one, so the target is worked out from the row above.
void GraphicsListWidget::OnRowsInserted(const QModelIndex& /*parent*/, int first, int last)
{
    if (m_updating || !m_settings || !GetProject()) {
        return;
    }
    RunGuarded(tr("Change: Order"), [&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (int row = first; row <= last; ++row) {
            QTreeWidgetItem* item = m_tree->topLevelItem(row);
            if (!item) {
                continue;
            }
            domain::Object* dropped = GetRowObject(*item);
            const int from = dropped ? m_settings->GetGraphicsObjectIndex(dropped) : -1;
            // Rows without an object, or with one not in the draw order, cannot be moved.
            if (from < 0) {
                continue;
            }
            // Rows run front to back, the draw order back to front: the row
            // above stays in front of the dropped one.
            int to = static_cast<int>(m_settings->graphicsObjects().size()) - 1;
            if (row > 0) {
                to = m_settings->GetGraphicsObjectIndex(GetRowObject(*m_tree->topLevelItem(row - 1))) - 1;
            }
            // Take the draw order background, A, B, C with indexes 0 to 3. A, dropped just under
            // C, gets to = 3 - 1 = 2: taking A out shifts C down to 2, and A at 2 pushes it back
            // to 3. C, dropped just under B, gets to = 2 - 1 = 1, which is less than its own 3; B
            // does not shift then, so the target is raised to 2.
            m_settings->MoveGraphicsObject(from, to < from ? to + 1 : to);
        }
        transaction->Commit(tr("Change: Order"));
    });
    ScheduleUpdate();
}

void GraphicsListWidget::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    // The background row has no object and opens no dialog.
    if (domain::Object* object = item ? GetRowObject(*item) : nullptr) {
        RunObjectDialog(*object, this);
    }
}

void GraphicsListWidget::ShowContextMenu(const QPoint& /*position*/)
{
    QMenu menu(this);
    QAction* remove = menu.addAction(MakeIcon(QStringLiteral("delete.png")), tr("Delete"));
    remove->setShortcut(QKeySequence());
    connect(remove, &QAction::triggered, this, &GraphicsListWidget::DeleteObjects);
    // The menu opens at the cursor because exec needs a global position, while the signal gives
    // one relative to the tree. exec returns when the menu closes, so the menu can live on the
    // stack.
    menu.exec(QCursor::pos());
}

} // namespace hl::gui
