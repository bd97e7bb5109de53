#pragma once

// A node of the undo/redo history, or a complete stored state: the stored
// objects, the ids created, changed and destroyed at this node, and the tree
// links. All field bytes of a snapshot live in its own byte pool and stay
// allocated until the snapshot is destroyed.

#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"
#include "serialization/UuidHash.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::serialization {

class ByteArena;
class DynamicProperty;
class Memento;
class ObjectManager;
class Property;
class StateObject;

class Snapshot {
public:
    // Passed by every call of the main constructor.
    struct Tag {
    };

    using Objects = std::unordered_map<boost::uuids::uuid, SnapshotObject, UuidHash>;
    using IdSet = std::unordered_set<boost::uuids::uuid, UuidHash>;

    // With a parent the new snapshot becomes the parent's last child, and the
    // parent owns it (create children with new). A library version other
    // than 1 raises UnsupportedLibraryVersion.
    Snapshot(Tag, std::string name, Snapshot* parent, std::int32_t libraryVersion);
    // A new root with the other's name, library version, objects and marks.
    // Stored objects whose fields are shared name the same table in the copy
    // (see ShareObjects); the others are copied into the copy's pool.
    Snapshot(const Snapshot& other);
    Snapshot& operator=(const Snapshot&) = delete;
    // Leaves the parent's children and destroys the own children.
    ~Snapshot();

    Snapshot* GetParent() const noexcept { return m_parent; }
    const std::vector<Snapshot*>& GetChildren() const noexcept { return m_children; }
    const Snapshot& GetRoot() const;
    Snapshot& GetRoot();

    const std::string& GetName() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::int32_t GetLibraryVersion() const noexcept { return m_libraryVersion; }

    const Objects& GetObjects() const noexcept { return m_objects; }
    const IdSet& GetCreated() const noexcept { return m_created; }
    const IdSet& GetChanged() const noexcept { return m_changed; }
    const IdSet& GetDestroyed() const noexcept { return m_destroyed; }

    // Appends the child and makes this its parent; the child must not be listed yet.
    void AddChild(Snapshot& child);
    // Removes the child from the list and clears its parent.
    void RemoveChild(Snapshot& child);

