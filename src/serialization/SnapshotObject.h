#pragma once

// The stored state of one object: class id, object id, class version,
// creation and modification time and its fields (in no order).

#include "serialization/SnapshotField.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace hl::serialization {

class SnapshotObject {
public:
    using Fields = std::unordered_map<std::string, SnapshotField>;

    // Fails "class id cannot be null", "object id cannot be null" or
    // "mtime is before ctime", checked in that order.
    SnapshotObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId, std::int32_t version,
        const boost::posix_time::ptime& creationTime, const boost::posix_time::ptime& modificationTime);

    const boost::uuids::uuid& GetClassId() const noexcept { return m_classId; }
    const boost::uuids::uuid& GetObjectId() const noexcept { return m_objectId; }
    std::int32_t GetVersion() const noexcept { return m_version; }
    const boost::posix_time::ptime& GetCreationTime() const noexcept { return m_creationTime; }
    const boost::posix_time::ptime& GetModificationTime() const noexcept { return m_modificationTime; }
    // Not checked against the creation time.
    void SetModificationTime(const boost::posix_time::ptime& time) { m_modificationTime = time; }

    // Stores the field under its id; an existing id fails "field already exists".
    SnapshotField& AddField(SnapshotField&& field);

    // The field of that id or null; a field that is not valid raises
    // InvalidFieldFormat.
    const SnapshotField* GetField(const std::string& id) const;
    SnapshotField* GetField(const std::string& id);

    std::size_t GetFieldCount() const noexcept { return m_fields.size(); }
    const Fields& GetFields() const noexcept { return m_fields; }
    Fields::const_iterator begin() const noexcept { return m_fields.begin(); }
    Fields::const_iterator end() const noexcept { return m_fields.end(); }

    friend bool operator==(const SnapshotObject& a, const SnapshotObject& b);

private:
    friend class Snapshot; // points fields at their pool copies

    boost::uuids::uuid m_classId;
    boost::uuids::uuid m_objectId;
    Fields m_fields;
    std::int32_t m_version;
    boost::posix_time::ptime m_creationTime;
    boost::posix_time::ptime m_modificationTime;
};

// Whether two stored objects of one id belong to the same object (same class,
// version and creation time), rather than to one destroyed and another made
// again under its id.
bool IsSameObject(const SnapshotObject& a, const SnapshotObject& b);

} // namespace hl::serialization
