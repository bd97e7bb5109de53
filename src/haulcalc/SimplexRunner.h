#pragma once

// Turns the tasks of one closure into a Clp model, runs the primal simplex
// and reads the solution back into the hauls. Haul columns come first, the
// slack columns of must-haul rows after them; rows with a single haul and
// no slack become bounds of that haul's column instead of rows.

#include <memory>
#include <string>
#include <vector>

class ClpSimplex;

namespace hl::haulcalc {

class Constraint;
class Haul;
class Task;

class SimplexRunner {
public:
    // Clp takes no cost of 1e25 or more, and the slack of a must-haul row
    // costs five times the largest haul cost: no haul may cost more.
    static constexpr double MaximumCost = 1e24;
    // From 1e30 on Clp reads a bound as no bound at all (and much larger
    // ones stop the process): no amount may reach it.
    static constexpr double MaximumAmount = 1e30;
    // How far, relative to the row's size, a solution may stray from its rows and bounds.
    static constexpr double SolutionTolerance = 1e-6;

    explicit SimplexRunner(const std::vector<Task*>& tasks);
    SimplexRunner(const SimplexRunner&) = delete;
    SimplexRunner& operator=(const SimplexRunner&) = delete;
    ~SimplexRunner();

    // Solves and returns the hauls that received an amount. A model with
    // an amount or cost beyond the limits above is refused before solving,
    // and a solution that breaks a row or bound fails: no haul gets an
    // amount then.
    std::vector<Haul*> Run();

    int GetRowCount() const { return m_rowCount; }
    int GetHaulCount() const { return m_haulCount; }
    int GetSlackCount() const { return m_slackCount; }
    // The model as built, before Run solves it.
    const ClpSimplex& GetSimplex() const { return *m_model; }

    // The solver options of every solve, for a program of the given number of rows.
    static void SetSolverOptions(ClpSimplex& model, int rowCount);

private:
    // Returns the largest haul cost.
    double SetCostCoefficientsAndBounds(const std::vector<Task*>& tasks);
    void AddConstraints();
    void CheckLimits() const;
    // Whether every haul at zero and every slack at what its row needs keeps
    // all rows and bounds: the model could not have been infeasible.
    bool IsFeasibleWithoutHauls() const;
    // The first row or bound that the solution breaks, described; empty when none.
    std::string FindBrokenConstraint(const double* solution) const;

    int m_rowCount = 0;
    int m_haulCount = 0;
    int m_slackCount = 0;
    std::vector<Haul*> m_hauls;
    std::vector<Constraint*> m_constraints;
    std::unique_ptr<ClpSimplex> m_model;
};

} // namespace hl::haulcalc
