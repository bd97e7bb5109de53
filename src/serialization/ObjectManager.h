#pragma once

// The registry of one document's live state objects by object id. The map
// does not own the objects: each one ends through its own Destroy.

#include "serialization/HashRoom.h"
#include "serialization/ObjectIdIndex.h"
#include "serialization/UuidHash.h"
#include "signals/Signal.h"

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace hl::serialization {

class StateManager;
class StateObject;

class ObjectManager {
public:
    using Objects = std::unordered_map<boost::uuids::uuid, StateObject*, UuidHash>;
    using CreatedSignal = signals::Signal<void(StateObject*)>;

    explicit ObjectManager(StateManager& manager);
    // Every object must be gone by now (the state manager tears them down first).
    ~ObjectManager();

    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // Registers the object under its id; the id must be free.
    void Add(StateObject& object);
    // Unregisters an id; an unknown id is ignored.
    void Remove(const boost::uuids::uuid& objectId);

    StateObject* GetObject(const boost::uuids::uuid& objectId) const;
    // Room for count more objects, before many are made at once.
    void Reserve(std::size_t count)
    {
        ReserveHashRoom(m_objects, count);
        m_index.Reserve(m_objects.size() + count);
    }
    const Objects& GetObjects() const noexcept { return m_objects; }
    // How many times an object left the registry: a pass that holds live
    // objects by address sees from it whether any of them may be gone.
    std::size_t GetRemovalCount() const noexcept { return m_removals; }
    // The same for objects filed: whether any came in other than through a
    // pass that counts those it made.
    std::size_t GetAdditionCount() const noexcept { return m_additions; }
    StateManager& GetStateManager() const noexcept { return m_manager; }

    // An object of that class re-created under that id through the object
    // factory, registered but not announced; null for an unknown class.
    StateObject* CreateObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId);

    // Runs CheckObject on every object.
    void CheckObjects() const;
    // The same for a state read from outside input: a failing check refuses
    // it as a damaged file that names the object and the broken rule.
    void CheckRestoredObjects() const;
    // Values that the checks of one run of CheckObjects or CheckRestoredObjects
    // work out about objects, kept for the other checks of that run (a check
    // changes nothing); null outside a run, which drops them at its end.
    using CheckNotes = std::unordered_map<const StateObject*, double>;
    CheckNotes* GetCheckNotes() const noexcept { return m_checkNotes.get(); }
    // Gives every object a fresh random id.
    void RenewObjectIds();

    // Clears the object (releasing its references and the ties of other state
    // objects to it) and destroys it.
    void DestroyObject(StateObject& object);
    // The same for a group of objects: all are cleared before the first is
    // destroyed, so no destructor follows a tie into a member already gone.
    void DestroyObjects(const std::vector<StateObject*>& objects);
    // The same for every object; look-ups during the teardown find nothing.
    void DestroyAllObjects();

    // Emitted with every newly announced object.
    CreatedSignal& GetCreatedSignal() const noexcept { return m_createdSignal; }

private:
    mutable CreatedSignal m_createdSignal;
    Objects m_objects;
    // The same objects for look-ups, which restores, commits and reference
    // checks make several times per object.
    ObjectIdIndex<StateObject> m_index;
    StateManager& m_manager;
    mutable std::unique_ptr<CheckNotes> m_checkNotes;
    std::size_t m_removals = 0;
    std::size_t m_additions = 0;
};

} // namespace hl::serialization
