/*
 * Edits the pairs of source and destination materials around one material, as a tree of two
 * levels. The checked radio button decides whether m_material is the source or the destination,
 * and each command reads it to choose the matching domain call. First-level rows are the other
 * materials of the pairs; rows below them are refined materials, so whether an item has a parent
 * decides what it stands for. Commands commit a transaction and then rebuild the tree, which is
 * never patched in place.
 */
#include "gui/panels/MaterialWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"
#include "gui/panels/PanelToolBar.h"
#include "gui/panels/SelectMaterials.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ItemViewStateManager.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Material.h"
#include "domain/Project.h"

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace hl::gui {

namespace {

// Accepts null, so callers can pass item->parent() directly. A null result for the parent marks a
// first-level row, a material marks a refined one.
domain::Material* GetItemMaterial(const QTreeWidgetItem* item)
{
    return item ? dynamic_cast<domain::Material*>(ToObject(item->data(0, Qt::EditRole))) : nullptr;
}

// A view does not take ownership of its delegates, so the parent passed here is what deletes them.
ItemDelegate* MakeTreeDelegate(int type, QObject* parent)
{
    auto* delegate = new ItemDelegate(parent);
    delegate->SetType(type);
    return delegate;
}

// Takes the keys of a map keyed by material pointers and drops the values. Sorting by name gives
// the rows an order that does not depend on the map's own.
std::vector<domain::Material*> SortedMaterials(const auto& map)
{
    std::vector<domain::Material*> materials;
    for (const auto& entry : map) {
        materials.push_back(entry.first);
    }
    SortByName(materials);
    return materials;
}

} // namespace

MaterialWidget::MaterialWidget(domain::Material& material, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_material(material)
    , m_toButton(new QRadioButton(tr("Hauls possible to:"), this))
    , m_fromButton(new QRadioButton(tr("Hauls possible from:"), this))
    , m_tree(new QTreeWidget(this))
{
    auto* group = new QButtonGroup(this);
    group->addButton(m_toButton);
    group->addButton(m_fromButton);
    // Uses clicked and not toggled: setChecked in SetDirectionFromMassUsage then moves the buttons
    // without running OnDirectionClicked.
    connect(m_toButton, &QRadioButton::clicked, this, [this] { OnDirectionClicked(true); });
    connect(m_fromButton, &QRadioButton::clicked, this, [this] { OnDirectionClicked(false); });
    SetDirectionFromMassUsage();

    QToolBar* toolBar = MakePanelToolBar(this);
    m_add = AddPanelAction(*toolBar, QStringLiteral("add.png"), tr("Add"), [this] { Add(); });
    m_addRefined = AddPanelAction(*toolBar, QStringLiteral("add.png"), tr("Add refined"), [this] { AddRefined(); });
    m_remove = AddPanelAction(*toolBar, QStringLiteral("remove.png"), tr("Remove"), [this] { Remove(); });

    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({tr("Name"), tr("Coefficient"), tr("Units")});
    m_tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_tree->setUniformRowHeights(true);
    m_tree->setHeaderHidden(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setItemDelegateForColumn(0, MakeTreeDelegate(qMetaTypeId<ObjectItem>(), m_tree));
    m_tree->setItemDelegateForColumn(1, MakeTreeDelegate(qMetaTypeId<NumberItem>(), m_tree));
    // Has to exist before the first Update, which saves and restores the view state through it.
    m_stateManager = new ItemViewStateManager(m_tree, QStringLiteral("MaterialWidget"), this, 255);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_toButton);
    layout->addWidget(m_fromButton);
    layout->addWidget(toolBar);
    layout->addWidget(m_tree);

    // Edit triggers are off, so this is where editing starts, and only for the coefficient. The
    // editable flag of an item covers all its columns and could not make that distinction.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1) {
            m_tree->editItem(item, 1);
        }
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &MaterialWidget::OnItemChanged);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &MaterialWidget::OnContextMenu);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &MaterialWidget::UpdateActions);
    UpdateActions();
    Update();
}

