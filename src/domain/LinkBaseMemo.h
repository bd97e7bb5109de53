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
// A run of many passes hands each pass's memo the same tables: a pass starts
// from empty tables that kept their room, instead of growing them anew.

#include "date/Date.h"
#include "domain/PointerMap.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace hl::domain {

class Dependency;
class Object;

class LinkBaseMemo {
public:
    enum Kind { Current, Early, CurrentLate, Late, KindCount };
    struct Tables;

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
        const Kept* kept = m_tables.shared[kind].Find(&task);
        return kept != nullptr && kept->generation == m_tables.generation ? &kept->shared : nullptr;
    }
    void KeepShared(Kind kind, const Object& task, const Shared& shared)
    {
        if (Kept* kept = m_tables.shared[kind].Find(&task)) {
            *kept = {shared, m_tables.generation};
        } else {
            m_tables.shared[kind].Emplace(&task, {shared, m_tables.generation});
        }
    }
    // Drops every shared bound at once, of all kinds.
    void ForgetShared() { ++m_tables.generation; }

    explicit LinkBaseMemo(bool active = true)
        : m_previous(s_current)
        , m_own(std::make_unique<Tables>())
        , m_tables(*m_own)
    {
        s_current = active ? this : nullptr;
    }
    // A memo on the tables given, emptied first: they outlive it, for the
    // next pass. Tables another memo holds are left to it.
    explicit LinkBaseMemo(Tables& tables)
        : m_previous(s_current)
        , m_own(tables.inUse ? std::make_unique<Tables>() : nullptr)
        , m_tables(m_own != nullptr ? *m_own : tables)
    {
        m_tables.inUse = true;
        Clear();
        s_current = this;
    }
    ~LinkBaseMemo()
    {
        m_tables.inUse = false;
        s_current = m_previous;
    }
    LinkBaseMemo(const LinkBaseMemo&) = delete;
    LinkBaseMemo& operator=(const LinkBaseMemo&) = delete;

    static LinkBaseMemo* Get() { return s_current; }
    // How often, on any thread, a link's bound could not be worked out
    // from the extreme base among its leaves and was taken leaf by leaf:
    // such a bound may move with a leaf that holds no extreme.
    static void NoteLeafByLeaf() { s_leafByLeaf.fetch_add(1, std::memory_order_relaxed); }
    static std::uint64_t LeafByLeafCount() { return s_leafByLeaf.load(std::memory_order_relaxed); }
    void Clear()
    {
        for (auto& bases : m_tables.bases) {
            for (auto& byEnd : bases) {
                byEnd.Clear();
            }
        }
        for (auto& bounds : m_tables.bounds) {
            bounds.Clear();
        }
        ForgetShared();
    }
    // The bases of one kind at the start or at the finish of the tasks,
    // by the task as an object (a link's parent is its predecessor).
    PointerMap<Object, date::Date>& Bases(Kind kind, bool atStart) { return m_tables.bases[kind][atStart ? 1 : 0]; }
    // The bounds of one kind that links give every leaf they bind alike.
    PointerMap<Dependency, date::Date>& Bounds(Kind kind) { return m_tables.bounds[kind]; }
    // Drops what is known of the task's leaves, both ends, of the kinds given.
    void Forget(const Object& task, std::initializer_list<Kind> kinds)
    {
        for (const Kind kind : kinds) {
            for (auto& byEnd : m_tables.bases[kind]) {
                byEnd.Erase(&task);
            }
        }
    }

private:
    struct Kept {
        Shared shared;
        std::uint64_t generation = 0;
    };

public:
    // What a memo holds, to be handed from pass to pass.
    struct Tables {
        PointerMap<Object, date::Date> bases[KindCount][2];
        PointerMap<Dependency, date::Date> bounds[KindCount];
        PointerMap<Object, Kept> shared[KindCount];
        std::uint64_t generation = 0;
        bool inUse = false;
    };

private:
    static inline thread_local LinkBaseMemo* s_current = nullptr;
    static inline std::atomic<std::uint64_t> s_leafByLeaf {0};
    LinkBaseMemo* m_previous;
    std::unique_ptr<Tables> m_own;
    Tables& m_tables;
};

} // namespace hl::domain
