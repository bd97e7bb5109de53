// The columns a restack stacks amounts in must hold what the amount maps of
// a full build hold, piece by piece and to the bit.

#include "gui/views/StackColumns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hl::gui::AmountMap;
using hl::gui::AmountPieces;
using hl::gui::StackColumns;
using Interval = AmountMap::interval_type;

// A half-open stretch [lower, upper) with its amount. The cases also use it for their windows,
// whose value stays 0.0 and is not read.
struct Piece {
    double lower;
    double upper;
    double value;
};

AmountMap MakeMap(const std::vector<Piece>& pieces)
{
    AmountMap map;
    for (const Piece& piece : pieces) {
        map.add({Interval::right_open(piece.lower, piece.upper), piece.value});
    }
    return map;
}

// Used in failure messages only. std::to_string writes six decimals, so 1e-17 shows as 0.000000:
// the text tells how the pieces lie, not how their last bits differ.
std::string Describe(const AmountPieces& pieces)
{
    std::string text;
    for (const auto& piece : pieces) {
        text += "[" + std::to_string(piece.lower) + "," + std::to_string(piece.upper) + ")=" + std::to_string(piece.value)
            + " ";
    }
    return text;
}

void ExpectSamePieces(const AmountPieces& columns, const AmountPieces& map, const std::string& what)
{
    // A failed ASSERT leaves this function only, so the loop never indexes past the shorter list
    // and the test goes on with its next window.
    ASSERT_EQ(columns.size(), map.size()) << what << ": " << Describe(columns) << "against " << Describe(map);
    for (std::size_t index = 0; index < columns.size(); ++index) {
        EXPECT_EQ(columns[index].lower, map[index].lower) << what << ", piece " << index;
        EXPECT_EQ(columns[index].upper, map[index].upper) << what << ", piece " << index;
        // Bit for bit: the same additions in the same order.
        EXPECT_EQ(columns[index].value, map[index].value) << what << ", piece " << index;
    }
}

// Stacks given in order onto the zero stack over [0, 1); after each one the
// base of a window, and at the end the stack over some intervals, read from
// both.
TEST(StackColumnsTest, StacksAsTheAmountMapsOfAFullBuild)
{
    // The values are picked so that order and rounding show: 1e-17 moves the last bit of 0.1 but
    // is lost on a sum near 1.0. In the third case [0.3, 0.5) reaches 0.5 + 0.5 = 1.0, the value
    // of [0.1, 0.3) beside it, so the two have to come out as one piece until the fourth stack
    // splits them.
    const struct {
        const char* what;
        std::vector<std::vector<Piece>> stacks;
        std::vector<Piece> windows;
    } cases[] = {
        {"apart", {{{0.1, 0.2, 1.0}}, {{0.5, 0.7, 2.0}}}, {{0.0, 1.0, 0.0}, {0.15, 0.6, 0.0}}},
        {"overlapping, values that do not add exactly",
            {{{0.1, 0.4, 0.1}}, {{0.2, 0.5, 0.2}}, {{0.3, 0.6, 0.7}, {0.6, 0.65, 0.3}}, {{0.1, 0.65, 1e-17}}},
            {{0.0, 1.0, 0.0}, {0.25, 0.35, 0.0}, {0.05, 0.62, 0.0}}},
        {"touching pieces that come out equal join",
            {{{0.1, 0.3, 1.0}}, {{0.3, 0.5, 0.5}}, {{0.3, 0.5, 0.5}}, {{0.2, 0.4, 2.0}}},
            {{0.0, 1.0, 0.0}, {0.1, 0.5, 0.0}, {0.12, 0.33, 0.0}}},
        {"zero amounts are kept", {{{0.2, 0.4, 0.0}}, {{0.3, 0.5, 0.0}, {0.5, 0.6, 1.0}}}, {{0.0, 1.0, 0.0}}},
        {"beyond the zero stack", {{{0.9, 1.2, 3.0}}, {{-0.1, 0.1, 1.0}}, {{1.1, 1.3, 2.0}}},
            {{-1.0, 2.0, 0.0}, {0.95, 1.15, 0.0}, {1.2, 1.3, 0.0}}},
        {"several pieces each", {{{0.1, 0.2, 1.0}, {0.2, 0.3, 2.0}, {0.4, 0.5, 1.0}}, {{0.15, 0.45, 0.25}}},
            {{0.0, 1.0, 0.0}, {0.2, 0.4, 0.0}}},
    };
    for (const auto& entry : cases) {
        const std::string what = entry.what;
        AmountMap map = MakeMap({{0.0, 1.0, 0.0}});
        std::vector<AmountMap> stacks;
        // Columns can only take pieces whose ends they were made for, so the ends of all stacks
        // are gathered before the first is added, along with 0 and 1 for the zero stack. They go
        // in unsorted and with repeats. Window bounds such as 0.15 are left out on purpose of the
        // lookup: reading has to cut inside a column.
        std::vector<double> ends {0.0, 1.0};
        for (const auto& pieces : entry.stacks) {
            stacks.push_back(MakeMap(pieces));
            for (const auto& piece : stacks.back()) {
                ends.push_back(piece.first.lower());
                ends.push_back(piece.first.upper());
            }
        }
        StackColumns columns(ends);
        columns.Add(map);
        for (std::size_t index = 0; index < stacks.size(); ++index) {
            // Compared before the stack is added, so index 0 sees the zero stack alone; the sum
            // with the last stack is checked after the loop.
            for (const Piece& window : entry.windows) {
                const std::string at = what + ", under stack " + std::to_string(index) + " over ["
                    + std::to_string(window.lower) + "," + std::to_string(window.upper) + ")";
                ExpectSamePieces(columns.CopyPieces(window.lower, window.upper),
                    hl::gui::CopyPieces(map, window.lower, window.upper), at);
            }
            // Both sides must take the same stack in the same step, as floating-point sums depend
            // on the order of their additions.
            map += stacks[index];
            columns.Add(stacks[index]);
        }
        for (const Piece& window : entry.windows) {
            const Interval interval = Interval::right_open(window.lower, window.upper);
            AmountMap part;
            boost::icl::add_intersection(part, map, interval);
            const AmountMap restricted = columns.Restrict(interval);
            const std::string at = what + ", the stack over [" + std::to_string(window.lower) + ","
                + std::to_string(window.upper) + ")";
            ExpectSamePieces(hl::gui::CopyPieces(restricted, window.lower, window.upper),
                hl::gui::CopyPieces(part, window.lower, window.upper), at);
            // Starts from the same -1.0 that the columns are given. The amounts in the cases are
            // zero or more, so -1.0 can only remain if no piece meets the window.
            double largest = -1.0;
            for (const auto& [piece, value] : map) {
                // Half-open pieces that merely touch the window do not count. In the last case,
                // over [0.2, 0.4), the piece ending at 0.2 is passed over and the largest is 2.0 +
                // 0.25 = 2.25.
                if (boost::icl::intersects(piece, interval)) {
                    largest = std::max(largest, value);
                }
            }
            EXPECT_EQ(columns.GetMaximumWithin(interval, -1.0), largest) << at;
        }
    }
}

// A piece that ends where no column was made for it is refused rather than
// stacked in the wrong place.
TEST(StackColumnsTest, RefusesAmountsEndingBetweenColumns)
{
    // The upper end 0.5 has a column boundary, so the lower end 0.25, inside the first column, is
    // the one cause for refusal.
    StackColumns columns({0.0, 0.5, 1.0});
    EXPECT_THROW(columns.Add(MakeMap({{0.25, 0.5, 1.0}})), std::exception);
}

} // namespace
