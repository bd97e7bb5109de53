#include "serialization/PendingChanges.h"

#include "serialization/StateObject.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace hl::serialization {

namespace {

// Cleared entries keep their room up to this many: beyond it, the room of
// one large step is given back rather than held until the next. A step
// that renumbers every task of a large plan, and its undo and redo, then
// fill room already in memory instead of faulting fresh pages in for each
// entry (a few megabytes at most are held).
constexpr std::size_t MaximumKeptEntries = 32768;

} // namespace

PendingChange* PendingChanges::Find(const StateObject& object) noexcept
{
    // The place an object keeps may be of an earlier commit's entries, now
    // another object's or none: the entry there is its own only when it
    // names its id.
    const std::uint32_t place = object.m_pendingChange;
    if (place < m_entries.size()) {
        Entry& entry = m_entries[place];
        if (!entry.removed && entry.id == object.GetObjectId()) {
            return &entry.change;
        }
    }
    return nullptr;
}

std::pair<PendingChange*, bool> PendingChanges::Add(const StateObject& object, const PendingChange& change)
{
    if (PendingChange* found = Find(object)) {
        if (object.m_pendingChange < m_restored.size()) {
            m_restored[object.m_pendingChange] = RestoredFrom {};
        }
        return {found, false};
    }
    if (m_entries.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many changed objects");
    }
    m_entries.push_back({object.GetObjectId(), change});
    object.m_pendingChange = static_cast<std::uint32_t>(m_entries.size() - 1);
    ++m_count;
    return {&m_entries.back().change, true};
}

void PendingChanges::SetRestored(const StateObject& object, const PendingChange& change, const RestoredFrom& from)
{
    *Add(object, change).first = change;
    const std::uint32_t place = object.m_pendingChange;
    if (m_restored.size() <= place) {
        // Room for as many as the entries have, which a restore reserves.
        if (m_restored.capacity() <= place) {
            m_restored.reserve(std::max<std::size_t>(m_entries.capacity(), place + 1));
        }
        m_restored.resize(place + 1);
    }
    m_restored[place] = from;
}

void PendingChanges::Remove(const StateObject& object) noexcept
{
    if (Find(object) != nullptr) {
        m_entries[object.m_pendingChange].removed = true;
        --m_count;
    }
}

void PendingChanges::Reserve(std::size_t count)
{
    m_entries.reserve(m_entries.size() + count);
}

void PendingChanges::Clear() noexcept
{
    if (m_entries.capacity() > MaximumKeptEntries) {
        std::vector<Entry>().swap(m_entries);
    } else {
        m_entries.clear();
    }
    m_count = 0;
    if (m_restored.capacity() > MaximumKeptEntries) {
        std::vector<RestoredFrom>().swap(m_restored);
    } else {
        m_restored.clear();
    }
}

} // namespace hl::serialization
