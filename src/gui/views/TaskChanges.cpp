#include "gui/views/TaskChanges.h"

#include "gui/framework/Document.h"

#include "domain/Dependency.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/DiffStats.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StateManager.h"
#include "utils/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// The task an object belongs to: the object itself, or the nearest task
// above it (its quantities, its records); null for any other.
const domain::Task* FindOwningTask(serialization::StateObject& object)
{
    for (const domain::Object* above = dynamic_cast<domain::Object*>(&object); above; above = above->parent()) {
        if (const auto* task = dynamic_cast<const domain::Task*>(above)) {
            return task;
        }
    }
    return nullptr;
}

void NoteParts(const domain::Object& object, std::vector<boost::uuids::uuid>& ids)
{
    for (const domain::Object* child : object.children()) {
        if (child && !dynamic_cast<const domain::Task*>(child)) {
            ids.push_back(child->GetObjectId());
            NoteParts(*child, ids);
        }
    }
}

// What a fingerprint takes of a field id: the ids of stored fields are
// shared by the objects of a class, so each is looked at once a run, by
// its address.
class FieldIds {
public:
    struct Id {
        const std::string* id = nullptr;
        std::size_t hash = 0;
        bool childIndex = false;
        bool objects = false;
    };

    const Id& Get(const std::string& id)
    {
        Id& slot = m_slots[(reinterpret_cast<std::uintptr_t>(&id) >> 4) % m_slots.size()];
        if (slot.id != &id) {
            slot.id = &id;
            slot.hash = std::hash<std::string_view>()(id);
            slot.childIndex = id == "childIndex";
            slot.objects = std::string_view(id).starts_with("objects");
        }
        return slot;
    }

private:
    std::array<Id, 256> m_slots;
};

// The stored state of the object but for its number among its siblings
// (which follows its parent's list: the history stores none, a file's state
// has it until the object is stored again) and, for a location, the list of
// what stands at it (which follows the tasks' own locations), as one number;
// zero when it is not stored. The fields come in no order: their hashes add.
std::size_t MakeFingerprint(const serialization::StateObject& object, const serialization::Snapshot& stored, FieldIds& ids)
{
    const auto found = stored.GetObjects().find(object.GetObjectId());
    if (found == stored.GetObjects().end()) {
        return 0;
    }
    const bool location = dynamic_cast<const domain::Location*>(&object) != nullptr;
    const std::hash<std::string_view> hash;
    std::size_t sum = 1;
    for (const auto& [fieldId, field] : found->second.GetFields()) {
        const FieldIds::Id& id = ids.Get(fieldId);
        if (id.childIndex || (location && id.objects)) {
            continue;
        }
        std::size_t value = id.hash * 31 + static_cast<std::size_t>(field.GetType());
        value = value * 31 + field.GetSize();
        if (field.GetType() != serialization::SnapshotField::FT_CONTAINER && field.GetData()) {
            value = value * 31
                + hash(std::string_view(reinterpret_cast<const char*>(field.GetData()), field.GetSize()));
        }
        sum += value * 0x9e3779b97f4a7c15ULL + (value >> 7);
    }
    return sum;
}

// Changes kept room for between builds; more is freed.
constexpr std::size_t FewChanges = 64;

// A fingerprint as an entry keeps it: 31 bits of all 64, and zero only
// where the object is not stored.
std::uint32_t KeepFingerprint(std::size_t fingerprint)
{
    if (fingerprint == 0) {
        return 0;
    }
    const std::uint64_t folded = std::uint64_t(fingerprint) ^ (std::uint64_t(fingerprint) >> 31)
        ^ (std::uint64_t(fingerprint) >> 62);
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(folded & 0x7FFFFFFFu), 1);
}

std::uint64_t Mix(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

bool ByKey(const auto& a, const auto& b)
{
    return a.GetKey() < b.GetKey();
}

} // namespace

std::uint64_t TaskChanges::MakeKey(const boost::uuids::uuid& id)
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    static_assert(sizeof(id.data) == sizeof(low) + sizeof(high));
    std::memcpy(&low, id.data, sizeof(low));
    std::memcpy(&high, id.data + sizeof(low), sizeof(high));
    return Mix(low ^ Mix(high));
}

