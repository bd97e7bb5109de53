// The material graph and the material dependencies of tasks.

#include "SchedulingPlan.h"

#include "domain/MaterialDependency.h"
#include "domain/MaterialGraph.h"

#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// A day is 24 plain hours, so Days(2) is 48 hours whatever a working calendar says.
date::TimeDuration Days(double days)
{
    return date::TimeDuration::FromHours(24.0 * days);
}

// Starts each test with three new materials that have no precedence yet. The project reference is
// taken from the document, so it must stay declared after it.
class MaterialPrecedence : public ::testing::Test {
protected:
    MaterialPrecedence()
        : document(MakeSampleDocument(&sample))
    {
        Edit([&] {
            // Goes over the addresses of the members, so that the assignment fills the members and
            // not copies of the pointers.
            for (Material** material : {&a, &b, &c}) {
                *material = serialization::Create<Material>(static_cast<Object*>(&project));
            }
        });
    }

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }

    // Gives all tasks the same start and a duration of 16 hours, so they differ only in material,
    // location and stations.
    Task* AddTask(Material& material, Location& location, double from, double to)
    {
        Task* task = nullptr;
        Edit([&] {
            task = AddSampleTask(project, material, location, from, to, 1.0);
            task->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6, 7)));
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(16.0)));
        });
        return task;
    }

    SampleProject sample;
    std::unique_ptr<Document> document;
    Project& project = document->GetProject();
    Material* a = nullptr;
    Material* b = nullptr;
    Material* c = nullptr;
};

} // namespace

TEST_F(MaterialPrecedence, TheGraphHoldsEveryRelatedMaterialInPrecedenceOrder)
{
    EXPECT_TRUE(MaterialGraph({}).GetTopologicalOrder().empty());
    Edit([&] {
        b->SetPredecessor(*a, Days(1));
        c->SetPredecessor(*b, Days(0));
    });
    // Only c is passed in. The graph reaches b and then a through the predecessors.
    MaterialGraph graph({c});
    EXPECT_EQ(graph.GetMaterials(), (MaterialGraph::Materials {a, b, c}));
    EXPECT_EQ(graph.GetTopologicalOrder(), (std::vector<const Material*> {a, b, c}));
    // The three materials hold vertices 0 to 2, so 3 is out of range until the next line adds one.
    EXPECT_THROW(graph.GetType(3), std::runtime_error);
    // GetId changes the graph when it does not know the material yet.
    EXPECT_EQ(graph.GetId(sample.rock), 3u) << "a new material gets the next vertex";
    const std::vector<const Material*> order = graph.GetTopologicalOrder();
    EXPECT_EQ(order.size(), 4u);
    // The added material is unrelated to the others and may stand anywhere, so only the order of a
    // and c is checked.
    EXPECT_LT(std::find(order.begin(), order.end(), a), std::find(order.begin(), order.end(), c));
}

TEST_F(MaterialPrecedence, OverlappingTasksOfSuccessorMaterialsFollowTheirPredecessors)
{
    EXPECT_TRUE(GetMaterialDependencies(project).empty()) << "no precedence";
    Edit([&] { b->SetPredecessor(*a, Days(2)); });
    // The task of the predecessor covers 100 to 300. The next one shares 200 to 300 with it, and
    // the last one 100 to 150. The one from 300 only touches it, and the one on section A has
    // matching stations on another location, so neither forms a pair.
    Task* t = AddTask(*a, *sample.road, 100, 300);
    Task* s = AddTask(*b, *sample.road, 200, 400);
    Task* elsewhere = AddTask(*b, *sample.sectionA, 200, 400);
    Task* touching = AddTask(*b, *sample.road, 300, 500);
    Task* second = AddTask(*b, *sample.road, 0, 150);
    std::vector<MaterialDependency> pairs = GetMaterialDependencies(project);
    ASSERT_EQ(pairs.size(), 2u);
    // The order of the pairs is not part of the rule, so either successor is accepted in either
    // place.
    for (const MaterialDependency& pair : pairs) {
        EXPECT_EQ(pair.predecessor, t);
        EXPECT_EQ(pair.delay, Days(2));
        EXPECT_TRUE(pair.successor == s || pair.successor == second);
    }
    EXPECT_FALSE(s->HasPredecessor(*elsewhere, DependencyHardness::Material, false));
    EXPECT_FALSE(touching->HasPredecessor(*t, DependencyHardness::Material, false));

    // A hard chain from the successor to the predecessor rules the pair out; a soft link does not.
    Edit([&] { Link(*s, *elsewhere, DependencyType::FinishStart, 0.0, false); });
    Edit([&] { Link(*elsewhere, *t, DependencyType::FinishStart, 0.0, false); });
    EXPECT_EQ(GetMaterialDependencies(project).size(), 2u);
    Edit([&] {
        // This chain makes the predecessor's task wait for the second successor. Pairing them
        // would close a circle, so that pair is dropped and the other one stays.
        Link(*second, *elsewhere);
        Link(*elsewhere, *t);
    });
    pairs = GetMaterialDependencies(project);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].successor, s);
}
