// Costs of the drawing order and of image edits: many locations added to one
// view's drawing order in one transaction (the time per entry must not grow
// with the list), and opacity edits of a large image, with the bytes the
// history keeps per edit.

#include "BenchPlan.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Registration.h"
#include "presentation/Image.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "presentation/ViewSettings.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

using namespace hl;

namespace {

// Bytes allocated since the start of the program, for the memory figures.
std::atomic<long long> allocatedBytes {0};

// The base owns the manager; the other members are plain pointers to it and to objects created
// under it, so they are of use only as long as the base is kept.
struct DrawingPlan {
    bench::BenchPlan base;
    domain::Project* project = nullptr;
    serialization::StateManager* manager = nullptr;
    presentation::ViewSettings* view = nullptr;
};

DrawingPlan MakeDrawingPlan()
{
    DrawingPlan plan {bench::MakeBenchPlan()};
    plan.project = plan.base.project;
    plan.manager = plan.base.manager.get();
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    plan.view = serialization::Create<presentation::ViewSettings>(plan.base.settings);
    transaction.Commit("View");
    return plan;
}

void BM_AddLocationsToDrawingOrder(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the plan and its locations is kept out of the time, which covers only the
        // ordering transaction and its commit.
        state.PauseTiming();
        DrawingPlan plan = MakeDrawingPlan();
        std::vector<domain::Location*> locations;
        {
            serialization::Transaction transaction(plan.manager->GetTransactionManager());
            for (int i = 0; i < count; ++i) {
                locations.push_back(serialization::Create<domain::Location>(*plan.project));
            }
            transaction.Commit("Locations");
        }
        state.ResumeTiming();
        {
            serialization::Transaction transaction(plan.manager->GetTransactionManager());
            for (domain::Location* location : locations) {
                // A location is added to the view first and then moved within the order, so an
                // entry costs two calls.
                plan.view->AddGraphicsObject(*location);
                plan.view->MoveUnder(*location, false, false);
            }
            transaction.Commit("Order");
        }
        state.PauseTiming();
        // Assigning an empty plan destroys the old manager while the clock is stopped. Left to the
        // end of the scope, that would happen after ResumeTiming and be counted.
        plan = DrawingPlan {};
        state.ResumeTiming();
    }
    // The two flags together turn the count into seconds per entry: 5,000 entries in 50 ms show as
    // 10 microseconds. Equal figures for 5,000 and 10,000 mean that the cost per entry does not
    // grow.
    state.counters["perEntry"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddLocationsToDrawingOrder)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OpacityEditsOfLargeImage(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes(20u * 1024u * 1024u, 0x5A);
    for (auto _ : state) {
        DrawingPlan plan = MakeDrawingPlan();
        presentation::Image* image = nullptr;
        {
            serialization::Transaction transaction(plan.manager->GetTransactionManager());
            image = serialization::Create<presentation::Image>(bytes.data(), bytes.size(), *plan.view);
            transaction.Commit("New image");
        }
        // Read after the image is committed, so creating it does not count. The counter only
        // rises, so the difference holds all bytes requested during the ten edits, including those
        // freed again.
        const long long before = allocatedBytes.load();
        for (int edit = 1; edit <= 10; ++edit) {
            serialization::Transaction transaction(plan.manager->GetTransactionManager());
            image->SetOpacity(1.0 - edit * 0.05);
            transaction.Commit("Opacity");
        }
        // The mean over the ten edits, in units of 1024 * 1024 bytes. A full copy of the 20 MB
        // image in each edit would show as 20 or more.
        state.counters["MBperEdit"] = static_cast<double>(allocatedBytes.load() - before) / 10.0 / (1024.0 * 1024.0);
    }
}
// One iteration is enough, as the figure of interest is a count of bytes and not a time.
BENCHMARK(BM_OpacityEditsOfLargeImage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Replaces the global operator new for the whole program, so it has to stand outside the
// namespace. The default array form calls it as well and is counted too.
void* operator new(std::size_t size)
{
    // Allocations can come from several threads and from static initialisation; the counter is
    // atomic and has its zero before any dynamic initialisation runs.
    allocatedBytes += static_cast<long long>(size);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Has to match the malloc above. Freed bytes are not subtracted from the counter.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
