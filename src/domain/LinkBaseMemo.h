#pragma once

// While one pass walks the scheduling order, the tasks a link counts from are
// placed before any task the link binds and stay where they are until the
// pass ends: the latest (earliest) date among the leaves below the task at
// the link's other end is then worked out once per pass and end, shared by
// every link of that task, not once for every leaf below the sum task a
// link binds. A pass that moves tasks out of order drops the bases of the
// moved tasks and of the sum tasks above them before it goes on.

#include "date/Date.h"
#include "domain/PointerMap.h"

#include <initializer_list>

namespace hl::domain {

class Task;

class LinkBaseMemo {
public:
    enum Kind { Current, Early, CurrentLate, Late, KindCount };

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
    }
    // The bases of one kind at the start or at the finish of the tasks.
    PointerMap<Task, date::Date>& Bases(Kind kind, bool atStart) { return m_bases[kind][atStart ? 1 : 0]; }
    // Drops what is known of the task's leaves, both ends, of the kinds given.
    void Forget(const Task& task, std::initializer_list<Kind> kinds)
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
    PointerMap<Task, date::Date> m_bases[KindCount][2];
};

} // namespace hl::domain
