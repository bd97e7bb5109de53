/*
 * Evaluates reports over the sample project and checks the resulting tree of rows. A typical test
 * sets columns, groups, sort order and aggregates in transactions, calls Evaluate and reads the
 * cells by column position. The root row holds totals, or the heads of a crosstab; below it come
 * groups or data rows, depending on the grouping and the hierarchy and summary switches. Two
 * crosstab tests pass a hand-made map of groups to GroupCrosstab instead. The expected numbers
 * rest on the sample's two tasks, one of rock and one of fill, with a quantity of 5000 each.
 */
#include "ReportFixture.h"
#include "ReportTestHelpers.h"

#include "domain/Calendar.h"
#include "domain/Task.h"
#include "presentation/Exception.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hl;
using namespace hl::presentation;
using namespace hl::presentation::test;

namespace {

using Columns = Report::Columns;

double Number(const Value& value)
{
    // std::get throws for a cell that holds no number, so an empty cell fails the test instead of
    // reading as 0.
    return std::get<double>(value);
}

struct ReportEvaluation : ReportFixture {
    // Creates and names the task in one transaction. With the default density the quantity equals
    // the length between the stations: 0 to 100 gives 100, and the totals expected below count on
    // that.
    domain::Task* AddTask(const std::string& name, domain::Material& material, double from, double to,
        double density = 1.0)
    {
        domain::Task* task = nullptr;
        Edit([&] {
            task = domain::test::AddSampleTask(project, material, *sample.sectionA, from, to, density);
            task->SetName(name);
        });
        return task;
    }

    // Rows split by the month of their start, quantities summed.
    void SplitByMonth(const Columns& columns)
    {
        // The lists come before the interval and the aggregate, because a changed list drops the
        // settings of names that leave it.
        SetList("columns", columns);
        SetList("groupBy", {"startTime"});
        SetValue("onlySummaries", false);
        Edit([&] {
            report->SetGroupIntervals("startTime", {Text("MONTH")});
            report->SetAggregate("quantity", Report::SUM);
        });
    }

