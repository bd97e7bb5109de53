/*
 * Shows a project's objects in a tree and turns edits made in the tree into property changes on
 * those objects. UpdateContents rebuilds the whole tree: it refreshes the cached settings and
 * used-object set first, then BuildTree creates the folders and fills them recursively. Items
 * carry ids instead of pointers, and GetItemObject resolves them when needed. Renames and drops go
 * the other way: the tree changes first, a guarded transaction writes the change to the objects,
 * and a later update redraws what they accepted. Two flags, m_updating and m_syncingSelection,
 * keep the view from taking its own changes for the user's.
 */
#include "gui/views/ProjectView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ActionManager.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Shell.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/ItemViewStateManager.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/Chart.h"
#include "presentation/Filter.h"
#include "presentation/LocationLayout.h"
#include "presentation/Map.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/ProjectViewSettings.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"

#include <QAction>
#include <QCollator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

template <class T>
std::vector<domain::Object*> ToExplorerObjects(const std::vector<T*>& objects)
{
    // The range constructor converts each pointer to its base, so T must be a complete type here.
    // That is why the headers of the listed classes are included above.
    return {objects.begin(), objects.end()};
}

// The children of the parent that are of the class (or derived from it).
template <class T>
std::vector<domain::Object*> ExplorerChildrenOf(const domain::Object* parent)
{
    std::vector<domain::Object*> result;
    // A null parent, such as the map settings when there are no settings, gives an empty list, so
    // the folder still appears but holds nothing.
    if (parent) {
        for (domain::Object* child : parent->children()) {
            if (dynamic_cast<T*>(child)) {
                result.push_back(child);
            }
        }
    }
    return result;
}

// AddFolderItem never sets the object id, while AddObjectItem does, so its absence is what marks a
// folder. Giving folders an id would break this test.
bool IsExplorerFolder(const QTreeWidgetItem& item)
{
    return !item.data(0, ProjectView::ObjectIdRole).isValid();
}

// The item of a model index of the tree (QTreeWidget keeps its own lookup
// protected).
QTreeWidgetItem* ItemAtIndex(QTreeWidget& tree, const QModelIndex& index)
{
    // The invalid index stands for the invisible root and ends the recursion. For an index at row
    // 2, under row 1, under top-level row 0, the calls unwind as topLevelItem(0), child(1),
    // child(2).
    if (!index.isValid()) {
        return nullptr;
    }
    QTreeWidgetItem* parent = ItemAtIndex(tree, index.parent());
    return parent ? parent->child(index.row()) : tree.topLevelItem(index.row());
}

} // namespace

ProjectView::ProjectView(QWidget* parent)
    : View(presentation::ProjectViewSettings::ClassId(), parent)
{
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setPlaceholderText(tr("Filter project"));
    m_filterEdit->setClearButtonEnabled(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->addWidget(m_filterEdit);
    ActionManager& actions = ActionManager::GetInstance();
    for (const char* id : {"ExpandAll", "CollapseAll"}) {
        // An action that is not registered is left out of the tool bar.
        if (QAction* action = actions.GetAction(QString::fromLatin1(id))) {
            m_toolBar->addAction(action);
        }
    }
    m_showInViewAction = new QAction(gui::MakeIcon(QStringLiteral("show_in_view.png")), tr("Show in view"), this);
    m_showInViewAction->setEnabled(false);
    m_toolBar->addAction(m_showInViewAction);

    m_tree = new QTreeWidget(this);
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double click is not among the edit triggers, and expanding on it is turned off below,
    // because OnItemDoubleClicked uses it to open the object.
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_tree->setAutoScroll(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setDragEnabled(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->viewport()->setAcceptDrops(true);
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setExpandsOnDoubleClick(false);
    // Lets eventFilter see the Delete key before the tree handles it.
    m_tree->installEventFilter(this);

    m_stateManager = new ItemViewStateManager(m_tree, QStringLiteral("ProjectView"), this, 255);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tree);

    connect(m_filterEdit, &QLineEdit::textChanged, this, &ProjectView::OnFilterTextChanged);
    connect(m_showInViewAction, &QAction::triggered, this, &ProjectView::ShowInView);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &ProjectView::OnItemSelectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ProjectView::OnItemDoubleClicked);
    connect(m_tree, &QTreeWidget::itemChanged, this, &ProjectView::OnItemChanged);
    // This signal comes from the model, not from the tree, so a QSignalBlocker on m_tree does not
    // hold it back. OnRowsInserted relies on m_updating to tell a rebuild from a drop.
    connect(m_tree->model(), &QAbstractItemModel::rowsInserted, this, &ProjectView::OnRowsInserted);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this] { UpdateActions(); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &ProjectView::OnItemCollapsed);
    // The pane stays disabled until UpdateContents finds a project.
    setEnabled(false);
}

