#pragma once

// The records of a read by their document id: an open-addressed table of
// small slots, so that each of the million look-ups of a large plan costs
// one cache line instead of a bucket and a node.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jov::ie {

class OstrelLinkTable {
public:
    struct Entry {
        // 0 marks a free slot: no id has the number 0.
        std::uint64_t number = 0;
        std::int32_t idType = 0;
        // The kind the record was linked as, which may differ from its id's.
        std::int32_t linkType = 0;
        void* object = nullptr;
    };

    // The entry of the id, or null.
    const Entry* Find(std::int32_t idType, std::uint64_t number) const
    {
        if (m_count == 0 || number == 0) {
            return nullptr;
        }
        for (std::size_t slot = SlotOf(idType, number);; slot = (slot + 1) & m_mask) {
            const Entry& entry = m_slots[slot];
            if (entry.number == 0) {
                return nullptr;
            }
            if (entry.number == number && entry.idType == idType) {
                return &entry;
            }
        }
    }

    // Adds the id; false, changing nothing, when it is there already.
    bool Add(std::int32_t idType, std::uint64_t number, void* object, std::int32_t linkType)
    {
        if (number == 0) {
            return false;
        }
        if ((m_count + 1) * 2 > m_slots.size()) {
            Grow();
        }
        std::size_t slot = SlotOf(idType, number);
        for (; m_slots[slot].number != 0; slot = (slot + 1) & m_mask) {
            if (m_slots[slot].number == number && m_slots[slot].idType == idType) {
                return false;
            }
        }
        m_slots[slot] = Entry{number, idType, linkType, object};
        ++m_count;
        return true;
    }

    // Drops every entry of the object; rare, so the table is built again.
    void RemoveObject(const void* object)
    {
        std::vector<Entry> old;
        old.swap(m_slots);
        const std::size_t capacity = old.size();
        m_slots.assign(capacity, Entry{});
        m_count = 0;
        for (const Entry& entry : old) {
            if (entry.number != 0 && entry.object != object) {
                Insert(entry);
            }
        }
    }

    std::size_t Size() const { return m_count; }

private:
    std::size_t SlotOf(std::int32_t idType, std::uint64_t number) const
    {
        // A document numbers the ids of a kind one after the other: a run of
        // consecutive numbers keeps consecutive slots, so that linking them
        // in turn stays on a few cache lines of a table far larger than the
        // caches. The runs are spread by splitmix64 of the rest of the
        // number, with the type in its top bits.
        std::uint64_t key = (number >> runBits) ^ (std::uint64_t(std::uint32_t(idType)) << 56);
        key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ULL;
        key = (key ^ (key >> 27)) * 0x94d049bb133111ebULL;
        key ^= key >> 31;
        return std::size_t((key << runBits) | (number & ((std::uint64_t(1) << runBits) - 1))) & m_mask;
    }

    static constexpr int runBits = 3;

    void Insert(const Entry& entry)
    {
        std::size_t slot = SlotOf(entry.idType, entry.number);
        while (m_slots[slot].number != 0) {
            slot = (slot + 1) & m_mask;
        }
        m_slots[slot] = entry;
        ++m_count;
    }

    void Grow()
    {
        std::vector<Entry> old;
        old.swap(m_slots);
        const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
        m_slots.assign(capacity, Entry{});
        m_mask = capacity - 1;
        m_count = 0;
        for (const Entry& entry : old) {
            if (entry.number != 0) {
                Insert(entry);
            }
        }
    }

    std::vector<Entry> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

} // namespace jov::ie
