// Costs of evaluating a report over a plan of 10,000 tasks with eight
// columns: plain, grouped on two levels with three aggregates, as a crosstab,
// split by month over two years, and sorted by quantities of two materials.

#include "SampleProject.h"

#include "presentation/Registration.h"
#include "presentation/Report.h"
#include "presentation/ReportRow.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <benchmark/benchmark.h>

#include <any>
#include <functional>
#include <memory>

using namespace hl;
using presentation::Report;

namespace {

constexpr int TaskCount = 10000;

// The report is a plain pointer to an object created under the document's settings, so use it only
// while document is alive.
struct ReportPlan {
    std::unique_ptr<domain::test::Document> document;
    Report* report = nullptr;
};

// Tasks of two materials with starts spread over two years; with
// spanTwoYears every task runs through both years.
ReportPlan MakeReportPlan(bool spanTwoYears)
{
    // Both registrations come before the first Create call below, which needs the classes to be
    // known.
    domain::test::RegisterClasses();
    presentation::RegisterPresentationClasses();
    ReportPlan plan;
    domain::test::SampleProject sample;
    plan.document = domain::test::MakeSampleDocument(&sample);
    domain::Project& project = plan.document->GetProject();
    plan.document->Edit("ReportPlan", [&] {
        auto* settings = serialization::Create<presentation::Settings>(static_cast<domain::Object*>(&project));
        for (int i = 0; i < TaskCount; ++i) {
            // Even tasks take rock and odd ones fill, which gives 5,000 tasks of each material.
            domain::Material& material = i % 2 == 0 ? *sample.rock : *sample.fill;
            // Fifty start positions from 0 to 490 repeat over the tasks, each stretch 10 long:
            // task 53 runs from 30 to 40.
            const double from = (i % 50) * 10.0;
            domain::Task* task
                = domain::test::AddSampleTask(project, material, *sample.sectionA, from, from + 10.0, 1.0 + i % 7);
            // Without spanTwoYears month and day cycle separately through 2024, and the day stops
            // at 28 so that it exists in February too. Task 40 starts on 13 May: 1 + 40 % 12 = 5
            // and 1 + 40 % 28 = 13. As 12 is even, rock tasks start in odd months only and fill
            // tasks in even ones.
            const date::Date start = spanTwoYears ? date::Date(2024, 1, 1, 7) : date::Date(2024, 1 + i % 12, 1 + i % 28, 7);
            task->GetProperty("startTime")->SetValue(std::any(start));
            // The short durations run from 8 to 480 hours in steps of 8; task 75 gets 8 * (1 + 15)
            // = 128. At eight hours a day, 3900 hours are 487.5 days of work, which reaches past
            // the end of 2024.
            const double hours = spanTwoYears ? 3900.0 : 8.0 * (1 + i % 60);
            task->GetProperty("duration")->SetValue(std::any(date::TimeDuration::FromHours(hours)));
        }
        plan.report = serialization::Create<Report>(static_cast<domain::Object*>(settings));
        plan.report->GetProperty("columns")->SetValue(std::any(Report::Columns {"name", "material", "quantity",
            "quantity_u", "startTime", "finishTime", "duration", "startStation"}));
    });
    return plan;
}

// Each of the two plans is built on the first call that asks for it and then shared by reference,
// so a filtered run builds only what it uses. Settings made on a plan stay for the next benchmark,
// which is why each one goes through Configure first.
ReportPlan& GetPlan(bool spanTwoYears)
{
    if (spanTwoYears) {
        static ReportPlan spanning = MakeReportPlan(true);
        return spanning;
    }
    static ReportPlan spread = MakeReportPlan(false);
    return spread;
}

// Puts the shared report back to plain defaults, then lets setUp override them within the same
// edit. The column list is not reset here; a benchmark that changes it has to restore it.
void Configure(ReportPlan& plan, const std::function<void(Report&)>& setUp)
{
    plan.document->Edit("Report", [&] {
        Report& report = *plan.report;
        report.GetProperty("groupBy")->SetValue(std::any(Report::Columns {}));
        report.GetProperty("sortBy")->SetValue(std::any(Report::Columns {}));
        report.GetProperty("crosstab")->SetValue(std::any(false));
        report.GetProperty("onlySummaries")->SetValue(std::any(true));
        // Clears aggregates just for the columns the report has now, so one set on a column that
        // was since removed would stay.
        for (const std::string& column : report.columns()) {
            report.SetAggregate(column, Report::NONE);
        }
        setUp(report);
    });
}

// Rows of the tree and the bytes they hold (rows, cells, child lists and
// texts beyond the strings' own buffers).
void Measure(const Report::Row& row, std::size_t& rows, std::size_t& bytes)
{
    ++rows;
    // Capacity counts rather than size, since unused slots take memory too. Children add only
    // their pointers here; each child row adds its own size in the recursive call.
    bytes += sizeof(Report::Row) + row.values.capacity() * sizeof(domain::Value)
        + row.children.capacity() * sizeof(Report::Row*);
    for (const domain::Value& value : row.values) {
        // Texts with a capacity up to 15 are taken to lie inside the string object, already
        // counted with the cells. A capacity of 40 adds 41 bytes, the last for the terminating
        // null.
        if (const auto* text = std::get_if<std::string>(&value); text != nullptr && text->capacity() > 15) {
            bytes += text->capacity() + 1;
        }
    }
    for (const Report::Row* child : row.children) {
        Measure(*child, rows, bytes);
    }
}

// Times Evaluate on a report that is already configured, and reports the size of the resulting
// tree as counters.
void Run(benchmark::State& state, ReportPlan& plan)
{
    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto root = plan.report->Evaluate();
        benchmark::DoNotOptimize(root);
        // The walk over the tree is kept out of the time. The root goes out of scope after timing
        // resumes, so what it releases then is part of the measured cost.
        state.PauseTiming();
        // Measure only adds to its arguments, so they start from zero in each iteration and the
        // counters describe one tree, not the sum of them.
        rows = 0;
        bytes = 0;
        Measure(*root, rows, bytes);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["treeMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_ReportUngrouped(benchmark::State& state)
{
    ReportPlan& plan = GetPlan(false);
    Configure(plan, [](Report&) {});
    Run(state, plan);
}
BENCHMARK(BM_ReportUngrouped)->Unit(benchmark::kMillisecond);

void BM_ReportTwoGroupLevelsThreeAggregates(benchmark::State& state)
{
    ReportPlan& plan = GetPlan(false);
    Configure(plan, [](Report& report) {
        // Material is the outer level and the month of finishTime the inner one.
        report.GetProperty("groupBy")->SetValue(std::any(Report::Columns {"material", "finishTime"}));
        report.SetGroupIntervals("finishTime", {domain::Value(std::string("MONTH"))});
        report.SetAggregate("quantity", Report::SUM);
        report.SetAggregate("duration", Report::AVERAGE);
        report.SetAggregate("startStation", Report::MAXIMUM);
    });
    Run(state, plan);
}
BENCHMARK(BM_ReportTwoGroupLevelsThreeAggregates)->Unit(benchmark::kMillisecond);

void BM_ReportCrosstab(benchmark::State& state)
{
    ReportPlan& plan = GetPlan(false);
    // Runs while the report still has all eight columns, so that their aggregates are cleared
    // before the edit below narrows the list to three.
    Configure(plan, [](Report&) {});
    plan.document->Edit("Crosstab", [&] {
        Report& report = *plan.report;
        report.GetProperty("columns")->SetValue(std::any(Report::Columns {"material", "finishTime", "quantity"}));
        report.GetProperty("groupBy")->SetValue(std::any(Report::Columns {"material", "finishTime"}));
        report.SetGroupIntervals("finishTime", {domain::Value(std::string("MONTH"))});
        report.SetAggregate("quantity", Report::SUM);
        report.GetProperty("crosstab")->SetValue(std::any(true));
        report.GetProperty("grandTotals")->SetValue(std::any(true));
    });
    Run(state, plan);
    // Restores the eight columns after the timed loop, because the other benchmarks share this
    // plan and Configure leaves the columns alone.
    plan.document->Edit("Columns", [&] {
        plan.report->GetProperty("crosstab")->SetValue(std::any(false));
        plan.report->GetProperty("columns")->SetValue(std::any(Report::Columns {"name", "material", "quantity",
            "quantity_u", "startTime", "finishTime", "duration", "startStation"}));
    });
}
BENCHMARK(BM_ReportCrosstab)->Unit(benchmark::kMillisecond);

void BM_ReportMonthSplitOverTwoYears(benchmark::State& state)
{
    // The only benchmark on the plan of long tasks; it also turns onlySummaries off, which
    // Configure has just set.
    ReportPlan& plan = GetPlan(true);
    Configure(plan, [](Report& report) {
        report.GetProperty("groupBy")->SetValue(std::any(Report::Columns {"startTime"}));
        report.GetProperty("onlySummaries")->SetValue(std::any(false));
        report.SetGroupIntervals("startTime", {domain::Value(std::string("MONTH"))});
        report.SetAggregate("quantity", Report::SUM);
    });
    Run(state, plan);
}
BENCHMARK(BM_ReportMonthSplitOverTwoYears)->Unit(benchmark::kMillisecond);

void BM_ReportSortQuantitiesOfTwoMaterials(benchmark::State& state)
{
    ReportPlan& plan = GetPlan(false);
    Configure(plan, [](Report& report) {
        // Adds only a sort to Configure's defaults: quantity_u decides first, and name orders the
        // rows that tie on it.
        report.GetProperty("sortBy")->SetValue(std::any(Report::Columns {"quantity_u", "name"}));
    });
    Run(state, plan);
}
BENCHMARK(BM_ReportSortQuantitiesOfTwoMaterials)->Unit(benchmark::kMillisecond);

} // namespace
