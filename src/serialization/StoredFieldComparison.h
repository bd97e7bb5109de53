#pragma once

// Storing an object against a stored state of it that no other stored
// object shares yet (a state just read from a file): while every field the
// object stores equals a field of that state, nothing is written, and when
// all of them do, the state's own table serves as the new one. From the
// first field that differs on, the fields matched so far are written after
// all, and the store goes on as any other does, with the same result.

#include "serialization/EarlierFieldFinder.h"
#include "serialization/SnapshotField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl::serialization {

class Snapshot;
class SnapshotObject;
struct SharedFieldTable;

class StoredFieldComparison {
public:
    explicit StoredFieldComparison(const SharedFieldTable& earlier);

    // Whether the field, as a store writes it, equals a field of the earlier
    // state that no field matched before; false once the comparison diverged.
    bool Match(const std::string& id, SnapshotField::Type type, const void* data, std::uint64_t size);
    bool IsDiverged() const noexcept { return m_diverged; }
    // Writes the fields matched so far into the stored object, in the order
    // they were stored, and matches nothing from now on.
    void Diverge(Snapshot& snapshot, SnapshotObject& stored);

    const SharedFieldTable& GetEarlier() const noexcept { return m_earlier; }
    // The indices of the earlier fields matched, in the order they were stored.
    const std::vector<std::uint32_t>& GetMatched() const noexcept { return m_matched; }
    // Whether the store matched every earlier field and wrote nothing.
    bool KeepsEverything() const noexcept;

private:
    const SharedFieldTable& m_earlier;
    EarlierFieldFinder m_finder;
    std::vector<std::uint32_t> m_matched;
    std::vector<bool> m_used;
    bool m_diverged = false;
};

} // namespace hl::serialization
