// The scheduler against plain critical-path passes written out here, on
// random networks of round-the-clock tasks with every link type and delays.

#include "SchedulingPlan.h"

#include "domain/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// Both ends are indexes into the durations of the network, and the delay is in whole hours.
struct Arc {
    int from = 0;
    int to = 0;
    DependencyType type = DependencyType::FinishStart;
    int delay = 0;
};

struct Network {
    std::vector<int> durations;
    std::vector<Arc> links;
};

// Early and late starts in hours from the project start.
struct Passes {
    std::vector<int> early;
    std::vector<int> late;
};

Network MakeNetwork(std::mt19937& random)
{
    Network network;
    const int count = std::uniform_int_distribution<int>(2, 24)(random);
    std::uniform_int_distribution<int> duration(0, 40);
    for (int i = 0; i < count; ++i) {
        // A first draw below 4 makes a milestone; otherwise a second draw sets the length, which
        // may again be 0.
        network.durations.push_back(duration(random) < 4 ? 0 : duration(random));
    }
    std::bernoulli_distribution linked(2.5 / count);
    std::uniform_int_distribution<int> type(0, 3);
    std::uniform_int_distribution<int> delay(0, 12);
    for (int from = 0; from < count; ++from) {
        for (int to = from + 1; to < count; ++to) {
            if (linked(random)) {
                // A braced list is evaluated from left to right, so the type is drawn before the
                // delay; with the fixed seed another order of draws gives other networks. The
                // delay works like a duration: a first draw below 6 means none. The cast needs the
                // four link types to have the values 0 to 3.
                network.links.push_back({from, to, static_cast<DependencyType>(type(random)), delay(random) < 6 ? 0 : delay(random)});
            }
        }
    }
    return network;
}

// Links only point from lower to higher numbers, so the numbers are a
// topological order.
Passes RunPasses(const Network& network)
{
    const int count = static_cast<int>(network.durations.size());
    const std::vector<int>& d = network.durations;
    Passes passes;
    // Zero, the project start, is the floor: a bound that comes out negative, as from start to
    // finish with a long successor, loses to it.
    passes.early.assign(count, 0);
    for (int task = 0; task < count; ++task) {
        for (const Arc& link : network.links) {
            if (link.to != task) {
                continue;
            }
            // Tasks run in ascending order, so the predecessor's early start is final here.
            const int start = passes.early[link.from];
            const int finish = start + d[link.from];
            int bound = 0;
            switch (link.type) {
            case DependencyType::FinishStart: bound = finish + link.delay; break;
            case DependencyType::StartStart: bound = start + link.delay; break;
            // A bound on the finish becomes one on the start by taking off the task's own
            // duration: predecessor finish 10, delay 2 and duration 5 give 7.
            case DependencyType::FinishFinish: bound = finish + link.delay - d[task]; break;
            case DependencyType::StartFinish: bound = start + link.delay - d[task]; break;
            }
            passes.early[task] = std::max(passes.early[task], bound);
        }
    }
    int projectFinish = 0;
    for (int task = 0; task < count; ++task) {
        projectFinish = std::max(projectFinish, passes.early[task] + d[task]);
    }
    passes.late.assign(count, 0);
    // Backwards, so that the late starts of successors are final before they are read.
    for (int task = count - 1; task >= 0; --task) {
        int late = std::max(projectFinish - d[task], 0);
        for (const Arc& link : network.links) {
            if (link.from != task) {
                continue;
            }
            const int start = passes.late[link.to];
            const int finish = start + d[link.to];
            int bound = 0;
            switch (link.type) {
            case DependencyType::FinishStart: bound = start - link.delay - d[task]; break;
            case DependencyType::StartStart: bound = start - link.delay; break;
            case DependencyType::FinishFinish: bound = finish - link.delay - d[task]; break;
            // As with start to start, the link holds this task's start and not its finish, so its
            // duration is not taken off.
            case DependencyType::StartFinish: bound = finish - link.delay; break;
            }
            late = std::min(late, bound);
        }
        passes.late[task] = late;
    }
    return passes;
}

} // namespace

TEST(SchedulerOracle, EarlyAndLateDatesAndFloatsMatchPlainPassesOnRandomNetworks)
{
    // A fixed seed brings a failing round back with the same network on the same standard library.
    std::mt19937 random(16);
    const date::Date projectStart(2024, 1, 1);
    const auto at = [&](int hours) { return projectStart + date::TimeDuration::FromHours(hours); };
    for (int round = 0; round < 300; ++round) {
        const Network network = MakeNetwork(random);
        Document document;
        Project& project = document.GetProject();
        std::vector<Task*> tasks;
        document.Edit("Plan", [&] {
            // No calendar is set: under the round-the-clock default an hour of duration is an hour
            // on the clock.
            project.GetProperty("startTime")->SetValue(std::any(projectStart));
            for (const int hours : network.durations) {
                tasks.push_back(AddTimedTask(project, hours));
            }
            for (const Arc& link : network.links) {
                test::Link(*tasks[link.from], *tasks[link.to], link.type, link.delay);
            }
        });
        const Passes passes = RunPasses(network);
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", task " + std::to_string(i));
            const Task& task = *tasks[i];
            // Tasks are added as soon as possible, so the placed start is the early start. The
            // assertion ends the whole test at the first wrong one, before later tasks that build
            // on it add their failures.
            ASSERT_EQ(task.startTime(), at(passes.early[i]));
            EXPECT_EQ(task.earlyStart(), at(passes.early[i]));
            EXPECT_EQ(task.GetEarlyFinish(), at(passes.early[i] + network.durations[i]));
            EXPECT_EQ(task.lateStart(), at(passes.late[i]));
            EXPECT_EQ(task.GetTotalFloat(), date::TimeDuration::FromHours(passes.late[i] - passes.early[i]));
            EXPECT_EQ(task.IsCritical(), passes.late[i] <= passes.early[i]);
        }
    }
}
