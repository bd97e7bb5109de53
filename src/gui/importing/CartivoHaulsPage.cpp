/*
 * Lists the importer's hauls that have a project material, lets the user tick them and imports the
 * ticked ones. The hauls stay in the importer: list items and the m_hauls index only refer to
 * them, and a tick is written straight into the haul's selected flag. Each visit to the page
 * refills the list, then derives check marks and colours from those flags, then redraws the map
 * for the selection. Row selection decides what the map shows, while check marks decide what is
 * imported.
 */
#include "gui/importing/CartivoHaulsPage.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ScopedCursor.h"
#include "gui/framework/Transaction.h"
#include "gui/importing/CartivoMapWidget.h"
#include "gui/widgets/ItemDelegate.h"

#include "domain/Material.h"
#include "domain/Quantity.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/CartivoImporter.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unordered_set>

namespace hl::gui {
namespace {

// A haul's row; sorts by the haul's times and amount, not by their texts.
class HaulItem : public QTreeWidgetItem {
public:
    // Keeps a reference to the haul, so the haul must outlive the item; quantity is the amount
    // already converted to the project material's unit.
    HaulItem(QTreeWidget* list, const importexport::CartivoHaul& haul, double quantity)
        : QTreeWidgetItem(list)
        , m_haul(haul)
        , m_quantity(quantity)
    {
    }

    // Called by the tree widget while it sorts. Comparing the numbers puts 9 before 10, where a
    // comparison of the texts would put "10" first. Type and import columns fall back to Qt's own
    // comparison.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto* item = dynamic_cast<const HaulItem*>(&other);
        if (!item) {
            return QTreeWidgetItem::operator<(other);
        }
        // An item outside a tree has no sort column and is compared by its load time.
        switch (treeWidget() ? treeWidget()->sortColumn() : CartivoHaulsPage::StartColumn) {
        case CartivoHaulsPage::StartColumn: return m_haul.loadTime < item->m_haul.loadTime;
        case CartivoHaulsPage::FinishColumn: return m_haul.dumpTime < item->m_haul.dumpTime;
        case CartivoHaulsPage::AmountColumn: return m_quantity < item->m_quantity;
        default: return QTreeWidgetItem::operator<(other);
        }
    }

private:
    const importexport::CartivoHaul& m_haul;
    double m_quantity;
};

} // namespace

