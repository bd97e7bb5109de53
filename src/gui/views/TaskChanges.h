#pragma once

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace hl::domain {
class Object;
class Project;
}
namespace hl::serialization {
class DiffStats;
}

namespace hl::gui {

class Document;

// What the changes since a plan view's last build did to the plan's tasks
// and links: the tasks (also those whose parts changed) and links created
// or changed, when nothing else changed. A view then makes again only the
// items of those and keeps the rest.
class TaskChanges {
public:
    // Finds the changed tasks and links, with the tasks after them and the
    // ends of changed links; false, with none noted, when the changes are
    // not known or touched anything else (a location, a calendar, a
    // material, the settings, the project), which may change what every
    // item shows. An object reported changed whose stored state differs from
    // that of the last build only in its number among its siblings, or a
    // location only in the list of what stands at it, counts as unchanged.
    // A change of the order of a list reports its parent alone: the later
    // siblings of a task that goes or comes back are not reported.
    bool Find(const serialization::DiffStats* changes, const Document& document);
    bool IsChanged(const domain::Object& object) const { return m_changed.count(&object) != 0; }
    // The tasks and links found changed.
    const std::unordered_set<const domain::Object*>& GetChanged() const { return m_changed; }
    // After a build that used what Find found: the objects it made
    // are known from now on, the destroyed ones no longer.
    void NoteIncrementalBuild(const serialization::DiffStats& changes);
    // After a build that made everything: the project's tasks, their parts
    // and links are what the next changes may destroy.
    void NoteFullBuild(const Document* document);
    void Clear();

private:
    // Of every object of the plan, sorted by key: twelve bytes an object,
    // where the id alone took sixteen. The key is a hash of the id; two ids
    // of one plan that share it make every change unknown (see m_keysClash).
    struct Fingerprint {
        std::uint32_t keyLow = 0;
        std::uint32_t keyHigh = 0;
        // A hash of the stored state as of the last build; zero for an
        // object not stored then.
        std::uint32_t value : 31 = 0;
        // A task, a part of one or a link of the last build, which the next
        // changes may destroy: told in the entry, not in a second list of
        // ids.
        std::uint32_t known : 1 = 0;

        std::uint64_t GetKey() const { return (std::uint64_t(keyHigh) << 32) | keyLow; }
        void SetKey(std::uint64_t key)
        {
            keyLow = static_cast<std::uint32_t>(key);
            keyHigh = static_cast<std::uint32_t>(key >> 32);
        }
    };
    static_assert(sizeof(Fingerprint) == 12);
    static std::uint64_t MakeKey(const boost::uuids::uuid& id);
    static Fingerprint MakeEntry(const boost::uuids::uuid& id);

    bool IsKnown(const boost::uuids::uuid& id) const;
    // Null for an object without one.
    Fingerprint* FindFingerprint(const boost::uuids::uuid& id);
    const Fingerprint* FindFingerprint(const boost::uuids::uuid& id) const;
    // Those of objects that had none; the last of one key counts.
    void AddFingerprints(std::vector<Fingerprint>& added);
    // The ids become known; an id without an entry gets one without a
    // fingerprint.
    void AddKnown(const std::vector<boost::uuids::uuid>& ids);
    // Room in the list for this many more entries.
    void MakeRoomFor(std::size_t count);

    std::vector<Fingerprint> m_fingerprints;
    // Two objects of the last full build share a key: an entry could then
    // stand for the wrong one, and no change is taken as known.
    bool m_keysClash = false;
    std::unordered_set<const domain::Object*> m_changed;
    std::vector<boost::uuids::uuid> m_newKnownIds;
};

} // namespace hl::gui