// Reads the button, which already has the new state while a click is handled; m_directionTo still
// holds the direction last shown until Update runs.
bool MaterialWidget::IsDirectionTo() const
{
    return m_toButton->isChecked();
}

void MaterialWidget::SetDirectionFromMassUsage()
{
    const domain::MassUsage usage = m_material.massUsage();
    // Fill and Facility materials start with their sources listed, the others with their
    // destinations.
    m_directionTo = usage != domain::MassUsage::Fill && usage != domain::MassUsage::Facility;
    (m_directionTo ? m_toButton : m_fromButton)->setChecked(true);
}

// Adds the row of one pair and, below it, a row for each refined material of that pair. Units read
// from source to destination in both directions: with m_material in t and the other in m3, the
// text is made from t to m3 when listing destinations, and from m3 to t when listing sources.
void MaterialWidget::AddRows(QTreeWidgetItem* parent, domain::Material& other)
{
    const bool to = IsDirectionTo();
    const auto makeItem = [&](domain::Material& shown, double coefficient, const std::string& from,
                              const std::string& into, QTreeWidgetItem* under) {
        auto* item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(m_tree);
        // GetItemMaterial reads the material back from this column and role, so both must change
        // together.
        item->setData(0, Qt::EditRole, ToQVariant(&shown));
        item->setData(1, Qt::EditRole, MakeCoefficientItem(coefficient));
        item->setText(2, MakeUnitConversionText(from, into));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setExpanded(true);
        return item;
    };
    QTreeWidgetItem* item = to ? makeItem(other, m_material.GetCoeffTo(other), m_material.unit(), other.unit(), parent)
                               : makeItem(other, m_material.GetCoeffFrom(other), other.unit(), m_material.unit(), parent);
    // The refined materials: those the destination makes of this material,
    // or those this material makes of the source.
    const domain::Material& facility = to ? other : m_material;
    const domain::Material& source = to ? m_material : other;
    for (domain::Material* refined : SortedMaterials(facility.GetRefiningOutputs(source))) {
        // A refining coefficient belongs to the source and the refined material, so the unit
        // converted from is the source's, not the facility's.
        makeItem(*refined, facility.GetRefiningCoeff(source, *refined), to ? m_material.unit() : other.unit(),
            refined->unit(), item)
            ->setExpanded(true);
    }
    item->setExpanded(true);
}

void MaterialWidget::Update()
{
    // The flag makes OnItemChanged return early, so that filling cells is not taken for user
    // edits.
    const QScopedValueRollback<bool> updating(m_updating, true);
    // Also silences itemSelectionChanged while clear() drops the selection, which is why
    // UpdateActions is called by hand at the end.
    const QSignalBlocker blocker(m_tree);
    // The state must be saved before clear() deletes the items it describes, and restored once the
    // new rows exist.
    m_stateManager->Save();
    m_tree->clear();
    const bool to = IsDirectionTo();
    const std::vector<domain::Material*> others
        = to ? SortedMaterials(m_material.destinations()) : SortedMaterials(m_material.sources());
    for (domain::Material* other : others) {
        AddRows(nullptr, *other);
    }
    m_stateManager->Restore();
    // From here on OnDirectionClicked compares against the direction now on screen.
    m_directionTo = to;
    UpdateActions();
}

// Adding refined materials needs at least one selected first-level row, because AddRefined ignores
// the refined ones. In a mixed selection the action is therefore enabled and works on the
// first-level rows alone.
void MaterialWidget::UpdateActions()
{
    bool firstLevel = false;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    for (const QTreeWidgetItem* item : selected) {
        firstLevel = firstLevel || !GetItemMaterial(item->parent());
    }
    m_add->setEnabled(true);
    m_addRefined->setEnabled(firstLevel);
    m_remove->setEnabled(!selected.isEmpty());
}

