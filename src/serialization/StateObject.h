#pragma once

// Base of every persisted object of a document: a uuid identity within one
// state manager, named static and dynamic properties, creation and
// modification times, change notification into the undo history under the
// transaction rule, the memento protocol and lifetime ties to other objects.
// A state object lives on the heap from its construction until its own
// Destroy deletes it.

#include "serialization/PropertyTable.h"
#include "signals/Signal.h"

#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <any>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::serialization {

class DynamicProperty;
class Memento;
class ObjectFactory;
class Property;
class Snapshot;
class StateManager;
class StateObject;

using StateObjectSet = std::unordered_set<const StateObject*>;

// The field that stores an object's dynamic properties: a container whose
// elements are "_dynamic[0]", "_dynamic[0][0]" ...
inline constexpr std::string_view DynamicPropertiesFieldId = "_dynamic";

// Whether a name can be a field id: it must not contain '[' or ']', which
// mark the elements of container fields.
bool IsValidFieldId(const std::string& name);

// The field a field id belongs to: the id up to its first '[' (the
// container of an element), the whole id otherwise.
std::string GetContainerFieldId(const std::string& fieldId);

// Refuses a stored state in which the object's field names no object:
// "The file is damaged: Task <object id> field calendar names no object."
// (the class name without its namespaces, the field without an element
// index).
[[noreturn]] void ThrowDamagedReference(const StateObject& object, const std::string& fieldId);

// Refuses a stored state in which the object breaks one of its invariants:
// "The file is damaged: Task <object id> breaks the rule: <rule>." (the rule
// as CheckObject states it).
[[noreturn]] void ThrowBrokenRule(const StateObject& object, const std::string& rule);

namespace detail {
// Announces a newly built object; when that fails the object may be deleted.
void Announce(StateObject& object);
} // namespace detail

class StateObject : public signals::Observer {
public:
    using PropertyTable = serialization::PropertyTable;
    using DestroyedSignal = signals::Signal<void()>;
    using DestroyWithSignal = signals::Signal<void(StateObjectSet&)>;

    // Registers the object with the manager's object manager and history.
    // Fails "no active transaction during NotifyChange" while the manager
    // requires a transaction and none is open; nothing is registered then.
    StateObject(StateManager& manager, const boost::uuids::uuid& objectId);
    // A new object in the same manager with a fresh id and copies of the
    // other's dynamic properties; static properties are the derived class's.
    StateObject(const StateObject& other);
    StateObject& operator=(const StateObject&) = delete;
    // Created objects end only through Destroy.
    ~StateObject() override;

    // The name under which the class is registered, e.g. "hl::domain::Object".
    virtual const char* GetClassName() const = 0;
    virtual boost::uuids::uuid GetClassId() const = 0;
    virtual int GetClassVersion() const = 0;
    virtual void CheckObject() const;
    // Sets up derived state; after creation and after a restore.
    virtual void Initialize();
    virtual bool IsKindOf(const boost::uuids::uuid& classId) const;
    virtual void ManageState(Memento& memento);
    // Applies the transaction rule and records the object as changed. Call it
    // before changing state that no property holds.
    virtual void NotifyChange() const;
    // Drops every connection this object holds as an observer; overrides call
    // the base first, then reconnect to the objects they reference now.
    virtual void RestoreSubjects();
    // Asked by a RESTORE before anything is restored: true when the object's
    // connections may stand through it, because its RestoreSubjects puts
    // right whatever the restore changes of them. By default a restore
    // disconnects the object from everything.
    virtual bool KeepsConnectionsThroughRestore() const { return false; }
    // Announces a newly built object; Create calls it.
    virtual void NotifyCreated();
    virtual void Print(std::ostream& stream) const;
    virtual StateObjectSet GetReferencedObjects() const;
    virtual StateObjectSet GetDependentObjects() const;
    // Brings values derived from other objects up to date before a value is
    // read by name; nothing to do by default.
    virtual void PrepareValueRead() const {}
    // Whether a stored field of that id is a value that nothing else of the
    // object follows (see NotifyStaticValueChange): when every field an undo
    // or redo changes is one, the object takes the stored values as they are
    // and is neither restored whole nor validated again.
    virtual bool IsRestoredInPlace(std::string_view /*fieldId*/) const { return false; }
    // Called for each object restored from a whole stored state (a file
    // being opened) right after its RESTORE, with the ids of the reference
    // fields that named no object. Throws to refuse the state. The base
    // refuses every such field; overrides take the fields whose loss they
    // repair and check the references they cannot do without.
    virtual void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds);

    const boost::uuids::uuid& GetObjectId() const noexcept { return m_objectId; }
    StateManager& GetStateManager() const noexcept { return m_manager; }
    const boost::posix_time::ptime& GetCreationTime() const noexcept { return m_creationTime; }
    const boost::posix_time::ptime& GetModificationTime() const noexcept { return m_modificationTime; }
    bool IsCreated() const noexcept { return m_created; }
    bool IsDestroying() const noexcept { return m_destroying; }

    void SetObjectId(const boost::uuids::uuid& objectId);
    void RenewObjectId();
    void UpdateModificationTime();
    // The same with the current time taken already, as a commit takes it
    // once for every object it stores.
    void UpdateModificationTime(const boost::posix_time::ptime& now) { m_modificationTime = now; }

    // Ends the object's life: emits the destroyed signal and deletes the
    // object. When a handler refuses (Indestructible), the object stays alive
    // and may be destroyed later.
    void Destroy();

    // Registers a static property; static properties call it from their
    // constructors.
    void AddStaticProperty(Property& property, const char* name);
    // The same for a name checked when its property class was compiled,
    // given with its length.
    void AddCheckedStaticProperty(Property& property, std::string_view name);
    // A property by name or by a dotted path through object-pointer
    // properties; null when there is none.
    Property* GetProperty(const std::string& path);
    const Property* GetProperty(const std::string& path) const;
    std::any GetPropertyValue(const std::string& path) const;
    const PropertyTable& GetProperties() const noexcept { return m_properties; }
    bool SetDynamicProperty(const std::string& name, const std::any& value);
    bool RemoveDynamicProperty(const std::string& name);

    // Sets the property of that name, or else a dynamic property; a name that
    // is no valid field id raises InvalidFieldId.
    template <class T>
    bool SetProperty(const std::string& name, const T& value)
    {
        if constexpr (std::is_same_v<T, std::any>) {
            return SetPropertyValue(name, value);
        } else {
            return SetPropertyValue(name, std::any(value));
        }
    }

    // The property's value when it holds exactly a T, else the default.
    template <class T>
    T GetProperty(const std::string& name, const T& defaultValue) const
    {
        const std::any value = GetPropertyValue(name);
        if (const T* result = std::any_cast<T>(&value)) {
            return *result;
        }
        return defaultValue;
    }

    // This object is destroyed together with the other one.
    void WhenDestroyedDestroy(StateObject& other);
    // The other object cannot be destroyed while this one lives, except as
    // part of this one's destruction.
    void WhenDestroyedThrow(const StateObject& other);
    // The objects tied to this one with WhenDestroyedDestroy (direct ties only).
    StateObjectSet CollectDestroyedWith() const;

    DestroyedSignal& GetDestroyedSignal() const noexcept { return m_destroyedSignal; }
    DestroyWithSignal& GetDestroyWithSignal() const noexcept { return m_destroyWithSignal; }

