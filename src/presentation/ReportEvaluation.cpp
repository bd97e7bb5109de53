/*
 * Evaluates a report in two passes. The first walks the project's object tree and hangs data rows
 * under a root row; the second runs only when there are group columns, sorts those rows into keyed
 * groups and replaces the root by a grouped one. Grouping by a date interval already changes the
 * first pass, which then splits an object into one row per interval. The column index, the column
 * readers and the three property names used for splitting are members that Evaluate sets up first,
 * and the later steps rely on them. Groups hold plain pointers into the collected tree, so that
 * tree must outlive the grouping call.
 */
#include "presentation/Report.h"

#include "date/Calendar.h"
#include "domain/Calendar.h"
#include "domain/Project.h"
#include "presentation/ReportBuckets.h"
#include "presentation/ReportRow.h"
#include "presentation/Settings.h"
#include "utils/Exception.h"
#include "utils/NumericBucket.h"

#include <algorithm>

namespace hl::presentation {

namespace {

// A key of groupIntervals with this ending turns on the splitting of objects into intervals.
constexpr std::string_view StartTimeSuffix = "startTime";

// Work time from begin to end in whole seconds: the calendar's when there is
// one, else the plain difference.
double GetWorkSeconds(const domain::Calendar* calendar, const date::Date& begin, const date::Date& end)
{
    const date::TimeDuration duration
        = calendar != nullptr ? calendar->GetWorkTimeBetween(begin, end) : end - begin;
    return static_cast<double>(duration.GetTotalSeconds());
}

} // namespace

std::unique_ptr<Report::Row> Report::Evaluate()
{
    if (crosstab()) {
        CheckCrosstab();
    }
    m_columnIndex.clear();
    // A column name listed twice ends up with its last position, since the later assignment
    // replaces the earlier one.
    for (std::size_t i = 0; i < columns().size(); ++i) {
        m_columnIndex[columns()[i]] = i;
    }
    // GetCellValue indexes the readers by column position without a check, so they must match the
    // columns before any row is collected.
    UpdateColumnReaders();
    // Also sets the property names that CollectSplitRows reads, hence before the collecting.
    const date::Interval interval = GetDateGroupInterval();
    auto result = std::make_unique<Row>(nullptr);
    CollectRows(GetProject(), interval, *result);

    if (!groupBy().empty()) {
        Groups groups;
        CollectGroups(*result, groups);
        // Intervals that no row falls into become groups as well, so that the time line has no
        // gaps.
        MakeEmptyGroups(interval, groups);
        // The collected root goes with every data row that grouping left under it.
        result = crosstab() ? GroupCrosstab(groups) : GroupRows(groups);
    }
    if (!crosstab()) {
        // Sorted by the last name first: the sort is stable, so each later pass keeps the order of
        // the former among equal cells. For the names A, B the rows are sorted by B, then by A,
        // and end up ordered by A with ties in the order of B.
        for (auto name = sortBy().rbegin(); name != sortBy().rend(); ++name) {
            const auto position = m_columnIndex.find(*name);
            // A sort name that is no column is passed over.
            if (position != m_columnIndex.end()) {
                result->Sort(position->second, GetSortOrder(*name) != DESCENDING);
            }
        }
    }
    return result;
}

void Report::UpdateColumnReaders()
{
    const auto sameName = [](const ReportColumnReader& reader, const std::string& name) {
        return reader.GetName() == name;
    };
    // With both ends given, std::equal also compares the lengths, so an added or dropped column
    // rebuilds the readers just as a renamed or moved one does.
    if (std::equal(
            m_columnReaders.begin(), m_columnReaders.end(), columns().begin(), columns().end(), sameName)) {
        return;
    }
    m_columnReaders.clear();
    for (const std::string& name : columns()) {
        m_columnReaders.emplace_back(name);
    }
}

domain::Value Report::GetCellValue(const domain::Object& object, std::size_t column)
{
    return m_columnReaders[column].Read(object);
}

// Visits the object before its children, so rows come out in tree order. An object that does not
// match yields no row, but its children are still visited and their rows go to the nearest row
// above.
void Report::CollectRows(const domain::Object& object, date::Interval interval, Row& parent)
{
    Row* childParent = &parent;
    // The class id is compared for equality, not with IsKindOf, so an object that reports another
    // id is left out even if it is of a derived kind.
    const bool matches = object.GetClassId() == classId() && !object.IsInvisible()
        && (filter() == nullptr || filter()->IsPresent(object));
    if (matches) {
        if (interval == date::Interval::Invalid) {
            // Owned by the parent row.
            Row* row = new Row(&parent);
            row->values.reserve(columns().size());
            for (std::size_t i = 0; i < columns().size(); ++i) {
                row->values.push_back(GetCellValue(object, i));
            }
            // Rows nest only in an ungrouped report. With grouping they all stay directly under
            // the root, since the groups supply the levels.
            if (useHierarchy() && groupBy().empty()) {
                childParent = row;
            }
        } else {
            CollectSplitRows(object, interval, parent);
        }
    }
    for (const domain::Object* child : object.children()) {
        CollectRows(*child, interval, *childParent);
    }
}

void Report::CollectSplitRows(const domain::Object& object, date::Interval interval, Row& parent)
{
    const date::Date start = object.GetProperty<date::Date>(m_startTimeName, date::Date());
    const date::Date finish = object.GetProperty<date::Date>(m_finishTimeName, date::Date());
    const auto* calendar = dynamic_cast<const domain::Calendar*>(
        object.GetProperty<serialization::StateObject*>(m_calendarName, nullptr));
    // Without both dates there is nothing to split, and the object yields no row at all.
    if (!start.IsValid() || !finish.IsValid()) {
        return;
    }
    const std::vector<date::Date> boundaries
        = MakeIntervalBoundaries(object.GetProject().firstDayOfWeek(), start, finish, interval);
    const double total = GetWorkSeconds(calendar, start, finish);

    // The cells are read once and scaled for each interval. The start column stays empty here
    // because each row puts its own boundary there.
    std::vector<domain::Value> cells;
    cells.reserve(columns().size());
    for (std::size_t i = 0; i < columns().size(); ++i) {
        cells.push_back(columns()[i] == m_startTimeName ? domain::Value() : GetCellValue(object, i));
    }
    // Each pair of neighbouring boundaries makes one row, so 4 boundaries make 3 rows. Writing k +
    // 1 on the left keeps an empty list from wrapping the unsigned size around.
    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
        // The interval is cut to the object's own time before its work is measured. With 40 hours
        // of work in total and 10 of them in this interval, the fraction is 0.25, and the other
        // cells are multiplied by that.
        const date::Date lo = std::max(boundaries[k], start);
        const date::Date hi = std::min(boundaries[k + 1], finish);
        // Without any work time the whole amount goes to the first interval.
        const double fraction = total != 0.0 ? GetWorkSeconds(calendar, lo, hi) / total : (k == 0 ? 1.0 : 0.0);
        // Owned by the parent row.
        Row* row = new Row(&parent);
        row->values.reserve(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // The start cell takes the uncut boundary rather than lo, so it names the interval
            // even where the object begins inside it.
            row->values.push_back(
                columns()[i] == m_startTimeName ? domain::Value(boundaries[k]) : Multiply(cells[i], fraction));
        }
    }
}

