/*
 * Builds a minimising linear program from the hauls and constraints of the given tasks and writes
 * the optimal amounts back to the hauls. The constructor does all the building, and its order
 * matters: haul columns are numbered first, slack columns follow, and the rows come last because
 * they refer to both. Run then checks the input, solves, and tests the answer against the same
 * constraints. Amounts are written only after every check has passed, so a failed solve leaves the
 * hauls untouched.
 */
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
#include <cmath>
#include <limits>
#include <sstream>

namespace hl::haulcalc {

namespace {

// Shown when Clp gives up on the numbers rather than on the plan: a model
// of this calculator always has a solution (no haul moves, the slack takes
// the rest), so an infeasible or broken answer is numeric trouble.
constexpr const char* NumericFailure = "Linear programming model could not be solved accurately: its amounts, "
                                       "coefficients or costs are too large or too far apart.";

// Whether the value keeps the lower and upper limit, up to the solution
// tolerance relative to the larger of 1, the limit and the size of what
// was summed; an upper limit from the maximum amount on counts as none.
bool IsWithin(double value, double size, double lower, double upper)
{
    // With a limit of 5000 and a size of 200 the tolerance is 0.000001 * 5000 = 0.005; near zero
    // it stays at 0.000001 because of the 1.0.
    const auto slack = [&](double limit) {
        return SimplexRunner::SolutionTolerance * std::max({1.0, std::abs(limit), size});
    };
    // The negation makes a NaN value fail here instead of slipping through both comparisons.
    if (!(value >= lower - slack(lower))) {
        return false;
    }
    return upper >= SimplexRunner::MaximumAmount || value <= upper + slack(upper);
}

} // namespace

SimplexRunner::SimplexRunner(const std::vector<Task*>& tasks)
    : m_model(std::make_unique<ClpSimplex>())
{
    m_model->messageHandler()->setLogLevel(0);
    m_model->setOptimizationDirection(1);
    // This call also fixes the haul and slack counts, which the slack loop below and
    // AddConstraints rely on.
    const double largestCost = SetCostCoefficientsAndBounds(tasks);
    // Slack is dearer than any haul, so the hauls move all they can.
    const double slackCost = 5 * largestCost + 1;
    // A largest cost of 4 gives a slack cost of 21. The + 1 keeps slack dearer than hauling when
    // every haul is free.
    const int slackEnd = m_haulCount + m_slackCount;
    for (int column = m_haulCount; column < slackEnd; ++column) {
        m_model->setObjectiveCoefficient(column, slackCost);
        m_model->setColumnBounds(column, 0, std::numeric_limits<double>::max());
    }
    AddConstraints();
}

// Defined here because the header only declares ClpSimplex, and deleting the model needs the
// complete type.
SimplexRunner::~SimplexRunner() = default;

double SimplexRunner::SetCostCoefficientsAndBounds(const std::vector<Task*>& tasks)
{
    double largestCost = 0;
    for (Task* task : tasks) {
        for (const auto& haul : task->GetOutgoingHauls()) {
            // The index of a haul equals its position in m_hauls; Run depends on this when it maps
            // solution columns back to hauls.
            m_hauls.push_back(haul.get());
            haul->SetIndex(m_haulCount);
            largestCost = std::max(largestCost, haul->GetCost());
            ++m_haulCount;
        }
        task->GetConstraints(m_constraints);
    }

    // Starts only after the hauls of all tasks are counted, since slack columns are numbered from
    // m_haulCount on. With 10 hauls the first slack gets column 10.
    for (Constraint* constraint : m_constraints) {
        if (constraint->IsBound()) {
            const auto& [haul, k] = constraint->GetHauls().front();
            // The single haul must satisfy minimum <= k * amount <= maximum, so dividing by k
            // gives its bounds. With k = 0.5 and a range of 0 to 5 the haul may carry 0 to 10.
            const double r = 1 / k;
            if (k > 0) {
                haul->UpdateSimplexMaximum(constraint->GetMaximum() * r);
                haul->UpdateSimplexMinimum(constraint->GetMinimum() * r);
            } else {
                // Dividing by a negative coefficient turns the range round, so the maximum yields
                // the lower bound: k = -1 with 0 to 5 gives -5 to 0.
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

    // The columns must exist before costs and bounds can be set on them; the rows are added later,
    // so the row count is 0 here.
    m_model->resize(0, m_haulCount + m_slackCount);
    for (Haul* haul : m_hauls) {
        m_model->setObjectiveCoefficient(haul->GetIndex(), haul->GetCost());
        // A haul can be the only one in several constraints, and their bounds are intersected. If
        // they exclude each other, this stops the build before Clp gets crossed bounds.
        HL_ASSERT(haul->GetSimplexMaximum() >= haul->GetSimplexMinimum());
        m_model->setColumnBounds(haul->GetIndex(), haul->GetSimplexMinimum(), haul->GetSimplexMaximum());
    }
    return largestCost;
}

// The rows go in as one block of arrays: Clp 1.17's addRows from a CoinBuild
// throws on a model that has no matrix yet, which is every model here.
void SimplexRunner::AddConstraints()
{
    // Row i owns the entries from starts[i] up to starts[i + 1], so there is one start more than
    // rows. A row of two hauls with slack followed by a row of two hauls without gives 0, 3, 5.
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
        // A constraint without hauls is not bound and would become an empty row, so it has to hold
        // a haul by the time the model is built.
        HL_ASSERT(hauls.size() > 0);
        for (const auto& [haul, coefficient] : hauls) {
            columns.push_back(haul->GetIndex());
            elements.push_back(coefficient);
        }
        if (constraint->IsSlackAllowed()) {
            columns.push_back(constraint->GetSlackColumn());
            // Slack counts in full towards the row: hauls summing to 3 in a row fixed at 5 leave a
            // slack of 2.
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
    // The integer division adds one for each full 50 rows, so 500 rows give 110 and fewer than 50
    // give 100.
    model.setFactorizationFrequency(rowCount / 50 + 100);
    model.setPerturbation(50);
    ClpPrimalColumnSteepest pricing(0);
    // Clp keeps its own clone of the pricing object, so the local one may go out of scope.
    model.setPrimalColumnPivotAlgorithm(pricing);
}

void SimplexRunner::CheckLimits() const
{
    for (const Haul* haul : m_hauls) {
        // The negated comparison refuses a NaN cost as well as one that is too large.
        if (!(std::abs(haul->GetCost()) <= MaximumCost)) {
            std::ostringstream text;
            text << "Linear programming model has a haul cost of " << haul->GetCost()
                 << ", more than can be solved.";
            HL_THROW_MESSAGE(text.str());
        }
    }
    for (const Constraint* constraint : m_constraints) {
        // Only minimums bind from below; a larger maximum is no limit to Clp.
        if (!(std::abs(constraint->GetMinimum()) < MaximumAmount) || std::isnan(constraint->GetMaximum())) {
            std::ostringstream text;
            text << "Linear programming model has an amount of " << constraint->GetMinimum()
                 << ", more than can be solved.";
            HL_THROW_MESSAGE(text.str());
        }
        for (const auto& [haul, coefficient] : constraint->GetHauls()) {
            if (!std::isfinite(coefficient)) {
                HL_THROW_MESSAGE(NumericFailure);
            }
        }
    }
}

// Tells numeric trouble from a plan that truly cannot be met. If the zero plan satisfies
// everything, an infeasible answer from Clp must be wrong, and Run reports it as a numeric
// failure.
bool SimplexRunner::IsFeasibleWithoutHauls() const
{
    for (const Haul* haul : m_hauls) {
        if (haul->GetSimplexMinimum() > 0 || haul->GetSimplexMaximum() < 0) {
            return false;
        }
    }
    for (const Constraint* constraint : m_constraints) {
        if (constraint->IsBound()) {
            continue;
        }
        // Slack lifts a row of zero hauls up to its minimum, which works only when the minimum
        // does not exceed the maximum. Without slack, a positive minimum needs a haul that moves
        // something.
        const bool withSlack = constraint->IsSlackAllowed() && constraint->GetMinimum() <= constraint->GetMaximum();
        if (constraint->GetMaximum() < 0 || (!withSlack && constraint->GetMinimum() > 0)) {
            return false;
        }
    }
    return true;
}

std::string SimplexRunner::FindBrokenConstraint(const double* solution) const
{
    std::ostringstream text;
    for (const Haul* haul : m_hauls) {
        const double amount = solution[haul->GetIndex()];
        if (!IsWithin(amount, std::abs(amount), haul->GetSimplexMinimum(), haul->GetSimplexMaximum())) {
            text << "a haul of " << amount << " lies outside " << haul->GetSimplexMinimum() << " to "
                 << haul->GetSimplexMaximum();
            return text.str();
        }
    }
    for (const Constraint* constraint : m_constraints) {
        if (constraint->IsBound()) {
            continue;
        }
        double sum = 0;
        double size = 0;
        for (const auto& [haul, coefficient] : constraint->GetHauls()) {
            sum += coefficient * solution[haul->GetIndex()];
            // The size adds absolute terms, because large terms of opposite sign can cancel. Terms
            // of 1000000 and -1000000 sum to 0 but carry the rounding error of a size of 2000000,
            // which allows a deviation of 2.
            size += std::abs(coefficient * solution[haul->GetIndex()]);
        }
        if (constraint->IsSlackAllowed()) {
            const double slack = solution[constraint->GetSlackColumn()];
            if (!IsWithin(slack, std::abs(slack), 0, std::numeric_limits<double>::max())) {
                text << "a slack of " << slack << " is negative";
                return text.str();
            }
            sum += slack;
            size += std::abs(slack);
        }
        if (!IsWithin(sum, size, constraint->GetMinimum(), constraint->GetMaximum())) {
            text << "a row of " << constraint->GetHauls().size() << " hauls sums to " << sum << " where "
                 << constraint->GetMinimum() << " to " << constraint->GetMaximum() << " is allowed";
            return text.str();
        }
    }
    return {};
}

std::vector<Haul*> SimplexRunner::Run()
{
    std::vector<Haul*> result;
    // Without rows every constraint is a bound with minimum 0, so nothing moves.
    if (m_hauls.empty() || m_rowCount == 0) {
        return result;
    }
    CheckLimits();
    SetSolverOptions(*m_model, m_rowCount);
    m_model->primal(0, 0);
    // The count of infeasibilities is tested besides the status, so a point that still violates
    // something is rejected whatever status Clp reports.
    const bool infeasible = m_model->numberPrimalInfeasibilities() > 0 || m_model->isProvenPrimalInfeasible();
    if (infeasible || m_model->isAbandoned()) {
        if (IsFeasibleWithoutHauls()) {
            HL_THROW_MESSAGE(NumericFailure);
        }
        if (infeasible) {
            HL_THROW_MESSAGE("Linear programming model was not feasible.");
        }
    }
    // Catches every other way to end without an optimum, including an abandoned solve whose zero
    // plan is not feasible.
    if (!m_model->isProvenOptimal()) {
        HL_THROW_MESSAGE("Calculation could not be proven optimal.");
    }
    const double* solution = m_model->primalColumnSolution();
    // Clp may call a point optimal that breaks rows when the numbers are far
    // apart; such a plan would overfill fills or empty cuts twice.
    if (const std::string broken = FindBrokenConstraint(solution); !broken.empty()) {
        HL_THROW_MESSAGE(std::string(NumericFailure) + " The solution breaks the model: " + broken + ".");
    }
    for (int column = 0; column < m_haulCount; ++column) {
        const double amount = solution[column];
        // Amounts up to about a millionth are treated as solver noise: the haul is left out of the
        // result and its amount is not set.
        if (!utils::IsLessOrEqual(amount, 1e-6)) {
            m_hauls[column]->SetAmount(amount);
            result.push_back(m_hauls[column]);
        }
    }
    return result;
}

} // namespace hl::haulcalc
