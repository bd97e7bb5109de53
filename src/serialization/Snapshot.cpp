#include "serialization/Snapshot.h"

#include "serialization/Exception.h"

#include <boost/pool/pool.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace hl::serialization {

namespace {

// The pool's first block holds 32 allocation units; each further block is larger.
constexpr std::size_t firstBlockUnits = 32;

} // namespace

Snapshot::Snapshot(Tag, std::string name, Snapshot* parent, std::int32_t libraryVersion)
    : m_pool(std::make_unique<boost::pool<boost::default_user_allocator_new_delete>>(1, firstBlockUnits))
    , m_name(std::move(name))
    , m_libraryVersion(libraryVersion)
{
    if (libraryVersion != 1) {
        HL_THROW(Exception(ExceptionCode::UnsupportedLibraryVersion));
    }
    if (parent != nullptr) {
        parent->AddChild(*this);
    }
}

Snapshot::Snapshot(const Snapshot& other)
    : m_pool(std::make_unique<boost::pool<boost::default_user_allocator_new_delete>>(1, firstBlockUnits))
    , m_name(other.m_name)
    , m_libraryVersion(other.m_libraryVersion)
{
    CopyObjects(other);
}

Snapshot::~Snapshot()
{
    if (m_parent != nullptr) {
        m_parent->RemoveChild(*this);
    }
    // Each child leaves this list as it is destroyed.
    while (!m_children.empty()) {
        delete m_children.back();
    }
}

const Snapshot& Snapshot::GetRoot() const
{
    const Snapshot* snapshot = this;
    while (snapshot->m_parent != nullptr) {
        snapshot = snapshot->m_parent;
    }
    return *snapshot;
}

Snapshot& Snapshot::GetRoot()
{
    return const_cast<Snapshot&>(static_cast<const Snapshot&>(*this).GetRoot());
}

void Snapshot::AddChild(Snapshot& child)
{
    HL_ASSERT(std::find(m_children.begin(), m_children.end(), &child) == m_children.end());
    // A snapshot is listed by one parent only, or two parents would own it.
    if (child.m_parent != nullptr && child.m_parent != this) {
        child.m_parent->RemoveChild(child);
    }
    m_children.push_back(&child);
    child.m_parent = this;
}

void Snapshot::RemoveChild(Snapshot& child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), &child), m_children.end());
    child.m_parent = nullptr;
}

SnapshotObject& Snapshot::AddObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId,
    std::int32_t version, const boost::posix_time::ptime& creationTime,
    const boost::posix_time::ptime& modificationTime)
{
    if (m_objects.count(objectId) != 0) {
        HL_THROW_MESSAGE("object already exists");
    }
    SnapshotObject object(classId, objectId, version, creationTime, modificationTime);
    return m_objects.emplace(objectId, std::move(object)).first->second;
}

bool Snapshot::HasObject(const boost::uuids::uuid& objectId) const
{
    return m_objects.count(objectId) != 0;
}

const SnapshotObject& Snapshot::GetObject(const boost::uuids::uuid& objectId) const
{
    return m_objects.at(objectId);
}

SnapshotObject& Snapshot::GetObject(const boost::uuids::uuid& objectId)
{
    return m_objects.at(objectId);
}

void Snapshot::RemoveObject(const boost::uuids::uuid& objectId)
{
    m_objects.erase(objectId);
}

void Snapshot::SetModificationTime(const boost::uuids::uuid& objectId, const boost::posix_time::ptime& time)
{
    const auto it = m_objects.find(objectId);
    HL_ASSERT(it != m_objects.end());
    it->second.SetModificationTime(time);
}

void Snapshot::SetField(SnapshotField& field, SnapshotField::Type type, const void* data, std::uint64_t size)
{
    if (data != nullptr && size != 0) {
        HL_ASSERT(type != SnapshotField::FT_NULL);
        if (size > std::numeric_limits<std::size_t>::max()) {
            throw std::bad_alloc();
        }
        void* bytes = m_pool->ordered_malloc(static_cast<std::size_t>(size));
        if (bytes == nullptr) {
            throw std::bad_alloc();
        }
        std::memcpy(bytes, data, static_cast<std::size_t>(size));
        field.m_data = static_cast<const std::uint8_t*>(bytes);
    } else {
        field.m_data = nullptr;
    }
    field.m_type = type;
    field.m_size = size;
}

SnapshotField& Snapshot::AddField(SnapshotObject& object, const std::string& fieldId, SnapshotField::Type type,
    std::uint64_t size, const void* data)
{
    SnapshotField field(fieldId, type, nullptr, 0);
    SetField(field, type, data, size);
    return object.AddField(std::move(field));
}

void Snapshot::CopyObject(const Snapshot& other, const boost::uuids::uuid& objectId)
{
    const SnapshotObject& otherObject = other.m_objects.at(objectId);
    auto it = m_objects.find(objectId);
    if (it == m_objects.end()) {
        AddObject(otherObject.GetClassId(), objectId, otherObject.GetVersion(), otherObject.GetCreationTime(),
            otherObject.GetModificationTime());
        it = m_objects.find(objectId);
    }
    SnapshotObject& o = it->second;
    o.SetModificationTime(otherObject.GetModificationTime());
    HL_ASSERT(o.GetClassId() == otherObject.GetClassId());
    HL_ASSERT(o.GetObjectId() == otherObject.GetObjectId());
    HL_ASSERT(o.GetVersion() == otherObject.GetVersion());
    HL_ASSERT(o.GetCreationTime() == otherObject.GetCreationTime());
    for (const auto& [fieldId, otherField] : otherObject) {
        if (SnapshotField* field = o.GetField(fieldId)) {
            SetField(*field, otherField.GetType(), otherField.GetData(), otherField.GetSize());
        } else {
            AddField(o, fieldId, otherField.GetType(), otherField.GetSize(), otherField.GetData());
        }
    }
}

void Snapshot::CopyObjects(const Snapshot& other)
{
    for (const auto& entry : other.m_objects) {
        CopyObject(other, entry.first);
    }
    for (const auto& id : other.m_created) {
        MarkCreated(id, true);
    }
    for (const auto& id : other.m_changed) {
        MarkChanged(id, true);
    }
    for (const auto& id : other.m_destroyed) {
        if (m_parent != nullptr) {
            if (m_parent->m_destroyed.count(id) != 0 && m_created.count(id) != 0) {
                // Created here and destroyed again: both records cancel.
                HL_ASSERT(!m_parent->m_parent || !m_parent->m_parent->m_created.count(id));
                m_parent->m_destroyed.erase(id);
                m_created.erase(id);
                RemoveObject(id);
                continue;
            }
        } else if (m_created.count(id) != 0) {
            m_created.erase(id);
            RemoveObject(id);
            continue;
        }
        MarkDestroyed(id, true);
    }
}

void Snapshot::MarkCreated(const boost::uuids::uuid& id, bool propagate)
{
    HL_ASSERT(m_objects.find(id) != m_objects.end());
    m_created.insert(id);
    m_changed.erase(id);
    m_destroyed.erase(id);
    if (propagate && m_parent != nullptr) {
        // Going back to the parent destroys the object.
        m_parent->m_created.erase(id);
        m_parent->m_changed.erase(id);
        m_parent->m_destroyed.insert(id);
    }
}

void Snapshot::MarkChanged(const boost::uuids::uuid& id, bool propagate)
{
    HL_ASSERT(m_objects.find(id) != m_objects.end());
    if (m_created.count(id) != 0) {
        return;
    }
    m_changed.insert(id);
    m_destroyed.erase(id);
    if (propagate && m_parent != nullptr && m_parent->HasObject(id)) {
        HL_ASSERT(m_parent->m_destroyed.find(id) == m_parent->m_destroyed.end());
        m_parent->MarkChanged(id, false);
    }
}

void Snapshot::MarkDestroyed(const boost::uuids::uuid& id, bool propagate)
{
    m_created.erase(id);
    m_changed.erase(id);
    m_destroyed.insert(id);
    if (propagate && m_parent != nullptr && m_parent->HasObject(id)) {
        // Going back to the parent re-creates the object from its stored state.
        m_parent->MarkCreated(id, false);
    }
}

void Snapshot::Compact(bool dropUnchanged)
{
    std::vector<boost::uuids::uuid> ids;
    ids.reserve(m_objects.size());
    for (const auto& entry : m_objects) {
        ids.push_back(entry.first);
    }
    for (const auto& id : ids) {
        if (m_destroyed.count(id) != 0) {
            RemoveObject(id);
        } else if (dropUnchanged && m_changed.count(id) == 0 && m_created.count(id) == 0) {
            RemoveObject(id);
        }
    }
}

void Snapshot::MergeChild(Snapshot& child)
{
    HL_ASSERT(this == child.GetParent());
    if (m_parent != nullptr) {
        // The parent keeps the state from before the child's change.
        auto keepPrevious = [this](const boost::uuids::uuid& id) {
            if (m_parent->m_created.count(id) != 0 || m_parent->m_changed.count(id) != 0) {
                return;
            }
            if (HasObject(id)) {
                m_parent->CopyObject(*this, id);
            }
        };
        for (const auto& id : child.m_changed) {
            keepPrevious(id);
        }
        for (const auto& id : child.m_destroyed) {
            keepPrevious(id);
        }
    }
    CopyObjects(child);
    if (m_parent != nullptr) {
        m_parent->Compact(true);
    }
    Compact(true);
    const std::vector<Snapshot*> grandchildren = child.m_children;
    for (Snapshot* grandchild : grandchildren) {
        child.RemoveChild(*grandchild);
        AddChild(*grandchild);
    }
    delete &child;
}

bool Snapshot::IsEmpty() const noexcept
{
    return m_objects.empty() && m_created.empty() && m_changed.empty() && m_destroyed.empty();
}

std::vector<const Snapshot*> FindAncestorPath(const Snapshot& from, const Snapshot& to)
{
    HL_ASSERT(&from.GetRoot() == &to.GetRoot());
    std::vector<const Snapshot*> path;
    for (const Snapshot* s = &from; s != nullptr; s = s->GetParent()) {
        path.push_back(s);
        if (s == &to) {
            return path;
        }
    }
    path.clear();
    for (const Snapshot* s = &to; s != nullptr; s = s->GetParent()) {
        path.push_back(s);
        if (s == &from) {
            std::reverse(path.begin(), path.end());
            return path;
        }
    }
    HL_THROW_MESSAGE("neither snapshot is an ancestor of the other");
}

const Snapshot& FindCommonAncestor(const Snapshot& a, const Snapshot& b)
{
    HL_ASSERT(&a.GetRoot() == &b.GetRoot());
    const auto pathA = FindAncestorPath(a.GetRoot(), a);
    const auto pathB = FindAncestorPath(b.GetRoot(), b);
    const Snapshot* common = pathA.front();
    for (std::size_t i = 0; i < pathA.size() && i < pathB.size() && pathA[i] == pathB[i]; ++i) {
        common = pathA[i];
    }
    return *common;
}

Snapshot& FindCommonAncestor(Snapshot& a, Snapshot& b)
{
    return const_cast<Snapshot&>(FindCommonAncestor(static_cast<const Snapshot&>(a), static_cast<const Snapshot&>(b)));
}

std::vector<Snapshot*> FindPath(Snapshot& a, Snapshot& b)
{
    const Snapshot& common = FindCommonAncestor(static_cast<const Snapshot&>(a), static_cast<const Snapshot&>(b));
    std::vector<Snapshot*> path;
    // Every snapshot of the tree is reachable from the non-const a and b.
    for (const Snapshot* s : FindAncestorPath(a, common)) {
        path.push_back(const_cast<Snapshot*>(s));
    }
    const auto down = FindAncestorPath(common, b);
    for (std::size_t i = 1; i < down.size(); ++i) {
        path.push_back(const_cast<Snapshot*>(down[i]));
    }
    return path;
}

} // namespace hl::serialization