TaskChanges::Fingerprint TaskChanges::MakeEntry(const boost::uuids::uuid& id)
{
    Fingerprint entry;
    entry.SetKey(MakeKey(id));
    return entry;
}

bool TaskChanges::Find(const serialization::DiffStats* changes, const Document& document)
{
    Clear();
    if (!changes || m_keysClash) {
        return false;
    }
    serialization::StateManager& state = document.GetStateManager();
    const serialization::ObjectManager& objects = state.GetObjectManager();
    // Held while this reads it: the full snapshot matched the objects at the
    // last commit or restore, and asking for it otherwise would check that
    // again by walking every object, at every edit.
    const std::shared_ptr<const serialization::Snapshot> storedLease = state.GetHistoryManager().ShareFullSnapshot();
    const serialization::Snapshot& stored = *storedLease;
    // A destroyed object is known only by its id: it must have been a task,
    // a part of one or a link.
    for (const boost::uuids::uuid& id : changes->destroyed) {
        if (!IsKnown(id)) {
            return false;
        }
    }
    // What each reported object is and its stored state, looked up for
    // thousands of objects when many tasks change at once: read only,
    // shared out over threads.
    struct Reported {
        const boost::uuids::uuid* id = nullptr;
        bool created = false;
        serialization::StateObject* object = nullptr;
        const domain::Object* owner = nullptr;
        std::uint32_t fingerprint = 0;
        // The entry of the last build, where there was one.
        Fingerprint* last = nullptr;
    };
    std::vector<Reported> reported;
    reported.reserve(changes->created.size() + changes->changed.size());
    for (const auto* ids : {&changes->created, &changes->changed}) {
        for (const boost::uuids::uuid& id : *ids) {
            reported.push_back(Reported {&id, ids == &changes->created});
        }
    }
    constexpr std::size_t perRun = 1024;
    const std::size_t threads = reported.size() <= 2 * perRun ? 1 : utils::GetUsefulThreads(16);
    utils::RunInRuns(reported.size(), perRun, threads, [&](std::size_t, std::size_t from, std::size_t to) {
        FieldIds ids;
        for (std::size_t index = from; index < to; ++index) {
            Reported& entry = reported[index];
            entry.object = objects.GetObject(*entry.id);
            if (!entry.object) {
                continue;
            }
            if (const auto* dependency = dynamic_cast<const domain::Dependency*>(entry.object)) {
                entry.owner = dependency;
            } else {
                entry.owner = FindOwningTask(*entry.object);
            }
            entry.fingerprint = KeepFingerprint(MakeFingerprint(*entry.object, stored, ids));
            // Only looked up here: nothing is added to the list meanwhile.
            entry.last = FindFingerprint(*entry.id);
        }
    });
    // Added after the pass: the entries found point into the list.
    std::vector<Fingerprint> added;
    for (const Reported& entry : reported) {
        const boost::uuids::uuid& id = *entry.id;
        const bool created = entry.created || changes->created.count(id) != 0;
        if (!entry.object) {
            // Made and destroyed again since the last build.
            if (changes->destroyed.count(id) != 0) {
                continue;
            }
        }
        if (!entry.owner && entry.object && !created) {
            // Another kind stored as at the last build but for the lists
            // the tasks keep up.
            if (entry.last && entry.last->value == entry.fingerprint) {
                continue;
            }
        }
        if (!entry.owner) {
            AddFingerprints(added);
            Clear();
            return false;
        }
        // Those changed are known already.
        if (created) {
            m_newKnownIds.push_back(id);
        }
        // A task, a part of one or a link stored as before but for its
        // number among its siblings.
        // One without a fingerprint yet counts as changed.
        if (!entry.last) {
            Fingerprint fresh = MakeEntry(id);
            fresh.value = entry.fingerprint;
            added.push_back(fresh);
        } else if (!created && entry.fingerprint != 0 && entry.fingerprint == entry.last->value) {
            continue;
        } else {
            entry.last->value = entry.fingerprint;
        }
        m_changed.insert(entry.owner);
    }
    AddFingerprints(added);
    // A task's dates follow those of the tasks before it, also where they
    // are worked out rather than stored: the tasks after a changed one, and
    // the ends of a changed link, count as changed too.
    std::vector<const domain::Task*> open;
    for (const domain::Object* object : m_changed) {
        if (const auto* task = dynamic_cast<const domain::Task*>(object)) {
            open.push_back(task);
        } else if (const auto* dependency = dynamic_cast<const domain::Dependency*>(object)) {
            for (const domain::Task* end : {dependency->GetPredecessor(), dependency->successor()}) {
                if (end && m_changed.insert(end).second) {
                    open.push_back(end);
                }
            }
        }
    }
    while (!open.empty()) {
        const domain::Task* task = open.back();
        open.pop_back();
        for (const domain::Dependency* link : task->successors()) {
            const domain::Task* next = link ? link->successor() : nullptr;
            if (next && m_changed.insert(next).second) {
                open.push_back(next);
            }
        }
    }
    return true;
}

