#pragma once

// A set of object addresses in one open-addressed table: a filter fills it
// with tens of thousands of objects after every change of the plan and asks
// it once for each object a view shows, where a node per entry costs more
// to make, free and look up than the answers themselves.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::presentation {

class ObjectPointerSet {
public:
    // Room for count objects without growing.
    void Reserve(std::size_t count)
    {
        // At most half full, so that probes stay short.
        const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, count * 2));
        if (wanted > m_slots.size()) {
            Rehash(wanted);
        }
    }

    // Null is never held.
    void Insert(const domain::Object* object)
    {
        if (object == nullptr) {
            return;
        }
        if ((m_size + 1) * 2 > m_slots.size()) {
            Rehash(std::max<std::size_t>(16, m_slots.size() * 2));
        }
        if (Place(m_slots, object)) {
            ++m_size;
        }
    }

    bool Contains(const domain::Object* object) const
    {
        if (object == nullptr || m_slots.empty()) {
            return false;
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = Hash(object) & mask;; at = (at + 1) & mask) {
            const domain::Object* held = m_slots[at];
            if (held == object) {
                return true;
            }
            if (held == nullptr) {
                return false;
            }
        }
    }

    std::size_t Size() const { return m_size; }

private:
    static std::size_t Hash(const domain::Object* object)
    {
        // Objects lie at least 8 bytes apart; the multiplication spreads
        // the address bits over the high ones, which the shift brings down.
        const auto bits = reinterpret_cast<std::uintptr_t>(object);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 29);
    }

    // False when the object was held already.
    static bool Place(std::vector<const domain::Object*>& slots, const domain::Object* object)
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = Hash(object) & mask;; at = (at + 1) & mask) {
            if (slots[at] == object) {
                return false;
            }
            if (slots[at] == nullptr) {
                slots[at] = object;
                return true;
            }
        }
    }

    void Rehash(std::size_t slotCount)
    {
        std::vector<const domain::Object*> slots(slotCount, nullptr);
        for (const domain::Object* object : m_slots) {
            if (object != nullptr) {
                Place(slots, object);
            }
        }
        m_slots = std::move(slots);
    }

    std::vector<const domain::Object*> m_slots;
    std::size_t m_size = 0;
};

} // namespace hl::presentation
