#pragma once

// The stored state of one object: class id, object id, class version,
// creation and modification time and its fields (in no order).

#include "serialization/SnapshotField.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {

class ByteArena;
class SnapshotFieldIndex;
struct SharedFieldBlock;

// The fields of a stored object as several stored objects name them at once:
// the full state and the history nodes that keep the same state, and later
// states that kept most of the values. Never changed once made; each field
// lives in one of the blocks, which stay as long as a table names them.
struct SharedFieldTable {
    std::vector<SnapshotField*> fields;
    // The blocks that hold the fields' records, ids and bytes, in the order
    // of their addresses, so that the block of a field is found by its own.
    std::vector<std::shared_ptr<const SharedFieldBlock>> blocks;
    // For a table that adds fields of an earlier state to a whole store (see
    // Snapshot::TakeMergedState): the whole store's table.
    std::shared_ptr<const SharedFieldTable> whole;
};

class SnapshotObject {
    // Fields are kept apart and never move once added, so a reader may hold
    // on to a field while it adds others. Inside a snapshot they live in its
    // byte pool; a stored object costs a few allocations, not one per field.
    using FieldPointers = std::vector<SnapshotField*>;

public:
    // Walks the fields as (id, field) pairs.
    class FieldIterator {
    public:
        using value_type = std::pair<const std::string&, const SnapshotField&>;
        using reference = value_type;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        struct Arrow {
            value_type entry;
            const value_type* operator->() const noexcept { return &entry; }
        };
        using pointer = Arrow;

        FieldIterator() = default;
        explicit FieldIterator(FieldPointers::const_iterator it)
            : m_it(it)
        {
        }
        value_type operator*() const { return {(*m_it)->GetId(), **m_it}; }
        Arrow operator->() const { return {**this}; }
        FieldIterator& operator++()
        {
            ++m_it;
            return *this;
        }
        FieldIterator operator++(int)
        {
            FieldIterator old = *this;
            ++m_it;
            return old;
        }
        friend bool operator==(const FieldIterator& a, const FieldIterator& b) { return a.m_it == b.m_it; }

    private:
        FieldPointers::const_iterator m_it;
    };

    // The fields of one object, by id.
    class Fields {
    public:
        explicit Fields(const SnapshotObject& object)
            : m_object(&object)
        {
        }
        FieldIterator begin() const noexcept { return m_object->begin(); }
        FieldIterator end() const noexcept { return m_object->end(); }
        std::size_t size() const noexcept { return m_object->GetFieldCount(); }
        bool empty() const noexcept { return size() == 0; }
        std::size_t count(std::string_view id) const { return m_object->FindField(id) != nullptr ? 1 : 0; }

    private:
        const SnapshotObject* m_object;
    };

    // Fails "class id cannot be null", "object id cannot be null" or
    // "mtime is before ctime", checked in that order.
    SnapshotObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId, std::int32_t version,
        const boost::posix_time::ptime& creationTime, const boost::posix_time::ptime& modificationTime);
    // A copy keeps its fields on the heap; their bytes stay where they are.
    SnapshotObject(const SnapshotObject& other);
    SnapshotObject(SnapshotObject&& other) noexcept;
    SnapshotObject& operator=(SnapshotObject other) noexcept;
    ~SnapshotObject();

    const boost::uuids::uuid& GetClassId() const noexcept { return m_classId; }
    const boost::uuids::uuid& GetObjectId() const noexcept { return m_objectId; }
    std::int32_t GetVersion() const noexcept { return m_version; }
    const boost::posix_time::ptime& GetCreationTime() const noexcept { return m_creationTime; }
    const boost::posix_time::ptime& GetModificationTime() const noexcept { return m_modificationTime; }
    // Not checked against the creation time.
    void SetModificationTime(const boost::posix_time::ptime& time) { m_modificationTime = time; }

    // Stores the field under its id; an existing id fails "field already exists".
    SnapshotField& AddField(SnapshotField&& field);
    // AddField for a caller that knows no field of the id is stored yet.
    SnapshotField& AddNewField(SnapshotField&& field);
    // The field of that id or null; a field that is not valid raises
    // InvalidFieldFormat.
    const SnapshotField* GetField(const std::string& id) const;
    SnapshotField* GetField(const std::string& id);

    std::size_t GetFieldCount() const noexcept { return GetRecords().size(); }
    // The field at that place, in the order they were added; unchecked.
    const SnapshotField& GetFieldAt(std::size_t place) const noexcept { return *GetRecords()[place]; }
    // The object ids the elements of the container field hold, in their
    // order, appended to ids: false when there is no such container, or an
    // element is missing or anything but a stored object id (ids then holds
    // those read before it). A field that is not valid raises
    // InvalidFieldFormat, as GetField does.
    bool ReadReferenceIds(const std::string& containerId, std::vector<boost::uuids::uuid>& ids) const;
    Fields GetFields() const noexcept { return Fields(*this); }
    FieldIterator begin() const noexcept { return FieldIterator(GetRecords().begin()); }
    FieldIterator end() const noexcept { return FieldIterator(GetRecords().end()); }

    // Whether the fields are a table shared with other stored objects.
    bool HasSharedFields() const noexcept { return m_recordsShared; }
    // Whether this is a whole store of a live object, or a copy of one, with
    // no field changed or added since: what storing the object again would
    // give while the object stays as it was.
    bool IsWholeStore() const noexcept { return m_wholeStore; }
    // The whole store this state adds fields of an earlier one to, with this
    // state's times (see Snapshot::TakeMergedState); none for another state.
    std::optional<SnapshotObject> FindWholeStore() const;
    // Whether the other object has a field of every id this one has.
    bool HasFieldIdsWithin(const SnapshotObject& other) const;

    // Ask the processor for the fields ahead of a step that reads them all
    // (restoring or storing against them), while the step before runs: the
    // list of the fields once this object is in the cache, and the fields
    // themselves once their list is. Only hints; nothing changes.
    void PrefetchFieldList() const noexcept;
    void PrefetchFields() const noexcept;

    friend bool operator==(const SnapshotObject& a, const SnapshotObject& b);

