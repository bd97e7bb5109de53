// Child numbers through commits, undo and redo: a change of a list reports
// the parent and what the change itself touched, not the later siblings it
// renumbered (their numbers follow the list), and every state saved, undone
// to, redone to or read back numbers the children by their places.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/Task.h"
#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/StringConversion.h"
#include "serialization/StateManager.h"
#include "signals/Observer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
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
    // returns the ids of the children the edit itself touches: made, moved,
    // gone or changed otherwise (by id: a task gone and made again by the
    // undo is another object).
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
             Ids touched = DestroyTask(*t[0]);
             touched.push_back(t[3]->GetObjectId());
             return touched;
         }},
        {"remove the first and rename one", [](Task&, Task&, std::vector<Task*>& t) {
             Ids touched = DestroyTask(*t[0]);
             t[4]->SetName("renamed");
             t[5]->SetProperty("note", std::string("kept with its number"));
             touched.push_back(t[4]->GetObjectId());
             touched.push_back(t[5]->GetObjectId());
             return touched;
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
        // A child the edit did not touch is not reported, whether or not
        // its number changed; the parent is, its list having changed.
        Ids touched;
        const auto expectUntouchedUnreported = [&](const std::map<boost::uuids::uuid, int>& last, const char* step) {
            EXPECT_TRUE(log.Reports(*parent)) << edit.name << ", " << step;
            for (const Object* child : parent->children()) {
                if (std::find(touched.begin(), touched.end(), child->GetObjectId()) != touched.end()) {
                    continue;
                }
                const auto it = last.find(child->GetObjectId());
                const bool renumbered = it != last.end() && it->second != child->childIndex();
                EXPECT_FALSE(log.Reports(*child)) << edit.name << ", " << step << ": child " << child->childIndex()
                                                  << (renumbered ? ", renumbered" : "");
            }
        };
        const auto numbersBefore = numbers();
        document.Edit(edit.name, [&] { touched = edit.edit(*parent, *other, tasks); });
        expectUntouchedUnreported(numbersBefore, "committed");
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
        expectUntouchedUnreported(numbersAfter, "undone");
        ExpectNumberedByPlace(document.GetProject(), std::string(edit.name) + ", undone");
        EXPECT_EQ(document.Save(), before) << edit.name << ": undone";
        EXPECT_EQ(document.SaveLive(), before) << edit.name << ": undone";
        ASSERT_NO_THROW(document.CheckObjects()) << edit.name;

        document.Redo();
        expectUntouchedUnreported(numbersBefore, "redone");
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

namespace {

// A parent with more children than a stored object keeps unindexed, the
// middle one with children of its own, beside a second parent; both under a
// task of the project.
struct LongLists {
    static constexpr int Children = 80;

    explicit LongLists(Document& document)
    {
        document.Edit("Tasks", [&] {
            Task* top = serialization::Create<Task>(document.GetProject());
            parent = AddTask(*top);
            other = AddTask(*top);
            for (int i = 0; i < Children; ++i) {
                tasks.push_back(AddTask(*parent));
            }
            for (int i = 0; i < 3; ++i) {
                AddTask(*tasks[Children / 2]);
                AddTask(*other);
            }
        });
    }

    Task* parent = nullptr;
    Task* other = nullptr;
    std::vector<Task*> tasks;
};

// The document's committed state is the file it saves, the file its live
// objects save and the file that saves again once read back, and every
// child is numbered by its place.
void ExpectState(Document& document, const std::string& file, const std::string& where)
{
    EXPECT_EQ(document.Save(), file) << where;
    EXPECT_EQ(document.SaveLive(), file) << where;
    ExpectNumberedByPlace(document.GetProject(), where);
    ASSERT_NO_THROW(document.CheckObjects()) << where;
    const auto opened = Document::Open(file);
    ExpectNumberedByPlace(opened->GetProject(), where + ", read back");
    EXPECT_EQ(opened->Save(), file) << where << ", read back";
}

} // namespace

// Edits that renumber the later children of a long list, alone, two in a
// row, nested in one step or rolled back: every state undone or redone to,
// however often, is the one committed.
TEST(DomainChildIndexHistory, LongListEditsUndoAndRedoToTheStatesCommitted)
{
    using Edit = std::function<void(LongLists&)>;
    const Edit first = [](LongLists& l) { l.tasks.front()->Destroy(); };
    const Edit middle = [](LongLists& l) { l.tasks[LongLists::Children / 2]->Destroy(); };
    const Edit last = [](LongLists& l) { l.tasks.back()->Destroy(); };
    const Edit toOther = [](LongLists& l) { l.tasks[1]->SetTaskParent(l.other); };
    const Edit backToFront = [](LongLists& l) { l.parent->MoveChild(*l.tasks.back(), l.tasks.front()); };
    const Edit insertFront = [](LongLists& l) { l.parent->MoveChild(*AddTask(*l.parent), l.tasks.front()); };
    const struct {
        const char* name;
        std::vector<Edit> steps;
    } cases[] = {
        {"remove the first", {first}},
        {"remove the middle one, with its children", {middle}},
        {"remove the last", {last}},
        {"give the second to the other parent", {toOther}},
        {"move the last to the front", {backToFront}},
        {"add one at the front", {insertFront}},
        {"remove the first, then the middle one", {first, middle}},
        {"move the last to the front, then remove the first", {backToFront, first}},
        {"give the second away, then add one at the front", {toOther, insertFront}},
    };
    for (const auto& c : cases) {
        Document document;
        LongLists lists(document);
        std::vector<std::string> files {document.Save()};
        for (const Edit& step : c.steps) {
            document.Edit(c.name, [&] { step(lists); });
            files.push_back(document.Save());
            ExpectState(document, files.back(), std::string(c.name) + ", committed");
        }
        const std::size_t steps = c.steps.size();
        for (int round = 0; round < 2; ++round) {
            for (std::size_t at = steps; at > 0; --at) {
                document.Undo();
                ExpectState(document, files[at - 1], std::string(c.name) + ", undone to " + std::to_string(at - 1));
            }
            for (std::size_t at = 1; at <= steps; ++at) {
                document.Redo();
                ExpectState(document, files[at], std::string(c.name) + ", redone to " + std::to_string(at));
            }
        }

        // All steps in one, the inner ones nested, undo back to the start.
        Document nested;
        LongLists nestedLists(nested);
        const std::string start = nested.Save();
        nested.Edit(c.name, [&] {
            for (const Edit& step : c.steps) {
                nested.Edit("inner", [&] { step(nestedLists); });
            }
        });
        const std::string done = nested.Save();
        ExpectState(nested, done, std::string(c.name) + ", nested");
        nested.Undo();
        ExpectState(nested, start, std::string(c.name) + ", nested, undone");
        nested.Redo();
        ExpectState(nested, done, std::string(c.name) + ", nested, redone");

        // Rolled back after all steps: nothing changed, and a later undo of
        // the step before still restores exactly.
        Document rolled;
        LongLists rolledLists(rolled);
        rolled.Edit("rename", [&] { rolledLists.tasks[2]->SetName("renamed"); });
        const std::string renamed = rolled.Save();
        EXPECT_THROW(rolled.Edit(c.name,
                         [&] {
                             for (const Edit& step : c.steps) {
                                 step(rolledLists);
                             }
                             throw std::runtime_error("given up");
                         }),
            std::runtime_error);
        ExpectState(rolled, renamed, std::string(c.name) + ", rolled back");
        rolled.Undo();
        rolled.Redo();
        ExpectState(rolled, renamed, std::string(c.name) + ", rolled back, undone and redone");
    }
}

// One step of nested steps: an edit, then the destruction of a task whose
// state only the step before the outer one holds. Going back makes the
// task again, whatever the first inner step did.
TEST(DomainChildIndexHistory, NestedStepsUndoToTheStateBeforeThem)
{
    const struct {
        const char* name;
        bool destroyFirst;
        bool destroyThird;
    } cases[] = {
        {"destroy the first, then the third", true, true},
        {"destroy the first, then rename the third", true, false},
        {"rename the first, then destroy the third", false, true},
        {"rename the first, then the third", false, false},
    };
    for (const auto& c : cases) {
        Document document;
        std::vector<Task*> tasks;
        document.Edit("Tasks", [&] {
            Task* parent = serialization::Create<Task>(document.GetProject());
            for (int i = 0; i < 4; ++i) {
                tasks.push_back(AddTask(*parent));
            }
        });
        const std::string start = document.Save();
        document.Edit("outer", [&] {
            document.Edit("first", [&] { c.destroyFirst ? tasks[0]->Destroy() : tasks[0]->SetName("first"); });
            document.Edit("third", [&] { c.destroyThird ? tasks[2]->Destroy() : tasks[2]->SetName("third"); });
        });
        const std::string done = document.Save();
        ExpectState(document, done, std::string(c.name) + ", committed");
        document.Undo();
        ExpectState(document, start, std::string(c.name) + ", undone");
        document.Redo();
        ExpectState(document, done, std::string(c.name) + ", redone");
    }
}

// A file's numbers of the children of a task: read as they always were. The
// places a file gives open and save again as they were written; a file
// written before children were numbered (the first child without a number)
// opens numbered by the places and saves them; any other number than the
// place refuses the file as damaged, on the parent.
TEST(DomainChildIndexHistory, AFilesNumbersOpenAsWrittenOrRefuseTheFile)
{
    SampleProject sample;
    const std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Task* parent = nullptr;
    std::vector<Task*> tasks;
    document->Edit("Tasks", [&] {
        parent = AddSampleTask(document->GetProject(), *sample.rock, *sample.road, 0.0, 100.0);
        for (int i = 0; i < 4; ++i) {
            tasks.push_back(AddSampleTask(document->GetProject(), *sample.rock, *sample.road, 10.0 * i, 10.0 * i + 5.0));
            tasks.back()->SetParent(parent);
        }
    });
    const std::string xml = document->Save();
    // What the file saves as once opened: the places.
    const std::string placed = Document::Open(xml)->Save();
    EXPECT_EQ(placed, xml);
    const std::string refused = "The file is damaged: Task " + serialization::FormatUuid(parent->GetObjectId())
        + " breaks the rule: !ManageChildIndexes() || (*it)->childIndex() == index.";
    const auto number = [](int value) { return "<childIndex type=\"int32\">" + std::to_string(value) + "</childIndex>"; };
    const struct {
        const char* name;
        // The field elements of the children by their places; empty drops
        // the field.
        std::vector<std::pair<int, std::string>> fields;
        bool opens;
    } cases[] = {
        {"the places", {}, true},
        {"the places, one as a 64-bit number", {{2, "<childIndex type=\"int64\">2</childIndex>"}}, true},
        {"the places, one as text", {{1, "<childIndex type=\"string\">1</childIndex>"}}, true},
        {"none for the first two, as older files", {{0, number(-1)}, {1, number(-1)}}, true},
        {"no field for the first", {{0, ""}}, true},
        {"none for all, without fields", {{0, ""}, {1, ""}, {2, ""}, {3, ""}}, true},
        {"none for a later one", {{2, number(-1)}}, false},
        {"no field for a later one", {{3, ""}}, false},
        {"two swapped", {{0, number(1)}, {1, number(0)}}, false},
        {"one past the end", {{3, number(7)}}, false},
        {"the same twice", {{1, number(2)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string edited = xml;
        for (const auto& [place, field] : c.fields) {
            edited = EditObject(edited, tasks[static_cast<std::size_t>(place)]->GetObjectId(),
                [&](const std::string& e) { return ReplaceField(e, "childIndex", field); });
        }
        if (!c.opens) {
            try {
                Document::Open(edited);
                ADD_FAILURE() << "the file opened";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(std::string(error.what()), refused);
            }
            continue;
        }
        const std::unique_ptr<Document> opened = Document::Open(edited);
        ExpectNumberedByPlace(opened->GetProject(), c.name);
        ASSERT_NO_THROW(opened->CheckObjects());
        const std::string saved = opened->Save();
        EXPECT_EQ(saved, placed) << "saved with the places";
        EXPECT_EQ(opened->SaveLive(), placed);
        EXPECT_EQ(Document::Open(saved)->Save(), saved) << "read back";
    }
}