ProjectView::~ProjectView() = default;

const serialization::StateObject* ProjectView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->projectViewSettings() : nullptr;
}

serialization::StateObject* ProjectView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->projectViewSettings() : nullptr;
}

domain::Object* ProjectView::GetItemObject(const QTreeWidgetItem& item) const
{
    const domain::Project* project = GetProject();
    // A folder has no object id, which reads as a null QUuid and gives null. Since the id is
    // looked up in the project each time, an item left over from before a deletion yields null and
    // not a dangling pointer.
    const QUuid id = item.data(0, ObjectIdRole).toUuid();
    if (!project || id.isNull()) {
        return nullptr;
    }
    return FindObject(ToUuid(id), project);
}

// Collects the items into a list first, parents before their children, so that callers can select,
// expand or scroll while they walk it.
std::vector<QTreeWidgetItem*> ProjectView::GetAllItems() const
{
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        items.push_back(*it);
    }
    return items;
}

void ProjectView::UpdateContents()
{
    // The former value is put back on both ways out, so a nested call does not clear the flag for
    // the outer one, and an exception does not leave the view deaf to later drops.
    const bool wasUpdating = m_updating;
    m_updating = true;
    try {
        View::UpdateContents();
        domain::Project* project = GetProject();
        // BuildTree and AddObjectItem read m_settings and m_usedObjects, so both are renewed
        // before the tree is built. Without a project they are emptied, so nothing of the former
        // project is kept.
        m_settings = project ? GetSettings(project) : nullptr;
        setEnabled(project != nullptr);
        m_usedObjects.clear();
        if (project) {
            m_usedObjects = domain::MakeUsedObjectSet(*project);
        }
        BuildTree();
    } catch (...) {
        m_updating = wasUpdating;
        throw;
    }
    m_updating = wasUpdating;
}

