#pragma once

// Objects by object id, for look-ups: one flat table of slots with linear
// probing, so that finding an object among many touches one or two places
// in memory rather than the nodes and buckets of a node-based map. Holds
// pointers only; it owns nothing. Made for live state objects and for the
// stored states of a snapshot being restored.

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::serialization {

class SnapshotObject;
class StateObject;

template <class Object>
class ObjectIdIndex {
public:
    // Files the object under the id; false (and nothing changed) when the id
    // is filed already. The object must not be null.
    bool Insert(const boost::uuids::uuid& id, Object* object);
    // Removes the id; an id not filed is ignored.
    void Erase(const boost::uuids::uuid& id) noexcept;
    // The object filed under the id, or null.
    Object* Find(const boost::uuids::uuid& id) const noexcept;
    void Clear() noexcept;
    // Room for count ids in all, so that filing them moves nothing.
    void Reserve(std::size_t count);
    std::size_t GetSize() const noexcept { return m_size; }

private:
    struct Slot {
        boost::uuids::uuid id;
        Object* object = nullptr; // null: the slot is free
    };

    std::size_t GetHome(const boost::uuids::uuid& id) const noexcept;
    // Rebuilds the table with the given number of slots (a power of two).
    void Rehash(std::size_t slotCount);

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    // The number of slots minus one (the slot count is a power of two).
    std::size_t m_mask = 0;
};

extern template class ObjectIdIndex<StateObject>;
extern template class ObjectIdIndex<SnapshotObject>;

} // namespace hl::serialization
