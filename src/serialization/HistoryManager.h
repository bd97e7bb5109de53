#pragma once

// The undo/redo history of one document: a tree of snapshot nodes, the ids
// created, changed and destroyed since the last commit, and the "full"
// snapshot, the complete stored state as of the last commit or restore.

#include "serialization/CommitFlag.h"
#include "serialization/DiffStats.h"
#include "serialization/PendingChanges.h"
#include "serialization/UuidHash.h"
#include "signals/Signal.h"

#include <boost/uuid/uuid.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_set>

namespace boost::posix_time {
class ptime;
}

namespace hl::serialization {

class ByteArena;
class DynamicProperty;
class ObjectManager;
class Property;
class Snapshot;
class SnapshotObject;
class StateObject;

class HistoryManager {
public:
    using CommittingSignal = signals::Signal<void()>;
    using ChangedSignal = signals::Signal<void(const DiffStats&)>;
    // The ids of the objects a restore put back without a step of the
    // history: a roll-back of pending changes, a restore of the head, what
    // a failed undo or redo left after it could not put everything back.
    using RestoredSignal = signals::Signal<void(const DiffStats::IdSet&)>;

    HistoryManager(ObjectManager& objectManager, const boost::uuids::uuid& rootClassId, bool logging);
    ~HistoryManager();

    HistoryManager(const HistoryManager&) = delete;
    HistoryManager& operator=(const HistoryManager&) = delete;

    // Change tracking, called by every state object of the document (under
    // its id at the time).
    void NotifyCreate(const StateObject& object);
    void NotifyChange(const StateObject& object);
    // A change of the object's dynamic properties alone: while nothing else
    // of the object changes before the commit, the commit stores only them.
    void NotifyDynamicPropertyChange(const StateObject& object);
    // A new value of one existing dynamic property: while it is the only
    // change of the object before the commit, the commit stores only that
    // value and shares the rest of the object's stored state.
    void NotifyDynamicValueChange(const StateObject& object, const DynamicProperty& property);
    // A dynamic property added to the object: while it and its value are
    // the only change of the object before the commit, the commit stores
    // only the new entry and shares the rest.
    void NotifyDynamicPropertyAdded(const StateObject& object, const DynamicProperty& property);
    // A new value of one static property that keeps no state beside its
    // value (an object's place among its siblings, a task's dates): while
    // such values of a few properties are the only changes of the object
    // before the commit, the commit stores only them and shares the rest of
    // the object's stored state.
    void NotifyStaticValueChange(const StateObject& object, Property& property);
    void NotifyDestroy(const StateObject& object);
    // A restore's own report that it gave the object the stored state.
    void NotifyRestored(const StateObject& object);
    // The same, with the states it restored from and over, which bringing
    // the full snapshot up to the object after an undo or redo then takes
    // without looking them up.
    void NotifyRestored(const StateObject& object, const RestoredFrom& from);
    // Held while a restore makes an object under the id: what the object
    // reports while it is made is its set-up, which the restore replaces.
    class RestoredCreation {
    public:
        RestoredCreation(HistoryManager& history, const boost::uuids::uuid& id) noexcept;
        ~RestoredCreation();
        RestoredCreation(const RestoredCreation&) = delete;
        RestoredCreation& operator=(const RestoredCreation&) = delete;

    private:
        HistoryManager& m_history;
        const boost::uuids::uuid* m_previous;
    };
    bool IsChangesPending() const noexcept;
    // Adds the ids created, destroyed and changed since the last commit.
    void CollectPendingIds(DiffStats::IdSet& ids) const;
    // Counts every report of a creation, change or destruction: the same
    // count twice means no object reported anything in between.
    std::uint64_t GetReportCount() const noexcept { return m_reports; }
    // Room for count more changed objects before the commit, ahead of a
    // change of that many: the list of changes grows at once instead of in
    // steps that each sort all it holds again.
    void ReservePendingChanges(std::size_t count);