    std::vector<std::string> Names(const Report::Row& row, std::size_t column = 0)
    {
        std::vector<std::string> names;
        for (const Report::Row* child : row.children) {
            const Value& value = child->GetValue(column);
            // A cell without text becomes "?", so the result keeps one entry for each child and a
            // wrong kind shows up in the comparison.
            names.push_back(std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "?");
        }
        return names;
    }
};

TEST_F(ReportEvaluation, UngroupedRowsFollowTheObjectTree)
{
    Edit([&] {
        sample.cutTask->SetName("Cut");
        sample.fillTask->SetName("Fill");
    });
    SetList("columns", {"name", "quantity", "noSuchProperty", "material.name"});
    const auto root = Evaluate();
    EXPECT_TRUE(root->values.empty());
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(Names(*root), (std::vector<std::string> {"Cut", "Fill"}));
    const Report::Row& cut = *root->children[0];
    // Each name in the column list gets its cell, even the unknown one, so positions in the row
    // match positions in the list. "material.name" goes through the task's material to that
    // object's name.
    ASSERT_EQ(cut.values.size(), 4u);
    EXPECT_EQ(Number(cut.values[1]), 5000.0);
    EXPECT_EQ(cut.values[2], Value()) << "a name that resolves to nothing gives an empty cell";
    EXPECT_EQ(cut.values[3], Value(sample.rock->GetName()));
}

TEST_F(ReportEvaluation, TheFilterDropsRowsItRejects)
{
    Edit([&] {
        sample.cutTask->SetName("Cut");
        sample.fillTask->SetName("Fill");
    });
    SetList("columns", {"name"});
    Filter* filter = nullptr;
    // Creating the filter, picking the task and giving the filter to the report form one
    // transaction.
    Edit([&] {
        filter = serialization::Create<Filter>(static_cast<domain::Object*>(&settings));
        // Without a criterion only the picked task passes.
        filter->GetOrCreateFilterForClass(domain::Task::ClassId())->SetCherry(*sample.fillTask, true);
        ASSERT_TRUE(report->GetProperty("filter")->SetValue(std::any(filter)));
    });
    EXPECT_EQ(report->filter(), filter);
    const auto root = Evaluate();
    EXPECT_EQ(Names(*root), std::vector<std::string> {"Fill"});
}

TEST_F(ReportEvaluation, TheProjectItselfIsARowOfItsClass)
{
    // The project is the top of the object tree, so it must be found as a row itself and not just
    // searched for objects below it.
    SetValue("classId", domain::Project::ClassId());
    SetList("columns", {"name"});
    const auto root = Evaluate();
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_TRUE(root->children[0]->children.empty());
}

TEST_F(ReportEvaluation, GroupsAggregateAndSort)
{
    AddTask("Small cut", *sample.rock, 0, 100);
    // The names settle the expected order: Fill sorts before Rock.
    Edit([&] {
        sample.rock->SetName("Rock");
        sample.fill->SetName("Fill");
    });
    SetList("columns", {"material", "quantity", "name"});
    SetList("groupBy", {"material"});
    SetList("sortBy", {"material"});
    // The name column gets no aggregate. Its cell in a group row keeps a value only if the rows of
    // the group agree on it.
    Edit([&] { report->SetAggregate("quantity", Report::SUM); });

    auto root = Evaluate();
    ASSERT_EQ(root->children.size(), 2u);
    // 5000 for each sample task plus 100 for the small cut.
    EXPECT_EQ(Number(root->values[1]), 10100.0) << "the root holds the grand total";
    const Report::Row& fill = *root->children[0];
    const Report::Row& rock = *root->children[1];
    EXPECT_EQ(fill.values[0], Value(static_cast<domain::Object*>(sample.fill)));
    // 5000 of the cut task plus 100 of the small cut, both of rock.
    EXPECT_EQ(Number(rock.values[1]), 5100.0);
    EXPECT_EQ(rock.values[2], Value()) << "differing names empty the group cell";
    EXPECT_TRUE(rock.children.empty()) << "only summaries";

    SetValue("onlySummaries", false);
    root = Evaluate();
    ASSERT_EQ(root->children.size(), 2u);
    // The cut task and the small cut, which the summaries alone left out.
    EXPECT_EQ(root->children[1]->children.size(), 2u);

    // The material is both group and sort column, so its order turns the groups around.
    Edit([&] { report->SetSortOrder("material", Report::DESCENDING); });
    root = Evaluate();
    EXPECT_EQ(root->children[0]->values[0], Value(static_cast<domain::Object*>(sample.rock)));
}

TEST_F(ReportEvaluation, SortsByTheFirstNameThenTheNext)
{
    AddTask("B", *sample.rock, 0, 10);
    AddTask("A", *sample.rock, 0, 10);
    AddTask("C", *sample.rock, 0, 20);
    Edit([&] {
        sample.cutTask->SetName("Z");
        sample.fillTask->SetName("Y");
    });
    SetList("columns", {"name", "quantity"});
    // Quantity decides first, descending: the two sample tasks with 5000, then C with 20, then A
    // and B with 10. The name that is no column is passed over, and the task name, ascending by
    // default, settles the ties: Y before Z and A before B.
    SetList("sortBy", {"quantity", "notAColumn", "name"});
    Edit([&] { report->SetSortOrder("quantity", Report::DESCENDING); });
    const auto root = Evaluate();
    EXPECT_EQ(Names(*root), (std::vector<std::string> {"Y", "Z", "C", "A", "B"}));
}

TEST_F(ReportEvaluation, NumberBreakPointsGroupAndUngroupedRowsDrop)
{
    AddTask("Small", *sample.rock, 0, 50);
    SetList("columns", {"quantity", "name"});
    SetList("groupBy", {"quantity"});
    Edit([&] {
        // "..." continues with the step between the last two numbers. 1000 - 100 = 900 gives 100,
        // 1000, 1900, 2800, 3700, 4600, 5500 and so on; the text after it has no effect.
        report->SetGroupIntervals("quantity", {Value(100.0), Value(1000.0), Text("..."), Text("ignored")});
        report->SetAggregate("name", Report::COUNT);
    });
    const auto root = Evaluate();
    // 50 lies below the first break point; both 5000s fall into [4600, 5500].
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(Number(root->children[0]->values[0]), 4600.0) << "a group row shows its group";
    EXPECT_EQ(Number(root->children[0]->values[1]), 2.0);
    // The task that fits no group is missing from the grand total too: 2, not 3.
    EXPECT_EQ(Number(root->values[1]), 2.0);
}

TEST_F(ReportEvaluation, TextBoundariesWithAnOpenLastGroup)
{
    AddTask("Beta", *sample.rock, 0, 10);
    AddTask("Alpha", *sample.rock, 0, 10);
    AddTask("Zulu", *sample.rock, 0, 10);
    AddTask("Mike", *sample.rock, 0, 10);
    Edit([&] {
        sample.cutTask->SetName("0 before all");
        sample.fillTask->SetName("Charlie");
    });
    SetList("columns", {"name"});
    SetList("groupBy", {"name"});
    Edit([&] {
        // Without "..." the last boundary starts a group with no upper end. "0 before all" sorts
        // below "A" and belongs to no group, so the root counts 5 of the 6 tasks.
        report->SetGroupIntervals("name", {Text("A"), Text("M")});
        report->SetAggregate("name", Report::COUNT);
    });
    SetValue("onlySummaries", false);
    SetValue("useHierarchy", true);
    const auto root = Evaluate();
    // From A to M: Alpha, Beta, Charlie; at or after M the open group: Mike, Zulu.
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(Number(root->values[0]), 5.0);
    const Report::Row& first = *root->children[0];
    // The column has a count as its aggregate, yet in a group row the group's own boundary takes
    // the cell; the root has no group and shows the count.
    EXPECT_EQ(first.values[0], Text("A"));
    EXPECT_EQ(first.children.size(), 3u);
    EXPECT_EQ(root->children[1]->values[0], Text("M"));
    EXPECT_EQ(root->children[1]->children.size(), 2u);
}

TEST_F(ReportEvaluation, MonthSplitAddsUpToTheTaskAndFillsEmptyMonths)
{
    domain::Task* task = sample.cutTask;
    Edit([&] {
        task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 20, 7)));
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(120.0)));
        sample.fillTask->Destroy();
        // The project's span sets the range of the groups: March 10 to June 20 gives four months,
        // although the task touches only two of them.
        ASSERT_TRUE(project.GetProperty("autoFinishTime")->SetValue(std::any(false)));
        ASSERT_TRUE(project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 3, 10))));
        ASSERT_TRUE(project.GetProperty("finishTime")->SetValue(std::any(date::Date(2024, 6, 20))));
    });
    const date::Date start = task->startTime();
    const date::Date finish = task->finishTime();
    // The split needs a task that crosses the end of May. 120 hours by the clock from May 20,
    // 07:00 would end on May 25, so this holds only while the duration counts work time.
    ASSERT_EQ(start.GetMonth(), 5);
    ASSERT_EQ(finish.GetMonth(), 6);

    SplitByMonth({"startTime", "quantity", "quantity_u", "finishTime"});
    const auto root = Evaluate();
    ASSERT_EQ(root->children.size(), 4u) << "March, April, May and June";
    const Value months[] = {DateValue(2024, 3, 1), DateValue(2024, 4, 1), DateValue(2024, 5, 1), DateValue(2024, 6, 1)};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(root->children[i]->values[0], months[i]) << i;
    }
    EXPECT_TRUE(root->children[0]->children.empty());
    EXPECT_EQ(root->children[0]->values[1], Value()) << "an empty month has empty cells";
    ASSERT_EQ(root->children[2]->children.size(), 1u);
    ASSERT_EQ(root->children[3]->children.size(), 1u);
    const Report::Row& may = *root->children[2]->children[0];
    const Report::Row& june = *root->children[3]->children[0];
    // A split row shows the start of its month in the grouped column, not the task's own start on
    // May 20.
    EXPECT_EQ(may.values[0], DateValue(2024, 5, 1));
    EXPECT_EQ(june.values[0], DateValue(2024, 6, 1));
    EXPECT_EQ(may.values[3], Value(finish)) << "other dates are copied";

    const auto* calendar = dynamic_cast<const domain::Calendar*>(task->GetProperty<serialization::StateObject*>(
        "calendar", nullptr));
    // Measures by the task's calendar if it has one, else by the clock. The result is a double so
    // that the share below keeps its fraction.
    const auto seconds = [&](const date::Date& a, const date::Date& b) {
        return static_cast<double>(
            (calendar != nullptr ? calendar->GetWorkTimeBetween(a, b) : b - a).GetTotalSeconds());
    };
    // May's part is the work time from the start to June 1 divided by the work time of the whole
    // task.
    const double share = seconds(start, date::Date(2024, 6, 1)) / seconds(start, finish);
    EXPECT_NEAR(Number(may.values[1]), 5000.0 * share, 1e-6);
    // The parts must add up to the task's quantity, so that nothing is lost or counted twice at
    // the month's end; the tolerance allows for rounding.
    EXPECT_NEAR(Number(may.values[1]) + Number(june.values[1]), 5000.0, 1e-6);
    // The cells of this column are quantities rather than plain numbers and must be split in the
    // same way.
    const auto& mayQuantity = std::get<domain::Quantity>(may.values[2]);
    const auto& juneQuantity = std::get<domain::Quantity>(june.values[2]);
    EXPECT_NEAR(mayQuantity.GetAmount() + juneQuantity.GetAmount(), 5000.0, 1e-6);
    EXPECT_NEAR(Number(root->values[1]), 5000.0, 1e-6);
}