private:
    friend class Snapshot; // keeps the fields in its pool

    const FieldPointers& GetRecords() const noexcept { return m_recordsShared ? m_shared->fields : m_fields; }
    // The field of that id or null, unchecked.
    SnapshotField* FindField(std::string_view id) const;
    // The place of one of this object's fields among its records, or none.
    std::optional<std::size_t> FindPlace(const SnapshotField& field) const noexcept;
    // Takes fields of its own in place of a shared table before a change:
    // records on the heap whose bytes the table keeps.
    void Unshare();
    // Names the table's fields from now on, in place of its own.
    void TakeSharedFields(std::shared_ptr<const SharedFieldTable> table) noexcept;
    // The same for a table that holds mostly earlier's records at their
    // places: only the others are read for the ids they add.
    void TakeSharedFields(std::shared_ptr<const SharedFieldTable> table, const SnapshotObject& earlier) noexcept;
    // Names the table, the keys of whose ids are in the mask.
    void NameSharedFields(std::shared_ptr<const SharedFieldTable> table, std::uint32_t keyMask) noexcept;
    // Makes room for count more fields.
    void ReserveFields(std::size_t count) { m_fields.reserve(m_fields.size() + count); }
    // Places a field at the given bytes (of the pool, or on the heap when
    // null) and lists it; the bytes must stay as long as this object.
    SnapshotField& PlaceField(SnapshotField&& field, void* place);
    void DestroyFields() noexcept;
    void ResetIndex() noexcept;
    // Names the other's index, if it has one: the caller knows both list
    // the same ids in the same order.
    void ShareIndexOf(const SnapshotObject& other) noexcept;
    // The bit of an id's key in m_keyMask.
    static std::uint32_t KeyBit(std::uint16_t key) noexcept
    {
        return std::uint32_t {1} << ((static_cast<std::uint32_t>(key) * 0x9e37u >> 10) & 31u);
    }

    boost::uuids::uuid m_classId;
    boost::uuids::uuid m_objectId;
    FieldPointers m_fields;
    // The pool the fields live in, or null when each is on the heap.
    ByteArena* m_arena = nullptr;
    // Keeps the bytes of the fields, and with m_recordsShared the fields
    // themselves, when they came from a shared table.
    std::shared_ptr<const SharedFieldTable> m_shared;
    bool m_recordsShared = false;
    bool m_wholeStore = false;
    // Where the next field asked for is looked for first: fields are mostly
    // read in the order they were stored. Reading a stored object is safe
    // from several threads at once (a background write reads the document's
    // stored state while the document reads it too), so this hint and the
    // index below change only atomically; the object itself changes on its
    // owner's thread only, while nobody else reads it.
    mutable std::atomic<std::uint32_t> m_nextField {0};
    // Places of the fields by id, made once an object has many (large
    // containers); shared with copies, which list the same ids in order.
    mutable std::atomic<SnapshotFieldIndex*> m_index {nullptr};
    std::int32_t m_version;
    // The bits (KeyBit) of the ids of all fields: an id whose bit is not set
    // names no field, and is known absent without a search (a reader checks
    // every new field for a duplicate; a restore asks for the older names).
    // It fills room the layout leaves beside the version.
    std::uint32_t m_keyMask = 0;
    boost::posix_time::ptime m_creationTime;
    boost::posix_time::ptime m_modificationTime;
};

// Whether two stored objects of one id belong to the same object (same class,
// version and creation time), rather than to one destroyed and another made
// again under its id.
bool IsSameObject(const SnapshotObject& a, const SnapshotObject& b);

} // namespace hl::serialization
