#pragma once

#include "gui/views/IntervalPolygons.h"

#include <cstddef>
#include <vector>

namespace hl::gui {

// A stack of amounts along the axis held in columns between the ends of
// every piece it is to take, known beforehand: it adds and reads as an
// AmountMap does, to the bit, additions taken in the same order, without
// walking a tree for each of the hundreds of maps a restack adds.
class StackColumns {
public:
    using Interval = AmountMap::interval_type;

    // ends: the lower and upper ends of every piece to be added, in any
    // order, repeats allowed.
    explicit StackColumns(std::vector<double> ends);

    // The map's pieces, each end one of those given, added where the stack
    // holds amounts and taken as they are where it holds none.
    void Add(const AmountMap& amounts);
    // As CopyPieces of the map the additions made.
    AmountPieces CopyPieces(double from, double to) const;
    // That map's intersection with the interval, as add_intersection makes it.
    AmountMap Restrict(const Interval& interval) const;
    // The largest amount held over part of the interval, or fallback where
    // none is larger.
    double GetMaximumWithin(const Interval& interval, double fallback) const;

private:
    // Calls piece(lower, upper, value) for the runs of equal amounts over
    // [from, to), cut there, left to right.
    template <class Piece>
    void ForEachRun(double from, double to, Piece&& piece) const;
    std::size_t FindColumn(double end) const;

    std::vector<double> m_ends;
    std::vector<double> m_values;
    std::vector<char> m_held;
};

} // namespace hl::gui