TEST_F(ReportEvaluation, ZeroWorkTimeGivesTheWholeAmountToTheFirstInterval)
{
    domain::Task* task = sample.cutTask;
    // Start and finish coincide, so a share by work time would be 0 / 0, which is NaN in floating
    // point and would spread into every total.
    Edit([&] {
        // A milestone at a month's end: no work time between start and finish.
        task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 31, 23)));
        task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromSeconds(0)));
        sample.fillTask->Destroy();
    });
    SplitByMonth({"startTime", "quantity"});
    const auto root = Evaluate();
    double total = 0.0;
    // Adds up the rows of all months, so an amount that is missing or given twice shows in the
    // total. Months without rows add nothing.
    for (const Report::Row* month : root->children) {
        for (const Report::Row* row : month->children) {
            ASSERT_FALSE(std::isnan(Number(row->values[1])));
            total += Number(row->values[1]);
        }
    }
    EXPECT_DOUBLE_EQ(total, 5000.0);
}

TEST_F(ReportEvaluation, WeightedAverageNeedsTheWeightFirst)
{
    // (weight 1, station 10) and (weight 3, station 20), one material.
    AddTask("A", *sample.fill, 10, 11);
    AddTask("B", *sample.fill, 20, 23);
    // The sample tasks go, so that just the two added ones enter the average.
    Edit([&] { sample.fillTask->Destroy(); sample.cutTask->Destroy(); });
    SetList("columns", {"material", "quantity", "startStation"});
    SetList("groupBy", {"material"});
    Edit([&] {
        report->SetAggregate("quantity", Report::SUM);
        report->SetAggregate("startStation", Report::AVERAGE);
        report->SetAggregateWeightColumn("startStation", "quantity");
    });
    auto root = Evaluate();
    ASSERT_EQ(root->children.size(), 1u);
    // (1 * 10 + 3 * 20) / (1 + 3) = 17.5, where the plain mean would be 15. With a single group
    // the root gives the same.
    EXPECT_DOUBLE_EQ(Number(root->children[0]->values[2]), 17.5);
    EXPECT_DOUBLE_EQ(Number(root->values[2]), 17.5);

    // The weight column must stand to the left of the column it weighs. A weight to the right, the
    // column itself and an unknown name are all accepted by the setter and fail only when the
    // report is evaluated.
    SetList("columns", {"material", "startStation", "quantity"});
    Edit([&] { report->SetAggregateWeightColumn("startStation", "quantity"); });
    EXPECT_EQ(CodeOfException<Exception>([&] { Evaluate(); }), ExceptionCode::INVALID_WEIGHT_COLUMN);
    Edit([&] { report->SetAggregateWeightColumn("startStation", "startStation"); });
    EXPECT_EQ(CodeOfException<Exception>([&] { Evaluate(); }), ExceptionCode::INVALID_WEIGHT_COLUMN);
    Edit([&] { report->SetAggregateWeightColumn("startStation", "notAColumn"); });
    EXPECT_EQ(CodeOfException<Exception>([&] { Evaluate(); }), ExceptionCode::INVALID_WEIGHT_COLUMN);
}

