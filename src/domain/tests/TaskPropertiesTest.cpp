/*
 * Checks how the properties of a task behave when they are set and read by name: which values are
 * corrected, which are derived from other fields, and when a property can be edited. The fixture
 * builds a sample document and works on its cut task; several tests add a bare task under the root
 * task to start without amounts or dates. Writes go through an edit of the document and a property
 * looked up by its string, and the results are read back through typed getters or the same
 * property. Expected numbers rest on the sample plan, such as a quantity of 5000 and a start on
 * Monday 6 May 2024 at 07:00.
 */
#include "SampleProject.h"

#include "domain/Baseline.h"
#include "domain/Exception.h"
#include "signals/Observer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

class TaskProperties : public ::testing::Test {
protected:
    // The initializers run in the order the members are declared, not in the order written here.
    // The sample must exist before the document is made, because that call fills it, and the cut
    // task can be read only afterwards.
    TaskProperties()
        : document(MakeSampleDocument(&sample))
        , task(sample.cutTask)
    {
    }

    // Changes to the document are wrapped in a named edit. An exception thrown inside comes out to
    // the caller, which the tests with CodeOf rely on.
    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // The std::any holds exactly the type T that the caller passes, so an optional property needs
    // std::optional<double>(250.0) rather than a plain 250.0.
    template <class T>
    void Set(Object& object, const std::string& property, const T& value)
    {
        // The assertion returns from the lambda only. After a refused value the test is marked as
        // failed but goes on with its next line.
        Edit([&] { ASSERT_TRUE(object.GetProperty(property)->SetValue(std::any(value))) << property; });
    }

    // T must match the stored type exactly, otherwise std::any_cast throws std::bad_any_cast. An
    // enumeration, for one, has to be read as std::int32_t.
    template <class T>
    static T Get(const Object& object, const std::string& property)
    {
        return std::any_cast<T>(object.GetPropertyValue(property));
    }

    static bool IsEditable(const Object& object, const std::string& property)
    {
        return object.GetProperty(property)->IsEditable();
    }

    // Keep this above the document: members are built from top to bottom and destroyed from bottom
    // to top, so the sample outlives the document.
    SampleProject sample;
    std::unique_ptr<Document> document;
    Task* task;
};

