/*
 * Turns imported amounts per location and material into dated progress records on tasks. The
 * station spans of matching tasks are collected and widened, the amounts under each span move to
 * its task, the remainder goes to new tasks, and the gathered amounts are then written as records.
 * The four steps must run in the order UpdateActuals gives them, since each works on the members
 * the previous one filled, and m_amounts shrinks to the remainder on the way.
 */
#include "importexport/ActualsUpdater.h"

#include "domain/Project.h"
#include "serialization/ObjectFactory.h"
#include "utils/Numeric.h"

#include <iterator>

namespace hl::importexport {

void UpdateActuals(domain::Project& project, const ImportedAmounts& amounts, const date::Date& start,
    const date::Date& finish)
{
    ActualsUpdater updater(project, amounts);
    updater.CollectTasks();
    updater.Distribute();
    updater.CreateTasks();
    updater.WriteActuals(start, finish);
}

ActualsUpdater::ActualsUpdater(domain::Project& project, const ImportedAmounts& amounts)
    : m_project(project)
    , m_amounts(amounts)
{
}

void ActualsUpdater::CollectTasks()
{
    ForEachImportedKeyTask(m_project, m_amounts,
        [this](domain::Task& task, const AmountKey& key, const domain::Task::Interval& span) {
            m_coverage[key].set(std::make_pair(span, &task));
        });
    // Widening waits until every span is in, because the gaps are judged between final neighbours.
    for (auto& [key, coverage] : m_coverage) {
        coverage = Widen(coverage, MARGIN);
    }
}

ActualsUpdater::Coverage ActualsUpdater::Widen(const Coverage& coverage, double margin)
{
    Coverage widened;
    // Neighbours are read from the unwidened input, so both sides of a short gap compute the same
    // midpoint and the results never overlap. With margin 100, the spans 0 to 100 and 250 to 400
    // leave a gap of 150, below 200, and become -100 to 175 and 175 to 500.
    for (auto segment = coverage.begin(); segment != coverage.end(); ++segment) {
        const double lower = segment->first.lower();
        const double upper = segment->first.upper();
        double newLower = lower - margin;
        if (segment != coverage.begin()) {
            const double previousUpper = std::prev(segment)->first.upper();
            if (lower - previousUpper < 2.0 * margin) {
                newLower = (lower + previousUpper) * 0.5;
            }
        }
        double newUpper = upper + margin;
        if (const auto next = std::next(segment); next != coverage.end()) {
            const double nextLower = next->first.lower();
            if (nextLower - upper < 2.0 * margin) {
                newUpper = (upper + nextLower) * 0.5;
            }
        }
        widened.set(std::make_pair(domain::Task::Interval::right_open(newLower, newUpper), segment->second));
    }
    return widened;
}

void ActualsUpdater::Distribute()
{
    for (const auto& [key, coverage] : m_coverage) {
        domain::Task::Intervals& amounts = m_amounts[key];
        for (const auto& [interval, task] : coverage) {
            const domain::Task::Intervals taken = RestrictIntervals(amounts, interval);
            // A task can hold several segments, so its entry is reused and it joins m_taskOrder
            // only once.
            auto [entry, inserted] = m_taskAmounts.try_emplace(task);
            if (inserted) {
                m_taskOrder.push_back(task);
            }
            for (const auto& segment : taken) {
                entry->second.add(segment);
            }
            // Erasing what was taken leaves in m_amounts exactly the remainder that CreateTasks
            // reads.
            amounts.erase(interval);
        }
    }
}

void ActualsUpdater::CreateTasks()
{
    for (const auto& [key, amounts] : m_amounts) {
        if (amounts.empty()) {
            continue;
        }
        // The task starts with empty intervals; its amounts go to m_taskAmounts and reach it only
        // as progress records.
        auto* task = serialization::Create<domain::Task>(
            *m_project.rootTask(), key.second, key.first, domain::Task::Intervals());
        m_taskAmounts[task] = amounts;
        m_taskOrder.push_back(task);
    }
}

void ActualsUpdater::WriteActuals(const date::Date& start, const date::Date& finish)
{
    const bool validWindow = start.IsValid() && finish.IsValid() && start != finish;
    for (domain::Task* task : m_taskOrder) {
        const domain::Task::Intervals& amounts = m_taskAmounts.at(task);
        double total = 0.0;
        for (const auto& [interval, density] : amounts) {
            total += (interval.upper() - interval.lower()) * density;
        }
        // A task that received nothing keeps its records, and the division by the rate below never
        // meets a zero total.
        if (utils::AreEqual(0.0, total, 1e-9, 1e-9)) {
            continue;
        }
        domain::Task::Actuals actuals = task->actuals();
        const domain::Task::Order order = task->order();
        const bool downwards = order == domain::Task::Order::HIGH;
        const bool spread = validWindow && order != domain::Task::Order::NON_LINEAR;
        // The amount done per second. A total of 500 in 1000 seconds gives 0.5, so a segment of
        // 200 lasts 400 seconds and the next one starts there.
        const double rate = validWindow ? total / static_cast<double>((finish - start).GetTotalSeconds()) : 0.0;
        date::Date cursor = start;
        const auto record = [&](const domain::Task::Interval& interval, double density) {
            const double amount = (interval.upper() - interval.lower()) * density;
            const double from = downwards ? interval.upper() : interval.lower();
            const double to = downwards ? interval.lower() : interval.upper();
            if (spread) {
                const date::Date recordStart = cursor;
                cursor += date::TimeDuration::FromSeconds(amount / rate);
                actuals.emplace_back(from, to, amount, recordStart, cursor);
            } else {
                actuals.emplace_back(from, to, amount, start, finish);
            }
        };
        if (downwards) {
            // The cursor advances with each record, so for HIGH the topmost segment must come
            // first to get the earliest time.
            for (auto segment = amounts.rbegin(); segment != amounts.rend(); ++segment) {
                record(segment->first, segment->second);
            }
        } else {
            for (const auto& [interval, density] : amounts) {
                record(interval, density);
            }
        }
        task->SetActuals(actuals);
    }
}

const ActualsUpdater::Coverage& ActualsUpdater::GetCoverage(const AmountKey& key) const
{
    static const Coverage empty;
    // Looking up with find adds no entry, and the static map keeps the returned reference valid
    // for an unknown key.
    const auto found = m_coverage.find(key);
    return found == m_coverage.end() ? empty : found->second;
}

} // namespace hl::importexport
