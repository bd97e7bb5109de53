/*
 * Times copying objects from one document into another through a cloner, once for drawing objects
 * and once for tasks. The first benchmark expands a block many times, with a new cloner per
 * insert, and transforms each copy; the second passes a whole task tree through a single cloner.
 * In both, the source is built once before the loop, and each pass fills a new target that is
 * created and destroyed with the clock stopped. A cloner works on references to both documents, so
 * they have to outlive it.
 */
#include "ieObjects/IEArcs.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEPolyLine.h"

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace jov::ie;

constexpr int kInserts = 1'000;
constexpr int kObjectsPerBlock = 100;

// A block of points, lines and circles on two layers.
boost::shared_ptr<DexBlockDefinition> MakeBlock(DexData& source)
{
    // The layers go into the source before any object is made, because the objects below fetch
    // them from this dictionary by index.
    DexDrawDictionary& layers = source.GetLayers();
    for (const char16_t* name : {u"A", u"B"}) {
        auto layer = std::make_unique<DexLayer>();
        layer->SetName(name);
        layers.AddLayer(std::move(layer));
    }
    auto block = boost::make_shared<DexBlockDefinition>();
    block->SetName(u"BLOCK");
    for (int i = 0; i < kObjectsPerBlock; ++i) {
        boost::shared_ptr<DexObject> object;
        // The three kinds take turns: of 100 objects, 34 are polylines, 33 circles and 33 points.
        if (i % 3 == 0) {
            auto line = boost::make_shared<DexPolyLine>(false);
            for (int v = 0; v < 4; ++v) {
                DexStation station(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
                // Four vertices climbing diagonally from x = i: object 3 runs through (3, 0), (4,
                // 1), (5, 2) and (6, 3).
                station.Set(i + v, v, 0);
                line->AddVertex(station, false);
            }
            object = line;
        } else if (i % 3 == 1) {
            auto circle = boost::make_shared<DexCircle>();
            circle->GetStation().Set(i, 0, 0);
            object = circle;
        } else {
            auto point = boost::make_shared<DexDesignPoint>();
            point->GetStation().Set(i, 1, 0);
            object = point;
        }
        // Layers alternate by i % 2 while kinds alternate by i % 3, so each kind occurs on both
        // layers: polyline 0 on the first, polyline 3 on the second.
        object->SetLayer(layers.GetLayer(i % 2), false);
        block->AddObject(object);
    }
    source.GetBlockDefinitions().AddBlockDefinition(block, false);
    return block;
}

// Each insert gets its own cloner, which copies the block's objects (and
// their layers once per insert) into the target dataset and places them.
void BM_ExpandInsertsWithACloneEach(benchmark::State& state)
{
    DexData source;
    const boost::shared_ptr<DexBlockDefinition> block = MakeBlock(source);
    source.AddDataset(std::make_unique<DexDataset>(jov_text::CJovStringW(u"D")));
    // The source owns the dataset after the move above, so this is a plain pointer, valid as long
    // as the source keeps the dataset.
    DexDataset* sourceDataset = source.GetDataset(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<DexData>();
        state.ResumeTiming();
        for (int insert = 0; insert < kInserts; ++insert) {
            // Made inside the insert loop on purpose: what a cloner remembers ends with its
            // insert. One cloner for all inserts would be asked for the same block objects again
            // and again.
            DexDataCloner cloner(source, *target);
            for (int i = 0; i < block->GetObjectCount(); ++i) {
                DexObject* copy = cloner.CloneObjectInDataset(block->GetObject(unsigned(i)).get(), sourceDataset);
                // The insert number is the x position, so each insert places its copies elsewhere.
                copy->Transform(DexPosition3D(insert, 0, 0), 2.0, 2.0, 2.0, 0.0);
            }
        }
        benchmark::DoNotOptimize(target->GetDataset(0)->GetOwnObjectCount());
        state.PauseTiming();
        // Frees the 100,000 copies while the clock is stopped.
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInserts * kObjectsPerBlock);
}
BENCHMARK(BM_ExpandInsertsWithACloneEach)->Unit(benchmark::kMillisecond);

// A work-breakdown tree of tasks (eight children each) copied task by task
// into an empty document, as a plan's tasks are; each copy brings its
// children along and takes its parent back. Sizes 2k to 16k tasks.
void BM_ClonerCloneTasks(benchmark::State& state)
{
    const auto count = std::uint32_t(state.range(0));
    DexData source;
    std::vector<boost::shared_ptr<DexTask>> tasks;
    tasks.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto task = boost::make_shared<DexTask>();
        task->SetName(u"task");
        GUID guid{};
        // Data1 is unique for each task and starts at 1, so no two tasks share a GUID and none is
        // all zero. Data2 wraps at 65,536, giving 5 for i = 9363, and could not tell tasks apart
        // by itself.
        guid.Data1 = i + 1;
        guid.Data2 = std::uint16_t(i * 7);
        task->SetGuid(guid);
        if (i > 0) {
            // The parent of task i is (i - 1) / 8: tasks 1 to 8 go under task 0, tasks 9 to 16
            // under task 1. That index is always below i, so the parent is already in the vector.
            // The link is set in both directions, here and on the next line.
            tasks[(i - 1) / 8]->AddChildTask(task);
            task->SetParentTask(tasks[(i - 1) / 8]);
        }
        source.GetManagement().AddTask(task);
        tasks.push_back(task);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<DexData>();
        state.ResumeTiming();
        {
            // The inner scope ends the cloner before the target is counted and destroyed, and
            // keeps its destruction within the measured time.
            DexDataCloner cloner(source, *target);
            // One cloner serves all tasks, and parents come before their children. Since a copy
            // brings its children along, later calls ask for tasks the cloner has already met.
            for (const auto& task : tasks)
                benchmark::DoNotOptimize(cloner.CloneTask(task.get()));
        }
        benchmark::DoNotOptimize(target->GetManagement().GetTaskCount());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
}
// Doubling gives 2,048, 4,096, 8,192 and 16,384 tasks, so growth faster than linear shows up as a
// falling item rate.
BENCHMARK(BM_ClonerCloneTasks)->RangeMultiplier(2)->Range(2048, 16384)->Unit(benchmark::kMillisecond);

} // namespace