void ProjectView::BuildTree()
{
    // Filling the items would otherwise emit itemChanged, which OnItemChanged takes for a rename,
    // and clearing them could emit a selection change that empties the view's selection.
    const QSignalBlocker blocker(m_tree);
    // The state has to be saved while the old items still exist. It is restored further down, once
    // the new items are in their final places.
    m_stateManager->Save();
    m_tree->clear();
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    // Only the project's own class is allowed here, so the recursion does not add its other
    // children directly beneath it; they come in through the folders.
    QTreeWidgetItem* projectItem = AddObjectItem(*m_tree->invisibleRootItem(), *project, {domain::Project::ClassId()});
    if (!projectItem) {
        return;
    }
    presentation::MapViewSettings* mapSettings = m_settings ? m_settings->mapViewSettings() : nullptr;
    // Reports, mass curves and charts share one folder. They are picked by exact class id and keep
    // the order they have in the settings.
    std::vector<domain::Object*> datasets;
    if (m_settings) {
        for (domain::Object* child : m_settings->children()) {
            const boost::uuids::uuid classId = child->GetClassId();
            if (classId == presentation::MassCurve::ClassId() || classId == presentation::Report::ClassId()
                || classId == presentation::Chart::ClassId()) {
                datasets.push_back(child);
            }
        }
    }
    // The order of these calls does not decide the order on screen, since the folders are sorted
    // by name afterwards. It only settles ties between equal names, as the sort is stable.
    AddFolderItem(*projectItem, domain::Calendar::ClassId(), ToExplorerObjects(project->GetCalendars()), {});
    AddFolderItem(*projectItem, domain::Resource::ClassId(), ToExplorerObjects(project->GetResources()), {});
    AddFolderItem(*projectItem, domain::HaulResource::ClassId(), ToExplorerObjects(project->GetHaulResources()), {});
    AddFolderItem(*projectItem, domain::Material::ClassId(), ToExplorerObjects(project->GetMaterials()), {});
    AddFolderItem(*projectItem, presentation::LocationLayout::ClassId(),
                  m_settings ? ToExplorerObjects(m_settings->GetLocationLayouts()) : std::vector<domain::Object*>(), {});
    AddFolderItem(*projectItem, presentation::Filter::ClassId(), ExplorerChildrenOf<presentation::Filter>(m_settings), {});
    AddFolderItem(*projectItem, DatasetClassId(), datasets,
                  {presentation::Report::ClassId(), presentation::MassCurve::ClassId(),
                   presentation::Chart::ClassId()});
    AddFolderItem(*projectItem, domain::Task::ClassId(), ExplorerChildrenOf<domain::Task>(project->rootTask()), {});
    // The extra classes let intersections and usage breaks appear beneath locations, because the
    // same set is passed down through every level.
    AddFolderItem(*projectItem, domain::Location::ClassId(), ExplorerChildrenOf<domain::Location>(project->rootLocation()),
                  {domain::Intersection::ClassId(), domain::UsageBreak::ClassId()});
    // ExplorerChildrenOf also accepts derived classes, but AddObjectItem compares exact class ids.
    // Each concrete map class therefore has to be listed here, or its objects would be dropped
    // without notice.
    AddFolderItem(*projectItem, presentation::Map::ClassId(), ExplorerChildrenOf<presentation::Map>(mapSettings),
                  {presentation::WmsMap::ClassId(), presentation::TileMap::ClassId()});
    AddFolderItem(*projectItem, domain::Baseline::ClassId(), ToExplorerObjects(project->GetBaselines()), {});

    // Folders in the order of their names, as the user reads them.
    QCollator collator;
    // Taking the folders out does not delete them; they belong to no parent until addChildren
    // gives them back.
    QList<QTreeWidgetItem*> folders = projectItem->takeChildren();
    std::stable_sort(folders.begin(), folders.end(), [&collator](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return collator.compare(a->text(0), b->text(0)) < 0;
    });
    projectItem->addChildren(folders);
    // Items added while detached lose their expanded state.
    for (QTreeWidgetItem* item : GetAllItems()) {
        item->setExpanded(true);
    }
    m_stateManager->Restore();
    // Repeated after the restore, so that a saved collapsed state cannot leave the project item
    // closed.
    projectItem->setExpanded(true);
    // Selection and current item: set once every item is in its place.
    const ObjectSet& selection = GetSelection();
    if (!selection.empty()) {
        for (QTreeWidgetItem* item : GetAllItems()) {
            domain::Object* object = GetItemObject(*item);
            if (object && selection.count(object) != 0) {
                item->setSelected(true);
                // A current item is set only for a single selected object. NoUpdate moves the
                // current item without touching the selection just made.
                if (selection.size() == 1) {
                    m_tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
                }
            }
        }
    }
}

void ProjectView::AddFolderItem(QTreeWidgetItem& parent, const boost::uuids::uuid& classId,
                                const std::vector<domain::Object*>& objects, const ClassIdSet& allowed)
{
    // The folder's own class is always allowed, so callers pass only the additional ones. The
    // folder is created even when there are no objects, which keeps its context menu within reach.
    ClassIdSet classes = allowed;
    classes.insert(classId);
    const ClassIdTranslator& table = ClassIdTranslator::GetTable();
    auto* folder = new QTreeWidgetItem(&parent);
    folder->setText(0, table.GetName(classId, true));
    folder->setData(0, ClassIdRole, ToQUuid(classId));
    folder->setIcon(0, gui::MakeIcon(QStringLiteral("folder.png")));
    folder->setExpanded(true);
    for (domain::Object* object : objects) {
        AddObjectItem(*folder, *object, classes);
    }
}

