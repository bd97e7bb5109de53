/*
 * Implements a report definition: the class its rows come from, its columns, and the sorting,
 * grouping, aggregates and weights attached to them by column name. Since names are the only link,
 * the setters for columns, grouping and sorting also drop the details of names that disappear, and
 * RenameColumns changes a name in every list and map together. The report also owns one view
 * settings object, which supplies its filter and must have the report as its parent. On the
 * validate step of state handling, stored names are brought up to date.
 */
#include "presentation/Report.h"

#include "domain/Exception.h"
#include "domain/Quantity.h"
#include "domain/Task.h"
#include "domain/UpdatePropertyName.h"
#include "presentation/ReportRow.h"
#include "presentation/ViewSettings.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/PropertyInfo.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <algorithm>
#include <any>
#include <set>

namespace hl::presentation {

namespace {

// Removes every occurrence of the name and keeps the order of the rest; a missing name changes
// nothing.
void Erase(Report::Columns& names, const std::string& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

// The names of the current list that the new one lacks, each once.
std::set<std::string> GetRemovedNames(const Report::Columns& current, const Report::Columns& next)
{
    // A set, so a name listed twice is cleaned up only once. Going from A, B, B, C to C, A gives
    // just B; a mere change of order gives nothing.
    std::set<std::string> removed;
    for (const std::string& name : current) {
        if (std::find(next.begin(), next.end(), name) == next.end()) {
            removed.insert(name);
        }
    }
    return removed;
}

template <class Map>
Map RenameKeys(const Map& map, const std::function<void(std::string&)>& rename)
{
    Map renamed;
    for (const auto& [key, value] : map) {
        std::string name = key;
        rename(name);
        // If two keys end up with the same new name, emplace keeps the entry visited first and
        // drops the later one.
        renamed.emplace(std::move(name), value);
    }
    return renamed;
}

} // namespace

const boost::uuids::uuid& Report::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("9d811322-9cdf-4d58-a973-a801a6d086a7");
    return id;
}

Report::Report(domain::Object* parent)
    : Object(parent)
    , m_classId(this, domain::Task::ClassId())
    , m_useHierarchy(this, true)
    , m_onlySummaries(this, true)
{
}

// Starts with a nil row class and both flags off, unlike a newly made report, which begins with
// tasks and both flags on.
Report::Report(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
    , m_classId(this, boost::uuids::uuid {})
    , m_useHierarchy(this, false)
    , m_onlySummaries(this, false)
{
}

Report::Report(const Report& other)
    : Object(other)
    , m_classId(this, other.classId())
    , m_useHierarchy(this, other.useHierarchy())
    , m_onlySummaries(this, other.onlySummaries())
{
    m_columns.SetValueDirect(other.columns());
    m_sortBy.SetValueDirect(other.sortBy());
    m_groupBy.SetValueDirect(other.groupBy());
    m_aggregates.SetValueDirect(other.aggregates());
    m_crosstab.SetValueDirect(other.crosstab());
    m_groupIntervals.SetValueDirect(other.groupIntervals());
    m_sortOrders.SetValueDirect(other.sortOrders());
    m_aggregateWeightColumns.SetValueDirect(other.aggregateWeightColumns());
    m_grandTotals.SetValueDirect(other.grandTotals());
    // The copy gets view settings of its own. Sharing one object would break CheckObject, since
    // its parent can be only one of the two reports.
    if (other.viewSettings() != nullptr) {
        auto* copy = dynamic_cast<ViewSettings*>(other.viewSettings()->Clone());
        HL_ASSERT(copy);
        // The clone is moved under this report before it is stored, as CheckObject expects.
        copy->GetProperty("parent")->SetValue(std::any(static_cast<domain::Object*>(this)));
        m_viewSettings.SetValueDirect(copy);
    }
}

Report::~Report() = default;

void Report::CheckObject() const
{
    Object::CheckObject();
    // Every complete report has view settings; Initialize creates them where none were set.
    HL_ASSERT(viewSettings());
    HL_ASSERT(viewSettings()->parent() == this);
}

void Report::Initialize()
{
    Object::Initialize();
    // View settings that are already there, such as those a copy has cloned, are kept.
    if (viewSettings() == nullptr) {
        auto* settings = serialization::Create<ViewSettings>(static_cast<domain::Object*>(this));
        NotifyChange();
        m_viewSettings.SetValueDirect(settings);
    }
}

bool Report::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

void Report::RestoreSubjects()
{
    Object::RestoreSubjects();
    if (viewSettings() != nullptr) {
        WhenDestroyedThrow(*viewSettings());
    }
}

domain::Object* Report::Clone() const
{
    return serialization::Create<Report>(*this);
}

bool Report::CanRemoveChild(Children::const_iterator position) const
{
    // The view settings cannot be removed as a child, because the report is not valid without
    // them; other children follow the base rule.
    return *position != viewSettings() && Object::CanRemoveChild(position);
}

Report::Function Report::GetAggregate(const std::string& column) const
{
    const auto entry = aggregates().find(column);
    // A column without an entry has no aggregate. SetAggregate keeps to this by erasing the entry
    // for NONE instead of storing it.
    return entry != aggregates().end() ? entry->second : NONE;
}

std::string Report::GetAggregateWeightColumn(const std::string& column) const
{
    const auto entry = aggregateWeightColumns().find(column);
    // Empty means unweighted, the same value that makes SetAggregateWeightColumn erase the entry.
    return entry != aggregateWeightColumns().end() ? entry->second : std::string();
}

Report::SortOrder Report::GetSortOrder(const std::string& column) const
{
    const auto entry = sortOrders().find(column);
    return entry != sortOrders().end() ? entry->second : ASCENDING;
}

Filter* Report::GetFilter() const
{
    // The report holds no filter itself; it is the active filter of the view settings, and null
    // without them.
    return viewSettings() != nullptr ? viewSettings()->activeFilter() : nullptr;
}

void Report::SetFilter(Filter* filter)
{
    // Without view settings the call has no effect.
    if (viewSettings() != nullptr) {
        viewSettings()->GetProperty("activeFilter")->SetValue(std::any(filter));
    }
}

void Report::SetColumns(const Columns& newColumns)
{
    // The removed names are worked out once, against the old columns, before anything is changed.
    // Going from A, B, C to A, C removes B from sorting, grouping, sort orders, aggregates,
    // intervals and weights.
    for (const std::string& name : GetRemovedNames(columns(), newColumns)) {
        NotifyChange();
        Columns sortColumns = sortBy();
        Erase(sortColumns, name);
        m_sortBy.SetValueDirect(sortColumns);

        NotifyChange();
        Columns groupColumns = groupBy();
        Erase(groupColumns, name);
        m_groupBy.SetValueDirect(groupColumns);

        NotifyChange();
        SortOrders orders = sortOrders();
        orders.erase(name);
        m_sortOrders.SetValueDirect(orders);

        NotifyChange();
        Aggregates functions = aggregates();
        functions.erase(name);
        m_aggregates.SetValueDirect(functions);

        NotifyChange();
        GroupIntervals intervals = groupIntervals();
        intervals.erase(name);
        m_groupIntervals.SetValueDirect(intervals);

        // The aggregates it weighed stay, unweighted.
        NotifyChange();
        WeightColumns weights = aggregateWeightColumns();
        weights.erase(name);
        // The name can also occur as a value: if C was weighted by B, removing B drops that entry
        // as well.
        std::erase_if(weights, [&name](const auto& entry) { return entry.second == name; });
        m_aggregateWeightColumns.SetValueDirect(weights);
    }
    NotifyChange();
    // Stored last, after all references to the removed columns are gone.
    m_columns.SetValueDirect(newColumns);
}

void Report::SetGroupBy(const Columns& newGroupBy)
{
    // Intervals only matter for grouped columns, so they go with the grouping; the column itself
    // and its aggregate stay.
    for (const std::string& name : GetRemovedNames(groupBy(), newGroupBy)) {
        NotifyChange();
        GroupIntervals intervals = groupIntervals();
        intervals.erase(name);
        m_groupIntervals.SetValueDirect(intervals);
    }
    NotifyChange();
    m_groupBy.SetValueDirect(newGroupBy);
}

void Report::SetSortBy(const Columns& newSortBy)
{
    // A column that leaves the sorting loses its order, so it counts as ascending if it is added
    // again later.
    for (const std::string& name : GetRemovedNames(sortBy(), newSortBy)) {
        NotifyChange();
        SortOrders orders = sortOrders();
        orders.erase(name);
        m_sortOrders.SetValueDirect(orders);
    }
    NotifyChange();
    m_sortBy.SetValueDirect(newSortBy);
}

void Report::SetViewSettings(ViewSettings* newViewSettings)
{
    if (newViewSettings == nullptr) {
        HL_THROW(domain::Exception(domain::ExceptionCode::IS_NULL));
    }
    // The parent is set before the object is stored, so the report never holds settings that
    // belong elsewhere.
    newViewSettings->GetProperty("parent")->SetValue(std::any(static_cast<domain::Object*>(this)));
    NotifyChange();
    m_viewSettings.SetValueDirect(newViewSettings);
}

void Report::SetAggregate(const std::string& column, Function function)
{
    NotifyChange();
    const auto entry = aggregates().find(column);
    Aggregates functions = aggregates();
    // NONE erases the entry, and erasing a missing one ends here without storing or signalling.
    if (function == NONE) {
        if (entry == aggregates().end()) {
            return;
        }
        functions.erase(column);
    } else {
        if (entry != aggregates().end() && entry->second == function) {
            return;
        }
        functions[column] = function;
    }
    NotifyChange();
    m_aggregates.SetValueDirect(functions);
    // Raised after the new map is in place, so that listeners read the new values.
    m_aggregates.GetChangedSignal()();
}

void Report::SetAggregateWeightColumn(const std::string& column, const std::string& weightColumn)
{
    NotifyChange();
    const auto entry = aggregateWeightColumns().find(column);
    WeightColumns weights = aggregateWeightColumns();
    if (weightColumn.empty()) {
        if (entry == aggregateWeightColumns().end()) {
            return;
        }
        weights.erase(column);
    } else {
        if (entry != aggregateWeightColumns().end() && entry->second == weightColumn) {
            return;
        }
        weights[column] = weightColumn;
    }
    NotifyChange();
    m_aggregateWeightColumns.SetValueDirect(weights);
    m_aggregateWeightColumns.GetChangedSignal()();
}

void Report::SetGroupIntervals(const std::string& column, const std::vector<domain::Value>& newIntervals)
{
    NotifyChange();
    const auto entry = groupIntervals().find(column);
    if (entry != groupIntervals().end() && entry->second == newIntervals) {
        return;
    }
    GroupIntervals intervals = groupIntervals();
    // An empty list is stored as an entry too; it does not erase the column's entry.
    intervals[column] = newIntervals;
    NotifyChange();
    m_groupIntervals.SetValueDirect(intervals);
    m_groupIntervals.GetChangedSignal()();
}

void Report::SetSortOrder(const std::string& column, SortOrder order)
{
    NotifyChange();
    const auto entry = sortOrders().find(column);
    if (entry != sortOrders().end() && entry->second == order) {
        return;
    }
    SortOrders orders = sortOrders();
    // Ascending is stored explicitly, even though a missing entry reads the same.
    orders[column] = order;
    NotifyChange();
    m_sortOrders.SetValueDirect(orders);
    m_sortOrders.GetChangedSignal()();
}

void Report::ClearColumns()
{
    m_columns.SetValueImpl(Columns());
}

void Report::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    // Runs after the base class has handled its own state, and only for this one operation.
    if (memento.GetOperation() == serialization::Memento::VALIDATE) {
        UpgradeStoredNames();
    }
}

void Report::UpgradeStoredNames()
{
    static const boost::uuids::uuid formerTaskClass = serialization::ParseUuid("d586c330-d1da-51b5-a823-06ff295c9eca");
    // Must come first: the companion lookup below searches the properties of the row class, so it
    // needs the current one.
    if (classId() == formerTaskClass) {
        m_classId.SetValueImpl(domain::Task::ClassId());
    }
    // Brings the names up to date before companions are looked for, since those are derived from
    // the current names.
    RenameColumns(domain::UpdatePropertyName);

    // Columns whose unit-aware companion the row class has show the companion.
    std::set<std::string> withCompanion;
    for (const std::string& column : columns()) {
        const std::string companion = domain::AddUnitSuffix(column);
        // The first test skips names that the suffix function leaves unchanged; the second accepts
        // a companion only if the row class really has that property.
        if (companion != column && serialization::GetPropertyInfo(classId(), companion, &GetStateManager())) {
            withCompanion.insert(column);
        }
    }
    if (!withCompanion.empty()) {
        // Only names found among the columns are replaced, but the replacement reaches sorting,
        // grouping and the maps as well, so their links to the columns hold.
        RenameColumns([&withCompanion](std::string& name) {
            if (withCompanion.count(name) != 0) {
                name = domain::AddUnitSuffix(name);
            }
        });
    }
}

void Report::RenameColumns(const std::function<void(std::string&)>& rename)
{
    const auto renameList = [&rename](Columns names) {
        for (std::string& name : names) {
            rename(name);
        }
        return names;
    };
    const auto store = [this](auto& property, const auto& value) {
        // Unchanged values are skipped, so a report whose names are already current is not marked
        // as changed.
        if (!(property.GetValueRef() == value)) {
            NotifyChange();
            property.SetValueDirect(value);
        }
    };
    store(m_columns, renameList(columns()));
    store(m_sortBy, renameList(sortBy()));
    store(m_groupBy, renameList(groupBy()));
    store(m_aggregates, RenameKeys(aggregates(), rename));
    store(m_groupIntervals, RenameKeys(groupIntervals(), rename));
    store(m_sortOrders, RenameKeys(sortOrders(), rename));
    // Weight columns hold names on both sides. RenameKeys covers the weighted columns, the loop
    // the columns that weigh them.
    WeightColumns weights = RenameKeys(aggregateWeightColumns(), rename);
    for (auto& entry : weights) {
        rename(entry.second);
    }
    store(m_aggregateWeightColumns, weights);
}

} // namespace hl::presentation
