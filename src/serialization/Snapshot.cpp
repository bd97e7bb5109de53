#include "serialization/Snapshot.h"
#include "serialization/SnapshotRestoreScratch.h"

#include "serialization/ByteArena.h"
#include "serialization/Exception.h"
#include "serialization/HashRoom.h"
#include "serialization/Memento.h"
#include "utils/FreedMemory.h"
#include "utils/WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <new>

namespace hl::serialization {

namespace {

// Field bytes start at multiples of this within a block, as they do when
// each field is allocated on its own.
constexpr std::uint64_t fieldAlignment = 8;

// RecordChanges of this many objects or more shares its work out over
// threads: the look-ups in runs of RecordsPerRun, the containers filled one
// per thread.
constexpr std::size_t MinimumParallelRecords = 4096;
constexpr std::size_t RecordsPerRun = 4096;
// About what recording one change allocates, made room for ahead of each
// run (utils::ReserveThreadHeap).
constexpr std::size_t RecordBytesPerChange = 256;
constexpr std::size_t MaximumRecordThreads = 16;

std::uint64_t GetPooledSize(std::uint64_t size)
{
    return (size + fieldAlignment - 1) / fieldAlignment * fieldAlignment;
}

bool HasBytes(const SnapshotField& field)
{
    return field.GetData() != nullptr && field.GetSize() != 0;
}

// Whether copying the second object over the first (CopyObject) leaves the
// second's exact state: the same object, and no field only the first has.
bool IsOverwrittenBy(const SnapshotObject& object, const SnapshotObject& other)
{
    return IsSameObject(object, other) && object.HasFieldIdsWithin(other);
}

} // namespace

Snapshot::Snapshot(Tag, std::string name, Snapshot* parent, std::int32_t libraryVersion)
    : m_name(std::move(name))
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
    : m_name(other.m_name)
    , m_libraryVersion(other.m_libraryVersion)
{
    // A new root takes the objects as they are: a shared table is named
    // again, other fields are copied into this pool.
    m_objects.reserve(other.m_objects.size());
    for (const auto& [id, object] : other.m_objects) {
        if (object.m_recordsShared) {
            m_objects.emplace(id, object);
        } else {
            CopyObject(other, id);
        }
    }
    // With no parent to pass marks on to, the marks are the other's (created
    // and changed name stored ids only, and no id is both created and
    // destroyed); the loose ids follow from objects and marks alike.
    m_created = other.m_created;
    m_changed = other.m_changed;
    m_destroyed = other.m_destroyed;
    m_loose = other.m_loose;
    m_looseDeferred = other.m_looseDeferred;
}

Snapshot::~Snapshot()
{
    if (m_parent != nullptr) {
        m_parent->RemoveChild(*this);
    }
    // The subtree is taken apart with a list of its own rather than by each
    // child destroying its children: a history of a day's edits is a chain
    // deeper than any stack. Every snapshot is detached before it is deleted,
    // so no destructor below reaches further.
    std::vector<Snapshot*> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        Snapshot* snapshot = pending.back();
        pending.pop_back();
        snapshot->m_parent = nullptr;
        pending.insert(pending.end(), snapshot->m_children.begin(), snapshot->m_children.end());
        snapshot->m_children.clear();
        delete snapshot;
    }
    // The stored fields live in the pool: they go before it does.
    m_objects.clear();
}

ByteArena& Snapshot::GetPool()
{
    if (!m_pool) {
        m_pool = std::make_unique<ByteArena>();
    }
    return *m_pool;
}

void Snapshot::UpdateLoose(const boost::uuids::uuid& id)
{
    if (m_looseDeferred) {
        return;
    }
    const bool loose = m_objects.count(id) != 0
        && (m_destroyed.count(id) != 0 || (m_created.count(id) == 0 && m_changed.count(id) == 0));
    if (loose) {
        m_loose.insert(id);
    } else {
        m_loose.erase(id);
    }
}

