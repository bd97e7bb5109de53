#include "serialization/HistoryManager.h"

#include "serialization/ByteArena.h"
#include "serialization/HashRoom.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StateManager.h"
#include "serialization/StateObject.h"
#include "serialization/StatePrefetch.h"
#include "serialization/TransactionManager.h"
#include "serialization/TransactionRuleSuspension.h"
#include "utils/Exception.h"
#include "utils/FreedMemory.h"
#include "utils/Logging.h"
#include "utils/ProgressScope.h"
#include "utils/WorkerPool.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace hl::serialization {

namespace {

// A new node below the parent, which owns it.
Snapshot& AddChildNode(Snapshot& parent, const std::string& name)
{
    return *new Snapshot(Snapshot::Tag {}, name, &parent, 1);
}

// The full snapshot drops the marks of destroyed objects once this many (at
// least) were destroyed since it last did.
constexpr std::uint64_t MinimumDestroyedBeforeRepack = 1024;

// The since-commit sets keep their slots up to this many when emptied.
constexpr std::size_t MaximumKeptBuckets = 256;

// A step that changes one value of this many objects or more finds and
// stores them on several threads, in runs of StoresPerRun.
constexpr std::size_t MinimumParallelStores = 4096;
constexpr std::size_t StoresPerRun = 1024;
// Storing waits mostly on memory and on the allocator, which a thread more
// still shares out: every core up to this many takes part.
constexpr std::size_t MaximumStoreThreads = 16;
// About what storing one value change allocates, made room for ahead of
// each run (utils::ReserveThreadHeap).
constexpr std::size_t StoreBytesPerChange = 2048;

// Before a node is merged into its parent: where both store an id for
// different objects, the parent's copy is moved up to where going back
// needs it and then dropped, so that the merge replaces rather than mixes.
void SeparateRecreatedObjects(Snapshot& parent, const Snapshot& node)
{
    Snapshot* grandparent = parent.GetParent();
    auto isRecordedAt = [](const Snapshot& snapshot, const boost::uuids::uuid& id) {
        return snapshot.GetCreated().count(id) != 0 || snapshot.GetChanged().count(id) != 0;
    };
    for (const auto& [id, stored] : node.GetObjects()) {
        if (!parent.HasObject(id)) {
            continue;
        }
        const bool keptForGoingBack = grandparent != nullptr && !isRecordedAt(*grandparent, id)
            && (node.GetChanged().count(id) != 0 || node.GetDestroyed().count(id) != 0);
        if (keptForGoingBack && grandparent->HasObject(id)
            && !IsSameObject(grandparent->GetObject(id), parent.GetObject(id))) {
            // A stale copy of another object under the id.
            grandparent->RemoveObject(id);
        }
        if (!IsSameObject(parent.GetObject(id), stored)) {
            if (keptForGoingBack) {
                grandparent->CopyObject(parent, id);
            }
            parent.RemoveObject(id);
        }
    }
}

// A copy of the ids, made in one go so that its entries lie together.
template <class Set>
DiffStats::IdSet ToIdSet(const Set& ids)
{
    DiffStats::IdSet copy;
    copy.reserve(ids.size());
    for (const auto& entry : ids) {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, boost::uuids::uuid>) {
            copy.insert(entry);
        } else {
            copy.insert(entry.first);
        }
    }
    return copy;
}

// Storing every object an open or a bulk creation made visits them in the
// order of their ids' set, nowhere near the order they lie in memory: what
// storing one reads is asked of the processor a few ids ahead, in the three
// stages of StatePrefetch.h.
template <class Ids>
class StorePrefetch {
public:
    StorePrefetch(const Ids& ids, const ObjectManager& objects, const Snapshot* read) noexcept
        : m_next(ids.begin())
        , m_end(ids.end())
        , m_objects(objects)
        , m_read(read)
    {
        for (Entry& entry : m_ring) {
            Fetch(entry);
        }
    }

    // What was looked up for an id: its live object and its state in the
    // snapshot read (null where there is none), while no object has left
    // the manager since.
    struct Entry {
        const boost::uuids::uuid* id = nullptr;
        StateObject* object = nullptr;
        const SnapshotObject* stored = nullptr;
        std::size_t removals = 0;
    };

    // Before the store of each id in turn; the entry fetched for that id.
    Entry Advance() noexcept
    {
        const Entry& near = m_ring[(m_at + Ahead / 4) % Ahead];
        PrefetchObjectMembers(near.object, near.stored);
        const Entry& middle = m_ring[(m_at + Ahead / 2) % Ahead];
        PrefetchObjectLists(middle.object, middle.stored);
        const Entry current = m_ring[m_at];
        Fetch(m_ring[m_at]);
        m_at = (m_at + 1) % Ahead;
        return current;
    }

    // Whether the entry still holds for the id: the one fetched for it, with
    // every object it names still there.
    bool Holds(const Entry& entry, const boost::uuids::uuid& id) const noexcept
    {
        return entry.id == &id && entry.removals == m_objects.GetRemovalCount();
    }

private:
    static constexpr std::size_t Ahead = 8;

    void Fetch(Entry& entry) noexcept
    {
        entry = {};
        if (m_next == m_end) {
            return;
        }
        const boost::uuids::uuid& id = *m_next++;
        entry.id = &id;
        entry.removals = m_objects.GetRemovalCount();
        entry.object = m_objects.GetObject(id);
        if (m_read != nullptr) {
            const auto it = m_read->GetObjects().find(id);
            if (it != m_read->GetObjects().end()) {
                entry.stored = &it->second;
            }
        }
        PrefetchObjectHeads(entry.object, entry.stored);
    }

    typename Ids::const_iterator m_next;
    typename Ids::const_iterator m_end;
    const ObjectManager& m_objects;
    const Snapshot* m_read;
    std::array<Entry, Ahead> m_ring {};
    std::size_t m_at = 0;
};

} // namespace

HistoryManager::HistoryManager(ObjectManager& objectManager, const boost::uuids::uuid& rootClassId, bool logging)
    : m_initial(std::make_unique<Snapshot>(Snapshot::Tag {}, "initial", nullptr, 1))
    , m_head(m_initial.get())
    , m_objectManager(objectManager)
    , m_fullSnapshot(std::make_shared<Snapshot>(Snapshot::Tag {}, "full", nullptr, 1))
    , m_fullSnapshotReaders(std::make_shared<std::atomic<std::size_t>>(0))
    , m_rootClassId(rootClassId)
    , m_logging(logging)
{
    // The full snapshot is never compacted or merged: which of its ids are
    // loose is worked out only should that ever be asked, rather than kept
    // up to date at every stored object.
    m_fullSnapshot->DeferLooseIds();
}

