/*
 * Times three uses of a work calendar: building its cache, copying it, and adding working time to
 * dates. Each benchmark starts from the same generated calendar, and the last two fill the cache
 * before their loop so that building it stays out of their figures.
 */
#include "date/Calendar.h"
#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace hl::date;

// Monday to Friday 08:00-16:00 with 20 holidays a year over the whole horizon.
Calendar MakeCalendar()
{
    Calendar calendar;
    auto week = std::make_unique<WorkWeekGenerator>();
    for (WeekDay day : {MON, TUE, WED, THU, FRI}) {
        week->AddWorkTimeSpan(day, 8 * 3600, 16 * 3600);
    }
    week->ClearWorkTimeSpans(SAT);
    week->ClearWorkTimeSpans(SUN);
    calendar.SetGenerator(std::move(week));
    for (int k = 0; k < 20; ++k) {
        auto holiday = std::make_unique<ExceptionGenerator>();
        // Months run 1 to 12 and start over: k = 12 is month 1 again.
        const auto month = static_cast<Month>(k % 12 + 1);
        if (k % 2 == 0) {
            // Even k gives only day 1 or 15, as 7 * k is then a multiple of 14: k = 2 gives 15, k
            // = 4 gives 1 + 28 % 28 = 1. Every month has these days.
            holiday->SetYearly(month, 1 + (7 * k) % 28);
        } else {
            // Odd k makes the middle argument 2 or 4: k = 5 gives 2, k = 7 gives 4.
            holiday->SetYearly(month, 1 + k % 4, static_cast<WeekDay>(k % 7));
        }
        calendar.InsertGenerator(std::move(holiday), -1);
    }
    return calendar;
}

// The target calendar is reused; copying the generators in again is what makes each iteration
// build from nothing, and that copy is part of the time.
void BM_BuildCache(benchmark::State& state)
{
    const Calendar prototype = MakeCalendar();
    Calendar calendar;
    for (auto _ : state) {
        calendar.CopyGenerators(prototype); // empties the cache
        calendar.GenerateSecondsVector();
        benchmark::DoNotOptimize(calendar.AS2WS(0));
    }
}
BENCHMARK(BM_BuildCache)->Unit(benchmark::kMillisecond);

void BM_CopyCalendar(benchmark::State& state)
{
    const Calendar calendar = MakeCalendar();
    calendar.GenerateSecondsVector();
    for (auto _ : state) {
        Calendar copy(calendar);
        benchmark::DoNotOptimize(&copy);
    }
}
BENCHMARK(BM_CopyCalendar)->Unit(benchmark::kMicrosecond);

void BM_AddWorkTime(benchmark::State& state)
{
    const Calendar calendar = MakeCalendar();
    calendar.GenerateSecondsVector();
    constexpr int queries = 1000000;
    // The fixed seed gives the same million queries on every run, and drawing them before the loop
    // keeps random numbers out of the time.
    std::mt19937 engine(42);
    std::uniform_int_distribution<std::int64_t> start(Date(2001, 1, 1).GetAbsoluteSeconds(),
                                                      Date(2098, 1, 1).GetAbsoluteSeconds());
    // Negative durations are drawn as well, so both directions are timed.
    std::uniform_int_distribution<std::int64_t> seconds(-2000 * 3600, 2000 * 3600);
    std::vector<std::pair<Date, TimeDuration>> input;
    input.reserve(queries);
    for (int k = 0; k < queries; ++k) {
        input.emplace_back(Date::FromAbsoluteSeconds(start(engine)), TimeDuration::FromSeconds(seconds(engine)));
    }
    for (auto _ : state) {
        for (const auto& [date, duration] : input) {
            benchmark::DoNotOptimize(calendar.AddWorkTime(date, duration, WorkTimeType::EndOfWork));
        }
    }
    // One iteration is a million queries, so the rate reads as queries per second.
    state.SetItemsProcessed(state.iterations() * queries);
}
BENCHMARK(BM_AddWorkTime)->Unit(benchmark::kMillisecond);

} // namespace
