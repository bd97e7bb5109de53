/*
 * Checks which tasks an object filter lets through, given its picks (cherries, a flag per object)
 * and its criterion. A pick decides first, and the criterion is consulted for objects without one.
 * The tests change the filter inside Edit and judge it through IsPresent, often over the project's
 * whole task list. Others follow picks through undo, destruction of the picked object, saving,
 * reopening and cloning.
 */
#include "FilterFixture.h"

#include "domain/Task.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"

#include <regex>

namespace hl::presentation::test {
namespace {

// The filter starts without picks or criterion. The spare task belongs to these tests, so they can
// destroy it without touching the sample's own tasks.
class ObjectFilterTest : public FilterFixture {
protected:
    ObjectFilter* tasks = MakeObjectFilter(domain::Task::ClassId());
    domain::Task* spare = MakeTask("Spare", *sample.rock, *sample.road);

    // Keeps the order of the project's task list, so comparisons with a vector depend on order as
    // well as content.
    std::vector<const domain::Task*> Passing(const ObjectFilter& objectFilter)
    {
        std::vector<const domain::Task*> result;
        for (const domain::Task* task : project.GetTasks(true)) {
            if (objectFilter.IsPresent(*task)) {
                result.push_back(task);
            }
        }
        return result;
    }

    // Looks the filter up by id in the other document; the result is null if the object there is
    // not an ObjectFilter.
    ObjectFilter* Reopened(domain::test::Document& reopened)
    {
        return dynamic_cast<ObjectFilter*>(reopened.GetManager().GetObjectManager().GetObject(tasks->GetObjectId()));
    }
};

TEST_F(ObjectFilterTest, ANewObjectFilterPassesNothing)
{
    EXPECT_TRUE(Passing(*tasks).empty());
    EXPECT_EQ(tasks->GetCriterion(), nullptr);
    EXPECT_GT(tasks->id(), 0) << "object filters take running ids";
}

TEST_F(ObjectFilterTest, PicksBeatTheCriterion)
{
    // Without a criterion, an included pick is the one way in, so the other tasks stay out.
    Edit([&] { tasks->SetCherry(*spare, true); });
    EXPECT_EQ(Passing(*tasks), std::vector<const domain::Task*>({spare}));

    // This rule accepts every task but the spare one, which sets pick and criterion against each
    // other in both directions.
    MakeRule(*tasks, "name", Criterion::NOT_EQUAL, std::string("Spare"));
    EXPECT_TRUE(tasks->IsPresent(*spare)) << "an included pick passes what the criterion rejects";
    EXPECT_TRUE(tasks->IsPresent(*sample.cutTask));
    Edit([&] { tasks->SetCherry(*sample.cutTask, false); });
    EXPECT_FALSE(tasks->IsPresent(*sample.cutTask)) << "an excluded pick fails what the criterion accepts";
    EXPECT_TRUE(tasks->IsExcluded(*sample.cutTask));
    EXPECT_FALSE(tasks->IsIncluded(*sample.cutTask));
    EXPECT_TRUE(tasks->IsIncluded(*spare));
    // The fill task has no pick, so it is neither included nor excluded, even though the criterion
    // lets it pass.
    EXPECT_FALSE(tasks->IsExcluded(*sample.fillTask));
    EXPECT_FALSE(tasks->IsIncluded(*sample.fillTask));
}

TEST_F(ObjectFilterTest, PickOperations)
{
    Edit([&] {
        tasks->SetCherry(*spare, true);
        tasks->SetCherry(*spare, false);
    });
    EXPECT_EQ(tasks->cherries().size(), 1u);
    EXPECT_TRUE(tasks->IsExcluded(*spare)) << "the second flag replaces the first";
    // The cut task has no pick yet, so removing it changes nothing.
    Edit([&] { tasks->RemoveCherry(*sample.cutTask); });
    EXPECT_EQ(tasks->cherries().size(), 1u);
    Edit([&] { tasks->SetCherry(*sample.cutTask, true); });
    Edit([&] { tasks->RemoveCherry(*spare); });
    EXPECT_EQ(tasks->cherries(), ObjectFilter::Cherries({{sample.cutTask, true}}));
    Edit([&] { tasks->ClearCherries(); });
    EXPECT_TRUE(tasks->cherries().empty());
    document->Undo();
    EXPECT_EQ(tasks->cherries().size(), 1u);
}

TEST_F(ObjectFilterTest, PicksOfManyObjectsAreOneChange)
{
    const std::vector<const domain::Object*> objects {spare, sample.cutTask, sample.fillTask};
    // The fill task gets an opposite flag first, to show that the bulk call overwrites existing
    // picks as well as adding new ones.
    Edit([&] { tasks->SetCherry(*sample.fillTask, true); });
    Edit([&] { tasks->SetCherries(objects, false); });
    EXPECT_EQ(tasks->cherries(),
        ObjectFilter::Cherries({{spare, false}, {sample.cutTask, false}, {sample.fillTask, false}}));
    EXPECT_TRUE(Passing(*tasks).empty());
    // An empty optional removes the picks of the given objects instead of setting a flag.
    Edit([&] { tasks->SetCherries({spare, sample.cutTask}, std::nullopt); });
    EXPECT_EQ(tasks->cherries(), ObjectFilter::Cherries({{sample.fillTask, false}}));
    document->Undo();
    EXPECT_EQ(tasks->cherries().size(), 3u) << "one undo takes the whole change back";

    // A picked object destroyed later still loses its pick.
    Edit([&] { spare->Destroy(); });
    EXPECT_EQ(tasks->cherries().size(), 2u);
}

TEST_F(ObjectFilterTest, PicksAndCriterionAreNotSetThroughProperties)
{
    Edit([&] {
        EXPECT_FALSE(tasks->GetProperty("cherries")->SetValue(std::any(ObjectFilter::Cherries {{spare, true}})));
        // The criterion is offered both as Criterion* and as StateObject*, so the refusal cannot
        // be put down to the pointer type held in the std::any. It is destroyed in the same edit
        // to leave nothing behind under the settings.
        Criterion* loose = serialization::Create<Criterion>(&settings, Criterion::AND);
        EXPECT_FALSE(tasks->GetProperty("criterion")->SetValue(std::any(loose)));
        EXPECT_FALSE(tasks->GetProperty("criterion")->SetValue(std::any(static_cast<serialization::StateObject*>(loose))));
        loose->Destroy();
    });
    EXPECT_TRUE(tasks->cherries().empty());
    EXPECT_EQ(tasks->criterion(), nullptr);
}

TEST_F(ObjectFilterTest, DestroyingAPickedObjectDropsItsPickUntilUndone)
{
    Edit([&] {
        tasks->SetCherry(*spare, true);
        tasks->SetCherry(*sample.cutTask, false);
    });
    // The id is taken before the object goes, because after the undo the task is looked up again
    // by id and not through the old pointer.
    const auto spareId = spare->GetObjectId();
    Edit([&] { spare->Destroy(); });
    EXPECT_EQ(tasks->cherries(), ObjectFilter::Cherries({{sample.cutTask, false}}));
    document->Undo();
    auto* restored = dynamic_cast<domain::Object*>(document->GetManager().GetObjectManager().GetObject(spareId));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(tasks->IsIncluded(*restored));
    // The restored pick is watched again.
    Edit([&] { restored->Destroy(); });
    EXPECT_EQ(tasks->cherries().size(), 1u);
    document->CheckObjects();
}

// The single result excludes both ways of combining the rules: joined by OR, Cut and Fill would
// pass, and joined by AND, no task would.
TEST_F(ObjectFilterTest, OnlyTheFirstCriterionCounts)
{
    MakeRule(*tasks, "name", Criterion::EQUAL, std::string("Cut"));
    MakeRule(*tasks, "name", Criterion::EQUAL, std::string("Fill"));
    EXPECT_EQ(Passing(*tasks), std::vector<const domain::Task*>({sample.cutTask}));
}

TEST_F(ObjectFilterTest, PicksAreStoredInObjectIdOrderAndSurviveOpening)
{
    std::vector<domain::Task*> picked {spare, sample.fillTask, sample.cutTask};
    Edit([&] {
        for (domain::Task* task : picked) {
            // Only the fill task is excluded, so a flag attached to the wrong object after
            // reopening would be noticed.
            tasks->SetCherry(*task, task != sample.fillTask);
        }
    });
    std::string element;
    domain::test::EditObject(document->Save(), tasks->GetObjectId(), [&](const std::string& text) {
        element = text;
        return text;
    });
    // With the expected order sorted by id, each search starts where the previous id was found. An
    // id stored too early is not found any more and fails the assertion.
    std::sort(picked.begin(), picked.end(), serialization::LessByObjectId);
    std::size_t position = 0;
    for (const domain::Task* task : picked) {
        const auto found = element.find(serialization::FormatUuid(task->GetObjectId()), position);
        ASSERT_NE(found, std::string::npos) << element;
        position = found;
    }

    const auto reopened = OpenDocument(document->Save());
    ObjectFilter* restored = Reopened(*reopened);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->cherries().size(), 3u);
    for (const auto& [object, include] : restored->cherries()) {
        // Compared by id, as the objects in the reopened document are other instances than the
        // sample's.
        EXPECT_EQ(include, object->GetObjectId() != sample.fillTask->GetObjectId());
    }
    reopened->CheckObjects();
}

TEST_F(ObjectFilterTest, AFileKeepsTheFirstOfTwoPicksAndDropsPicksOfMissingObjects)
{
    Edit([&] {
        tasks->SetCherry(*sample.cutTask, true);
        tasks->SetCherry(*sample.fillTask, true);
    });
    const std::string cut = serialization::FormatUuid(sample.cutTask->GetObjectId());
    const std::string fill = serialization::FormatUuid(sample.fillTask->GetObjectId());
    const std::string missing = "0c0ffee0-0000-4000-8000-000000000001";
    // The lambda takes the element by value, so it can change the text and return it. Putting the
    // missing id in place of the fill task's leaves one pick that can be resolved.
    const std::string text = domain::test::EditObject(document->Save(), tasks->GetObjectId(), [&](std::string element) {
        // The second pick of the cut task excludes it; the fill task's pick
        // names an object the file does not hold.
        const auto first = element.find(cut);
        const auto second = element.find(fill);
        EXPECT_NE(first, std::string::npos);
        EXPECT_NE(second, std::string::npos);
        element.replace(second, fill.size(), missing);
        return element;
    });
    const auto reopened = OpenDocument(text);
    ObjectFilter* restored = Reopened(*reopened);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->cherries().size(), 1u);
    EXPECT_EQ(restored->cherries().begin()->first->GetObjectId(), sample.cutTask->GetObjectId());
    reopened->CheckObjects();

