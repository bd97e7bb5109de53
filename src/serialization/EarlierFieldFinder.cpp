#include "serialization/EarlierFieldFinder.h"

#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::serialization {

namespace {

// Up to this many fields an earlier field is found by walking them; beyond,
// by an index made for the one state looked for.
constexpr std::size_t maxUnindexedEarlierFields = 64;

// Where the field stored at a place was found last in an earlier state of as
// many fields. A class stores its fields in one order, and a state read from
// a file holds them in another (the file's), the same for every object of
// the class: what the search for one object's field found tells where the
// next object's is. Only a hint, checked against the field's id; kept per
// thread, as stored states are compared on several threads at once.
struct EarlierFieldHint {
    std::uint16_t place;
    std::uint16_t size;
    std::uint16_t key;
    std::uint16_t index;
};
constexpr std::size_t earlierFieldHintSlots = 512;

EarlierFieldHint& GetEarlierFieldHint(std::size_t place, std::size_t size, std::uint16_t key) noexcept
{
    thread_local std::array<EarlierFieldHint, earlierFieldHintSlots> hints {};
    const std::size_t slot = (static_cast<std::size_t>(key) * 0x9e37u + place * 131u + size * 7919u) >> 4;
    return hints[slot % earlierFieldHintSlots];
}

} // namespace

std::uint32_t EarlierFieldFinder::Find(std::size_t place, const std::string& id)
{
    if (m_table == nullptr) {
        return NoIndex;
    }
    const std::vector<SnapshotField*>& fields = m_table->fields;
    const std::uint16_t key = SnapshotField::MakeIdKey(id);
    const auto matches = [&fields, key, &id](std::size_t i) {
        return fields[i]->GetIdKey() == key && fields[i]->GetId() == id;
    };
    if (place < fields.size() && matches(place)) {
        return Found(place);
    }
    if (m_next < fields.size() && matches(m_next)) {
        return Found(m_next);
    }
    if (fields.size() <= maxUnindexedEarlierFields) {
        // The ids of a stored state are all different: the field that
        // matches is the one the walk would find.
        EarlierFieldHint& hint = GetEarlierFieldHint(place, fields.size(), key);
        const auto hintPlace = static_cast<std::uint16_t>(place);
        const auto size = static_cast<std::uint16_t>(fields.size());
        if (hint.place == hintPlace && hint.size == size && hint.key == key && hint.index < fields.size()
            && matches(hint.index)) {
            return Found(hint.index);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (matches(i)) {
                hint = {hintPlace, size, key, static_cast<std::uint16_t>(i)};
                return Found(i);
            }
        }
        return NoIndex;
    }
    if (m_index.empty()) {
        m_index.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            m_index.emplace(fields[i]->GetId(), static_cast<std::uint32_t>(i));
        }
    }
    const auto it = m_index.find(id);
    return it != m_index.end() ? Found(it->second) : NoIndex;
}

} // namespace hl::serialization
