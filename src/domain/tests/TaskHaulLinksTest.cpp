/*
 * Checks that hauls and the tasks at both their ends stay in step when hauls are deleted by kind,
 * made, destroyed, undone, redone or opened from saved text. Each test changes the plan inside an
 * edit, then compares the surviving hauls, the lists kept on the tasks and often the whole saved
 * text. Undo replaces task and haul instances, so hauls are tracked by object id and tasks are
 * looked up again before further use. Saved text doubles as the proof that undo and redo restore
 * exactly the earlier state.
 */
#include "HaulFixture.h"

#include "domain/DeleteHauls.h"
#include "serialization/ObjectManager.h"
#include "serialization/StringConversion.h"

#include <map>
#include <set>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

using Interval = boost::icl::interval<double>;

// Under a summary task S: the cut and fill tasks of the sample, and a second
// cut C2 on Section A. Hauls: a manual and a calculated one from the cut to
// the fill, a manual one from C2 to the fill, and a calculated one from the
// fill back to C2 (a destination task with hauls of its own).
struct DeleteHaulsFixture : HaulFixture {
    Task* summary = nullptr;
    // Points at the current instance of C2, so it has to be looked up again after each undo.
    Task* second = nullptr;
    // Maps a readable name to each haul's id. The expected results are written with these names,
    // and the ids stay valid when undo replaces the instances.
    std::map<std::string, boost::uuids::uuid> ids;

    DeleteHaulsFixture()
    {
        Edit([&] {
            Task::Intervals intervals;
            intervals.add({Interval::right_open(0.0, 100.0), 1.0});
            second = serialization::Create<Task>(*project.rootTask(), sample.rock, sample.sectionA, intervals);
            sample.rock->AddOrUpdateSource(*sample.fill, 1.0);
            ids["cut manual"] = Make(*sample.cutTask, *sample.fillTask, false);
            ids["cut calculated"] = Make(*sample.cutTask, *sample.fillTask, true);
            ids["second manual"] = Make(*second, *sample.fillTask, false);
            ids["fill calculated"] = Make(*sample.fillTask, *second, true);
        });
    }

    // Makes a haul whose route and material follow from its two tasks, and returns its id rather
    // than a pointer, which an undo would leave outdated.
    boost::uuids::uuid Make(Task& from, Task& to, bool calculated)
    {
        // The cases are tried in order: tasks on one location need no route, a haul starting on
        // Section A takes the fixture's route, and a start anywhere else passes the crossing with
        // the two flags in the order false, true.
        const bool sameLocation = from.location() == to.location();
        const Haul::Route way = sameLocation ? Haul::Route()
            : from.location() == sample.sectionA ? route
                                                 : Haul::Route {{crossing, false}, {crossing, true}};
        // A source task with any material other than rock, or with none, hauls the sample's fill.
        Material& material = from.material() == sample.rock ? *sample.rock : *sample.fill;
        return serialization::Create<Haul>(from, 0.0, 50.0, 100.0, to, 0.0, 50.0, 100.0, 10.0, material, nullptr, 100.0,
            way, date::Date(), date::Date(), calculated)
            ->GetObjectId();
    }

    // Names the hauls that still exist. Each id is looked up in the object manager, where null
    // means the haul is gone, so the result does not depend on any task's list.
    std::set<std::string> Left()
    {
        std::set<std::string> left;
        for (const auto& [name, id] : ids) {
            if (document->GetManager().GetObjectManager().GetObject(id) != nullptr) {
                left.insert(name);
            }
        }
        return left;
    }
};

} // namespace