HistoryManager::~HistoryManager() = default;

void HistoryManager::NotifyCreate(const StateObject& object)
{
    ++m_reports;
    const boost::uuids::uuid& id = object.GetObjectId();
    if (m_watchingRestore) {
        NoteReported(id);
    }
    m_destroyedSinceCommit.erase(id);
    HL_ASSERT(m_changedSinceCommit.Find(object) == nullptr);
    m_createdSinceCommit.insert(id);
    m_lastCreated = id;
}

// Notes the change for a watched restore; true when it is to be kept
// pending, which a change of an object created or destroyed since the
// commit is not.
bool HistoryManager::KeepsChangeOf(const boost::uuids::uuid& id)
{
    ++m_reports;
    if (m_watchingRestore) {
        NoteReported(id);
    }
    if (m_lastCreated == id) {
        return false; // created since the commit
    }
    return m_createdSinceCommit.count(id) == 0 && m_destroyedSinceCommit.count(id) == 0;
}

void HistoryManager::NotifyChange(const StateObject& object)
{
    if (KeepsChangeOf(object.GetObjectId())) {
        *m_changedSinceCommit.Add(object, {}).first = PendingChange {true, nullptr};
    }
}

void HistoryManager::NotifyDynamicPropertyChange(const StateObject& object)
{
    // An object changed otherwise before stays stored whole.
    if (KeepsChangeOf(object.GetObjectId())) {
        PendingChange& change = *m_changedSinceCommit.Add(object, {}).first;
        change.single = nullptr;
        if (change.HasFields()) {
            // A static value changed before as well.
            change = PendingChange {true, nullptr};
        }
    }
}

void HistoryManager::NotifyDynamicValueChange(const StateObject& object, const DynamicProperty& property)
{
    if (KeepsChangeOf(object.GetObjectId())) {
        const auto [change, added] = m_changedSinceCommit.Add(object, PendingChange {false, &property});
        if (!added && change->HasFields()) {
            // A static value changed before: the object is stored whole.
            *change = PendingChange {true, nullptr};
        } else if (!added && change->single != &property) {
            // Another property changed before: the dynamic properties are stored.
            change->single = nullptr;
        }
    }
}

void HistoryManager::NotifyDynamicPropertyAdded(const StateObject& object, const DynamicProperty& property)
{
    if (KeepsChangeOf(object.GetObjectId())) {
        const auto [change, added] = m_changedSinceCommit.Add(object, PendingChange {false, &property, true});
        if (!added && change->HasFields()) {
            // A static value changed before: the object is stored whole.
            *change = PendingChange {true, nullptr};
        } else if (!added) {
            // Changed before: the dynamic properties are stored.
            change->single = nullptr;
        }
    }
}

void HistoryManager::NotifyStaticValueChange(const StateObject& object, Property& property)
{
    if (KeepsChangeOf(object.GetObjectId())) {
        const auto [change, added] = m_changedSinceCommit.Add(object, PendingChange {});
        if (change->whole) {
            return;
        }
        if ((!added && !change->HasFields()) || !change->AddField(property)) {
            // Its dynamic properties changed before, or too many values
            // changed: the object is stored whole.
            *change = PendingChange {true, nullptr};
        }
    }
}

void HistoryManager::NotifyDestroy(const StateObject& object)
{
    // Not noted while a restore watches: the full snapshot takes no state
    // of a destroyed object, and one made again under the id is created.
    ++m_reports;
    const boost::uuids::uuid& id = object.GetObjectId();
    HL_ASSERT(m_destroyedSinceCommit.find(id) == m_destroyedSinceCommit.end());
    if (m_createdSinceCommit.count(id) == 0) {
        m_destroyedSinceCommit.insert(id);
    }
    m_createdSinceCommit.erase(id);
    m_changedSinceCommit.Remove(object);
    if (m_lastCreated == id) {
        m_lastCreated.reset();
    }
}

void HistoryManager::NoteReported(const boost::uuids::uuid& id)
{
    if (m_restoredCreation == nullptr || *m_restoredCreation != id) {
        m_reportedOtherwise.insert(id);
    }
}

void HistoryManager::NotifyRestored(const StateObject& object)
{
    const bool watching = m_watchingRestore;
    m_watchingRestore = false;
    NotifyChange(object);
    m_watchingRestore = watching;
}

void HistoryManager::NotifyRestored(const StateObject& object, const RestoredFrom& from)
{
    // Only a move of the head reads the restore back (RefreshFullSnapshot),
    // and it watches for what else reports the object after.
    if (!m_watchingRestore) {
        NotifyRestored(object);
        return;
    }
    m_watchingRestore = false;
    if (KeepsChangeOf(object.GetObjectId())) {
        // As NotifyChange notes it.
        m_changedSinceCommit.SetRestored(object, PendingChange {true, nullptr}, from);
    }
    m_watchingRestore = true;
}

HistoryManager::RestoredCreation::RestoredCreation(HistoryManager& history, const boost::uuids::uuid& id) noexcept
    : m_history(history)
    , m_previous(history.m_restoredCreation)
{
    m_history.m_restoredCreation = &id;
}

HistoryManager::RestoredCreation::~RestoredCreation()
{
    m_history.m_restoredCreation = m_previous;
}

void HistoryManager::ReservePendingChanges(std::size_t count)
{
    m_changedSinceCommit.Reserve(count);
}

bool HistoryManager::IsChangesPending() const noexcept
{
    return !m_createdSinceCommit.empty() || !m_destroyedSinceCommit.empty() || !m_changedSinceCommit.empty();
}

void HistoryManager::CollectPendingIds(DiffStats::IdSet& ids) const
{
    ids.insert(m_createdSinceCommit.begin(), m_createdSinceCommit.end());
    ids.insert(m_destroyedSinceCommit.begin(), m_destroyedSinceCommit.end());
    for (const auto& entry : m_changedSinceCommit) {
        ids.insert(entry.first);
    }
}

const Snapshot& HistoryManager::GetFullSnapshot() const
{
    HL_ASSERT(m_fullSnapshot->IsComplete(m_objectManager));
    return *m_fullSnapshot;
}

const Snapshot& HistoryManager::GetSharedFullSnapshot()
{
    OwnFullSnapshot();
    m_fullSnapshot->ShareObjects();
    return GetFullSnapshot();
}

