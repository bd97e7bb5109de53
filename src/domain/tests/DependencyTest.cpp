/*
 * Exercises links between tasks on a real document: making and finding them, refusing loops, the
 * hard and min flags, the calendar of the delay, criticality, reconnecting, loading and deletion.
 * The fixture opens a new sample document for each test and adds three tasks to it. Tests make
 * links with Link, change them by property name inside Edit, and read the outcome back from the
 * link, its two tasks or the saved text. Because each Edit is a document step, a test can call
 * Undo to check that lists come back, or compare two saves to show that a refused change left
 * nothing behind.
 */
#include "SampleProject.h"

#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Scheduler.h"
#include "domain/TaskGraph.h"
#include "signals/Observer.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Three tasks A, B and C beside the sample's cut and fill.
class Dependencies : public ::testing::Test {
protected:
    Dependencies()
        : document(MakeSampleDocument(&sample))
    {
        Edit([&] {
            Task& root = *document->GetProject().rootTask();
            a = serialization::Create<Task>(root);
            b = serialization::Create<Task>(root);
            c = serialization::Create<Task>(root);
        });
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // The hard and min arguments come in the opposite order to the Dependency constructor, which
    // takes min first. When creation throws, the exception passes out through Edit to the caller,
    // which is how the loop tests get their code.
    Dependency* Link(Task& from, Task& to, bool hard, bool min = true)
    {
        Dependency* made = nullptr;
        Edit([&] {
            made = serialization::Create<Dependency>(
                from, to, DependencyType::FinishStart, date::TimeDuration::FromHours(1.0), min, hard);
        });
        return made;
    }

    // Must stay declared before the document: members are initialised in this order, and the
    // document's initialiser already writes into the sample.
    SampleProject sample;
    std::unique_ptr<Document> document;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
};

// Counts from the moment it is made, so changes before that are not included. The connected lambda
// holds this, so the counter has to stay where it was constructed while the signal can still fire.
class SignalCounter : public signals::Observer {
public:
    SignalCounter(const Object& object, const std::string& property)
    {
        object.GetProperty(property)->GetChangedSignal().Connect(*this, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

TEST_F(Dependencies, ANewLinkIsListedAtBothTasks)
{
    Dependency* link = Link(*a, *b, true);
    // The predecessor is the parent of the link in the object tree; the successor only lists it.
    // Both lists have to agree after creation, deletion and undo.
    EXPECT_EQ(link->parent(), a);
    EXPECT_EQ(link->GetPredecessor(), a);
    EXPECT_EQ(link->successor(), b);
    EXPECT_EQ(a->successors(), Task::Dependencies {link});
    EXPECT_EQ(b->predecessors(), Task::Dependencies {link});
    EXPECT_EQ(link->delay(), date::TimeDuration::FromHours(1.0));
    EXPECT_EQ(link->GetCalendar(), b->calendar()) << "the project counts on the successor's calendar";
    EXPECT_FALSE(link->customCalendar());
    EXPECT_NO_THROW(document->CheckObjects());

    Edit([&] { link->Destroy(); });
    EXPECT_TRUE(a->successors().empty());
    EXPECT_TRUE(b->predecessors().empty());
    document->Undo();
    // After the undo the link is looked up again through the successor's list instead of through
    // the pointer that was destroyed.
    ASSERT_EQ(b->predecessors().size(), 1u);
    EXPECT_EQ(b->predecessors().front()->GetPredecessor(), a);
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(Dependencies, AnExistingLinkIsFoundByItsDirectionAndType)
{
    Link(*a, *b, false);
    EXPECT_TRUE(HasDependency(*a, *b, DependencyType::FinishStart));
    EXPECT_FALSE(HasDependency(*a, *b, DependencyType::StartStart)) << "another type";
    EXPECT_FALSE(HasDependency(*b, *a, DependencyType::FinishStart)) << "the other direction";
    EXPECT_FALSE(HasDependency(*a, *c, DependencyType::FinishStart)) << "another successor";
}

TEST_F(Dependencies, LoopsOfHardLinksAreRefused)
{
    Link(*a, *b, true);
    Link(*b, *c, true);
    // The saved text before and after shows that the refused link left neither an object nor a
    // list entry, although its edit had already begun.
    const std::string before = document->Save();
    EXPECT_EQ(CodeOf([&] { Link(*c, *a, true); }), ExceptionCode::CIRCULAR_DEPENDENCY);
    EXPECT_EQ(document->Save(), before);
    // A task linked to itself is refused even when soft, unlike the longer loop below.
    EXPECT_EQ(CodeOf([&] { Link(*a, *a, false); }), ExceptionCode::CIRCULAR_DEPENDENCY);

    // Soft links may close a loop, here A to B to C and back to A. The check must then run again
    // when the link is made hard, or the loop would slip in through the property.
    Dependency* soft = Link(*c, *a, false);
    EXPECT_FALSE(soft->hard());
    EXPECT_EQ(CodeOf([&] { Edit([&] { soft->GetProperty("hard")->SetValue(std::any(true)); }); }),
        ExceptionCode::CIRCULAR_DEPENDENCY);
    EXPECT_FALSE(soft->hard());
    // True counts the hard links only: A to B and B to C. The soft link back makes the third.
    EXPECT_EQ(document->GetProject().GetDependencies(true).size(), 2u);
    EXPECT_EQ(document->GetProject().GetDependencies().size(), 3u);
}

TEST_F(Dependencies, AMaximumLagIsNeverHard)
{
    Dependency* link = Link(*a, *b, true, false);
    EXPECT_FALSE(link->hard()) << "asked hard without min: soft, and no loop check";
    EXPECT_FALSE(link->GetProperty("hard")->IsEditable());

    SignalCounter hard(*link, "hard");
    const std::string before = document->Save();
    // SetValue reports success although the value stays false, so a caller can't take its result
    // as proof that the link became hard.
    Edit([&] { EXPECT_TRUE(link->GetProperty("hard")->SetValue(std::any(true))); });
    EXPECT_FALSE(link->hard());
    EXPECT_EQ(hard.count, 0) << "nothing changed, so nothing is signalled";
    EXPECT_EQ(document->Save(), before);

    // Min has to be set first, in its own edit: while it is false, setting hard has no effect.
    Edit([&] { link->GetProperty("min")->SetValue(std::any(true)); });
    Edit([&] { link->GetProperty("hard")->SetValue(std::any(true)); });
    EXPECT_TRUE(link->hard());
    EXPECT_EQ(hard.count, 1);
    Edit([&] { link->GetProperty("min")->SetValue(std::any(false)); });
    EXPECT_FALSE(link->hard()) << "no longer a minimum: soft";
}

TEST_F(Dependencies, AHardLinkGivesAnUnscheduledSuccessorAStart)
{
    Link(*sample.cutTask, *a, true);
    // Given a start, the scheduler pushes it behind the predecessor.
    ASSERT_TRUE(a->startTime().IsValid());
    EXPECT_LE(sample.cutTask->finishTime(), a->startTime());
    // The same predecessor with a soft link is the counterexample: B stays without a start.
    Link(*sample.cutTask, *b, false);
    EXPECT_FALSE(b->startTime().IsValid()) << "only hard links do";
}

TEST_F(Dependencies, TheDelayCalendarFollowsTheProjectUnlessCustom)
{
    Dependency* link = Link(*sample.cutTask, *sample.fillTask, false);
    Project& project = document->GetProject();
    Calendar* other = nullptr;
    Edit([&] {
        other = serialization::Create<Calendar>(static_cast<Object*>(&project));
        // Gives the two tasks different calendars. With one shared calendar the Predecessor and
        // Successor cases below could not be told apart.
        sample.fillTask->GetProperty("calendar")->SetValue(std::any(other));
    });
    const std::pair<DependencyCalendar, const Calendar*> cases[] = {
        {DependencyCalendar::Predecessor, sample.workCalendar},
        {DependencyCalendar::Successor, other},
        {DependencyCalendar::NullCalendar, project.nullCalendar()},
        {DependencyCalendar::DefaultCalendar, project.defaultCalendar()},
    };
    for (const auto& [setting, calendar] : cases) {
        Edit([&] { project.GetProperty("dependencyCalendar")->SetValue(std::any(setting)); });
        EXPECT_EQ(link->GetCalendar(), calendar) << static_cast<int>(setting);
    }
    EXPECT_FALSE(link->GetProperty("calendar")->IsEditable());
    // No calendar has been chosen for the link yet, so switching to custom gives the null
    // calendar, not the one it followed a moment ago.
    Edit([&] { link->GetProperty("customCalendar")->SetValue(std::any(true)); });
    EXPECT_EQ(link->GetCalendar(), project.nullCalendar()) << "the stored calendar";
    Edit([&] { link->GetProperty("calendar")->SetValue(std::any(static_cast<serialization::StateObject*>(other))); });
    EXPECT_EQ(link->GetCalendar(), other);
    // A typed null pointer, not an empty std::any: it clears the stored calendar, and the link
    // falls back to the null calendar.
    Edit([&] { link->GetProperty("calendar")->SetValue(std::any(static_cast<serialization::StateObject*>(nullptr))); });
    EXPECT_EQ(link->GetCalendar(), project.nullCalendar());

    // The calendar is stored again so that the link refers to it when it is destroyed. The link
    // must then drop it instead of keeping a pointer to a dead object.
    Edit([&] { link->GetProperty("calendar")->SetValue(std::any(static_cast<serialization::StateObject*>(other))); });
    Edit([&] { other->Destroy(); });
    EXPECT_EQ(link->GetCalendar(), project.nullCalendar());
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(Dependencies, TypeTakesOnlyItsOwnNumbers)
{
    Dependency* link = Link(*a, *b, false);
    // The property also takes plain integers: 3 is StartStart, while 4 belongs to no type, so it
    // is refused and the earlier type stays.
    Edit([&] { EXPECT_TRUE(link->GetProperty("type")->SetValue(std::any(3))); });
    EXPECT_EQ(link->type(), DependencyType::StartStart);
    Edit([&] { EXPECT_FALSE(link->GetProperty("type")->SetValue(std::any(4))); });
    EXPECT_EQ(link->type(), DependencyType::StartStart);
    Edit([&] { link->GetProperty("delay")->SetValue(std::any(date::TimeDuration())); });
    EXPECT_EQ(link->delay(), date::TimeDuration::FromSeconds(0));
}

TEST_F(Dependencies, CriticalOnlyWhenBothTasksAre)
{
    // The link is soft and never changes in this test; only the tasks' own criticality changes its
    // answer.
    Dependency* link = Link(*sample.cutTask, *sample.fillTask, false);
    // The cut task ends before the fill task: it has float.
    EXPECT_TRUE(sample.fillTask->IsCritical());
    EXPECT_FALSE(sample.cutTask->IsCritical());
    EXPECT_FALSE(link->IsCritical());
    // Side by side, both end the project.
    Edit([&] { sample.cutTask->GetProperty("startTime")->SetValue(std::any(sample.fillTask->startTime())); });
    EXPECT_TRUE(sample.cutTask->IsCritical());
    EXPECT_TRUE(link->IsCritical());
}

TEST_F(Dependencies, ReconnectMovesTheLinkWithItsSettings)
{
    Dependency* link = Link(*a, *b, true);
    // Null means that this end stays as it is. With nothing to move, the same link comes back,
    // even outside an edit; naming its present ends gives the same result.
    EXPECT_EQ(link->Reconnect(nullptr, nullptr), link);
    Dependency* same = nullptr;
    Edit([&] { same = link->Reconnect(a, b); });
    EXPECT_EQ(same, link);

    Project& project = document->GetProject();
    Calendar* own = nullptr;
    Edit([&] {
        own = serialization::Create<Calendar>(static_cast<Object*>(&project));
        link->GetProperty("customCalendar")->SetValue(std::any(true));
        link->GetProperty("calendar")->SetValue(std::any(static_cast<serialization::StateObject*>(own)));
        link->GetProperty("type")->SetValue(std::any(DependencyType::StartStart));
    });
    Dependency* moved = nullptr;
    // From here on only the returned pointer is used, as Reconnect may answer with another link or
    // with none.
    Edit([&] { moved = link->Reconnect(nullptr, c); });
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetPredecessor(), a);
    EXPECT_EQ(moved->successor(), c);
    EXPECT_TRUE(moved->hard());
    EXPECT_EQ(moved->type(), DependencyType::StartStart);
    EXPECT_EQ(moved->delay(), date::TimeDuration::FromHours(1.0));
    EXPECT_TRUE(moved->customCalendar());
    EXPECT_EQ(moved->GetCalendar(), own) << "the link keeps the calendar its delay is counted on";
    EXPECT_TRUE(b->predecessors().empty());

    // A hard link that would close a loop comes back soft.
    Link(*c, *b, true);
    Dependency* looped = nullptr;
    // The link now runs from A to C. Moving its start to B makes it B to C, which closes a loop
    // with the hard link C to B.
    Edit([&] { looped = moved->Reconnect(b, nullptr); });
    ASSERT_NE(looped, nullptr);
    EXPECT_FALSE(looped->hard());
    // Min is still true, so the link turned soft because of the loop and not because of the rule
    // for maximum lags.
    EXPECT_TRUE(looped->min());
    EXPECT_EQ(looped->type(), DependencyType::StartStart);

    // Starts as a valid pointer, so the check below passes only if Reconnect itself returned null.
    Dependency* gone = looped;
    Edit([&] { gone = looped->Reconnect(c, nullptr); });
    EXPECT_EQ(gone, nullptr) << "both ends on one task";
    EXPECT_NO_THROW(document->CheckObjects());
}

TEST_F(Dependencies, ALinkReadFromAFileSchedulesNothingWhileItIsRead)
{
    Dependency* link = Link(*a, *b, true);
    const std::string text = document->Save();
    // Files from before the flag have no customCalendar field.
    const std::string old = EditObject(
        text, link->GetObjectId(), [](const std::string& element) { return ReplaceField(element, "customCalendar", ""); });
    int runs = 0;
    // The hook counts scheduler runs. The previous one is put back before the checks, since this
    // one refers to a local variable.
    const Scheduler::Hook previous = Scheduler::SetHook([&](Project&) { ++runs; });
    auto reopened = Document::Open(old);
    Scheduler::SetHook(previous);
    EXPECT_EQ(runs, 1) << "one update, when the project is complete";
    const auto* read = FindObject<Dependency>(reopened->GetManager(), link->GetObjectId());
    ASSERT_NE(read, nullptr);
    // A missing field is read as true, so the delay counts on the link's stored calendar, here the
    // null one, and not on the project's setting.
    EXPECT_TRUE(read->customCalendar());
    EXPECT_EQ(read->GetCalendar(), reopened->GetProject().nullCalendar());
    EXPECT_NO_THROW(reopened->CheckObjects());

    // The unedited text is the control: it saves back unchanged and its link is not custom, so the
    // difference above comes from the missing field alone.
    auto same = Document::Open(text);
    EXPECT_EQ(same->Save(), text);
    EXPECT_FALSE(FindObject<Dependency>(same->GetManager(), link->GetObjectId())->customCalendar());
}

TEST_F(Dependencies, DestroyingATaskTakesItsLinksAlong)
{
    Link(*a, *b, true);
    Link(*b, *c, false);
    // B is the successor of one link and the predecessor of the other. The link from A is a child
    // of A, not of B, so deleting B's children alone would leave it behind.
    Edit([&] { b->Destroy(); });
    EXPECT_TRUE(a->successors().empty());
    EXPECT_TRUE(c->predecessors().empty());
    EXPECT_TRUE(FindObjects<Dependency>(document->GetManager()).empty());
    document->Undo();
    EXPECT_EQ(FindObjects<Dependency>(document->GetManager()).size(), 2u);
    EXPECT_NO_THROW(document->CheckObjects());
}
