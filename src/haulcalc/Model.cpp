/*
 * Owns the tasks of the linear program, splits them into groups that hauls connect and solves each
 * group by itself, in parallel when there are several. Solve leaves the chosen amounts in the
 * hauls, where GetTotalCost reads them. Reset must follow before new candidates are added for
 * another pass: it lowers the tasks' limits by those amounts and then clears the tasks.
 */
#include "haulcalc/Model.h"

#include "haulcalc/SimplexRunner.h"
#include "utils/Exception.h"

#include <exception>
#include <unordered_set>

namespace hl::haulcalc {

// The returned reference stays valid when more tasks are added, because the list holds pointers
// and the task itself does not move.
Cut& Model::AddCut(const Material& material, int rows, int firstTimeSlot, int timeSlotCount)
{
    return *m_cuts.emplace_back(std::make_unique<Cut>(material, rows, firstTimeSlot, timeSlotCount));
}

Fill& Model::AddFill(const Material& material, int rows, int firstTimeSlot, int timeSlotCount)
{
    return *m_fills.emplace_back(std::make_unique<Fill>(material, rows, firstTimeSlot, timeSlotCount));
}

Facility& Model::AddFacility(const Material& material, int firstTimeSlot, int timeSlotCount)
{
    return *m_facilities.emplace_back(std::make_unique<Facility>(material, firstTimeSlot, timeSlotCount));
}

std::vector<Task*> Model::GetTasks(const std::optional<int>& closure) const
{
    std::vector<Task*> tasks;
    const auto add = [&](const auto& list) {
        for (const auto& task : list) {
            // Without a closure each task is returned; with one, tasks that have no closure number
            // are left out.
            if (!closure || task->GetClosure() == closure) {
                tasks.push_back(task.get());
            }
        }
    };
    add(m_cuts);
    add(m_fills);
    add(m_facilities);
    return tasks;
}

void Model::CheckCancel() const
{
    if (m_cancel && m_cancel->load()) {
        HL_THROW(utils::UserCancelledException());
    }
}

std::vector<Haul*> Model::Solve(const std::atomic<bool>* cancel)
{
    m_cancel = cancel;
    CheckCancel();
    for (Task* task : GetTasks()) {
        task->MakeConstraints();
    }
    CheckCancel();
    FindClosures();
    CheckCancel();

    std::vector<Haul*> result;
    // An exception must not leave a parallel region, so each closure keeps
    // its own and the first one is thrown once all threads have ended.
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(m_closureCount));
    std::atomic<bool> failed = false;
    // A single closure is solved on the calling thread, without starting a team.
#pragma omp parallel for schedule(static) if (m_closureCount > 1)
    for (int closure = 0; closure < m_closureCount; ++closure) {
        // An OpenMP loop cannot be left early, so after a cancel or failure the remaining closures
        // are skipped one by one.
        if ((m_cancel && m_cancel->load()) || failed.load()) {
            continue;
        }
        try {
            SimplexRunner runner(GetTasks(closure));
            const std::vector<Haul*> hauls = runner.Run();
#pragma omp critical(hl_haulcalc_model_result)
            // Threads arrive in any order, so the order of the hauls in the result can differ
            // between runs.
            result.insert(result.end(), hauls.begin(), hauls.end());
        } catch (...) {
            // Each closure writes only its own entry, so this needs no lock.
            errors[static_cast<std::size_t>(closure)] = std::current_exception();
            failed = true;
        }
    }

    if (failed || (m_cancel && m_cancel->load())) {
        // A failed pass is not applied: no haul keeps an amount.
        ClearAmounts();
    }
    // A cancel takes precedence over errors that the closures have stored.
    CheckCancel();
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    return result;
}

// Numbers the connected groups by following hauls in both directions. With hauls from cuts A and B
// to fill X and from cut C to fill Y, closure 0 is A, B and X, and closure 1 is C and Y. Tasks
// without hauls get no number and are not solved.
void Model::FindClosures()
{
    m_closureCount = 0;
    for (Task* task : GetTasks()) {
        if (task->GetClosure() || (task->GetOutgoingHauls().empty() && task->GetIncomingHauls().empty())) {
            continue;
        }
        std::unordered_set<Task*> toVisit{task};
        while (!toVisit.empty()) {
            Task* p = *toVisit.begin();
            toVisit.erase(toVisit.begin());
            HL_ASSERT(!p->GetClosure());
            // Numbering the task before its neighbours are visited keeps a ring of facilities from
            // queuing it again.
            p->SetClosure(m_closureCount);
            for (const auto& haul : p->GetOutgoingHauls()) {
                if (!haul->GetDestination().GetClosure()) {
                    toVisit.insert(&haul->GetDestination());
                }
            }
            for (Haul* haul : p->GetIncomingHauls()) {
                if (!haul->GetSource().GetClosure()) {
                    toVisit.insert(&haul->GetSource());
                }
            }
        }
        ++m_closureCount;
    }
}

// Each haul is counted once, through its source, although its destination lists it too.
double Model::GetTotalCost() const
{
    double cost = 0;
    for (Task* task : GetTasks()) {
        for (const auto& haul : task->GetOutgoingHauls()) {
            cost += haul->GetCost() * haul->GetAmount();
        }
    }
    return cost;
}

void Model::ClearAmounts() const
{
    for (Task* task : GetTasks()) {
        for (const auto& haul : task->GetOutgoingHauls()) {
            haul->SetAmount(0);
        }
    }
}

void Model::Reset()
{
    // Fills and facilities read the hauls that the cuts own, so every task
    // subtracts before any task clears.
    const std::vector<Task*> tasks = GetTasks();
    for (Task* task : tasks) {
        task->UpdateMaximums();
    }
    for (Task* task : tasks) {
        task->Clear();
    }
    m_closureCount = 0;
}

} // namespace hl::haulcalc
