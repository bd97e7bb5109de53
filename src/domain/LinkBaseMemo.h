#pragma once

// While one pass walks the scheduling order, the tasks a link counts from are
// placed before any task the link binds and stay where they are until the
// pass ends: the latest (earliest) date among the leaves below the task at
// the link's other end is then worked out once per pass and end, shared by
// every link of that task, not once for every leaf below the sum task a
// link binds. A pass that moves tasks out of order drops the bases of the
// moved tasks and of the sum tasks above them before it goes on. A link
// into (out of) a sum task whose bound does not depend on the leaf it binds
// (a start bound, on a calendar of its own ends or the project's) gives
// every leaf below the same bound: it is kept once per pass as well.
// What all the links into (out of) a sum task and the sum tasks above it
// give every leaf below alike is kept once per pass and sum task, so that a
// leaf works out only its own links; a pass that moves tasks out of order
// drops all of it.

#include "date/Date.h"
#include "domain/PointerMap.h"

#include <cstdint>
#include <initializer_list>

namespace hl::domain {

class Dependency;
class Object;

class LinkBaseMemo {
public:
    enum Kind { Current, Early, CurrentLate, Late, KindCount };

    // The bounds that the links of a sum task and of those above it give
    // every leaf below alike: the latest (earliest) bound of the start, and
    // the latest (earliest) delayed base of the links that bind (count from)
    // the finish, off which each leaf takes its own duration. Invalid when
    // none. perLeaf: some link's bound depends on the leaf it binds, so each
    // leaf works out all the links itself.
    struct Shared {
        date::Date start;
        date::Date delayed;
        bool perLeaf = false;
    };
    // What the memo keeps of the sum task's shared bounds, if anything.
    const Shared* FindShared(Kind kind, const Object& task)
    {
        const Kept* kept = m_shared[kind].Find(&task);
        return kept != nullptr && kept->generation == m_generation ? &kept->shared : nullptr;
    }
    void KeepShared(Kind kind, const Object& task, const Shared& shared)
    {
        if (Kept* kept = m_shared[kind].Find(&task)) {
            *kept = {shared, m_generation};
        } else {
            m_shared[kind].Emplace(&task, {shared, m_generation});
        }
    }
    // Drops every shared bound at once, of all kinds.
    void ForgetShared() { ++m_generation; }

    explicit LinkBaseMemo(bool active = true)
        : m_previous(s_current)
    {
        s_current = active ? this : nullptr;
    }
    ~LinkBaseMemo() { s_current = m_previous; }
    LinkBaseMemo(const LinkBaseMemo&) = delete;
    LinkBaseMemo& operator=(const LinkBaseMemo&) = delete;

    static LinkBaseMemo* Get() { return s_current; }
    void Clear()
    {
        for (auto& bases : m_bases) {
            for (auto& byEnd : bases) {
                byEnd.Clear();
            }
        }
        for (auto& bounds : m_bounds) {
            bounds.Clear();
        }
        ForgetShared();
    }
    // The bases of one kind at the start or at the finish of the tasks,
    // by the task as an object (a link's parent is its predecessor).
    PointerMap<Object, date::Date>& Bases(Kind kind, bool atStart) { return m_bases[kind][atStart ? 1 : 0]; }
    // The bounds of one kind that links give every leaf they bind alike.
    PointerMap<Dependency, date::Date>& Bounds(Kind kind) { return m_bounds[kind]; }
    // Drops what is known of the task's leaves, both ends, of the kinds given.
    void Forget(const Object& task, std::initializer_list<Kind> kinds)
    {
        for (const Kind kind : kinds) {
            for (auto& byEnd : m_bases[kind]) {
                byEnd.Erase(&task);
            }
        }
    }

private:
    static inline thread_local LinkBaseMemo* s_current = nullptr;
    LinkBaseMemo* m_previous;
    PointerMap<Object, date::Date> m_bases[KindCount][2];
    PointerMap<Dependency, date::Date> m_bounds[KindCount];
    struct Kept {
        Shared shared;
        std::uint64_t generation = 0;
    };
    PointerMap<Object, Kept> m_shared[KindCount];
    std::uint64_t m_generation = 0;
};

} // namespace hl::domain
