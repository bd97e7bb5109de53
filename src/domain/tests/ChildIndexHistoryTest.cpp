// Child numbers through commits, undo and redo: a change of a list reports
// the parent and every child whose number it changed, and every state saved,
// undone to, redone to or read back numbers the children by their places.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/Task.h"
#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/StateManager.h"
#include "signals/Observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

Task* AddTask(Object& parent)
{
    return serialization::Create<Task>(&parent);
}

// Every child numbered by its place, in this object and all below it.
void ExpectNumberedByPlace(const Object& parent, const std::string& where)
{
    int place = 0;
    for (const Object* child : parent.children()) {
        EXPECT_EQ(child->childIndex(), parent.ManageChildIndexes() ? place : -1)
            << where << ": child " << place << " of " << parent.GetName();
        ExpectNumberedByPlace(*child, where);
        ++place;
    }
}

// The ids each commit, undo and redo reports.
class ChangeLog : public signals::Observer {
public:
    explicit ChangeLog(serialization::HistoryManager& history)
    {
        history.GetChangedSignal().Connect(*this, [this](const serialization::DiffStats& stats) { last = stats; });
    }
    bool Reports(const Object& object) const
    {
        const auto& id = object.GetObjectId();
        return last.changed.count(id) != 0 || last.created.count(id) != 0 || last.destroyed.count(id) != 0;
    }
    serialization::DiffStats last;
};

using Ids = std::vector<boost::uuids::uuid>;

struct ListEdit {
    const char* name;
    // Edits the list of six children of the parent (and a second parent);
    // returns the ids of the children the edit itself touches: made, moved
    // or gone (by id: a task gone and made again by the undo is another
    // object).
    std::function<Ids(Task& parent, Task& other, std::vector<Task*>& tasks)> edit;
};

Ids DestroyTask(Task& task)
{
    const Ids gone {task.GetObjectId()};
    task.Destroy();
    return gone;
}

} // namespace

TEST(DomainChildIndexHistory, AListEditStoresOnlyWhatItTouchesAndRestoresExactly)
{
    const std::vector<ListEdit> edits = {
        {"remove the first", [](Task&, Task&, std::vector<Task*>& t) { return DestroyTask(*t[0]); }},
        {"remove one in the middle", [](Task&, Task&, std::vector<Task*>& t) { return DestroyTask(*t[2]); }},
        {"move the last to the front", [](Task& p, Task&, std::vector<Task*>& t) {
             p.MoveChild(*t[5], t[0]);
             return Ids {t[5]->GetObjectId()};
         }},
        {"move the first to the end", [](Task& p, Task&, std::vector<Task*>& t) {
             p.MoveChild(*t[0], nullptr);
             return Ids {t[0]->GetObjectId()};
         }},
        {"move the second before the fifth", [](Task& p, Task&, std::vector<Task*>& t) {
             p.MoveChild(*t[1], t[4]);
             return Ids {t[1]->GetObjectId()};
         }},
        {"give the second another parent", [](Task&, Task& o, std::vector<Task*>& t) {
             t[1]->SetTaskParent(&o);
             return Ids {t[1]->GetObjectId()};
         }},
        {"add one at the end", [](Task& p, Task&, std::vector<Task*>&) { return Ids {AddTask(p)->GetObjectId()}; }},
        // Renumbered siblings that also change otherwise, before or after
        // their number: all of them is stored and put back.
        {"rename one and remove the first", [](Task&, Task&, std::vector<Task*>& t) {
             t[3]->SetName("renamed");
             return DestroyTask(*t[0]);
         }},
        {"remove the first and rename one", [](Task&, Task&, std::vector<Task*>& t) {
             const Ids gone = DestroyTask(*t[0]);
             t[4]->SetName("renamed");
             t[5]->SetProperty("note", std::string("kept with its number"));
             return gone;
         }},
    };
    for (const ListEdit& edit : edits) {
        Document document;
        Task* parent = nullptr;
        Task* other = nullptr;
        std::vector<Task*> tasks;
        document.Edit("Tasks", [&] {
            parent = serialization::Create<Task>(document.GetProject());
            other = serialization::Create<Task>(document.GetProject());
            AddTask(*other);
            for (int i = 0; i < 6; ++i) {
                tasks.push_back(AddTask(*parent));
            }
        });
        const std::string before = document.Save();
        ChangeLog log(document.GetManager().GetHistoryManager());
        const auto numbers = [&] {
            std::map<boost::uuids::uuid, int> byId;
            for (const Object* child : parent->children()) {
                byId[child->GetObjectId()] = child->childIndex();
            }
            return byId;
        };
        // Every child of the parent whose number differs from the last
        // state is reported.
        const auto expectRenumberedReported = [&](const std::map<boost::uuids::uuid, int>& last, const char* step) {
            for (const Object* child : parent->children()) {
                const auto it = last.find(child->GetObjectId());
                if (it != last.end() && it->second != child->childIndex()) {
                    EXPECT_TRUE(log.Reports(*child)) << edit.name << ", " << step << ": child " << child->childIndex();
                }
            }
        };
        const auto numbersBefore = numbers();
        document.Edit(edit.name, [&] { edit.edit(*parent, *other, tasks); });
        expectRenumberedReported(numbersBefore, "committed");
        const auto numbersAfter = numbers();
        EXPECT_TRUE(log.Reports(*parent)) << edit.name;
        ExpectNumberedByPlace(document.GetProject(), edit.name);
        ASSERT_NO_THROW(document.CheckObjects()) << edit.name;
        const std::string after = document.Save();
        EXPECT_EQ(after, document.SaveLive()) << edit.name << ": the file numbers children by their places";

        auto opened = Document::Open(after);
        ExpectNumberedByPlace(opened->GetProject(), std::string(edit.name) + ", read back");
        EXPECT_EQ(opened->Save(), after) << edit.name << ": read back";

        document.Undo();
        expectRenumberedReported(numbersAfter, "undone");
        ExpectNumberedByPlace(document.GetProject(), std::string(edit.name) + ", undone");
        EXPECT_EQ(document.Save(), before) << edit.name << ": undone";
        EXPECT_EQ(document.SaveLive(), before) << edit.name << ": undone";
        ASSERT_NO_THROW(document.CheckObjects()) << edit.name;

        document.Redo();
        ExpectNumberedByPlace(document.GetProject(), std::string(edit.name) + ", redone");
        EXPECT_EQ(document.Save(), after) << edit.name << ": redone";
        EXPECT_EQ(document.SaveLive(), after) << edit.name << ": redone";
        ASSERT_NO_THROW(document.CheckObjects()) << edit.name;
    }
}

