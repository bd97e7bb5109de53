// The members of Snapshot that join stored state with live state objects:
// storing, clearing, restoring and validating them.

#include "serialization/Snapshot.h"
#include "serialization/SnapshotRestoreScratch.h"

#include "serialization/HistoryManager.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StateObject.h"
#include "serialization/StatePrefetch.h"
#include "serialization/StoredFieldComparison.h"
#include "serialization/StringConversion.h"
#include "serialization/UuidHash.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {

namespace {

[[noreturn]] void ThrowUnknownClass(const SnapshotObject& stored)
{
    HL_THROW_MESSAGE("unknown class id: " + FormatUuid(stored.GetClassId()) + " (object "
        + FormatUuid(stored.GetObjectId()) + ")");
}

// How many objects ahead a restore asks the processor for what it will
// read: restoring a whole document visits its objects in the order they
// reference each other, nowhere near the order they lie in memory.
constexpr std::size_t PrefetchAhead = 12;

// An object to validate: its id, the live object found under it when the
// order was made, and its stored state.
struct ValidationEntry {
    boost::uuids::uuid id;
    StateObject* object;
    SnapshotObject* stored;
};

// The objects of the ids a restore reached (with their stored states) that
// the manager holds, in validation order: each after everything it
// references and before everything depending on it; each with its stored
// state.
template <class Scratch>
std::vector<ValidationEntry> GetValidationOrder(const Scratch& scratch, const ObjectManager& objectManager)
{
    const auto& ids = scratch.passed;
    const bool reachedStayed = scratch.removalsNoted && objectManager.GetRemovalCount() == scratch.removals;
    std::vector<StateObject*> vertices;
    std::vector<SnapshotObject*> stored;
    vertices.reserve(ids.size());
    stored.reserve(ids.size());
    for (const auto& [id, state] : ids) {
        if (state.inPlace) {
            continue; // as valid as it was
        }
        if (StateObject* object = reachedStayed && state.object != nullptr ? state.object : objectManager.GetObject(id)) {
            vertices.push_back(object);
            stored.push_back(state.stored);
        }
    }
    // The vertex of each object, by address: one sorted list rather than a
    // node per object (a whole document passes here at an open). Every id
    // names another object.
    std::vector<std::pair<const StateObject*, std::size_t>> indices;
    indices.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        indices.emplace_back(vertices[i], i);
    }
    const std::less<const StateObject*> before;
    std::sort(indices.begin(), indices.end(),
        [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
    const auto findVertex = [&indices, &before](const StateObject* object) -> const std::size_t* {
        const auto it = std::lower_bound(indices.begin(), indices.end(), object,
            [&before](const auto& entry, const StateObject* key) { return before(entry.first, key); });
        return it != indices.end() && it->first == object ? &it->second : nullptr;
    };

    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
    Graph graph(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (i + PrefetchAhead < vertices.size()) {
            PrefetchObjectBody(vertices[i + PrefetchAhead]);
        }
        for (const StateObject* referenced : vertices[i]->GetReferencedObjects()) {
            if (const std::size_t* index = findVertex(referenced)) {
                boost::add_edge(i, *index, graph);
            }
        }
        for (const StateObject* dependent : vertices[i]->GetDependentObjects()) {
            if (const std::size_t* index = findVertex(dependent)) {
                boost::add_edge(*index, i, graph);
            }
        }
    }

    // Depth-first finishing order: referenced objects first. A cycle raises
    // not_a_dag ("The graph must be a DAG.").
    std::vector<std::size_t> order;
    order.reserve(vertices.size());
    boost::topological_sort(graph, std::back_inserter(order));

    std::vector<ValidationEntry> result;
    result.reserve(order.size());
    for (const std::size_t index : order) {
        result.push_back({vertices[index]->GetObjectId(), vertices[index], stored[index]});
    }
    return result;
}

// What restoring a queued object reads, asked a few objects ahead in the
// three stages of StatePrefetch.h.
template <class Queued>
void PrefetchQueued(const std::vector<Queued>& queue, std::size_t next) noexcept
{
    const auto at = [&queue](std::size_t index) { return index < queue.size() ? &queue[index] : nullptr; };
    if (const Queued* far = at(next + PrefetchAhead)) {
        PrefetchObjectHeads(far->object, far->stored);
    }
    if (const Queued* middle = at(next + PrefetchAhead / 2)) {
        PrefetchObjectLists(middle->object, middle->stored);
    }
    if (const Queued* near = at(next + PrefetchAhead / 4)) {
        PrefetchObjectMembers(near->object, near->stored);
    }
}

// How far the room made for an object's fields may exceed one per property.
constexpr std::size_t maxFieldHintExcess = 32;

// The number of fields the last object of each class was stored with;
// objects of one class mostly store as many.
std::size_t& GetFieldCountHint(const boost::uuids::uuid& classId)
{
    thread_local std::unordered_map<boost::uuids::uuid, std::size_t, UuidHash> hints;
    return hints[classId];
}

} // namespace

boost::posix_time::ptime GetStoredModificationTime(const StateObject& object)
{
    const auto& creationTime = object.GetCreationTime();
    const auto& modificationTime = object.GetModificationTime();
    if (modificationTime.is_special() || creationTime.is_special() || modificationTime < creationTime) {
        return creationTime;
    }
    return modificationTime;
}

void Snapshot::StoreObject(StateObject& object)
{
    StoreObjectAgainst(object, nullptr);
}

bool Snapshot::StoreObjectAgainst(StateObject& object, const SnapshotObject* previous)
{
    const boost::uuids::uuid id = object.GetObjectId();
    if (HasObject(id)) {
        return false;
    }
    SnapshotObject& stored = AddObject(object.GetClassId(), id, object.GetClassVersion(), object.GetCreationTime(),
        GetStoredModificationTime(object));
    std::size_t& hint = GetFieldCountHint(stored.GetClassId());
    // Only a table no other stored object names yet (a state just read) is
    // compared while storing, as ShareObject looks at it whole first.
    std::optional<StoredFieldComparison> comparison;
    if (previous != nullptr && previous->m_recordsShared && previous->m_shared.use_count() == 1
        && IsSameObject(*previous, stored)) {
        comparison.emplace(*previous->m_shared);
    } else {
        // Room for the fields at once: as many as the last object of the
        // class had, or one per property; an object far off that mark gives
        // back the room it does not use.
        const std::size_t properties = object.GetProperties().size() + 1;
        stored.ReserveFields(hint != 0 ? std::min(hint, properties + maxFieldHintExcess) : properties);
    }
    try {
        Memento memento(Memento::AccessToken {}, *this, stored, Memento::STORE, nullptr);
        if (comparison) {
            memento.CompareWith(Memento::AccessToken {}, *comparison);
        }
        if (previous != nullptr && previous->m_recordsShared && IsSameObject(*previous, stored)) {
            memento.StoreAgainst(Memento::AccessToken {}, *previous);
        }
        object.ManageState(memento);
        if (comparison && comparison->KeepsEverything()) {
            hint = comparison->GetMatched().size();
            TakeEarlierTable(stored, *previous, comparison->GetMatched());
            stored.m_wholeStore = true;
            return true;
        }
        if (comparison) {
            // Fewer fields than the earlier state: those matched are written.
            comparison->Diverge(*this, stored);
        }
        hint = stored.GetFieldCount();
        if (stored.m_fields.capacity() > hint + maxFieldHintExcess) {
            stored.m_fields.shrink_to_fit();
        }
        stored.m_wholeStore = true;
    } catch (...) {
        // No half-stored object stays behind.
        RemoveObject(id);
        throw;
    }
    return false;
}

void Snapshot::ClearObject(StateObject& object)
{
    SnapshotObject scratch(object.GetClassId(), object.GetObjectId(), object.GetClassVersion(),
        object.GetCreationTime(), GetStoredModificationTime(object));
    Memento memento(Memento::AccessToken {}, *this, scratch, Memento::CLEAR, nullptr);
    object.ManageState(memento);
}

StateObject* Snapshot::QueueRestoreObject(const boost::uuids::uuid& objectId, ObjectManager& objectManager)
{
    return QueueRestoreObject(objectId, objectManager, std::nullopt);
}

StateObject* Snapshot::QueueRestoreObject(
    const boost::uuids::uuid& objectId, ObjectManager& objectManager, std::optional<SnapshotObject*> known)
{
    RestoreScratch& scratch = GetRestoreScratch();
    if (!scratch.removalsNoted) {
        scratch.removals = objectManager.GetRemovalCount();
        scratch.additions = objectManager.GetAdditionCount();
        scratch.startedEmpty = objectManager.GetObjects().empty();
        scratch.removalsNoted = true;
    }
    // Most references name an object reached before: it is live and queued
    // already, and nothing more is looked up for it.
    const auto [passed, first] = scratch.passed.try_emplace(objectId);
    if (!first && passed->second.object != nullptr && objectManager.GetRemovalCount() == scratch.removals) {
        return passed->second.object;
    }
    // At an open, the first reference to an object finds none live under
    // its id without asking.
    const bool noneUnreached = scratch.startedEmpty
        && objectManager.GetAdditionCount() - scratch.additions == scratch.made;
    StateObject* object = first && noneUnreached ? nullptr : objectManager.GetObject(objectId);
    if (!first && object != nullptr) {
        return object;
    }
    SnapshotObject* stored = nullptr;
    if (known) {
        stored = *known;
    } else if (!first) {
        // Looked up at the first pass; restoring adds and removes no stored
        // object.
        stored = passed->second.stored;
    } else if (object != nullptr && scratch.only != nullptr && scratch.only->count(objectId) == 0) {
        // Left as it is: neither restored nor validated.
    } else if (scratch.storedIndexed) {
        stored = scratch.stored.Find(objectId);
    } else if (const auto it = m_objects.find(objectId); it != m_objects.end()) {
        stored = &it->second;
    }
    passed->second.stored = stored;
    bool created = false;
    try {
        if (first && object != nullptr && stored != nullptr && stored->GetClassId() != object->GetClassId()) {
            // The id was taken over by an object of another class since this
            // state was stored: the stored object comes back in its own class.
            objectManager.DestroyObject(*object);
            object = nullptr;
        }
        if (object == nullptr && stored != nullptr) {
            const ObjectFactory& factory = ObjectFactory::GetInstance();
            if (!factory.IsRegistered(stored->GetClassId())) {
                // Dropping the object would lose it at the next save.
                ThrowUnknownClass(*stored);
            }
            if (factory.GetClassVersion(stored->GetClassId()) < stored->GetVersion()) {
                HL_THROW_MESSAGE("class version too new");
            }
            const HistoryManager::RestoredCreation creation(
                objectManager.GetStateManager().GetHistoryManager(), objectId);
            object = objectManager.CreateObject(stored->GetClassId(), objectId);
            created = object != nullptr;
            scratch.made += created ? 1 : 0;
        }
    } catch (...) {
        // Not reached after all: a later reference tries again.
        if (first) {
            scratch.passed.erase(objectId);
        }
        throw;
    }
    passed->second.object = object;
    if (first && object != nullptr) {
        scratch.queue.push_back({object, stored, created, &passed->second});
    }
    return object;
}

void Snapshot::ValidateObject(StateObject& object, SnapshotObject& stored, ObjectManager& objectManager)
{
    // Once per restore: the validation order names every object once.
    Memento memento(Memento::AccessToken {}, *this, stored, Memento::VALIDATE, &objectManager);
    object.ManageState(memento);
    object.RestoreSubjects();
    object.MarkCreated();
}

void Snapshot::RestoreAndValidateObjects(
    ObjectManager& objectManager, const boost::uuids::uuid& rootClassId, const Snapshot* live)
{
    utils::ProgressScope progress(2);
    ReleaseRestoreScratch();
    const ObjectFactory& factory = ObjectFactory::GetInstance();

    // The root object of a complete stored state, found on the walk below.
    boost::uuids::uuid rootObjectId {};
    if (m_parent == nullptr) {
        // A complete stored state, as read from a file: refuse objects of
        // classes this program does not know rather than drop them. Reached
        // from its root, each object is looked up by id: the walk files them
        // for that too.
        const bool fromRoot = !rootClassId.is_nil();
        RestoreScratch& scratch = GetRestoreScratch();
        if (fromRoot) {
            scratch.stored.Reserve(m_objects.size());
        }
        for (auto& entry : m_objects) {
            if (!factory.IsRegistered(entry.second.GetClassId())) {
                ThrowUnknownClass(entry.second);
            }
            if (fromRoot) {
                scratch.stored.Insert(entry.first, &entry.second);
                if (entry.second.GetClassId() == rootClassId) {
                    HL_ASSERT(rootObjectId.is_nil());
                    rootObjectId = entry.first;
                }
            }
        }
        scratch.storedIndexed = fromRoot;
    }

    for (const auto& o : m_destroyed) {
        HL_ASSERT(m_changed.find(o) == m_changed.end() && m_created.find(o) == m_created.end());
        if (StateObject* object = objectManager.GetObject(o)) {
            objectManager.DestroyObject(*object);
        }
    }

    if (m_parent != nullptr) {
        for (const auto& o : m_created) {
            HL_ASSERT(m_destroyed.find(o) == m_destroyed.end());
            QueueRestoreObject(o, objectManager);
        }
        for (const auto& o : m_changed) {
            HL_ASSERT(m_destroyed.find(o) == m_destroyed.end());
            QueueRestoreObject(o, objectManager);
        }
    } else if (rootClassId.is_nil()) {
        objectManager.Reserve(m_objects.size());
        GetRestoreScratch().passed.reserve(m_objects.size());
        for (auto& entry : m_objects) {
            QueueRestoreObject(entry.first, objectManager, &entry.second);
        }
    } else {
        if (!rootObjectId.is_nil()) {
            QueueRestoreObject(rootObjectId, objectManager);
        }
    }

    RestoreQueuedObjectsAndValidate(objectManager, m_parent == nullptr, live);
    progress.Advance(1);
}

void Snapshot::RestoreAndValidateObjects(ObjectManager& objectManager, const IdSet& ids, const Snapshot* live)
{
    utils::ProgressScope progress(2);
    ReleaseRestoreScratch();
    for (const auto& o : ids) {
        if (m_destroyed.count(o) != 0) {
            if (StateObject* object = objectManager.GetObject(o)) {
                objectManager.DestroyObject(*object);
            }
        }
    }
    GetRestoreScratch().only = &ids;
    for (const auto& o : ids) {
        // Found once: the id is one of those restored.
        if (m_destroyed.count(o) == 0) {
            if (SnapshotObject* stored = FindObject(o)) {
                QueueRestoreObject(o, objectManager, stored);
            }
        }
    }
    RestoreQueuedObjectsAndValidate(objectManager, false, live);
    progress.Advance(1);
}

namespace {

// The field ids (elements under their container's id) in which two stored
// states of one object differ.
void FindDifferingFieldIds(
    const SnapshotObject& stored, const SnapshotObject& live, std::vector<std::string_view>& differing)
{
    differing.clear();
    auto add = [&differing](std::string_view id) {
        id = id.substr(0, id.find('['));
        if (std::find(differing.begin(), differing.end(), id) == differing.end()) {
            differing.push_back(id);
        }
    };
    const auto sameId = [](const std::string& id, const SnapshotField& field, const SnapshotField& other) {
        return &other == &field || &other.GetId() == &id || other.GetId() == id;
    };
    // Both are mostly stores of one object, whose fields stand in the same
    // order and, where they kept their values, are the same records: they
    // are walked side by side, and only a field out of step is looked up.
    // Where one state holds a run of fields the other lacks (the elements of
    // a list that grew or shrank, such as a task's children or hauls), the
    // walk steps over the run and goes on in step behind it.
    auto liveIt = live.begin();
    const auto liveEnd = live.end();
    // Live fields walked past so far, each known to be stored as well or
    // checked: when that is all of them, no live field is left to look for.
    std::size_t liveAccounted = 0;
    // Searches ahead for a field out of step stop once they read as many
    // fields as the live state holds, so that fields in another order cost
    // no more than looking each of them up.
    std::size_t searchLeft = live.GetFieldCount();
    for (const auto& [id, field] : stored) {
        const SnapshotField* other = nullptr;
        if (liveIt != liveEnd && sameId(id, field, (*liveIt).second)) {
            other = &(*liveIt).second;
            ++liveIt;
            ++liveAccounted;
        } else {
            other = live.GetField(id);
            if (other != nullptr && liveIt != liveEnd) {
                // The live state may hold a run of fields before this one
                // that the stored state lacks: step over it, noting those
                // fields as it goes.
                auto ahead = liveIt;
                std::size_t run = 0;
                while (ahead != liveEnd && &(*ahead).second != other && searchLeft > 0) {
                    ++ahead;
                    ++run;
                    --searchLeft;
                }
                if (ahead != liveEnd && &(*ahead).second == other) {
                    for (; liveIt != ahead; ++liveIt) {
                        const auto& [liveId, liveField] = *liveIt;
                        static_cast<void>(liveField);
                        if (stored.GetField(liveId) == nullptr) {
                            add(liveId);
                        }
                    }
                    liveAccounted += run + 1;
                    ++liveIt;
                }
            }
        }
        if (other != &field && (other == nullptr || !(*other == field))) {
            add(id);
        }
    }
    if (liveAccounted == live.GetFieldCount()) {
        // Every live field was met in the walk.
        return;
    }
    for (const auto& [id, field] : live) {
        static_cast<void>(field);
        if (stored.GetField(id) == nullptr) {
            add(id);
        }
    }
}

// The static properties of the differing fields when the object restores
// every one of them in place (StateObject::IsRestoredInPlace); false, with
// none noted, when any field is another or nothing differs.
bool FindPropertiesRestoredInPlace(const StateObject& object, const PropertyTable& properties,
    const std::vector<std::string_view>& differing, std::vector<Property*>& found)
{
    found.clear();
    for (const std::string_view id : differing) {
        Property* property = object.IsRestoredInPlace(id) ? properties.Find(id) : nullptr;
        if (property == nullptr || property->IsDynamic() || property->GetFieldId() != id) {
            found.clear();
            return false;
        }
        found.push_back(property);
    }
    return !found.empty();
}

} // namespace

void Snapshot::RestoreInPlace(StateObject& object, const std::vector<Property*>& properties, Memento& memento)
{
    // As a whole restore sets them; the connections and the dynamic
    // properties stay, nothing they follow changed.
    const SnapshotObject& stored = memento.GetSnapshotObject();
    object.m_creationTime = stored.GetCreationTime();
    object.m_modificationTime = stored.GetModificationTime();
    if (object.m_creationTime.is_special()) {
        object.m_creationTime = object.m_manager.GetCurrentTime();
    }
    for (Property* property : properties) {
        property->Restore(memento, std::string());
    }
}

void Snapshot::RestoreQueuedObjectsAndValidate(ObjectManager& objectManager, bool wholeState, const Snapshot* live)
{
    HistoryManager& history = objectManager.GetStateManager().GetHistoryManager();
    {
        utils::ProgressScope scope(m_objects.size());
        RestoreScratch& scratch = GetRestoreScratch();
        std::vector<std::string_view> differing;
        std::vector<Property*> inPlace;
        // The live state of each queued object, looked up for all those
        // queued at once: one look-up after the other in a loop of its own
        // overlap, where each in turn would wait on its own. The live
        // snapshot gains and loses no object while this restores.
        std::vector<const SnapshotObject*> liveStates;
        const auto lookUpLive = [&] {
            liveStates.reserve(scratch.queue.size());
            for (std::size_t i = liveStates.size(); i < scratch.queue.size(); ++i) {
                const RestoreScratch::Queued& queued = scratch.queue[i];
                const SnapshotObject* state = nullptr;
                if (live != nullptr && queued.stored != nullptr && !queued.created) {
                    if (const auto it = live->m_objects.find(queued.stored->GetObjectId()); it != live->m_objects.end()) {
                        state = &it->second;
                    }
                }
                liveStates.push_back(state);
            }
        };
        while (scratch.next < scratch.queue.size()) {
            if (liveStates.size() < scratch.queue.size() && liveStates.size() <= scratch.next + PrefetchAhead) {
                lookUpLive();
            }
            PrefetchQueued(scratch.queue, scratch.next);
            if (scratch.next + PrefetchAhead / 2 < liveStates.size()) {
                if (const SnapshotObject* ahead = liveStates[scratch.next + PrefetchAhead / 2]) {
                    ahead->PrefetchFieldList();
                }
            }
            const SnapshotObject* liveState = liveStates[scratch.next];
            // Restoring reads the stored objects and adds or removes none.
            const auto [object, stored, created, passed] = scratch.queue[scratch.next++];
            if (stored == nullptr) {
                continue;
            }
            Memento memento(Memento::AccessToken {}, *this, *stored, Memento::RESTORE, &objectManager);
            if (live != nullptr && !created) {
                if (liveState != nullptr && liveState->GetClassId() == stored->GetClassId()
                    && liveState->GetVersion() == stored->GetVersion()) {
                    FindDifferingFieldIds(*stored, *liveState, differing);
                    memento.RestoreOnly(Memento::AccessToken {}, differing);
                    // Every object this restore changes is queued by itself, not
                    // only reached through the references of others.
                    if (!wholeState) {
                        memento.RestoreAgainst(Memento::AccessToken {}, *liveState);
                    }
                    // Thousands of siblings renumbered when an early one goes
                    // or comes back differ in their places alone.
                    if (!wholeState && FindPropertiesRestoredInPlace(*object, object->m_properties, differing, inPlace)) {
                        RestoreInPlace(*object, inPlace, memento);
                        passed->inPlace = true;
                        history.NotifyRestored(*object, RestoredFrom {object, stored, liveState});
                        scope.Advance(1);
                        continue;
                    }
                }
            }
            object->ManageState(memento);
            if (wholeState) {
                // Outside input: references that name no object are refused
                // or repaired before any object validates on them.
                object->CheckRestoredReferences(memento.GetDanglingReferences());
            }
            // Restoring sets members directly; report the object as touched,
            // unless this restore made it, which the history counts already.
            if (!created) {
                history.NotifyRestored(*object, RestoredFrom {object, stored, liveState});
            }
            scope.Advance(1);
        }
    }

    const std::vector<ValidationEntry> order = GetValidationOrder(GetRestoreScratch(), objectManager);
    // Released rather than cleared: a set keeps the slots it grew to, and
    // clearing or walking them would cost every later restore of this node.
    ReleaseRestoreScratch();
    {
        utils::ProgressScope scope(order.size());
        // While no object leaves the manager, each is the one the order
        // found, and none is looked up again by id (among a whole
        // document's, each look-up waits on memory); once one has gone, any
        // may be, and each is asked for by id.
        const std::size_t removals = objectManager.GetRemovalCount();
        const auto liveObject = [&objectManager, removals](const ValidationEntry& entry) {
            return objectManager.GetRemovalCount() == removals ? entry.object : objectManager.GetObject(entry.id);
        };
        for (std::size_t i = 0; i < order.size(); ++i) {
            const ValidationEntry& entry = order[i];
            if (i + PrefetchAhead < order.size()) {
                // Only asked for: an object destroyed by its turn is never read.
                PrefetchObjectBody(liveObject(order[i + PrefetchAhead]));
            }
            StateObject* object = liveObject(entry);
            SnapshotObject* stored = entry.stored;
            // An object this snapshot does not store is not validated.
            if (object != nullptr && stored != nullptr) {
                ValidateObject(*object, *stored, objectManager);
            }
            scope.Advance(1);
        }
    }
    ReleaseRestoreScratch();
}

Snapshot::RestoreScratch& Snapshot::GetRestoreScratch()
{
    if (!m_restore) {
        m_restore = std::make_unique<RestoreScratch>();
    }
    return *m_restore;
}

void Snapshot::ReleaseRestoreScratch() noexcept
{
    m_restore.reset();
}

bool Snapshot::IsComplete(const ObjectManager& objectManager) const
{
    if (objectManager.GetObjects().size() != m_objects.size()) {
        return false;
    }
    // With equal counts and unique ids, every live id is then stored as well.
    for (const auto& entry : m_objects) {
        if (objectManager.GetObject(entry.first) == nullptr) {
            return false;
        }
    }
    for (const auto& id : m_created) {
        if (objectManager.GetObject(id) == nullptr) {
            return false;
        }
    }
    for (const auto& id : m_changed) {
        if (objectManager.GetObject(id) == nullptr) {
            return false;
        }
    }
    for (const auto& id : m_destroyed) {
        if (objectManager.GetObject(id) != nullptr) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<Memento> Snapshot::MakeMemento(SnapshotObject& object)
{
    return std::make_unique<Memento>(Memento::AccessToken {}, *this, object, Memento::RESTORE, nullptr);
}

} // namespace hl::serialization
