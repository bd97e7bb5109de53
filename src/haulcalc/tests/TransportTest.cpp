/*
 * Compares the model's optimum with optima found by independent means on random problems. A seed
 * produces a problem, which is then put into a Model, written out as a plain linear program for
 * Clp, or, when tiny, solved by trying every whole-number plan. The plans are not compared with
 * each other, because different plans can cost the same; one objective function prices them, and a
 * feasibility check goes with it. Arcs are identified by their index throughout. After Build each
 * arc also points to its haul in the model, so amounts must be read while that model is alive. A
 * last test compares results between thread counts.
 */
#include "HaulTestSupport.h"

#include <ClpSimplex.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <tuple>

namespace hl::haulcalc::test {
namespace {

// A random transport problem in one time slot: cuts and fills with a few
// rows each, some of them must-haul, some with a slot capacity, fills of a
// material that takes rock with coefficient 1 or 0.8, and candidate hauls
// between most pairs of rows. Row 0 of every cut reaches row 0 of every fill,
// so the problem is one closure and its slack price is one number.
class RandomTransport {
public:
    // One cut or one fill, where rows holds the amount of each row. What a must-haul side leaves
    // unmoved is charged at the slack price; otherwise the amounts are just upper limits. The slot
    // maximum caps the sum over all rows.
    struct Side {
        std::vector<double> rows;
        bool mustHaul = true;
        std::optional<double> slotMaximum;
        bool light = false; // fills only: coefficient 0.8
    };
    // A candidate haul between one cut row and one fill row. The haul pointer is null until Build
    // sets it and doesn't own the haul.
    struct Arc {
        int cut, cutRow, fill, fillRow;
        double cost;
        Haul* haul = nullptr;
    };

    // Amounts are whole numbers from 1 to maxAmount; with integers the optimum
    // of a problem with coefficient 1 is integral too.
    RandomTransport(unsigned seed, int cuts, int fills, int maxRows, int maxAmount, bool allowLight)
    {
        // The problem depends on the order of the draws as well as on the seed, so adding or
        // moving one draw changes everything generated after it. The standard doesn't fix how
        // uniform_int_distribution maps its input, so another standard library may give other
        // problems for the same seed.
        std::mt19937 random(seed);
        const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const auto makeSides = [&](int count, bool fill) {
            std::vector<Side> sides(static_cast<std::size_t>(count));
            for (Side& side : sides) {
                const int rows = uniform(1, maxRows);
                for (int row = 0; row < rows; ++row) {
                    side.rows.push_back(uniform(1, maxAmount));
                }
                // Three sides in four are must-haul, and one in four gets a slot maximum below.
                side.mustHaul = uniform(0, 3) != 0;
                if (uniform(0, 3) == 0) {
                    side.slotMaximum = uniform(1, maxAmount);
                }
                // The draw takes place just for fills with light material allowed, since && stops
                // early. Switching allowLight therefore also shifts the later draws.
                side.light = fill && allowLight && uniform(0, 1) == 1;
            }
            return sides;
        };
        m_cuts = makeSides(cuts, false);
        m_fills = makeSides(fills, true);
        for (int c = 0; c < cuts; ++c) {
            for (int r = 0; r < Rows(m_cuts, c); ++r) {
                for (int f = 0; f < fills; ++f) {
                    for (int q = 0; q < Rows(m_fills, f); ++q) {
                        // Arcs between rows 0 are added without a draw, which ties all cuts and
                        // fills into one closure. The others appear with a chance of 4 in 5, so a
                        // row other than 0 can end up without an arc.
                        if ((r == 0 && q == 0) || uniform(0, 4) != 0) {
                            m_arcs.push_back({c, r, f, q, static_cast<double>(uniform(0, 9)), nullptr});
                        }
                    }
                }
            }
        }
    }

