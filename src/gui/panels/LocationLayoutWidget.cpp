/*
 * Shows the layouts below a root as a tree of two levels, main layouts and their side layouts, and
 * turns cell edits, drops and commands into changes of those layouts. Items carry their layout in
 * the user role of the location column, which is how the handlers get from an item back to the
 * model. Changes are made inside a transaction, after which a zero-delay timer has Update rebuild
 * the tree from the layouts, so the tree itself is not the place where state is kept. While
 * m_refreshing is set, the change and insertion handlers ignore what the rebuild does.
 */
#include "gui/panels/LocationLayoutWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/Exception.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/CellValues.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/LocationLayout.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace hl::gui {

using presentation::LocationLayout;

namespace {

QString Tr(const char* text)
{
    return LocationLayoutWidget::tr(text);
}

// The main layout at or above the layout; the root stays the root.
LocationLayout* GetMainLayout(LocationLayout* layout)
{
    // Null comes back as null, and a side layout whose parent is not a layout gives null too.
    if (layout != nullptr && layout->IsSideLocation()) {
        return dynamic_cast<LocationLayout*>(layout->parent());
    }
    return layout;
}

// The item of a model index of the tree; the invisible root for none.
QTreeWidgetItem* GetIndexItem(QTreeWidget& tree, const QModelIndex& index)
{
    if (!index.isValid()) {
        return tree.invisibleRootItem();
    }
    // The path is followed from the top: row 1 below top-level row 2 is root child 2, then its
    // child 1. A row that does not exist gives null.
    QTreeWidgetItem* parent = GetIndexItem(tree, index.parent());
    return parent != nullptr ? parent->child(index.row()) : nullptr;
}

bool HasIntersections(const LocationLayout& layout)
{
    const domain::Location* location = layout.location();
    return location != nullptr && !location->GetIntersections(true, true).empty();
}

} // namespace

LocationLayoutWidget::LocationLayoutWidget(LocationLayout& root, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_root(&root)
    , m_tree(new QTreeWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_addAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("add_main_road.png")), Tr("Add locations"), this, [this] { AddLocations(); });
    m_insertSideAction = PropertyWidget::AddToolBarAction(toolBar, MakeIcon(QStringLiteral("generate_side_roads.png")),
        Tr("Insert side locations"), this, [this] { InsertSideLocations(); });
    m_removeAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("remove.png")), Tr("Remove locations"), this, [this] { RemoveLocations(); });
    layout->addWidget(toolBar);
    layout->addWidget(m_tree);

    m_tree->setHeaderLabels({Tr("Location"), Tr("Color"), Tr("Scale"), Tr("Station"), Tr("Stack Station")});
    // Columns as wide as their names and values; the last takes the rest.
    m_tree->header()->setStretchLastSection(true);
    FitColumnsWhenShown(*m_tree);
    // Item flags hold for all columns of a row, so they cannot keep single cells from being
    // edited. Editing on its own is therefore switched off, and OnItemDoubleClicked opens the
    // editor for the permitted cells.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setDragEnabled(true);
    m_tree->viewport()->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    // Dropped rows are the tree's own items moved, so they keep what they
    // stand for.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    auto* delegate = new ItemDelegate(m_tree);
    delegate->m_placeholderMode = ItemDelegate::NoPlaceholder;
    m_tree->setItemDelegate(delegate);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &LocationLayoutWidget::OnItemDoubleClicked);
    connect(m_tree, &QTreeWidget::itemChanged, this, &LocationLayoutWidget::OnItemChanged);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &LocationLayoutWidget::OnContextMenu);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &LocationLayoutWidget::UpdateActions);
    // This signal comes from the model, not from the tree, and is how a drop is noticed.
    connect(m_tree->model(), &QAbstractItemModel::rowsInserted, this, &LocationLayoutWidget::OnRowsInserted);

    // The first fill uses the actions and the tree's columns, so it comes after they are set up.
    Update();
}