    // Two picks of one object: the first one read stays.
    const std::string doubled
        = domain::test::EditObject(document->Save(), tasks->GetObjectId(), [&](std::string element) {
              const auto second = element.find(fill);
              element.replace(second, fill.size(), cut);
              // Both picks were stored true: make the second one in stored
              // order false.
              const auto last = element.rfind("true");
              element.replace(last, 4, "false");
              return element;
          });
    const auto twice = OpenDocument(doubled);
    ObjectFilter* kept = Reopened(*twice);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->cherries().size(), 1u);
    EXPECT_TRUE(kept->cherries().begin()->second) << "the first stored pick wins";
}

// The clone takes over the picks but owns a criterion of its own, with the clone as its parent.
TEST_F(ObjectFilterTest, CloneCopiesPicksAndAnIndependentCriterion)
{
    Edit([&] { tasks->SetCherry(*spare, false); });
    Criterion* rule = MakeRule(*tasks, "name", Criterion::EQUAL, std::string("Spare"));
    ObjectFilter* copy = nullptr;
    Edit([&] { copy = static_cast<ObjectFilter*>(tasks->Clone()); });
    EXPECT_EQ(copy->cherries(), tasks->cherries());
    ASSERT_NE(copy->criterion(), nullptr);
    EXPECT_NE(copy->criterion(), rule);
    EXPECT_EQ(copy->criterion()->parent(), copy);
    // Changing the clone's rule to Cut must leave the original at Spare, so the cut task passes
    // the clone and still fails the original.
    Edit([&] { copy->criterion()->SetValue(std::string("Cut")); });
    EXPECT_EQ(rule->value(), domain::Value(std::string("Spare")));
    EXPECT_TRUE(copy->IsPresent(*sample.cutTask));
    EXPECT_FALSE(tasks->IsPresent(*sample.cutTask));
    document->CheckObjects();
}

} // namespace
} // namespace hl::presentation::test