    // Puts the problem into the model; every candidate must be accepted.
    void Build(Model& model, const Materials& materials)
    {
        // These pointers are kept while more tasks are added, which relies on the model not moving
        // tasks it has already created.
        std::vector<Cut*> cuts;
        std::vector<Fill*> fills;
        const auto setUp = [](Task& task, const Side& side) {
            task.SetMustHaulAll(side.mustHaul);
            for (int row = 0; row < static_cast<int>(side.rows.size()); ++row) {
                task.SetRowMaximum(row, side.rows[static_cast<std::size_t>(row)]);
            }
            if (side.slotMaximum) {
                task.SetTimeSlotMaximum(0, *side.slotMaximum);
            }
        };
        for (const Side& side : m_cuts) {
            cuts.push_back(&model.AddCut(materials.rock, static_cast<int>(side.rows.size()), 0, 1));
            setUp(*cuts.back(), side);
        }
        for (const Side& side : m_fills) {
            // The light fill's coefficient in the materials passed in must be the 0.8 that Coeff
            // uses, or the model and the reference solvers would work on different problems.
            const Material& material = side.light ? materials.lightFill : materials.embankment;
            fills.push_back(&model.AddFill(material, static_cast<int>(side.rows.size()), 0, 1));
            setUp(*fills.back(), side);
        }
        for (Arc& arc : m_arcs) {
            Cut& cut = *cuts[static_cast<std::size_t>(arc.cut)];
            ASSERT_TRUE(cut.AddHaul(
                arc.cutRow, 0, *fills[static_cast<std::size_t>(arc.fill)], arc.fillRow, arc.cost, arc.cost, {}));
            // An accepted haul is appended to its source's list, so the one just added is at the
            // back.
            arc.haul = cut.GetOutgoingHauls().back().get();
        }
    }

    // Cost plus the slack price of what the must-haul rows could not move.
    double GetObjective(const std::function<double(int)>& amountOfArc) const
    {
        // For example, one arc of cost 7 joins a must-haul cut row of 10 to a must-haul fill row
        // of 4 with coefficient 1. The slack price is 5 * 7 + 1 = 36. Moving 4 gives 28 + 36 * 6 =
        // 244, and moving nothing gives 36 * 14 = 504.
        double cost = 0;
        std::vector<std::vector<double>> cutSums = Zeros(m_cuts);
        std::vector<std::vector<double>> fillSums = Zeros(m_fills);
        for (std::size_t a = 0; a < m_arcs.size(); ++a) {
            const Arc& arc = m_arcs[a];
            const double x = amountOfArc(static_cast<int>(a));
            cost += arc.cost * x;
            cutSums[static_cast<std::size_t>(arc.cut)][static_cast<std::size_t>(arc.cutRow)] += x;
            // Fill rows are measured in filled units: 10 of rock into a light fill counts as 8.
            fillSums[static_cast<std::size_t>(arc.fill)][static_cast<std::size_t>(arc.fillRow)] += Coeff(arc.fill) * x;
        }
        // The model uses the same price, five times the largest cost plus one. It takes the costs
        // of a closure, so this sum over all arcs' costs matches as long as the problem is one
        // closure.
        const double slackPrice = 5 * GetLargestCost() + 1;
        const auto slack = [&](const std::vector<Side>& sides, const std::vector<std::vector<double>>& sums) {
            double total = 0;
            for (std::size_t t = 0; t < sides.size(); ++t) {
                for (std::size_t r = 0; r < sides[t].rows.size(); ++r) {
                    // A must-haul row without arcs gets no constraint in the model, so charging
                    // for it here would add a constant that the solvers don't have.
                    if (sides[t].mustHaul && HasArc(sides, static_cast<int>(t), static_cast<int>(r))) {
                        // An overfilled row would give negative slack and make a plan look
                        // cheaper, so the objective means something just for plans that pass
                        // IsFeasible.
                        total += sides[t].rows[r] - sums[t][r];
                    }
                }
            }
            return total;
        };
        return cost + slackPrice * (slack(m_cuts, cutSums) + slack(m_fills, fillSums));
    }

