#pragma once

#include <cstddef>
#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::gui {

// The row of each object a grid shows: a list sorted by the objects'
// addresses, in a third of the room of a hash table's nodes and buckets for
// ten thousand rows. Rows are added during a build and the list sorted
// once at its end; a look-up before then reads the list as it stands.
class ObjectGridViewRowIndex {
public:
    // Twelve bytes, not a pair's sixteen: the pointer need not stand on a
    // boundary of eight for the processor to read it.
#pragma pack(push, 4)
    struct Entry {
        domain::Object* first = nullptr;
        int second = 0;
    };
#pragma pack(pop)
    static_assert(sizeof(Entry) == 12);

    void Clear();
    void Reserve(std::size_t count) { m_entries.reserve(count); }
    void Add(domain::Object* object, int row);
    // Sorts what was added; of rows added for one object, the first stays,
    // or the last with keepLast.
    void Sort(bool keepLast);

    // The row of the object, or null.
    const int* Find(const domain::Object* object) const;
    bool Contains(const domain::Object* object) const { return Find(object) != nullptr; }
    std::size_t GetSize() const { return m_entries.size(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    bool m_sorted = true;
};

} // namespace hl::gui