void Snapshot::ForgetLoose(const boost::uuids::uuid& id)
{
    if (!m_looseDeferred) {
        m_loose.erase(id);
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
    // One look-up: readers add every object of a file through here. The
    // object is made only when the id is free, and a failing check of its
    // values leaves the map as it was.
    const auto [it, added] = m_objects.try_emplace(objectId, classId, objectId, version, creationTime, modificationTime);
    if (!added) {
        HL_THROW_MESSAGE("object already exists");
    }
    SnapshotObject& stored = it->second;
    stored.m_arena = &GetPool();
    UpdateLoose(objectId);
    return stored;
}

bool Snapshot::HasObject(const boost::uuids::uuid& objectId) const
{
    return m_objects.count(objectId) != 0;
}

SnapshotObject* Snapshot::FindObject(const boost::uuids::uuid& objectId)
{
    const auto it = m_objects.find(objectId);
    return it != m_objects.end() ? &it->second : nullptr;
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
    ForgetLoose(objectId);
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
        std::uint8_t* bytes = GetPool().Allocate(size);
        std::memcpy(bytes, data, static_cast<std::size_t>(size));
        field.m_data = bytes;
    } else {
        field.m_data = nullptr;
    }
    field.m_type = type;
    field.m_size = size;
}

SnapshotField& Snapshot::AddField(SnapshotObject& object, const std::string& fieldId, SnapshotField::Type type,
    std::uint64_t size, const void* data)
{
    // The object takes its snapshot's copy of the id: no copy of its own first.
    SnapshotField field(SnapshotField::BorrowedId {}, fieldId, type, nullptr, 0);
    SetField(field, type, data, size);
    return object.AddField(std::move(field));
}

SnapshotField& Snapshot::AddNewField(SnapshotObject& object, const std::string& fieldId, SnapshotField::Type type,
    std::uint64_t size, const void* data)
{
    SnapshotField field(SnapshotField::BorrowedId {}, fieldId, type, nullptr, 0);
    SetField(field, type, data, size);
    return object.AddNewField(std::move(field));
}

bool Snapshot::AddReferenceFields(SnapshotObject& object, const SnapshotObject& previous,
    const std::string& containerId, const std::vector<boost::uuids::uuid>& ids)
{
    if (!previous.m_recordsShared || object.m_recordsShared || object.m_arena == nullptr || object.m_fields.empty()) {
        return false;
    }
    const std::vector<SnapshotField*>& earlier = previous.GetRecords();
    const std::uint16_t key = SnapshotField::MakeIdKey(containerId);
    const auto isContainer = [&](std::size_t i) {
        return earlier[i]->GetIdKey() == key && earlier[i]->GetId() == containerId;
    };
    // Mostly where the object stands, as one class stores its fields in one order.
    std::size_t container = object.m_fields.size() - 1;
    if (container >= earlier.size() || !isContainer(container)) {
        container = 0;
        while (container < earlier.size() && !isContainer(container)) {
            ++container;
        }
        if (container == earlier.size()) {
            return false;
        }
    }
    if (earlier[container]->GetType() != SnapshotField::FT_CONTAINER) {
        return false;
    }
    // The earlier elements follow their container, in their order.
    const std::size_t earlierCount = static_cast<std::size_t>(
        std::min<std::uint64_t>(earlier[container]->GetSize(), earlier.size() - container - 1));
    object.ReserveFields(ids.size());
    std::string elementId;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        AssignIndexedFieldId(elementId, containerId, i);
        const SnapshotField* match = i < earlierCount ? earlier[container + 1 + i] : nullptr;
        if (match == nullptr || match->GetId() != elementId) {
            AddNewField(object, elementId, SnapshotField::FT_UUID, sizeof(ids[i].data), ids[i].data);
            continue;
        }
        const bool same = match->GetType() == SnapshotField::FT_UUID && match->GetSize() == sizeof(ids[i].data)
            && std::memcmp(match->GetData(), ids[i].data, sizeof(ids[i].data)) == 0;
        SnapshotField field(SnapshotField::BorrowedId {}, match->GetId(), SnapshotField::FT_UUID, nullptr, 0);
        if (same) {
            // The earlier bytes, which outlive the store.
            field.m_data = match->GetData();
            field.m_size = match->GetSize();
        } else {
            SetField(field, SnapshotField::FT_UUID, ids[i].data, sizeof(ids[i].data));
        }
        object.PlaceField(std::move(field), object.m_arena->Allocate(sizeof(SnapshotField)));
    }
    return true;
}