    // Whether the amounts keep every row and slot within its limits.
    bool IsFeasible(const std::function<double(int)>& amountOfArc, double tolerance) const
    {
        // A must-haul row that falls short is still feasible, since slack covers it at a price.
        // Negative amounts and exceeded maximums are what rule a plan out.
        std::vector<std::vector<double>> cutSums = Zeros(m_cuts);
        std::vector<std::vector<double>> fillSums = Zeros(m_fills);
        std::vector<double> cutSlots(m_cuts.size());
        std::vector<double> fillSlots(m_fills.size());
        for (std::size_t a = 0; a < m_arcs.size(); ++a) {
            const Arc& arc = m_arcs[a];
            const double x = amountOfArc(static_cast<int>(a));
            if (x < -tolerance) {
                return false;
            }
            cutSums[static_cast<std::size_t>(arc.cut)][static_cast<std::size_t>(arc.cutRow)] += x;
            // There is a single time slot, so the slot total is the sum over all rows of the side.
            // For fills it is in filled units, like the rows.
            cutSlots[static_cast<std::size_t>(arc.cut)] += x;
            fillSums[static_cast<std::size_t>(arc.fill)][static_cast<std::size_t>(arc.fillRow)] += Coeff(arc.fill) * x;
            fillSlots[static_cast<std::size_t>(arc.fill)] += Coeff(arc.fill) * x;
        }
        const auto within = [&](const std::vector<Side>& sides, const std::vector<std::vector<double>>& sums,
                                const std::vector<double>& slots) {
            for (std::size_t t = 0; t < sides.size(); ++t) {
                for (std::size_t r = 0; r < sides[t].rows.size(); ++r) {
                    if (sums[t][r] > sides[t].rows[r] + tolerance) {
                        return false;
                    }
                }
                if (sides[t].slotMaximum && slots[t] > *sides[t].slotMaximum + tolerance) {
                    return false;
                }
            }
            return true;
        };
        return within(m_cuts, cutSums, cutSlots) && within(m_fills, fillSums, fillSlots);
    }

    // The same program written out directly, one row per limit and no bounds
    // folded into columns, solved by Clp's dual simplex.
    double SolveDirectly() const
    {
        const int arcs = static_cast<int>(m_arcs.size());
        ClpSimplex lp;
        // Silences Clp's progress output.
        lp.messageHandler()->setLogLevel(0);
        std::vector<double> objective;
        for (const Arc& arc : m_arcs) {
            objective.push_back(arc.cost);
        }
        struct Row {
            std::vector<int> columns;
            std::vector<double> elements;
            double lower, upper;
        };
        std::vector<Row> rows;
        const double slackPrice = 5 * GetLargestCost() + 1;
        const auto addRows = [&](const std::vector<Side>& sides, bool fill) {
            for (int t = 0; t < static_cast<int>(sides.size()); ++t) {
                const Side& side = sides[static_cast<std::size_t>(t)];
                // This row is filled along with the side's rows but added to the program just when
                // the side has a slot maximum.
                Row slot{{}, {}, 0, side.slotMaximum.value_or(std::numeric_limits<double>::max())};
                for (int r = 0; r < static_cast<int>(side.rows.size()); ++r) {
                    const double amount = side.rows[static_cast<std::size_t>(r)];
                    // Equal lower and upper limits make a must-haul row an equation, which the
                    // slack column below completes.
                    Row row{{}, {}, side.mustHaul ? amount : 0, amount};
                    for (int a = 0; a < arcs; ++a) {
                        const Arc& arc = m_arcs[static_cast<std::size_t>(a)];
                        if ((fill ? arc.fill : arc.cut) == t && (fill ? arc.fillRow : arc.cutRow) == r) {
                            row.columns.push_back(a);
                            row.elements.push_back(fill ? Coeff(t) : 1.0);
                            slot.columns.push_back(a);
                            slot.elements.push_back(fill ? Coeff(t) : 1.0);
                        }
                    }
                    // Skipping here mirrors HasArc in GetObjective; a must-haul row without arcs
                    // would otherwise be met by slack alone and raise the optimum.
                    if (row.columns.empty()) {
                        continue;
                    }
                    if (side.mustHaul) {
                        // The size of objective before the push is the index of the new slack
                        // column, so the index must be taken first. With 5 arcs in columns 0 to 4,
                        // the first slack is column 5.
                        row.columns.push_back(static_cast<int>(objective.size()));
                        row.elements.push_back(1.0);
                        objective.push_back(slackPrice);
                    }
                    rows.push_back(row);
                }
                if (side.slotMaximum) {
                    // The slot row holds arcs but no slack, because capacity can't be bought.
                    rows.push_back(slot);
                }
            }
        };
        addRows(m_cuts, false);
        addRows(m_fills, true);
        const int columns = static_cast<int>(objective.size());
        std::vector<double> columnLower(static_cast<std::size_t>(columns), 0.0);
        std::vector<double> columnUpper(static_cast<std::size_t>(columns), COIN_DBL_MAX);
        // Row r occupies entries starts[r] up to starts[r + 1], so there is one more start than
        // rows. Rows of 3 and 2 entries give 0, 3, 5.
        std::vector<CoinBigIndex> starts{0};
        std::vector<int> index;
        std::vector<double> value;
        std::vector<double> rowLower;
        std::vector<double> rowUpper;
        for (const Row& row : rows) {
            index.insert(index.end(), row.columns.begin(), row.columns.end());
            value.insert(value.end(), row.elements.begin(), row.elements.end());
            starts.push_back(static_cast<CoinBigIndex>(index.size()));
            rowLower.push_back(row.lower);
            rowUpper.push_back(row.upper);
        }
        // The false makes the matrix row-ordered, so columns are passed as the minor dimension and
        // rows as the major one. Row lengths are null and follow from the starts.
        CoinPackedMatrix matrix(false, static_cast<int>(rows.size()) > 0 ? columns : 0, static_cast<int>(rows.size()),
            static_cast<CoinBigIndex>(index.size()), value.data(), index.data(), starts.data(), nullptr);
        lp.loadProblem(matrix, columnLower.data(), columnUpper.data(), objective.data(), rowLower.data(),
            rowUpper.data());
        lp.dual();
        // An optimum must exist: with all arcs at 0, slack meets the must-haul rows, and no cost
        // is negative, so the objective can't fall below 0.
        EXPECT_TRUE(lp.isProvenOptimal());
        return lp.objectiveValue();
    }

