#pragma once

// While one pass walks the scheduling order, the tasks a link counts from are
// placed before any task the link binds and stay where they are until the
// pass ends: the bound of each link is then worked out once per pass, not
// once for every leaf below the sum task it binds. A pass that moves tasks
// out of order drops the bases the moved tasks fed before it goes on.

#include "date/Date.h"
#include "domain/PointerMap.h"

namespace hl::domain {

class Dependency;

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
            bases.Clear();
        }
    }
    PointerMap<Dependency, date::Date>& Bases(Kind kind) { return m_bases[kind]; }

private:
    static inline thread_local LinkBaseMemo* s_current = nullptr;
    LinkBaseMemo* m_previous;
    PointerMap<Dependency, date::Date> m_bases[KindCount];
};

} // namespace hl::domain
