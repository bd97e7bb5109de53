#pragma once

// The completion of a sum task from its child tasks, each weighted by the
// whole seconds of its duration, with each child's completion taken from
// completionOf: the task's own reading and a whole-document check share it.

#include "utils/Numeric.h"

#include <utility>
#include <vector>

namespace hl::domain {

template <class Tasks, class CompletionOf>
double WeightedCompletion(const Tasks& tasks, const CompletionOf& completionOf)
{
    std::vector<std::pair<double, double>> weighted;
    double sum = 0.0;
    int counted = 0;
    for (const auto* task : tasks) {
        const double weight
            = task->duration().IsValid() ? static_cast<double>(task->duration().GetTotalSeconds()) : 0.0;
        weighted.emplace_back(completionOf(*task), weight);
        if (!utils::AreEqual(weight, 0.0)) {
            sum += weight;
            ++counted;
        }
    }
    const double fallback = counted == 0 ? 1.0 : sum / counted;
    double total = 0.0;
    double weights = 0.0;
    for (auto [completion, weight] : weighted) {
        if (utils::AreEqual(weight, 0.0)) {
            weight = fallback;
        }
        total += completion * weight;
        weights += weight;
    }
    return weights > 0 ? total / weights : 0.0;
}

} // namespace hl::domain