void TaskChanges::NoteIncrementalBuild(const serialization::DiffStats& changes)
{
    if (!changes.destroyed.empty()) {
        std::vector<std::uint64_t> destroyed;
        destroyed.reserve(changes.destroyed.size());
        for (const boost::uuids::uuid& id : changes.destroyed) {
            destroyed.push_back(MakeKey(id));
        }
        std::sort(destroyed.begin(), destroyed.end());
        // Unknown from now on; one that comes back is found changed at once.
        std::erase_if(m_fingerprints, [&](const Fingerprint& entry) {
            return std::binary_search(destroyed.begin(), destroyed.end(), entry.GetKey());
        });
    }
    if (!m_newKnownIds.empty()) {
        AddKnown(m_newKnownIds);
    }
    Clear();
}

void TaskChanges::NoteFullBuild(const Document* document)
{
    Clear();
    m_fingerprints.clear();
    m_keysClash = false;
    const domain::Project* project = document ? document->GetProject() : nullptr;
    if (!project) {
        return;
    }
    const std::shared_ptr<const serialization::Snapshot> storedLease
        = document->GetStateManager().GetHistoryManager().ShareFullSnapshot();
    const serialization::Snapshot& stored = *storedLease;
    const std::vector<domain::Task*> tasks = project->GetTasks(true);
    // Asked once: the project collects them from every task.
    const std::vector<domain::Dependency*> dependencies = project->GetDependencies();
    std::vector<boost::uuids::uuid> known;
    known.reserve(2 * tasks.size() + dependencies.size());
    for (const domain::Task* task : tasks) {
        known.push_back(task->GetObjectId());
        NoteParts(*task, known);
    }
    for (const domain::Dependency* dependency : dependencies) {
        known.push_back(dependency->GetObjectId());
    }
    // Every object's: what a task keeps up (the list of what stands at a
    // location, the places of the parts and links) changes with it.
    std::vector<Fingerprint> fingerprints;
    std::vector<const serialization::StateObject*> stateObjects;
    const auto& all = document->GetStateManager().GetObjectManager().GetObjects();
    fingerprints.reserve(all.size());
    stateObjects.reserve(all.size());
    for (const auto& [id, object] : all) {
        if (object) {
            fingerprints.push_back(MakeEntry(id));
            stateObjects.push_back(object);
        }
    }
    constexpr std::size_t perRun = 2048;
    const std::size_t threads = fingerprints.size() <= 2 * perRun ? 1 : utils::GetUsefulThreads(16);
    utils::RunInRuns(fingerprints.size(), perRun, threads, [&](std::size_t, std::size_t from, std::size_t to) {
        FieldIds ids;
        for (std::size_t index = from; index < to; ++index) {
            fingerprints[index].value = KeepFingerprint(MakeFingerprint(*stateObjects[index], stored, ids));
        }
    });
    std::sort(fingerprints.begin(), fingerprints.end(), ByKey<Fingerprint, Fingerprint>);
    m_keysClash = std::adjacent_find(fingerprints.begin(), fingerprints.end(), [](const Fingerprint& a, const Fingerprint& b) {
        return a.GetKey() == b.GetKey();
    }) != fingerprints.end();
    // Held while the view lives: no spare room.
    m_fingerprints = std::vector<Fingerprint>(fingerprints.begin(), fingerprints.end());
    AddKnown(known);
}

