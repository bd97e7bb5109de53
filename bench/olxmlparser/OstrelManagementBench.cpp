// Management data: n tasks with five station amounts each over n/10
// locations, through the element writers and through the bare XML writer
// writing the same text. Output goes to the null device.

#include "writer/IdGenerator.h"
#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEManagement.h"
#include "ieUtils/IEXmlLoggers.h"

#include "jovtext/jov_numbers.h"

#include <boost/make_shared.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using jov_text::CJovStringW;
using jov::ie::DexTask;
using jov::ie::DexTaskLocation;
using jov::ie::IdGenerator_Exporter;
using jov::ie::OstrelXmlElemWriter;

// Compares two ways of writing the same management plan. Both benchmarks build the plan before
// timing, then in each iteration open a new writer and id generator, write the locations, and
// write the tasks that refer to them. The first leaves the content of an element to the element
// writer, and the second spells out each tag, unit conversion and number itself. The difference in
// time is thus the cost of the element writer, as long as both keep producing the same text.
const CJovStringW kManagementNullDevice(u"/dev/null");
constexpr int kBenchAmountsPerTask = 5;

// Tasks share the location objects held in the first list. Ids are requested by object address, so
// a task's reference and the location's own tag ask for the id of the same object.
struct ManagementBenchPlan {
    std::vector<boost::shared_ptr<DexTaskLocation>> locations;
    std::vector<boost::shared_ptr<DexTask>> tasks;
};

ManagementBenchPlan MakeManagementBenchPlan(std::int64_t taskCount)
{
    ManagementBenchPlan plan;
    // At least one location is kept, because below ten tasks the division gives 0 and the
    // remainder taken further down would divide by zero.
    const std::int64_t locationCount = std::max<std::int64_t>(1, taskCount / 10);
    for (std::int64_t i = 0; i < locationCount; ++i) {
        plan.locations.push_back(boost::make_shared<DexTaskLocation>());
        plan.locations.back()->SetName(CJovStringW(u"Location"));
    }
    for (std::int64_t i = 0; i < taskCount; ++i) {
        auto task = boost::make_shared<DexTask>();
        task->SetName(CJovStringW(u"Task"));
        // Starts lie one hour apart and durations grow by a second from one day, so the time texts
        // vary from task to task.
        task->SetStartTime(CTime(1709278200 + i * 3600));
        task->SetDuration(CTimeSpan(86400 + i));
        // Locations are handed out in turn: with 10,000 tasks there are 1000 of them, and task
        // 1003 gets location 3.
        task->SetLocation(plan.locations[std::size_t(i % locationCount)]);
        for (int a = 0; a < kBenchAmountsPerTask; ++a)
            task->AddAmount(double(a) * 100.0, double(a) * 100.0 + 87.5, 12.25 * double(a + 1));
        plan.tasks.push_back(std::move(task));
    }
    return plan;
}

void BM_OstrelManagementTasks(benchmark::State& state)
{
    const ManagementBenchPlan plan = MakeManagementBenchPlan(state.range(0));
    const CJovStringW item(u"jov:Task"), location(u"jov:Location"), id(u"id");
    for (auto _ : state) {
        IdGenerator_Exporter ids;
        OstrelXmlElemWriter writer(kManagementNullDevice, 0, &ids, nullptr);
        writer.Open();
        // Set before any task is written, because the stations are converted to this unit. It has
        // to agree with kFeet in the bare version.
        writer.SetLinearUnits(2);
        for (const auto& entry : plan.locations) {
            writer.WriteStartTag(location, id, ids.GetId(44, entry.get(), false), false, false);
            writer.WriteLocation(*entry);
            writer.WriteEndTag(location);
        }
        for (const auto& task : plan.tasks) {
            writer.WriteStartTag(item, id, ids.GetId(47, task.get(), false), false, false);
            writer.WriteTask(*task);
            writer.WriteEndTag(item);
        }
        writer.Close();
    }
    // Only tasks count as items, although the locations are written within the measured time too.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelManagementTasks)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The same text through the bare XML writer, ids and numbers formatted here.
void BM_OstrelBareXmlManagementTasks(benchmark::State& state)
{
    // The plan and the tag names are made outside the loop, so the iterations pay for writing and
    // formatting alone.
    const ManagementBenchPlan plan = MakeManagementBenchPlan(state.range(0));
    const CJovStringW item(u"jov:Task"), location(u"jov:Location"), id(u"id"), idRef(u"idRef");
    const CJovStringW name(u"jov:Name"), start(u"jov:StartTime"), duration(u"jov:Duration");
    const CJovStringW amounts(u"jov:Amounts"), amount(u"jov:Amount"), startStation(u"jov:StartStation");
    const CJovStringW endStation(u"jov:EndStation");
    // Stations are stored in metres: the first end station, 87.5, becomes 87.5 / 0.3048 =
    // 287.073491 with six decimals.
    constexpr double kFeet = 1.0 / 0.3048;
    for (auto _ : state) {
        IdGenerator_Exporter ids;
        XmlWriter writer(kManagementNullDevice, CJovStringW(u"jov:OLXML"),
                         std::make_shared<jov::ie::DexXmlExportLogger>());
        writer.Open();
        for (const auto& entry : plan.locations) {
            writer.WriteStartTag(location, id, ids.GetId(44, entry.get(), false), false, false);
            writer.WriteElement(name, entry->GetName());
            writer.WriteEndTag(location);
        }
        for (const auto& task : plan.tasks) {
            writer.WriteStartTag(item, id, ids.GetId(47, task.get(), false), false, false);
            writer.WriteElement(name, task->GetName());
            writer.WriteTime(start, task->GetStartTime());
            writer.WriteTimeSpan(duration, task->GetDuration());
            // With true as the fourth argument the reference is closed at once, so no WriteEndTag
            // follows. The tags opened with false are each closed by hand.
            writer.WriteStartTag(location, idRef, ids.GetId(44, task->GetLocation().get(), true), true, false);
            writer.WriteStartTag(amounts);
            for (int a = 0; a < task->GetAmountCount(); ++a) {
                const auto value = task->GetAmount(a);
                writer.WriteStartTag(amount);
                // A start station of zero is left out. That is the case for the first amount of
                // each task, where a is 0, so four of the five carry the element.
                if (value.StartStation != 0.0)
                    writer.WriteElement(startStation, jov_text::DoubleToString(value.StartStation * kFeet, 6));
                writer.WriteElement(endStation, jov_text::DoubleToString(value.EndStation * kFeet, 6));
                // The quantity goes into an element with the same name as its parent, and it is
                // not a length, so kFeet is not applied.
                writer.WriteElement(amount, jov_text::DoubleToString(value.Amount, 6));
                writer.WriteEndTag(amount);
            }
            writer.WriteEndTag(amounts);
            writer.WriteEndTag(item);
        }
        writer.Close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OstrelBareXmlManagementTasks)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace
