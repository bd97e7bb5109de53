#include "serialization/SnapshotObject.h"

#include "serialization/Exception.h"
#include "serialization/FieldValue.h"

namespace hl::serialization {

SnapshotObject::SnapshotObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId,
    std::int32_t version, const boost::posix_time::ptime& creationTime,
    const boost::posix_time::ptime& modificationTime)
    : m_classId(classId)
    , m_objectId(objectId)
    , m_version(version)
    , m_creationTime(creationTime)
    , m_modificationTime(modificationTime)
{
    if (classId.is_nil()) {
        HL_THROW_MESSAGE("class id cannot be null");
    }
    if (objectId.is_nil()) {
        HL_THROW_MESSAGE("object id cannot be null");
    }
    // Raw tick counts, special values included.
    if (ToTicks(modificationTime) < ToTicks(creationTime)) {
        HL_THROW_MESSAGE("mtime is before ctime");
    }
}

SnapshotField& SnapshotObject::AddField(SnapshotField&& field)
{
    const auto [it, inserted] = m_fields.try_emplace(field.GetId(), std::move(field));
    if (!inserted) {
        HL_THROW_MESSAGE("field already exists");
    }
    return it->second;
}

const SnapshotField* SnapshotObject::GetField(const std::string& id) const
{
    const auto it = m_fields.find(id);
    if (it == m_fields.end()) {
        return nullptr;
    }
    if (!SnapshotField::IsValidType(it->second.GetType()) || !it->second.IsValid()) {
        HL_THROW(Exception(ExceptionCode::InvalidFieldFormat));
    }
    return &it->second;
}

SnapshotField* SnapshotObject::GetField(const std::string& id)
{
    return const_cast<SnapshotField*>(static_cast<const SnapshotObject&>(*this).GetField(id));
}

bool operator==(const SnapshotObject& a, const SnapshotObject& b)
{
    if (a.m_classId != b.m_classId || a.m_objectId != b.m_objectId || a.m_fields.size() != b.m_fields.size()) {
        return false;
    }
    for (const auto& [id, field] : a.m_fields) {
        const auto it = b.m_fields.find(id);
        if (it == b.m_fields.end() || !(field == it->second)) {
            return false;
        }
    }
    return a.m_version == b.m_version && ToTicks(a.m_creationTime) == ToTicks(b.m_creationTime)
        && ToTicks(a.m_modificationTime) == ToTicks(b.m_modificationTime);
}

bool IsSameObject(const SnapshotObject& a, const SnapshotObject& b)
{
    return a.GetClassId() == b.GetClassId() && a.GetVersion() == b.GetVersion()
        && a.GetCreationTime() == b.GetCreationTime();
}

} // namespace hl::serialization