SnapshotField& Snapshot::AddFollowingField(
    SnapshotObject& object, FollowedFields& following, std::string_view fieldId, SnapshotField::Type type)
{
    const std::size_t place = object.GetFieldCount();
    const SnapshotObject* model = following.model;
    // The model's ids belong to the pool of the object, or to the program.
    if (following.followed == place && model != nullptr && model != &object && object.m_arena != nullptr
        && model->m_arena == object.m_arena && !model->m_recordsShared && !object.m_recordsShared
        && place < model->m_fields.size()) {
        const std::string& modelId = model->m_fields[place]->GetId();
        if (modelId == fieldId) {
            // The object's fields have the model's first ids, all different
            // from its next one: no other field of the object has that id.
            SnapshotField field(SnapshotField::BorrowedId {}, modelId, type, nullptr, 0);
            void* bytes = object.m_arena->Allocate(sizeof(SnapshotField));
            SnapshotField& added = object.PlaceField(std::move(field), bytes);
            ++following.followed;
            return added;
        }
    }
    return AddField(object, std::string(fieldId), type, 0, nullptr);
}

std::uint64_t Snapshot::AddPooledSize(const SnapshotObject& object, std::uint64_t total)
{
    if (object.m_recordsShared) {
        return total; // the table's blocks hold them
    }
    for (const SnapshotField* field : object.m_fields) {
        if (total > std::numeric_limits<std::uint64_t>::max() / 2) {
            throw std::bad_alloc();
        }
        total += sizeof(SnapshotField);
        if (HasBytes(*field)) {
            HL_ASSERT(field->m_type != SnapshotField::FT_NULL);
            if (field->m_size > std::numeric_limits<std::uint64_t>::max() / 2 - total) {
                throw std::bad_alloc();
            }
            total += GetPooledSize(field->m_size);
        }
    }
    return total;
}

std::uint8_t* Snapshot::PlaceBytes(SnapshotField& field, std::uint8_t* block) noexcept
{
    if (!HasBytes(field)) {
        field.m_data = nullptr;
        return block;
    }
    std::memcpy(block, field.m_data, static_cast<std::size_t>(field.m_size));
    field.m_data = block;
    return block + GetPooledSize(field.m_size);
}

std::uint8_t* Snapshot::MoveFieldsInto(SnapshotObject& object, std::uint8_t* block, ByteArena& arena) noexcept
{
    if (object.m_recordsShared) {
        return block;
    }
    // The records move in their order: the index stays.
    for (SnapshotField*& field : object.m_fields) {
        SnapshotField* moved = new (block) SnapshotField(std::move(*field));
        if (object.m_arena != nullptr) {
            field->~SnapshotField();
        } else {
            delete field;
        }
        field = moved;
        block = PlaceBytes(*moved, block + sizeof(SnapshotField));
    }
    object.m_arena = &arena;
    object.m_shared.reset(); // the bytes are the pool's now
    return block;
}

void Snapshot::AdoptFieldBytes(SnapshotObject& object)
{
    if (object.m_recordsShared) {
        return;
    }
    const std::uint64_t size = AddPooledSize(object, 0);
    ByteArena& arena = GetPool();
    // Everything that may fail comes first: the object stays as it was then.
    std::vector<const std::string*> ids;
    ids.reserve(object.m_fields.size());
    for (const SnapshotField* field : object.m_fields) {
        ids.push_back(&arena.Intern(field->GetId()));
    }
    std::uint8_t* block = size != 0 ? arena.Allocate(size) : nullptr;
    MoveFieldsInto(object, block, arena);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        object.m_fields[i]->ShareId(*ids[i]);
    }
}

void Snapshot::CopyObject(const Snapshot& other, const boost::uuids::uuid& objectId)
{
    CopyObject(other.m_objects.at(objectId));
}

void Snapshot::CopyObject(const SnapshotObject& otherObject)
{
    const boost::uuids::uuid& objectId = otherObject.GetObjectId();
    auto it = m_objects.find(objectId);
    if (it != m_objects.end()
        && (!IsSameObject(it->second, otherObject) || IsOverwrittenBy(it->second, otherObject))) {
        // Destroyed and made again under the id: the stored object is
        // another one's, and the copy replaces it. Nothing of it would stay
        // either when the other has every field it has.
        m_objects.erase(it);
        it = m_objects.end();
    }
    if (it == m_objects.end() && otherObject.m_recordsShared) {
        SnapshotObject copy(otherObject);
        m_objects.emplace(objectId, std::move(copy));
        UpdateLoose(objectId);
        return;
    }
    if (it == m_objects.end()) {
        // A whole copy: the fields at once, their bytes in one block.
        SnapshotObject copy(otherObject.GetClassId(), objectId, otherObject.GetVersion(),
            otherObject.GetCreationTime(), otherObject.GetModificationTime());
        ByteArena& arena = GetPool();
        copy.m_arena = &arena;
        const std::uint64_t size = AddPooledSize(otherObject, 0);
        std::uint8_t* block = size != 0 ? arena.Allocate(size) : nullptr;
        copy.ReserveFields(otherObject.GetFieldCount());
        for (const SnapshotField* field : otherObject.m_fields) {
            SnapshotField fieldCopy(*field);
            fieldCopy.ShareId(arena.Intern(field->GetId()));
            SnapshotField& placed = copy.PlaceField(std::move(fieldCopy), block);
            block = PlaceBytes(placed, block + sizeof(SnapshotField));
        }
        copy.m_wholeStore = otherObject.m_wholeStore;
        copy.ShareIndexOf(otherObject);
        m_objects.emplace(objectId, std::move(copy));
        UpdateLoose(objectId);
        return;
    }
    SnapshotObject& o = it->second;
    o.Unshare();
    o.SetModificationTime(otherObject.GetModificationTime());
    for (const auto& [fieldId, otherField] : otherObject) {
        if (SnapshotField* field = o.GetField(fieldId)) {
            SetField(*field, otherField.GetType(), otherField.GetData(), otherField.GetSize());
        } else {
            AddField(o, fieldId, otherField.GetType(), otherField.GetSize(), otherField.GetData());
        }
    }
}

void Snapshot::MoveObject(Snapshot& other, const boost::uuids::uuid& objectId)
{
    HL_ASSERT(&other != this);
    const auto from = other.m_objects.find(objectId);
    if (from == other.m_objects.end()) {
        static_cast<void>(other.m_objects.at(objectId)); // the out_of_range of CopyObject
    }
    const auto to = m_objects.find(objectId);
    if (to != m_objects.end() && IsSameObject(to->second, from->second)) {
        // Fields only this snapshot's object has must stay: merge.
        CopyObject(other, objectId);
        other.RemoveObject(objectId);
        return;
    }
    AdoptFieldBytes(from->second);
    if (to != m_objects.end()) {
        m_objects.erase(to);
        ForgetLoose(objectId);
    }
    auto node = other.m_objects.extract(from);
    try {
        m_objects.insert(std::move(node));
        other.ForgetLoose(objectId);
        UpdateLoose(objectId);
    } catch (...) {
        // Rather kept where it was than lost; its bytes are in this pool now.
        if (node) {
            other.m_objects.insert(std::move(node));
        }
        throw;
    }
}

void Snapshot::CopyObjects(const Snapshot& other)
{
    for (const auto& entry : other.m_objects) {
        CopyObject(other, entry.first);
    }
    for (const auto& id : other.m_created) {
        // The other marks created as well what a child of its own destroys
        // (going back there makes it again): such an object lives at this
        // node, which then marks no destruction of it, and going back to
        // this node's parent does not destroy it.
        const bool createdHere = m_destroyed.count(id) != 0;
        MarkCreated(id, createdHere);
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
                m_parent->UpdateLoose(id);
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
    ForgetLoose(id);
    if (propagate && m_parent != nullptr) {
        // Going back to the parent destroys the object.
        m_parent->m_created.erase(id);
        m_parent->m_changed.erase(id);
        m_parent->m_destroyed.insert(id);
        m_parent->UpdateLoose(id);
    }
}

void Snapshot::MarkChanged(const boost::uuids::uuid& id, bool propagate)
{
    HL_ASSERT(m_objects.find(id) != m_objects.end());
    if (m_created.count(id) != 0) {
        return;
    }
    AddChangedMark(id);
    if (propagate && m_parent != nullptr && m_parent->HasObject(id)) {
        HL_ASSERT(m_parent->m_destroyed.find(id) == m_parent->m_destroyed.end());
        m_parent->MarkChanged(id, false);
    }
}

void Snapshot::MarkStoredChanged(const boost::uuids::uuid& id)
{
    if (m_created.count(id) == 0) {
        AddChangedMark(id);
    }
}

void Snapshot::AddChangedMark(const boost::uuids::uuid& id)
{
    m_changed.insert(id);
    if (!m_destroyed.empty()) {
        m_destroyed.erase(id);
    }
    ForgetLoose(id);
}

void Snapshot::MarkChanged(IdSet& ids)
{
    if (!m_destroyed.empty() || (!m_looseDeferred && !m_loose.empty())) {
        for (const auto& id : ids) {
            m_destroyed.erase(id);
            ForgetLoose(id);
        }
    }
    m_changed.merge(ids);
}

void Snapshot::MarkDestroyed(const boost::uuids::uuid& id, bool propagate)
{
    m_created.erase(id);
    m_changed.erase(id);
    m_destroyed.insert(id);
    UpdateLoose(id);
    if (propagate && m_parent != nullptr && m_parent->HasObject(id)) {
        // Going back to the parent re-creates the object from its stored state.
        m_parent->MarkCreated(id, false);
    }
}

void Snapshot::RecordChange(const Snapshot& source, const boost::uuids::uuid& objectId)
{
    HL_ASSERT(m_parent != nullptr);
    Snapshot& parent = *m_parent;
    const SnapshotObject& changed = source.m_objects.at(objectId);
    const auto before = m_objects.find(objectId);
    HL_ASSERT(before != m_objects.end());
    const bool sameObject = IsSameObject(before->second, changed);
    // Whether the new state leaves nothing of the one before.
    const bool overwritten = sameObject && IsOverwrittenBy(before->second, changed);
    bool kept = true;
    if (parent.m_created.count(objectId) == 0 && parent.m_changed.count(objectId) == 0) {
        // Going back needs the state before at the parent; a copy there of
        // another object under the id is stale.
        auto above = parent.m_objects.find(objectId);
        if (above != parent.m_objects.end() && !IsSameObject(above->second, before->second)) {
            parent.RemoveObject(objectId);
            above = parent.m_objects.end();
        }
        if (overwritten && above == parent.m_objects.end()) {
            // The state before moves up.
            parent.MoveObject(*this, objectId);
            kept = false;
        } else {
            parent.CopyObject(*this, objectId);
        }
    }
    if (kept && overwritten && changed.m_recordsShared) {
        // What CopyObject leaves, in place: the new state's table, named again.
        before->second = changed;
    } else if (kept && sameObject && TakeMergedState(before->second, changed)) {
        // The same, with the fields only the state before has: a list that
        // shrank is not copied field by field.
    } else {
        if (kept && !sameObject) {
            // Destroyed and made again under the id: the new state replaces it.
            RemoveObject(objectId);
        }
        CopyObject(source, objectId);
    }
    MarkChanged(objectId, true);
}

void Snapshot::RecordDestruction(Snapshot& source, const boost::uuids::uuid& objectId)
{
    HL_ASSERT(m_parent != nullptr);
    Snapshot& parent = *m_parent;
    // What a new child destroying the object would leave once merged: this
    // node takes the state from source, going back re-creates it from there.
    MoveObject(source, objectId);
    MarkCreated(objectId, false);
    if (parent.m_created.count(objectId) == 0 && parent.m_changed.count(objectId) == 0) {
        parent.CopyObject(*this, objectId);
    }
    if (parent.m_destroyed.count(objectId) != 0) {
        // Created here and destroyed again: both records cancel.
        HL_ASSERT(!parent.m_parent || !parent.m_parent->m_created.count(objectId));
        parent.m_destroyed.erase(objectId);
        parent.UpdateLoose(objectId);
        m_created.erase(objectId);
        RemoveObject(objectId);
        return;
    }
    MarkDestroyed(objectId, true);
}

void Snapshot::RecordChanges(const Snapshot& source, std::vector<ObjectChange>& changes,
    const std::vector<std::function<void()>>& alongside)
{
    HL_ASSERT(m_parent != nullptr);
    Snapshot& parent = *m_parent;
    // What RecordChange would do for each, without this node's look-ups:
    // the new state's table named again here, and the state before kept at
    // the parent unless the parent records the object itself. Those whose
    // state before keeps fields the new one lacks, to be merged, take the
    // general way at the end.
    enum class Way : std::uint8_t { General, ParentKeepsNone, ParentCreated, ParentChanged };
    std::vector<Way> ways(changes.size(), Way::ParentKeepsNone);
    // Finding the way of each only reads: runs of changes are looked at on
    // several threads. Each run also makes this node's copies of its new
    // states, in a container of its own whose entries move here afterwards
    // without being made again.
    const std::size_t runs = (changes.size() + RecordsPerRun - 1) / RecordsPerRun;
    const std::size_t threads
        = changes.size() < MinimumParallelRecords ? 1 : utils::GetUsefulThreads(MaximumRecordThreads);
    std::vector<Objects> copies(runs);
    std::vector<IdSet> marks(runs);
    utils::RunInRuns(changes.size(), RecordsPerRun, threads, [&](std::size_t run, std::size_t from, std::size_t to) {
        utils::ReserveThreadHeap((to - from) * RecordBytesPerChange);
        constexpr std::size_t ahead = 8;
        for (std::size_t i = from; i < to; ++i) {
            if (i + ahead < to && !changes[i + ahead].overwritesBefore) {
                changes[i + ahead].before->PrefetchFieldList();
                changes[i + ahead].changed->PrefetchFieldList();
            }
            const ObjectChange& change = changes[i];
            if (!change.changed->m_recordsShared
                || (!change.overwritesBefore && !IsOverwrittenBy(*change.before, *change.changed))) {
                ways[i] = Way::General;
            }
        }
        for (std::size_t i = from; i < to; ++i) {
            if (ways[i] != Way::General && parent.m_created.count(changes[i].changed->GetObjectId()) != 0) {
                ways[i] = Way::ParentCreated;
            }
        }
        for (std::size_t i = from; i < to; ++i) {
            if (ways[i] == Way::ParentKeepsNone && parent.m_changed.count(changes[i].changed->GetObjectId()) != 0) {
                ways[i] = Way::ParentChanged;
            }
        }
        Objects& made = copies[run];
        made.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            if (ways[i] != Way::General
                && !made.try_emplace(changes[i].changed->GetObjectId(), *changes[i].changed).second) {
                HL_THROW_MESSAGE("object already exists");
            }
        }
        IdSet& marked = marks[run];
        marked.reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            if (ways[i] != Way::General) {
                marked.insert(changes[i].changed->GetObjectId());
            }
        }
    });
    // Each task fills containers of its own: the parent's stored objects
    // and marks, this node's stored objects, this node's marks, and the
    // caller's.
    std::vector<std::function<void()>> tasks {
        [&] {
            for (std::size_t i = 0; i < changes.size(); ++i) {
                if (ways[i] != Way::ParentKeepsNone) {
                    continue;
                }
                // Going back needs the state before at the parent; a copy
                // there of another object under the id is stale.
                SnapshotObject& before = *changes[i].before;
                const boost::uuids::uuid& id = changes[i].changed->GetObjectId();
                auto above = parent.m_objects.find(id);
                if (above != parent.m_objects.end() && !IsSameObject(above->second, before)) {
                    parent.m_objects.erase(above);
                    above = parent.m_objects.end();
                }
                if (above == parent.m_objects.end()) {
                    // The state before moves up.
                    parent.AdoptFieldBytes(before);
                    parent.m_objects.emplace(id, std::move(before));
                } else {
                    parent.CopyObject(before);
                }
            }
            for (std::size_t i = 0; i < changes.size(); ++i) {
                if (ways[i] == Way::ParentKeepsNone || ways[i] == Way::ParentChanged) {
                    const boost::uuids::uuid& id = changes[i].changed->GetObjectId();
                    HL_ASSERT(parent.m_destroyed.find(id) == parent.m_destroyed.end());
                    if (ways[i] == Way::ParentKeepsNone) {
                        parent.m_changed.insert(id);
                    }
                    parent.ForgetLoose(id);
                }
            }
        },
        [&] {
            ReserveHashRoom(m_objects, changes.size());
            for (Objects& made : copies) {
                m_objects.merge(made);
                if (!made.empty()) {
                    HL_THROW_MESSAGE("object already exists");
                }
            }
        },
        [&] {
            // The marks of MarkChanged(id, true), for objects nothing of
            // which was here.
            ReserveHashRoom(m_changed, changes.size());
            for (IdSet& marked : marks) {
                MarkChanged(marked);
            }
        },
    };
    tasks.insert(tasks.end(), alongside.begin(), alongside.end());
    utils::RunInParallel(tasks.size(), threads, [&tasks](std::size_t task) { tasks[task](); });
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (ways[i] == Way::General) {
            const boost::uuids::uuid id = changes[i].changed->GetObjectId();
            if (!m_objects.try_emplace(id, std::move(*changes[i].before)).second) {
                HL_THROW_MESSAGE("object already exists");
            }
            UpdateLoose(id);
            RecordChange(source, id);
        }
    }
}

