/*
 * Keeps a stack of amounts in flat arrays, one slot per column between neighbouring ends. The
 * constructor fixes the columns, Add fills them, and the reading methods share ForEachRun, which
 * joins equal neighbours and cuts at the range asked for.
 */
#include "gui/views/StackColumns.h"

#include "utils/Exception.h"

#include <algorithm>

namespace hl::gui {

StackColumns::StackColumns(std::vector<double> ends)
    : m_ends(std::move(ends))
{
    std::sort(m_ends.begin(), m_ends.end());
    m_ends.erase(std::unique(m_ends.begin(), m_ends.end()), m_ends.end());
    // The ends 0, 2 and 5 make two columns, [0, 2) and [2, 5); fewer than two ends make none.
    const std::size_t columns = m_ends.size() > 1 ? m_ends.size() - 1 : 0;
    m_values.assign(columns, 0.0);
    m_held.assign(columns, 0);
}

std::size_t StackColumns::FindColumn(double end) const
{
    const auto found = std::lower_bound(m_ends.begin(), m_ends.end(), end);
    // Compared exactly, because each end must be one of those given to the constructor.
    if (found == m_ends.end() || *found != end) {
        HL_THROW_MESSAGE("an amount ends where no column does");
    }
    return static_cast<std::size_t>(found - m_ends.begin());
}

void StackColumns::Add(const AmountMap& amounts)
{
    for (const auto& [interval, value] : amounts) {
        const std::size_t last = FindColumn(interval.upper());
        for (std::size_t column = FindColumn(interval.lower()); column < last; ++column) {
            // The flag tells an amount of zero from no amount at all.
            if (m_held[column]) {
                m_values[column] += value;
            } else {
                m_values[column] = value;
                m_held[column] = 1;
            }
        }
    }
}

template <class Piece>
void StackColumns::ForEachRun(double from, double to, Piece&& piece) const
{
    // The first column that ends after from.
    std::size_t column = static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), from) - m_ends.begin());
    // Steps back to the column that contains from: with ends 0, 2, 5 and from 3 the search gives
    // 2, hence column 1. A from before the first end stays at 0.
    column = column > 0 ? column - 1 : 0;
    // The map joins touching pieces of equal amounts into one.
    while (column < m_values.size() && m_ends[column] < to) {
        if (!m_held[column]) {
            ++column;
            continue;
        }
        std::size_t next = column + 1;
        while (next < m_values.size() && m_held[next] && m_values[next] == m_values[column]) {
            ++next;
        }
        const double lower = std::max(from, m_ends[column]);
        // next is at most the number of columns, and m_ends has one entry more, so the index is
        // valid.
        const double upper = std::min(to, m_ends[next]);
        if (lower < upper) {
            piece(lower, upper, m_values[column]);
        }
        column = next;
    }
}

AmountPieces StackColumns::CopyPieces(double from, double to) const
{
    AmountPieces pieces;
    ForEachRun(from, to, [&](double lower, double upper, double value) { pieces.push_back({lower, upper, value}); });
    return pieces;
}

AmountMap StackColumns::Restrict(const Interval& interval) const
{
    AmountMap part;
    ForEachRun(interval.lower(), interval.upper(), [&](double lower, double upper, double value) {
        part.add({Interval::right_open(lower, upper), value});
    });
    return part;
}

double StackColumns::GetMaximumWithin(const Interval& interval, double fallback) const
{
    double largest = fallback;
    ForEachRun(interval.lower(), interval.upper(),
        [&](double, double, double value) { largest = std::max(largest, value); });
    return largest;
}

} // namespace hl::gui