    Snapshot& GetHead() const noexcept { return *m_head; }
    Snapshot& GetInitial() const noexcept { return *m_initial; }
    // The complete stored state of all objects as of the last commit.
    const Snapshot& GetFullSnapshot() const;
    // The full snapshot with the fields of every stored object shared, for a
    // cheap copy of the whole state (Snapshot::ShareObjects).
    const Snapshot& GetSharedFullSnapshot();
    // The full snapshot itself, for a reader on another thread (a background
    // write): nothing is copied. While any reader holds it, it does not
    // change: the next change of the history goes on with a copy of it
    // instead, and the readers keep theirs for as long as they need it.
    std::shared_ptr<const Snapshot> ShareFullSnapshot();

    // Records the pending changes as a new step below the head.
    DiffStats Commit(const std::string& message, CommitFlags flags = {});
    // Move the head to its parent, or to its newest child, and make the live
    // objects equal to it. A failing restore puts the objects back and leaves
    // the head where it was.
    DiffStats Undo();
    DiffStats Redo();
    bool CanUndo() const noexcept;
    bool CanRedo() const noexcept;

    // Makes the live objects equal to the head (or to the full snapshot);
    // records nothing.
    DiffStats RestoreHead(bool fromFull);
    // Throws away everything changed since the last commit.
    void ResetPendingChanges();
    // True while ResetPendingChanges runs: objects that survive it may still
    // list objects it has destroyed, until it restores them.
    bool IsResetting() const noexcept { return m_resetting; }

    void SetHead(Snapshot& snapshot);
    // Merges the nodes from ancestor down to descendant into the ancestor.
    void Squash(Snapshot& ancestor, Snapshot& descendant);

    // Make the live objects equal to a stored state read from a file. Load
    // folds it into the root node; Restore leaves it pending as created.
    void Load(Snapshot& snapshot);
    void Restore(Snapshot& snapshot);

    CommittingSignal& GetCommittingSignal() const noexcept { return m_committing; }
    ChangedSignal& GetChangedSignal() const noexcept { return m_changed; }
    RestoredSignal& GetRestoredSignal() const noexcept { return m_restored; }

private:
    // The ids reported since the last commit. Their entries come from the
    // history's own pool: a bulk creation or an open reports every object
    // while the objects are made, and entries handed back to the heap one by
    // one between the objects' memory would leave it in as many pieces,
    // which the next allocations would have to sort through.
    using PendingIdSet = std::pmr::unordered_set<boost::uuids::uuid, UuidHash>;
    // Commit with Amend of changes, creations (none of an id destroyed since
    // the commit) and destructions into a head that holds nothing yet and
    // has no child, as a transaction's own step before any nested one commits:
    // they are recorded at the head itself, as a new step below it squashed
    // into it would leave them.
    DiffStats AmendChangesIntoEmptyHead(const std::string& message);
    DiffStats MoveHead(Snapshot& target);
    // Brings the full snapshot up to the live objects after a restore. An
    // object restored from source and reported by nothing else since is as
    // source stores it: a whole store there is copied instead of made again.
    // With changes, the changes pending after a restore from source against
    // the full snapshot restoredOver (touched.changed names the same ids):
    // their restores noted are taken in place of looking the states up.
    void RefreshFullSnapshot(const DiffStats& touched, const Snapshot* source = nullptr,
        const PendingChanges* changes = nullptr, const Snapshot* restoredOver = nullptr);
    // Notes an object reported other than by a restore's own report while
    // a move of the head watches (m_watchingRestore).
    void NoteReported(const boost::uuids::uuid& id);
    // Notes the change for a watched restore; true when it stays pending.
    bool KeepsChangeOf(const boost::uuids::uuid& id);
    DiffStats TakePendingChanges();
    void ClearPendingChanges() noexcept;
    void DestroyLiveObjectsFor(const Snapshot& source);
    // Restores the given ids only, or what the source names.
    // With live, the stored state of the live objects as they are: each
    // restores only the properties that differ from it.
    void RestoreFromSource(Snapshot& source, const DiffStats::IdSet* ids = nullptr, const Snapshot* live = nullptr);
    DiffStats RestoreHead(bool fromFull, const DiffStats::IdSet* ids);
    // Stores every object changed since the commit (StoreChange) and hands
    // the id of each one stored anew to record; their ids.
    template <class Record>
    DiffStats::IdSet StoreChanges(Record&& record);
    // The time the objects a commit stores were last modified.
    boost::posix_time::ptime GetCommitTime() const;
    // Stores a changed object in the full snapshot, its state before going
    // to the head, and marks it changed there; false, with nothing marked,
    // when it is stored as it was. The object's modification time becomes
    // now, the time of the commit.
    bool StoreChange(const boost::uuids::uuid& id, const PendingChange& change, const boost::posix_time::ptime& now);
    // StoreChanges for AmendChangesIntoEmptyHead, each change recorded at
    // the step (Snapshot::RecordChange).
    DiffStats::IdSet StoreChangesAtEmptyStep(Snapshot& step);
    // StoreChange for a change of one dynamic value or entry, or of one
    // static value, of an object the full snapshot stores with shared
    // fields: the stored object found already is replaced in place, and
    // before takes the state before unless the new state is the same. False, with nothing done, when the change
    // is of another kind: StoreChange then stores it. The new table is made
    // through pool's scratch pool (see Snapshot::MakeDynamicValueTable);
    // nothing else is touched but the object and its stored state, so that
    // the changes of different objects may be stored on different threads,
    // each with a pool of its own. The new state is of the same object and
    // keeps every field id of the one before.
    bool StoreValueChange(StateObject& object, const PendingChange& change, SnapshotObject& stored,
        const boost::posix_time::ptime& now, std::optional<SnapshotObject>& before, Snapshot& pool,
        std::unique_ptr<ByteArena>& scratch);
    // Cheap check after a commit that the full snapshot still matches the
    // object manager, given that it did before; the created and changed ids
    // are left out when the caller made sure of them (a commit finds each
    // live and stored, or fails).
    void CheckFullSnapshot(const DiffStats& stats, bool checkStored = true) const;
    // Stores the live object into the full snapshot, sharing its fields
    // with the history nodes and with its state before, if it had one.
    void StoreInFullSnapshot(StateObject& object, const Snapshot* before);
    // Stores a changed object in the full snapshot and moves the state it
    // had there to the head.
    void StoreChangedInFullSnapshot(StateObject& object, const PendingChange& change);
    // Repacks the full snapshot once the marks of destroyed objects may
    // outnumber its objects. Its stored objects share their fields and
    // leave nothing in its pool.
    void CompactFullSnapshot(std::uint64_t destroyedObjects);
    // Called before the full snapshot changes: when readers still hold it
    // (ShareFullSnapshot), the history takes a copy of its own, whose stored
    // objects name the same field tables; otherwise nothing happens.
    void OwnFullSnapshot();