void Snapshot::Compact(bool dropUnchanged)
{
    SettleLooseIds();
    // Only loose ids can go: the others are stored and created or changed here.
    std::vector<boost::uuids::uuid> ids(m_loose.begin(), m_loose.end());
    for (const auto& id : ids) {
        if (dropUnchanged || m_destroyed.count(id) != 0) {
            RemoveObject(id);
        }
    }
}

void Snapshot::MergeChild(Snapshot& child)
{
    HL_ASSERT(this == child.GetParent());
    SettleLooseIds();
    child.SettleLooseIds();
    if (m_parent == nullptr && m_objects.empty() && m_created.empty() && m_changed.empty()) {
        // Into a root that holds nothing, as when a loaded state becomes the
        // first step: the child's objects and marks would be moved over one
        // by one and come out the same, so they change hands at once, with
        // their bytes. Of this node's own marks, only the destructions of
        // objects the child neither creates nor changes would have stayed.
        IdSet destroyed;
        destroyed.swap(m_destroyed);
        m_objects.swap(child.m_objects);
        m_pool.swap(child.m_pool);
        m_created.swap(child.m_created);
        m_changed.swap(child.m_changed);
        m_destroyed.swap(child.m_destroyed);
        m_loose.swap(child.m_loose);
        for (const auto& id : destroyed) {
            if (m_created.count(id) == 0 && m_changed.count(id) == 0 && m_destroyed.insert(id).second) {
                UpdateLoose(id);
            }
        }
        Compact(true);
        AdoptChildren(child);
        return;
    }
    if (m_objects.empty() && m_created.empty() && m_changed.empty()) {
        // This node holds nothing, as the step of a transaction that creates
        // many objects: keeping the parent's states finds nothing here, and
        // every object of the child would move over as it is. They change
        // hands at once; the marks follow as they always do.
        m_objects.swap(child.m_objects);
        m_pool.swap(child.m_pool);
        // The child's creations, as CopyObjects marks them, with the entries
        // of the marks handed on rather than made anew and freed: after a
        // bulk creation they are one per object, and freed one by one among
        // the stored objects they would leave the heap in as many pieces.
        m_created.swap(child.m_created);
        for (const auto& id : m_created) {
            HL_ASSERT(m_objects.find(id) != m_objects.end());
            auto mark = m_destroyed.extract(id);
            m_loose.erase(id);
            // Without the mark, the child marks an object that lives here
            // (see CopyObjects): going back to the parent does not destroy it.
            if (m_parent != nullptr && mark) {
                // Going back to the parent destroys the object.
                m_parent->m_created.erase(id);
                m_parent->m_changed.erase(id);
                m_parent->m_destroyed.insert(std::move(mark));
                m_parent->UpdateLoose(id);
            }
        }
        for (const auto& entry : m_objects) {
            UpdateLoose(entry.first);
        }
        CopyObjects(child);
        if (m_parent != nullptr) {
            m_parent->Compact(true);
        }
        Compact(true);
        AdoptChildren(child);
        return;
    }
    // The child goes at the end, so its objects may move here rather than be
    // copied: the same objects result, with fewer allocations.
    if (m_parent != nullptr) {
        // The parent keeps the state from before the child's change.
        auto keepPrevious = [this, &child](const boost::uuids::uuid& id) {
            if (m_parent->m_created.count(id) != 0 || m_parent->m_changed.count(id) != 0) {
                return;
            }
            const auto it = m_objects.find(id);
            if (it == m_objects.end()) {
                return;
            }
            const auto childIt = child.m_objects.find(id);
            if (!m_parent->HasObject(id) && childIt != child.m_objects.end()
                && IsOverwrittenBy(it->second, childIt->second)) {
                // Copying the child's object over this one would leave
                // nothing of it: this one moves up, the child's takes its place.
                m_parent->MoveObject(*this, id);
                MoveObject(child, id);
                return;
            }
            m_parent->CopyObject(*this, id);
        };
        for (const auto& id : child.m_changed) {
            keepPrevious(id);
        }
        for (const auto& id : child.m_destroyed) {
            keepPrevious(id);
        }
    }
    for (auto it = child.m_objects.begin(); it != child.m_objects.end();) {
        const auto next = std::next(it);
        if (!HasObject(it->first)) {
            MoveObject(child, it->first);
        }
        it = next;
    }
    CopyObjects(child);
    if (m_parent != nullptr) {
        m_parent->Compact(true);
    }
    Compact(true);
    AdoptChildren(child);
}

