// The loop check of new links against a plain walk of the graph, over long
// random runs of edits: nested tasks made, moved and destroyed, hard and soft
// links of all four types made and destroyed, steps undone and redone.

#include "SchedulingPlan.h"

#include "domain/Exception.h"
#include "domain/TaskGraph.h"
#include "serialization/HistoryManager.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

bool HasTaskChild(const Task& task)
{
    return !task.GetTasks().empty();
}

// Adds the task itself if it has no children, or else the leaves below it at any depth. The list
// is added to, not cleared, so that several calls can gather into one.
void AddLeaves(const Task& task, std::vector<const Task*>& leaves)
{
    if (!HasTaskChild(task)) {
        leaves.push_back(&task);
        return;
    }
    for (const Task* child : task.GetTasks()) {
        AddLeaves(*child, leaves);
    }
}

// Whether a hard link from the predecessor to the successor would close a
// loop, by a depth-first walk from the successor's leaves along every edge:
// a task to its sum task below the root task, a hard link to the leaves of
// its successor.
bool OracleClosesLoop(const Project& project, const Task& predecessor, const Task& successor)
{
    // A link from a task to itself counts as a loop without a walk.
    if (&predecessor == &successor) {
        return true;
    }
    const Task* root = project.rootTask();
    std::vector<const Task*> pending;
    // For the root task nothing is put in the list, so the walk ends at once and reports no loop.
    if (&successor != root) {
        AddLeaves(successor, pending);
    }
    // A task enters the list once at most, so the walk ends even if the graph already holds a
    // loop.
    std::unordered_set<const Task*> seen(pending.begin(), pending.end());
    while (!pending.empty()) {
        const Task* task = pending.back();
        pending.pop_back();
        // The predecessor may be a sum task, reached from a child. For a sum task S with a leaf X,
        // a link from S to X starts the walk at X, steps up to S and reports the loop.
        if (task == &predecessor) {
            return true;
        }
        std::vector<const Task*> next;
        if (const Task* parent = task->GetTaskParent(); parent != nullptr && parent != root) {
            next.push_back(parent);
        }
        for (const Dependency* link : task->successors()) {
            // Soft links and links that set a maximum do not order the tasks, so they are no edges
            // here. The links of a sum task are followed once the walk has climbed to it.
            if (link->hard() && link->min() && link->successor() != nullptr && link->successor() != root) {
                AddLeaves(*link->successor(), next);
            }
        }
        for (const Task* target : next) {
            if (seen.insert(target).second) {
                pending.push_back(target);
            }
        }
    }
    return false;
}

// Goes by successors alone; adding the predecessors too would list links twice. The result is a
// copy, so a link may be destroyed while the caller holds the list.
std::vector<Dependency*> AllLinks(const Project& project)
{
    std::vector<Dependency*> links;
    for (const Task* task : project.GetTasks(true)) {
        links.insert(links.end(), task->successors().begin(), task->successors().end());
    }
    return links;
}

// Draws the random choices of a run from one seeded generator, so that a seed named in a failure
// message repeats the run. An extra or missing draw changes what follows it.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed)
        : m_random(seed)
    {
    }

    // The list must not be empty: size() - 1 would wrap around. The callers test for that first.
    template <class T>
    T* Pick(const std::vector<T*>& list)
    {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(m_random)];
    }
    // Gives 0 to n - 1, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

private:
    std::mt19937 m_random;
};

} // namespace

