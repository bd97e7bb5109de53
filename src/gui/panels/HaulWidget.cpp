/*
 * Shows hauls as a tree of three levels: a task at one end, the task at the other end, and the
 * hauls between the two. SetSelection stores the objects and the filter and starts the timer;
 * Update then gathers the hauls, decides which end comes first, sums each group and pair in a
 * HaulTotals and builds the items. The member m_bySource ties the headers, the grouping and the
 * choice of amounts together. Deletion goes the other way, from the selected items to the hauls
 * stored under RowObjectRole.
 */
#include "gui/panels/HaulWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/ColumnFit.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/RemoveDialog.h"

#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "presentation/Filter.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace hl::gui {

namespace {

// Set only on the rows of single hauls; a task row has no object here, which is how CollectHauls
// tells them apart.
constexpr int RowObjectRole = Qt::UserRole + 100;
constexpr int ColumnCount = 10;

enum Column : int {
    TaskColumn = 0,
    AmountColumn = 1,
    MaterialColumn = 2,
    RefinedColumn = 3,
    FromStationColumn = 4,
    ToStationColumn = 5,
    DistanceColumn = 6,
    StartColumn = 7,
    FinishColumn = 8,
    ManualColumn = 9,
};

// The sums of one upper-level row over its hauls, taken at the source or
// the destination end for the stations and for the amounts.
class HaulTotals {
public:
    // The two ends are chosen separately, because a second-level row shows the stations of its own
    // task but the amounts of the first-level end.
    HaulTotals(bool sourceStations, bool sourceAmounts)
        : m_sourceStations(sourceStations)
        , m_sourceAmounts(sourceAmounts)
    {
    }

    void Add(const domain::Haul& haul)
    {
        const double amount = m_sourceAmounts ? haul.quantity() : haul.destinationQuantity();
        m_amount += amount;
        // Invalid times are passed over, so the range covers the hauls that have a time and stays
        // invalid when none has.
        if (haul.startTime().IsValid() && (!m_start.IsValid() || haul.startTime() < m_start)) {
            m_start = haul.startTime();
        }
        if (haul.finishTime().IsValid() && (!m_finish.IsValid() || m_finish < haul.finishTime())) {
            m_finish = haul.finishTime();
        }
        const domain::Material* material = m_sourceAmounts ? haul.sourceMaterial()
            : haul.destination() ? haul.destination()->material() : nullptr;
        if (material != nullptr) {
            m_materials.insert(material);
            m_units.insert(material->unit());
        }
        // Start stations feed the low end and end stations the high end: hauls over 100 to 200 and
        // 150 to 300 give 100 to 300.
        m_lowest = std::min(m_lowest, m_sourceStations ? haul.sourceStartStation() : haul.destinationStartStation());
        m_highest = std::max(m_highest, m_sourceStations ? haul.sourceEndStation() : haul.destinationEndStation());
        // Weights each distance by its amount: 100 over 500 and 300 over 1000 sum to 350000, and
        // divided by the amount of 400 Fill shows 875.
        m_amountDistance += amount * haul.distance();
    }

