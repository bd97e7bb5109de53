#pragma once

// A set of object addresses in one open-addressed table: a filter fills it
// with tens of thousands of objects after every change of the plan and asks
// it once for each object a view shows, where a node per entry costs more
// to make, free and look up than the answers themselves.

#include "domain/PointerMap.h"

#include <cstddef>

namespace hl::domain {
class Object;
}

namespace hl::presentation {

class ObjectPointerSet {
public:
    // Room for count objects without growing.
    void Reserve(std::size_t count) { m_objects.Reserve(count); }

    // Null is never held.
    void Insert(const domain::Object* object)
    {
        if (object != nullptr) {
            m_objects.Emplace(object, Held {});
        }
    }

    bool Contains(const domain::Object* object) const { return object != nullptr && m_objects.Contains(object); }

    std::size_t Size() const { return m_objects.Size(); }

private:
    // No value: a slot is the address alone.
    struct Held {};
    domain::PointerMap<domain::Object, Held> m_objects;
};

} // namespace hl::presentation
