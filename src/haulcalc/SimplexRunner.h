#pragma once

// Turns the tasks of one closure into a Clp model, runs the primal simplex
// and reads the solution back into the hauls. Haul columns come first, the
// slack columns of must-haul rows after them; rows with a single haul and
// no slack become bounds of that haul's column instead of rows.

#include <memory>
#include <vector>

class ClpSimplex;

namespace hl::haulcalc {

class Constraint;
class Haul;
class Task;

class SimplexRunner {
public:
    explicit SimplexRunner(const std::vector<Task*>& tasks);
    SimplexRunner(const SimplexRunner&) = delete;
    SimplexRunner& operator=(const SimplexRunner&) = delete;
    ~SimplexRunner();

    // Solves and returns the hauls that received an amount.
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

    int m_rowCount = 0;
    int m_haulCount = 0;
    int m_slackCount = 0;
    std::vector<Haul*> m_hauls;
    std::vector<Constraint*> m_constraints;
    std::unique_ptr<ClpSimplex> m_model;
};

} // namespace hl::haulcalc