// All cases start from the same four hauls, because each deletion is undone before the next case
// runs.
TEST_F(DeleteHaulsFixture, EachFlagDeletesExactlyItsHauls)
{
    using enum DeleteHaulsFlag;
    struct Case {
        const char* what;
        std::function<void()> edit;
        // The names of the hauls that must survive the edit, not of those it deletes.
        std::set<std::string> left;
    };
    // Incoming and outgoing hauls both count as a task's own. Manual ones of the fill are "cut
    // manual" and "second manual", both incoming, so the two calculated ones stay; calculated ones
    // of the second task are just the haul coming from the fill. The lambdas capture by reference
    // and read the task pointers only when run, so they see the instances looked up after the
    // previous case's undo.
    const Case cases[] = {
        {"manual of the fill", [&] { DeleteHauls(*sample.fillTask, MANUAL); }, {"cut calculated", "fill calculated"}},
        {"calculated of the fill", [&] { DeleteHauls(*sample.fillTask, CALCULATED); }, {"cut manual", "second manual"}},
        {"all of the fill", [&] { DeleteHauls(*sample.fillTask, MANUAL | CALCULATED); }, {}},
        {"manual of the cut", [&] { DeleteHauls(*sample.cutTask, MANUAL); },
            {"cut calculated", "second manual", "fill calculated"}},
        {"calculated of the second", [&] { DeleteHauls(*second, CALCULATED); },
            {"cut manual", "cut calculated", "second manual"}},
        {"no kind", [&] { DeleteHauls(*sample.fillTask, RECURSIVE); },
            {"cut manual", "cut calculated", "second manual", "fill calculated"}},
        {"root without recursion", [&] { DeleteHauls(*project.rootTask(), MANUAL | CALCULATED); },
            {"cut manual", "cut calculated", "second manual", "fill calculated"}},
        {"root, calculated, recursive", [&] { DeleteHauls(*project.rootTask(), DeleteHaulsFlags(CALCULATED) | RECURSIVE); },
            {"cut manual", "second manual"}},
    };
    const std::string before = document->Save();
    for (const Case& c : cases) {
        Edit(c.edit);
        EXPECT_EQ(Left(), c.left) << c.what;
        ASSERT_NO_THROW(document->CheckObjects()) << c.what;
        // With all four hauls left there is nothing to take back: an undo here would revert an
        // older step and spoil the plan for the remaining cases.
        if (c.left.size() == ids.size()) {
            // Nothing changed, so the edit left no step to undo.
            EXPECT_TRUE(document->Save() == before) << c.what;
            continue;
        }
        document->Undo();
        EXPECT_TRUE(document->Save() == before) << c.what;
        // Undo made new instances.
        sample.cutTask = FindObject<Task>(document->GetManager(), sample.cutTask->GetObjectId());
        sample.fillTask = FindObject<Task>(document->GetManager(), sample.fillTask->GetObjectId());
        second = FindObject<Task>(document->GetManager(), second->GetObjectId());
    }
}

// A damaged file can list a task's own outgoing haul among its incoming
// hauls as well: it is destroyed once.
TEST_F(DeleteHaulsFixture, HaulListedTwiceIsDestroyedOnce)
{
    const std::string saved = document->Save();
    const std::string own = serialization::FormatUuid(ids.at("fill calculated"));
    const std::string damaged = EditObject(saved, sample.fillTask->GetObjectId(), [&](const std::string& element) {
        std::string text = element;
        // The first incoming haul's line, copied with the own haul's id.
        const std::size_t at = text.find("<incomingHauls ");
        // Skips the rest of the opening tag's line, so the line taken is the first entry of the
        // list. Both ends lie just past a line break, which makes the copy a complete line.
        const std::size_t lineStart = text.find('\n', at) + 1;
        const std::size_t lineEnd = text.find('\n', lineStart) + 1;
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        const std::size_t idAt = line.find('>') + 1;
        // Overwrites as many characters as the own id has, which works because formatted ids all
        // have the same length.
        line.replace(idAt, own.size(), own);
        text.insert(lineEnd, line);
        return text;
    });
    auto opened = Document::Open(damaged);
    Task* fill = FindObject<Task>(opened->GetManager(), sample.fillTask->GetObjectId());
    // Three hauls really arrive, two from the cut and one from C2; the fourth entry is the fill's
    // own outgoing haul.
    ASSERT_EQ(fill->incomingHauls().size(), 4u);
    // Both kinds are asked for, so the doubled haul is met among the outgoing hauls and again
    // among the incoming ones.
    opened->Edit("Delete hauls", [&] { DeleteHauls(*fill, DeleteHaulsFlag::MANUAL | DeleteHaulsFlag::CALCULATED); });
    EXPECT_TRUE(fill->incomingHauls().empty());
    // Each of the four hauls starts or ends at the fill, so none is left in the whole document.
    EXPECT_EQ(FindObjects<Haul>(opened->GetManager()).size(), 0u);
}