namespace {

// A reader's hold on a full snapshot: counted while it lives, so that the
// history knows when the snapshot is its own again.
class FullSnapshotLease {
public:
    FullSnapshotLease(std::shared_ptr<const Snapshot> snapshot, std::shared_ptr<std::atomic<std::size_t>> readers)
        : m_snapshot(std::move(snapshot))
        , m_readers(std::move(readers))
    {
        m_readers->fetch_add(1, std::memory_order_relaxed);
    }
    ~FullSnapshotLease()
    {
        // Everything this reader read of the snapshot happens before the
        // history sees the count drop and changes it again.
        m_readers->fetch_sub(1, std::memory_order_release);
    }
    FullSnapshotLease(const FullSnapshotLease&) = delete;
    FullSnapshotLease& operator=(const FullSnapshotLease&) = delete;

    const Snapshot& Get() const noexcept { return *m_snapshot; }

private:
    std::shared_ptr<const Snapshot> m_snapshot;
    std::shared_ptr<std::atomic<std::size_t>> m_readers;
};

} // namespace

std::shared_ptr<const Snapshot> HistoryManager::ShareFullSnapshot()
{
    // It matched the objects at the last commit or restore (CheckFullSnapshot):
    // a complete check here would walk every object.
    auto lease = std::make_shared<const FullSnapshotLease>(m_fullSnapshot, m_fullSnapshotReaders);
    return std::shared_ptr<const Snapshot>(lease, &lease->Get());
}

void HistoryManager::OwnFullSnapshot()
{
    if (m_fullSnapshotReaders->load(std::memory_order_acquire) == 0) {
        return;
    }
    m_fullSnapshot = std::make_shared<Snapshot>(static_cast<const Snapshot&>(*m_fullSnapshot));
    m_fullSnapshotReaders = std::make_shared<std::atomic<std::size_t>>(0);
}

template <class Record>
DiffStats::IdSet HistoryManager::StoreChanges(Record&& record)
{
    utils::ProgressScope scope(m_changedSinceCommit.size());
    std::vector<boost::uuids::uuid> changed;
    changed.reserve(m_changedSinceCommit.size());
    const boost::posix_time::ptime now = GetCommitTime();
    for (const auto& [id, change] : m_changedSinceCommit) {
        if (StoreChange(id, change, now)) {
            record(id);
            changed.push_back(id);
        }
        scope.Advance(1);
    }
    return ToIdSet(changed);
}

DiffStats HistoryManager::Commit(const std::string& message, CommitFlags flags)
{
    const bool allowEmpty = flags.IsSet(CommitFlag::AllowEmpty);
    const bool amend = flags.IsSet(CommitFlag::Amend);
    if (m_logging) {
        HL_LOG(info) << "Commit: \"" << message << "\" (" << m_createdSinceCommit.size() << " created, "
                     << m_destroyedSinceCommit.size() << " destroyed, " << m_changedSinceCommit.size() << " changed)"
                     << (allowEmpty ? " [AllowEmpty]" : "") << (amend ? " [Amend]" : "");
    }
    if (!allowEmpty && !IsChangesPending()) {
        return {};
    }

    m_committing();
    if (IsChangesPending()) {
        OwnFullSnapshot();
    }
    if (amend && m_head->GetParent() != nullptr && m_head->IsEmpty() && m_head->GetChildren().empty()
        && (m_destroyedSinceCommit.empty() || !m_fullSnapshot->IsEmpty())
        && (!m_createdSinceCommit.empty() || !m_changedSinceCommit.empty() || !m_destroyedSinceCommit.empty())
        && std::none_of(m_createdSinceCommit.begin(), m_createdSinceCommit.end(),
            [this](const boost::uuids::uuid& id) { return m_fullSnapshot->HasObject(id); })) {
        return AmendChangesIntoEmptyHead(message);
    }

    utils::ProgressScope progress(5);
    DiffStats result;
    // A step that only creates, folded into a root that holds nothing (the
    // state loaded at an open): the fold drops the root's marks of the
    // objects the step creates, so they are not made in the first place.
    const bool foldsIntoEmptyRoot = amend && m_head->GetParent() == nullptr && m_head->GetObjects().empty()
        && m_head->GetCreated().empty() && m_head->GetChanged().empty() && m_fullSnapshot->GetObjects().empty()
        && m_changedSinceCommit.empty() && m_destroyedSinceCommit.empty();
    Snapshot& node = AddChildNode(*m_head, message);

    {
        utils::ProgressScope scope(m_createdSinceCommit.size());
        // Many at once after an open or a bulk creation: room first.
        m_fullSnapshot->ReserveObjects(m_createdSinceCommit.size());
        node.ReserveObjects(m_createdSinceCommit.size());
        if (!foldsIntoEmptyRoot) {
            m_head->ReserveDestroyed(m_createdSinceCommit.size());
        }
        StorePrefetch prefetch(m_createdSinceCommit, m_objectManager, m_loaded);
        for (const auto& id : m_createdSinceCommit) {
            // What the prefetch looked up a few ids ago is not looked up again.
            const auto fetched = prefetch.Advance();
            const bool holds = prefetch.Holds(fetched, id);
            StateObject* object = holds ? fetched.object : m_objectManager.GetObject(id);
            if (object == nullptr) {
                HL_THROW_MESSAGE("m_objectManager.GetObject(id)");
            }
            // Destroyed and made again under the same id since the last
            // commit: an object lives under the id before and after this
            // step, so the head keeps the old one's state and the step
            // records a change, which undo reverses by restoring it.
            const bool recreated = m_fullSnapshot->HasObject(id);
            if (recreated) {
                m_head->MoveObject(*m_fullSnapshot, id);
                StoreInFullSnapshot(*object, m_head);
            } else if (holds && m_loaded != nullptr) {
                m_fullSnapshot->StoreSharedObject(*object, fetched.stored, m_storeScratch);
            } else {
                StoreInFullSnapshot(*object, m_loaded);
            }
            m_fullSnapshot->MarkCreated(id, false);
            node.CopyObject(*m_fullSnapshot, id);
            if (recreated) {
                node.MarkChanged(id, true);
            } else {
                node.MarkCreated(id, !foldsIntoEmptyRoot);
            }
            scope.Advance(1);
        }
        // Every one is reported; the copy is made after the loop, so that its
        // entries do not lie among the stored objects (see PendingIdSet).
        result.created = ToIdSet(m_createdSinceCommit);
    }
    progress.Advance(1);

    {
        result.changed = StoreChanges([&](const boost::uuids::uuid& id) {
            node.CopyObject(*m_fullSnapshot, id);
            node.MarkChanged(id, true);
        });
    }
    progress.Advance(1);

    if (!m_fullSnapshot->IsEmpty()) {
        utils::ProgressScope scope(m_destroyedSinceCommit.size());
        for (const auto& id : m_destroyedSinceCommit) {
            HL_ASSERT(!m_objectManager.GetObject(id));
            m_head->MoveObject(*m_fullSnapshot, id);
            m_fullSnapshot->MarkDestroyed(id, false);
            node.MarkDestroyed(id, true);
            scope.Advance(1);
        }
        result.destroyed = ToIdSet(m_destroyedSinceCommit);
    }
    progress.Advance(1);

    // The loops over the created and changed ids found each live and stored
    // it (marking it created in the full snapshot asserts that, and storing a
    // change fails without either): after an open or a bulk creation,
    // checking them again would look up every object twice.
    CheckFullSnapshot(result, false);
    SetHead(node);
    progress.Advance(1);
    ClearPendingChanges();
    CompactFullSnapshot(result.destroyed.size());

    if (amend) {
        if (Snapshot* parent = m_head->GetParent()) {
            Squash(*parent, *m_head);
        }
        m_head->SetName(message);
    }

    m_changed(result);
    return result;
}

