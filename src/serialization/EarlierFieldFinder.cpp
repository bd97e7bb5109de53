#include "serialization/EarlierFieldFinder.h"

#include "serialization/FieldPlaceHint.h"
#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::serialization {

namespace {

// Up to this many fields an earlier field is found by walking them; beyond,
// by an index made for the one state looked for.
constexpr std::size_t maxUnindexedEarlierFields = 64;
// Searches of a longer table that walk it before it is indexed.
constexpr std::size_t maxWalksBeforeIndex = 8;

// The searches for the field stored at a place in an earlier state (see
// FieldPlaceHint).
struct EarlierFieldSearch;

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
        FieldPlaceHint& hint = GetFieldPlaceHint<EarlierFieldSearch>(place, fields.size(), key);
        const std::size_t hinted = hint.Find(place, fields.size(), key);
        if (hinted < fields.size() && matches(hinted)) {
            return Found(hinted);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (matches(i)) {
                hint.Remember(place, fields.size(), key, i);
                return Found(i);
            }
        }
        return NoIndex;
    }
    // A field added or taken out of a long list moves the fields after it
    // by one: the next field but one is the one. A field the earlier state
    // does not have is searched for by a walk of the keys, cheaper than an
    // index of every id of a state searched for only a few times.
    if (m_next + 1 < fields.size() && matches(m_next + 1)) {
        return Found(m_next + 1);
    }
    if (m_index.empty() && m_walks < maxWalksBeforeIndex) {
        ++m_walks;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (matches(i)) {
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