void Snapshot::AdoptChildren(Snapshot& child)
{
    const std::vector<Snapshot*> grandchildren = child.m_children;
    for (Snapshot* grandchild : grandchildren) {
        child.RemoveChild(*grandchild);
        AddChild(*grandchild);
    }
    delete &child;
}

void Snapshot::Repack()
{
    std::uint64_t size = 0;
    for (const auto& entry : m_objects) {
        size = AddPooledSize(entry.second, size);
    }
    auto pool = std::make_unique<ByteArena>();
    std::uint8_t* block = size != 0 ? pool->Allocate(size) : nullptr;
    if (m_pool) {
        pool->TakeIds(*m_pool);
    }
    for (auto& entry : m_objects) {
        block = MoveFieldsInto(entry.second, block, *pool);
    }
    m_pool = std::move(pool);

    // Marks of objects no longer stored carry no information; created wins
    // over changed.
    for (auto it = m_created.begin(); it != m_created.end();) {
        it = m_objects.count(*it) != 0 ? std::next(it) : m_created.erase(it);
    }
    for (auto it = m_changed.begin(); it != m_changed.end();) {
        it = m_objects.count(*it) != 0 && m_created.count(*it) == 0 ? std::next(it) : m_changed.erase(it);
    }
    m_destroyed.clear();
    m_looseDeferred = true;
    SettleLooseIds();
}