TEST_F(HaulFixture, CanHaulWithKeepsOneSidedExceptions)
{
    Task& cut = *sample.cutTask;
    Task& fill = *sample.fillTask;
    EXPECT_TRUE(cut.CanHaulWith(fill));
    const std::string before = document->Save();
    Edit([&] { cut.SetCanHaulWith(fill, true); });
    EXPECT_TRUE(cut.haulExceptions().empty()) << "allowing an allowed task changes nothing in the set";
    Edit([&] {
        // Refusing the same task twice must still leave a single exception, as the size check
        // below expects.
        cut.SetCanHaulWith(fill, false);
        cut.SetCanHaulWith(fill, false);
    });
    EXPECT_EQ(cut.haulExceptions().size(), 1u);
    EXPECT_FALSE(cut.CanHaulWith(fill));
    EXPECT_TRUE(fill.CanHaulWith(cut)) << "the other task's exceptions are not touched";
    EXPECT_TRUE(fill.haulExceptions().empty());
    Edit([&] { cut.SetCanHaulWith(fill, true); });
    EXPECT_TRUE(cut.CanHaulWith(fill));

    // The exception is put back in an edit of its own, so it is in place before the other task is
    // destroyed.
    Edit([&] { cut.SetCanHaulWith(fill, false); });
    Edit([&] { fill.Destroy(); });
    EXPECT_TRUE(cut.haulExceptions().empty()) << "a destroyed task leaves the exceptions";
}

// Hauls made and destroyed in one edit or in several leave the destination's
// list as they go; undo, redo and opening a file bring back lists whose hauls
// still leave them when destroyed, and a haul taken back by undo is gone.
TEST_F(HaulFixture, IncomingHaulsFollowTheirHaulsThroughUndoRedoAndOpen)
{
    // The hauls are alike in everything but their ids, so the ids alone tell them apart in the
    // checks.
    const auto make = [&] {
        return serialization::Create<Haul>(*sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0,
            10.0, *sample.rock, nullptr, 400.0, route, date::Date(), date::Date(), false)
            ->GetObjectId();
    };
    // Takes the manager as a parameter because the last part of the test works on a second, opened
    // document.
    const auto destroy = [](serialization::StateManager& manager, const boost::uuids::uuid& id) {
        FindObject<Haul>(manager, id)->Destroy();
    };
    // Undo makes new instances: tasks are found by their ids.
    const boost::uuids::uuid cutId = sample.cutTask->GetObjectId();
    const boost::uuids::uuid fillId = sample.fillTask->GetObjectId();
    // Returns the ids in list order, so the comparisons check the order of the hauls as well as
    // their presence.
    const auto incoming = [&](serialization::StateManager& manager) {
        std::vector<boost::uuids::uuid> ids;
        for (const Haul* haul : FindObject<Task>(manager, fillId)->incomingHauls()) {
            ids.push_back(haul->GetObjectId());
        }
        return ids;
    };
    serialization::StateManager& manager = document->GetManager();
    boost::uuids::uuid h1 {}, h2 {}, h3 {}, h4 {};
    Edit([&] {
        h1 = make();
        h2 = make();
        h3 = make();
    });
    const std::string three = document->Save();
    ASSERT_EQ(incoming(manager), (std::vector {h1, h2, h3}));
    Edit([&] { destroy(manager, h2); });
    EXPECT_EQ(incoming(manager), (std::vector {h1, h3}));
    const std::string two = document->Save();
    // The list goes from h1, h3 to h1, h3, h4, then loses h1 and h4 and ends as h3 alone. h4 lives
    // only within this edit.
    Edit([&] {
        h4 = make();
        destroy(manager, h1);
        destroy(manager, h4);
    });
    EXPECT_EQ(incoming(manager), (std::vector {h3}));
    const std::string one = document->Save();
    ASSERT_NO_THROW(document->CheckObjects());

    document->Undo();
    EXPECT_TRUE(document->Save() == two);
    // One undo takes back the whole edit: h1 returns to its place before h3, and h4, made and
    // destroyed inside it, does not reappear.
    EXPECT_EQ(incoming(manager), (std::vector {h1, h3}));
    EXPECT_EQ(FindObject<Haul>(manager, h4), nullptr);
    document->Undo();
    EXPECT_TRUE(document->Save() == three);
    EXPECT_EQ(incoming(manager), (std::vector {h1, h2, h3}));
    document->Redo();
    document->Redo();
    EXPECT_TRUE(document->Save() == one);
    EXPECT_EQ(incoming(manager), (std::vector {h3}));
    // Two undos lead back to the state with three hauls, from which new edits now branch off.
    document->Undo();
    document->Undo();
    // The restored task and hauls are tied again: destroying any of them updates the list.
    Edit([&] { destroy(manager, h1); });
    EXPECT_EQ(incoming(manager), (std::vector {h2, h3}));
    Edit([&] { destroy(manager, h3); });
    EXPECT_EQ(incoming(manager), (std::vector {h2}));
    ASSERT_NO_THROW(document->CheckObjects());

    // The opened document has its own instances under the same ids, so h1, h2 and h3 can be found
    // in it too.
    auto opened = Document::Open(three);
    opened->Edit("Destroy", [&] { destroy(opened->GetManager(), h2); });
    EXPECT_EQ(incoming(opened->GetManager()), (std::vector {h1, h3}));
    opened->Edit("Add", [&] {
        Task* cut = FindObject<Task>(opened->GetManager(), cutId);
        Task* fill = FindObject<Task>(opened->GetManager(), fillId);
        // The new haul borrows its material and route from h1, since those of the fixture belong
        // to the other document. h1 may therefore be destroyed only after the new haul is made.
        Haul* haul = FindObject<Haul>(opened->GetManager(), h1);
        h4 = serialization::Create<Haul>(*cut, 100.0, 200.0, 300.0, *fill, 0.0, 50.0, 100.0, 10.0,
            *haul->sourceMaterial(), nullptr, 400.0, haul->route(), date::Date(), date::Date(), false)
                 ->GetObjectId();
        destroy(opened->GetManager(), h1);
    });
    // h2 went in the edit before; now h4 joins at the end and h1 leaves the front.
    EXPECT_EQ(incoming(opened->GetManager()), (std::vector {h3, h4}));
    ASSERT_NO_THROW(opened->CheckObjects());
}