    bool m_resetting = false;
    std::uint64_t m_reports = 0;
    mutable CommittingSignal m_committing;
    mutable ChangedSignal m_changed;
    mutable RestoredSignal m_restored;
    std::unique_ptr<Snapshot> m_initial;
    Snapshot* m_head;
    ObjectManager& m_objectManager;
    std::pmr::unsynchronized_pool_resource m_pendingIdPool;
    PendingIdSet m_createdSinceCommit {&m_pendingIdPool};
    PendingIdSet m_destroyedSinceCommit {&m_pendingIdPool};
    PendingChanges m_changedSinceCommit;
    // The id created last, while it is among m_createdSinceCommit: a new
    // object reports many changes while it is set up, and these need no
    // look-up in a set that may hold a whole document.
    std::optional<boost::uuids::uuid> m_lastCreated;
    std::shared_ptr<Snapshot> m_fullSnapshot;
    // How many readers hold the current full snapshot; each lets go on the
    // thread it runs on.
    std::shared_ptr<std::atomic<std::size_t>> m_fullSnapshotReaders;
    boost::uuids::uuid m_rootClassId;
    bool m_logging;
    // Objects destroyed since the full snapshot was last repacked.
    std::uint64_t m_fullSnapshotDestroyed = 0;
    // Where stored objects are written before their fields are shared.
    std::unique_ptr<ByteArena> m_storeScratch;
    // While Load commits: the state read, whose fields the objects it made
    // share where they store the same.
    const Snapshot* m_loaded = nullptr;
    // While a move of the head restores: the ids reported by anything but
    // the restore's own report, and the id of the object a restore is
    // making, whose set-up is not noted.
    bool m_watchingRestore = false;
    DiffStats::IdSet m_reportedOtherwise;
    const boost::uuids::uuid* m_restoredCreation = nullptr;
};

} // namespace hl::serialization