    void Fill(QTreeWidgetItem& item, const std::string& lengthUnit) const
    {
        // Amounts in different units cannot be added, so with mixed units both the amount and the
        // mean distance stay blank.
        if (m_units.size() == 1) {
            item.setData(AmountColumn, Qt::EditRole,
                ToQVariant(domain::Value(domain::Quantity(m_amount, *m_units.begin()))));
            // Without an amount there is nothing to weigh the distances by.
            if (m_amount != 0.0 && std::isfinite(m_amountDistance / m_amount)) {
                item.setData(DistanceColumn, Qt::EditRole,
                    ToQVariant(domain::Value(domain::Quantity(m_amountDistance / m_amount, lengthUnit))));
            }
        }
        // A material is shown only when all the hauls that have one share it.
        if (m_materials.size() == 1) {
            item.setData(MaterialColumn, Qt::EditRole, ToQVariant(*m_materials.begin()));
        }
        if (m_start.IsValid()) {
            item.setData(StartColumn, Qt::EditRole, ToQVariant(domain::Value(m_start)));
        }
        if (m_finish.IsValid()) {
            item.setData(FinishColumn, Qt::EditRole, ToQVariant(domain::Value(m_finish)));
        }
        if (m_lowest <= m_highest) {
            const QLocale locale;
            const QString range = QStringLiteral("%1 - %2").arg(
                ToString(domain::Quantity(m_lowest, lengthUnit), locale),
                ToString(domain::Quantity(m_highest, lengthUnit), locale));
            // The range goes into the column of the end it was taken from; the other station
            // column stays blank on this row.
            item.setData(m_sourceStations ? FromStationColumn : ToStationColumn, Qt::EditRole, range);
        }
    }

private:
    bool m_sourceStations;
    bool m_sourceAmounts;
    double m_amount = 0.0;
    date::Date m_start;
    date::Date m_finish;
    std::set<const domain::Material*> m_materials;
    std::set<std::string> m_units;
    // The limits start reversed, so the first haul replaces both, and a total without hauls fails
    // the test in Fill and shows no range.
    double m_lowest = std::numeric_limits<double>::max();
    double m_highest = std::numeric_limits<double>::lowest();
    double m_amountDistance = 0.0;
};

// The parameter bySource picks the end for the amount and material, as in the totals above the
// row, while both stations are always shown.
void FillHaulItem(QTreeWidgetItem& item, const domain::Haul& haul, bool bySource)
{
    item.setData(TaskColumn, RowObjectRole, ToQVariant(&haul));
    item.setData(AmountColumn, Qt::EditRole,
        ToQVariant(domain::Value(bySource ? haul.get_quantity_u() : haul.get_destinationQuantity_u())));
    const domain::Material* material = bySource ? haul.sourceMaterial()
        : haul.destination() ? haul.destination()->material() : nullptr;
    item.setData(MaterialColumn, Qt::EditRole, ToQVariant(material));
    if (haul.refined() != nullptr) {
        item.setData(RefinedColumn, Qt::EditRole, ToQVariant(haul.refined()));
    }
    item.setData(FromStationColumn, Qt::EditRole, ToQVariant(domain::Value(haul.get_sourceCenterStation_u())));
    item.setData(ToStationColumn, Qt::EditRole, ToQVariant(domain::Value(haul.get_destinationCenterStation_u())));
    item.setData(DistanceColumn, Qt::EditRole, ToQVariant(domain::Value(haul.get_distance_u())));
    item.setData(StartColumn, Qt::EditRole, ToQVariant(domain::Value(haul.startTime())));
    item.setData(FinishColumn, Qt::EditRole, ToQVariant(domain::Value(haul.finishTime())));
    item.setData(ManualColumn, Qt::EditRole, !haul.calculated());
}

// Walks down from the item, so a selected task row yields every haul below it. A haul selected
// together with its parent enters the set once.
void CollectHauls(const QTreeWidgetItem& item, ObjectSet& hauls)
{
    if (domain::Object* haul = ToObject(item.data(TaskColumn, RowObjectRole))) {
        hauls.insert(haul);
    }
    for (int child = 0; child < item.childCount(); ++child) {
        CollectHauls(*item.child(child), hauls);
    }
}

} // namespace

HaulWidget::HaulWidget(domain::Task* task, bool refresh, QWidget* parent)
    : KernelWidgetBase(parent)
    , m_objects(task ? ObjectSet {task} : ObjectSet {})
    , m_tree(new QTreeWidget(this))
    , m_deleteAction(new QAction(MakeIcon(QStringLiteral("delete.png")), tr("Delete"), this))
    , m_refresh(refresh)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree);

    m_tree->setColumnCount(ColumnCount);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setHeaderHidden(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setItemDelegate(new ItemDelegate(m_tree));
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items keep the order they were made in until the user sorts.
    m_tree->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the indicator's column, so the indicator must already
    // be cleared here.
    m_tree->setSortingEnabled(true);
    SetHeaders();
    FitColumnsWhenShown(*m_tree);

    m_deleteAction->setEnabled(false);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this] { ShowContextMenu(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
        [this] { m_deleteAction->setEnabled(!m_tree->selectedItems().isEmpty()); });
    connect(m_deleteAction, &QAction::triggered, this, [this] { DeleteSelectedHauls(); });
    // With refresh on, the widget fills itself as soon as the event loop runs; otherwise it stays
    // empty until SetSelection starts the timer.
    if (m_refresh) {
        m_updateTimer->start(0);
    }
}