    // Every whole-number amount of every arc up to what its cut row holds.
    double SolveByEnumeration() const
    {
        // The plan of all zeros comes first and breaks no maximum, so best gets a real value in
        // the first round.
        std::vector<int> amounts(m_arcs.size(), 0);
        double best = std::numeric_limits<double>::max();
        // Captures amounts by reference, so the same function describes each plan as the loop
        // below changes it.
        const auto amountOfArc = [&](int a) { return static_cast<double>(amounts[static_cast<std::size_t>(a)]); };
        while (true) {
            if (IsFeasible(amountOfArc, 1e-9)) {
                best = std::min(best, GetObjective(amountOfArc));
            }
            std::size_t a = 0;
            // Counts like an odometer: raise the first arc that is below its limit and reset those
            // before it to 0. With limits 2 and 1 the plans are (0,0), (1,0), (2,0), (0,1), (1,1),
            // (2,1). When no arc can be raised, a reaches the end and the search is over.
            for (; a < amounts.size(); ++a) {
                const Arc& arc = m_arcs[a];
                // The cut row bounds a single arc; fill rows, slots and sums over several arcs are
                // left to IsFeasible.
                const double limit = m_cuts[static_cast<std::size_t>(arc.cut)].rows[static_cast<std::size_t>(arc.cutRow)];
                if (++amounts[a] <= limit) {
                    break;
                }
                amounts[a] = 0;
            }
            if (a == amounts.size()) {
                return best;
            }
        }
    }

    const std::vector<Arc>& GetArcs() const { return m_arcs; }

private:
    static int Rows(const std::vector<Side>& sides, int t) { return static_cast<int>(sides[static_cast<std::size_t>(t)].rows.size()); }
    static std::vector<std::vector<double>> Zeros(const std::vector<Side>& sides)
    {
        std::vector<std::vector<double>> zeros;
        for (const Side& side : sides) {
            zeros.emplace_back(side.rows.size(), 0.0);
        }
        return zeros;
    }
    double Coeff(int fill) const { return m_fills[static_cast<std::size_t>(fill)].light ? 0.8 : 1.0; }
    double GetLargestCost() const
    {
        // Starting from 0 makes the slack price 1 when all costs are 0, so moving something still
        // beats leaving it.
        double largest = 0;
        for (const Arc& arc : m_arcs) {
            largest = std::max(largest, arc.cost);
        }
        return largest;
    }
    bool HasArc(const std::vector<Side>& sides, int t, int r) const
    {
        // Cuts and fills are told apart by address, so callers must pass m_cuts or m_fills itself.
        // A copy of the fills would be read as cuts.
        const bool fill = &sides == &m_fills;
        return std::any_of(m_arcs.begin(), m_arcs.end(), [&](const Arc& arc) {
            return fill ? (arc.fill == t && arc.fillRow == r) : (arc.cut == t && arc.cutRow == r);
        });
    }

    std::vector<Side> m_cuts;
    std::vector<Side> m_fills;
    // The position in this vector is the arc's number in amountOfArc, its column in the direct
    // program and its digit in the enumeration, so the order must not change once a plan refers to
    // it.
    std::vector<Arc> m_arcs;
};

class TransportTest : public ::testing::Test {
protected:
    // Must agree with RandomTransport::Coeff for light fills.
    Materials materials{0.8};