TEST_F(ReportEvaluation, CrosstabCellsAndTotals)
{
    // Station 10 under name A, 20 and 30 under name B.
    AddTask("A", *sample.fill, 10, 11);
    AddTask("B", *sample.fill, 20, 21);
    AddTask("B", *sample.fill, 30, 31);
    Edit([&] { sample.fillTask->Destroy(); sample.cutTask->Destroy(); });
    // In a crosstab the first column heads the rows, the values of the second become columns, and
    // the third fills the cells through its aggregate.
    SetList("columns", {"material", "name", "startStation"});
    SetList("groupBy", {"material", "name"});
    SetList("sortBy", {"startStation"});
    SetValue("crosstab", true);
    SetValue("grandTotals", true);
    Edit([&] { report->SetAggregate("startStation", Report::AVERAGE); });
    const auto root = Evaluate();
    // The root carries the heads: an empty corner, the two names and an empty head above the
    // totals.
    EXPECT_EQ(root->values, (std::vector<Value> {Value(), Text("A"), Text("B"), Value()}));
    ASSERT_EQ(root->children.size(), 2u);
    const Report::Row& row = *root->children[0];
    // 25 is the mean of 20 and 30. The row total of 20 is the mean of all three stations; the mean
    // of the cells 10 and 25 would be 17.5, so totals must be formed from the data rows.
    EXPECT_EQ(row.values, (std::vector<Value> {Value(static_cast<domain::Object*>(sample.fill)), Value(10.0),
                              Value(25.0), Value(20.0)}));
    const Report::Row& totals = *root->children[1];
    // The totals row ends after the last name and has no cell where it would meet the totals
    // column.
    EXPECT_EQ(totals.values, (std::vector<Value> {Value(), Value(10.0), Value(25.0)}));

    SetValue("grandTotals", false);
    const auto plain = Evaluate();
    // Without grand totals both the last column and the last row disappear.
    EXPECT_EQ(plain->values.size(), 3u);
    ASSERT_EQ(plain->children.size(), 1u);
    EXPECT_EQ(plain->children[0]->values.size(), 3u);
}

