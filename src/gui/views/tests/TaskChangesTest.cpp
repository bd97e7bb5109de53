// What the steps since a view's last build did to the plan's tasks: the
// tasks changed, created or linked anew, with those after them, or that the
// steps reached beyond the tasks and links and no incremental build may
// follow.

#include "ViewTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/views/TaskChanges.h"

#include "date/TimeDuration.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/DiffStats.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Task;
using hl::gui::TaskChanges;

class TaskChangesTest : public ::testing::Test {
protected:
    TaskChangesTest()
    {
        // A chain first, second, third; a fourth on its own.
        m_document.Edit(QStringLiteral("Plan"), [this] {
            const hl::domain::test::SampleProject& sample = m_document.GetSample();
            for (int index = 0; index < 4; ++index) {
                Task* task = hl::domain::test::AddSampleTask(m_document.GetProject(), *sample.rock, *sample.road,
                    100.0 * index, 100.0 * index + 80.0);
                task->SetName(Names[index]);
                m_tasks.push_back(task);
            }
            for (int index = 0; index < 2; ++index) {
                hl::serialization::Create<hl::domain::Dependency>(*m_tasks[index], *m_tasks[index + 1],
                    hl::domain::DependencyType::FinishStart, hl::date::TimeDuration::FromSeconds(0), true, false);
            }
        });
        QObject::connect(&m_document.GetDocument(), &hl::gui::Document::ObjectsChanged,
            [this](const hl::serialization::DiffStats& stats) { m_since.Merge(stats); });
        m_changes.NoteFullBuild(&m_document.GetDocument());
    }

    Task& Named(const std::string& name)
    {
        for (Task* task : m_document.GetProject().GetTasks(true)) {
            if (task->GetName() == name) {
                return *task;
            }
        }
        throw std::runtime_error("no task " + name);
    }

    // The names of the tasks found changed since the last build, then a
    // build that used them; empty with found false where none may follow.
    // The summary above them, whose list changes with a deletion, aside.
    std::set<std::string> FindAndBuild(bool& found)
    {
        found = m_changes.Find(&m_since, m_document.GetDocument());
        std::set<std::string> names;
        for (const hl::domain::Object* object : m_changes.GetChanged()) {
            if (const auto* task = dynamic_cast<const Task*>(object); task && !task->IsSumTask()) {
                names.insert(task->GetName());
            }
        }
        if (found) {
            m_changes.NoteIncrementalBuild(m_since);
        } else {
            m_changes.NoteFullBuild(&m_document.GetDocument());
        }
        m_since.Clear();
        return names;
    }

    static constexpr const char* Names[] = {"first", "second", "third", "fourth"};
    test::SampleViewDocument m_document;
    std::vector<Task*> m_tasks;
    hl::serialization::DiffStats m_since;
    TaskChanges m_changes;
};

// One build after each row's steps, in order: what it finds tells the
// next step's start.
TEST_F(TaskChangesTest, FindsTheTasksEachRunOfStepsChangedWithThoseAfterThem)
{
    hl::gui::Document& document = m_document.GetDocument();
    const auto edit = [this](const std::function<void()>& change) {
        return [this, change] { m_document.Edit(QStringLiteral("Edit"), change); };
    };
    const auto rename = [&](const char* from, const char* to) { return edit([=, this] { Named(from).SetName(to); }); };
    const struct {
        const char* what;
        std::vector<std::function<void()>> steps;
        bool found;
        std::set<std::string> changed;
    } rows[] = {
        {"the first renamed", {rename("first", "First")}, true, {"First", "second", "third"}},
        {"the one alone renamed", {rename("fourth", "Fourth")}, true, {"Fourth"}},
        {"renamed and back", {rename("second", "Second"), rename("Second", "second")}, true, {}},
        {"the last deleted", {edit([this] { Named("third").Destroy(); })}, true, {"second"}},
        {"its deletion undone", {[&] { document.Undo(); }}, true, {"second", "third"}},
        {"and redone", {[&] { document.Redo(); }}, true, {"second"}},
        {"and undone again", {[&] { document.Undo(); }}, true, {"second", "third"}},
        // Made in a step of its own, a link takes a full build.
        {"a link to the one alone", {edit([this] {
             hl::serialization::Create<hl::domain::Dependency>(Named("third"), Named("Fourth"),
                 hl::domain::DependencyType::FinishStart, hl::date::TimeDuration::FromSeconds(0), true, false);
         })},
            false, {}},
        {"the linked one renamed", {rename("Fourth", "Linked")}, true, {"Linked"}},
        {"the one before it renamed", {rename("third", "Third")}, true, {"Third", "Linked"}},
        {"a location renamed", {edit([this] { m_document.GetSample().sectionA->SetName("Section C"); })}, false, {}},
        {"a task renamed after", {rename("Linked", "fourth")}, true, {"fourth"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::function<void()>& step : row.steps) {
            step();
        }
        bool found = false;
        const std::set<std::string> changed = FindAndBuild(found);
        EXPECT_EQ(found, row.found);
        if (row.found) {
            EXPECT_EQ(changed, row.changed);
        }
    }
}

} // namespace