    // Fails "object already exists" for an id already stored.
    SnapshotObject& AddObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId,
        std::int32_t version, const boost::posix_time::ptime& creationTime,
        const boost::posix_time::ptime& modificationTime);
    bool HasObject(const boost::uuids::uuid& objectId) const;
    // The stored object of that id, or null.
    SnapshotObject* FindObject(const boost::uuids::uuid& objectId);
    // std::out_of_range for an id not stored.
    const SnapshotObject& GetObject(const boost::uuids::uuid& objectId) const;
    SnapshotObject& GetObject(const boost::uuids::uuid& objectId);
    // The field bytes stay in the pool.
    void RemoveObject(const boost::uuids::uuid& objectId);
    // Not checked against the creation time.
    void SetModificationTime(const boost::uuids::uuid& objectId, const boost::posix_time::ptime& time);

    // Copies size bytes into the pool and points the field at them; with no
    // data or size 0 the field's data becomes null. The field takes type and
    // size in both cases, so a container keeps its element count.
    void SetField(SnapshotField& field, SnapshotField::Type type, const void* data, std::uint64_t size);
    // Adds a field to an object of this snapshot, its bytes copied into the pool.
    SnapshotField& AddField(SnapshotObject& object, const std::string& fieldId, SnapshotField::Type type,
        std::uint64_t size, const void* data);
    // The elements of the container of object references just added to the
    // object under containerId (the object's last field), ids in their
    // order, stored against previous, an earlier state of the object with
    // shared fields that outlives the store: an element stored under the id
    // previous's element of the same index has takes that field's id, and
    // its bytes too where they are the same, so that only what moved or
    // came new is copied once the fields are shared. False, with nothing
    // added, when previous stores no such container.
    bool AddReferenceFields(SnapshotObject& object, const SnapshotObject& previous, const std::string& containerId,
        const std::vector<boost::uuids::uuid>& ids);
    // AddField for a caller that knows the object holds no field of the id.
    SnapshotField& AddNewField(SnapshotObject& object, const std::string& fieldId, SnapshotField::Type type,
        std::uint64_t size, const void* data);

    // Where a reader stands in a stored object of this snapshot whose fields
    // it adds, against the model it follows (see AddFollowingField).
    struct FollowedFields {
        const SnapshotObject* model = nullptr;
        // How many of the object's fields took the ids of the model's fields
        // at their places, from the first on.
        std::size_t followed = 0;
    };
    // AddField without bytes, for a reader that adds the fields of an object
    // in the order another stored object of this snapshot (the model: one of
    // the same class read before) holds them. While every field of the object
    // has the id of the model's field at its place, a field whose id is the
    // model's next one takes the model's copy of it, and is not searched for
    // among the object's fields: the model's ids are all different. Any
    // other field is added as AddField adds it.
    SnapshotField& AddFollowingField(
        SnapshotObject& object, FollowedFields& following, std::string_view fieldId, SnapshotField::Type type);

    // Copies the other's stored object of that id over this one's (adding it
    // when absent); fields this object has and the other lacks stay. A stored
    // object of another object under the id (see IsSameObject) is replaced.
    void CopyObject(const Snapshot& other, const boost::uuids::uuid& objectId);
    // CopyObject followed by other.RemoveObject, without copying the object
    // when this snapshot stores nothing of it: only its bytes are copied.
    void MoveObject(Snapshot& other, const boost::uuids::uuid& objectId);
    // Applies the other's objects and marks onto this snapshot.
    void CopyObjects(const Snapshot& other);

    void MarkCreated(const boost::uuids::uuid& objectId, bool propagate);
    void MarkChanged(const boost::uuids::uuid& objectId, bool propagate);
    void MarkDestroyed(const boost::uuids::uuid& objectId, bool propagate);
    // MarkChanged(id, false) for each of the ids, every one stored here and
    // none marked created; the entries move into the marks, so that marking
    // many objects makes no entry again.
    void MarkChanged(IdSet& ids);
    // MarkChanged(id, false) of an object whose stored state the caller
    // holds: it is not looked up again.
    void MarkStoredChanged(const boost::uuids::uuid& objectId);

    // Records that the object changed from the state this node stores of it
    // (the state at this node, moved here from the full state) to source's
    // stored state: the parent keeps the state before, unless it records the
    // object itself, this node takes the new state, and both mark the change.
    // The same as committing the change into a new child and merging that
    // into this node (MergeChild), without the child. Needs a parent.
    void RecordChange(const Snapshot& source, const boost::uuids::uuid& objectId);
    // Records that the object, whose state at this node source stores, was
    // destroyed at this node: source gives the state up, the parent keeps
    // it to make the object again, unless it records the object itself.
    // The same as committing the destruction into a new child and merging
    // that into this node, without the child. Needs a parent.
    void RecordDestruction(Snapshot& source, const boost::uuids::uuid& objectId);
    // A change for RecordChanges: source's stored state of an object, and
    // the state before, which RecordChanges takes.
    struct ObjectChange {
        const SnapshotObject* changed;
        SnapshotObject* before;
        // Known to the caller: the new state is of the same object as the
        // one before, with a field of every id that one has, so that copying
        // it over the one before leaves nothing of that (as a new value of
        // one dynamic property, or one added, stores it).
        bool overwritesBefore = false;
    };
    // RecordChange for objects this node stores nothing of yet, given each
    // one's state before (which RecordChange would find here). A step that
    // changes one value of every object of a document looks up each id in
    // several large containers: here each container is gone through in a
    // loop of its own, where the look-ups of one object after the other
    // overlap instead of waiting on each other, and for many objects the
    // containers are filled on threads of their own. Each of alongside runs
    // on one of them as well, for the caller's work on other containers.
    void RecordChanges(const Snapshot& source, std::vector<ObjectChange>& changes,
        const std::vector<std::function<void()>>& alongside = {});

    // Removes destroyed objects and, with dropUnchanged, every object that
    // is neither created nor changed here.
    void Compact(bool dropUnchanged);
    // Squashes a child into this node and destroys the child.
    void MergeChild(Snapshot& child);

    bool IsEmpty() const noexcept;
    // Room for count more stored (and created) objects, before many are
    // added at once.
    void ReserveObjects(std::size_t count);
    void ReserveDestroyed(std::size_t count);
    // Room for count more fields of a stored object of this snapshot, before
    // a reader adds the fields of one record.
    void ReserveFields(SnapshotObject& object, std::size_t count);
    // Leaves the loose ids (see m_loose) to be worked out from the objects
    // and marks when first needed, rather than kept up to date object by
    // object: for a reader adding many objects to a new snapshot.
    void DeferLooseIds() noexcept;

    // Copies the bytes of the stored fields into a fresh pool, freeing those
    // of removed and overwritten fields, and drops the marks of ids no longer
    // stored and every destroyed mark, as a copy of the objects would.
    void Repack();

    // Sharing stored fields between snapshots: SnapshotSharing.cpp
    // Turns the stored object's fields into a table that copies of it in
    // other snapshots share; fields equal to those of previous (a stored
    // state of the same object, shared likewise) are taken from it, so that
    // a state that changed little costs little beside the one before.
    void ShareObject(const boost::uuids::uuid& objectId, const SnapshotObject* previous);
    // Shares the fields of every stored object that does not share them yet,
    // so that a copy of this snapshot costs no field bytes; a later change
    // of an object takes fields of its own again.
    void ShareObjects();
    // ShareObjects without copying: the stored fields become the tables
    // where they lie, and the tables keep this snapshot's whole pool, which
    // it gives up. For a state read from a file, whose fields the live
    // state mostly repeats: storing the live objects with these as their
    // previous states then costs no second copy.
    void SharePool();
    // StoreObject followed by ShareObject. The fields are stored through the
    // scratch pool rather than this snapshot's, which keeps nothing of them;
    // the scratch pool is made when null and rewound afterwards.
    void StoreSharedObject(StateObject& object, const SnapshotObject* previous, std::unique_ptr<ByteArena>& scratch);
    // StoreSharedObject for an object whose dynamic properties alone changed
    // since previous (its stored state before, with shared fields) was
    // stored: only the dynamic properties are stored afresh, every other
    // field is previous's. An object other than previous's (another class,
    // version or creation time) is stored whole.
    void StoreSharedDynamicProperties(
        StateObject& object, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch);
    // For an object of which the value of one dynamic property alone
    // changed since previous (its stored state before, with shared fields)
    // was stored: previous's table with the field of that value replaced by
    // the value as it is stored now, or previous's own table when the value
    // stores the same. Null, with nothing stored, when previous belongs to
    // another object (class, version or creation time), when either value
    // stores more than one plain field, or when previous does not store the
    // property where the object's names put it: StoreSharedDynamicProperties
    // then stores the object.
    std::shared_ptr<const SharedFieldTable> MakeDynamicValueTable(const StateObject& object,
        const DynamicProperty& property, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch);
    // For an object of which one dynamic property alone was added since
    // previous (its stored state before, with shared fields) was stored,
    // and given a value: previous's table with the new entry stored at the
    // place of its name, the entries after it one place further and their
    // count stored anew, as a whole store of the dynamic properties gives
    // it. Null, with nothing stored, when previous belongs to another
    // object, when an entry or the new value stores more than one plain
    // field, or when previous does not store the other entries where the
    // object's names put them: StoreSharedDynamicProperties then stores the
    // object.
    // Of this snapshot, both this and MakeDynamicValueTable use only the
    // pool, in place of which the scratch pool stands while they run: made
    // on scratch snapshots of their own, tables for different objects may be
    // made on different threads at once.
    std::shared_ptr<const SharedFieldTable> MakeDynamicEntryTable(const StateObject& object,
        const DynamicProperty& property, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch);
    // Asks the processor for what MakeDynamicValueTable and
    // MakeDynamicEntryTable read of a live object and its stored state, for
    // a loop that stores such changes of many objects: stage 0 well ahead,
    // then 1, then 2, each reading only what the one before brought in.
    // Only hints; nothing changes.
    static void PrefetchDynamicStore(const StateObject& object, const SnapshotObject& previous, int stage) noexcept;
    // For an object of which the values of a few static properties alone
    // changed since previous (its stored state before, with shared fields)
    // was stored: previous's table with those properties' fields replaced by
    // the values as they are stored now, or previous's own table when every
    // value stores the same. Null, with nothing stored, when previous belongs
    // to another object, when any value stores other than one plain field
    // or previous does not store a property: the object is then stored
    // whole. Uses only the pool, as MakeDynamicValueTable does.
    std::shared_ptr<const SharedFieldTable> MakeStaticValueTable(const StateObject& object,
        std::span<Property* const> properties, const SnapshotObject& previous, std::unique_ptr<ByteArena>& scratch);
    // Stores the live object's times and ids with the table as its fields;
    // an id stored already fails "object already exists". With wholeStore
    // the table is what storing the object whole would give (see
    // SnapshotObject::IsWholeStore).
    void AddSharedObject(
        const StateObject& object, std::shared_ptr<const SharedFieldTable> fields, bool wholeStore = false);
    // In place of RemoveObject and AddSharedObject for a live object stored
    // in a snapshot: the stored object takes the table (and the live
    // object's times) and the state before is returned. None, with nothing
    // changed, when the new state is equal to the one before. Nothing but
    // the stored object changes, so that different objects of one snapshot
    // may be replaced on different threads. With wholeStore the table is
    // what storing the object whole would give (see AddSharedObject).
    static std::optional<SnapshotObject> ReplaceSharedObject(SnapshotObject& stored, const StateObject& object,
        std::shared_ptr<const SharedFieldTable> fields, bool wholeStore = false);

    // Storing and restoring live objects: SnapshotStore.cpp
    // Stores the live object unless its id is stored already.
    void StoreObject(StateObject& object);
    // Runs a CLEAR pass over the object before it is destroyed.
    void ClearObject(StateObject& object);
    // The live object of that id, made from this snapshot when the manager
    // lacks it, and queued for its RESTORE step once per restore; null when
    // the id can be resolved to no object.
    StateObject* QueueRestoreObject(const boost::uuids::uuid& objectId, ObjectManager& objectManager);
    // VALIDATE step of a restored object, once per restore, against its
    // stored state in this snapshot.
    void ValidateObject(StateObject& object, SnapshotObject& stored, ObjectManager& objectManager);
    // Makes the live objects equal to this node: destroys, creates, restores
    // and validates them (in dependency order).
    // With live, a snapshot holding the live objects' state as it is, a live
    // object restores only the properties whose fields differ from it.
    void RestoreAndValidateObjects(
        ObjectManager& objectManager, const boost::uuids::uuid& rootClassId, const Snapshot* live = nullptr);
    // The same for the given ids only: the ids that differ between this node
    // and a neighbour the objects are at. A live object outside them is left
    // as it is, even where a restored one references it.
    void RestoreAndValidateObjects(ObjectManager& objectManager, const IdSet& ids, const Snapshot* live = nullptr);
    // Whether this snapshot describes exactly the manager's live objects.
    bool IsComplete(const ObjectManager& objectManager) const;
    // A RESTORE memento over a stored object of this snapshot, without an
    // object manager, for readers of other file formats.
    std::unique_ptr<Memento> MakeMemento(SnapshotObject& object);

