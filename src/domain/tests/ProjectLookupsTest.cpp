/*
 * Checks the lookups a project offers over its own object tree: listing tasks, dependencies,
 * calendars, materials and baselines, finding the root object of a class, and collecting the
 * objects present in a selection. Objects are created inside Document::Edit, and the lookups are
 * read back once the edit has ended. The first test starts from an empty document, the second from
 * the sample project.
 */
#include "SampleProject.h"

#include "domain/Baseline.h"
#include "domain/Dependency.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

TEST(ProjectLookups, TasksDependenciesAndRoots)
{
    Document document;
    Project& project = document.GetProject();
    EXPECT_TRUE(project.GetTasks().empty());
    EXPECT_TRUE(project.GetDependencies().empty());
    EXPECT_EQ(project.GetCalendars(), std::vector<Calendar*> {project.nullCalendar()});
    EXPECT_EQ(project.GetMaterials(), std::vector<Material*> {project.nullMaterial()});
    EXPECT_TRUE(project.GetBaselines().empty());

    Task* a = nullptr;
    Task* a1 = nullptr;
    Task* a2 = nullptr;
    Task* b = nullptr;
    Dependency* soft = nullptr;
    Dependency* hard = nullptr;
    document.Edit("Plan", [&] {
        a = serialization::Create<Task>(*project.rootTask());
        a1 = serialization::Create<Task>(*a);
        a2 = serialization::Create<Task>(*a);
        b = serialization::Create<Task>(*project.rootTask());
        soft = serialization::Create<Dependency>(*a1, *a2, DependencyType::FinishStart, date::TimeDuration(), true, false);
        hard = serialization::Create<Dependency>(*a2, *b, DependencyType::FinishStart, date::TimeDuration(), true, true);
    });
    EXPECT_EQ(project.GetTasks(), (std::vector<Task*> {a, b}));
    // The flag widens the list from the top level to the whole tree, each parent before its
    // children: a, then a1 and a2 below it, then b.
    EXPECT_EQ(project.GetTasks(true), (std::vector<Task*> {a, a1, a2, b}));
    EXPECT_EQ(project.GetDependencies(), (std::vector<Dependency*> {soft, hard}));
    // The two links differ in their last constructor argument, and the flag keeps the one created
    // with true.
    EXPECT_EQ(project.GetDependencies(true), std::vector<Dependency*> {hard});

    EXPECT_EQ(project.GetRootObject(Task::ClassId()), project.rootTask());
    EXPECT_EQ(project.GetRootObject(Location::ClassId()), project.rootLocation());
    EXPECT_EQ(project.GetRootObject(Calendar::ClassId()), &project);
    EXPECT_EQ(project.GetRootObject(Object::ClassId()), &project) << "the exact class, not a base";
}

TEST(ProjectLookups, ObjectsPresentInASelection)
{
    SampleProject sample;
    auto document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    EXPECT_TRUE(project.GetObjectsPresentIn(std::unordered_set<Object*> {}, Task::ClassId()).empty());
    const std::vector<Object*> onSection
        = project.GetObjectsPresentIn(std::unordered_set<Object*> {sample.sectionA}, Task::ClassId());
    EXPECT_EQ(onSection, std::vector<Object*> {sample.cutTask});
    Task* child = nullptr;
    document->Edit("Child", [&] { child = serialization::Create<Task>(*sample.fillTask); });
    // A selected task counts as present in itself and brings its child along. Both sides are
    // sorted by address before the comparison, so the order of the result is left open.
    std::vector<Object*> inFill = project.GetObjectsPresentIn(
        std::set<Object*, Object::Less> {sample.fillTask}, Task::ClassId());
    std::sort(inFill.begin(), inFill.end());
    std::vector<Object*> expected {sample.fillTask, child};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(inFill, expected);
    document->Edit("Baseline", [&] { serialization::Create<Baseline>(static_cast<Object*>(&project)); });
    EXPECT_EQ(project.GetBaselines().size(), 1u);
    // The null calendar is one of the two, as the list holds it even in an empty document.
    EXPECT_EQ(project.GetCalendars().size(), 2u);
    EXPECT_EQ(project.GetMaterials().size(), 3u);
}