void LocationLayoutWidget::Update()
{
    // The former value is restored instead of false, so a nested call does not end the protection
    // of an outer one.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    {
        // The blocker silences the tree's own signals, such as itemChanged and
        // itemSelectionChanged. The model is a separate object and still reports inserted rows, to
        // the view and to OnRowsInserted, which is why the flag is needed besides the blocker.
        const QSignalBlocker blocker(m_tree);
        m_tree->clear();
        for (LocationLayout* layout : m_root->GetChildLayouts()) {
            Add(m_tree->invisibleRootItem(), *layout);
        }
        // Clearing the tree has dropped the selection while its signal was blocked, so the actions
        // are brought up to date by hand.
        UpdateActions();
    }
    m_refreshing = wasRefreshing;
}

LocationLayout* LocationLayoutWidget::GetItemLayout(const QTreeWidgetItem& item)
{
    return dynamic_cast<LocationLayout*>(ToObject(item.data(LocationColumn, Qt::UserRole)));
}

void LocationLayoutWidget::Add(QTreeWidgetItem* parent, LocationLayout& layout)
{
    // The root is represented by the tree's invisible root and must not get an item of its own.
    if (layout.IsRoot()) {
        HL_THROW_MESSAGE("!config->IsRoot()");
    }
    // Constructing the item with a parent inserts its row at once, before it carries a layout;
    // m_refreshing keeps OnRowsInserted from taking that for a drop.
    auto* item = new QTreeWidgetItem(parent);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    item->setData(LocationColumn, Qt::EditRole, ToQVariant(layout.location()));
    item->setData(LocationColumn, Qt::UserRole, ToQVariant(&layout));
    if (layout.location() != nullptr) {
        item->setData(ColorColumn, Qt::EditRole, GetObjectColor(*layout.location(), 1.0, false));
    }
    NumberItem scale;
    scale.value = layout.scale();
    scale.type = NumberItem::Percentage;
    item->setData(ScaleColumn, Qt::EditRole, QVariant::fromValue(scale));
    // Main layouts leave both station cells blank, and OnItemDoubleClicked does not open them.
    if (layout.IsSideLocation()) {
        item->setData(StationColumn, Qt::EditRole, MakeLengthCell(layout.stationParent()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check mark tells a set stack station from none, and OnItemChanged reads it back in
        // the same sense.
        item->setCheckState(StackStationColumn, layout.stackStation() ? Qt::Checked : Qt::Unchecked);
        item->setData(StackStationColumn, Qt::EditRole, MakeLengthCell(layout.stackStation()));
    }
    item->setExpanded(true);
    // The recursion ends here: side layouts get no children in the tree.
    if (layout.IsMainLocation()) {
        for (LocationLayout* side : layout.GetChildLayouts()) {
            Add(item, *side);
        }
    }
}

std::vector<LocationLayout*> LocationLayoutWidget::GetSelectedLayouts() const
{
    // Fills the list in the order of the tree's selection, each layout once, and then thins it
    // out.
    std::unordered_set<const LocationLayout*> selected;
    std::vector<LocationLayout*> layouts;
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        if (LocationLayout* layout = GetItemLayout(*item); layout != nullptr && selected.insert(layout).second) {
            layouts.push_back(layout);
        }
    }
    // A side layout is dropped when its main layout is selected as well. With main A, its side A1,
    // and B1 of an unselected main B selected, A and B1 remain, so a command does not reach A1
    // both through A and by itself.
    std::erase_if(layouts, [&](const LocationLayout* layout) {
        return layout->IsSideLocation() && selected.count(dynamic_cast<const LocationLayout*>(layout->parent())) != 0;
    });
    return layouts;
}

void LocationLayoutWidget::UpdateActions()
{
    m_addAction->setEnabled(true);
    const std::vector<LocationLayout*> layouts = GetSelectedLayouts();
    // One suitable main layout in the selection is enough to enable the command.
    m_insertSideAction->setEnabled(std::any_of(layouts.begin(), layouts.end(), [](const LocationLayout* layout) {
        return layout->IsMainLocation() && HasIntersections(*layout);
    }));
    m_removeAction->setEnabled(!m_tree->selectedItems().isEmpty());
}

void LocationLayoutWidget::OnItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    const LocationLayout* layout = item != nullptr ? GetItemLayout(*item) : nullptr;
    if (layout == nullptr) {
        return;
    }
    // The scale can be edited on both levels, the two station columns on side layouts only; a
    // double click on the location or color cell opens no editor.
    const bool sideCell = (column == StationColumn || column == StackStationColumn) && layout->IsSideLocation();
    if (column == ScaleColumn || sideCell) {
        m_tree->editItem(item, column);
    }
}

