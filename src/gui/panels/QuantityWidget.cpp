/*
 * Fills a table from the tasks of the selected objects and writes edits back to one of them.
 * SetSelection stores objects and filter and schedules a refill; Update then collects the tasks
 * that pass the filter and picks the mode. If one selected task leaves one leaf task, m_shownTask
 * is set and its intervals are listed; otherwise the amounts are summed and the table is
 * read-only. SetCellData and DeleteRows work on m_shownTask, so they do nothing unless the last
 * Update chose the interval mode.
 */
#include "gui/panels/QuantityWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "domain/TaskValidation.h"
#include "presentation/Filter.h"
#include "utils/Numeric.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <map>
#include <set>

namespace hl::gui {

namespace {

// The planned and actual amounts of the counted tasks by location and
// material, both sorted by name.
struct QuantitySummary {
    std::vector<domain::Location*> locations;
    std::vector<domain::Material*> materials;
    // Planned amount first, actual second. A pair that no counted task has is missing from the
    // map, which differs from a pair whose sums are zero.
    std::map<std::pair<const domain::Location*, const domain::Material*>, std::pair<double, double>> sums;
    // Set when at least one counted task has a positive amount of this kind; the two flags decide
    // how many rows each location gets.
    bool planned = false;
    bool actual = false;
};

// A task without quantity and without actual amount adds nothing, not even
// its location or material.
bool IsCounted(const domain::Task& task)
{
    // Either amount is enough: a task with no planned quantity but 5 units done still counts. The
    // tolerance keeps rounding residue in the actual amount from counting.
    return !task.HasZeroQuantity() || !utils::AreEqual(task.GetActualQuantity().value_or(0.0), 0.0, 1e-9, 1e-9);
}

// The set is ordered by pointer value, which means nothing to the user and changes between runs,
// hence the copy into a vector and the sort by name.
template <class T>
std::vector<T*> SortByName(const std::set<T*>& objects, const Collator& collator)
{
    std::vector<T*> sorted(objects.begin(), objects.end());
    std::sort(sorted.begin(), sorted.end(), [&](const T* a, const T* b) { return collator.Compare(a, b) < 0; });
    return sorted;
}

QuantitySummary MakeSummary(const std::vector<domain::Task*>& tasks)
{
    QuantitySummary summary;
    std::set<domain::Location*> locations;
    std::set<domain::Material*> materials;
    for (const domain::Task* task : tasks) {
        if (!IsCounted(*task)) {
            continue;
        }
        domain::Location* location = task->location();
        domain::Material* material = task->material();
        // The sums are keyed by both, so a task that lacks one of them has no cell to go to and is
        // left out.
        if (location == nullptr || material == nullptr) {
            continue;
        }
        const double planned = task->GetQuantity().value_or(0.0);
        const double actual = task->GetActualQuantity().value_or(0.0);
        locations.insert(location);
        materials.insert(material);
        // A new entry starts at (0, 0), so two tasks of the same location and material with 30 and
        // 20 planned add up to 50.
        auto& sums = summary.sums[{location, material}];
        sums.first += planned;
        sums.second += actual;
        summary.planned = summary.planned || planned > 0;
        summary.actual = summary.actual || actual > 0;
    }
    const Collator collator;
    summary.locations = SortByName(locations, collator);
    summary.materials = SortByName(materials, collator);
    return summary;
}

QStringList MakeSummaryHeaders(const QuantitySummary& summary)
{
    QStringList headers {QuantityWidget::tr("Location")};
    for (const domain::Material* material : summary.materials) {
        // The unit stands on a second header line because the cells hold bare numbers.
        headers << QStringLiteral("%1\n(%2)").arg(QString::fromStdString(material->GetName()),
                                                  QString::fromStdString(material->unit()));
    }
    return headers;
}

QStringList MakeIntervalHeaders()
{
    return {QuantityWidget::tr("Start station"), QuantityWidget::tr("End station"), QuantityWidget::tr("Quantity")};
}

// The tasks that the objects hold and the filter passes.
std::vector<domain::Task*> GetShownTasks(const ObjectSet& objects, const presentation::Filter* filter)
{
    std::vector<domain::Task*> tasks;
    for (domain::Task* task : domain::GetTasksPresentIn(objects)) {
        if (filter == nullptr || filter->IsPresent(*task)) {
            tasks.push_back(task);
        }
    }
    return tasks;
}

// The base class wants its headers at construction, before a filter is known, so these count the
// tasks unfiltered; Update replaces them.
QStringList MakeInitialHeaders(const ObjectSet& objects)
{
    return MakeSummaryHeaders(MakeSummary(GetShownTasks(objects, nullptr)));
}

} // namespace

// The object set is built twice because the base class is constructed before m_objects exists and
// cannot read it.
QuantityWidget::QuantityWidget(domain::Task* task, bool refresh, QWidget* parent)
    : KernelTableWidget(MakeInitialHeaders(task ? ObjectSet {task} : ObjectSet {}), parent)
    , m_objects(task ? ObjectSet {task} : ObjectSet {})
    , m_refresh(refresh)
{
}

QuantityWidget::QuantityWidget(QWidget* parent)
    : QuantityWidget(nullptr, false, parent)
{
}

void QuantityWidget::SetSelection(const ObjectSet& objects, presentation::Filter* filter)
{
    // Skips the copy when the caller hands back this widget's own set.
    if (&objects != &m_objects) {
        m_objects = objects;
    }
    m_filter = filter;
    ScheduleUpdate();
}

domain::Task* QuantityWidget::GetTask() const
{
    if (m_objects.size() != 1) {
        return nullptr;
    }
    domain::Object* object = *m_objects.begin();
    // The class id is compared first because the cast itself checks nothing; an object of another
    // class gives null.
    return object->GetClassId() == domain::Task::ClassId() ? static_cast<domain::Task*>(object) : nullptr;
}

bool QuantityWidget::CanDelete() const
{
    // Both are needed: exactly one task selected, and rows that show intervals. Summary rows stand
    // for sums over tasks and cannot be deleted.
    return GetTask() != nullptr && m_shownTask != nullptr;
}

void QuantityWidget::Update()
{
    // Cleared before any early return, so that an edit can't reach a task from the previous fill.
    // The spans go too, since those of a summary would otherwise merge cells of the interval rows.
    m_shownTask = nullptr;
    clearSpans();
    if (GetProject() == nullptr) {
        setEnabled(false);
        horizontalHeader()->hide();
        return;
    }
    horizontalHeader()->show();
    // The default is kept in the member, so later refills use it until SetSelection passes another
    // filter.
    if (m_filter == nullptr) {
        m_filter = GetDefaultFilter();
    }
    m_filter->Update(m_refresh);

    const std::vector<domain::Task*> tasks = GetShownTasks(m_objects, m_filter);
    domain::Task* task = GetTask();
    // The selection must be one task and the filter must leave one task, but the two need not be
    // the same. A sum task is shown as a summary, even when it is the one left.
    const bool intervalMode = task != nullptr && tasks.size() == 1 && !tasks.front()->IsSumTask();

    SetColumnCount(0);
    const QuantitySummary summary = intervalMode ? QuantitySummary() : MakeSummary(tasks);
    SetHorizontalHeaderLabels(intervalMode ? MakeIntervalHeaders() : MakeSummaryHeaders(summary));
    // Gives the interval mode a row for typing a new interval; the summary has nothing to add to.
    m_emptyLastRow = intervalMode;
    if (!intervalMode) {
        // Sorting starts from the rows as filled, without an indicator.
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    // Interval rows stay unsorted, in the order of the task's intervals; in the summary the user
    // may sort by a column.
    setSortingEnabled(!intervalMode);
    setEnabled(!tasks.empty());
    if (tasks.empty()) {
        return;
    }
    if (intervalMode) {
        // An edit goes to the task the rows show, also when that is a sub-task
        // that the filter left of a selected sum task.
        m_shownTask = tasks.front();
        FillIntervals(*m_shownTask);
        return;
    }
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    for (int column = 1; column < GetColumnCount(); ++column) {
        SetColumnType(column, QMetaType::Double);
    }
    FillSummary(tasks);
}

void QuantityWidget::FillSummary(const std::vector<domain::Task*>& tasks)
{
    const QuantitySummary summary = MakeSummary(tasks);
    // One row for each kind of amount that occurs: 2 with planned and actual amounts, 1 with just
    // one kind, and 0 when neither is positive anywhere, which shows the notice instead.
    const int rowsPerLocation = (summary.planned ? 1 : 0) + (summary.actual ? 1 : 0);
    if (rowsPerLocation == 0) {
        ShowNoQuantities();
        return;
    }
    const QBrush actualBrush(GetApplicationSettings().actualsColor);
    int row = 0;
    for (const domain::Location* location : summary.locations) {
        SetData(row, 0, location);
        for (int index = 0; index < static_cast<int>(summary.materials.size()); ++index) {
            const auto found = summary.sums.find({location, summary.materials[static_cast<std::size_t>(index)]});
            // Not every location uses every material; such a cell stays empty rather than showing
            // 0.
            if (found == summary.sums.end()) {
                continue;
            }
            const int column = index + 1;
            if (summary.planned) {
                SetData(row, column, found->second.first);
            }
            if (summary.actual) {
                // With both kinds the actual amount goes below the planned one. If there are no
                // planned amounts it takes the location's only row, so row 4 stays 4 instead of
                // becoming 5.
                const int actualRow = summary.planned ? row + 1 : row;
                SetData(actualRow, column, found->second.second);
                SetForeground(actualRow, column, actualBrush);
            }
        }
        SetRowEditable(row, false);
        if (rowsPerLocation == 2) {
            SetRowEditable(row + 1, false);
            // The location name spans both of its rows; the second row has no name of its own.
            setSpan(row, 0, 2, 1);
            SetData(row, 0, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
        }
        row += rowsPerLocation;
    }
    if (row == 0) {
        ShowNoQuantities();
    }
}

void QuantityWidget::ShowNoQuantities()
{
    // Column 0 was set up for objects, so its type is changed before the text goes in.
    SetColumnType(0, QMetaType::QString);
    SetData(0, 0, tr("No quantities available"));
    SetData(0, 0, qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning), Qt::DecorationRole);
    SetRowEditable(0, false);
}

void QuantityWidget::FillIntervals(const domain::Task& task)
{
    for (int column = 0; column < 3; ++column) {
        SetColumnType(column, QMetaType::Double);
    }
    const domain::Project* project = GetProject();
    const std::string& lengthUnit = project->lengthUnit();
    const domain::Material* material = task.material();
    int row = 0;
    // The task stores an amount per unit of length, while the table shows the amount of the whole
    // interval: from 100 to 150 with a density of 2 the third column shows 50 * 2 = 100.
    for (const auto& [interval, density] : task.GetIntervals()) {
        const double lower = interval.lower();
        const double upper = interval.upper();
        SetData(row, 0, ToQVariant(domain::Value(domain::Quantity(lower, lengthUnit))));
        SetData(row, 1, ToQVariant(domain::Value(domain::Quantity(upper, lengthUnit))));
        SetData(row, 2, ToQVariant(domain::Value(domain::Quantity((upper - lower) * density, material))));
        SetRowEditable(row, true);
        ++row;
    }
}

// Works on the whole row whichever cell was edited: it reads the old and the typed stations,
// checks them, and replaces the old interval with the typed one. The checks throw before the task
// is changed, so a refused entry never reaches Replace or the commit.
void QuantityWidget::SetCellData(int row, int /*column*/)
{
    domain::Task* task = GetTask() ? m_shownTask : nullptr;
    if (task == nullptr) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The program values are those of the last refill and tell which interval the row stood for;
    // the reads without a role below give what the cells hold now. In the empty row the old
    // stations are missing.
    const std::optional<double> oldStart = GetOptionalDouble(row, 0, ProgramValueRole);
    const std::optional<double> oldEnd = GetOptionalDouble(row, 1, ProgramValueRole);
    const domain::Task::Intervals intervals = task->GetIntervals();
    // A new interval without a typed start continues where the last one ends. If that is 250 and
    // the user types just the quantity 40, the row becomes 250 to 251 with 40, the missing end
    // being one unit after the start.
    const double defaultStart = intervals.empty() ? 0.0 : std::prev(intervals.end())->first.upper();
    const std::optional<double> typedStart = GetOptionalDouble(row, 0);
    const std::optional<double> typedEnd = GetOptionalDouble(row, 1);
    // An interval's stations are cleared by deleting its row, never by
    // emptying a cell: an empty start is not station 0.
    if ((oldStart && !typedStart) || (oldEnd && !typedEnd)) {
        throw Exception(tr("%1 is needed: delete the row to remove the quantity")
                            .arg(!typedStart && oldStart ? tr("Start station") : tr("End station")));
    }
    const double start = typedStart.value_or(defaultStart);
    // An end typed before the start is refused, not moved after it.
    if (typedEnd && *typedEnd <= start) {
        throw Exception(tr("End station %1 is not after start station %2")
                            .arg(ToString(*typedEnd, QLocale(), SHORTEST_DECIMALS),
                                ToString(start, QLocale(), SHORTEST_DECIMALS)));
    }
    const double end = typedEnd.value_or(start + 1);
    const double amount = GetOptionalDouble(row, 2).value_or(0.0);
    // For a new row there is no old interval, so the new stations stand in for the old ones.
    task->Replace(oldStart.value_or(start), oldEnd.value_or(end), start, end, amount, false);
    transaction->Commit(tr("Edit quantity"));
    if (m_refresh) {
        ScheduleUpdate();
    }
}

void QuantityWidget::DeleteRows()
{
    domain::Task* task = GetTask() ? m_shownTask : nullptr;
    if (task == nullptr) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const int row : GetSelectedRows()) {
        const std::optional<double> start = GetOptionalDouble(row, 0);
        const std::optional<double> end = GetOptionalDouble(row, 1);
        // The empty last row lacks stations and is passed over when it is part of the selection.
        if (start && end) {
            task->Remove(*start, *end);
        }
    }
    transaction->Commit(tr("Delete quantity"));
    if (m_refresh) {
        ScheduleUpdate();
    }
}

} // namespace hl::gui
