#pragma once

#include "serialization/SnapshotField.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hl::serialization {

class Snapshot;
class SnapshotObject;

// Reads one complete root snapshot.
class InputArchive {
public:
    virtual ~InputArchive() = default;

    // Reads the whole input and returns the new root snapshot. Size is the
    // number of bytes the caller expects; it only scales the progress report.
    virtual std::unique_ptr<Snapshot> ReadSnapshot(std::uint64_t size) = 0;

protected:
    // The snapshot operations a reader builds its result with.
    static std::unique_ptr<Snapshot> CreateSnapshot(std::int32_t libraryVersion);
    static SnapshotObject& AddObject(Snapshot& snapshot, const boost::uuids::uuid& classId,
        const boost::uuids::uuid& objectId, std::int32_t version, const boost::posix_time::ptime& creationTime,
        const boost::posix_time::ptime& modificationTime);
    static SnapshotField& AddField(Snapshot& snapshot, SnapshotObject& object, const std::string& id,
        SnapshotField::Type type, std::uint64_t size, const void* data);
    // Snapshot::AddFollowingField.
    static SnapshotField& AddFollowingField(Snapshot& snapshot, SnapshotObject& object,
        const SnapshotObject* model, std::size_t& followed, std::string_view id, SnapshotField::Type type);
    static void SetField(
        Snapshot& snapshot, SnapshotField& field, SnapshotField::Type type, const void* data, std::uint64_t size);
};

} // namespace hl::serialization
