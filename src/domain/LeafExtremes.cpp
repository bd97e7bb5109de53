/*
 * Answers what the latest or earliest base among an owner's leaves is, from a table with a row per
 * owner asked for and a slot per kind and end. Find fills a slot by reading the leaves and keeps
 * each leaf's base beside it. Moved compares a leaf's new base with the kept one and repairs the
 * slots of the owners above, or marks them unknown so that the next Find reads the leaves again.
 * It also sets the steady bits that SteadyAt hands out until the next report.
 */
#include "domain/LeafExtremes.h"

#include "domain/Scheduler.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"

namespace hl::domain {

namespace {

// Two invalid dates count as the same and a valid one never equals an invalid one; the dates
// themselves are compared only when both are valid.
bool Same(const date::Date& a, const date::Date& b)
{
    return a.IsValid() == b.IsValid() && (!a.IsValid() || a == b);
}

bool Same(const date::TimeDuration& a, const date::TimeDuration& b)
{
    return a.IsValid() == b.IsValid() && (!a.IsValid() || a == b);
}

// The bound end, else the other one, as the links count.
date::Date Base(bool atStart, const date::Date& start, const date::Date& finish)
{
    const date::Date& bound = atStart ? start : finish;
    return bound.IsValid() ? bound : (atStart ? finish : start);
}

// A slot is the kind times two, plus one for the start: slot 7 is CurrentLate (7 / 2 = 3) at the
// start (7 % 2 = 1), slot 6 the same kind at the finish.
LeafExtremes::Kind KindOf(int slot)
{
    return static_cast<LeafExtremes::Kind>(slot / 2);
}

bool AtStart(int slot)
{
    return slot % 2 == 1;
}

bool TakesEarliest(int slot)
{
    const LeafExtremes::Kind kind = KindOf(slot);
    return kind == LeafExtremes::CurrentLate || kind == LeafExtremes::Late;
}

// Whether the base would replace the extreme: later (earlier), invalid ones never.
bool Beats(int slot, const date::Date& base, const date::Date& extreme)
{
    if (!base.IsValid()) {
        return false;
    }
    if (!extreme.IsValid()) {
        return true;
    }
    // Strict both ways: a base equal to the extreme does not beat it, so that Find and Moved can
    // count it as one more holder.
    return TakesEarliest(slot) ? base < extreme : extreme < base;
}

} // namespace

LeafExtremes::LeafExtremes(const TaskGraph& graph, const FirstPassDates& firstPass)
    : m_graph(graph)
    , m_firstPass(firstPass)
    , m_root(graph.GetTasks().size() - 1)
    , m_extremeRows(graph.GetTasks().size(), NoRow)
    , m_leafRows(graph.GetTasks().size(), NoRow)
{
}



date::Date LeafExtremes::BaseOf(int slot, const Task& leaf) const
{
    const bool atStart = AtStart(slot);
    switch (KindOf(slot)) {
    case Current:
    case CurrentLate: return Base(atStart, leaf.startTime(), leaf.finishTime());
    case FirstPass: {
        const auto [start, finish] = m_firstPass.DatesOf(leaf);
        return Base(atStart, start, finish);
    }
    case Early:
        // The early start is taken directly when there is one, which spares working out the early
        // finish for it; the late kind does the same.
        return atStart && leaf.earlyStart().IsValid() ? leaf.earlyStart()
                                                      : Base(atStart, leaf.earlyStart(), leaf.GetEarlyFinish());
    case Late:
        return atStart && leaf.lateStart().IsValid() ? leaf.lateStart()
                                                     : Base(atStart, leaf.lateStart(), leaf.GetLateFinish());
    default: return {};
    }
}

void LeafExtremes::Keep(Leaf& leaf, int slot, const Task& task, const date::Date& base)
{
    // The inputs are taken with the first base kept; from then on Moved brings them up to date.
    // Taking them again with a later slot would hide a change that the bases kept earlier do not
    // show yet.
    if (leaf.kept == 0) {
        leaf.inputs = {task.startTime(), task.finishTime(), task.earlyStart(), task.lateStart(), task.duration(),
            task.calendar()};
    }
    leaf.bases[static_cast<std::size_t>(slot)] = base;
    leaf.kept = static_cast<std::uint16_t>(leaf.kept | (1u << slot));
}

date::Date LeafExtremes::Find(Kind kind, const Task& owner, bool atStart, std::span<const Task* const> origins)
{
    const int slot = kind * 2 + (atStart ? 1 : 0);
    const std::uint64_t id = m_graph.GetId(owner);
    // No leaf reports to the root task, which sits above every sum task.
    Extreme* extreme = nullptr;
    if (id != m_root) {
        if (m_extremeRows[id] == NoRow) {
            m_extremeRows[id] = static_cast<std::uint32_t>(m_extremes.size());
            m_extremes.emplace_back();
        }
        extreme = &m_extremes[m_extremeRows[id]][static_cast<std::size_t>(slot)];
    }
    // An invalid value can be known too: it says that no leaf has a base, and saves asking them
    // again.
    if (extreme != nullptr && extreme->known) {
        return extreme->value;
    }
    const std::span<const std::uint32_t> ids = m_graph.GetOriginIds(origins);
    date::Date found;
    std::uint32_t holders = 0;
    for (std::size_t k = 0; k < origins.size(); ++k) {
        const date::Date base = BaseOf(slot, *origins[k]);
        // For the root task nothing is kept, so each question about it reads all the origins.
        if (extreme != nullptr) {
            std::uint32_t& row = m_leafRows[ids[k]];
            if (row == NoRow) {
                row = static_cast<std::uint32_t>(m_leaves.size());
                m_leaves.emplace_back();
            }
            Keep(m_leaves[row], slot, *origins[k], base);
        }
        // A better base starts the count afresh: bases 5, 9, 9, 7 with the latest wanted end at 9
        // with two holders.
        if (Beats(slot, base, found)) {
            found = base;
            holders = 1;
        } else if (base.IsValid() && base == found) {
            ++holders;
        }
    }
    if (extreme != nullptr) {
        *extreme = {found, holders, true};
    }
    return found;
}

void LeafExtremes::Moved(const Task& task)
{
    const std::uint64_t id = m_graph.GetId(task);
    m_steady = 0;
    m_steadyAbove.clear();
    // No extreme was kept from this leaf, so there is nothing to repair; the steady bits stay 0,
    // which counts every slot as moved.
    if (m_leafRows[id] == NoRow) {
        return;
    }
    Leaf& leaf = m_leaves[m_leafRows[id]];
    const Inputs now {task.startTime(), task.finishTime(), task.earlyStart(), task.lateStart(), task.duration(),
        task.calendar()};
    const Inputs& was = leaf.inputs;
    const bool datesMoved = !Same(was.start, now.start) || !Same(was.finish, now.finish);
    // The early and late finishes are not among the inputs, so a new duration or calendar counts
    // as a move of both kinds.
    const bool lengthChanged = !Same(was.duration, now.duration) || was.calendar != now.calendar;
    const bool earlyMoved = lengthChanged || !Same(was.early, now.early);
    const bool lateMoved = lengthChanged || !Same(was.late, now.late);
    leaf.inputs = now;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto bit = static_cast<std::uint16_t>(1u << slot);
        const Kind kind = KindOf(slot);
        // The first pass's dates are not among the inputs either: that kind is worked out each
        // time, and the comparison of the bases below decides.
        const bool changed = kind == FirstPass || ((kind == Current || kind == CurrentLate) && datesMoved)
            || (kind == Early && earlyMoved) || (kind == Late && lateMoved);
        if (!changed) {
            m_steady |= bit;
            continue;
        }
        if ((leaf.kept & bit) == 0) {
            continue;
        }
        const date::Date base = BaseOf(slot, task);
        // Keeps the old base until the walk up is done, as each level must tell whether the leaf
        // held its extreme before.
        date::Date& kept = leaf.bases[static_cast<std::size_t>(slot)];
        if (Same(base, kept)) {
            m_steady |= bit;
            continue;
        }
        // Counts tasks without a row as well, since SteadyAt asks by the distance from the leaf.
        std::size_t level = 0;
        for (std::uint32_t up = m_graph.GetAboveId(id); up != TaskGraph::NoTaskId;
             up = m_graph.GetAboveId(up), ++level) {
            if (m_extremeRows[up] == NoRow) {
                continue;
            }
            Extreme& extreme = m_extremes[m_extremeRows[up]][static_cast<std::size_t>(slot)];
            if (!extreme.known) {
                continue;
            }
            const auto steady = [&] {
                if (m_steadyAbove.size() <= level) {
                    m_steadyAbove.resize(level + 1, 0);
                }
                m_steadyAbove[level] |= bit;
            };
            // The leaf now holds the extreme alone, whether or not it was a holder before, so the
            // old count does not matter.
            if (Beats(slot, base, extreme.value)) {
                extreme.value = base;
                extreme.holders = 1;
                continue;
            }
            // The old and the new base differ here, so at most one of the two counts applies. With
            // the latest at 9 and two holders, a leaf going from 9 to 7 leaves one holder and a
            // steady extreme; when the other leaves too, the slot becomes unknown.
            if (kept.IsValid() && kept == extreme.value) {
                --extreme.holders;
            }
            if (base.IsValid() && base == extreme.value) {
                ++extreme.holders;
            }
            if (extreme.value.IsValid() && extreme.holders == 0) {
                extreme.known = false;
                continue;
            }
            steady();
        }
        kept = base;
    }
}

} // namespace hl::domain
