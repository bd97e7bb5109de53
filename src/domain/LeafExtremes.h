#pragma once

// Partial runs place and date the leaf tasks again pass after pass, and
// every pass asks for the latest (earliest) base among all the leaves below
// each sum task a link counts from (binds). Between passes, and between
// runs, only the leaves that moved or were edited change: the extremes are
// kept from run to run, each with the number of leaves that hold it, and
// every leaf reported as changed updates the sum tasks above it. A leaf
// leaving the extreme drops it only when it was the last to hold it; the
// next question then reads the leaves again. Each leaf whose dates,
// duration, calendar or first place changed must be reported before
// anything reads an extreme again; a change of the graph takes new ones.

#include "date/Date.h"
#include "date/TimeDuration.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hl::domain {

class Calendar;
class FirstPassDates;
class Task;
class TaskGraph;

class LeafExtremes {
public:
    // Where a leaf's base is read from: its current dates, the first
    // pass's or its early dates (the latest counts), its current or its
    // late dates (the earliest counts).
    enum Kind { Current, FirstPass, Early, CurrentLate, Late, KindCount };

    LeafExtremes(const TaskGraph& graph, const FirstPassDates& firstPass);
    LeafExtremes(const LeafExtremes&) = delete;
    LeafExtremes& operator=(const LeafExtremes&) = delete;

    // The extremes the placement reads while a scope is open on the thread.
    class Scope {
    public:
        explicit Scope(LeafExtremes& extremes)
            : m_previous(s_current)
        {
            s_current = &extremes;
        }
        ~Scope() { s_current = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LeafExtremes* m_previous;
    };
    static LeafExtremes* Get() { return s_current; }
    // Whether the extremes count on this graph.
    bool IsOf(const TaskGraph& graph) const { return &graph == &m_graph; }
    // Whether the first pass's dates the forward placement reads are the ones kept here.
    bool IsFirstPass(const FirstPassDates* dates) const { return dates == &m_firstPass; }

    // The extreme base, at the end given, among the origins: the leaves
    // below the owner, as the graph gives them.
    date::Date Find(Kind kind, const Task& owner, bool atStart, std::span<const Task* const> origins);
    // After the run changed the leaf's dates, duration or first place.
    void Moved(const Task& leaf);
    // Which extremes the last report left as they were, for the sum task
    // the given number of levels above the leaf (0: the one right above):
    // a bit per kind and end, as SlotBit gives it. An extreme not known
    // then counts as moved, unless the leaf's own base stayed.
    std::uint16_t SteadyAt(std::size_t level) const
    {
        return m_steady | (level < m_steadyAbove.size() ? m_steadyAbove[level] : std::uint16_t(0));
    }
    static constexpr std::uint16_t SlotBit(Kind kind, bool atStart)
    {
        return static_cast<std::uint16_t>(1u << (kind * 2 + (atStart ? 1 : 0)));
    }
    static constexpr std::uint16_t AllSlots = (1u << (KindCount * 2)) - 1;

private:
    static constexpr int SlotCount = KindCount * 2;
    struct Extreme {
        date::Date value;
        std::uint32_t holders = 0;
        bool known = false;
    };
    // What a leaf's bases follow from, as last reported.
    struct Inputs {
        date::Date start;
        date::Date finish;
        date::Date early;
        date::Date late;
        date::TimeDuration duration;
        const Calendar* calendar = nullptr;
    };
    struct Leaf {
        std::array<date::Date, SlotCount> bases;
        Inputs inputs;
        // Per slot, whether the base is kept.
        std::uint16_t kept = 0;
    };

    date::Date BaseOf(int slot, const Task& leaf) const;
    void Keep(Leaf& leaf, int slot, const Task& task, const date::Date& base);

    static inline thread_local LeafExtremes* s_current = nullptr;
    const TaskGraph& m_graph;
    const FirstPassDates& m_firstPass;
    std::uint64_t m_root;
    // By task id, where its row is, if it has one: rows are made as sum
    // tasks are asked for and leaves read, most tasks never are.
    static constexpr std::uint32_t NoRow = ~std::uint32_t(0);
    std::vector<std::uint32_t> m_extremeRows;
    std::vector<std::array<Extreme, SlotCount>> m_extremes;
    std::vector<std::uint32_t> m_leafRows;
    std::vector<Leaf> m_leaves;
    // What the last report left alone: the slots where the leaf's base
    // stayed, and per level above it those whose extreme stayed.
    std::uint16_t m_steady = 0;
    std::vector<std::uint16_t> m_steadyAbove;
};

} // namespace hl::domain