// Bits of the mask add up: 6 is 2 + 4 and admits Fill and Facility, 9 is 8 + 1 and admits Cut and
// the material itself. Without a project the result is empty.
std::unordered_set<domain::Material*> MaterialWidget::GetCandidates(
    int mask, const std::unordered_set<const domain::Material*>& excluded) const
{
    std::unordered_set<domain::Material*> candidates;
    const domain::Project* project = GetProject();
    if (!project) {
        return candidates;
    }
    for (domain::Material* material : project->GetMaterials()) {
        // Exclusion is tested first and so wins over every bit, bit 8 included.
        if (material->IsInvisible() || excluded.contains(material)) {
            continue;
        }
        bool allowed = false;
        // The material itself is judged by bit 8 alone, before its mass usage is looked at. With
        // mask 6 it stays out even if its usage is None or Fill.
        if (material == &m_material) {
            allowed = (mask & 8) != 0;
        } else {
            switch (material->massUsage()) {
            case domain::MassUsage::None:
                allowed = true;
                break;
            case domain::MassUsage::Cut:
                allowed = (mask & 1) != 0;
                break;
            case domain::MassUsage::Fill:
                allowed = (mask & 2) != 0;
                break;
            case domain::MassUsage::Facility:
                allowed = (mask & 4) != 0;
                break;
            }
        }
        if (allowed) {
            candidates.insert(material);
        }
    }
    return candidates;
}

void MaterialWidget::Add()
{
    const bool to = IsDirectionTo();
    // Pairs that exist are kept out of the choice; adding one again would set its coefficient back
    // to 1.0.
    std::unordered_set<const domain::Material*> excluded;
    if (to) {
        for (const auto& entry : m_material.destinations()) {
            excluded.insert(entry.first);
        }
    } else {
        for (const auto& entry : m_material.sources()) {
            excluded.insert(entry.first);
        }
    }
    // Destinations are sought among Fill and Facility (6), sources among Cut (1); materials of
    // usage None come with both.
    const auto chosen = SelectMaterials(this, GetCandidates(to ? 6 : 1, excluded), ObjectSelectionDialog::AllowNew);
    if (chosen.empty()) {
        return;
    }
    {
        // The inner block ends the transaction before Update reads the material again.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (domain::Material* material : chosen) {
            if (to) {
                m_material.AddOrUpdateDestination(*material, 1.0);
            } else {
                m_material.AddOrUpdateSource(*material, 1.0);
            }
        }
        transaction->Commit(tr("Add suitabilities"));
    }
    Update();
}

// Adds refined materials to the selected pairs. In each pair the facility is the destination: the
// selected material when listing destinations, m_material when listing sources.
void MaterialWidget::AddRefined()
{
    const bool to = IsDirectionTo();
    std::vector<domain::Material*> selected;
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        // Refined rows in the selection are passed over, since they are no pair to refine for.
        if (!GetItemMaterial(item->parent())) {
            if (domain::Material* material = GetItemMaterial(item)) {
                selected.push_back(material);
            }
        }
    }
    std::unordered_set<const domain::Material*> excluded;
    // Outputs are excluded for a single selected row only; with several rows the set stays empty
    // and the mask alone limits the choice.
    if (selected.size() == 1) {
        const domain::Material& facility = to ? *selected.front() : m_material;
        const domain::Material& source = to ? m_material : *selected.front();
        for (const auto& entry : facility.GetRefiningOutputs(source)) {
            excluded.insert(entry.first);
        }
    }
    const auto chosen = SelectMaterials(this, GetCandidates(9, excluded), ObjectSelectionDialog::AllowNew);
    if (chosen.empty()) {
        return;
    }
    {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        // Every selected row is combined with every chosen material: 2 rows and 3 materials set 6
        // coefficients in one transaction.
        for (domain::Material* other : selected) {
            for (domain::Material* refined : chosen) {
                if (to) {
                    other->AddOrUpdateRefining(m_material, *refined, 1.0);
                } else {
                    m_material.AddOrUpdateRefining(*other, *refined, 1.0);
                }
            }
        }
        transaction->Commit(tr("Add refined suitabilities"));
    }
    Update();
}