DiffStats HistoryManager::AmendChangesIntoEmptyHead(const std::string& message)
{
    Snapshot& step = *m_head;
    utils::ProgressScope progress(3);
    DiffStats result;
    if (!m_changedSinceCommit.empty()) {
        // The state before goes to the head, which held nothing of it.
        result.changed = StoreChangesAtEmptyStep(step);
    }
    progress.Advance(1);
    if (!m_createdSinceCommit.empty()) {
        // What a new step below the head would record, merged into it: the
        // new objects' states, created here, destroyed going back.
        utils::ProgressScope scope(m_createdSinceCommit.size());
        m_fullSnapshot->ReserveObjects(m_createdSinceCommit.size());
        step.ReserveObjects(m_createdSinceCommit.size());
        step.GetParent()->ReserveDestroyed(m_createdSinceCommit.size());
        StorePrefetch prefetch(m_createdSinceCommit, m_objectManager, nullptr);
        for (const auto& id : m_createdSinceCommit) {
            const auto fetched = prefetch.Advance();
            StateObject* object = prefetch.Holds(fetched, id) ? fetched.object : m_objectManager.GetObject(id);
            if (object == nullptr) {
                HL_THROW_MESSAGE("m_objectManager.GetObject(id)");
            }
            StoreInFullSnapshot(*object, nullptr);
            m_fullSnapshot->MarkCreated(id, false);
            step.CopyObject(*m_fullSnapshot, id);
            step.MarkCreated(id, true);
            scope.Advance(1);
        }
        result.created = ToIdSet(m_createdSinceCommit);
    }
    if (!m_destroyedSinceCommit.empty()) {
        utils::ProgressScope scope(m_destroyedSinceCommit.size());
        for (const auto& id : m_destroyedSinceCommit) {
            HL_ASSERT(!m_objectManager.GetObject(id));
            step.RecordDestruction(*m_fullSnapshot, id);
            m_fullSnapshot->MarkDestroyed(id, false);
            scope.Advance(1);
        }
        result.destroyed = ToIdSet(m_destroyedSinceCommit);
    }
    progress.Advance(1);
    CheckFullSnapshot(result, false);
    ClearPendingChanges();
    CompactFullSnapshot(result.destroyed.size());
    // The states before of changes changed back, and whatever else neither
    // node records, go as a merge drops them.
    step.GetParent()->Compact(true);
    step.Compact(true);
    step.SetName(message);
    progress.Advance(1);
    m_changed(result);
    return result;
}

boost::posix_time::ptime HistoryManager::GetCommitTime() const
{
    // Asked of the clock once: a step that changes every object of a
    // document would ask it for each.
    return m_changedSinceCommit.empty() ? boost::posix_time::ptime()
                                        : m_objectManager.GetStateManager().GetCurrentTime();
}