private:
    // The byte pool, made when the first bytes are stored: most history
    // nodes of a long session hold few fields or none.
    ByteArena& GetPool();
    // Files the id under m_loose or takes it out, after its object or its
    // marks changed; nothing while the loose ids are deferred.
    void UpdateLoose(const boost::uuids::uuid& objectId);
    // MarkChanged's marks of an id stored here and not marked created.
    void AddChangedMark(const boost::uuids::uuid& id);
    // Takes the id out of m_loose; nothing while the loose ids are deferred.
    void ForgetLoose(const boost::uuids::uuid& objectId);
    // Works out the deferred loose ids from the objects and marks.
    void SettleLooseIds();
    // Last steps of MergeChild: the child's children become this node's,
    // in their order, and the child is destroyed.
    void AdoptChildren(Snapshot& child);
    // QueueRestoreObject with the stored object of the id, when known, or
    // looked up.
    StateObject* QueueRestoreObject(
        const boost::uuids::uuid& objectId, ObjectManager& objectManager, std::optional<SnapshotObject*> known);
    struct RestoreScratch;
    // The scratch state of the current restore, made when first needed.
    RestoreScratch& GetRestoreScratch();
    // Releases the scratch state of a restore.
    void ReleaseRestoreScratch() noexcept;

    // CopyObject of another snapshot's stored object.
    void CopyObject(const SnapshotObject& otherObject);
    // Moves the object's fields and their bytes into this pool, taken as one
    // block so that a failure leaves the fields as they were.
    void AdoptFieldBytes(SnapshotObject& object);
    // The pool bytes the fields of the object take (their records and data),
    // added to total.
    static std::uint64_t AddPooledSize(const SnapshotObject& object, std::uint64_t total);
    // Moves the fields and copies their bytes to consecutive places from
    // block on, which belongs to the arena; returns the place after the last.
    // Copies the field's bytes to block and points the field there; returns
    // the place after them.
    static std::uint8_t* PlaceBytes(SnapshotField& field, std::uint8_t* block) noexcept;
    static std::uint8_t* MoveFieldsInto(SnapshotObject& object, std::uint8_t* block, ByteArena& arena) noexcept;
    // A shared table of the fields: where kept names an index, the earlier
    // table's record of that index, otherwise a copy in one new block.
    // What CopyObject leaves of an object this snapshot stores (stored) when
    // another state of the same object with shared fields (changed) is
    // copied over it: changed's records, then those of stored's fields that
    // changed lacks (the elements of a list that shrank), as one shared
    // table. False, with nothing done, when changed's fields are not shared.
    static bool TakeMergedState(SnapshotObject& stored, const SnapshotObject& changed);
    static std::shared_ptr<SharedFieldTable> MakeSharedTable(const SharedFieldTable* earlier,
        const std::vector<SnapshotField*>& fields, const std::vector<std::uint32_t>& kept);
    // The earlier table with the field of one index replaced by a copy of
    // the given one, in a new block; the earlier blocks that only the
    // replaced field needed are left out.
    static std::shared_ptr<SharedFieldTable> MakeTableReplacing(
        const SharedFieldTable& earlier, std::size_t index, const SnapshotField& field);
    // previous's table with before, one of its fields, replaced by the one
    // field store writes (through the scratch pool); previous's own table
    // when they are equal; none when store writes other than one plain
    // field (of fieldId, when given).
    std::shared_ptr<const SharedFieldTable> ReplaceStoredField(const SnapshotObject& previous,
        const SnapshotField& before, std::unique_ptr<ByteArena>& scratch, const std::string* fieldId,
        const std::function<void(Memento&)>& store);
    // The place of the object's dynamic property among those it stores,
    // for a store against previous, its stored state before; none when
    // previous belongs to another object (class, version or creation time)
    // or the property is not the object's.
    static std::optional<std::size_t> FindDynamicPlace(
        const StateObject& object, const DynamicProperty& property, const SnapshotObject& previous);
    // While it lives, fields are stored through the scratch pool rather than
    // this snapshot's own (see StoreSharedObject).
    class ScratchPoolScope;
    // StoreObject; with previous, a state of the object that no other stored
    // object shares yet (see ShareObject), the fields are compared with its
    // as they are stored (StoredFieldComparison). True when the stored
    // object took previous's table because it kept every field.
    bool StoreObjectAgainst(StateObject& object, const SnapshotObject* previous);
    // The stored object takes previous's table, all of whose fields it
    // keeps: found gives, in the order the object stores its fields, the
    // index of each in that table, which takes this order.
    static void TakeEarlierTable(
        SnapshotObject& object, const SnapshotObject& previous, const std::vector<std::uint32_t>& found);
    // The RESTORE steps of the queued objects, then the VALIDATE steps.
    // With wholeState (a complete stored state such as a file), each object
    // checks its restored references (StateObject::CheckRestoredReferences).
    void RestoreQueuedObjectsAndValidate(ObjectManager& objectManager, bool wholeState, const Snapshot* live);
    // Restores only the given static properties of a live object and its
    // times from the memento's stored object.
    static void RestoreInPlace(StateObject& object, const std::vector<Property*>& properties, Memento& memento);