// Removes what each selected row stands for, all in one transaction. The tree is rebuilt only
// after the loop, because Update deletes the items the loop still walks through.
void MaterialWidget::Remove()
{
    const bool to = IsDirectionTo();
    {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
            domain::Material* material = GetItemMaterial(item);
            if (!material) {
                continue;
            }
            // A parent material means a refined row: only the refining output goes, and the pair
            // itself is kept.
            if (domain::Material* parent = GetItemMaterial(item->parent())) {
                if (to) {
                    parent->RemoveRefining(m_material, *material);
                } else {
                    m_material.RemoveRefining(*parent, *material);
                }
            } else if (to) {
                m_material.RemoveDestination(*material);
            } else {
                m_material.RemoveSource(*material);
            }
        }
        transaction->Commit(tr("Remove suitabilities"));
    }
    Update();
}

void MaterialWidget::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Changes made by Update itself, and changes in the other columns, are not coefficient edits.
    if (m_updating || column != 1) {
        return;
    }
    const QVariant value = item->data(1, Qt::EditRole);
    const NumberItem number = qvariant_cast<NumberItem>(value);
    // Must come before the value is dereferenced below; input that is no valid number changes
    // nothing in the material.
    if (value.userType() != qMetaTypeId<NumberItem>() || !number.IsValid()) {
        return;
    }
    domain::Material* material = GetItemMaterial(item);
    if (!material) {
        return;
    }
    const bool to = IsDirectionTo();
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Uses the same calls as adding, this time with the entered coefficient, and tells refined
    // rows from pairs by the parent.
    if (domain::Material* parent = GetItemMaterial(item->parent())) {
        if (to) {
            parent->AddOrUpdateRefining(m_material, *material, *number.value);
        } else {
            m_material.AddOrUpdateRefining(*parent, *material, *number.value);
        }
    } else if (to) {
        m_material.AddOrUpdateDestination(*material, *number.value);
    } else {
        m_material.AddOrUpdateSource(*material, *number.value);
    }
    transaction->Commit(tr("Change: Coefficient"));
    // The rebuild is left to the timer: calling Update here would delete the item while the tree
    // is still delivering its change signal.
    m_updateTimer->start();
}

// A material without sources or destinations changes direction with no question and no
// transaction, as only the list shown differs. Otherwise the user must agree to lose every
// existing pair first.
void MaterialWidget::OnDirectionClicked(bool to)
{
    // Clicking the direction already shown is no switch.
    if (to != m_directionTo && m_material.HasSourcesOrDestinations()) {
        const auto answer = QMessageBox::warning(this, QString(),
            tr("Changing mass usage will remove all existing suitabilities for this type. Proceed?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
            m_material.ClearSourcesAndDestinations();
            transaction->Commit(tr("Remove all suitabilities"));
        } else {
            // On refusal the buttons are set again from the mass usage, and nothing is removed.
            SetDirectionFromMassUsage();
        }
    }
    Update();
}

void MaterialWidget::OnContextMenu(const QPoint& position)
{
    QMenu menu(this);
    // Add needs no row to work on, so it is offered when nothing is selected; the other two act on
    // selected rows.
    if (m_tree->selectedItems().isEmpty()) {
        menu.addAction(m_add);
    } else {
        menu.addAction(m_addRefined);
        menu.addAction(m_remove);
    }
    // The position arrives in viewport coordinates, so the viewport, not the tree, has to map it.
    menu.exec(m_tree->viewport()->mapToGlobal(position));
    Update();
}

} // namespace hl::gui