    // Solves the problem through the model and returns the objective of its amounts.
    double SolveWithModel(RandomTransport& problem)
    {
        // The hauls live as long as this model, so the arcs' pointers are dangling once the
        // function returns. A problem has to be built again before its amounts are read.
        Model model;
        problem.Build(model, materials);
        model.Solve(nullptr);
        // With more closures, each could have its own slack price, and GetObjective uses a single
        // one.
        EXPECT_EQ(model.GetClosureCount(), 1);
        const auto amountOfArc = [&](int a) { return problem.GetArcs()[static_cast<std::size_t>(a)].haul->GetAmount(); };
        EXPECT_TRUE(problem.IsFeasible(amountOfArc, 1e-6));
        return problem.GetObjective(amountOfArc);
    }
};

// The sizes run through 1 to 4 cuts and 1 to 5 fills; as 4 and 5 share no factor, 40 seeds meet
// each of the 20 combinations twice. Seed 7, for instance, gives 4 cuts and 3 fills.
TEST_F(TransportTest, OptimumEqualsTheDirectlyBuiltProgram)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomTransport problem(seed, 1 + seed % 4, 1 + seed % 5, 4, 50, true);
        const double direct = problem.SolveDirectly();
        // The tolerance is relative for large objectives, 0.005 at 5000, and doesn't go below 1e-6
        // for small ones.
        EXPECT_NEAR(SolveWithModel(problem), direct, 1e-6 * std::max(1.0, std::fabs(direct)));
    }
}

TEST_F(TransportTest, OptimumEqualsTheBestWholeNumberPlanOnTinyProblems)
{
    for (unsigned seed = 100; seed < 130; ++seed) {
        SCOPED_TRACE(seed);
        // Light fills are off because with coefficient 0.8 the best plan need not consist of whole
        // numbers.
        RandomTransport problem(seed, 1 + seed % 2, 1 + (seed / 2) % 2, 2, 3, false);
        // Amounts go up to 3, so an arc has at most 4 values and 6 arcs at most 4096 plans; each
        // further arc could multiply that by 4.
        if (problem.GetArcs().size() > 6) {
            continue;
        }
        EXPECT_NEAR(SolveWithModel(problem), problem.SolveByEnumeration(), 1e-6);
    }
}

// Independent problems in one model are separate closures; the threads that
// solve them change neither the hauls nor their amounts.
TEST_F(TransportTest, SameResultWithOneAndTwoThreads)
{
    using Result = std::vector<std::tuple<int, int, int, int, double>>;
    const auto solve = [&](int threads, double& cost) {
        omp_set_num_threads(threads);
        std::vector<RandomTransport> problems;
        for (unsigned seed = 7; seed < 15; ++seed) {
            problems.emplace_back(seed, 3, 3, 3, 40, true);
        }
        Model model;
        for (RandomTransport& problem : problems) {
            problem.Build(model, materials);
        }
        // Task addresses differ between two models, so hauls are described by the position of
        // their tasks, which is the same in both runs because the problems are built in the same
        // order.
        const std::vector<Task*> tasks = model.GetTasks();
        const auto position = [&](const Task& task) {
            return static_cast<int>(std::find(tasks.begin(), tasks.end(), &task) - tasks.begin());
        };
        Result result;
        for (const Haul* haul : model.Solve(nullptr)) {
            result.emplace_back(position(haul->GetSource()), haul->GetSourceRow(), position(haul->GetDestination()),
                haul->GetDestinationRow(), haul->GetAmount());
        }
        // Seeds 7 to 14 give 8 problems, and no arc leads from one to another.
        EXPECT_EQ(model.GetClosureCount(), 8);
        // Sorting takes the order in which Solve lists the hauls out of the comparison.
        std::sort(result.begin(), result.end());
        cost = model.GetTotalCost();
        return result;
    };
    double oneCost = 0;
    double twoCost = 0;
    const Result one = solve(1, oneCost);
    const Result two = solve(2, twoCost);
    // The thread count set inside the lambda stays in force after it returns, so it is set to the
    // number of processors for the tests that follow.
    omp_set_num_threads(omp_get_num_procs());
    // Two empty results would compare equal and prove nothing.
    EXPECT_FALSE(one.empty());
    // The amounts are compared exactly, without a tolerance; the total costs may differ by a few
    // units in the last place.
    EXPECT_EQ(one, two);
    EXPECT_DOUBLE_EQ(oneCost, twoCost);
}

} // namespace
} // namespace hl::haulcalc::test
