#include "serialization/ObjectIdIndex.h"
#include "serialization/UuidHash.h"

#include <utility>

namespace hl::serialization {

namespace {

// Slots stay at most half full, so that probes stay short.
constexpr std::size_t MinimumSlots = 16;

std::size_t SlotsFor(std::size_t count)
{
    std::size_t slots = MinimumSlots;
    while (slots < count * 2) {
        slots *= 2;
    }
    return slots;
}

} // namespace

template <class Object>
std::size_t ObjectIdIndex<Object>::GetHome(const boost::uuids::uuid& id) const noexcept
{
    return UuidHash()(id) & m_mask;
}

template <class Object>
Object* ObjectIdIndex<Object>::Find(const boost::uuids::uuid& id) const noexcept
{
    if (m_size == 0) {
        return nullptr;
    }
    for (std::size_t i = GetHome(id);; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.object == nullptr) {
            return nullptr;
        }
        if (slot.id == id) {
            return slot.object;
        }
    }
}

template <class Object>
bool ObjectIdIndex<Object>::Insert(const boost::uuids::uuid& id, Object* object)
{
    if ((m_size + 1) * 2 > m_slots.size()) {
        Rehash(SlotsFor(m_size + 1));
    }
    for (std::size_t i = GetHome(id);; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.object == nullptr) {
            slot.id = id;
            slot.object = object;
            ++m_size;
            return true;
        }
        if (slot.id == id) {
            return false;
        }
    }
}

template <class Object>
void ObjectIdIndex<Object>::Erase(const boost::uuids::uuid& id) noexcept
{
    if (m_size == 0) {
        return;
    }
    std::size_t hole = GetHome(id);
    for (;; hole = (hole + 1) & m_mask) {
        if (m_slots[hole].object == nullptr) {
            return;
        }
        if (m_slots[hole].id == id) {
            break;
        }
    }
    // Later slots of the same run move back into the hole where their probe
    // would pass it, so that no look-up stops at a free slot too early.
    for (std::size_t next = (hole + 1) & m_mask; m_slots[next].object != nullptr; next = (next + 1) & m_mask) {
        const std::size_t home = GetHome(m_slots[next].id);
        // Whether home lies cyclically in (hole, next]: then the entry stays.
        const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!stays) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot();
    --m_size;
}

template <class Object>
void ObjectIdIndex<Object>::Clear() noexcept
{
    std::vector<Slot>().swap(m_slots);
    m_size = 0;
    m_mask = 0;
}

template <class Object>
void ObjectIdIndex<Object>::Reserve(std::size_t count)
{
    if (count * 2 > m_slots.size()) {
        Rehash(SlotsFor(count));
    }
}

template <class Object>
void ObjectIdIndex<Object>::Rehash(std::size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    m_mask = slotCount - 1;
    for (const Slot& slot : old) {
        if (slot.object != nullptr) {
            for (std::size_t i = GetHome(slot.id);; i = (i + 1) & m_mask) {
                if (m_slots[i].object == nullptr) {
                    m_slots[i] = slot;
                    break;
                }
            }
        }
    }
}

template class ObjectIdIndex<StateObject>;
template class ObjectIdIndex<SnapshotObject>;

} // namespace hl::serialization
