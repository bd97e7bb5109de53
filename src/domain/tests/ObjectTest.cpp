/*
 * Checks the behaviour domain objects share: running ids, child numbering, parents, names,
 * orderings, subtree deletion and the repairs made on opening. Each test builds its own document,
 * changes it inside transactions and then reads the objects back. Several also compare saved text,
 * after an undo or through a reopened document, to show that the stored state agrees with the one
 * in memory.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "serialization/Exception.h"
#include "serialization/Transaction.h"
#include "utils/tests/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Passing the parent as an Object pointer makes the task join it as a plain object. The caller
// must already be inside a transaction.
Task* AddTask(Object& parent)
{
    return serialization::Create<Task>(&parent);
}

// Lists the stored indexes in the order of the children, so a result of 0, 1, 2 means each child's
// index equals its position.
std::vector<int> ChildIndexes(const Object& parent)
{
    std::vector<int> indexes;
    for (const Object* child : parent.children()) {
        indexes.push_back(child->childIndex());
    }
    return indexes;
}

} // namespace

TEST(DomainObject, RunningIdsPerClassAreNeverHandedOutTwice)
{
    Document document;
    Project& project = document.GetProject();
    std::vector<Task*> tasks;
    document.Edit("Add tasks", [&] {
        for (int i = 0; i < 3; ++i) {
            tasks.push_back(serialization::Create<Task>(project));
        }
    });
    EXPECT_EQ(tasks[0]->id(), 1);
    EXPECT_EQ(tasks[1]->id(), 2);
    EXPECT_EQ(tasks[2]->id(), 3);

    Task* fourth = nullptr;
    Calendar* calendar = nullptr;
    document.Edit("Replace task", [&] {
        // Destroying the task with id 3 does not free its number: the counter stands at 3, so the
        // task made next gets 4.
        tasks[2]->Destroy();
        fourth = serialization::Create<Task>(project);
        calendar = serialization::Create<Calendar>(static_cast<Object*>(&project));
    });
    EXPECT_EQ(fourth->id(), 4);
    EXPECT_EQ(calendar->id(), 1) << "each class counts on its own";
    EXPECT_EQ(project.id(), 1);
    // The project's built-in objects stay outside the count: they are invisible and keep id 0,
    // which is why the first visible task could get 1.
    for (const Object* fixed : std::vector<const Object*> {
             project.rootTask(), project.rootLocation(), project.nullCalendar(), project.nullMaterial()}) {
        EXPECT_EQ(fixed->id(), 0) << fixed->GetClassName();
        EXPECT_TRUE(fixed->IsInvisible()) << fixed->GetClassName();
    }
    // The sequence holds the last id handed out, not the number of living tasks, which is three
    // visible ones here.
    EXPECT_EQ(project.classSequences().at(Task::ClassId()), 4);

    auto opened = Document::Open(document.Save());
    // The counters are saved with the document. Were they rebuilt from a count of tasks, the
    // reopened document could hand out a number already used.
    EXPECT_EQ(opened->GetProject().classSequences(), project.classSequences());
    Task* next = nullptr;
    opened->Edit("Add task", [&] { next = serialization::Create<Task>(opened->GetProject()); });
    EXPECT_EQ(next->id(), 5);
}

TEST(DomainObject, ChildIndexesFollowMovesAndRemovals)
{
    Document document;
    Task* parent = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    document.Edit("Tasks", [&] {
        parent = serialization::Create<Task>(document.GetProject());
        a = AddTask(*parent);
        b = AddTask(*parent);
        c = AddTask(*parent);
    });
    EXPECT_EQ(ChildIndexes(*parent), (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(document.GetProject().rootLocation()->childIndex(), -1) << "the project numbers nothing";

    // Taken before the three edits below, to be compared once all of them are undone.
    const std::string before = document.Save();
    // The second argument is the sibling to insert before, so a, b, c becomes b, a, c. A null
    // sibling, as in the next move, means the end.
    document.Edit("Move to front", [&] { parent->MoveChild(*b, a); });
    EXPECT_EQ(std::vector<Object*>(parent->children().begin(), parent->children().end()),
        (std::vector<Object*> {b, a, c}));
    EXPECT_EQ(ChildIndexes(*parent), (std::vector<int> {0, 1, 2}));
    EXPECT_EQ(b->childIndex(), 0);

    document.Edit("Move to end", [&] { parent->MoveChild(*b, nullptr); });
    EXPECT_EQ(std::vector<Object*>(parent->children().begin(), parent->children().end()),
        (std::vector<Object*> {a, c, b}));
    EXPECT_EQ(ChildIndexes(*parent), (std::vector<int> {0, 1, 2}));
    ASSERT_NO_THROW(document.CheckObjects());

    // A move onto itself changes nothing and needs no transaction.
    EXPECT_NO_THROW(parent->MoveChild(*b, b));
    // Only a direct child can be moved. The parent is not its own child, so the precondition
    // fails, and its text is what gets compared.
    EXPECT_EQ(ThrownText([&] { parent->MoveChild(*parent, nullptr); }), "child.parent() == this");

    document.Edit("Remove", [&] { a->Destroy(); });
    EXPECT_EQ(ChildIndexes(*parent), (std::vector<int> {0, 1}));
    ASSERT_NO_THROW(document.CheckObjects());

    // One undo for each edit: the removal, the move to the end and the move to the front. The move
    // onto itself left no step to undo.
    document.Undo();
    document.Undo();
    document.Undo();
    // Comparing inside EXPECT_TRUE keeps a failure from printing both whole documents.
    EXPECT_TRUE(document.Save() == before);
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST(DomainObject, ReparentingRefusesCyclesAndNull)
{
    Document document;
    Location* road = nullptr;
    Location* section = nullptr;
    Location* part = nullptr;
    document.Edit("Locations", [&] {
        road = serialization::Create<Location>(document.GetProject());
        section = serialization::Create<Location>(static_cast<Object*>(road));
        part = serialization::Create<Location>(static_cast<Object*>(section));
    });
    // One open transaction spans the refused and the accepted moves, so the refusals must leave
    // the tree fit for the moves that follow.
    serialization::Transaction transaction(document.GetManager().GetTransactionManager());
    // The qualified call skips Location's own handling of parents and reaches the null check of
    // the base class.
    EXPECT_EQ(CodeOf([&] { road->Object::SetParent(nullptr); }), ExceptionCode::IS_NULL);
    // The chain is road, section, part. Putting road under part would close a loop through its own
    // grandchild; the next line tries the shortest loop, road under itself.
    EXPECT_EQ(CodeOf([&] { road->SetLocationParent(part); }), ExceptionCode::INVALID_HIERARCHY);
    EXPECT_EQ(CodeOf([&] { road->SetLocationParent(road); }), ExceptionCode::INVALID_HIERARCHY);
    EXPECT_EQ(part->parent(), section);
    EXPECT_EQ(road->parent(), document.GetProject().rootLocation());

    // Moving up one level is no cycle. The part is appended as the road's last child and leaves
    // the section empty.
    part->SetLocationParent(road);
    EXPECT_EQ(part->parent(), road);
    EXPECT_EQ(road->children().back(), part);
    EXPECT_TRUE(section->children().empty());
    // A location given a parent that is no location goes under the root location.
    part->SetParent(&document.GetProject());
    EXPECT_EQ(part->parent(), document.GetProject().rootLocation());
    transaction.Commit("Move");
    ASSERT_NO_THROW(document.CheckObjects());
}

TEST(DomainObject, NamesAndAutomaticNames)
{
    Document document;
    Project& project = document.GetProject();
    Task* task = nullptr;
    document.Edit("Task", [&] { task = serialization::Create<Task>(project); });
    EXPECT_TRUE(task->autoname());
    EXPECT_EQ(task->GetName(), "Task 1");
    EXPECT_EQ(std::any_cast<std::string>(task->GetPropertyValue("name")), "Task 1");

    // GetName gives the name shown, while name() gives the stored one. Switching autoname off must
    // store the shown text, or the task would lose its name.
    document.Edit("Freeze", [&] { task->GetProperty("autoname")->SetValue(std::any(false)); });
    EXPECT_FALSE(task->autoname());
    EXPECT_EQ(task->name(), "Task 1") << "switching automatic naming off keeps the name shown";

    document.Edit("Rename", [&] { task->GetProperty("name")->SetValue(std::any(std::string("Cut"))); });
    EXPECT_EQ(task->GetName(), "Cut");
    // An empty name is not kept as such: it turns automatic naming back on, and the shown name
    // again follows the running id.
    document.Edit("Clear", [&] { task->GetProperty("name")->SetValue(std::any(std::string())); });
    EXPECT_TRUE(task->autoname());
    EXPECT_EQ(task->GetName(), "Task 1");

    Task* copy = nullptr;
    document.Edit("Copy", [&] { copy = static_cast<Task*>(task->Clone()); });
    EXPECT_TRUE(copy->autoname());
    EXPECT_EQ(copy->name(), "Task 1") << "the copy stores the name shown at the time";
    // The copy has running id 2, and its shown name is worked out from that, whatever text it has
    // stored.
    EXPECT_EQ(copy->GetName(), "Task 2");
    EXPECT_EQ(copy->parent(), task->parent());
    EXPECT_EQ(copy->location(), task->location());

    // Invisible objects cannot be renamed by property, and without an
    // automatic-name function names are empty.
    EXPECT_FALSE(project.rootTask()->GetProperty("name")->IsEditable());
    project.SetAutonameFunction({});
    EXPECT_EQ(task->GetName(), "");
}

TEST(DomainObject, OrderingsByClassIdAndByNaturalName)
{
    Document document;
    std::vector<Task*> tasks;
    document.Edit("Tasks", [&] {
        for (int i = 0; i < 10; ++i) {
            tasks.push_back(serialization::Create<Task>(document.GetProject()));
        }
        // These three tasks have running ids 1, 2 and 3 in a new document, which settles the tie
        // between equal names below.
        tasks[0]->SetName("task 2");
        tasks[1]->SetName("Task 10");
        tasks[2]->SetName("Task 2");
    });
    // Ids 2 and 10 compare as numbers; compared as text, 10 would come first.
    EXPECT_TRUE(Object::Less()(tasks[1], tasks[9]));
    // An object is never less than itself, a rule std::sort relies on.
    EXPECT_FALSE(Object::Less()(tasks[1], tasks[1]));
    EXPECT_TRUE(Object::NameLess()(tasks[2], tasks[1])) << "Task 2 before Task 10";
    EXPECT_FALSE(Object::NameLess()(tasks[1], tasks[2]));
    // Equal names apart from case: decided by Less, so by running id.
    EXPECT_TRUE(Object::NameLess()(tasks[0], tasks[2]));
    EXPECT_FALSE(Object::NameLess()(tasks[2], tasks[0]));
    EXPECT_EQ(ThrownText([&] { Object::Less()(tasks[0], nullptr); }), "a && b");

    std::vector<Object*> sorted(tasks.begin(), tasks.end());
    // Adds an object of a second class, so the sort has to order across classes as well as by id.
    sorted.push_back(document.GetProject().rootLocation());
    std::sort(sorted.begin(), sorted.end(), Object::Less());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), Object::Less()));
}

TEST(DomainObject, DestroyingAnObjectDestroysItsSubtree)
{
    Document document;
    Task* parent = nullptr;
    Task* child = nullptr;
    Task* sibling = nullptr;
    document.Edit("Tasks", [&] {
        parent = serialization::Create<Task>(document.GetProject());
        sibling = serialization::Create<Task>(document.GetProject());
        child = AddTask(*parent);
        // A third level, so that deletion has to reach further than direct children.
        AddTask(*child);
    });
    const std::size_t before = document.GetManager().GetObjectManager().GetObjects().size();
    const std::string saved = document.Save();
    document.Edit("Delete", [&] { parent->Destroy(); });
    // Three objects go: the parent, its child and the grandchild.
    EXPECT_EQ(document.GetManager().GetObjectManager().GetObjects().size(), before - 3);
    EXPECT_EQ(sibling->childIndex(), 0) << "later siblings are renumbered";
    EXPECT_EQ(document.GetProject().rootLocation()->GetTasks().size(), 2u) << "root task and sibling";
    ASSERT_NO_THROW(document.CheckObjects());
    // The whole subtree went in one edit, so a single undo brings it back.
    document.Undo();
    EXPECT_TRUE(document.Save() == saved);
    ASSERT_NO_THROW(document.CheckObjects());
}

// Creating an object and setting a name both report a change, and both are refused with the same
// message while no transaction is open.
TEST(DomainObject, ChangesNeedATransaction)
{
    Document document;
    EXPECT_EQ(ThrownText([&] { serialization::Create<Task>(document.GetProject()); }),
        "no active transaction during NotifyChange");
    EXPECT_EQ(ThrownText([&] { document.GetProject().rootTask()->SetName("x"); }),
        "no active transaction during NotifyChange");
}

TEST(DomainObject, ValidationRepairsRunningIdsAndChildNumbers)
{
    // These pointers belong to the first document. They serve only to find objects in the saved
    // text by object id; the reopened document is searched afresh.
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Task* child = nullptr;
    document->Edit("Child", [&] { child = AddTask(*sample.cutTask); });
    std::string xml = document->Save();
    // A visible object without an id, an invisible one with an id, and
    // children from before child indexes were kept.
    xml = EditObject(xml, sample.fillTask->GetObjectId(),
        [](const std::string& e) { return ReplaceField(e, "id", "<id type=\"int32\">0</id>"); });
    xml = EditObject(xml, document->GetProject().nullMaterial()->GetObjectId(),
        [](const std::string& e) { return ReplaceField(e, "id", "<id type=\"int32\">7</id>"); });
    xml = EditObject(xml, sample.cutTask->GetObjectId(),
        [](const std::string& e) { return ReplaceField(e, "childIndex", "<childIndex type=\"int32\">-1</childIndex>"); });
    xml = EditObject(xml, sample.fillTask->GetObjectId(),
        [](const std::string& e) { return ReplaceField(e, "childIndex", "<childIndex type=\"int32\">-1</childIndex>"); });

    auto opened = Document::Open(xml);
    ASSERT_NO_THROW(opened->CheckObjects());
    Project& project = opened->GetProject();
    EXPECT_EQ(project.nullMaterial()->id(), 0);
    const std::vector<Task*> tasks = FindObjects<Task>(opened->GetManager());
    std::vector<int> ids;
    for (const Task* task : tasks) {
        ids.push_back(task->id());
    }
    // Sorted so that the check does not depend on the order in which the tasks are found.
    std::sort(ids.begin(), ids.end());
    // The root task has 0, and the cut task and the child hold 1 and 3. The fill task lost its 2
    // and gets 4, since a used number is not given out again.
    EXPECT_EQ(ids, (std::vector<int> {0, 1, 3, 4})) << "the next id of the class after 3";
    EXPECT_EQ(ChildIndexes(*project.rootTask()), (std::vector<int> {0, 1}));
}