// A task that gets its first child task loses its hauls, at either end,
// also when it stands on the root location already (no location change
// takes them there).
TEST_F(HaulFixture, ATaskThatBecomesASumTaskLosesItsHaulsOnTheRootLocationToo)
{
    // The first pass gives the child to the haul's source, the second to its destination. Each
    // pass makes a new pair of tasks.
    for (const bool sourceGetsChild : {true, false}) {
        Task* from = nullptr;
        Task* to = nullptr;
        boost::uuids::uuid id;
        Edit([&] {
            Task& root = *project.rootTask();
            from = serialization::Create<Task>(root);
            to = serialization::Create<Task>(root);
            id = serialization::Create<Haul>(*from, 0.0, 50.0, 100.0, *to, 0.0, 50.0, 100.0, 10.0, *sample.rock, nullptr,
                0.0, Haul::Route(), date::Date(), date::Date(), false)
                     ->GetObjectId();
        });
        // Confirms the precondition: tasks made under the root task without a location stand on
        // the root location.
        ASSERT_EQ(from->location(), project.rootLocation());
        ASSERT_EQ(to->incomingHauls().size(), 1u);
        Edit([&] { serialization::Create<Task>(sourceGetsChild ? *from : *to); });
        EXPECT_EQ(document->GetManager().GetObjectManager().GetObject(id), nullptr) << sourceGetsChild;
        // Both lists are checked in both passes, because the haul must also leave the task that
        // got no child.
        EXPECT_TRUE(to->incomingHauls().empty()) << sourceGetsChild;
        EXPECT_TRUE(from->GetOutgoingHauls().empty()) << sourceGetsChild;
        EXPECT_NO_THROW(document->CheckObjects()) << sourceGetsChild;
    }
}