QTreeWidgetItem* ProjectView::AddObjectItem(QTreeWidgetItem& parent, domain::Object& object,
                                            const ClassIdSet& allowed)
{
    const boost::uuids::uuid classId = object.GetClassId();
    // A rejected object takes its whole subtree with it, since its children are visited only after
    // this test. An invisible task, for example, hides the tasks beneath it even if they are
    // visible.
    if (allowed.count(classId) == 0 || object.IsInvisible()) {
        return nullptr;
    }
    auto* item = new QTreeWidgetItem(&parent);
    item->setText(0, QString::fromStdString(object.GetName()));
    item->setData(0, ClassIdRole, ToQUuid(classId));
    item->setData(0, ObjectIdRole, ToQUuid(object.GetObjectId()));
    // Only object items become editable, so folders cannot be renamed in place.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (object.IsDefault()) {
        QFont font = item->font(0);
        font.setWeight(QFont::Bold);
        item->setFont(0, font);
    }
    // The icon depends on whether the object is in use, according to the set gathered at the start
    // of the update.
    item->setIcon(0, ClassIdTranslator::GetTable().GetIcon(classId, domain::IsUsedObject(object, m_usedObjects)));
    item->setExpanded(true);
    for (domain::Object* child : object.children()) {
        AddObjectItem(*item, *child, allowed);
    }
    return item;
}

void ProjectView::OnFilterTextChanged(const QString& text)
{
    FilterTreeWidget(m_tree, text, -1);
}

ObjectSet ProjectView::GetObjects() const
{
    return GetDisplayedObjects();
}

ObjectSet ProjectView::GetDisplayedObjects() const
{
    ObjectSet objects;
    for (QTreeWidgetItem* item : GetAllItems()) {
        if (domain::Object* object = GetItemObject(*item)) {
            objects.insert(object);
        }
    }
    return objects;
}

bool ProjectView::CanShow(const domain::Object& object) const
{
    const QUuid id = ToQUuid(object.GetObjectId());
    const std::vector<QTreeWidgetItem*> items = GetAllItems();
    // Compares ids directly instead of resolving each item to its object, which spares a project
    // lookup per item.
    return std::any_of(items.begin(), items.end(),
                       [&id](QTreeWidgetItem* item) { return item->data(0, ObjectIdRole).toUuid() == id; });
}

View::ObjectsByClass ProjectView::GetSelectionByClass() const
{
    ObjectsByClass result;
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        // A selected folder adds a null pointer under its class id. Callers thus learn the class
        // even when no object of it is selected, and must expect null entries.
        result[ToUuid(item->data(0, ClassIdRole).toUuid())].push_back(GetItemObject(*item));
    }
    return result;
}

void ProjectView::ExpandAll()
{
    m_tree->expandAll();
}

void ProjectView::CollapseAll()
{
    m_tree->collapseAll();
    // Opens the top level again, so the project's folders stay visible, each of them collapsed.
    m_tree->expandToDepth(0);
}

void ProjectView::Expand()
{
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        item->setExpanded(true);
    }
}

void ProjectView::Collapse()
{
    for (QTreeWidgetItem* item : m_tree->selectedItems()) {
        item->setExpanded(false);
    }
}

void ProjectView::OnItemCollapsed(QTreeWidgetItem* item)
{
    // The project item stays open: without it nothing can be reached.
    if (item && !item->parent()) {
        item->setExpanded(true);
    }
    UpdateActions();
}

void ProjectView::UpdateActions()
{
    View::UpdateActions();
    // The actions are shared through the ActionManager, so an inactive view must not overwrite the
    // state set for the active one.
    if (!IsActive()) {
        return;
    }
    ActionManager& actions = ActionManager::GetInstance();
    QTreeWidgetItem* current = m_tree->currentItem();
    const auto enable = [&actions](const char* id, bool enabled) {
        if (QAction* action = actions.GetAction(QString::fromLatin1(id))) {
            actions.SetActionEnabled(action, enabled);
        }
    };
    // Expand and Collapse are enabled by the current item, although they act on every selected
    // item.
    enable("Expand", current && !current->isExpanded());
    enable("Collapse", current && current->isExpanded());
    enable("ExpandAll", true);
    enable("CollapseAll", true);
}

void ProjectView::OnItemSelectionChanged()
{
    // Set while OnSelectionChanged applies a selection to the tree, or while this method is
    // already running; either way the change did not start with the user.
    if (m_syncingSelection) {
        return;
    }
    m_syncingSelection = true;
    try {
        ObjectSet selection;
        for (QTreeWidgetItem* item : m_tree->selectedItems()) {
            // Folders are skipped, so selecting nothing but folders gives an empty object
            // selection.
            if (domain::Object* object = GetItemObject(*item)) {
                selection.insert(object);
            }
        }
        Select(selection);
        UpdateActions();
    } catch (...) {
        m_syncingSelection = false;
        throw;
    }
    m_syncingSelection = false;
}