TEST_F(ReportEvaluation, CrosstabNeedsThreeColumnsTwoGroupsAndAnAggregate)
{
    SetValue("crosstab", true);
    // Evaluates with the settings of the moment. Each step below breaks one condition while the
    // other two hold.
    const auto invalid = [&] { return CodeOfException<Exception>([&] { Evaluate(); }); };
    SetList("columns", {"material", "name", "startStation", "quantity"});
    SetList("groupBy", {"material", "name"});
    Edit([&] { report->SetAggregate("startStation", Report::SUM); });
    EXPECT_EQ(invalid(), ExceptionCode::INVALID_CROSSTAB);
    // The aggregated column stays in the list, so its aggregate survives the change and only the
    // number of groups is wrong.
    SetList("columns", {"material", "name", "startStation"});
    SetList("groupBy", {"material"});
    EXPECT_EQ(invalid(), ExceptionCode::INVALID_CROSSTAB);
    SetList("groupBy", {"material", "name"});
    Edit([&] { report->SetAggregate("startStation", Report::NONE); });
    EXPECT_EQ(invalid(), ExceptionCode::INVALID_CROSSTAB);
}

TEST_F(ReportEvaluation, CrosstabPositionsAgreeWithItsOrder)
{
    // A NaN key takes every number key of the groups map as its equal;
    // its table row must still be found.
    SetList("columns", {"startStation", "name", "quantity"});
    SetList("groupBy", {"startStation", "name"});
    SetValue("crosstab", true);
    Edit([&] { report->SetAggregate("quantity", Report::SUM); });
    // The groups hold just the address of this row, so it must live until GroupCrosstab has
    // returned.
    Report::Row data(nullptr);
    data.values = {Value(std::nan("")), Text("A"), Value(4.0)};
    Report::Groups groups;
    groups[{Value(std::nan("")), Text("A")}].push_back(&data);
    groups[{Value(std::nan("")), Text("B")}].push_back(&data);
    std::unique_ptr<Report::Row> root;
    // NaN is unequal even to itself, so a search with == would never find the row. The position
    // has to come from the same ordering that the map uses.
    ASSERT_NO_THROW(root = report->GroupCrosstab(groups));
    ASSERT_EQ(root->children.size(), 1u);
    // The NaN as row head, then the cells for A and B.
    EXPECT_EQ(root->children[0]->values.size(), 3u);
    EXPECT_EQ(root->children[0]->values[1], Value(4.0));
}