CartivoHaulsPage::CartivoHaulsPage(importexport::CartivoImporter& importer, QWidget* parent)
    : QWizardPage(parent)
    , m_importer(importer)
    , m_settings(importer.GetSettings())
{
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_map = new CartivoMapWidget(splitter);
    m_list = new QTreeWidget(splitter);
    splitter->addWidget(m_map);
    splitter->addWidget(m_list);
    setStyleSheet(QStringLiteral("QSplitter::handle { border: 1px solid grey; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    m_list->setHeaderLabels({tr("Import"), tr("Start time"), tr("Finish time"), tr("Source type"), tr("Amount")});
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSortingEnabled(true);
    // No cell opens an editor, but the check boxes still work, since Qt toggles them without one.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new ItemDelegate(m_list));
    m_list->setRootIsDecorated(false);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CartivoHaulsPage::OnSelectionChanged);
    connect(m_list, &QTreeWidget::itemChanged, this, &CartivoHaulsPage::OnItemChanged);
}

// Items that are not in the index, a null pointer among them, give null, so callers must test the
// result.
importexport::CartivoHaul* CartivoHaulsPage::FindHaul(const QTreeWidgetItem* item) const
{
    return m_hauls.value(item, nullptr);
}

// The order matters: the check states are set on the items that FillHaulList has just created, and
// the last call brings the map in line with the new list, because the list's signals are blocked
// while it is filled.
void CartivoHaulsPage::initializePage()
{
    QWizardPage::initializePage();
    FillHaulList();
    UpdateCheckStates();
    OnSelectionChanged();
}

void CartivoHaulsPage::FillHaulList()
{
    const ScopedCursor wait(Qt::WaitCursor);
    // Clearing the list and setting texts would otherwise emit selection and item changes into
    // this page's slots while the list and m_hauls are only half built.
    const QSignalBlocker blocker(m_list);
    // The keys are item pointers that the clear below deletes, so the index is emptied along with
    // the list.
    m_hauls.clear();
    // With sorting on, rows could be moved while their cells are still being set; the list is
    // sorted once, after the loop.
    m_list->setSortingEnabled(false);
    m_list->clear();
    for (importexport::CartivoHaul& haul : m_importer.GetHauls()) {
        const auto [material, coefficient] = m_settings.GetMaterial(haul.materialId);
        // Hauls of a type that is not mapped, or is mapped to no material, get no row and so
        // cannot be ticked here.
        if (!m_settings.IsMapped(haul.materialId) || !material) {
            continue;
        }
        // The coefficient turns the imported amount into the project unit: 20 imported units with
        // coefficient 2.5 show as 50.
        const double quantity = coefficient * haul.amount;
        auto* item = new HaulItem(m_list, haul, quantity);
        item->setText(TypeColumn, QString::fromStdString(material->GetName()));
        item->setData(TypeColumn, Qt::UserRole, ToQVariant(material));
        item->setText(StartColumn, ToString(haul.loadTime));
        item->setText(FinishColumn, ToString(haul.dumpTime));
        item->setText(AmountColumn, ToString(domain::Quantity(quantity, material->unit()), QLocale()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Stores the address of the importer's own haul, not of a copy, so that a tick reaches the
        // data that is imported. The list must be filled again whenever the importer's hauls are
        // replaced.
        m_hauls.insert(item, &haul);
    }
    m_list->setSortingEnabled(true);
    // Each refill goes back to ascending start time, whichever column the user had sorted by
    // before.
    m_list->sortItems(StartColumn, Qt::AscendingOrder);
}

// Redraws every row from its haul's selected flag, which is the single source of truth; unticked
// rows turn grey.
void CartivoHaulsPage::UpdateCheckStates()
{
    const ScopedCursor wait(Qt::WaitCursor);
    // Setting a check state or a colour emits itemChanged, which would lead back into
    // OnItemChanged and from there to this method again.
    const QSignalBlocker blocker(m_list);
    for (auto it = m_hauls.cbegin(); it != m_hauls.cend(); ++it) {
        // The keys are const only so that FindHaul can take a const item; the items themselves
        // were created non-const by FillHaulList.
        auto* item = const_cast<QTreeWidgetItem*>(it.key());
        const bool selected = it.value()->selected;
        item->setCheckState(ImportColumn, selected ? Qt::Checked : Qt::Unchecked);
        for (int column = StartColumn; column <= AmountColumn; ++column) {
            item->setForeground(column, selected ? QBrush(Qt::black) : QBrush(Qt::gray));
        }
    }
}

// Carries one tick over to the whole selection: with three rows selected, ticking one of them
// ticks all three, while ticking a fourth, unselected row changes that row alone.
void CartivoHaulsPage::OnItemChanged(QTreeWidgetItem* item, int column)
{
    // Text and colour changes of other columns arrive through the same signal and do not concern
    // the import.
    if (column != ImportColumn) {
        return;
    }
    const ScopedCursor wait(Qt::WaitCursor);
    QList<QTreeWidgetItem*> items = m_list->selectedItems();
    if (!items.contains(item)) {
        items = {item};
    }
    const bool ticked = item->checkState(ImportColumn) == Qt::Checked;
    {
        const QSignalBlocker blocker(m_list);
        for (const QTreeWidgetItem* taken : items) {
            if (importexport::CartivoHaul* haul = FindHaul(taken)) {
                haul->selected = ticked;
            }
        }
    }
    // The loop changed only the hauls, so the check marks of the other selected rows are brought
    // up to date here.
    UpdateCheckStates();
}

void CartivoHaulsPage::OnSelectionChanged()
{
    std::unordered_set<const importexport::CartivoHaul*> hauls;
    for (const QTreeWidgetItem* item : m_list->selectedItems()) {
        if (const importexport::CartivoHaul* haul = FindHaul(item)) {
            hauls.insert(haul);
        }
    }
    m_map->ShowHauls(hauls);
}

// Runs when the user finishes the page. Import takes no list of hauls, because the ticks are
// already in the importer's hauls. If it throws, Commit is not reached.
bool CartivoHaulsPage::validatePage()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_importer.Import();
    transaction->Commit(tr("Cartivo import"));
    return true;
}

} // namespace hl::gui