void Snapshot::ReserveObjects(std::size_t count)
{
    ReserveHashRoom(m_objects, count);
    ReserveHashRoom(m_created, count);
}

void Snapshot::ReserveDestroyed(std::size_t count)
{
    ReserveHashRoom(m_destroyed, count);
}

void Snapshot::ReserveFields(SnapshotObject& object, std::size_t count)
{
    object.ReserveFields(count);
}

void Snapshot::DeferLooseIds() noexcept
{
    m_looseDeferred = true;
}

void Snapshot::SettleLooseIds()
{
    if (!m_looseDeferred) {
        return;
    }
    m_looseDeferred = false;
    m_loose.clear();
    for (const auto& entry : m_objects) {
        UpdateLoose(entry.first);
    }
}

bool Snapshot::IsEmpty() const noexcept
{
    return m_objects.empty() && m_created.empty() && m_changed.empty() && m_destroyed.empty();
}

namespace {

// The chain between two snapshots of which one is an ancestor of the other,
// from a to b, or empty when neither is. Walks up from both in turn, so the
// cost follows their distance rather than the depth of the tree.
template <class S>
std::vector<S*> FindNearAncestorPath(S& a, S& b)
{
    std::vector<S*> fromA;
    std::vector<S*> fromB;
    S* up = &a;
    S* down = &b;
    while (up != nullptr || down != nullptr) {
        if (up != nullptr) {
            fromA.push_back(up);
            if (up == &b) {
                return fromA;
            }
            up = up->GetParent();
        }
        if (down != nullptr) {
            fromB.push_back(down);
            if (down == &a) {
                std::reverse(fromB.begin(), fromB.end());
                return fromB;
            }
            down = down->GetParent();
        }
    }
    return {};
}

} // namespace

std::vector<const Snapshot*> FindAncestorPath(const Snapshot& from, const Snapshot& to)
{
    std::vector<const Snapshot*> path = FindNearAncestorPath(from, to);
    if (!path.empty()) {
        return path;
    }
    HL_ASSERT(&from.GetRoot() == &to.GetRoot());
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
    // Mostly one is an ancestor of the other: no need for the common one.
    std::vector<Snapshot*> near = FindNearAncestorPath(a, b);
    if (!near.empty()) {
        return near;
    }
    Snapshot& common = FindCommonAncestor(a, b);
    std::vector<Snapshot*> path = FindNearAncestorPath(a, common);
    const std::vector<Snapshot*> down = FindNearAncestorPath(common, b);
    path.insert(path.end(), std::next(down.begin()), down.end());
    return path;
}

} // namespace hl::serialization
