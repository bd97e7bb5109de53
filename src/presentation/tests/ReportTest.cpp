/*
 * Checks how a report's settings depend on each other and how they survive cloning, saving and
 * reading. The column list leads: a name taken out of it also leaves the groups, the sort names
 * and the maps kept by column name, while groupBy and sortBy clear only their own map. The load
 * tests save the document, in part edit the saved text, and open it as a second document. Renamed
 * properties, companion columns and the values of absent fields therefore show on the restored
 * report, while the one in the fixture keeps its settings.
 */
#include "ReportFixture.h"
#include "ReportTestHelpers.h"

#include "domain/Task.h"
#include "presentation/ViewSettings.h"
#include "serialization/Exception.h"
#include "serialization/ObjectManager.h"
#include "serialization/StringConversion.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::presentation;
using namespace hl::presentation::test;

namespace {

using Columns = Report::Columns;

TEST_F(ReportFixture, NewReportDefaults)
{
    EXPECT_EQ(report->classId(), domain::Task::ClassId());
    EXPECT_TRUE(report->useHierarchy());
    EXPECT_TRUE(report->onlySummaries());
    EXPECT_FALSE(report->crosstab());
    EXPECT_FALSE(report->grandTotals());
    EXPECT_TRUE(report->columns().empty());
    EXPECT_TRUE(report->aggregates().empty());
    EXPECT_TRUE(report->groupIntervals().empty());
    // The view settings come into being with the report and are its child, so code that uses a new
    // report finds them in place.
    ASSERT_NE(report->viewSettings(), nullptr);
    EXPECT_EQ(report->viewSettings()->GetClassId(), ViewSettings::ClassId());
    EXPECT_EQ(report->viewSettings()->parent(), report);
    EXPECT_EQ(report->GetClassName(), std::string("hl::presentation::Report"));
    EXPECT_EQ(Report::ClassId(), serialization::ParseUuid("9d811322-9cdf-4d58-a973-a801a6d086a7"));
    EXPECT_TRUE(report->IsKindOf(domain::Object::ClassId()));
    EXPECT_FALSE(report->IsKindOf(ViewSettings::ClassId()));
    // A name without an entry reads as no aggregate, ascending order and no weight, so callers
    // need not look for the entry first.
    EXPECT_EQ(report->GetAggregate("x"), Report::NONE);
    EXPECT_EQ(report->GetSortOrder("x"), Report::ASCENDING);
    EXPECT_EQ(report->GetAggregateWeightColumn("x"), "");
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(ReportFixture, RemovingAColumnTakesItOutOfEverySetting)
{
    // The quantity column is used in every setting, both as a key and as the weight of another
    // column, so that its removal has to reach all these places.
    SetList("columns", {"name", "quantity", "duration"});
    SetList("groupBy", {"quantity", "name"});
    SetList("sortBy", {"quantity", "name"});
    Edit([&] {
        report->SetGroupIntervals("quantity", {Value(100.0)});
        report->SetSortOrder("quantity", Report::DESCENDING);
        report->SetAggregate("quantity", Report::AVERAGE);
        report->SetAggregateWeightColumn("quantity", "duration");
        report->SetAggregate("duration", Report::AVERAGE);
        report->SetAggregateWeightColumn("duration", "quantity");
    });
    int signals = 0;
    // Connected after the setup, so it counts only what the next step sends. The aggregates do
    // change in that step, but without a signal of their own.
    report->GetProperty("aggregates")->GetChangedSignal().Connect(*report, [&] { ++signals; });
    SetList("columns", {"name", "duration"});

    EXPECT_EQ(report->groupBy(), Columns {"name"});
    EXPECT_EQ(report->sortBy(), Columns {"name"});
    EXPECT_TRUE(report->groupIntervals().empty());
    EXPECT_TRUE(report->sortOrders().empty());
    // The removed column's aggregate is gone; the one of the duration stays because its own column
    // does.
    EXPECT_EQ(report->aggregates(), (Report::Aggregates {{"duration", Report::AVERAGE}}));
    // The aggregate that the removed column weighed stays, unweighted.
    EXPECT_TRUE(report->aggregateWeightColumns().empty());
    EXPECT_EQ(signals, 0) << "only the columns announce their change";
}

TEST_F(ReportFixture, ReorderingColumnsKeepsSettingsAndClearingRemovesThem)
{
    SetList("columns", {"name", "quantity"});
    SetList("groupBy", {"name"});
    Edit([&] {
        report->SetAggregate("quantity", Report::SUM);
        report->SetGroupIntervals("name", {Text("A"), Text("M")});
    });
    // The same names in another order. Settings belong to names and not to positions, so nothing
    // may be dropped.
    SetList("columns", {"quantity", "name"});
    EXPECT_EQ(report->groupBy(), Columns {"name"});
    EXPECT_EQ(report->GetAggregate("quantity"), Report::SUM);
    EXPECT_EQ(report->groupIntervals().size(), 1u);

    // Clearing has the same effect on the other settings as removing each column.
    Edit([&] { report->ClearColumns(); });
    EXPECT_TRUE(report->columns().empty());
    EXPECT_TRUE(report->groupBy().empty());
    EXPECT_TRUE(report->aggregates().empty());
    EXPECT_TRUE(report->groupIntervals().empty());
}

TEST_F(ReportFixture, StoppingToGroupOrSortDropsOnlyItsOwnEntry)
{
    SetList("columns", {"name", "quantity"});
    SetList("groupBy", {"quantity"});
    SetList("sortBy", {"quantity"});
    Edit([&] {
        report->SetGroupIntervals("quantity", {Value(10.0)});
        report->SetSortOrder("quantity", Report::DESCENDING);
        report->SetAggregate("quantity", Report::SUM);
        report->SetAggregateWeightColumn("quantity", "name");
    });
    // An empty group list takes the intervals along. Sort order, aggregate and weight do not
    // depend on grouping and stay.
    SetList("groupBy", {});
    EXPECT_TRUE(report->groupIntervals().empty());
    EXPECT_EQ(report->GetSortOrder("quantity"), Report::DESCENDING);
    EXPECT_EQ(report->GetAggregate("quantity"), Report::SUM);
    EXPECT_EQ(report->GetAggregateWeightColumn("quantity"), "name");
    // The sort order goes with the sort names, while the aggregate still has its column.
    SetList("sortBy", {});
    EXPECT_TRUE(report->sortOrders().empty());
    EXPECT_EQ(report->GetAggregate("quantity"), Report::SUM);
}

TEST_F(ReportFixture, MapSettersStoreRemoveAndNeedATransaction)
{
    // None of these names is a column: the setters store what they get without checking it against
    // the list, and a weight may be set before its aggregate.
    Edit([&] {
        report->SetSortOrder("a", Report::ASCENDING);
        report->SetGroupIntervals("b", {});
        report->SetAggregateWeightColumn("c", "d");
        report->SetAggregate("c", Report::COUNT);
    });
    EXPECT_EQ(report->sortOrders().count("a"), 1u) << "ascending is an explicit entry";
    // An empty list of intervals is stored as an entry and does not remove one.
    ASSERT_EQ(report->groupIntervals().count("b"), 1u);
    EXPECT_TRUE(report->groupIntervals().at("b").empty());
    // An empty weight name and NONE work as removal: the entry is erased, not stored with an empty
    // meaning.
    Edit([&] {
        report->SetAggregateWeightColumn("c", "");
        report->SetAggregate("c", Report::NONE);
    });
    EXPECT_TRUE(report->aggregateWeightColumns().empty());
    EXPECT_TRUE(report->aggregates().empty());

    // Even a call that changes nothing announces the change.
    EXPECT_EQ(FailureText([&] { report->SetAggregate("x", Report::NONE); }),
        "no active transaction during NotifyChange");
    // The maps are read-only through their properties.
    Edit([&] {
        EXPECT_FALSE(report->GetProperty("aggregates")->SetValue(
            std::any(Report::Aggregates {{"x", Report::SUM}})));
    });
    EXPECT_TRUE(report->aggregates().empty());
}

TEST_F(ReportFixture, ViewSettingsAreGuarded)
{
    ViewSettings* original = report->viewSettings();
    // A report cannot be without view settings: null raises an exception, and the former object
    // stays in place.
    EXPECT_EQ(CodeOfException<domain::Exception>([&] {
        Edit([&] { report->GetProperty("viewSettings")->SetValue(std::any(static_cast<ViewSettings*>(nullptr))); });
    }),
        domain::ExceptionCode::IS_NULL);
    EXPECT_EQ(report->viewSettings(), original);
    // View settings that a report uses refuse to be destroyed. Once they are replaced, the same
    // object can go, as shown further down.
    EXPECT_EQ(CodeOfException<serialization::Exception>([&] { Edit([&] { original->Destroy(); }); }),
        serialization::ExceptionCode::Indestructible);

    ViewSettings* replacement = nullptr;
    Edit([&] {
        // Created below the settings root at first; setting the property moves them below the
        // report.
        replacement = serialization::Create<ViewSettings>(static_cast<domain::Object*>(&settings));
        ASSERT_TRUE(report->GetProperty("viewSettings")->SetValue(std::any(replacement)));
    });
    EXPECT_EQ(report->viewSettings(), replacement);
    EXPECT_EQ(replacement->parent(), report);
    EXPECT_EQ(original->parent(), report) << "the former view settings stay where they are";
    Edit([&] { original->Destroy(); });
    EXPECT_NO_THROW(document->CheckObjects());

    // Destroying the report takes its view settings along.
    Edit([&] { report->Destroy(); });
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(ReportFixture, CloneCopiesEverySettingAndItsOwnViewSettings)
{
    SetList("columns", {"name", "quantity"});
    SetList("groupBy", {"name"});
    SetValue("grandTotals", true);
    SetValue("crosstab", true);
    Edit([&] {
        report->SetAggregate("quantity", Report::SUM);
        report->SetGroupIntervals("name", {Text("A"), Text("M")});
    });
    Report* copy = nullptr;
    // The cast holds because a clone has the class of its source.
    Edit([&] { copy = static_cast<Report*>(report->Clone()); });
    EXPECT_EQ(copy->columns(), report->columns());
    EXPECT_EQ(copy->groupBy(), report->groupBy());
    EXPECT_EQ(copy->aggregates(), report->aggregates());
    EXPECT_EQ(copy->groupIntervals(), report->groupIntervals());
    EXPECT_TRUE(copy->grandTotals());
    EXPECT_TRUE(copy->crosstab());
    ASSERT_NE(copy->viewSettings(), nullptr);
    // Two reports must not share one object, since view settings have a single parent. Both sides
    // are checked, so the clone has neither kept nor taken over those of the source.
    EXPECT_NE(copy->viewSettings(), report->viewSettings());
    EXPECT_EQ(copy->viewSettings()->parent(), copy);
    EXPECT_EQ(report->viewSettings()->parent(), report);
    EXPECT_NO_THROW(document->CheckObjects());
}

// Returns null unless the document holds exactly one report, so callers check the result before
// they use it.
Report* FindReport(Document& document)
{
    const auto reports = domain::test::FindObjects<Report>(document.GetManager());
    return reports.size() == 1 ? reports.front() : nullptr;
}

TEST_F(ReportFixture, StoredFieldsDoNotDependOnInsertionOrder)
{
    SetList("columns", {"name", "quantity", "duration"});
    Edit([&] {
        report->SetAggregate("quantity", Report::SUM);
        report->SetAggregate("duration", Report::MAXIMUM);
        report->SetAggregate("name", Report::COUNT);
        report->SetGroupIntervals("quantity", {Value(1.0), Value(2.0), Text("...")});
    });
    const std::string first = document->Save();
    // Two of the three aggregates are taken out and put back in another order: first quantity,
    // duration, name, now duration, name, quantity.
    Edit([&] {
        report->SetAggregate("quantity", Report::NONE);
        report->SetAggregate("name", Report::NONE);
    });
    Edit([&] {
        report->SetAggregate("name", Report::COUNT);
        report->SetAggregate("quantity", Report::SUM);
    });
    const std::string second = document->Save();
    // Cuts out the report's element, so that differences elsewhere in the saved text do not count.
    // The space after the tag name keeps longer names from matching; a missing tag gives an empty
    // string.
    const auto element = [](const std::string& text) {
        const std::size_t from = text.find("<hl__presentation__Report ");
        const std::size_t to = text.find("</hl__presentation__Report>");
        return from != std::string::npos && to != std::string::npos ? text.substr(from, to - from) : std::string();
    };
    // Two empty strings would compare equal, so the element must be found before the comparison
    // means anything.
    ASSERT_FALSE(element(first).empty());
    EXPECT_EQ(element(first), element(second));
}

TEST_F(ReportFixture, SavedReportReadsBack)
{
    SetList("columns", {"name", "quantity", "startTime"});
    SetList("groupBy", {"startTime"});
    SetValue("grandTotals", true);
    // Nine values of different kinds, with the empty one first, so that reading back has to
    // restore the kind as well as the content.
    const std::vector<Value> intervals {Value(), Value(true), Value(2.5), Text("MONTH"), DateValue(2024, 1, 1),
        Seconds(60), Value(static_cast<domain::Object*>(sample.rock)), Value(serialization::Color(0x11223344)),
        Value(domain::Quantity(3.0, sample.rock, "t"))};
    Edit([&] { report->SetGroupIntervals("startTime", intervals); });
    auto opened = OpenDocument(document->Save());
    Report* restored = FindReport(*opened);
    ASSERT_NE(restored, nullptr);
    // The quantity column shows the task's unit-aware companion from now on.
    EXPECT_EQ(restored->columns(), (Columns {"name", "quantity_u", "startTime"}));
    // The start time has no companion, so its name stays and the group still matches its column.
    EXPECT_EQ(restored->groupBy(), report->groupBy());
    EXPECT_TRUE(restored->grandTotals());
    EXPECT_TRUE(restored->useHierarchy());
    ASSERT_NE(restored->viewSettings(), nullptr);
    EXPECT_EQ(restored->viewSettings()->parent(), restored);
    const auto& values = restored->groupIntervals().at("startTime");
    ASSERT_EQ(values.size(), intervals.size());
    // Compares the kinds of the first seven values. The last two are read with std::get below,
    // which throws if the kind is wrong.
    for (std::size_t i = 0; i + 2 < intervals.size(); ++i) {
        EXPECT_EQ(values[i].index(), intervals[i].index()) << i;
    }
    EXPECT_EQ(values[3], Text("MONTH"));
    EXPECT_EQ(values[4], DateValue(2024, 1, 1));
    auto* material = std::get<domain::Object*>(values[6]);
    ASSERT_NE(material, nullptr);
    // The opened document has objects of its own, so the material is compared by its id and not by
    // its address.
    EXPECT_EQ(material->GetObjectId(), sample.rock->GetObjectId());
    EXPECT_EQ(values[7], Value(serialization::Color(0x11223344)));
    // A quantity keeps only its number.
    const auto& quantity = std::get<domain::Quantity>(values[8]);
    EXPECT_TRUE(quantity.IsValid());
    EXPECT_EQ(quantity.GetAmount(), 3.0);
    EXPECT_EQ(quantity.GetUnit(), "");
    EXPECT_EQ(quantity.GetMaterial(), nullptr);
    EXPECT_NO_THROW(opened->CheckObjects());
}

TEST_F(ReportFixture, MissingSwitchesReadAsOff)
{
    const std::string saved = document->Save();
    // Takes both fields out of the saved element. A new report has both switches on, so the value
    // off shows that reading does not fall back on the defaults of a new report.
    const std::string edited = domain::test::EditObject(saved, report->GetObjectId(), [](const std::string& e) {
        return domain::test::ReplaceField(domain::test::ReplaceField(e, "useHierarchy", ""), "onlySummaries", "");
    });
    auto opened = OpenDocument(edited);
    Report* restored = FindReport(*opened);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->useHierarchy());
    EXPECT_FALSE(restored->onlySummaries());
}

} // namespace

namespace {

// The report's element in a saved project with one text replaced.
std::string ReplaceInReport(const std::string& saved, const Report& report, const std::string& from,
    const std::string& to)
{
    return domain::test::EditObject(saved, report.GetObjectId(), [&](std::string element) {
        // Replaces the first match only. If the text is absent, the test is marked as failed and
        // the element stays as it is, because replacing at npos would throw.
        const std::size_t at = element.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            element.replace(at, from.size(), to);
        }
        return element;
    });
}

TEST_F(ReportFixture, MalformedGroupIntervalValuesFailTheLoad)
{
    // A value is stored as a pair in a container: the index of its kind, here 2 for a number, and
    // then the value 2.5.
    Edit([&] { report->SetGroupIntervals("x", {Value(2.5)}); });
    const std::string saved = document->Save();
    const std::string number = "<groupIntervals type=\"double\">2.5</groupIntervals>";
    // Makes sure that the text edited below exists in this form.
    ASSERT_NE(saved.find(number), std::string::npos);

    // Changes the index to 9, which stands for no kind; the load must fail rather than guess one.
    const std::string badIndex
        = ReplaceInReport(saved, *report, "<groupIntervals type=\"uint64\">2</groupIntervals>",
            "<groupIntervals type=\"uint64\">9</groupIntervals>");
    EXPECT_EQ(CodeOfException<serialization::Exception>([&] { OpenDocument(badIndex); }),
        serialization::ExceptionCode::InvalidFieldFormat);

    // Adds a third element behind the value, so the container is no longer a pair.
    const std::string threeElements = ReplaceInReport(
        saved, *report, number, number + "\n          <groupIntervals type=\"bool\">false</groupIntervals>");
    EXPECT_EQ(CodeOfException<serialization::Exception>([&] { OpenDocument(threeElements); }),
        serialization::ExceptionCode::InvalidFieldFormat);
}

TEST_F(ReportFixture, PlainGroupIntervalValuesOfOlderVersionsRead)
{
    Edit([&] { report->SetGroupIntervals("x", {Value(2.5)}); });
    const std::string saved = document->Save();
    const std::size_t from = saved.find("<groupIntervals type=\"uint64\">2</groupIntervals>");
    ASSERT_NE(from, std::string::npos);
    // The value's container becomes one plain text field.
    const std::size_t open = saved.rfind("<groupIntervals type=\"container\">", from);
    const std::string close = "</groupIntervals>";
    // The first closing tag after 2.5 ends the number and the next one ends the container, so the
    // whole pair is replaced by one field.
    const std::size_t end = saved.find(close, saved.find("2.5", from)) + close.size();
    const std::size_t valueEnd = saved.find(close, end) + close.size();
    std::string edited = saved;
    edited.replace(open, valueEnd - open, "<groupIntervals type=\"string\">MONTH</groupIntervals>");
    auto opened = OpenDocument(edited);
    Report* restored = FindReport(*opened);
    ASSERT_NE(restored, nullptr);
    // A plain field has no index; its text becomes the value itself.
    EXPECT_EQ(restored->groupIntervals().at("x"), std::vector<Value> {Text("MONTH")});
}

TEST_F(ReportFixture, OlderReportsAreUpgradedWhenRead)
{
    // One renamed property, one name that already is a companion and one without a companion, so
    // each case of the upgrade occurs once in the columns.
    SetList("columns", {"quantityType", "startStation_u", "name"});
    SetList("groupBy", {"quantityType"});
    SetList("sortBy", {"name"});
    Edit([&] {
        report->SetAggregate("name", Report::COUNT);
        report->SetAggregateWeightColumn("name", "quantityType");
        report->SetSortOrder("name", Report::DESCENDING);
    });
    // The names alone do not make the report an older one: the class id is set back too, and
    // reading must turn it into the id of the task class.
    const std::string saved = ReplaceInReport(document->Save(), *report,
        "<classId type=\"uuid\">5b3a000f-0674-57e0-8456-d15af1877117</classId>",
        "<classId type=\"uuid\">d586c330-d1da-51b5-a823-06ff295c9eca</classId>");
    auto opened = OpenDocument(saved);
    Report* restored = FindReport(*opened);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->classId(), domain::Task::ClassId());
    // Renamed properties, and the companion of a column that has one; a
    // column that already is a companion stays.
    EXPECT_EQ(restored->columns(), (Columns {"material", "startStation_u", "name"}));
    // The new name has to reach the groups and the weight as well, or they would refer to a column
    // that is no longer in the list.
    EXPECT_EQ(restored->groupBy(), Columns {"material"});
    EXPECT_EQ(restored->GetAggregateWeightColumn("name"), "material");
    EXPECT_EQ(restored->GetSortOrder("name"), Report::DESCENDING);
}