void ProjectView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    View::OnSelectionChanged(selection, previous);
    Shell* window = GetShell();
    // Comes before the guard below, so the action also follows selections that started in this
    // tree.
    m_showInViewAction->setEnabled(!selection.empty() && window && window->GetActiveDocumentView());
    if (m_syncingSelection) {
        return;
    }
    m_syncingSelection = true;
    const QSignalBlocker blocker(m_tree);
    for (QTreeWidgetItem* item : GetAllItems()) {
        domain::Object* object = GetItemObject(*item);
        if (!object) {
            continue;
        }
        // Deselecting comes first, so an object in both sets ends up selected. With previous {A,
        // B} and selection {B, C}, A goes off, B goes off and on again, and C goes on. Selected
        // folders are left as they are.
        if (previous.count(object) != 0) {
            item->setSelected(false);
        }
        if (selection.count(object) != 0) {
            item->setSelected(true);
        }
    }
    m_tree->viewport()->update();
    m_syncingSelection = false;
}

void ProjectView::ShowObjects(const ObjectSet& objects)
{
    if (objects.empty()) {
        return;
    }
    // Only one object is shown, the first in the set's own order. If no item carries its id,
    // nothing changes, not even the selection.
    domain::Object* object = *objects.begin();
    const QUuid id = ToQUuid(object->GetObjectId());
    for (QTreeWidgetItem* item : GetAllItems()) {
        if (item->data(0, ObjectIdRole).toUuid() == id) {
            m_tree->scrollToItem(item);
            Select({object});
            // Blocked only after Select, so just the move of the current item goes unannounced.
            const QSignalBlocker blocker(m_tree);
            m_tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

void ProjectView::ShowInView()
{
    Shell* window = GetShell();
    DocumentView* view = window ? window->GetActiveDocumentView() : nullptr;
    if (!view) {
        return;
    }
    view->ShowObjects(GetSelection());
    view->activateWindow();
}

void ProjectView::OnItemDoubleClicked(QTreeWidgetItem* item)
{
    domain::Object* object = item ? GetItemObject(*item) : nullptr;
    if (!object) {
        return;
    }
    Shell* window = GetShell();
    // A view of the object has precedence; the dialog is run only when there is no shell or
    // OpenView reports false.
    if (window && window->OpenView(object->GetObjectId())) {
        return;
    }
    RunObjectDialog(*object, this);
}

void ProjectView::OnItemChanged(QTreeWidgetItem* item)
{
    // Folders have no object, so changes to them are ignored.
    domain::Object* object = item ? GetItemObject(*item) : nullptr;
    if (!object) {
        return;
    }
    const QString text = item->text(0);
    RunGuarded(tr("Unable to rename"), [object, &text] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        object->SetProperty("name", text.toStdString());
        transaction->Commit(tr("Rename"));
    });
    // A name the object did not take shows as it is again.
    ScheduleUpdate();
}

void ProjectView::OnRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (m_updating) {
        return;
    }
    // The tree moved the items itself; the rebuild shows what the model took.
    QTimer::singleShot(0, this, [this] { Update(); });
    // An invalid parent means the item was dropped at the top level, beside the project. No object
    // is changed, and the update scheduled above puts the item back.
    if (!parent.isValid()) {
        return;
    }
    QTreeWidgetItem* parentItem = ItemAtIndex(*m_tree, parent);
    if (!parentItem) {
        return;
    }
    RunGuarded(tr("Unable to move"), [this, parentItem, first, last] { ApplyDrop(*parentItem, first, last); });
}

void ProjectView::ApplyDrop(QTreeWidgetItem& parent, int first, int last)
{
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    // One transaction covers all the dropped rows, so they are committed together under a single
    // name.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (int row = first; row <= last && row < parent.childCount(); ++row) {
        domain::Object* target = GetItemObject(parent);
        domain::Object* dropped = GetItemObject(*parent.child(row));
        // The item now below the dropped one tells where it goes among its siblings; null means it
        // was dropped last.
        domain::Object* next = row + 1 < parent.childCount() ? GetItemObject(*parent.child(row + 1)) : nullptr;
        // A folder that was dragged changes nothing and returns to its place with the next
        // rebuild.
        if (!dropped) {
            continue;
        }
        // The drop landed in a folder, which stands for no object. Objects held directly by the
        // settings keep the settings as their parent; others go to the root object for their
        // class.
        if (!target) {
            if (m_settings && dropped->parent() == m_settings) {
                target = m_settings;
            } else {
                target = project->GetRootObject(dropped->GetClassId());
            }
            if (!target) {
                continue;
            }
        }
        // The target decides what the drop means: a task dropped on a task becomes its child,
        // while on a location it is assigned to that location and keeps its parent task.
        if (dynamic_cast<domain::Task*>(dropped)) {
            if (auto* task = dynamic_cast<domain::Task*>(target)) {
                dropped->SetProperty("taskParent", task);
            } else if (auto* location = dynamic_cast<domain::Location*>(target)) {
                dropped->SetProperty("location", location);
            }
        }
        if (dynamic_cast<domain::Location*>(dropped)) {
            if (auto* location = dynamic_cast<domain::Location*>(target)) {
                dropped->SetProperty("locationParent", location);
            }
        }
        // The parent is read again after the properties are set, so reordering happens only if the
        // object really sits under the target. Dropping task A above B inside T sets A's parent to
        // T, then moves A before B. A task dropped on a location fails this test and is not
        // reordered.
        if (dropped->parent() == target && (!next || next->parent() == target)) {
            target->MoveChild(*dropped, next);
        }
    }
    transaction->Commit(tr("Item dragged and dropped"));
}