DiffStats::IdSet HistoryManager::StoreChangesAtEmptyStep(Snapshot& step)
{
    utils::ProgressScope scope(m_changedSinceCommit.size());
    const boost::posix_time::ptime now = GetCommitTime();
    // Each large container is gone through in a loop of its own, as in
    // Snapshot::RecordChanges.
    struct Change {
        const boost::uuids::uuid* id = nullptr;
        const PendingChange* change = nullptr;
        StateObject* object = nullptr;
        SnapshotObject* stored = nullptr;
        // Whether StoreValueChange stored it; otherwise StoreChange does.
        bool storedAsValue = false;
        // The state before, when that store changed the stored state.
        SnapshotObject* before = nullptr;
    };
    // Runs of many changes are worked on by several threads: finding the
    // objects only reads, and storing one reads it and its stored state and
    // writes only its new table and its stored object.
    const bool parallel = m_changedSinceCommit.size() >= MinimumParallelStores;
    const std::size_t threads = parallel ? utils::GetUsefulThreads(MaximumStoreThreads) : 1;
    std::vector<Change> changes;
    changes.reserve(m_changedSinceCommit.size());
    for (const auto& [id, change] : m_changedSinceCommit) {
        changes.push_back({&id, &change});
    }
    const std::size_t runs = (changes.size() + StoresPerRun - 1) / StoresPerRun;
    utils::RunInRuns(changes.size(), StoresPerRun, threads, [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            changes[i].object = m_objectManager.GetObject(*changes[i].id);
            HL_ASSERT(changes[i].object);
        }
        for (std::size_t i = from; i < to; ++i) {
            if (!changes[i].change->whole
                && (changes[i].change->single != nullptr || changes[i].change->HasFields())) {
                changes[i].stored = m_fullSnapshot->FindObject(*changes[i].id);
            }
        }
    });
    // The states before of each run, kept apart from the changes: they are
    // large, and each run makes (and the end unmakes) its own.
    std::vector<std::vector<std::optional<SnapshotObject>>> befores(runs);
    // The new states of a run of changes. The objects are far apart in
    // memory: what storing one reads is asked for a few objects ahead, in
    // stages.
    const auto storeRun = [&](std::size_t run, std::size_t from, std::size_t to, Snapshot& pool,
                              std::unique_ptr<ByteArena>& scratch) {
        befores[run].resize(to - from);
        constexpr std::size_t stageDistance = 4;
        const auto prefetch = [&](std::size_t at, int stage) {
            if (at < to && changes[at].stored != nullptr) {
                Snapshot::PrefetchDynamicStore(*changes[at].object, *changes[at].stored, stage);
            }
        };
        for (std::size_t i = from; i < to; ++i) {
            prefetch(i + 3 * stageDistance, 0);
            prefetch(i + 2 * stageDistance, 1);
            prefetch(i + stageDistance, 2);
            Change& change = changes[i];
            std::optional<SnapshotObject>& before = befores[run][i - from];
            change.storedAsValue = change.stored != nullptr
                && StoreValueChange(*change.object, *change.change, *change.stored, now, before, pool, scratch);
            change.before = before ? &*before : nullptr;
        }
    };
    utils::RunInRuns(changes.size(), StoresPerRun, threads, [&](std::size_t run, std::size_t from, std::size_t to) {
        if (!parallel) {
            storeRun(run, from, to, *m_fullSnapshot, m_storeScratch);
            return;
        }
        // Each through a scratch pool of its own.
        utils::ReserveThreadHeap((to - from) * StoreBytesPerChange);
        Snapshot pool(Snapshot::Tag {}, "scratch", nullptr, 1);
        std::unique_ptr<ByteArena> scratch;
        storeRun(run, from, to, pool, scratch);
    });
    // The ids reported of those stored here, and those the full snapshot
    // marks changed (it marks none it marks created), in containers of each
    // run's own, whose entries move into the marks without being made again.
    std::vector<DiffStats::IdSet> reported(runs);
    std::vector<Snapshot::IdSet> marked(runs);
    const Snapshot::IdSet& created = m_fullSnapshot->GetCreated();
    utils::RunInRuns(changes.size(), StoresPerRun, threads, [&](std::size_t run, std::size_t from, std::size_t to) {
        reported[run].reserve(to - from);
        for (std::size_t i = from; i < to; ++i) {
            if (changes[i].before != nullptr) {
                reported[run].insert(*changes[i].id);
            }
        }
        for (std::size_t i = from; i < to; ++i) {
            if (changes[i].before != nullptr && created.count(*changes[i].id) == 0) {
                marked[run].insert(*changes[i].id);
            }
        }
    });
    std::vector<Snapshot::ObjectChange> recorded;
    std::vector<const Change*> others;
    recorded.reserve(changes.size());
    for (Change& change : changes) {
        if (!change.storedAsValue) {
            others.push_back(&change);
        } else if (change.before != nullptr) {
            // The new state keeps every field id of the state before (see
            // StoreValueChange).
            recorded.push_back({change.stored, change.before, true});
        }
    }
    // At once: the progress is told for every step, and a step of a large
    // change costs less than the telling.
    scope.Advance(changes.size());
    // The full snapshot's marks and the ids reported are containers of their
    // own, filled beside the step's.
    DiffStats::IdSet changed;
    step.RecordChanges(*m_fullSnapshot, recorded,
        {[&] {
             for (Snapshot::IdSet& ids : marked) {
                 m_fullSnapshot->MarkChanged(ids);
             }
         },
            [&] {
                changed.reserve(recorded.size() + others.size());
                for (DiffStats::IdSet& ids : reported) {
                    changed.merge(ids);
                }
            }});
    for (const Change* change : others) {
        if (StoreChange(*change->id, *change->change, now)) {
            step.RecordChange(*m_fullSnapshot, *change->id);
            changed.insert(*change->id);
        }
    }
    // What is left of the states before (most were taken, the others let go
    // of their tables) is unmade on several threads as well.
    utils::RunInParallel(runs, threads, [&befores](std::size_t run) { befores[run].clear(); });
    return changed;
}

bool HistoryManager::StoreValueChange(StateObject& object, const PendingChange& change, SnapshotObject& stored,
    const boost::posix_time::ptime& now, std::optional<SnapshotObject>& before, Snapshot& pool,
    std::unique_ptr<ByteArena>& scratch)
{
    if (change.whole || (change.single == nullptr && !change.HasFields()) || !stored.HasSharedFields()) {
        return false;
    }
    std::shared_ptr<const SharedFieldTable> table;
    // A new static value keeps what a whole store gives, as StoreChangedInFullSnapshot keeps it.
    bool wholeStore = false;
    if (change.HasFields()) {
        table = pool.MakeStaticValueTable(object, change.GetFields(), stored, scratch);
        wholeStore = stored.IsWholeStore();
    } else {
        table = change.added ? pool.MakeDynamicEntryTable(object, *change.single, stored, scratch)
                             : pool.MakeDynamicValueTable(object, *change.single, stored, scratch);
    }
    if (!table) {
        return false;
    }
    before = Snapshot::ReplaceSharedObject(stored, object, std::move(table), wholeStore);
    if (before) {
        object.UpdateModificationTime(now);
        stored.SetModificationTime(GetStoredModificationTime(object));
    }
    // Otherwise changed and changed back: no change.
    return true;
}

bool HistoryManager::StoreChange(
    const boost::uuids::uuid& id, const PendingChange& change, const boost::posix_time::ptime& now)
{
    StateObject* object = m_objectManager.GetObject(id);
    HL_ASSERT(object);
    StoreChangedInFullSnapshot(*object, change);
    SnapshotObject& stored = m_fullSnapshot->GetObject(id);
    if (m_head->GetObject(id) == stored) {
        // Changed and changed back: no change.
        return false;
    }
    object->UpdateModificationTime(now);
    stored.SetModificationTime(GetStoredModificationTime(*object));
    m_fullSnapshot->MarkChanged(id, false);
    return true;
}

void HistoryManager::StoreInFullSnapshot(StateObject& object, const Snapshot* before)
{
    const boost::uuids::uuid& id = object.GetObjectId();
    // One look-up: at an open this runs for every object of the document.
    const SnapshotObject* previous = nullptr;
    if (before != nullptr) {
        const auto it = before->GetObjects().find(id);
        previous = it != before->GetObjects().end() ? &it->second : nullptr;
    }
    m_fullSnapshot->StoreSharedObject(object, previous, m_storeScratch);
}