private:
    Objects m_objects;
    // Owns the bytes of every field of this snapshot.
    std::unique_ptr<ByteArena> m_pool;
    Snapshot* m_parent = nullptr;
    // Owned; each removes itself from this list when destroyed.
    std::vector<Snapshot*> m_children;
    // Scratch state of a restore (see RestoreScratch), made when a restore
    // begins and released when it ends.
    std::unique_ptr<RestoreScratch> m_restore;
    std::string m_name;
    IdSet m_created;
    IdSet m_changed;
    IdSet m_destroyed;
    std::int32_t m_libraryVersion = 1;
    // The stored ids that Compact removes: destroyed here, or neither created
    // nor changed. Kept up to date by every change of the objects and marks,
    // so that compacting costs in proportion to them, not to all objects.
    IdSet m_loose;
    // Whether m_loose is left to SettleLooseIds (see DeferLooseIds).
    bool m_looseDeferred = false;
};

// The modification time a live object is stored with: its creation time
// when it has none, or when the clock went back since its creation.
boost::posix_time::ptime GetStoredModificationTime(const StateObject& object);

// The chain from one snapshot to the other, both included; one must be an
// ancestor of the other. Snapshots of different trees fail.
std::vector<const Snapshot*> FindAncestorPath(const Snapshot& from, const Snapshot& to);
// The deepest snapshot that is an ancestor of, or equal to, both.
const Snapshot& FindCommonAncestor(const Snapshot& a, const Snapshot& b);
Snapshot& FindCommonAncestor(Snapshot& a, Snapshot& b);
// From a up to the common ancestor and down to b, each snapshot once.
std::vector<Snapshot*> FindPath(Snapshot& a, Snapshot& b);

} // namespace hl::serialization
