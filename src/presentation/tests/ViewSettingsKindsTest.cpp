/*
 * Checks the different kinds of view settings that the settings root holds: their defaults, class
 * relations, enum limits, references and clones. Values are set mostly by property name, with a
 * std::any whose held type matters, and read back through typed getters. References to calendars,
 * mass curves and resources are followed through deletion and undo, where a returned object is
 * recognised by its id and not by its old pointer. What is stored may differ from what a getter
 * returns, so some tests look into the saved element itself.
 */
#include "PresentationFixture.h"

#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Resource.h"
#include "domain/Baseline.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "serialization/ObjectManager.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"

namespace hl::presentation::test {
namespace {

using ViewSettingsKindsTest = PresentationFixture;
using Interval = CalendarAxisInterval;
using DisplayMode = ViewSettings::DisplayMode;

// A std::any remembers the exact type put into it: std::any(calendar) would hold a
// domain::Calendar*, which an any_cast to serialization::StateObject* does not match. Passing the
// pointer through this function converts it to the base type first.
serialization::StateObject* AsObject(serialization::StateObject* object)
{
    return object;
}

TEST(CalendarAxisInterval, NamesCoverEveryValue)
{
    // Checked while compiling, so a value between None and Max that lacks a name stops the build
    // before a test can run.
    static_assert(utils::NamesCoverRange(Interval::None, Interval::Max));
    EXPECT_EQ(utils::GetEnumName(Interval::WeekdayNarrow), "WeekdayNarrow");
}

TEST_F(ViewSettingsKindsTest, Defaults)
{
    const GanttViewSettings& gantt = *settings.ganttViewSettings();
    EXPECT_EQ(gantt.calendar(), nullptr);
    EXPECT_EQ(gantt.calendarAxisTopInterval(), Interval::Automatic);
    EXPECT_EQ(gantt.calendarAxisMidInterval(), Interval::Automatic);
    EXPECT_EQ(gantt.calendarAxisBottomInterval(), Interval::None);
    EXPECT_EQ(gantt.displayMode(), DisplayMode::PLAN);
    EXPECT_FALSE(gantt.showCriticalPath());
    EXPECT_TRUE(gantt.showBaseline());
    EXPECT_FALSE(gantt.showMaterialDependencies());
    EXPECT_EQ(gantt.GetDefaultColumns(domain::Material::ClassId()), gantt.columns());

    const TimeLocationViewSettings& timeLocation = *settings.timeLocationViewSettings();
    EXPECT_EQ(timeLocation.calendarAxisBottomInterval(), Interval::None);
    EXPECT_TRUE(timeLocation.showTaskLabels());
    EXPECT_FALSE(timeLocation.showSumTaskRectangles());
    EXPECT_FALSE(timeLocation.showCriticalPath());
    EXPECT_TRUE(settings.massHaulViewSettings()->showTaskLabels());
    EXPECT_EQ(settings.massHaulViewSettings()->displayMode(), DisplayMode::PLAN);

    const ResourceGraphViewSettings& graph = *settings.resourceGraphViewSettings();
    EXPECT_TRUE(graph.resources().empty());
    EXPECT_TRUE(graph.showLegend());
    EXPECT_TRUE(graph.showViolations());
    EXPECT_EQ(graph.calendarAxisTopInterval(), Interval::Automatic);
    EXPECT_TRUE(settings.chartViewSettings()->showLabels());
    EXPECT_EQ(settings.chartViewSettings()->GetChart(), nullptr);
    EXPECT_EQ(settings.massCurveViewSettings()->GetMassCurve(), nullptr);
    EXPECT_TRUE(settings.taskGridViewSettings()->GetDefaultColumns(domain::Baseline::ClassId()).empty());
}

TEST_F(ViewSettingsKindsTest, KindsOfEachClass)
{
    // Pairs an object with the classes it must be, apart from the bases common to all rows. The
    // Gantt view is listed with two, since it is an object grid as well.
    const std::vector<std::pair<domain::Object*, std::vector<boost::uuids::uuid>>> cases {
        {settings.ganttViewSettings(), {GanttViewSettings::ClassId(), ObjectGridViewSettings::ClassId()}},
        {settings.massHaulViewSettings(), {MassHaulViewSettings::ClassId()}},
        {settings.timeLocationViewSettings(), {TimeLocationViewSettings::ClassId()}},
        {settings.projectViewSettings(), {ProjectViewSettings::ClassId()}},
        {settings.mapViewSettings(), {MapViewSettings::ClassId()}},
        {settings.massCurveViewSettings(), {MassCurveViewSettings::ClassId()}},
        {settings.resourceGraphViewSettings(), {ResourceGraphViewSettings::ClassId()}},
        {settings.chartViewSettings(), {ChartViewSettings::ClassId()}},
        {settings.taskGridViewSettings(), {ObjectGridViewSettings::ClassId()}},
    };
    for (const auto& [object, own] : cases) {
        for (const auto& classId : own) {
            EXPECT_TRUE(object->IsKindOf(classId)) << object->GetClassName();
        }
        EXPECT_TRUE(object->IsKindOf(ViewSettings::ClassId())) << object->GetClassName();
        EXPECT_TRUE(object->IsKindOf(domain::Object::ClassId()));
        EXPECT_TRUE(object->IsInvisible());
        // The plain ViewSettings class is at version 2, as ViewSettingsTest.cpp checks; these
        // kinds count their own versions.
        EXPECT_EQ(object->GetClassVersion(), 1) << object->GetClassName();
    }
    EXPECT_FALSE(settings.massHaulViewSettings()->IsKindOf(TimeLocationViewSettings::ClassId()));
    EXPECT_FALSE(settings.timeLocationViewSettings()->IsKindOf(MassHaulViewSettings::ClassId()));
}

TEST_F(ViewSettingsKindsTest, EnumerationsTakeOnlyTheirOwnNumbers)
{
    // Rows for the same property build on each other. The axis intervals take 20 and 21 but not 22
    // or -1; the display mode takes 1 and 2 but not 3.
    const struct {
        domain::Object* object;
        std::string property;
        std::int32_t number;
        bool taken;
    } cases[] = {
        {settings.ganttViewSettings(), "calendarAxisMidInterval", 20, true},
        {settings.ganttViewSettings(), "calendarAxisMidInterval", 22, false},
        {settings.ganttViewSettings(), "calendarAxisTopInterval", 21, true},
        {settings.resourceGraphViewSettings(), "calendarAxisBottomInterval", -1, false},
        {settings.massHaulViewSettings(), "displayMode", 2, true},
        {settings.massHaulViewSettings(), "displayMode", 3, false},
        {settings.timeLocationViewSettings(), "displayMode", 1, true},
    };
    for (const auto& c : cases) {
        // Needed for the refused rows: when 22 is turned down, the property must still hold the 20
        // from the row above.
        const std::any before = c.object->GetPropertyValue(c.property);
        Edit([&] { EXPECT_EQ(c.object->GetProperty(c.property)->SetValue(std::any(c.number)), c.taken) << c.property; });
        // An enum property hands out its value as an int32; an any_cast to another type than the
        // one held throws.
        const auto after = std::any_cast<std::int32_t>(c.object->GetPropertyValue(c.property));
        EXPECT_EQ(after, c.taken ? c.number : std::any_cast<std::int32_t>(before)) << c.property << " " << c.number;
        EXPECT_TRUE(c.object->GetProperty(c.property)->IsEnum());
    }
    EXPECT_EQ(settings.ganttViewSettings()->calendarAxisMidInterval(), Interval::Decade);
    EXPECT_EQ(settings.massHaulViewSettings()->displayMode(), DisplayMode::PLAN_AND_ACTUALS);
}

TEST_F(ViewSettingsKindsTest, ADeletedCalendarIsLetGoUntilUndone)
{
    domain::Calendar* calendar = nullptr;
    Edit([&] { calendar = serialization::Create<domain::Calendar>(&project); });
    domain::Object* withCalendars[] = {
        settings.ganttViewSettings(), settings.timeLocationViewSettings(), settings.resourceGraphViewSettings()};
    for (domain::Object* object : withCalendars) {
        Edit([&] { ASSERT_TRUE(object->GetProperty("calendar")->SetValue(std::any(AsObject(calendar)))); });
        EXPECT_EQ(object->GetProperty("calendar")->GetClassId(), domain::Calendar::ClassId());
    }
    Edit([&] { EXPECT_FALSE(settings.ganttViewSettings()->GetProperty("calendar")->SetValue(std::any(AsObject(sample.rock)))); });
    // Taken while the calendar exists; after the delete its pointer must not be followed, and undo
    // is checked against this id.
    const auto calendarId = calendar->GetObjectId();
    // One delete has to clear three references. They are cleared within the same edit, so the
    // single Undo below restores the calendar together with the references.
    Edit([&] { calendar->Destroy(); });
    EXPECT_EQ(settings.ganttViewSettings()->calendar(), nullptr);
    EXPECT_EQ(settings.timeLocationViewSettings()->calendar(), nullptr);
    EXPECT_EQ(settings.resourceGraphViewSettings()->calendar(), nullptr);
    document->Undo();
    ASSERT_NE(settings.ganttViewSettings()->calendar(), nullptr);
    EXPECT_EQ(settings.ganttViewSettings()->calendar()->GetObjectId(), calendarId);
    EXPECT_NE(settings.resourceGraphViewSettings()->calendar(), nullptr);
    document->CheckObjects();
}

TEST_F(ViewSettingsKindsTest, ClonesCopyTheirOwnValues)
{
    // The flags and the display mode set here differ from their defaults, so a clone that merely
    // starts fresh would fail the checks below.
    Edit([&] {
        auto* gantt = settings.ganttViewSettings();
        ASSERT_TRUE(gantt->GetProperty("showCriticalPath")->SetValue(std::any(true)));
        ASSERT_TRUE(gantt->GetProperty("showBaseline")->SetValue(std::any(false)));
        ASSERT_TRUE(gantt->GetProperty("columns")->SetValue(std::any(ObjectGridViewSettings::Columns {"name"})));
        ASSERT_TRUE(settings.massHaulViewSettings()->GetProperty("displayMode")->SetValue(std::any(DisplayMode::ACTUALS)));
        ASSERT_TRUE(settings.massHaulViewSettings()->GetProperty("showTaskLabels")->SetValue(std::any(false)));
        ASSERT_TRUE(settings.timeLocationViewSettings()->GetProperty("showSumTaskRectangles")->SetValue(std::any(true)));
    });
    Edit([&] {
        auto* gantt = static_cast<GanttViewSettings*>(settings.ganttViewSettings()->Clone());
        EXPECT_TRUE(gantt->showCriticalPath());
        EXPECT_FALSE(gantt->showBaseline());
        EXPECT_EQ(gantt->columns(), ObjectGridViewSettings::Columns({"name"}));
        auto* massHaul = static_cast<MassHaulViewSettings*>(settings.massHaulViewSettings()->Clone());
        EXPECT_EQ(massHaul->displayMode(), DisplayMode::ACTUALS);
        EXPECT_FALSE(massHaul->showTaskLabels());
        auto* timeLocation = static_cast<TimeLocationViewSettings*>(settings.timeLocationViewSettings()->Clone());
        EXPECT_TRUE(timeLocation->showSumTaskRectangles());
        auto* grid = static_cast<ObjectGridViewSettings*>(settings.locationGridViewSettings()->Clone());
        EXPECT_EQ(grid->columns(), settings.locationGridViewSettings()->columns());
        EXPECT_EQ(grid->graphicsObjects(), ViewSettings::GraphicsObjects({nullptr}));
    });
}

TEST_F(ViewSettingsKindsTest, TheShownMassCurveFallsBackToTheFirst)
{
    MassCurve* first = nullptr;
    MassCurve* second = nullptr;
    Edit([&] {
        first = serialization::Create<MassCurve>(&settings);
        second = serialization::Create<MassCurve>(&settings);
    });
    MassCurveViewSettings& view = *settings.massCurveViewSettings();
    // No curve has been chosen, so the getter returns the one created first, and the property
    // value agrees with it.
    EXPECT_EQ(view.GetMassCurve(), first);
    EXPECT_EQ(std::any_cast<serialization::StateObject*>(view.GetPropertyValue("massCurve")), first);
    // Text of a reference that is not set. It has to be in the saved element, because the fallback
    // to the first curve is worked out on reading and must not be stored as if it had been chosen.
    const std::string nil = "<massCurve type=\"uuid\">00000000-0000-0000-0000-000000000000</massCurve>";
    // EditObject serves for looking here: the lambda returns the element unchanged and the
    // resulting document text is dropped.
    domain::test::EditObject(document->Save(), view.GetObjectId(), [&](const std::string& element) {
        EXPECT_NE(element.find(nil), std::string::npos) << element;
        return element;
    });
    Edit([&] { ASSERT_TRUE(view.GetProperty("massCurve")->SetValue(std::any(AsObject(second)))); });
    EXPECT_EQ(view.GetMassCurve(), second);
    const auto secondId = second->GetObjectId();
    // The chosen curve goes first, then the fallback. With second gone the view shows first; with
    // both gone it has nothing to show.
    Edit([&] { second->Destroy(); });
    EXPECT_EQ(view.GetMassCurve(), first);
    Edit([&] { first->Destroy(); });
    EXPECT_EQ(view.GetMassCurve(), nullptr);
    // Undo works backwards: the first call restores the fallback curve, the second restores the
    // chosen one and the reference to it. The result must be second even though first exists
    // again.
    document->Undo();
    document->Undo();
    ASSERT_NE(view.GetMassCurve(), nullptr);
    EXPECT_EQ(view.GetMassCurve()->GetObjectId(), secondId) << "undo brings the choice back";
}

TEST_F(ViewSettingsKindsTest, TheShownChartFallsBackToTheFirstAndACloneStoresIt)
{
    Chart* chart = nullptr;
    Edit([&] { chart = serialization::Create<Chart>(&settings); });
    ChartViewSettings& view = *settings.chartViewSettings();
    EXPECT_EQ(view.GetChart(), chart);
    ChartViewSettings* copy = nullptr;
    Edit([&] { copy = static_cast<ChartViewSettings*>(view.Clone()); });
    // The view never had its chart set, yet the id of the shown chart must be in the clone:
    // cloning turns the fallback into a stored choice.
    domain::test::EditObject(document->Save(), copy->GetObjectId(), [&](const std::string& element) {
        EXPECT_NE(element.find(serialization::FormatUuid(chart->GetObjectId())), std::string::npos) << element;
        return element;
    });
}

TEST_F(ViewSettingsKindsTest, ResourceSelection)
{
    domain::Resource* resource = nullptr;
    domain::HaulResource* truck = nullptr;
    Edit([&] {
        resource = serialization::Create<domain::Resource>(&project);
        truck = serialization::Create<domain::HaulResource>(&project);
    });
    ResourceGraphViewSettings& graph = *settings.resourceGraphViewSettings();
    // Adding a resource twice and removing one that was not added are both accepted without
    // effect, which leaves two entries from four calls.
    Edit([&] {
        graph.AddResource(truck);
        graph.AddResource(resource);
        graph.AddResource(resource);
        graph.RemoveResource(sample.rock);
    });
    EXPECT_EQ(graph.resources().size(), 2u);
    EXPECT_TRUE(graph.ContainsResource(resource));
    EXPECT_FALSE(graph.ContainsResource(sample.rock));
    std::string element;
    domain::test::EditObject(document->Save(), graph.GetObjectId(), [&](const std::string& stored) {
        element = stored;
        return stored;
    });
    // The order of the two ids is not fixed in this test, so LessByObjectId is asked which one has
    // to come first. The truck was added first, which must not matter.
    const bool resourceFirst = serialization::LessByObjectId(resource, truck);
    const auto resourceAt = element.find(serialization::FormatUuid(resource->GetObjectId()));
    const auto truckAt = element.find(serialization::FormatUuid(truck->GetObjectId()));
    ASSERT_NE(resourceAt, std::string::npos);
    EXPECT_EQ(resourceAt < truckAt, resourceFirst) << "sorted by object id";

    // Deleting a selected resource also takes it out of the selection, and undo puts both back.
    Edit([&] { resource->Destroy(); });
    EXPECT_EQ(graph.resources().size(), 1u);
    document->Undo();
    EXPECT_EQ(graph.resources().size(), 2u);
    document->CheckObjects();
}

} // namespace
} // namespace hl::presentation::test
