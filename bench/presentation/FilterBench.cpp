// Costs of filters on a large plan: 10,000 tasks on 2,000 locations with
// 20,000 hauls, each object filter an AND of three rules. Recomputing the
// cache, a million cached answers, and a route criterion over every haul.

#include "BenchPlan.h"

#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/RouteCriterion.h"
#include "presentation/Settings.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace hl;

namespace {

// The three constants set the size of the plan: 2000 * 5 = 10,000 tasks and 10,000 * 2 = 20,000
// hauls. With the locations and the one material that makes 32,001 objects.
constexpr int LocationCount = 2000;
constexpr int TasksPerLocation = 5;
constexpr int HaulsPerTask = 2;

// The objects are kept in the order of creation, with the material at index 0 and the first
// location at index 1, which GetPlan relies on. The hauls are listed a second time for the route
// benchmarks.
struct FilterPlan {
    bench::BenchPlan base;
    presentation::Filter* filter = nullptr;
    std::vector<const domain::Object*> objects;
    std::vector<const domain::Haul*> hauls;
    presentation::RouteCriterion* route = nullptr;
};

// An AND of three rules under the object filter.
void AddRules(presentation::ObjectFilter& objectFilter,
    const std::vector<std::tuple<std::string, presentation::Criterion::Operator, domain::Value>>& rules)
{
    // The group sits directly under the object filter and the rules under the group, so they are
    // joined by AND whatever the object filter does with its own children.
    auto* group = serialization::Create<presentation::Criterion>(&objectFilter, presentation::Criterion::AND);
    for (const auto& [property, op, value] : rules) {
        serialization::Create<presentation::Criterion>(group, property, op, value);
    }
}

// Made once and never torn down: taking a plan of this size apart is not
// what is measured.
const FilterPlan& GetPlan()
{
    // The lambda runs on the first call only, and later calls return the same plan. The object is
    // created with new and held by reference, so no destructor runs at exit. All benchmarks below
    // share it, including any change one of them makes.
    static const FilterPlan& plan = *new FilterPlan([] {
        FilterPlan made {bench::MakeBenchPlan()};
        domain::Project& project = *made.base.project;
        serialization::Transaction transaction(made.base.manager->GetTransactionManager());
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
        material->SetName("Rock");
        made.objects.push_back(material);
        for (int l = 0; l < LocationCount; ++l) {
            auto* location = serialization::Create<domain::Location>(project.rootLocation());
            location->SetName("Road " + std::to_string(l));
            // Even locations are paved and odd ones gravel. No location is "dirt", so the
            // NOT_EQUAL rules on the road class hold for all of them and do not thin out the
            // result.
            location->GetProperty("roadClass")->SetValue(std::any(std::string(l % 2 == 0 ? "paved" : "gravel")));
            location->GetProperty("centerline")->SetValue(std::any(domain::Location::Centerline {
                {0.0, {0.0, l * 10.0}}, {1000.0, {1000.0, l * 10.0}}}));
            made.objects.push_back(location);
            std::vector<domain::Task*> tasks;
            for (int t = 0; t < TasksPerLocation; ++t) {
                domain::Task::Intervals intervals;
                // Task t covers 100 stations from t * 200, open at the right end: task 0 has 0 to
                // 100 and task 4 has 800 to 900, all within the centerline of 1000.
                intervals.add({boost::icl::interval<double>::right_open(t * 200.0, t * 200.0 + 100.0), 1.0});
                auto* task = serialization::Create<domain::Task>(*project.rootTask(), material, location, intervals);
                task->SetName("Cut " + std::to_string(l) + "/" + std::to_string(t));
                tasks.push_back(task);
                made.objects.push_back(task);
            }
            // A second loop, because a haul may lead to a task with a higher index, so all five
            // tasks of the location have to exist first.
            for (int t = 0; t < TasksPerLocation; ++t) {
                for (int h = 1; h <= HaulsPerTask; ++h) {
                    domain::Task& source = *tasks[t];
                    // The index wraps round: from task 4 the hauls go to tasks 0 and 1. As h is 1
                    // or 2 with five tasks, a haul never ends at its own source.
                    domain::Task& destination = *tasks[(t + h) % TasksPerLocation];
                    // The middle of the task's interval. Task 1 covers 200 to 300, so its hauls
                    // start at 250, and the range of 10 to either side stays inside the interval.
                    const double from = t * 200.0 + 50.0;
                    const double to = ((t + h) % TasksPerLocation) * 200.0 + 50.0;
                    auto* haul = serialization::Create<domain::Haul>(source, from - 10.0, from, from + 10.0,
                        destination, to - 10.0, to, to + 10.0, 10.0, *material, nullptr, 100.0, domain::Haul::Route {},
                        date::Date(), date::Date(), false);
                    made.objects.push_back(haul);
                    made.hauls.push_back(haul);
                }
            }
        }
        using Op = presentation::Criterion;
        made.filter = serialization::Create<presentation::Filter>(made.base.settings);
        // The task names start with "Cut" and the material is "Rock", while these rules are in
        // lower case, so the tasks that pass depend on how the operators treat case.
        AddRules(*made.filter->GetOrCreateFilterForClass(domain::Task::ClassId()),
            {{"name", Op::STARTS_WITH, std::string("cut")}, {"material.name", Op::EQUAL, std::string("rock")},
                {"location.roadClass", Op::NOT_EQUAL, std::string("dirt")}});
        AddRules(*made.filter->GetOrCreateFilterForClass(domain::Location::ClassId()),
            {{"name", Op::CONTAINS, std::string("road")}, {"roadClass", Op::NOT_EQUAL, std::string("dirt")},
                {"id", Op::GREATER, 0.0}});
        AddRules(*made.filter->GetOrCreateFilterForClass(domain::Material::ClassId()),
            {{"name", Op::EQUAL, std::string("Rock")}, {"id", Op::GREATER, 0.0},
                {"comment", Op::DOES_NOT_CONTAIN, std::string("x")}});
        AddRules(*made.filter->GetOrCreateFilterForClass(domain::Haul::ClassId()),
            {{"quantity", Op::GREATER, 1.0}, {"distance", Op::LESS, 1e6}, {"id", Op::GREATER_EQUAL, 1.0}});
        // The route criterion goes into the haul filter next to the AND group made just above, not
        // into the group.
        made.route = serialization::Create<presentation::RouteCriterion>(
            made.filter->GetOrCreateFilterForClass(domain::Haul::ClassId()));
        // Index 1 is the first location, "Road 0", since only the material was added before it.
        // std::any records the exact type it is given, hence the cast to StateObject*; the
        // const_cast is needed because the list holds const pointers.
        made.route->GetProperty("location")->SetValue(std::any(static_cast<serialization::StateObject*>(
            const_cast<domain::Object*>(made.objects[1]))));
        // Station 300 lies between the middles of tasks 1 and 2, so on the first location the haul
        // from 250 to 450 runs across it and the one from 50 to 250 does not. The value is wrapped
        // as an optional so that std::any holds that type.
        made.route->GetProperty("station")->SetValue(std::any(std::optional<double>(300.0)));
        transaction.Commit("Plan");
        return made;
    }());
    return plan;
}

void BM_FilterUpdate(benchmark::State& state)
{
    const FilterPlan& plan = GetPlan();
    for (auto _ : state) {
        // The plan is const, but the filter it points to is not, so the update can change the
        // shared filter.
        plan.filter->Update(true);
    }
    state.counters["objects"] = static_cast<double>(plan.objects.size());
}
BENCHMARK(BM_FilterUpdate)->Unit(benchmark::kMillisecond);

void BM_MillionIsPresent(benchmark::State& state)
{
    const FilterPlan& plan = GetPlan();
    // Brings the filter up to date before the loop, so the time covers the answers alone and does
    // not depend on which benchmark ran before.
    plan.filter->Update(true);
    for (auto _ : state) {
        std::size_t passing = 0;
        std::size_t next = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            passing += plan.filter->IsPresent(*plan.objects[next]) ? 1 : 0;
            // Steps through the objects in turn and wraps without a division, which would weigh on
            // so short a call. A million calls go round the 32,001 objects about 31 times.
            next = next + 1 == plan.objects.size() ? 0 : next + 1;
        }
        benchmark::DoNotOptimize(passing);
    }
}
BENCHMARK(BM_MillionIsPresent)->Unit(benchmark::kMillisecond);