// The first key with the suffix decides, and later ones are not looked at. A key "plan.startTime"
// gives the prefix "plan." and with it "plan.finishTime" and "plan.calendar"; a bare "startTime"
// gives an empty prefix. Invalid means that objects are not split.
date::Interval Report::GetDateGroupInterval()
{
    for (const auto& [column, intervals] : groupIntervals()) {
        if (!column.ends_with(StartTimeSuffix)) {
            continue;
        }
        const std::string prefix = column.substr(0, column.size() - StartTimeSuffix.size());
        m_startTimeName = prefix + "startTime";
        m_finishTimeName = prefix + "finishTime";
        m_calendarName = prefix + "calendar";
        // Only a single text is an interval name. A list of several boundaries leaves the rows
        // whole, and GetGroupBucket sorts them in later.
        if (intervals.size() == 1) {
            if (const auto* name = std::get_if<std::string>(&intervals.front())) {
                return ParseIntervalName(*name);
            }
        }
        return date::Interval::Invalid;
    }
    return date::Interval::Invalid;
}

// The lower and upper bound of the group a cell falls into, or nothing when it falls into none.
std::optional<std::pair<domain::Value, domain::Value>> Report::GetGroupBucket(
    const std::string& column, const domain::Value& cell) const
{
    const auto entry = groupIntervals().find(column);
    if (entry == groupIntervals().end()) {
        // Without intervals for the column each distinct value is a group of its own.
        return std::pair(cell, cell);
    }
    const std::vector<domain::Value>& intervals = entry->second;

    const double* number = std::get_if<double>(&cell);
    const auto* quantity = std::get_if<domain::Quantity>(&cell);
    if (number != nullptr || quantity != nullptr) {
        std::vector<double> breakPoints;
        bool continueLastStep = false;
        // The numbers before "..." are the break points, and whatever follows it is ignored. Any
        // other entry that is not a double makes std::get throw.
        for (const domain::Value& value : intervals) {
            if (const auto* text = std::get_if<std::string>(&value); text != nullptr && *text == "...") {
                continueLastStep = true;
                break;
            }
            breakPoints.push_back(std::get<double>(value));
        }
        // A quantity is placed by its amount alone, and the bounds come back as plain doubles.
        const auto bucket = utils::FindNumericBucket(
            breakPoints, number != nullptr ? *number : quantity->GetAmount(), continueLastStep);
        if (!bucket) {
            return std::nullopt;
        }
        return std::pair(domain::Value(bucket->first), domain::Value(bucket->second));
    }
    if (intervals.size() == 1) {
        return FindBucket(GetProject().firstDayOfWeek())(cell, intervals.front());
    }
    if (intervals.empty()) {
        return std::nullopt;
    }
    // Needs the boundaries in ascending order. With "F", "M", "T" the cell "H" finds "M" and gets
    // the group F to M. A cell equal to a boundary belongs to the group that starts there, so "M"
    // goes to M to T, while "B" lies before the first boundary and gets none.
    const auto after = std::upper_bound(intervals.begin(), intervals.end(), cell);
    if (after == intervals.begin()) {
        return std::nullopt;
    }
    if (after == intervals.end()) {
        // At or after the last boundary: the open group that starts there.
        return std::pair(intervals.back(), domain::Value());
    }
    return std::pair(*(after - 1), *after);
}