void LocationLayoutWidget::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Both a finished editor and a clicked check box arrive here, without a hint which it was.
    if (m_refreshing || item == nullptr) {
        return;
    }
    LocationLayout* layout = GetItemLayout(*item);
    if (layout == nullptr) {
        return;
    }
    // The handler runs inside the tree's model update: a refusal is reported
    // here and rolled back rather than unwound through the model.
    DispatchGuarded([&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        const QVariant value = item->data(column, Qt::EditRole);
        switch (column) {
        case ScaleColumn:
            // Text that is not a number sets the scale to 0; the station cases below do the same.
            layout->SetScale(ToOptionalNumber(value).value_or(0.0));
            transaction->Commit(Tr("Change: Scale"));
            break;
        case StationColumn:
            layout->SetStationParent(ToOptionalNumber(value).value_or(0.0));
            transaction->Commit(Tr("Change: Station"));
            break;
        case StackStationColumn:
            // Number and check mark share this column, so both are read on either change.
            // Unchecking clears the stack station whatever number the cell shows, and checking a
            // cell without a number sets 0.
            if (item->checkState(StackStationColumn) == Qt::Checked) {
                layout->SetStackStation(ToOptionalNumber(value).value_or(0.0));
            } else {
                layout->SetStackStation(std::nullopt);
            }
            transaction->Commit(Tr("Change: Stack"));
            break;
        // Other columns leave the transaction without a commit, so they add no step.
        default:
            break;
        }
        return true;
    });
    // The rebuild waits for the next turn because clearing the tree here would delete the item
    // whose change is still being reported. It also runs after a refused edit, which puts the
    // layout's real value back into the cell.
    m_updateTimer->start(0);
}

// Carries a drop over to the layouts: the rows already stand at their new place in the tree, and
// parent and order of their layouts are made to match.
void LocationLayoutWidget::OnRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (m_refreshing) {
        return;
    }
    QTreeWidgetItem* parentItem = GetIndexItem(*m_tree, parent);
    if (parentItem == nullptr) {
        return;
    }
    LocationLayout* target = m_root;
    if (parent.isValid()) {
        LocationLayout* parentLayout = GetItemLayout(*parentItem);
        // A drop onto a side layout counts as a drop into its main layout, as the tree has no
        // third level.
        target = GetMainLayout(parentLayout);
        if (target == nullptr) {
            // Nothing can be moved without a target; the rebuild puts the rows back where their
            // layouts are.
            m_updateTimer->start(0);
            return;
        }
    }
    // The item just behind the dropped block marks the place: for rows 1 to 2 it is child 3. It is
    // null when the block ends the list.
    const QTreeWidgetItem* anchorItem = parentItem->child(last + 1);
    const LocationLayout* anchor = anchorItem != nullptr ? GetItemLayout(*anchorItem) : nullptr;
    // The anchor is useful only among the target's own children.
    if (anchor != nullptr && anchor->parent() != target) {
        anchor = nullptr;
    }
    DispatchGuarded([&] {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (int row = first; row <= last; ++row) {
            const QTreeWidgetItem* inserted = parentItem->child(row);
            LocationLayout* layout = inserted != nullptr ? GetItemLayout(*inserted) : nullptr;
            if (layout == nullptr || layout == target || layout == anchor) {
                continue;
            }
            // A main layout keeps its side layouts only where it stays a
            // main layout: there are no side locations of side locations.
            if (target != m_root && !layout->GetChildLayouts().empty()) {
                throw Exception(Tr("Side location of side location is not supported"));
            }
            // Reordering within the same parent skips this step. For a layout from elsewhere the
            // new parent must be set first, since MoveChild works on the target's children.
            if (layout->parent() != target) {
                layout->SetParent(target);
            }
            target->MoveChild(*layout, anchor);
        }
        transaction->Commit(Tr("Change: Order"));
        return true;
    });
    // The tree is redrawn from the layouts in either case, so a refused drop jumps back.
    m_updateTimer->start(0);
}

