/*
 * Registers the domain and presentation classes, then builds a small committed project that the
 * benchmarks extend in transactions of their own. The returned plan owns the state manager, while
 * its project and settings are plain pointers to objects created under it.
 */
#pragma once

// The plan the presentation benchmarks start from: a project with its
// settings root under a state manager that requires transactions.

#include "domain/Project.h"
#include "domain/Registration.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"

#include <memory>

namespace hl::bench {

struct BenchPlan {
    std::unique_ptr<serialization::StateManager> manager;
    domain::Project* project = nullptr;
    presentation::Settings* settings = nullptr;
};

inline BenchPlan MakeBenchPlan()
{
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
    BenchPlan plan;
    plan.manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    // Set before the first Create, so even the project itself is made inside a transaction.
    // Returning the plan moves only the pointer to the manager, and the manager keeps its address.
    plan.manager->SetTransactionRequired(true);
    serialization::Transaction transaction(plan.manager->GetTransactionManager());
    plan.project = serialization::Create<domain::Project>(*plan.manager);
    plan.project->GetProperty("startTime")->SetValue(std::any(date::Date(2024, 5, 6)));
    plan.settings = serialization::Create<presentation::Settings>(plan.project);
    transaction.Commit("New project");
    return plan;
}

} // namespace hl::bench