bool TaskChanges::IsKnown(const boost::uuids::uuid& id) const
{
    const Fingerprint* entry = FindFingerprint(id);
    return entry && entry->known;
}

const TaskChanges::Fingerprint* TaskChanges::FindFingerprint(const boost::uuids::uuid& id) const
{
    const std::uint64_t key = MakeKey(id);
    const auto found = std::lower_bound(m_fingerprints.begin(), m_fingerprints.end(), key,
        [](const Fingerprint& entry, std::uint64_t wanted) { return entry.GetKey() < wanted; });
    return found != m_fingerprints.end() && found->GetKey() == key ? &*found : nullptr;
}

TaskChanges::Fingerprint* TaskChanges::FindFingerprint(const boost::uuids::uuid& id)
{
    return const_cast<Fingerprint*>(std::as_const(*this).FindFingerprint(id));
}

void TaskChanges::AddKnown(const std::vector<boost::uuids::uuid>& ids)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(ids.size());
    for (const boost::uuids::uuid& id : ids) {
        keys.push_back(MakeKey(id));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<Fingerprint> missing;
    // Both sorted: one walk marks those with an entry.
    auto entry = m_fingerprints.begin();
    for (const std::uint64_t key : keys) {
        while (entry != m_fingerprints.end() && entry->GetKey() < key) {
            ++entry;
        }
        if (entry != m_fingerprints.end() && entry->GetKey() == key) {
            entry->known = 1;
        } else {
            Fingerprint added;
            added.SetKey(key);
            added.known = 1;
            missing.push_back(added);
        }
    }
    if (missing.empty()) {
        return;
    }
    const std::size_t old = m_fingerprints.size();
    MakeRoomFor(missing.size());
    m_fingerprints.insert(m_fingerprints.end(), missing.begin(), missing.end());
    std::inplace_merge(m_fingerprints.begin(), m_fingerprints.begin() + static_cast<std::ptrdiff_t>(old),
        m_fingerprints.end(), ByKey<Fingerprint, Fingerprint>);
}

void TaskChanges::AddFingerprints(std::vector<Fingerprint>& added)
{
    if (added.empty()) {
        return;
    }
    const auto byId = ByKey<Fingerprint, Fingerprint>;
    std::stable_sort(added.begin(), added.end(), byId);
    // Of one key, the last added stays.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < added.size(); ++index) {
        if (kept != 0 && added[kept - 1].GetKey() == added[index].GetKey()) {
            added[kept - 1] = added[index];
        } else {
            added[kept++] = added[index];
        }
    }
    added.resize(kept);
    const std::size_t old = m_fingerprints.size();
    MakeRoomFor(added.size());
    m_fingerprints.insert(m_fingerprints.end(), added.begin(), added.end());
    std::inplace_merge(m_fingerprints.begin(), m_fingerprints.begin() + static_cast<std::ptrdiff_t>(old),
        m_fingerprints.end(), byId);
}

void TaskChanges::MakeRoomFor(std::size_t count)
{
    // Held while the view lives: grown by what comes and a little more, not
    // doubled, as the first object an edit made did to the whole list.
    if (m_fingerprints.capacity() < m_fingerprints.size() + count) {
        m_fingerprints.reserve(m_fingerprints.size() + count + FewChanges);
    }
}

void TaskChanges::Clear()
{
    // Emptied, a set keeps its buckets and a list its room: after an edit
    // of thousands of tasks they held about as much as the fingerprints.
    if (m_changed.bucket_count() > FewChanges) {
        std::unordered_set<const domain::Object*>().swap(m_changed);
    } else {
        m_changed.clear();
    }
    if (m_newKnownIds.capacity() > FewChanges) {
        std::vector<boost::uuids::uuid>().swap(m_newKnownIds);
    } else {
        m_newKnownIds.clear();
    }
}

} // namespace hl::gui
