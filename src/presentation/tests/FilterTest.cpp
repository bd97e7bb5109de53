/*
 * Checks which parts of the sample plan a filter lets through, under picks, rules, switches and a
 * status period. A test changes the plan or the filter inside Edit and then asks IsPresent, whose
 * answers come from a cache that goes stale on a commit, an undo or a rollback; inside an open
 * transaction Update(true) has to refresh it first. Answers build on each other: locations and
 * materials decide about tasks, and tasks decide about hauls and dependencies. Later tests cover
 * ownership of object filters, the default filter, stored files and cloning.
 */
#include "FilterFixture.h"

#include "domain/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "presentation/RouteCriterion.h"
#include "serialization/StringConversion.h"
#include "serialization/Transaction.h"

#include <stdexcept>

namespace hl::presentation::test {
namespace {

using domain::Value;

// Adds a third task, so that two tasks share Section A. The base fixture is built before this
// member, so the sample plan exists when MakeTask runs.
class FilterTest : public FilterFixture {
protected:
    // Both tasks of the sample on Section A, with hauls between them.
    domain::Task* spare = MakeTask("Spare", *sample.rock, *sample.sectionA, 100.0, 200.0);

    // Goes through the property by name, so the std::any must hold a bool. A failing ASSERT_TRUE
    // leaves just the lambda, not the calling test.
    void SetFlag(const std::string& name, bool value)
    {
        Edit([&] { ASSERT_TRUE(filter->GetProperty(name)->SetValue(std::any(value))); });
    }

