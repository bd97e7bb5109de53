/*
 * Shows a baseline as a pruned copy of the project's task tree and writes edits back in
 * transactions. Update collects the tasks with timings and the ancestors needed to reach them,
 * then Place walks down from the root and makes rows for these two sets. Each row carries its
 * task, so selection and editing get from an item to the task through GetItemTask and check it
 * against m_baselineTasks. An edited cell goes through OnItemChanged, which stores the value and
 * defers the rebuild, while the commands rebuild at once.
 */
#include "gui/panels/BaselineTasksWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ItemViewStateManager.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Baseline.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hl::gui {

BaselineTasksWidget::BaselineTasksWidget(domain::Baseline& baseline, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_tree(new QTreeWidget(this))
    , m_viewState(new ItemViewStateManager(m_tree, QStringLiteral("BaselineTasksWidget"), this))
    , m_baseline(&baseline)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_addAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("add.png")), tr("Add"), this, [this] { AddTasks(); });
    m_removeAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("remove.png")), tr("Remove"), this, [this] { RemoveTasks(); });
    m_updateAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("reset.png")), tr("Update"), this, [this] { UpdateTasks(); });
    layout->addWidget(toolBar);
    layout->addWidget(m_tree);

    m_tree->setHeaderLabels({tr("Name"), tr("Baseline start"), tr("Baseline finish"), tr("Baseline duration")});
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_tree->setUniformRowHeights(true);
    m_tree->setHeaderHidden(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setItemDelegate(new ItemDelegate(m_tree));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // No trigger opens an editor by itself; OnItemDoubleClicked does so after checking the column
    // and the row.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &BaselineTasksWidget::OnItemDoubleClicked);
    connect(m_tree, &QTreeWidget::itemChanged, this, &BaselineTasksWidget::OnItemChanged);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &BaselineTasksWidget::OnContextMenu);
    // UpdateActions dereferences the remove and update actions, so both must exist before this
    // connection can fire.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &BaselineTasksWidget::UpdateActions);

    UpdateActions();
    Update();
}

BaselineTasksWidget::~BaselineTasksWidget() = default;

// Gives null if the object in the name cell is not a task; callers have to test for it.
domain::Task* BaselineTasksWidget::GetItemTask(const QTreeWidgetItem& item)
{
    return dynamic_cast<domain::Task*>(ToObject(item.data(NameColumn, Qt::EditRole)));
}

void BaselineTasksWidget::Update()
{
    // The former value is put back at the end instead of false, so that a nested call would not
    // end the guard of an outer one.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    {
        const QSignalBlocker blocker(m_tree);
        // The state has to be read before clear() deletes the items it describes.
        m_viewState->Save();
        m_tree->clear();
        m_baselineTasks.clear();
        m_ancestors.clear();
        // This set must be complete before the climb below, which uses it to decide where to stop.
        for (const domain::Task* task : m_baseline->GetTasks()) {
            m_baselineTasks.insert(task);
        }
        for (const domain::Task* task : m_baselineTasks) {
            for (const domain::Task* parent = task->GetTaskParent(); parent != nullptr;
                 parent = parent->GetTaskParent()) {
                // Both tests end the climb early. A parent with a timing of its own climbs in its
                // own turn of the outer loop, and a parent already inserted has had its ancestors
                // dealt with. With C and D under B under A, C coming first adds B, A and the root,
                // and D then stops at B.
                if (m_baselineTasks.count(parent) != 0 || !m_ancestors.insert(parent).second) {
                    break;
                }
            }
        }
        // Without a root task the tree stays empty.
        if (const domain::Task* root = m_baseline->GetProject().rootTask()) {
            Place(*root, m_tree->invisibleRootItem());
        }
        m_viewState->Restore();
        // The tree's signals are blocked, so the selection changes made by clear() and Restore()
        // do not reach this slot by themselves.
        UpdateActions();
    }
    m_refreshing = wasRefreshing;
}

// Adds the row of a task, then those of its children beneath it, depth first and in the order
// GetTasks gives them. Relies on both task sets having been filled by Update.
void BaselineTasksWidget::Place(const domain::Task& task, QTreeWidgetItem* parent)
{
    const bool inBaseline = m_baselineTasks.count(&task) != 0;
    // Returning here drops the whole subtree. Nothing is lost by that, because each task above a
    // baseline task is in one of the two sets.
    if (!inBaseline && m_ancestors.count(&task) == 0) {
        return;
    }
    QTreeWidgetItem* item = parent;
    // The root task has no row: its children are the first level.
    if (task.GetTaskParent() != nullptr) {
        item = new QTreeWidgetItem(parent);
        item->setData(NameColumn, Qt::EditRole, ToQVariant(&task));
        if (inBaseline) {
            // The flag is also what OnItemDoubleClicked tests, so it decides which rows can open
            // an editor.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            FillTimings(*item, task);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setForeground(NameColumn, palette().brush(QPalette::Disabled, QPalette::Text));
        }
        item->setExpanded(true);
    }
    for (const domain::Task* child : task.GetTasks()) {
        Place(*child, item);
    }
}

