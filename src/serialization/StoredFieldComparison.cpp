/*
 * Checks fields against an earlier table as they are stored, keeping the matched indices in
 * m_matched and marking them in m_used. A false from Match changes neither and does not diverge by
 * itself: Diverge is a separate call, which replays the matched fields. The table is held by
 * reference and must outlive the comparison.
 */
#include "serialization/StoredFieldComparison.h"

#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"

#include <cstring>

namespace hl::serialization {

StoredFieldComparison::StoredFieldComparison(const SharedFieldTable& earlier)
    : m_earlier(earlier)
    , m_finder(&earlier)
    , m_used(earlier.fields.size(), false)
{
    m_matched.reserve(earlier.fields.size());
}

bool StoredFieldComparison::Match(
    const std::string& id, SnapshotField::Type type, const void* data, std::uint64_t size)
{
    if (m_diverged) {
        return false;
    }
    // While nothing has failed to match, the count of matches is also the position of this field
    // in the store.
    const std::uint32_t j = m_finder.Find(m_matched.size(), id);
    // A second field of one id is refused by the store itself.
    if (j == EarlierFieldFinder::NoIndex || m_used[j]) {
        return false;
    }
    const SnapshotField& earlier = *m_earlier.fields[j];
    if (earlier.GetType() != type || earlier.GetSize() != size) {
        return false;
    }
    // A store keeps no bytes for no data or a size of 0 (Snapshot::SetField),
    // and fields without bytes equal only each other.
    const bool hasBytes = data != nullptr && size != 0;
    if (!hasBytes || earlier.GetData() == nullptr) {
        if (hasBytes != (earlier.GetData() != nullptr)) {
            return false;
        }
    } else if (std::memcmp(earlier.GetData(), data, static_cast<std::size_t>(size)) != 0) {
        return false;
    }
    m_used[j] = true;
    m_matched.push_back(j);
    return true;
}

void StoredFieldComparison::Diverge(Snapshot& snapshot, SnapshotObject& stored)
{
    if (m_diverged) {
        return;
    }
    m_diverged = true;
    // Room for every matched field and one more, the field that differed.
    snapshot.ReserveFields(stored, m_earlier.fields.size() + 1);
    for (const std::uint32_t j : m_matched) {
        const SnapshotField& field = *m_earlier.fields[j];
        snapshot.AddField(stored, field.GetId(), field.GetType(), field.GetSize(), field.GetData());
    }
}

bool StoredFieldComparison::KeepsEverything() const noexcept
{
    // m_used admits each index once, so equal counts mean that no earlier field was left out.
    return !m_diverged && m_matched.size() == m_earlier.fields.size();
}

} // namespace hl::serialization