// Random runs of additions, removals, moves and new parents in a small
// tree, with undo and redo in between: each state reached again saves as it
// did the first time, and every child is numbered by its place.
void RunRandomListEdits(std::initializer_list<unsigned> seeds)
{
    for (const unsigned seed : seeds) {
        Document document;
        Project& project = document.GetProject();
        std::mt19937 random(seed);
        const auto below = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const auto pick = [&](const std::vector<Task*>& all) { return all[below(all.size())]; };
        const auto edit = [&] {
            const std::vector<Task*> all = project.GetTasks(true);
            const std::size_t kind = all.size() < 8 ? 0 : below(5);
            if (kind == 0) {
                AddTask(all.empty() || below(3) == 0 ? static_cast<Object&>(*project.rootTask()) : *pick(all));
            } else if (kind == 1) {
                pick(all)->Destroy();
            } else if (kind == 2) {
                Task* child = pick(all);
                Object& parent = *child->parent();
                const std::vector<Object*> siblings(parent.children().begin(), parent.children().end());
                parent.MoveChild(*child, below(siblings.size() + 1) == 0 ? nullptr : siblings[below(siblings.size())]);
            } else {
                Task* child = pick(all);
                Task* parent = below(4) == 0 ? project.rootTask() : pick(all);
                if (!child->IsSelfOrAncestorOf(*parent) && parent != child->parent()) {
                    child->SetTaskParent(parent);
                }
            }
        };
        // The saved file of each step from the first one, as the history
        // keeps them: undo and redo walk this list.
        serialization::HistoryManager& history = document.GetManager().GetHistoryManager();
        std::vector<std::string> files {document.Save()};
        std::size_t at = 0;
        for (int round = 0; round < 150 && !::testing::Test::HasFatalFailure(); ++round) {
            const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round);
            const std::size_t kind = below(6);
            if (kind == 0 && at > 0) {
                document.Undo();
                --at;
            } else if (kind == 1 && at + 1 < files.size()) {
                document.Redo();
                ++at;
            } else {
                const serialization::Snapshot* head = &history.GetHead();
                document.Edit("Edit", [&] {
                    for (std::size_t k = 1 + below(4); k > 0; --k) {
                        edit();
                    }
                });
                if (&history.GetHead() == head) {
                    // Nothing changed: no step.
                    ASSERT_EQ(document.Save(), files[at]) << where;
                    continue;
                }
                files.resize(++at);
                files.push_back(document.Save());
                ASSERT_EQ(files.back(), document.SaveLive()) << where;
                continue;
            }
            ASSERT_EQ(document.Save(), files[at]) << where;
            ASSERT_EQ(document.SaveLive(), files[at]) << where;
            ExpectNumberedByPlace(project, where);
            ASSERT_NO_THROW(document.CheckObjects()) << where;
        }
        auto opened = Document::Open(files[at]);
        ExpectNumberedByPlace(opened->GetProject(), "seed " + std::to_string(seed) + ", read back");
        EXPECT_EQ(opened->Save(), files[at]) << "seed " << seed;
    }
}

TEST(DomainChildIndexHistory, RandomListEditsUndoAndRedoToTheSameFiles)
{
    const SchedulerOff schedulerOff;
    RunRandomListEdits({5u, 23u, 71u});
}

// The same with the scheduler: each state's dates are those it had. At seed
// 23 a leaf task that held a new task for a moment within one edit kept the
// float dates its roll-up had cleared; at seed 71 a task made at a destroyed
// task's address was taken for it and left unscheduled.
TEST(DomainChildIndexHistory, RandomListEditsWithTheSchedulerUndoAndRedoToTheSameDates)
{
    RunRandomListEdits({5u, 23u, 71u, 101u, 202u, 303u});
}