protected:
    // The transaction rule of NotifyChange alone, for a change that leaves
    // the object as it was.
    void CheckTransaction() const;
    // NotifyChange for a new value of one of the object's static value
    // properties whose stored field no other field derives from (a place
    // among siblings, a task's dates): the history then stores such values
    // alone (a few per object; more store it whole), and an undo or redo that
    // differs in nothing else puts back those the object restores in place
    // (IsRestoredInPlace) without restoring the object.
    void NotifyStaticValueChange(Property& property) const;

private:
    friend class DynamicProperty;
    friend class ObjectFactory;
    friend class PendingChanges; // keeps the place of the object's entry
    friend class Snapshot;
    friend void detail::Announce(StateObject& object);

    // NotifyChange for a change of the dynamic properties alone, which the
    // history then stores without storing the other fields again.
    void NotifyDynamicPropertyChange() const;
    // The same for a new value of one of them, which keeps its name.
    void NotifyDynamicValueChange(const DynamicProperty& property) const;
    // A dynamic property added, before it is listed.
    void NotifyDynamicPropertyAdded(const DynamicProperty& property) const;
    // The STORE part of ManageState that stores the dynamic properties.
    void StoreDynamicProperties(Memento& memento) const;

    bool SetPropertyValue(const std::string& name, const std::any& value);
    // Creates a dynamic property under exactly this name (no path lookup),
    // which the caller has found not listed.
    Property& AddDynamicProperty(const std::string& name);
    void DeleteDynamicProperties();
    // For restored objects and prototypes, which are never announced.
    void MarkCreated() noexcept { m_created = true; }

    StateManager& m_manager;
    boost::uuids::uuid m_objectId;
    PropertyTable m_properties;
    // The dynamic entries of m_properties; owned here.
    // Made with the first dynamic property: most objects have none.
    using DynamicProperties = std::unordered_map<std::string, std::unique_ptr<DynamicProperty>>;
    std::unique_ptr<DynamicProperties> m_dynamicProperties;
    bool m_created = false;
    bool m_destroying = false;
    bool m_restoringSubjects = false;
    // Where the history lists this object among those changed since the
    // commit, should it be listed (see PendingChanges::Find).
    mutable std::uint32_t m_pendingChange = ~std::uint32_t {0};
    mutable DestroyWithSignal m_destroyWithSignal;
    boost::posix_time::ptime m_creationTime;
    boost::posix_time::ptime m_modificationTime;
    mutable DestroyedSignal m_destroyedSignal;
};

// "<" class name, blank, object id ">".
std::ostream& operator<<(std::ostream& stream, const StateObject& object);
// As above; a null pointer writes "nullptr" and a line end.
std::ostream& operator<<(std::ostream& stream, const StateObject* object);

} // namespace hl::serialization