TEST_F(ReportFixture, CompanionsReplaceEveryOccurrenceOfAColumn)
{
    // The plain names are saved as they are; the companions come in when the text is read.
    SetList("columns", {"quantity", "startStation"});
    SetList("groupBy", {"quantity"});
    SetList("sortBy", {"startStation"});
    // The column names occur here as keys of three maps and as a weight, so the upgrade has to
    // rename keys and values alike.
    Edit([&] {
        report->SetAggregate("startStation", Report::AVERAGE);
        report->SetAggregateWeightColumn("startStation", "quantity");
        report->SetGroupIntervals("quantity", {Value(10.0)});
        report->SetSortOrder("startStation", Report::DESCENDING);
    });
    auto opened = OpenDocument(document->Save());
    Report* restored = FindReport(*opened);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->columns(), (Columns {"quantity_u", "startStation_u"}));
    EXPECT_EQ(restored->groupBy(), Columns {"quantity_u"});
    EXPECT_EQ(restored->sortBy(), Columns {"startStation_u"});
    // An entry left under the plain name would belong to no column, and its setting would be lost
    // without any error.
    EXPECT_EQ(restored->GetAggregate("startStation_u"), Report::AVERAGE);
    EXPECT_EQ(restored->GetAggregateWeightColumn("startStation_u"), "quantity_u");
    EXPECT_EQ(restored->groupIntervals().count("quantity_u"), 1u);
    EXPECT_EQ(restored->GetSortOrder("startStation_u"), Report::DESCENDING);
}

TEST_F(ReportFixture, FilterIsTheViewSettingsActiveFilter)
{
    EXPECT_EQ(report->filter(), report->viewSettings()->activeFilter());
    auto* other = report->viewSettings()->activeFilter();
    // Writing the filter through the report passes it on to the view settings, so the two cannot
    // differ.
    Edit([&] { ASSERT_TRUE(report->GetProperty("filter")->SetValue(std::any(other))); });
    EXPECT_EQ(report->viewSettings()->activeFilter(), other);
    const std::string saved = document->Save();
    const std::size_t from = saved.find("<hl__presentation__Report ");
    const std::size_t to = saved.find("</hl__presentation__Report>");
    ASSERT_NE(from, std::string::npos);
    // The search stays within the report's element, because a field of that name may occur
    // elsewhere in the project.
    EXPECT_EQ(saved.substr(from, to - from).find("<filter "), std::string::npos) << "not stored with the report";
}

} // namespace