void ProjectView::AddContextMenuItems(QMenu& menu, QWidget* source)
{
    // The menu goes by the item under the mouse, which need not be the selected or the current
    // one.
    QTreeWidgetItem* item = m_tree->itemAt(m_tree->viewport()->mapFromGlobal(QCursor::pos()));
    ActionManager& actions = ActionManager::GetInstance();
    const auto addAction = [&menu, &actions](const QString& id) {
        if (QAction* action = actions.GetAction(id)) {
            menu.addAction(action);
        }
    };
    if (item && IsExplorerFolder(*item)) {
        const boost::uuids::uuid folderClass = ToUuid(item->data(0, ClassIdRole).toUuid());
        // Normally a folder offers to create its own class. The map and dataset folders stand for
        // several concrete classes, so each of those gets its own entry instead.
        std::vector<boost::uuids::uuid> classes {folderClass};
        if (folderClass == presentation::Map::ClassId()) {
            classes = {presentation::WmsMap::ClassId(), presentation::TileMap::ClassId()};
        } else if (folderClass == DatasetClassId()) {
            classes = {presentation::Chart::ClassId(), presentation::Report::ClassId(),
                       presentation::MassCurve::ClassId()};
        }
        for (const boost::uuids::uuid& classId : classes) {
            addAction(QStringLiteral("New%1").arg(GetShortClassName(classId)));
        }
        menu.addSeparator();
    }
    // The project item has no parent and gets no such entries, as OnItemCollapsed would open it
    // again at once.
    if (item && item->parent() && item->childCount() > 0) {
        addAction(QStringLiteral("Expand"));
        addAction(QStringLiteral("Collapse"));
        menu.addSeparator();
    }
    if (!item) {
        addAction(QStringLiteral("ExpandAll"));
        addAction(QStringLiteral("CollapseAll"));
    }
    View::AddContextMenuItems(menu, source);
}

QPoint ProjectView::GetContextMenuPosition() const
{
    QTreeWidgetItem* current = m_tree->currentItem();
    if (!current) {
        return {};
    }
    const QRect rect = m_tree->visualItemRect(current);
    // The rectangle is in viewport coordinates, so it is mapped to this view, placing the menu at
    // the item's lower right corner.
    return m_tree->viewport()->mapTo(const_cast<ProjectView*>(this), rect.bottomRight());
}

bool ProjectView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Delete();
        // Returning true consumes the key, so the tree does not handle it as well.
        return true;
    }
    return View::eventFilter(watched, event);
}

} // namespace hl::gui