HaulWidget::HaulWidget(QWidget* parent)
    : HaulWidget(nullptr, false, parent)
{
}

// Only notes what to show; the timer does the refill later, so several calls in a row lead to one.
// A null filter makes Update take the default one.
void HaulWidget::SetSelection(const ObjectSet& objects, presentation::Filter* filter)
{
    if (&objects != &m_objects) {
        m_objects = objects;
    }
    m_filter = filter;
    m_updateTimer->start(0);
}

// Depends on m_bySource, so it has to run again whenever Update has decided that flag anew.
void HaulWidget::SetHeaders()
{
    const QString source = tr("Source");
    const QString destination = tr("Destination");
    const QString& first = m_bySource ? source : destination;
    const QString& second = m_bySource ? destination : source;
    m_tree->setHeaderLabels({QStringLiteral("%1/%2").arg(first, second), tr("Amount"),
        QStringLiteral("%1 %2").arg(first, tr("material")), tr("Refined type"), tr("From station"),
        tr("To station"), tr("Distance"), tr("Start time"), tr("Finish time"), tr("Manual")});
}

void HaulWidget::Update()
{
    m_tree->clear();
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        setEnabled(false);
        m_tree->setHeaderHidden(true);
        return;
    }
    m_tree->setHeaderHidden(false);
    if (m_filter == nullptr) {
        m_filter = GetDefaultFilter();
    }
    m_filter->Update(m_refresh);

    std::vector<const domain::Task*> tasks;
    std::vector<const domain::Haul*> hauls;
    for (domain::Object* object : m_objects) {
        // The class ids are compared exactly, which is what permits the static casts; objects of
        // other classes are ignored.
        if (object->GetClassId() == domain::Task::ClassId()) {
            tasks.push_back(static_cast<const domain::Task*>(object));
            // The limit counts selected tasks, not hauls: exactly MaximumTasks are still shown,
            // and one more ends the refill with a single warning row.
            if (static_cast<int>(tasks.size()) > MaximumTasks) {
                auto* item = new QTreeWidgetItem(m_tree);
                item->setText(TaskColumn, tr("Too many hauls to show"));
                item->setIcon(TaskColumn, qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning));
                item->setFirstColumnSpanned(true);
                setEnabled(false);
                return;
            }
        } else if (object->GetClassId() == domain::Haul::ClassId()) {
            // A haul selected directly is shown whatever the filter says; the filter applies
            // below, to hauls reached through a task.
            hauls.push_back(static_cast<const domain::Haul*>(object));
        }
    }

    // The destination comes first only when every selected task has a material used as fill. The
    // test for no tasks is needed because all_of is true for an empty range, and a selection of
    // hauls alone is to be shown by source.
    m_bySource = tasks.empty() || !std::all_of(tasks.begin(), tasks.end(), [](const domain::Task* task) {
        const domain::Material* material = task->material();
        return material != nullptr && material->massUsage() == domain::MassUsage::Fill;
    });
    SetHeaders();

    for (const domain::Task* task : tasks) {
        for (const domain::Haul* haul : task->GetOutgoingHauls()) {
            if (m_filter->IsPresent(*haul)) {
                hauls.push_back(haul);
            }
        }
        for (const domain::Haul* haul : task->incomingHauls()) {
            if (m_filter->IsPresent(*haul)) {
                hauls.push_back(haul);
            }
        }
    }
    // A haul between two selected tasks is found twice, as outgoing of one and incoming of the
    // other. Sorting by address brings equal pointers together, which unique requires; otherwise
    // its amount would count double.
    std::sort(hauls.begin(), hauls.end());
    hauls.erase(std::unique(hauls.begin(), hauls.end()), hauls.end());
    setEnabled(!hauls.empty());
    if (hauls.empty()) {
        return;
    }

    // The hauls of each pair in the order they were made.
    std::sort(hauls.begin(), hauls.end(),
        [](const domain::Haul* a, const domain::Haul* b) { return a->id() < b->id(); });
    struct Pair {
        HaulTotals totals;
        std::vector<const domain::Haul*> hauls;
    };
    struct Group {
        HaulTotals totals;
        std::unordered_map<const domain::Task*, Pair> pairs;
    };
    std::unordered_map<const domain::Task*, Group> groups;
    for (const domain::Haul* haul : hauls) {
        const domain::Task* first = m_bySource ? haul->source() : haul->destination();
        const domain::Task* second = m_bySource ? haul->destination() : haul->source();
        // The first haul of a task makes its group, and later ones find it and add to it.
        Group& group = groups.try_emplace(first, Group {HaulTotals(m_bySource, m_bySource), {}}).first->second;
        group.totals.Add(*haul);
        // Stations come from the second task's end, amounts from the first's, so the amounts of
        // the pairs add up to that of their group.
        Pair& pair = group.pairs.try_emplace(second, Pair {HaulTotals(!m_bySource, m_bySource), {}}).first->second;
        pair.totals.Add(*haul);
        pair.hauls.push_back(haul);
    }

    const Collator collator;
    const auto byName = [&collator](const domain::Task* a, const domain::Task* b) {
        return collator.Compare(a, b) < 0;
    };
    std::vector<const domain::Task*> firsts;
    // The map has no defined order, so its keys are copied out and sorted by name.
    for (const auto& entry : groups) {
        firsts.push_back(entry.first);
    }
    std::sort(firsts.begin(), firsts.end(), byName);

    const std::string& lengthUnit = project->lengthUnit();
    // Sorting stays off while the items go in and is switched on again below, where the user's
    // chosen column is applied once. No return lies between the two, so it cannot be left off.
    m_tree->setSortingEnabled(false);
    QList<QTreeWidgetItem*> topItems;
    for (const domain::Task* first : firsts) {
        const Group& group = groups.at(first);
        auto* firstItem = new QTreeWidgetItem();
        firstItem->setData(TaskColumn, Qt::EditRole, ToQVariant(first));
        group.totals.Fill(*firstItem, lengthUnit);
        std::vector<const domain::Task*> seconds;
        for (const auto& entry : group.pairs) {
            seconds.push_back(entry.first);
        }
        std::sort(seconds.begin(), seconds.end(), byName);
        for (const domain::Task* second : seconds) {
            const Pair& pair = group.pairs.at(second);
            auto* secondItem = new QTreeWidgetItem(firstItem);
            secondItem->setData(TaskColumn, Qt::EditRole, ToQVariant(second));
            pair.totals.Fill(*secondItem, lengthUnit);
            for (const domain::Haul* haul : pair.hauls) {
                FillHaulItem(*new QTreeWidgetItem(secondItem), *haul, m_bySource);
            }
        }
        topItems.push_back(firstItem);
    }
    m_tree->addTopLevelItems(topItems);
    for (QTreeWidgetItem* item : topItems) {
        // An item can be expanded only when it is in the tree. Just the top level is opened, so
        // the pairs show and their hauls stay folded.
        item->setExpanded(true);
    }
    m_tree->setSortingEnabled(true);
}

void HaulWidget::ShowContextMenu()
{
    if (m_tree->selectedItems().isEmpty()) {
        return;
    }
    QMenu menu(this);
    // The action belongs to the widget, so it survives the menu, which is destroyed when this
    // method ends.
    menu.addAction(m_deleteAction);
    menu.exec(QCursor::pos());
}

void HaulWidget::DeleteSelectedHauls()
{
    // The hauls are collected before anything is removed, while the items still lead to them.
    ObjectSet hauls;
    for (const QTreeWidgetItem* item : m_tree->selectedItems()) {
        CollectHauls(*item, hauls);
    }
    if (hauls.empty()) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    RemoveDialog::Remove(hauls, this);
    transaction->Commit(tr("Delete haul"));
    // Without refresh the tree is not refilled from here.
    if (m_refresh) {
        m_updateTimer->start(0);
    }
}

} // namespace hl::gui