    // Both ends change in one edit, so the filter never sees a half-set period. An invalid date
    // stands for an end that is not given.
    void SetStatusPeriod(const date::Date& start, const date::Date& finish)
    {
        Edit([&] {
            ASSERT_TRUE(project.GetProperty("statusStartTime")->SetValue(std::any(start)));
            ASSERT_TRUE(project.GetProperty("statusFinishTime")->SetValue(std::any(finish)));
        });
    }
};

TEST_F(FilterTest, WithoutObjectFiltersEverythingOfThePlanPasses)
{
    // The cut task lies on Section A and the fill task on Section B, so MakeHaul routes this one
    // over the crossing.
    domain::Haul* haul = MakeHaul(*sample.cutTask, 100.0, *sample.fillTask, 50.0);
    for (const domain::Object* object : std::initializer_list<const domain::Object*> {sample.cutTask,
             sample.fillTask, spare, sample.road, sample.sectionA, sample.sectionB, sample.rock, sample.fill, haul}) {
        EXPECT_TRUE(filter->IsPresent(*object)) << object->GetName();
    }
    // The two roots hold the plan together and fail even when no object filter is set.
    EXPECT_FALSE(filter->IsPresent(*project.rootTask()));
    EXPECT_FALSE(filter->IsPresent(*project.rootLocation()));
    EXPECT_TRUE(filter->IsPresent(*sample.workCalendar)) << "other kinds of object always pass";
    EXPECT_TRUE(filter->IsPresent(*filter));
    EXPECT_TRUE(settings.defaultFilter()->IsPresent(*haul));
}

// The haul filter picks all three hauls, so a haul that fails here does so because of its tasks.
TEST_F(FilterTest, HaulsPassOnlyBetweenPassingTasks)
{
    domain::Haul* toSpare = MakeHaul(*sample.cutTask, 100.0, *spare, 150.0);
    domain::Haul* back = MakeHaul(*spare, 150.0, *sample.cutTask, 100.0);
    domain::Haul* toFill = MakeHaul(*sample.cutTask, 100.0, *sample.fillTask, 50.0);
    ObjectFilter* tasks = MakeObjectFilter(domain::Task::ClassId());
    ObjectFilter* hauls = MakeObjectFilter(domain::Haul::ClassId());
    // Once a task is picked, tasks without a pick fail: the fill task drops out without being
    // named.
    Edit([&] {
        tasks->SetCherry(*sample.cutTask, true);
        tasks->SetCherry(*spare, true);
        for (domain::Haul* haul : {toSpare, back, toFill}) {
            hauls->SetCherry(*haul, true);
        }
    });
    EXPECT_TRUE(filter->IsPresent(*sample.cutTask));
    EXPECT_TRUE(filter->IsPresent(*spare));
    EXPECT_FALSE(filter->IsPresent(*sample.fillTask));
    EXPECT_TRUE(filter->IsPresent(*toSpare));
    EXPECT_TRUE(filter->IsPresent(*back));
    EXPECT_FALSE(filter->IsPresent(*toFill)) << "whatever the haul filter says";
    // A pick set to false shuts out this haul even though both of its tasks still pass.
    Edit([&] { hauls->SetCherry(*back, false); });
    EXPECT_FALSE(filter->IsPresent(*back));
    // With one task passing, none of these hauls does.
    Edit([&] { tasks->RemoveCherry(*spare); });
    // Without its entry the spare task is merely unpicked, but the cut task's pick still stands,
    // so the spare fails as the fill task did and takes its hauls with it.
    EXPECT_FALSE(filter->IsPresent(*toSpare));
}

TEST_F(FilterTest, LocationAndMaterialFiltersActOnTasks)
{
    domain::Haul* haul = MakeHaul(*sample.cutTask, 100.0, *spare, 150.0);
    ObjectFilter* locations = MakeObjectFilter(domain::Location::ClassId());
    // The rule lets through every location except Section A. The cut and spare tasks lie there, so
    // they fall out, and the haul between them follows.
    MakeRule(*locations, "name", Criterion::NOT_EQUAL, std::string("Section A"));
    EXPECT_FALSE(filter->IsPresent(*sample.sectionA));
    EXPECT_FALSE(filter->IsPresent(*sample.cutTask));
    EXPECT_FALSE(filter->IsPresent(*haul));
    EXPECT_TRUE(filter->IsPresent(*sample.fillTask));
    EXPECT_TRUE(filter->IsPresent(*sample.road));

    // The location filter is taken off first, so that the checks below show the material filter
    // alone.
    Edit([&] { filter->SetLocationFilter(nullptr); });
    ObjectFilter* materials = MakeObjectFilter(domain::Material::ClassId());
    // The fill task uses this material and the cut task uses rock, so a single pick separates the
    // two tasks.
    Edit([&] { materials->SetCherry(*sample.fill, true); });
    EXPECT_TRUE(filter->IsPresent(*sample.fillTask));
    EXPECT_FALSE(filter->IsPresent(*sample.cutTask));
    EXPECT_FALSE(filter->IsPresent(*sample.rock));
    EXPECT_TRUE(filter->IsPresent(*sample.sectionA)) << "a location stays without its tasks";
}

TEST_F(FilterTest, ExcludingEmptyLocationsCountsOnlyTheTasksOwnLocations)
{
    // Section A holds the cut and spare tasks and Section B the fill task. The road has no task
    // directly on it, and those of its sections do not count for it.
    SetFlag("excludeEmptyLocations", true);
    EXPECT_TRUE(filter->IsPresent(*sample.sectionA));
    EXPECT_TRUE(filter->IsPresent(*sample.sectionB));
    EXPECT_FALSE(filter->IsPresent(*sample.road)) << "its tasks lie on its sub-locations";
    SetFlag("excludeEmptyLocations", false);
    EXPECT_TRUE(filter->IsPresent(*sample.road));
}

// A sum task has no material of its own and is judged as if it used the project's null material.
TEST_F(FilterTest, SumTasksMeetMaterialRulesWithTheNullMaterial)
{
    domain::Task* sum = nullptr;
    // Moving the spare task under the new one is what makes the latter a sum task.
    Edit([&] {
        sum = serialization::Create<domain::Task>(*project.rootTask());
        spare->SetParent(sum);
    });
    SetFlag("excludeEmptyMaterials", true);
    EXPECT_TRUE(filter->IsPresent(*sample.rock));
    ObjectFilter* materials = MakeObjectFilter(domain::Material::ClassId());
    // With rock picked, the spare task passes while its parent fails: a sum task is not kept for
    // the sake of its children.
    Edit([&] { materials->SetCherry(*sample.rock, true); });
    EXPECT_FALSE(filter->IsPresent(*sum)) << "the null material is not picked";
    EXPECT_TRUE(filter->IsPresent(*spare));
    // Picks add up, so rock stays picked and the sum task now passes beside the spare.
    Edit([&] { materials->SetCherry(*project.nullMaterial(), true); });
    EXPECT_TRUE(filter->IsPresent(*sum));
    EXPECT_FALSE(filter->IsPresent(*sample.fill)) << "no passing task uses it";
}

TEST_F(FilterTest, TheStatusPeriodSelectsRunningTasksAndHauls)
{
    const date::Date cutStart = sample.cutTask->startTime();
    const date::Date cutFinish = sample.cutTask->finishTime();
    // The periods below are computed from these times and would mean nothing if the plan had not
    // been scheduled.
    ASSERT_TRUE(cutStart.IsValid() && cutFinish.IsValid());
    SetFlag("taskDateFilter", true);
    EXPECT_TRUE(filter->IsPresent(*sample.cutTask)) << "no status start: no selection";

    // A task's finish is exclusive: if the cut task ends at the moment the period starts, it is no
    // longer running.
    SetStatusPeriod(cutFinish, date::Date());
    EXPECT_FALSE(filter->IsPresent(*sample.cutTask)) << "finishing exactly at the status start";
    // One hour into the cut task it is running. The missing finish does not leave the period open
    // towards the future, or the later fill task would pass too.
    SetStatusPeriod(cutStart + date::TimeDuration::FromHours(1.0), date::Date());
    EXPECT_TRUE(filter->IsPresent(*sample.cutTask));
    EXPECT_FALSE(filter->IsPresent(*sample.fillTask)) << sample.fillTask->startTime();
    // A period given backwards is put in order.
    SetStatusPeriod(sample.fillTask->finishTime(), cutFinish - date::TimeDuration::FromHours(1.0));
    // Put in order, the period runs from one hour before the cut finishes to the finish of the
    // fill task, so it touches both.
    EXPECT_TRUE(filter->IsPresent(*sample.cutTask));
    EXPECT_TRUE(filter->IsPresent(*sample.fillTask));

    const domain::Haul::Route route {{crossing, true}, {crossing, false}};
    // Runs from the cut start to two hours later, so a status start one hour in falls inside it.
    domain::Haul* timed = MakeHaul(
        *sample.cutTask, 100.0, *sample.fillTask, 50.0, route, cutStart, cutStart + date::TimeDuration::FromHours(2.0));
    domain::Haul* untimed = MakeHaul(*sample.cutTask, 100.0, *sample.fillTask, 50.0);
    EXPECT_TRUE(filter->IsPresent(*untimed)) << "hauls are not date filtered unless asked";
    // The task switch has to go off first. At the moment set below the fill task is not running,
    // and a failing destination would hide what the haul switch does.
    SetFlag("taskDateFilter", false);
    SetFlag("haulDateFilter", true);
    SetStatusPeriod(cutStart + date::TimeDuration::FromHours(1.0), date::Date());
    EXPECT_TRUE(filter->IsPresent(*sample.fillTask));
    EXPECT_TRUE(filter->IsPresent(*timed));
    EXPECT_FALSE(filter->IsPresent(*untimed)) << "a haul without times does not run";
}

TEST_F(FilterTest, DependenciesPassWhenBothTasksPass)
{
    domain::Dependency* link = nullptr;
    Edit([&] {
        link = serialization::Create<domain::Dependency>(*sample.cutTask, *spare, domain::DependencyType::FinishStart,
            date::TimeDuration(), false, false);
    });
    EXPECT_TRUE(filter->IsPresent(*link));
    ObjectFilter* tasks = MakeObjectFilter(domain::Task::ClassId());
    // Picking just the spare task shuts out the cut task, and a link with one failing end fails.
    Edit([&] { tasks->SetCherry(*spare, true); });
    EXPECT_FALSE(filter->IsPresent(*link));
    Edit([&] { tasks->SetCherry(*sample.cutTask, true); });
    EXPECT_TRUE(filter->IsPresent(*link));
}

// Both switches of state, the flag and the picked task, are needed for rock to fail: it counts as
// empty when no passing task uses it, and the fill task does not.
TEST_F(FilterTest, TheCacheFollowsCommitsNotOpenTransactions)
{
    EXPECT_TRUE(filter->IsPresent(*sample.rock));
    {
        // A bare transaction is used instead of Edit so that the filter can be asked before and
        // after the forced update, while the changes are still open.
        serialization::Transaction transaction(document->GetManager().GetTransactionManager());
        ASSERT_TRUE(filter->GetProperty("excludeEmptyMaterials")->SetValue(std::any(true)));
        ObjectFilter* tasks = filter->GetOrCreateFilterForClass(domain::Task::ClassId());
        tasks->SetCherry(*sample.fillTask, true);
        EXPECT_TRUE(filter->IsPresent(*sample.rock)) << "before the commit the old answer";
        filter->Update(true);
        EXPECT_FALSE(filter->IsPresent(*sample.rock)) << "a forced update sees the open transaction";
        transaction.Commit("Filter");
    }
    EXPECT_FALSE(filter->IsPresent(*sample.rock));
    // Flag, object filter and pick were committed together, so one undo takes all three back.
    document->Undo();
    EXPECT_TRUE(filter->IsPresent(*sample.rock)) << "undo reports a change set";
    document->Redo();
    EXPECT_FALSE(filter->IsPresent(*sample.rock));
}

TEST_F(FilterTest, ARolledBackTransactionLeavesTheCacheStale)
{
    EXPECT_TRUE(filter->IsPresent(*sample.road));
    // The exception leaves Edit before the commit, which rolls the changes back. The forced update
    // has already filled the cache from them, so the rollback itself must mark the cache stale.
    EXPECT_THROW(Edit([&] {
        ASSERT_TRUE(filter->GetProperty("excludeEmptyLocations")->SetValue(std::any(true)));
        filter->Update(true);
        ASSERT_FALSE(filter->IsPresent(*sample.road));
        throw std::runtime_error("cancelled");
    }),
        std::runtime_error);
    // The flag is checked apart from the answer below, to tell a value that was not restored from
    // a cache that was not refreshed.
    EXPECT_FALSE(filter->excludeEmptyLocations());
    EXPECT_TRUE(filter->IsPresent(*sample.road)) << "the cache of the rolled back state is gone";

    // Objects created and rolled back leave no trace in the cache either.
    EXPECT_THROW(Edit([&] {
        // The forced update puts a task into the cache that does not outlive the rollback. The
        // pointer stays inside the lambda because it must not be used afterwards.
        domain::Task* gone = domain::test::AddSampleTask(project, *sample.rock, *sample.road, 0.0, 10.0);
        filter->Update(true);
        ASSERT_TRUE(filter->IsPresent(*gone));
        throw std::runtime_error("cancelled");
    }),
        std::runtime_error);
    // The three are the cut, fill and spare tasks.
    EXPECT_EQ(project.GetTasks(true).size(), 3u);
    EXPECT_TRUE(filter->IsPresent(*spare));
}

TEST_F(FilterTest, AFailingUpdateLeavesTheCacheStale)
{
    // A rule that asks the filter itself cannot be answered.
    ObjectFilter* tasks = MakeObjectFilter(domain::Task::ClassId());
    // Fills the cache with good answers first, so that a leftover from it could be noticed after
    // the failing update.
    Edit([&] { tasks->SetCherry(*sample.fillTask, true); });
    EXPECT_FALSE(filter->IsPresent(*sample.cutTask));
    EXPECT_TRUE(filter->IsPresent(*sample.fillTask));
    // To judge a task, the filter would need to know whether the task's location is in this same
    // filter, which is a loop. The edit still commits without an error: the loop shows up only
    // when the filter is updated.
    const auto loopId
        = MakeRule(*tasks, "location", Criterion::IS_IN, Value(std::in_place_type<domain::Object*>, filter))
              ->GetObjectId();
    try {
        filter->Update(true);
        ADD_FAILURE() << "the update passed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("asks the filter itself"), std::string::npos) << error.what();
    }
    // A failed update must not count as done. The question triggers another update and throws
    // again, although the fill task had passed before.
    EXPECT_THROW(filter->IsPresent(*sample.fillTask), std::runtime_error) << "no answers from a half filled cache";
    // The rule is looked up by its id and removed, after which the filter recovers without any
    // forced update.
    Edit([&] { FindObject<Criterion>(loopId)->Destroy(); });
    EXPECT_TRUE(filter->IsPresent(*sample.fillTask));
    EXPECT_FALSE(filter->IsPresent(*sample.cutTask));
}

TEST_F(FilterTest, ObjectFiltersAreOwnedReplacedAndLetGo)
{
    ObjectFilter* first = MakeObjectFilter(domain::Task::ClassId());
    EXPECT_EQ(first->parent(), filter);
    // A second call returns the existing object filter and makes no new one.
    EXPECT_EQ(filter->GetOrCreateFilterForClass(domain::Task::ClassId()), first);
    const auto firstId = first->GetObjectId();
    ObjectFilter* second = nullptr;
    // The new object filter starts under the settings root. Assigning it moves it under the filter
    // and destroys the one it replaces, which is why the first one's id was noted beforehand.
    Edit([&] {
        second = serialization::Create<ObjectFilter>(&settings);
        filter->SetFilterForClass(domain::Task::ClassId(), second);
    });
    EXPECT_FALSE(IsAlive(firstId));
    EXPECT_EQ(filter->taskFilter(), second);
    EXPECT_EQ(second->parent(), filter) << "the filter adopts its object filter";

    // Nobody clears the field by hand: the filter notices that its object filter is gone.
    Edit([&] { second->Destroy(); });
    EXPECT_EQ(filter->taskFilter(), nullptr);
    document->Undo();
    // The field is asked again after the undo instead of relying on the old pointer.
    EXPECT_NE(filter->taskFilter(), nullptr);

    // Moved to another owner, it leaves the field.
    Filter* other = nullptr;
    Edit([&] {
        other = serialization::Create<Filter>(&settings);
        filter->taskFilter()->SetParent(other);
    });
    EXPECT_EQ(filter->taskFilter(), nullptr);
    document->CheckObjects();
}

// Tasks, locations, materials and hauls can have an object filter; asking for another class
// throws, even when just reading or setting null.
TEST_F(FilterTest, OnlyTheFourKindsHaveObjectFilters)
{
    for (const auto& classId : {domain::Resource::ClassId(), domain::Calendar::ClassId(), Filter::ClassId()}) {
        EXPECT_THROW(filter->GetFilterForClass(classId), std::runtime_error);
        // The exceptions are caught inside the lambda, so the edit itself ends normally.
        Edit([&] {
            EXPECT_THROW(filter->GetOrCreateFilterForClass(classId), std::runtime_error);
            EXPECT_THROW(filter->SetFilterForClass(classId, nullptr), std::runtime_error);
        });
    }
    // The loop above has shown that this call throws, so this block looks at the message alone.
    try {
        filter->GetFilterForClass(domain::Resource::ClassId());
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("false"), std::string::npos) << error.what();
    }
    for (const auto& classId :
        {domain::Task::ClassId(), domain::Location::ClassId(), domain::Material::ClassId(), domain::Haul::ClassId()}) {
        // Reading gives null for a supported class without an object filter and does not create
        // one.
        EXPECT_EQ(filter->GetFilterForClass(classId), nullptr);
        ObjectFilter* made = MakeObjectFilter(classId);
        EXPECT_EQ(filter->GetFilterForClass(classId), made);
    }
}

TEST_F(FilterTest, TheDefaultFilterRefusesObjectFilters)
{
    Filter& defaultFilter = *settings.defaultFilter();
    EXPECT_TRUE(defaultFilter.IsInvisible());
    EXPECT_EQ(defaultFilter.id(), 0);
    EXPECT_FALSE(filter->IsInvisible());
    EXPECT_GT(filter->id(), 0);
    EXPECT_THROW(Edit([&] { defaultFilter.GetOrCreateFilterForClass(domain::Task::ClassId()); }), std::runtime_error);
    // The object filter is already created under the default filter when the setter refuses it.
    // The rollback must remove it again, which the empty children list below confirms.
    EXPECT_THROW(Edit([&] {
        defaultFilter.SetHaulFilter(serialization::Create<ObjectFilter>(&defaultFilter));
    }),
        std::runtime_error);
    EXPECT_EQ(defaultFilter.haulFilter(), nullptr);
    EXPECT_TRUE(defaultFilter.children().empty());
    document->CheckObjects();
}

TEST_F(FilterTest, AStoredDefaultFilterWithAnObjectFilterFailsItsCheck)
{
    // An object filter is allowed on a user filter. The rule breaks only once the stored text
    // makes this filter the default one.
    MakeObjectFilter(domain::Task::ClassId());
    // A file whose settings root names the user filter as its default.
    const std::string text = domain::test::EditObject(document->Save(), settings.GetObjectId(), [&](const std::string& element) {
        return domain::test::ReplaceField(element, "defaultFilter",
            "<defaultFilter type=\"uuid\">" + serialization::FormatUuid(filter->GetObjectId()) + "</defaultFilter>");
    });
    try {
        OpenDocument(text);
        ADD_FAILURE() << "the file opened";
    } catch (const std::runtime_error& error) {
        // The whole message is compared, so the class name, the id and the text of the broken rule
        // are all fixed by this test.
        EXPECT_EQ(std::string(error.what()), "The file is damaged: Filter " + serialization::FormatUuid(filter->GetObjectId())
                + " breaks the rule: !taskFilter().")
            << error.what();
    }
}

// Files that store the material filter or its switch under a former name must load into the
// present fields.
TEST_F(FilterTest, FormerFieldIdsAreRead)
{
    ObjectFilter* materials = MakeObjectFilter(domain::Material::ClassId());
    SetFlag("excludeEmptyMaterials", true);
    const std::string materialsId = serialization::FormatUuid(materials->GetObjectId());
    // All occurrences are replaced, as a field's name stands in both its opening and closing tag.
    // The search resumes where the replacement begins, so the loop ends only because the new name
    // does not contain the old one.
    const auto rename = [&](const std::string& from, const std::string& to) {
        return domain::test::EditObject(document->Save(), filter->GetObjectId(), [&](std::string element) {
            for (std::size_t at = element.find(from); at != std::string::npos; at = element.find(from, at)) {
                element.replace(at, from.size(), to);
            }
            return element;
        });
    };
    {
        std::string text = rename("materialFilter", "materialTypeFilter");
        text = domain::test::EditObject(text, filter->GetObjectId(), [](std::string element) {
            for (std::size_t at = element.find("excludeEmptyMaterials"); at != std::string::npos;
                 at = element.find("excludeEmptyMaterials", at)) {
                // 21 is the length of excludeEmptyMaterials, the text being replaced.
                element.replace(at, 21, "excludeEmptyMaterialTypes");
            }
            return element;
        });
        const auto reopened = OpenDocument(text);
        auto* restored = dynamic_cast<Filter*>(reopened->GetManager().GetObjectManager().GetObject(filter->GetObjectId()));
        ASSERT_NE(restored, nullptr);
        ASSERT_NE(restored->materialFilter(), nullptr);
        EXPECT_EQ(restored->materialFilter()->GetObjectId(), materials->GetObjectId());
        EXPECT_TRUE(restored->excludeEmptyMaterials());
        reopened->CheckObjects();
    }
    {
        // Starts from a fresh save, so this second former name is tried without the renames of the
        // block above.
        const auto reopened = OpenDocument(rename("materialFilter", "quantityTypeFilter"));
        auto* restored = dynamic_cast<Filter*>(reopened->GetManager().GetObjectManager().GetObject(filter->GetObjectId()));
        ASSERT_NE(restored, nullptr);
        ASSERT_NE(restored->materialFilter(), nullptr);
        EXPECT_EQ(restored->materialFilter()->GetObjectId(), materials->GetObjectId());
        EXPECT_EQ(restored->materialFilter()->parent(), restored);
    }
    EXPECT_NE(materialsId, "");
}

TEST_F(FilterTest, IntersectionsPassWithBothLocationsAndUsageBreaksAllPass)
{
    domain::test::SampleNetwork network;
    Edit([&] { network = domain::test::AddSampleNetwork(sample); });
    EXPECT_TRUE(filter->GetIntersections().contains(network.sectionAToB));
    EXPECT_TRUE(filter->GetIntersections().contains(network.roadToSideRoad));
    ObjectFilter* locations = MakeObjectFilter(domain::Location::ClassId());
    MakeRule(*locations, "name", Criterion::NOT_EQUAL, std::string("Section B"));
    // One failing location is enough: Section B is shut out, so its intersection with Section A
    // goes, while the one between the road and the side road stays.
    EXPECT_FALSE(filter->GetIntersections().contains(network.sectionAToB));
    EXPECT_TRUE(filter->GetIntersections().contains(network.roadToSideRoad));
    // The road itself is now excluded, yet its usage break is still listed below.
    Edit([&] { locations->SetCherry(*sample.road, false); });
    EXPECT_TRUE(filter->GetUsageBreaks(*sample.road).contains(network.roadBreak));
}

TEST_F(FilterTest, CloneCopiesSwitchesAndObjectFilters)
{
    ObjectFilter* tasks = MakeObjectFilter(domain::Task::ClassId());
    Edit([&] { tasks->SetCherry(*spare, true); });
    SetFlag("haulDateFilter", true);
    Filter* copy = nullptr;
    // Clone creates objects and so needs an edit; it returns a base pointer, hence the cast.
    Edit([&] { copy = static_cast<Filter*>(filter->Clone()); });
    EXPECT_TRUE(copy->haulDateFilter());
    ASSERT_NE(copy->taskFilter(), nullptr);
    // The copy owns an object filter of its own with the same picks, so destroying that one later
    // leaves the original's in place.
    EXPECT_NE(copy->taskFilter(), tasks);
    EXPECT_EQ(copy->taskFilter()->parent(), copy);
    EXPECT_TRUE(copy->IsPresent(*spare));
    EXPECT_FALSE(copy->IsPresent(*sample.cutTask));
    Edit([&] { copy->taskFilter()->Destroy(); });
    EXPECT_EQ(copy->taskFilter(), nullptr) << "the copy watches its object filters";
    EXPECT_EQ(filter->taskFilter(), tasks);
    document->CheckObjects();
}

TEST_F(FilterTest, AFilterOutsideTheSettingsRootFailsSettings)
{
    Filter* stray = nullptr;
    // Two outcomes are accepted: creation under the project may throw, which leaves the pointer
    // null and ends the test, or it succeeds and the first question that needs the settings must
    // fail.
    try {
        Edit([&] { stray = serialization::Create<Filter>(&project); });
    } catch (const std::runtime_error&) {
    }
    if (stray != nullptr) {
        try {
            stray->IsInvisible();
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("settings"), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace hl::presentation::test
