// The roll-ups of the sum tasks after a deletion, its undo and its redo:
// the history puts back the sum tasks' values without adding them up again,
// so they must be what a fresh read of the same plan adds up.

#include "SampleProject.h"
#include "SchedulingPlan.h"

#include "domain/Scheduler.h"
#include "serialization/ObjectManager.h"

#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

std::int64_t Seconds(const date::Date& date)
{
    return date.IsValid() ? date.GetAbsoluteSeconds() : -1;
}

// Every task's rolled-up values by id.
std::map<std::string, std::string> RollUps(Project& project)
{
    std::map<std::string, std::string> values;
    std::vector<Task*> tasks = project.rootTask()->GetTasks(true);
    tasks.push_back(project.rootTask());
    for (const Task* task : tasks) {
        std::ostringstream out;
        out << Seconds(task->startTime()) << ' ' << Seconds(task->finishTime()) << ' ' << Seconds(task->earlyStart())
            << ' ' << Seconds(task->lateStart()) << ' ' << Seconds(task->actualStartTime()) << ' '
            << Seconds(task->actualFinishTime()) << ' ' << static_cast<int>(task->status()) << ' '
            << task->completion() << ' ' << task->calendar()->GetObjectId() << ' '
            << task->location()->GetObjectId();
        values[boost::uuids::to_string(task->GetObjectId())] = out.str();
    }
    return values;
}

// Under the root: sum task A of three linked leaves, leaf B, and sum task C
// of a leaf and a nested sum task of two leaves. The leaves have durations
// of their own and sit on two locations; the status date falls inside the
// plan.
class RollUpHistory : public ::testing::Test {
protected:
    RollUpHistory()
    {
        document.Edit("Plan", [&] {
            project.GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
            project.GetProperty("statusStartTime")->SetValue(std::any(date::Date(2024, 5, 9)));
            Location* east = serialization::Create<Location>(project);
            Location* west = serialization::Create<Location>(project);
            Task& root = *project.rootTask();
            a = serialization::Create<Task>(root);
            for (Task*& leaf : aLeaves) {
                leaf = serialization::Create<Task>(*a, nullptr, east);
            }
            b = serialization::Create<Task>(root, nullptr, west);
            c = serialization::Create<Task>(root);
            cLeaf = serialization::Create<Task>(*c, nullptr, west);
            nested = serialization::Create<Task>(*c);
            for (Task*& leaf : nestedLeaves) {
                leaf = serialization::Create<Task>(*nested, nullptr, east);
            }
            double hours = 8;
            for (Task* leaf : {aLeaves[0], aLeaves[1], aLeaves[2], b, cLeaf, nestedLeaves[0], nestedLeaves[1]}) {
                leaf->GetProperty("constraintType")->SetValue(std::any(Task::ConstraintType::AS_SOON_AS_POSSIBLE));
                leaf->GetProperty("duration")->SetValue(std::any(Hours(hours)));
                hours += 16;
            }
            Link(*aLeaves[0], *aLeaves[1]);
            Link(*aLeaves[1], *aLeaves[2]);
            Link(*aLeaves[0], *nestedLeaves[1]);
            Link(*b, *cLeaf);
            Scheduler::CalculateTimings(project);
        });
    }

    Task& Find(const boost::uuids::uuid& id)
    {
        return dynamic_cast<Task&>(*document.GetManager().GetObjectManager().GetObject(id));
    }

    Document document;
    Project& project = document.GetProject();
    Task* a = nullptr;
    std::array<Task*, 3> aLeaves {};
    Task* b = nullptr;
    Task* c = nullptr;
    Task* cLeaf = nullptr;
    Task* nested = nullptr;
    std::array<Task*, 2> nestedLeaves {};
};

TEST_F(RollUpHistory, DeleteUndoRedoRollUpAsAFreshRead)
{
    struct Case {
        const char* name;
        std::function<Task*()> pick;
    };
    // Undo makes the deleted tasks anew: each case's task is kept by its id.
    const Case cases[] = {
        {"first child of the root, a sum task", [this] { return a; }},
        {"middle child of the root", [this] { return b; }},
        {"last child of the root", [this] { return c; }},
        {"first leaf of a sum task", [this] { return aLeaves[0]; }},
        {"last leaf of a sum task", [this] { return aLeaves[2]; }},
        {"leaf of a nested sum task", [this] { return nestedLeaves[1]; }},
        {"nested sum task", [this] { return nested; }},
    };
    const auto fresh = [this] { return RollUps(Document::Open(document.Save())->GetProject()); };
    std::vector<boost::uuids::uuid> ids;
    for (const Case& entry : cases) {
        ids.push_back(entry.pick()->GetObjectId());
    }
    // The plan is scheduled and under way on the status date.
    ASSERT_TRUE(project.rootTask()->startTime().IsValid());
    ASSERT_TRUE(project.rootTask()->lateStart().IsValid());
    ASSERT_EQ(project.rootTask()->status(), TaskStatus::InProgress);
    const std::map<std::string, std::string> before = RollUps(project);
    ASSERT_EQ(before, fresh());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const boost::uuids::uuid id = ids[i];
        document.Edit("Delete", [&] { Find(id).Destroy(); });
        const std::map<std::string, std::string> deleted = RollUps(project);
        EXPECT_EQ(deleted, fresh());
        EXPECT_NE(deleted, before);

        document.Undo();
        EXPECT_EQ(RollUps(project), before);
        EXPECT_EQ(RollUps(project), fresh());
        EXPECT_NO_THROW(document.CheckObjects());

        document.Redo();
        EXPECT_EQ(RollUps(project), deleted);
        EXPECT_EQ(RollUps(project), fresh());
        EXPECT_NO_THROW(document.CheckObjects());

        document.Undo();
        EXPECT_EQ(RollUps(project), before);
    }
}

} // namespace