TEST_F(ReportEvaluation, SingleRowGroupsCollapseWithoutHierarchy)
{
    SetList("columns", {"material", "quantity"});
    SetList("groupBy", {"material"});
    SetValue("onlySummaries", false);
    SetValue("useHierarchy", false);
    auto root = Evaluate();
    ASSERT_EQ(root->children.size(), 2u);
    // Each material has one task here, so a group row and its only data row show the same cells,
    // and one of them is enough.
    EXPECT_TRUE(root->children[0]->children.empty());
    EXPECT_TRUE(root->children[1]->children.empty());

    SetValue("useHierarchy", true);
    root = Evaluate();
    EXPECT_EQ(root->children[0]->children.size(), 1u);

    // A count differs from the data row's value: both rows stay.
    SetValue("useHierarchy", false);
    Edit([&] { report->SetAggregate("quantity", Report::COUNT); });
    root = Evaluate();
    // The group row now shows 1 and its data row 5000, so neither can stand for the other.
    EXPECT_EQ(root->children[0]->children.size(), 1u);
}

TEST_F(ReportEvaluation, WithoutGroupsRowsNestAsTheirObjects)
{
    // Locations nest: the road holds its two sections.
    SetValue("classId", domain::Location::ClassId());
    SetList("columns", {"name"});
    auto root = Evaluate();
    std::size_t nested = 0;
    for (const Report::Row* row : root->children) {
        nested += row->children.size();
    }
    // Sums over all top rows, so the test does not depend on which of them holds the sections.
    EXPECT_GT(nested, 0u);

    // The switch is on in a new report; turned off, the same class comes out as a flat list.
    SetValue("useHierarchy", false);
    root = Evaluate();
    for (const Report::Row* row : root->children) {
        EXPECT_TRUE(row->children.empty());
    }
}

} // namespace

namespace {

TEST_F(ReportEvaluation, CrosstabWithoutColumnValuesHasNoTotalsRow)
{
    SetList("columns", {"startStation", "name", "quantity"});
    SetList("groupBy", {"startStation", "name"});
    SetValue("crosstab", true);
    SetValue("grandTotals", true);
    Edit([&] { report->SetAggregate("quantity", Report::COUNT); });
    // Only one-value keys, as empty date groups give them.
    Report::Groups groups;
    // operator[] inserts the key with an empty group. 2 goes in before 1 to show that the rows
    // follow the order of the keys.
    groups[{Value(2.0)}];
    groups[{Value(1.0)}];
    const auto root = report->GroupCrosstab(groups);
    // The row head and the totals column, with nothing between them because no key names a column
    // value.
    EXPECT_EQ(root->values.size(), 2u);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0]->values[0], Value(1.0));
    EXPECT_EQ(root->children[1]->values[0], Value(2.0));
}

TEST_F(ReportEvaluation, CountOfEmptyCellsStaysEmpty)
{
    SetList("columns", {"material", "noSuchProperty", "name"});
    SetList("groupBy", {"material"});
    Edit([&] {
        report->SetAggregate("noSuchProperty", Report::COUNT);
        report->SetAggregate("name", Report::COUNT);
    });
    const auto root = Evaluate();
    // No row has a value to count in this column, and the result is an empty cell rather than 0;
    // the two task names beside it give 2.
    EXPECT_EQ(root->values[1], Value());
    EXPECT_EQ(root->values[2], Value(2.0));
}

} // namespace
