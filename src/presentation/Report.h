#pragma once

// A table over the objects of one class of the plan: its columns (property
// names, possibly dotted paths), the columns that group the rows and by which
// intervals, the aggregate of each column over a group (optionally weighted
// by another column), the sort columns and their directions, and whether it
// shows as a crosstab, with grand totals, with group summaries only, and with
// the hierarchy of its rows. The row filter is the active filter of the
// report's own view settings, a child of the report.
//
// Evaluate turns the definition and the project into a tree of rows; nothing
// of an evaluation is kept but the column index and the names of the time
// split properties.

#include "domain/Object.h"
#include "domain/Value.h"
#include "presentation/Filter.h"
#include "presentation/ReportColumnReader.h"
#include "presentation/ViewSettings.h"
#include "serialization/StaticProperty.h"
#include "utils/EnumNames.h"

#include <boost/uuid/uuid.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hl::date {
enum class Interval : int;
} // namespace hl::date

namespace hl::presentation {

class Report : public domain::Object {
public:
    // Stored as their numbers.
    enum Function : std::int32_t {
        NONE = 0,
        SUM = 1,
        AVERAGE = 2,
        MINIMUM = 3,
        MAXIMUM = 4,
        COUNT = 5,
    };

    enum SortOrder : std::int32_t {
        ASCENDING = 0,
        DESCENDING = 1,
    };

    friend constexpr auto EnumNames(Function)
    {
        return std::to_array<utils::EnumName<Function>>({{NONE, "NONE"}, {SUM, "SUM"}, {AVERAGE, "AVERAGE"},
            {MINIMUM, "MINIMUM"}, {MAXIMUM, "MAXIMUM"}, {COUNT, "COUNT"}});
    }
    friend constexpr auto EnumNames(SortOrder)
    {
        return std::to_array<utils::EnumName<SortOrder>>({{ASCENDING, "ASCENDING"}, {DESCENDING, "DESCENDING"}});
    }

    class Row;

    // Group key (one bucket start per group-by column) to the data rows that
    // carry it, in collection order.
    using Groups = std::map<std::vector<domain::Value>, std::vector<const Row*>>;

    using Columns = std::vector<std::string>;
    using Aggregates = std::unordered_map<std::string, Function>;
    using GroupIntervals = std::unordered_map<std::string, std::vector<domain::Value>>;
    using SortOrders = std::unordered_map<std::string, SortOrder>;
    using WeightColumns = std::unordered_map<std::string, std::string>;

    static const boost::uuids::uuid& ClassId();