// Thousands of edits; every hard link made is refused exactly when the walk
// finds a loop, and the answers asked without making a link agree too.
TEST(TaskOrderOracle, LinksAreRefusedExactlyWhenAPlainWalkFindsALoop)
{
    // A named object lives until the test ends; a temporary would be gone after this statement.
    const SchedulerOff schedulerOff;
    for (const unsigned seed : {3u, 17u, 59u}) {
        Document document;
        Project& project = document.GetProject();
        RandomEdits random(seed);
        int refused = 0;
        int made = 0;
        const auto tasks = [&project] { return project.GetTasks(true); };
        const auto pickParent = [&]() -> Task* {
            const std::vector<Task*> all = tasks();
            // New and moved tasks go below the root task about one time in four, otherwise below a
            // random task, which lets deep nesting grow.
            return all.empty() || random.Below(4) == 0 ? project.rootTask() : random.Pick(all);
        };
        const auto addLink = [&] {
            const std::vector<Task*> all = tasks();
            if (all.size() < 2) {
                return;
            }
            Task* from = random.Pick(all);
            Task* to = random.Pick(all);
            if (from == to) {
                return;
            }
            const bool hard = random.Below(5) != 0;
            // The walk must run before Link changes the graph. Its answer is for a hard link, and
            // so is that of CanAddDependency; a soft link may be made even where it says loop.
            const bool loop = OracleClosesLoop(project, *from, *to);
            ASSERT_EQ(CanAddDependency(project, from, to), !loop) << "seed " << seed;
            // Compared after a refusal, to show that the failed link left nothing behind in the
            // predecessor's list.
            const std::size_t before = from->successors().size();
            try {
                Link(*from, *to, static_cast<DependencyType>(random.Below(4)), random.Below(3), hard);
                ++made;
                // A failed ASSERT returns from this lambda alone, so the loops outside test
                // HasFatalFailure to stop the run.
                ASSERT_TRUE(!hard || !loop) << "seed " << seed << ": a loop was let in";
            } catch (const Exception& error) {
                ++refused;
                ASSERT_EQ(error.GetCode(), ExceptionCode::CIRCULAR_DEPENDENCY);
                ASSERT_TRUE(hard && loop) << "seed " << seed << ": a link without a loop was refused";
                ASSERT_EQ(from->successors().size(), before);
            }
        };
        const auto hardenLink = [&] {
            const std::vector<Dependency*> links = AllLinks(project);
            if (links.empty()) {
                return;
            }
            Dependency* link = random.Pick(links);
            // A hard link is made soft, which takes an edge away and cannot close a loop. The
            // other way round the check applies, as it does to a new link.
            if (link->hard()) {
                link->SetProperty("hard", false);
                return;
            }
            // The link is still soft here, so the walk does not count it as an edge.
            const bool loop = OracleClosesLoop(project, *link->GetPredecessor(), *link->successor());
            try {
                link->SetProperty("hard", true);
                ASSERT_FALSE(loop) << "seed " << seed << ": a loop was let in by a link made hard";
            } catch (const Exception&) {
                ASSERT_TRUE(loop) << "seed " << seed << ": a link was kept soft without a loop";
                // A refused change must leave the property as it was.
                ASSERT_FALSE(link->hard());
            }
        };
        const auto removeLink = [&] {
            const std::vector<Dependency*> links = AllLinks(project);
            if (!links.empty()) {
                random.Pick(links)->Destroy();
            }
        };
        // A task put below a leaf turns that leaf into a sum task, so links into the parent now
        // lead to the new child.
        const auto addTask = [&] { AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, pickParent()); };
        const auto removeTask = [&] {
            const std::vector<Task*> all = tasks();
            // Keeps enough tasks in the plan for links and loops to go on forming.
            if (all.size() > 8) {
                random.Pick(all)->Destroy();
            }
        };
        const auto moveTask = [&] {
            const std::vector<Task*> all = tasks();
            if (all.empty()) {
                return;
            }
            Task* child = random.Pick(all);
            Task* parent = pickParent();
            // Moves that CanSetTaskParent turns down are skipped, as is a move to the present
            // parent.
            if (parent != child->GetTaskParent() && CanSetTaskParent(project, parent, child)) {
                child->SetTaskParent(parent);
            }
        };
        // Links are made most often, so that loops come up.
        const std::vector<std::function<void()>> edits = {addLink, addLink, addLink, addLink, addLink, addLink,
            hardenLink, removeLink, addTask, addTask, removeTask, moveTask};
        // Asks about every pair without making a link.
        const auto expectAnswersAgree = [&](const std::string& after) {
            const std::vector<Task*> all = tasks();
            for (const Task* from : all) {
                for (const Task* to : all) {
                    // The pairs include a task with itself, where both sides must say that no link
                    // can be added.
                    ASSERT_EQ(CanAddDependency(project, from, to), !OracleClosesLoop(project, *from, *to))
                        << "seed " << seed << " after " << after;
                }
            }
        };
        serialization::HistoryManager& history = document.GetManager().GetHistoryManager();
        const auto runEdits = [&](const std::vector<std::function<void()>>& from, int count) {
            for (int k = 0; k < count && !HasFatalFailure(); ++k) {
                from[static_cast<std::size_t>(random.Below(static_cast<int>(from.size())))]();
            }
        };
        for (int round = 0; round < 300; ++round) {
            // Undo, redo and a rolled-back transaction get one round in ten each. When there is
            // nothing to undo or redo, the round falls through to plain edits.
            const int kind = random.Below(10);
            if (kind == 0 && history.CanUndo()) {
                document.Undo();
            } else if (kind == 1 && history.CanRedo()) {
                document.Redo();
            } else if (kind == 2) {
                // Six edits are made and thrown away, after which the saved text must be the same
                // as before. A leftover in what the loop check keeps would show in the rounds that
                // follow.
                const std::string before = document.Save();
                serialization::Transaction transaction(document.GetManager().GetTransactionManager());
                runEdits(edits, 6);
                transaction.Rollback();
                ASSERT_EQ(document.Save(), before) << "seed " << seed << " round " << round;
            } else {
                // With fewer than 10 tasks a round makes 10 edits, to fill the plan quickly; after
                // that it makes 1 to 12, all in one undo step.
                document.Edit("Edits", [&] { runEdits(edits, tasks().size() < 10 ? 10 : 1 + random.Below(12)); });
            }
            if (HasFatalFailure()) {
                return;
            }
            // The number of pairs grows with the square of the number of tasks, so they are
            // compared in rounds 0, 25, 50 and so on up to 275, not in each round.
            if (round % 25 == 0) {
                expectAnswersAgree("round " + std::to_string(round));
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
        EXPECT_FALSE(TaskGraph(project).HasCycles());
        // Both answers came up often enough to mean something.
        EXPECT_GT(refused, 100) << "seed " << seed;
        EXPECT_GT(made, 500) << "seed " << seed;
    }
}

// A link that stops being an edge of the graph, in each way it can, lets a
// link the other way in; a second link between the same tasks keeps the way
// closed.
TEST(TaskOrderKeptEdges, ALinkLeavingTheGraphOpensTheWayBackUnlessATwinStays)
{
    struct Case {
        const char* name;
        // Takes the link between b and third out of the graph in the way the case is named for.
        std::function<void(Dependency&)> leave;
        bool twin;
    };
    const std::vector<Case> cases = {
        {"destroyed", [](Dependency& link) { link.Destroy(); }, false},
        {"made soft", [](Dependency& link) { link.SetProperty("hard", false); }, false},
        {"made a maximum lag", [](Dependency& link) { link.SetProperty("min", false); }, false},
        {"destroyed beside a twin", [](Dependency& link) { link.Destroy(); }, true},
        {"made soft beside a twin", [](Dependency& link) { link.SetProperty("hard", false); }, true},
    };
    const SchedulerOff schedulerOff;
    for (const Case& c : cases) {
        Document document;
        Project& project = document.GetProject();
        Task* a = nullptr;
        Task* b = nullptr;
        Task* third = nullptr;
        Dependency* middle = nullptr;
        document.Edit("Plan", [&] {
            a = AddTimedTask(project, 8);
            b = AddTimedTask(project, 8);
            third = AddTimedTask(project, 8);
            // The chain is a to b to third, so a link from third to a would close a loop. The twin
            // has another type, but it orders the two tasks just the same.
            Link(*a, *b);
            middle = Link(*b, *third);
            if (c.twin) {
                Link(*b, *third, DependencyType::StartStart);
            }
        });
        ASSERT_FALSE(CanAddDependency(project, third, a)) << c.name;
        document.Edit("Leave", [&] { c.leave(*middle); });
        // Without a twin the chain is broken between b and third and the way back is open. With
        // one, b still leads to third and the link stays refused.
        EXPECT_EQ(CanAddDependency(project, third, a), !c.twin) << c.name;
        if (c.twin) {
            // The rest needs the link from third to a, which a twin keeps out.
            continue;
        }
        document.Edit("Back", [&] { Link(*third, *a); });
        // The way back is an edge now: the old way is closed.
        bool refused = false;
        document.Edit("Again", [&] {
            // The exception is caught inside the edit, so it does not leave the callback and the
            // edit ends in the usual way.
            try {
                Link(*b, *third);
            } catch (const Exception& error) {
                refused = error.GetCode() == ExceptionCode::CIRCULAR_DEPENDENCY;
            }
        });
        EXPECT_TRUE(refused) << c.name;
    }
}

// A link into a task that then gets a child leads to the child's side of
// the loop check, and back to the task when the child goes.
TEST(TaskOrderKeptEdges, LinksIntoATaskFollowItWhenItBecomesASumTaskAndALeafAgain)
{
    const SchedulerOff schedulerOff;
    Document document;
    Project& project = document.GetProject();
    Task* a = nullptr;
    Task* b = nullptr;
    Task* child = nullptr;
    document.Edit("Plan", [&] {
        a = AddTimedTask(project, 8);
        b = AddTimedTask(project, 8);
        // This one link is not touched again; what changes below is the leaf it leads to.
        Link(*a, *b);
    });
    ASSERT_FALSE(CanAddDependency(project, b, a));
    // The link from a now leads to the child, and the child leads up to b. From a the walk
    // therefore reaches both, so neither may be linked back to a.
    document.Edit("Child", [&] { child = AddTimedTask(project, 8, Task::ConstraintType::AS_SOON_AS_POSSIBLE, b); });
    EXPECT_FALSE(CanAddDependency(project, child, a));
    EXPECT_FALSE(CanAddDependency(project, b, a));
    // With the child gone b is a leaf again, and the link from a must lead to b itself, or a link
    // back would wrongly be let in.
    document.Edit("No child", [&] { child->Destroy(); });
    EXPECT_FALSE(CanAddDependency(project, b, a));
    // A second link in the same direction closes no loop.
    EXPECT_TRUE(CanAddDependency(project, a, b));
}