void HistoryManager::StoreChangedInFullSnapshot(StateObject& object, const PendingChange& change)
{
    const boost::uuids::uuid& id = object.GetObjectId();
    // Everything but the dynamic properties is as the full snapshot stores
    // it (the head may keep fields of older states as well).
    const SnapshotObject& stored = m_fullSnapshot->GetObject(id);
    if (change.whole || !stored.HasSharedFields()) {
        m_head->MoveObject(*m_fullSnapshot, id);
        StoreInFullSnapshot(object, m_head);
        return;
    }
    if (change.HasFields()) {
        // A few static values, stored in place of those before; anything the
        // table cannot take stores the object whole.
        auto table = m_fullSnapshot->MakeStaticValueTable(object, change.GetFields(), stored, m_storeScratch);
        const bool wholeStore = stored.IsWholeStore();
        m_head->MoveObject(*m_fullSnapshot, id);
        if (table) {
            m_fullSnapshot->AddSharedObject(object, std::move(table), wholeStore);
        } else {
            StoreInFullSnapshot(object, m_head);
        }
        return;
    }
    if (change.single != nullptr) {
        // One value, stored in place of the one before, or one entry added.
        auto table = change.added
            ? m_fullSnapshot->MakeDynamicEntryTable(object, *change.single, stored, m_storeScratch)
            : m_fullSnapshot->MakeDynamicValueTable(object, *change.single, stored, m_storeScratch);
        if (table) {
            m_head->MoveObject(*m_fullSnapshot, id);
            m_fullSnapshot->AddSharedObject(object, std::move(table));
            return;
        }
    }
    const SnapshotObject previous(stored);
    m_head->MoveObject(*m_fullSnapshot, id);
    m_fullSnapshot->StoreSharedDynamicProperties(object, previous, m_storeScratch);
}

void HistoryManager::CheckFullSnapshot(const DiffStats& stats, bool checkStored) const
{
    // The full snapshot matched the objects before this commit; the commit
    // touched only these ids. A complete check walks every object and is
    // left to IsComplete.
    bool complete = m_fullSnapshot->GetObjects().size() == m_objectManager.GetObjects().size();
    if (checkStored) {
        for (const auto& id : stats.created) {
            complete = complete && m_fullSnapshot->HasObject(id) && m_objectManager.GetObject(id) != nullptr;
        }
        for (const auto& id : stats.changed) {
            complete = complete && m_fullSnapshot->HasObject(id) && m_objectManager.GetObject(id) != nullptr;
        }
    }
    for (const auto& id : stats.destroyed) {
        complete = complete && !m_fullSnapshot->HasObject(id) && m_objectManager.GetObject(id) == nullptr;
    }
    if (!complete) {
        HL_ASSERT(m_fullSnapshot->IsComplete(m_objectManager));
    }
}

void HistoryManager::CompactFullSnapshot(std::uint64_t destroyedObjects)
{
    // The full snapshot keeps a mark for every object destroyed since it was
    // made; repacking drops them.
    m_fullSnapshotDestroyed += destroyedObjects;
    if (m_fullSnapshotDestroyed < std::max<std::uint64_t>(MinimumDestroyedBeforeRepack, m_fullSnapshot->GetObjects().size())) {
        return;
    }
    OwnFullSnapshot();
    m_fullSnapshot->Repack();
    m_fullSnapshot->DeferLooseIds();
    m_fullSnapshotDestroyed = 0;
}

void HistoryManager::SetHead(Snapshot& snapshot)
{
    // A neighbour of the head is in its tree; only others need the walk to the root.
    const bool neighbour = m_head == nullptr || &snapshot == m_head || snapshot.GetParent() == m_head
        || m_head->GetParent() == &snapshot;
    if (!neighbour && &m_head->GetRoot() != &snapshot.GetRoot()) {
        HL_THROW_MESSAGE("!m_head || &m_head->GetRoot() == &snapshot.GetRoot()");
    }
    m_head = &snapshot;
}

void HistoryManager::Squash(Snapshot& ancestor, Snapshot& descendant)
{
    if (&ancestor == &descendant || descendant.GetParent() == nullptr) {
        return;
    }
    const std::vector<Snapshot*> path = FindPath(ancestor, descendant);
    if (std::find(path.begin(), path.end(), m_head) != path.end()) {
        SetHead(ancestor);
    }
    for (Snapshot* node : path) {
        if (node != &ancestor) {
            SeparateRecreatedObjects(ancestor, *node);
            ancestor.MergeChild(*node);
        }
    }
}

DiffStats HistoryManager::TakePendingChanges()
{
    DiffStats result(ToIdSet(m_createdSinceCommit), ToIdSet(m_destroyedSinceCommit), ToIdSet(m_changedSinceCommit));
    ClearPendingChanges();
    return result;
}

void HistoryManager::ClearPendingChanges() noexcept
{
    m_lastCreated.reset();
    // A set keeps the slots it once grew to, and clearing or copying it
    // walks all of them: after an open, every later commit would pay for
    // the whole document. Large sets are given up instead.
    const auto clear = [this](auto& pending) {
        if (pending.bucket_count() > MaximumKeptBuckets) {
            std::decay_t<decltype(pending)>(&m_pendingIdPool).swap(pending);
        } else {
            pending.clear();
        }
    };
    clear(m_createdSinceCommit);
    clear(m_destroyedSinceCommit);
    m_changedSinceCommit.Clear();
}

void HistoryManager::DestroyLiveObjectsFor(const Snapshot& source)
{
    // The head and its neighbours are nodes of the history (see SetHead).
    const bool nearHead = &source == m_head || source.GetParent() == m_head || m_head->GetParent() == &source;
    if (!nearHead && &source.GetRoot() != m_initial.get()) {
        m_objectManager.DestroyAllObjects();
    }
}

void HistoryManager::RestoreFromSource(Snapshot& source, const DiffStats::IdSet* ids, const Snapshot* live)
{
    TransactionRuleSuspension suspend(m_objectManager.GetStateManager().GetTransactionManager());
    if (ids != nullptr) {
        // Room for the objects the move takes away or brings back, which
        // report one by one: a step that made thousands would otherwise
        // grow the sets through every size on its way.
        std::size_t destroyed = 0;
        std::size_t created = 0;
        for (const auto& id : *ids) {
            destroyed += source.GetDestroyed().count(id);
            created += source.GetCreated().count(id);
        }
        ReserveHashRoom(m_destroyedSinceCommit, destroyed);
        ReserveHashRoom(m_createdSinceCommit, created);
        // The others change, each with an entry of its own.
        m_changedSinceCommit.Reserve(ids->size() - std::min(ids->size(), destroyed + created));
        source.RestoreAndValidateObjects(m_objectManager, *ids, live);
        return;
    }
    DestroyLiveObjectsFor(source);
    if (source.GetParent() == nullptr) {
        // A whole stored state, such as a file just read: room for all of it.
        ReserveHashRoom(m_createdSinceCommit, source.GetObjects().size());
    } else {
        ReserveHashRoom(m_createdSinceCommit, source.GetCreated().size());
        ReserveHashRoom(m_destroyedSinceCommit, source.GetDestroyed().size());
        m_changedSinceCommit.Reserve(source.GetChanged().size());
    }
    source.RestoreAndValidateObjects(m_objectManager, m_rootClassId, live);
}

