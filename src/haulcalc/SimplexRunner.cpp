#include "haulcalc/SimplexRunner.h"

#include "haulcalc/Constraint.h"
#include "haulcalc/Haul.h"
#include "haulcalc/Task.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <ClpPrimalColumnSteepest.hpp>
#include <ClpSimplex.hpp>
#include <CoinError.hpp>

#include <algorithm>
#include <limits>

namespace hl::haulcalc {

SimplexRunner::SimplexRunner(const std::vector<Task*>& tasks)
    : m_model(std::make_unique<ClpSimplex>())
{
    m_model->messageHandler()->setLogLevel(0);
    m_model->setOptimizationDirection(1);
    const double largestCost = SetCostCoefficientsAndBounds(tasks);
    // Slack is dearer than any haul, so the hauls move all they can.
    const double slackCost = 5 * largestCost + 1;
    const int slackEnd = m_haulCount + m_slackCount;
    for (int column = m_haulCount; column < slackEnd; ++column) {
        m_model->setObjectiveCoefficient(column, slackCost);
        m_model->setColumnBounds(column, 0, std::numeric_limits<double>::max());
    }
    AddConstraints();
}

SimplexRunner::~SimplexRunner() = default;

double SimplexRunner::SetCostCoefficientsAndBounds(const std::vector<Task*>& tasks)
{
    double largestCost = 0;
    for (Task* task : tasks) {
        for (const auto& haul : task->GetOutgoingHauls()) {
            m_hauls.push_back(haul.get());
            haul->SetIndex(m_haulCount);
            largestCost = std::max(largestCost, haul->GetCost());
            ++m_haulCount;
        }
        task->GetConstraints(m_constraints);
    }

    for (Constraint* constraint : m_constraints) {
        if (constraint->IsBound()) {
            const auto& [haul, k] = constraint->GetHauls().front();
            const double r = 1 / k;
            if (k > 0) {
                haul->UpdateSimplexMaximum(constraint->GetMaximum() * r);
                haul->UpdateSimplexMinimum(constraint->GetMinimum() * r);
            } else {
                haul->UpdateSimplexMinimum(constraint->GetMaximum() * r);
                haul->UpdateSimplexMaximum(constraint->GetMinimum() * r);
            }
        } else {
            ++m_rowCount;
        }
        if (constraint->IsSlackAllowed()) {
            constraint->SetSlackColumn(m_haulCount + m_slackCount);
            ++m_slackCount;
        }
    }

    m_model->resize(0, m_haulCount + m_slackCount);
    for (Haul* haul : m_hauls) {
        m_model->setObjectiveCoefficient(haul->GetIndex(), haul->GetCost());
        HL_ASSERT(haul->GetSimplexMaximum() >= haul->GetSimplexMinimum());
        m_model->setColumnBounds(haul->GetIndex(), haul->GetSimplexMinimum(), haul->GetSimplexMaximum());
    }
    return largestCost;
}

// The rows go in as one block of arrays: Clp 1.17's addRows from a CoinBuild
// throws on a model that has no matrix yet, which is every model here.
void SimplexRunner::AddConstraints()
{
    std::vector<CoinBigIndex> starts{0};
    std::vector<int> columns;
    std::vector<double> elements;
    std::vector<double> lower;
    std::vector<double> upper;
    for (Constraint* constraint : m_constraints) {
        if (constraint->IsBound()) {
            continue;
        }
        const auto& hauls = constraint->GetHauls();
        HL_ASSERT(hauls.size() > 0);
        for (const auto& [haul, coefficient] : hauls) {
            columns.push_back(haul->GetIndex());
            elements.push_back(coefficient);
        }
        if (constraint->IsSlackAllowed()) {
            columns.push_back(constraint->GetSlackColumn());
            elements.push_back(1.0);
        }
        starts.push_back(static_cast<CoinBigIndex>(columns.size()));
        lower.push_back(constraint->GetMinimum());
        upper.push_back(constraint->GetMaximum());
    }
    try {
        m_model->addRows(static_cast<int>(lower.size()), lower.data(), upper.data(), starts.data(), columns.data(),
            elements.data());
    } catch (const CoinError&) {
        HL_THROW_MESSAGE("Call to 'addRows' failed.");
    }
}

void SimplexRunner::SetSolverOptions(ClpSimplex& model, int rowCount)
{
    model.setFactorizationFrequency(rowCount / 50 + 100);
    model.setPerturbation(50);
    ClpPrimalColumnSteepest pricing(0);
    model.setPrimalColumnPivotAlgorithm(pricing);
}

std::vector<Haul*> SimplexRunner::Run()
{
    std::vector<Haul*> result;
    // Without rows every constraint is a bound with minimum 0, so nothing moves.
    if (m_hauls.empty() || m_rowCount == 0) {
        return result;
    }
    SetSolverOptions(*m_model, m_rowCount);
    m_model->primal(0, 0);
    if (m_model->numberPrimalInfeasibilities() > 0) {
        HL_THROW_MESSAGE("Linear programming model was not feasible.");
    }
    if (!m_model->isProvenOptimal()) {
        HL_THROW_MESSAGE("Calculation could not be proven optimal.");
    }
    const double* solution = m_model->primalColumnSolution();
    for (int column = 0; column < m_haulCount; ++column) {
        const double amount = solution[column];
        if (!utils::IsLessOrEqual(amount, 1e-6)) {
            m_hauls[column]->SetAmount(amount);
            result.push_back(m_hauls[column]);
        }
    }
    return result;
}

} // namespace hl::haulcalc
