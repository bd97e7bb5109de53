/*
 * Passes the building steps of a reader derived from InputArchive on to the Snapshot it fills: the
 * snapshot is created first, objects are added to it, and fields are then added to those objects
 * or set anew.
 */
#include "serialization/InputArchive.h"

#include "serialization/Snapshot.h"

namespace hl::serialization {

std::unique_ptr<Snapshot> InputArchive::CreateSnapshot(std::int32_t libraryVersion)
{
    auto snapshot = std::make_unique<Snapshot>(Snapshot::Tag{}, std::string(), nullptr, libraryVersion);
    // A reader adds every object of a file, none of them marked: each would
    // be filed as loose one by one (see Snapshot::DeferLooseIds).
    snapshot->DeferLooseIds();
    // The deferral is still on here, so it covers the objects the reader adds afterwards.
    return snapshot;
}

SnapshotObject& InputArchive::AddObject(Snapshot& snapshot, const boost::uuids::uuid& classId,
    const boost::uuids::uuid& objectId, std::int32_t version, const boost::posix_time::ptime& creationTime,
    const boost::posix_time::ptime& modificationTime)
{
    return snapshot.AddObject(classId, objectId, version, creationTime, modificationTime);
}

SnapshotField& InputArchive::AddField(Snapshot& snapshot, SnapshotObject& object, const std::string& id,
    SnapshotField::Type type, std::uint64_t size, const void* data)
{
    return snapshot.AddField(object, id, type, size, data);
}

// followed is read and written: the call starts from the caller's value and leaves the advanced
// one there for the next field.
SnapshotField& InputArchive::AddFollowingField(Snapshot& snapshot, SnapshotObject& object,
    const SnapshotObject* model, std::size_t& followed, std::string_view id, SnapshotField::Type type)
{
    Snapshot::FollowedFields following {model, followed};
    SnapshotField& field = snapshot.AddFollowingField(object, following, id, type);
    followed = following.followed;
    return field;
}

// Takes data before size, the reverse of AddField.
void InputArchive::SetField(
    Snapshot& snapshot, SnapshotField& field, SnapshotField::Type type, const void* data, std::uint64_t size)
{
    snapshot.SetField(field, type, data, size);
}

} // namespace hl::serialization