std::vector<domain::Value> Report::GetGroupKey(const Row& row) const
{
    std::vector<domain::Value> key;
    for (const std::string& name : groupBy()) {
        const auto position = m_columnIndex.find(name);
        if (position == m_columnIndex.end() || position->second >= row.values.size()) {
            continue;
        }
        auto bucket = GetGroupBucket(name, row.values[position->second]);
        if (!bucket) {
            // One cell without a bucket takes the row out of the grouping altogether, whatever its
            // other cells say.
            return {};
        }
        // The lower bound alone identifies the bucket. MakeEmptyGroups builds its keys from
        // interval starts in the same way.
        key.push_back(std::move(bucket->first));
    }
    return key;
}

// A row with an empty key joins no group, but its children are still tried. Within a group the
// rows keep the order of the tree.
void Report::CollectGroups(const Row& row, Groups& groups) const
{
    std::vector<domain::Value> key = GetGroupKey(row);
    if (!key.empty()) {
        groups[std::move(key)].push_back(&row);
    }
    for (const Row* child : row.children) {
        CollectGroups(*child, groups);
    }
}

void Report::MakeEmptyGroups(date::Interval interval, Groups& groups) const
{
    const domain::Project& project = GetProject();
    const Settings* settings = FindSettings(project);
    HL_ASSERT(settings);
    if (interval == date::Interval::Invalid) {
        return;
    }
    const date::Date start = project.startTime();
    const date::Date finish = project.finishTime();
    if (!start.IsValid() || !finish.IsValid()) {
        return;
    }
    std::vector<date::Date> boundaries = MakeIntervalBoundaries(project.firstDayOfWeek(), start, finish, interval);
    // The last boundary only ends the last interval and starts none.
    if (!boundaries.empty()) {
        boundaries.pop_back();
    }
    for (const date::Date& boundary : boundaries) {
        // try_emplace leaves a group that already has rows untouched.
        groups.try_emplace(std::vector<domain::Value> {domain::Value(boundary)});
    }
}

void Report::CollapseSingleRowGroups(Row& row) const
{
    // The root has no parent and is never merged with its only child.
    if (row.parent != nullptr && row.children.size() == 1) {
        Row* child = row.children.front();
        if (child->values == row.values) {
            // A copy, because SetParent takes each grandchild out of the list being walked.
            const std::vector<Row*> grandChildren = child->children;
            for (Row* grandChild : grandChildren) {
                grandChild->SetParent(&row);
            }
            // The destructor also takes the child out of this row's children, which leaves just
            // the grandchildren there for the loop below.
            delete child;
        }
    }
    for (Row* child : row.children) {
        CollapseSingleRowGroups(*child);
    }
}

} // namespace hl::presentation