namespace {

// The ids whose state may differ between a node and its parent: those the
// node records. Moving from the node to its parent needs to touch no other.
DiffStats::IdSet GetRecordedIds(const Snapshot& node)
{
    DiffStats::IdSet ids(node.GetCreated());
    ids.insert(node.GetChanged().begin(), node.GetChanged().end());
    ids.insert(node.GetDestroyed().begin(), node.GetDestroyed().end());
    return ids;
}

} // namespace

void HistoryManager::RefreshFullSnapshot(
    const DiffStats& touched, const Snapshot* source, const PendingChanges* changes, const Snapshot* restoredOver)
{
    // Stored afresh from the live objects rather than copied from the node:
    // a node merged from several steps may keep element fields that the
    // objects no longer have.
    if (!touched.created.empty() || !touched.changed.empty() || !touched.destroyed.empty()) {
        OwnFullSnapshot();
    }
    m_fullSnapshot->ReserveDestroyed(touched.destroyed.size());
    m_fullSnapshot->ReserveObjects(touched.created.size());
    for (const auto& id : touched.destroyed) {
        m_fullSnapshot->RemoveObject(id);
        m_fullSnapshot->MarkDestroyed(id, false);
    }
    // The state stored before, kept aside while the object is stored again:
    // the new state shares the fields that stayed.
    Snapshot before(Snapshot::Tag {}, "before", nullptr, 1);
    // The restores noted name states of the full snapshot the restore ran
    // against: while it is still the one held (no reader made the history
    // take a copy), they are its own.
    const bool restoresNoted = changes != nullptr && source != nullptr && restoredOver == m_fullSnapshot.get();
    // What the restore gave an object from a whole store, and nothing
    // changed since, stores as that store: it is taken as it is.
    // noted tells whether it went in place of the state the restore noted.
    auto restoredAsStored = [this, source, restoresNoted](const boost::uuids::uuid& id, const StateObject& object,
                                const RestoredFrom* from, bool& noted) {
        if (source == nullptr || m_reportedOtherwise.count(id) != 0) {
            return false;
        }
        noted = restoresNoted && from != nullptr;
        const SnapshotObject* sourceState = noted ? from->stored : nullptr;
        if (sourceState == nullptr) {
            const auto it = source->GetObjects().find(id);
            if (it == source->GetObjects().end()) {
                return false;
            }
            sourceState = &it->second;
        }
        // A state merged from a whole store and fields of an earlier state
        // (the elements of a list that shrank) restores that whole store.
        const std::optional<SnapshotObject> whole
            = sourceState->IsWholeStore() ? std::nullopt : sourceState->FindWholeStore();
        const SnapshotObject& restored = whole ? *whole : *sourceState;
        if (!restored.IsWholeStore() || restored.GetClassId() != object.GetClassId()
            || restored.GetVersion() != object.GetClassVersion()
            || restored.GetCreationTime() != object.GetCreationTime()
            || restored.GetModificationTime() != GetStoredModificationTime(object)) {
            return false;
        }
        // The full snapshot's own state (see restoresNoted), found by the restore.
        SnapshotObject* current = noted ? const_cast<SnapshotObject*>(from->live) : m_fullSnapshot->FindObject(id);
        if (current != nullptr && restored.HasSharedFields()) {
            // The copy CopyObject would make, in place: the same table named
            // again, the id neither looked up nor filed anew.
            *current = restored;
            return true;
        }
        noted = false;
        if (whole) {
            return false; // stored from the live object
        }
        if (current != nullptr) {
            m_fullSnapshot->RemoveObject(id);
        }
        m_fullSnapshot->CopyObject(*source, id);
        return true;
    };
    // True when the object went in place of the state the restore noted,
    // which is known to be stored then.
    auto store = [this, &before, &restoredAsStored, restoresNoted](
                     const boost::uuids::uuid& id, const RestoredFrom* from = nullptr) {
        // The object a restore noted is live: a destroyed one's change is
        // no longer pending.
        StateObject* object = restoresNoted && from != nullptr ? from->object : m_objectManager.GetObject(id);
        HL_ASSERT(object);
        bool noted = false;
        if (restoredAsStored(id, *object, from, noted)) {
            return noted;
        }
        const bool stored = m_fullSnapshot->HasObject(id);
        if (stored) {
            before.MoveObject(*m_fullSnapshot, id);
        }
        StoreInFullSnapshot(*object, stored ? &before : nullptr);
        if (stored) {
            before.RemoveObject(id);
        }
        return false;
    };
    for (const auto& id : touched.created) {
        store(id);
        m_fullSnapshot->MarkCreated(id, false);
    }
    if (changes != nullptr) {
        // The same ids, each with the restore noted of it.
        changes->ForEachWithRestored(
            [&](const boost::uuids::uuid& id, const PendingChange&, const RestoredFrom* restored) {
                if (store(id, restored)) {
                    m_fullSnapshot->MarkStoredChanged(id);
                } else {
                    m_fullSnapshot->MarkChanged(id, false);
                }
            });
    } else {
        for (const auto& id : touched.changed) {
            store(id);
            m_fullSnapshot->MarkChanged(id, false);
        }
    }
    // Each created and changed id was found live and stored just now
    // (marking it asserts that it is stored).
    CheckFullSnapshot(touched, false);
    CompactFullSnapshot(touched.destroyed.size());
}

DiffStats HistoryManager::RestoreHead(bool fromFull)
{
    DiffStats result = RestoreHead(fromFull, nullptr);
    DiffStats::IdSet restored = result.created;
    restored.insert(result.destroyed.begin(), result.destroyed.end());
    restored.insert(result.changed.begin(), result.changed.end());
    m_restored(restored);
    return result;
}