// Fills the three timing cells with value items that bring along the task's calendar and, for the
// dates, its current time as the default. OnItemChanged takes just the date or duration back out
// of them, so the added context never reaches the baseline.
void BaselineTasksWidget::FillTimings(QTreeWidgetItem& item, const domain::Task& task)
{
    const auto [start, finish] = m_baseline->GetTiming(task);
    const auto makeDate = [&](const date::Date& stored, WorkDateItem::Type type, const date::Date& current) {
        WorkDateItem dateItem;
        dateItem.date = stored;
        dateItem.calendar = task.calendar();
        dateItem.type = type;
        dateItem.defaultDate = current;
        return QVariant::fromValue(dateItem);
    };
    item.setData(StartColumn, Qt::EditRole, makeDate(start, WorkDateItem::Start, task.startTime()));
    item.setData(FinishColumn, Qt::EditRole, makeDate(finish, WorkDateItem::Finish, task.finishTime()));
    WorkTimeDurationItem duration;
    duration.duration = m_baseline->GetDuration(task);
    duration.calendar = task.calendar();
    item.setData(DurationColumn, Qt::EditRole, QVariant::fromValue(duration));
}

std::vector<const domain::Task*> BaselineTasksWidget::GetSelectedTasks() const
{
    std::vector<const domain::Task*> tasks;
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        const domain::Task* task = GetItemTask(*item);
        // The test is valid as long as the set and the rows belong together, which holds because
        // Update rebuilds both in one go.
        if (task != nullptr && m_baselineTasks.count(task) != 0) {
            tasks.push_back(task);
        }
    }
    return tasks;
}

void BaselineTasksWidget::UpdateActions()
{
    // A selection of greyed ancestors alone leaves both actions disabled.
    const bool any = !GetSelectedTasks().empty();
    m_removeAction->setEnabled(any);
    m_updateAction->setEnabled(any);
}

void BaselineTasksWidget::OnItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    // The name column needs its own test: QTreeWidgetItem keeps its flags per row, so the name
    // cell of a baseline task counts as editable too.
    if (item != nullptr && column != NameColumn && (item->flags() & Qt::ItemIsEditable) != 0) {
        m_tree->editItem(item, column);
    }
}

void BaselineTasksWidget::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Changes made while Update fills the tree are not edits by the user and must not be written
    // to the baseline.
    if (m_refreshing || item == nullptr) {
        return;
    }
    const domain::Task* task = GetItemTask(*item);
    if (task == nullptr || m_baselineTasks.count(task) == 0) {
        return;
    }
    const QVariant value = item->data(column, Qt::EditRole);
    // A refusal of the baseline is reported here and the change rolled back
    // rather than unwound through the tree's model.
    DispatchGuarded([&] {
        // The transaction lives inside the guarded call, so an exception from a setter or the
        // default case leaves the scope before Commit is reached.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        switch (column) {
        case StartColumn:
            m_baseline->SetStart(*task, value.value<WorkDateItem>().date);
            break;
        case FinishColumn:
            m_baseline->SetFinish(*task, value.value<WorkDateItem>().date);
            break;
        case DurationColumn:
            // A value that is not a duration item is stored as a default-constructed duration.
            m_baseline->SetDuration(*task, value.canConvert<WorkTimeDurationItem>()
                    ? value.value<WorkTimeDurationItem>().duration
                    : date::TimeDuration());
            break;
        default:
            return false;
        }
        transaction->Commit(tr("Edit task baseline timing"));
        return true;
    });
    // Runs after a refused change too, so the row shows the stored value again. The rebuild has to
    // wait for the event loop, since Update deletes the item whose change signal is still being
    // handled.
    m_updateTimer->start(0);
}

std::unique_ptr<QMenu> BaselineTasksWidget::MakeContextMenu()
{
    // The menu has both a Qt parent and a unique_ptr. Deleting it through the pointer first takes
    // it off the parent's list, so it is not deleted twice. The actions added below are not owned
    // by the menu and outlive it.
    auto menu = std::make_unique<QMenu>(this);
    // This looks at the rows and not at GetSelectedTasks: with just ancestors selected, the menu
    // shows Remove and Update, both disabled.
    if (m_tree->selectedItems().isEmpty()) {
        menu->addAction(m_addAction);
    } else {
        menu->addAction(m_removeAction);
        menu->addAction(m_updateAction);
    }
    return menu;
}

void BaselineTasksWidget::OnContextMenu(const QPoint& position)
{
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    menu->exec(m_tree->viewport()->mapToGlobal(position));
    Update();
}

void BaselineTasksWidget::AddTasks()
{
    // Opened before the dialog, so that the choice and the storing of timings lie in one
    // transaction.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    std::unordered_set<domain::Task*> candidates;
    const domain::Project& project = m_baseline->GetProject();
    for (domain::Task* task : project.GetTasks(true)) {
        // The root task has no row in the tree, so it is not offered. Tasks already in the
        // baseline are.
        if (task != project.rootTask()) {
            candidates.insert(task);
        }
    }
    const std::unordered_set<domain::Task*> chosen =
        PickObjects<domain::Task>(this, candidates, ObjectSelectionDialog::AllowNew);
    m_baseline->SetTimings(chosen);
    transaction->Commit(tr("Edit baseline"));
    Update();
}

void BaselineTasksWidget::RemoveTasks()
{
    // The loop runs over this separate list, so removing tasks from the baseline cannot disturb
    // it; the rows and m_baselineTasks stay as they were until Update.
    const std::vector<const domain::Task*> tasks = GetSelectedTasks();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const domain::Task* task : tasks) {
        m_baseline->RemoveTask(*task);
    }
    transaction->Commit(tr("Edit baseline"));
    Update();
}

void BaselineTasksWidget::UpdateTasks()
{
    // The list is not empty in practice, since UpdateActions disables the action while no baseline
    // task is selected.
    const std::vector<const domain::Task*> tasks = GetSelectedTasks();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_baseline->SetTimings(tasks);
    transaction->Commit(tr("Edit baseline"));
    Update();
}

} // namespace hl::gui