    // A new report under the parent: task rows, hierarchy and summaries on.
    explicit Report(domain::Object* parent);
    // A stored report; the stored fields follow.
    Report(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // The copy Clone makes, with a copy of the view settings.
    Report(const Report& other);
    // The view settings are a child in the object tree, not deleted here.
    ~Report() override;

    const char* GetClassName() const override { return "hl::presentation::Report"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    // Has view settings, and they are its child.
    void CheckObject() const override;
    // Gives a new report its own view settings.
    void Initialize() override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // On VALIDATE, upgrades what older versions stored.
    void ManageState(serialization::Memento& memento) override;
    // Guards the view settings against destruction.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    // Never the view settings.
    bool CanRemoveChild(Children::const_iterator position) const override;

    const boost::uuids::uuid& classId() const { return m_classId.GetValueRef(); }
    const Columns& columns() const { return m_columns.GetValueRef(); }
    bool useHierarchy() const { return m_useHierarchy.GetValueRef(); }
    Filter* filter() const { return GetFilter(); }
    const Columns& sortBy() const { return m_sortBy.GetValueRef(); }
    const Columns& groupBy() const { return m_groupBy.GetValueRef(); }
    const Aggregates& aggregates() const { return m_aggregates.GetValueRef(); }
    bool onlySummaries() const { return m_onlySummaries.GetValueRef(); }
    ViewSettings* viewSettings() const { return m_viewSettings.GetValueRef(); }
    bool crosstab() const { return m_crosstab.GetValueRef(); }
    const GroupIntervals& groupIntervals() const { return m_groupIntervals.GetValueRef(); }
    const SortOrders& sortOrders() const { return m_sortOrders.GetValueRef(); }
    const WeightColumns& aggregateWeightColumns() const { return m_aggregateWeightColumns.GetValueRef(); }
    bool grandTotals() const { return m_grandTotals.GetValueRef(); }

    // NONE, the empty text and ASCENDING when the column has no entry.
    Function GetAggregate(const std::string& column) const;
    std::string GetAggregateWeightColumn(const std::string& column) const;
    SortOrder GetSortOrder(const std::string& column) const;

    // Each announces the change even when it then changes nothing. NONE and
    // the empty text remove the entry; an empty interval list and ASCENDING
    // are stored as entries.
    void SetAggregate(const std::string& column, Function function);
    void SetAggregateWeightColumn(const std::string& column, const std::string& weightColumn);
    void SetGroupIntervals(const std::string& column, const std::vector<domain::Value>& intervals);
    void SetSortOrder(const std::string& column, SortOrder order);

    // Empties the columns through their property, which takes every column
    // out of every other setting.
    void ClearColumns();

    // --- Evaluation ------------------------------------------------------

    // The tree of rows of the report over its project, owned by the caller.
    std::unique_ptr<Row> Evaluate();

    // The data rows of the object and of every object below it.
    void CollectRows(const domain::Object& object, date::Interval interval, Row& parent);
    // The interval by which rows are split over time (Invalid for none);
    // sets the names of the start, finish and calendar properties.
    date::Interval GetDateGroupInterval();
    // One bucket start per group-by column; empty when the row is not grouped.
    std::vector<domain::Value> GetGroupKey(const Row& row) const;
    // Offers the row and every row below it to the groups.
    void CollectGroups(const Row& row, Groups& groups) const;
    // A key without rows for every interval of the project's time span.
    void MakeEmptyGroups(date::Interval interval, Groups& groups) const;
    // A row whose only child holds the same cells takes over the child's children.
    void CollapseSingleRowGroups(Row& row) const;
    // The bucket of a cell under the column's group intervals.
    std::optional<std::pair<domain::Value, domain::Value>> GetGroupBucket(
        const std::string& column, const domain::Value& cell) const;

    // The tree of group rows with their aggregates.
    std::unique_ptr<Row> GroupRows(const Groups& groups) const;
    // The row's weight for aggregating the column; none without a weight column.
    std::optional<double> GetWeight(const Row& row, const std::string& column) const;

    // Fails INVALID_CROSSTAB unless three columns, two group-by columns and
    // an aggregate of the third column make a crosstab.
    void CheckCrosstab() const;
    // The two-way table of the third column's aggregate.
    std::unique_ptr<Row> GroupCrosstab(const Groups& groups) const;

private:
    Filter* GetFilter() const;
    void SetFilter(Filter* filter);
    void SetColumns(const Columns& columns);
    void SetGroupBy(const Columns& groupBy);
    void SetSortBy(const Columns& sortBy);
    void SetViewSettings(ViewSettings* viewSettings);
    // Renames and unit-aware companions of reports stored by older versions.
    void UpgradeStoredNames();
    void RenameColumns(const std::function<void(std::string&)>& rename);
    // Readers for the current columns, kept while the columns stay the same.
    void UpdateColumnReaders();
    // The cell of the column at that position for the data row of the object.
    domain::Value GetCellValue(const domain::Object& object, std::size_t column);
    void CollectSplitRows(const domain::Object& object, date::Interval interval, Row& parent);

    serialization::StaticValueProperty<boost::uuids::uuid, "classId"> m_classId;
    serialization::StaticValueProperty<Columns, "columns", serialization::DefaultGet,
        serialization::CustomSet<&Report::SetColumns>>
        m_columns {this};
    serialization::StaticValueProperty<bool, "useHierarchy"> m_useHierarchy;
    serialization::StaticProxyProperty<Filter*, "filter", serialization::CustomGet<&Report::GetFilter>,
        serialization::CustomSet<&Report::SetFilter>>
        m_filter {this};
    serialization::StaticValueProperty<Columns, "sortBy", serialization::DefaultGet,
        serialization::CustomSet<&Report::SetSortBy>>
        m_sortBy {this};
    serialization::StaticValueProperty<Columns, "groupBy", serialization::DefaultGet,
        serialization::CustomSet<&Report::SetGroupBy>>
        m_groupBy {this};
    serialization::StaticReadValueProperty<Aggregates, "aggregates"> m_aggregates {this};
    serialization::StaticValueProperty<bool, "onlySummaries"> m_onlySummaries;
    serialization::StaticValueProperty<ViewSettings*, "viewSettings", serialization::DefaultGet,
        serialization::CustomSet<&Report::SetViewSettings>>
        m_viewSettings {this, nullptr};
    serialization::StaticValueProperty<bool, "crosstab"> m_crosstab {this, false};
    serialization::StaticReadValueProperty<GroupIntervals, "groupIntervals"> m_groupIntervals {this};
    serialization::StaticReadValueProperty<SortOrders, "sortOrders"> m_sortOrders {this};
    serialization::StaticReadValueProperty<WeightColumns, "aggregateWeightColumns"> m_aggregateWeightColumns {this};
    serialization::StaticValueProperty<bool, "grandTotals"> m_grandTotals {this, false};

    // Working state of the evaluation; neither stored nor copied.
    std::unordered_map<std::string, std::size_t> m_columnIndex;
    std::string m_startTimeName;
    std::string m_finishTimeName;
    std::string m_calendarName;
    std::vector<ReportColumnReader> m_columnReaders;
};

} // namespace hl::presentation