DiffStats HistoryManager::RestoreHead(bool fromFull, const DiffStats::IdSet* ids)
{
    // The full snapshot describes the head's state already: both are made
    // at every commit and every move of the head.
    if (fromFull) {
        OwnFullSnapshot(); // a restore keeps its scratch state in the source
    }
    Snapshot& source = fromFull ? *m_fullSnapshot : *m_head;
    RestoreFromSource(source, ids);
    DiffStats result = TakePendingChanges();
    RefreshFullSnapshot(result);
    return result;
}

DiffStats HistoryManager::MoveHead(Snapshot& target)
{
    // Going up, only what the head recorded differs from its parent; the
    // parent's own records may name every object of the document.
    const bool up = m_head->GetParent() == &target;
    const DiffStats::IdSet ids = up ? GetRecordedIds(*m_head) : DiffStats::IdSet();
    // Restore first and move the head only when that worked: a failing
    // restore puts the objects back as they were at the head.
    struct Watch {
        HistoryManager& history;
        explicit Watch(HistoryManager& watched)
            : history(watched)
        {
            history.m_reportedOtherwise.clear();
            history.m_watchingRestore = true;
        }
        ~Watch() { history.m_watchingRestore = false; }
    };
    // The full snapshot the restore compares with, whose states it notes.
    const Snapshot* restoredOver = m_fullSnapshot.get();
    try {
        const Watch watch(*this);
        // With no change pending, the full snapshot holds the head's state,
        // the live one.
        RestoreFromSource(target, up ? &ids : nullptr, restoredOver);
    } catch (const std::exception& error) {
        HL_LOG(error) << "Restoring \"" << target.GetName() << "\" failed: " << error.what();
        try {
            ResetPendingChanges();
        } catch (const std::exception& resetError) {
            HL_LOG(error) << "Putting the objects back failed: " << resetError.what();
            DiffStats::IdSet touched;
            CollectPendingIds(touched);
            ClearPendingChanges();
            m_restored(touched);
        }
        throw;
    }
    SetHead(target);
    // The changes are taken out before the refresh, as TakePendingChanges
    // does, but kept to the end of it for the restores they note.
    PendingChanges changes = std::move(m_changedSinceCommit);
    DiffStats result(ToIdSet(m_createdSinceCommit), ToIdSet(m_destroyedSinceCommit), ToIdSet(changes));
    ClearPendingChanges();
    RefreshFullSnapshot(result, &target, &changes, restoredOver);
    if (m_changedSinceCommit.empty()) {
        // Their room is kept as a commit keeps it.
        changes.Clear();
        m_changedSinceCommit = std::move(changes);
    }
    DiffStats::IdSet().swap(m_reportedOtherwise);
    return result;
}

DiffStats HistoryManager::Undo()
{
    if (IsChangesPending() || m_head->GetParent() == nullptr) {
        HL_THROW_MESSAGE("can't undo");
    }
    if (m_logging) {
        HL_LOG(info) << "Undo: " << m_head->GetName();
    }
    DiffStats result = MoveHead(*m_head->GetParent());
    m_changed(result);
    return result;
}

DiffStats HistoryManager::Redo()
{
    if (IsChangesPending() || m_head->GetChildren().empty()) {
        HL_THROW_MESSAGE("can't redo");
    }
    Snapshot& child = *m_head->GetChildren().back();
    if (m_logging) {
        HL_LOG(info) << "Redo: " << child.GetName();
    }
    DiffStats result = MoveHead(child);
    m_changed(result);
    return result;
}

bool HistoryManager::CanUndo() const noexcept
{
    return !IsChangesPending() && m_head->GetParent() != nullptr;
}

bool HistoryManager::CanRedo() const noexcept
{
    return !IsChangesPending() && !m_head->GetChildren().empty();
}

void HistoryManager::ResetPendingChanges()
{
    struct Resetting {
        bool& flag;
        ~Resetting() { flag = false; }
    } resetting {m_resetting};
    m_resetting = true;
    TransactionRuleSuspension suspend(m_objectManager.GetStateManager().GetTransactionManager());
    const DiffStats::IdSet created = ToIdSet(m_createdSinceCommit);
    DiffStats::IdSet touched = created;
    for (const auto& entry : m_changedSinceCommit) {
        touched.insert(entry.first);
    }
    touched.insert(m_destroyedSinceCommit.begin(), m_destroyedSinceCommit.end());
    std::vector<StateObject*> createdObjects;
    createdObjects.reserve(created.size());
    for (const auto& id : created) {
        StateObject* object = m_objectManager.GetObject(id);
        HL_ASSERT(object);
        createdObjects.push_back(object);
    }
    // Taken apart together: a task made in the transaction must not roll up
    // into a sum task made with it and destroyed a moment before.
    m_objectManager.DestroyObjects(createdObjects);
    if (!m_fullSnapshot->IsEmpty()) {
        for (const auto& [id, change] : m_changedSinceCommit) {
            m_head->CopyObject(*m_fullSnapshot, id);
            m_head->MarkChanged(id, false);
        }
        for (const auto& id : m_destroyedSinceCommit) {
            m_head->CopyObject(*m_fullSnapshot, id);
            m_head->MarkCreated(id, false);
        }
        // Destroyed and made again under the id: the old object comes back.
        for (const auto& id : created) {
            if (m_fullSnapshot->HasObject(id)) {
                m_head->CopyObject(*m_fullSnapshot, id);
                m_head->MarkCreated(id, false);
            }
        }
    }
    const DiffStats restored = RestoreHead(false, &touched);
    touched.insert(restored.created.begin(), restored.created.end());
    touched.insert(restored.destroyed.begin(), restored.destroyed.end());
    touched.insert(restored.changed.begin(), restored.changed.end());
    m_restored(touched);
}

void HistoryManager::Load(Snapshot& snapshot)
{
    utils::ProgressScope progress(2);
    RestoreFromSource(snapshot);
    progress.Advance(1);
    // The stored state of an object just made from the file is mostly the
    // state read: the read fields become shared tables in place, and the
    // commit takes them rather than copies wherever they are equal.
    snapshot.SharePool();
    struct LoadedState {
        const Snapshot*& loaded;
        ~LoadedState() { loaded = nullptr; }
    } loaded {m_loaded};
    m_loaded = &snapshot;
    // Every object goes into the full snapshot and is marked created there
    // at once: filed as loose in between, each would only be taken out again.
    m_fullSnapshot->DeferLooseIds();
    Commit("initial", CommitFlags(CommitFlag::AllowEmpty) | CommitFlag::Amend);
}

void HistoryManager::Restore(Snapshot& snapshot)
{
    RestoreFromSource(snapshot);
}

} // namespace hl::serialization