void BM_RouteCriterionOverAllHauls(benchmark::State& state)
{
    const FilterPlan& plan = GetPlan();
    for (auto _ : state) {
        std::size_t passing = 0;
        for (const domain::Haul* haul : plan.hauls) {
            // Asks the criterion itself and not the filter, so the route is what is measured,
            // without the other haul rules.
            passing += plan.route->IsPresent(*haul) ? 1 : 0;
        }
        benchmark::DoNotOptimize(passing);
    }
    state.counters["hauls"] = static_cast<double>(plan.hauls.size());
}
BENCHMARK(BM_RouteCriterionOverAllHauls)->Unit(benchmark::kMillisecond);

void BM_RoadClassCriterionOverAllHauls(benchmark::State& state)
{
    const FilterPlan& plan = GetPlan();
    {
        // Changes the shared plan and does not change it back. The benchmark is registered last,
        // so in the default order the others have run before it; one added after it would see
        // these road classes. The library may call the function several times, and setting the
        // same values again is harmless to the result.
        serialization::Transaction transaction(plan.base.manager->GetTransactionManager());
        plan.route->GetProperty("useRoadClasses")->SetValue(std::any(true));
        // Only the odd locations are gravel, so half of the hauls lie on a road of the chosen
        // class.
        plan.route->GetProperty("roadClasses")->SetValue(std::any(presentation::RouteCriterion::RoadClasses {"gravel"}));
        transaction.Commit("Road classes");
    }
    for (auto _ : state) {
        std::size_t passing = 0;
        for (const domain::Haul* haul : plan.hauls) {
            passing += plan.route->IsPresent(*haul) ? 1 : 0;
        }
        benchmark::DoNotOptimize(passing);
    }
}
BENCHMARK(BM_RoadClassCriterionOverAllHauls)->Unit(benchmark::kMillisecond);

} // namespace