// Counts the changed signals of one property.
class SignalCounter : public signals::Observer {
public:
    // The connected lambda holds a pointer to this counter, so the counter must stay where it is
    // while the signal can fire. Counting starts at connection; earlier changes are not included.
    SignalCounter(const Object& object, const std::string& property)
    {
        object.GetProperty(property)->GetChangedSignal().Connect(*this, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

// A value out of range is accepted and stored as the nearest legal one, so SetValue still returns
// true. Priority 2000 becomes 1000 and -5 becomes 0.
TEST_F(TaskProperties, InputsOutsideTheirRangeAreCorrected)
{
    for (const auto& [given, stored] : {std::pair {2000, 1000}, {-5, 0}, {300, 300}, {1000, 1000}}) {
        Set(*task, "priority", given);
        EXPECT_EQ(task->priority(), stored) << given;
    }
    const date::TimeDuration zero = date::TimeDuration::FromSeconds(0);
    for (const char* field : {"localStockPileBefore", "localStockPileAfter"}) {
        // Two hours are set first so that the zero read back must come from the correction and not
        // from a value that was there before. An invalid duration ends as zero too.
        Set(*task, field, date::TimeDuration::FromHours(2.0));
        Set(*task, field, date::TimeDuration::FromHours(-1.0));
        EXPECT_EQ(Get<date::TimeDuration>(*task, field), zero) << field;
        Set(*task, field, date::TimeDuration::FromHours(2.0));
        Set(*task, field, date::TimeDuration());
        EXPECT_EQ(Get<date::TimeDuration>(*task, field), zero) << field;
    }
    Set(*task, "completion", 0.5);
    Set(*task, "completion", -0.5);
    EXPECT_EQ(task->completion(), 0.0);
    Set(*task, "completion", 1.5);
    EXPECT_EQ(task->completion(), 1.5) << "no upper bound";
    Set(*task, "offset", 3.0);
    Set(*task, "offset", -1.0);
    EXPECT_EQ(task->offset(), 0.0);
    Set(*task, "maximumHaulDistance", std::optional<double>(250.0));
    EXPECT_EQ(task->maximumHaulDistance(), 250.0);
    // Zero is no usable distance here: it clears the optional value instead of being stored as 0.
    Set(*task, "maximumHaulDistance", std::optional<double>(0.0));
    EXPECT_FALSE(task->maximumHaulDistance().has_value());
}

// Setting a value equal to the stored one, after correction, must neither fire the signal nor
// alter the saved text. The comparison is made on the corrected value, not on the one passed in.
TEST_F(TaskProperties, ASetThatChangesNothingLeavesNoTrace)
{
    SignalCounter priority(*task, "priority");
    SignalCounter start(*task, "startTime");
    SignalCounter calendar(*task, "calendar");
    Set(*task, "priority", 1000);
    ASSERT_EQ(priority.count, 1);
    // Taken after the one real change, so the later comparison covers just the sets that should do
    // nothing.
    const std::string before = document->Save();

    Set(*task, "priority", 1000);
    Set(*task, "priority", 2000); // clamped to what is stored
    EXPECT_EQ(priority.count, 1);
    // Saturday morning moves to Monday 07:00, which is the start already.
    ASSERT_EQ(task->startTime(), date::Date(2024, 5, 6, 7));
    Set(*task, "startTime", date::Date(2024, 5, 4, 9));
    Set(*task, "calendar", sample.workCalendar);
    EXPECT_EQ(start.count, 0);
    EXPECT_EQ(calendar.count, 0);
    EXPECT_EQ(document->Save(), before);

    // An invalid start on a task without one is nothing to set.
    Task* bare = nullptr;
    Edit([&] { bare = serialization::Create<Task>(*document->GetProject().rootTask()); });
    SignalCounter bareStart(*bare, "startTime");
    Set(*bare, "startTime", date::Date());
    EXPECT_EQ(bareStart.count, 0);
    // The counterpart with a valid date: it raises the count to 1, which proves that the counter
    // was connected and the zero above means something.
    Set(*bare, "startTime", date::Date(2024, 5, 7, 8));
    EXPECT_EQ(bareStart.count, 1);
}

// The flag and the priority are two views of one value: the flag reads true exactly at the tested
// priority of 1000. Clearing it gives 500, although 700 had been set earlier.
TEST_F(TaskProperties, DoNotLevelIsPriorityThousand)
{
    Set(*task, "doNotLevel", true);
    EXPECT_EQ(task->priority(), 1000);
    Set(*task, "priority", 700);
    EXPECT_FALSE(Get<bool>(*task, "doNotLevel"));
    Set(*task, "priority", 1000);
    EXPECT_TRUE(Get<bool>(*task, "doNotLevel"));
    Set(*task, "doNotLevel", false);
    EXPECT_EQ(task->priority(), 500) << "whatever it was before";
}

// On a task without amounts, setting the center makes an entry of amount 0 that reaches 5 to each
// side, so 100 gives 95 to 105. With amounts present, the entries move as a whole.
TEST_F(TaskProperties, CenterOfMassCreatesOrShiftsTheAmounts)
{
    Task* bare = nullptr;
    Edit([&] { bare = serialization::Create<Task>(*document->GetProject().rootTask()); });
    Set(*bare, "centerOfMass", std::optional<double>(100.0));
    EXPECT_EQ(bare->GetStartStation(), 95.0);
    EXPECT_EQ(bare->GetEndStation(), 105.0);
    EXPECT_EQ(bare->GetQuantity(), 0.0);

    // The added stretch makes the task reach from 0 to 700. Moving the center by 50 shifts both
    // ends by 50, to 50 and 750, and leaves the quantity as it was.
    Edit([&] { task->Add(600, 700, 1000, false); });
    const double quantity = *task->GetQuantity();
    const double center = *task->GetCenterOfMass();
    Set(*task, "centerOfMass", std::optional<double>(center + 50));
    EXPECT_DOUBLE_EQ(*task->GetCenterOfMass(), center + 50);
    EXPECT_DOUBLE_EQ(*task->GetStartStation(), 50.0);
    EXPECT_DOUBLE_EQ(*task->GetEndStation(), 750.0);
    EXPECT_DOUBLE_EQ(*task->GetQuantity(), quantity);
    // An empty optional removes the entries themselves, not just the center.
    Set(*task, "centerOfMass", std::optional<double>());
    EXPECT_TRUE(task->intervals().empty());
}

// While the parent prevents hauling, the child reports the same and its own property is locked.
// Lifting the constraint on the parent frees the child again without an edit of the child.
TEST_F(TaskProperties, PreventedHaulingPassesDownTheTree)
{
    Task* parent = nullptr;
    Task* child = nullptr;
    Edit([&] {
        parent = serialization::Create<Task>(*document->GetProject().rootTask());
        child = serialization::Create<Task>(*parent);
    });
    Set(*parent, "haulConstraint", TaskHaulConstraint::Prevent);
    EXPECT_EQ(child->haulConstraint(), TaskHaulConstraint::Prevent);
    EXPECT_EQ(Get<std::int32_t>(*child, "haulConstraint"), static_cast<std::int32_t>(TaskHaulConstraint::Prevent))
        << "enumerations read as the number of their value";
    EXPECT_FALSE(IsEditable(*child, "haulConstraint"));
    Set(*parent, "haulConstraint", TaskHaulConstraint::None);
    EXPECT_EQ(child->haulConstraint(), TaskHaulConstraint::None);
    EXPECT_TRUE(IsEditable(*child, "haulConstraint"));
}

// A material that both takes a source and refines it into another counts as a facility. The task
// using it then overrides its haul flag and its order, and locks both along with the production
// rate.
TEST_F(TaskProperties, AFacilityTaskIsNeverHauledAndWorksNonLinearly)
{
    Material* plant = nullptr;
    Edit([&] {
        // A crusher: takes rock, gives gravel.
        plant = serialization::Create<Material>(static_cast<Object*>(&document->GetProject()));
        auto* gravel = serialization::Create<Material>(static_cast<Object*>(&document->GetProject()));
        plant->AddOrUpdateSource(*sample.rock, 1.0);
        plant->AddOrUpdateRefining(*sample.rock, *gravel, 1.0);
    });
    // The order is set while it can still be edited. The facility only hides this stored value,
    // which is why HIGH is back once the material is rock again.
    Set(*task, "order", Task::Order::HIGH);
    Set(*task, "material", plant);
    ASSERT_EQ(plant->massUsage(), MassUsage::Facility);
    EXPECT_FALSE(task->mustHaul());
    EXPECT_FALSE(Get<bool>(*task, "mustHaul"));
    EXPECT_EQ(task->order(), Task::Order::NON_LINEAR);
    EXPECT_FALSE(IsEditable(*task, "mustHaul"));
    EXPECT_FALSE(IsEditable(*task, "order"));
    EXPECT_FALSE(IsEditable(*task, "productionRate"));
    EXPECT_EQ(task->GetProductionRate(), 0.0) << "from the resources, always with a value";
    EXPECT_EQ(task->GetUnhauledQuantity(), 0.0);
    Set(*task, "material", sample.rock);
    EXPECT_EQ(task->order(), Task::Order::HIGH) << "the stored order comes back";
}

// With planned amounts and actuals, completion is actual divided by planned, capped at 1: 120 of
// 100 gives 1.0 and 30 of 100 gives 0.3. The typed 0.8 stays stored underneath.
TEST_F(TaskProperties, CompletionFollowsTheActualsAndNeverDividesByZero)
{
    Task* bare = nullptr;
    Edit([&] {
        bare = serialization::Create<Task>(*document->GetProject().rootTask());
        bare->Add(0, 10, 100, false);
    });
    Set(*bare, "completion", 0.8);
    const date::Date day(2024, 5, 7, 8);
    // Each actual holds two stations, the amount, the start and the finish, in this order.
    Set(*bare, "actuals", Task::Actuals {{0, 5, 120, day, day}});
    EXPECT_EQ(bare->completion(), 1.0);
    EXPECT_FALSE(IsEditable(*bare, "completion"));
    Set(*bare, "actuals", Task::Actuals {{0, 5, 30, day, day}});
    EXPECT_DOUBLE_EQ(bare->completion(), 0.3);

    // Without planned amounts there is nothing to divide by, so the stored 0.8 shows again and can
    // be edited, even though the actuals are still there.
    Set(*bare, "intervals", Task::Intervals {});
    EXPECT_EQ(bare->completion(), 0.8) << "without amounts the stored value counts again";
    EXPECT_TRUE(IsEditable(*bare, "completion"));

    // Now there is an entry but its amount is 0. The ratio would divide by zero, so this case has
    // to be decided before the division.
    Edit([&] { bare->Add(0, 10, 0, false); });
    EXPECT_EQ(bare->completion(), 1.0) << "nothing to do is done";
    EXPECT_FALSE(std::isnan(Get<double>(*bare, "completion")));
}

// Completion of a sum task is the mean of its children weighted by duration. With 10 hours done
// and 30 hours open it is 10 / 40 = 0.25; without durations both children count the same, giving
// 0.5.
TEST_F(TaskProperties, ASumTaskWeighsItsChildrenByDuration)
{
    Task* sum = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Edit([&] {
        sum = serialization::Create<Task>(*document->GetProject().rootTask());
        a = serialization::Create<Task>(*sum);
        b = serialization::Create<Task>(*sum);
    });
    Set(*a, "completion", 1.0);
    EXPECT_DOUBLE_EQ(sum->completion(), 0.5) << "no durations: equal weights";
    Set(*a, "duration", date::TimeDuration::FromHours(10.0));
    Set(*b, "duration", date::TimeDuration::FromHours(30.0));
    EXPECT_DOUBLE_EQ(sum->completion(), 0.25);
    EXPECT_FALSE(IsEditable(*sum, "completion"));
}

// Duration is quantity divided by rate. 7200 at 3600 per hour takes 2 hours, while productionRate
// counts per second, so the same pace reads 1.0 and a rate of 0.5 takes 14400 seconds, or 4 hours.
TEST_F(TaskProperties, ProductionRateSetsTheDuration)
{
    Task* bare = nullptr;
    Edit([&] {
        bare = serialization::Create<Task>(*document->GetProject().rootTask(), sample.rock, sample.sectionA);
        bare->Add(0, 100, 7200, false);
    });
    ASSERT_TRUE(IsEditable(*bare, "productionPerHour"));
    Set(*bare, "productionPerHour", std::optional<double>(3600.0));
    EXPECT_EQ(bare->duration(), date::TimeDuration::FromHours(2.0));
    EXPECT_DOUBLE_EQ(*bare->GetProductionRate(), 1.0);
    Set(*bare, "productionRate", std::optional<double>(0.5));
    EXPECT_EQ(bare->duration(), date::TimeDuration::FromHours(4.0));
    Set(*bare, "productionRate", std::optional<double>(-3.0));
    EXPECT_FALSE(bare->duration().IsValid()) << "a rate of 0 or less clears the duration";

    // With the duration cleared there is no rate to report, so the companion gives an invalid
    // quantity. Setting it with a unit works from this state and brings the duration back: 7200 /
    // 1800 = 4 hours.
    const Quantity perHour = Get<Quantity>(*bare, "productionPerHour_u");
    EXPECT_FALSE(perHour.IsValid());
    Set(*bare, "productionPerHour_u", Quantity(1800.0, sample.rock, "m3/h"));
    EXPECT_EQ(bare->duration(), date::TimeDuration::FromHours(4.0));
    EXPECT_EQ(Get<Quantity>(*bare, "productionPerHour_u").GetUnit(), "m3/h");
}

// The properties ending in _u exchange a Quantity with its unit and convert to the plain field:
// 0.6 km is stored as 600, and 5000 t at 0.5 m3 each as 2500.
TEST_F(TaskProperties, CompanionsCarryTheirUnits)
{
    const Quantity quantity = Get<Quantity>(*task, "quantity_u");
    EXPECT_EQ(quantity, Quantity(5000.0, sample.rock));
    EXPECT_EQ(quantity.GetMaterial(), sample.rock);
    EXPECT_EQ(Get<Quantity>(*task, "startStation_u"), Quantity(0.0, "m"));
    EXPECT_EQ(Get<Quantity>(*task, "offset_u"), Quantity(0.0, "m"));
    EXPECT_FALSE(Get<Quantity>(*task, "maximumHaulDistance_u").IsValid());

    Set(*task, "endStation_u", Quantity(0.6, "km"));
    EXPECT_DOUBLE_EQ(*task->GetEndStation(), 600.0);
    Set(*task, "quantity_u", Quantity(5000.0, sample.rock, "t"));
    EXPECT_DOUBLE_EQ(*task->GetQuantity(), 2500.0) << "one t is 0.5 m3";
    Set(*task, "maximumHaulDistance_u", Quantity(2.0, "km"));
    EXPECT_EQ(task->maximumHaulDistance(), 2000.0);
    // A unit of time cannot become an amount, so the set throws instead of returning false, and
    // the value stored before must survive.
    EXPECT_EQ(CodeOf([&] { Set(*task, "quantity_u", Quantity(1.0, "h")); }), ExceptionCode::INCOMPATIBLE_UNITS);
    EXPECT_DOUBLE_EQ(*task->GetQuantity(), 2500.0) << "a wrong unit never clears the amounts";
    Set(*task, "offset_u", Quantity(0.012, "km"));
    EXPECT_DOUBLE_EQ(task->offset(), 12.0);
    EXPECT_EQ(CodeOf([&] { Set(*task, "offset_u", Quantity(1.0, "h")); }), ExceptionCode::INCOMPATIBLE_UNITS);
    EXPECT_DOUBLE_EQ(task->offset(), 12.0);
}

// Each row is corrected by itself, then the totals are drawn from all rows: the earliest start,
// the latest finish and the sum of the amounts, 0 + 40. Remaining is 5000 - 40 = 4960.
TEST_F(TaskProperties, ActualsAreClampedAndGiveTheActualTiming)
{
    const date::Date monday(2024, 5, 6, 8);
    const date::Date tuesday(2024, 5, 7, 8);
    Set(*task, "actuals", Task::Actuals {{10, 0, -5, tuesday, monday}, {20, 30, 40, monday, date::Date()}});
    const Task::Actuals stored = task->actuals();
    EXPECT_EQ(std::get<2>(stored[0]), 0.0);
    EXPECT_EQ(std::get<4>(stored[0]), tuesday) << "a finish before the start is raised to it";
    EXPECT_EQ(task->actualStartTime(), monday);
    EXPECT_EQ(task->actualFinishTime(), tuesday);
    EXPECT_EQ(task->GetActualQuantity(), 40.0);
    EXPECT_EQ(task->GetRemainingQuantity(), 4960.0);
    // The 0 comes from the second station of the first row, which runs from 10 down to 0. Both
    // ends of a row count when the lowest and highest station are sought.
    EXPECT_EQ(task->GetActualStartStation(), 0.0);
    EXPECT_EQ(task->GetActualEndStation(), 30.0);
    EXPECT_EQ(task->GetActualDuration(), date::TimeDuration::FromHours(24.0));
    EXPECT_FALSE(IsEditable(*task, "actualStartTime"));
}

// Setting a baseline date on a project without a baseline creates one, and the second date goes
// into that same baseline, so the list ends with one item.
TEST_F(TaskProperties, UnscheduledTasksAreCriticalAndBaselineEditsMakeABaseline)
{
    // Scheduled, the cut task ends before the fill task: it has float.
    EXPECT_EQ(task->IsCritical(), task->GetTotalFloat() <= date::TimeDuration::FromSeconds(0));
    EXPECT_EQ(Get<bool>(*task, "critical"), task->IsCritical());
    EXPECT_FALSE(task->GetBaselineStart().IsValid());
    EXPECT_FALSE(task->GetStartVariance().IsValid());
    ASSERT_EQ(document->GetProject().GetBaseline(), nullptr);

    Set(*task, "baselineStart", date::Date(2024, 5, 3, 7));
    const Baseline* baseline = document->GetProject().GetBaseline();
    ASSERT_NE(baseline, nullptr);
    EXPECT_EQ(task->GetBaselineStart(), date::Date(2024, 5, 3, 7));
    // Friday 07:00 to Monday 07:00 is 72 hours by the clock, weekend included.
    EXPECT_EQ(task->GetStartVariance(), date::TimeDuration::FromHours(72.0));
    Set(*task, "baselineFinish", date::Date(2024, 5, 6, 15));
    // Friday 07:00 to Monday 15:00 would be 80 hours by the clock. The expected 16 show that a
    // baseline duration counts working time, unlike the variance above.
    EXPECT_EQ(task->GetBaselineDuration(), date::TimeDuration::FromHours(16.0));
    EXPECT_EQ(document->GetProject().GetBaselines().size(), 1u);
}

// A set on the root task is accepted but has no effect on its location. For another task a null
// location means the root location, and that location must list the task in return.
TEST_F(TaskProperties, TheRootTaskStaysOnTheRootLocation)
{
    Task* root = document->GetProject().rootTask();
    Set(*root, "location", sample.road);
    EXPECT_EQ(root->location(), document->GetProject().rootLocation());
    Set(*task, "location", static_cast<Location*>(nullptr));
    EXPECT_EQ(task->location(), document->GetProject().rootLocation());
    EXPECT_EQ(document->GetProject().rootLocation()->objects().count(task), 1u);
}

TEST_F(TaskProperties, EnumerationsTakeTheirNumbersByName)
{
    EXPECT_TRUE(task->GetProperty("constraintType")->IsEnum());
    // These calls go to SetValue directly because the helper Set would report the refused values
    // as failures. A number without a matching enumerator returns false and leaves the property
    // alone.
    Edit([&] { EXPECT_TRUE(task->GetProperty("constraintType")->SetValue(std::any(4))); });
    EXPECT_EQ(task->constraintType(), Task::ConstraintType::START_NO_EARLIER_THAN);
    Edit([&] { EXPECT_FALSE(task->GetProperty("constraintType")->SetValue(std::any(9))); });
    EXPECT_EQ(task->constraintType(), Task::ConstraintType::START_NO_EARLIER_THAN);
    Edit([&] {
        // An object property accepts the general base pointer and checks what it points to: a
        // material is taken, a location is refused.
        EXPECT_TRUE(task->GetProperty("material")->SetValue(std::any(static_cast<serialization::StateObject*>(sample.fill))));
        EXPECT_FALSE(task->GetProperty("material")->SetValue(
            std::any(static_cast<serialization::StateObject*>(sample.road))));
    });
    EXPECT_EQ(task->material(), sample.fill);
}

TEST_F(TaskProperties, ProductionPerHourUnitNamesTheMaterialUnitOrADash)
{
    Task* bare = nullptr;
    Task* summary = nullptr;
    Edit([&] {
        Task& root = *document->GetProject().rootTask();
        bare = serialization::Create<Task>(root);
        summary = serialization::Create<Task>(root);
        // Having a child is what turns the second task into a sum task.
        serialization::Create<Task>(*summary);
    });
    struct Case {
        const char* name;
        const Task* task;
        std::string unit;
    };
    for (const Case& c : {Case {"rock", task, "m3/h"}, Case {"null material", bare, "-/h"},
             Case {"sum task", summary, "-/h"}}) {
        EXPECT_EQ(c.task->GetProductionPerHourUnit(), c.unit) << c.name;
        const Quantity perHour = Get<Quantity>(*c.task, "productionPerHour_u");
        // A task without a usable rate gives an invalid quantity, whose unit is not compared. The
        // unit text itself must be right in all three cases.
        if (perHour.IsValid()) {
            EXPECT_EQ(perHour.GetUnit(), c.unit) << c.name;
        }
    }
}