std::unique_ptr<QMenu> LocationLayoutWidget::MakeContextMenu()
{
    // The menu only borrows the tool bar's actions; adding them does not pass ownership, so they
    // outlive the menu.
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(m_addAction);
    if (!m_tree->selectedItems().isEmpty()) {
        // Intersections may have changed since the selection last did, so the state is worked out
        // again before it decides about the entry.
        UpdateActions();
        if (m_insertSideAction->isEnabled()) {
            menu->addAction(m_insertSideAction);
        }
        menu->addAction(m_removeAction);
    }
    return menu;
}

void LocationLayoutWidget::OnContextMenu(const QPoint& position)
{
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    // The position is relative to the viewport, not to the tree widget with its header.
    menu->exec(m_tree->viewport()->mapToGlobal(position));
    // Commands chosen in the menu have run inside exec by now and have read the selection, which
    // this rebuild clears.
    Update();
}

void LocationLayoutWidget::AddLocations()
{
    domain::Project* project = GetProject();
    if (project == nullptr) {
        return;
    }
    LocationLayout* target = m_root;
    // Only the first selected item decides. If it is a main layout, the chosen locations go below
    // it as side layouts; with a side layout or no selection they go below the root.
    if (const QList<QTreeWidgetItem*> selected = m_tree->selectedItems(); !selected.isEmpty()) {
        LocationLayout* layout = GetItemLayout(*selected.front());
        if (layout != nullptr && layout->IsMainLocation()) {
            target = layout;
        }
    }
    std::unordered_set<domain::Location*> candidates;
    for (domain::Location* location : project->GetLocations(true)) {
        candidates.insert(location);
    }
    // Locations already directly below the target are not offered again. One used under another
    // layout still is.
    for (const LocationLayout* child : target->GetChildLayouts()) {
        candidates.erase(const_cast<domain::Location*>(child->location()));
    }
    const std::unordered_set<domain::Location*> chosen =
        PickObjects<domain::Location>(this, candidates, ObjectSelectionDialog::AllowNew);
    // The transaction starts only after this check, so a dialog closed without a choice leaves no
    // step behind.
    if (chosen.empty()) {
        return;
    }
    // In the order the locations are listed elsewhere, not the set's.
    std::vector<domain::Location*> ordered(chosen.begin(), chosen.end());
    const Collator collator;
    std::sort(ordered.begin(), ordered.end(),
        [&](const domain::Location* a, const domain::Location* b) { return collator.Compare(a, b) < 0; });
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const domain::Location* location : ordered) {
        serialization::Create<LocationLayout>(*target, *location);
    }
    transaction->Commit(Tr("Add location layouts"));
    m_updateTimer->start(0);
}

void LocationLayoutWidget::InsertSideLocations()
{
    const std::vector<LocationLayout*> layouts = GetSelectedLayouts();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (LocationLayout* layout : layouts) {
        // A main layout that has side layouts keeps them as they are.
        if (layout->IsMainLocation() && layout->GetChildLayouts().empty()) {
            layout->GenerateSideLocations();
        }
    }
    transaction->Commit(Tr("Insert side locations"));
    m_updateTimer->start(0);
}

void LocationLayoutWidget::RemoveLocations()
{
    // No side layout is in the list together with its main layout, so the loop does not go on to a
    // child of a layout it has just destroyed.
    const std::vector<LocationLayout*> layouts = GetSelectedLayouts();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (LocationLayout* layout : layouts) {
        layout->Destroy();
    }
    transaction->Commit(Tr("Remove location layouts"));
    // Until this rebuild the tree still has the items of the removed layouts.
    m_updateTimer->start(0);
}

} // namespace hl::gui
