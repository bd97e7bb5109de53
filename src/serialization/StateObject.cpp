/*
 * Carries a state object from registration to deletion and keeps the undo history informed on the
 * way. Construction enters it into the object manager and the history; the announcement then sets
 * up derived state and connections, marks it created and signals it. From there it ends through
 * Destroy, which lets observers react or refuse before the object deletes itself. Changes pass the
 * transaction check before the history hears of them, and ManageState moves the state to and from
 * mementos. Static and dynamic properties share one name table, but only the dynamic ones are
 * owned here.
 */
#include "serialization/StateObject.h"

#include "serialization/DynamicProperty.h"
#include "serialization/Exception.h"
#include "serialization/FieldValue.h"
#include "serialization/HistoryManager.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StateManager.h"
#include "serialization/TransactionManager.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <any>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {

namespace {

boost::uuids::uuid NewObjectId()
{
    return boost::uuids::random_generator()();
}

// Clears a flag on every way out of a scope.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Clears the flag rather than putting back its earlier value, so guards on the same flag must
    // not be nested; RestoreSubjects asserts that before it makes one.
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

namespace {

bool IsValidFieldIdText(std::string_view name) noexcept
{
    // One pass over the name: find_first_of searches the brackets anew for
    // every character, and every object made at an open checks all its
    // property names.
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '[' || c == ']'; });
}

} // namespace

// Dots are allowed: "parent.i32" is a valid id although it also reads as a path, while "item[0]"
// is refused. Code that needs one exact property must therefore search the table and not resolve a
// path.
bool IsValidFieldId(const std::string& name)
{
    return IsValidFieldIdText(name);
}

namespace detail {

void Announce(StateObject& object)
{
    try {
        object.NotifyCreated();
    } catch (...) {
        // Let the caller delete it: a created object may otherwise only end
        // through Destroy.
        if (object.m_created) {
            // Meets the destructor's assertion. When the failure came before m_created was set,
            // the assertion holds already and nothing needs changing.
            object.m_destroying = true;
        }
        throw;
    }
}

} // namespace detail

StateObject::StateObject(StateManager& manager, const boost::uuids::uuid& objectId)
    : m_manager(manager)
    , m_objectId(objectId)
    , m_creationTime(manager.GetCurrentTime())
    , m_modificationTime(boost::posix_time::not_a_date_time)
{
    // Runs before the registration, so a refused object leaves no trace in either manager.
    CheckTransaction();
    ObjectManager& objectManager = m_manager.GetObjectManager();
    objectManager.Add(*this);
    try {
        m_manager.GetHistoryManager().NotifyCreate(*this);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the registration
        // has to be taken back by hand.
        objectManager.Remove(m_objectId);
        throw;
    }
}

StateObject::StateObject(const StateObject& other)
    : StateObject(other.m_manager, NewObjectId())
{
    // The derived part is not built yet, so the table holds no static properties and the names can
    // meet only dynamic ones copied before. If a copy throws, the destructor does run, since the
    // delegated constructor has completed, and undoes the registration.
    if (other.m_dynamicProperties) {
        for (const auto& [name, property] : *other.m_dynamicProperties) {
            SetDynamicProperty(name, property->GetValue());
        }
    }
}

StateObject::~StateObject()
{
    // A failure here ends the program: a destructor cannot let it out.
    HL_ASSERT(!m_created || m_destroying);
    CheckTransaction();
    m_manager.GetObjectManager().Remove(m_objectId);
    // The history is told while the dynamic properties still exist; they are released only
    // afterwards.
    m_manager.GetHistoryManager().NotifyDestroy(*this);
    DeleteDynamicProperties();
}

void StateObject::CheckTransaction() const
{
    if (m_manager.GetTransactionManager().IsTransactionMissing()) {
        HL_THROW_MESSAGE("no active transaction during NotifyChange");
    }
}

void StateObject::DeleteDynamicProperties()
{
    if (!m_dynamicProperties) {
        return;
    }
    // Each property leaves the table before its owner frees it, so the table never refers to a
    // deleted property.
    for (const auto& entry : *m_dynamicProperties) {
        m_properties.Remove(*entry.second);
    }
    m_dynamicProperties.reset();
}

void StateObject::CheckObject() const
{
    HL_ASSERT(m_created);
    HL_ASSERT(!m_objectId.is_nil());
    // The registry must lead from the id back to this very object, which fails if the id changes
    // without a new registration. The modification time is not checked, because a new object
    // starts with not_a_date_time.
    HL_ASSERT(m_manager.GetObjectManager().GetObject(m_objectId) == this);
    HL_ASSERT(!m_creationTime.is_special());
}

void StateObject::Initialize()
{
}

bool StateObject::IsKindOf(const boost::uuids::uuid&) const
{
    return false;
}

// Handles four operations in the same order: connections and times first, then the static
// properties one by one, then the dynamic properties as a group. Overrides that leave out this
// base call lose all three parts.
void StateObject::ManageState(Memento& memento)
{
    HL_ASSERT(!memento.IsStoring() || m_created);
    const Memento::Operation operation = memento.GetOperation();

    if (operation == Memento::CLEAR) {
        // Ties of other state objects to this one go; views and dialogs stay connected.
        m_destroyedSignal.DisconnectStateObjects<StateObject>();
    } else if (operation == Memento::RESTORE) {
        if (!KeepsConnectionsThroughRestore()) {
            DisconnectAll();
        }
        // The times come from the snapshot object, not from a property. A special creation time is
        // replaced by the current one, since CheckObject refuses it; the modification time is
        // taken as stored.
        const SnapshotObject& stored = memento.GetSnapshotObject();
        m_creationTime = stored.GetCreationTime();
        m_modificationTime = stored.GetModificationTime();
        if (m_creationTime.is_special()) {
            m_creationTime = m_manager.GetCurrentTime();
        }
    }

    // VALIDATE has nothing to do per property: the walk would only bring
    // every property of every object just opened into the cache once more.
    if (operation != Memento::VALIDATE) {
        for (Property* property : m_properties.GetList()) {
            // Dynamic properties are stored, cleared and rebuilt together in the switch below.
            if (property->IsDynamic()) {
                continue;
            }
            switch (operation) {
            case Memento::RESTORE:
                // A field the memento reports as unchanged keeps its present value, which saves
                // restoring it again.
                if (!memento.IsUnchanged(property->GetFieldId())) {
                    property->Restore(memento, std::string());
                }
                break;
            case Memento::STORE: property->Store(memento); break;
            case Memento::CLEAR: property->Clear(memento); break;
            case Memento::VALIDATE: break;
            }
        }
    }

    switch (operation) {
    case Memento::STORE: StoreDynamicProperties(memento); break;
    case Memento::CLEAR: DeleteDynamicProperties(); break;
    case Memento::RESTORE: {
        // The present set is dropped before the stored one is read, so a dynamic property added
        // after the stored state does not survive the restore.
        DeleteDynamicProperties();
        std::unordered_map<std::string, std::any> values;
        // Older documents keep field values under "dynamicProperties". Asked
        // of every object restored: the name is made once, not per object
        // (it is too long for a string's own buffer).
        static const std::string olderFieldId = "dynamicProperties";
        std::unordered_map<std::string, FieldValue> older;
        memento.Get(olderFieldId, older);
        if (!older.empty()) {
            for (const auto& [name, fieldValue] : older) {
                std::any value = std::visit(
                    [](const auto& alternative) -> std::any {
                        using Alternative = std::decay_t<decltype(alternative)>;
                        if constexpr (std::is_same_v<Alternative, std::vector<std::uint8_t>>) {
                            // A byte vector becomes a vector with one std::any per byte: the bytes
                            // 1 and 2 give two elements, each holding a std::uint8_t.
                            std::vector<std::any> bytes(alternative.begin(), alternative.end());
                            return std::any(std::move(bytes));
                        } else {
                            return std::any(alternative);
                        }
                    },
                    fieldValue);
                values.emplace(name, std::move(value));
            }
        } else {
            // Read only when the older field gave nothing, so the two sources are never mixed.
            memento.Get(std::string(DynamicPropertiesFieldId), values);
        }
        for (const auto& [name, value] : values) {
            if (!IsValidFieldId(name)) {
                HL_THROW(Exception(ExceptionCode::InvalidFieldId));
            }
            // By exact name: a dynamic property named like a path
            // ("parent.i32") must not reach through a reference restored
            // meanwhile into another object.
            Property* found = m_properties.Find(name);
            // A stored name that now belongs to a static property sets that property; otherwise a
            // dynamic one is made. AddDynamicProperty passes the transaction check and notifies
            // the history during a restore too.
            Property& property = found != nullptr ? *found : AddDynamicProperty(name);
            property.SetValue(value);
        }
        break;
    }
    case Memento::VALIDATE: Initialize(); break;
    }
}

void StateObject::StoreDynamicProperties(Memento& memento) const
{
    // The fields a map of the values stores, its entries in the order of
    // their names, without making the map: this runs for every object whose
    // per-view properties a step changes.
    std::vector<std::pair<std::string, std::any>> values;
    if (m_dynamicProperties) {
        values.reserve(m_dynamicProperties->size());
        for (const auto& [name, property] : *m_dynamicProperties) {
            values.emplace_back(name, property->GetValue());
        }
        // The hash map's iteration order is unspecified. Sorting makes equal contents store equal
        // fields: "b" and "a" are written as "a", "b" whatever the order they were added in.
        std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Also called with an empty list, so an object without dynamic properties still states that it
    // has none.
    memento.Set(std::string(DynamicPropertiesFieldId), values);
}

// The check comes first here and in the narrower notifications below, so a change refused for want
// of a transaction never reaches the history. They differ only in how much they tell the history
// about what changed.
void StateObject::NotifyChange() const
{
    CheckTransaction();
    m_manager.GetHistoryManager().NotifyChange(*this);
}

void StateObject::NotifyDynamicPropertyChange() const
{
    CheckTransaction();
    m_manager.GetHistoryManager().NotifyDynamicPropertyChange(*this);
}

void StateObject::NotifyDynamicPropertyAdded(const DynamicProperty& property) const
{
    CheckTransaction();
    m_manager.GetHistoryManager().NotifyDynamicPropertyAdded(*this, property);
}

void StateObject::NotifyStaticValueChange(Property& property) const
{
    CheckTransaction();
    m_manager.GetHistoryManager().NotifyStaticValueChange(*this, property);
}

void StateObject::NotifyDynamicValueChange(const DynamicProperty& property) const
{
    CheckTransaction();
    m_manager.GetHistoryManager().NotifyDynamicValueChange(*this, property);
}

void StateObject::CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds)
{
    // Only the first dangling field is reported, even when there are several.
    if (!danglingFieldIds.empty()) {
        ThrowDamagedReference(*this, danglingFieldIds.front());
    }
}

std::string GetContainerFieldId(const std::string& fieldId)
{
    // "_dynamic[0][1]" gives "_dynamic". Without a bracket find returns npos, and substr then
    // yields the whole id.
    return fieldId.substr(0, fieldId.find('['));
}

namespace {

// "The file is damaged: <class without namespaces> <object id> "
std::string DamagedObjectPrefix(const StateObject& object)
{
    std::string className = object.GetClassName();
    const std::size_t colon = className.rfind(':');
    if (colon != std::string::npos) {
        // For "hl::domain::Task" the last colon is at index 11, so 12 characters go and "Task"
        // remains. A name without a colon stays whole.
        className.erase(0, colon + 1);
    }
    return "The file is damaged: " + className + " " + boost::uuids::to_string(object.GetObjectId()) + " ";
}

} // namespace

void ThrowDamagedReference(const StateObject& object, const std::string& fieldId)
{
    HL_THROW_MESSAGE(DamagedObjectPrefix(object) + "field " + GetContainerFieldId(fieldId) + " names no object.");
}

void ThrowBrokenRule(const StateObject& object, const std::string& rule)
{
    HL_THROW_MESSAGE(DamagedObjectPrefix(object) + "breaks the rule: " + rule + ".");
}

void StateObject::RestoreSubjects()
{
    HL_ASSERT(!m_restoringSubjects);
    FlagGuard restoring(m_restoringSubjects);
    // Starting from no connections keeps an override that reconnects after this call from being
    // connected twice to the same subject.
    DisconnectAll();
}

void StateObject::NotifyCreated()
{
    Initialize();
    RestoreSubjects();
    HL_ASSERT(!m_created);
    // Set after the setup has succeeded but before the log line and the signal: Print writes the
    // class name only for a created object, and receivers of the signal must find it created.
    m_created = true;
    if (m_manager.IsLogging()) {
        HL_LOG(info) << *this << ": Create";
    }
    m_manager.GetObjectManager().GetCreatedSignal()(this);
}

void StateObject::Print(std::ostream& stream) const
{
    // Before the announcement the derived class may not be built yet, and GetClassName is pure
    // virtual here, so a fixed name stands in.
    stream << "<" << (m_created ? GetClassName() : "StateObject") << " " << boost::uuids::to_string(m_objectId)
           << ">";
}

StateObjectSet StateObject::GetReferencedObjects() const
{
    return {};
}

StateObjectSet StateObject::GetDependentObjects() const
{
    return {};
}

void StateObject::SetObjectId(const boost::uuids::uuid& objectId)
{
    if (objectId.is_nil()) {
        HL_THROW_MESSAGE("object cannot have null uuid");
    }
    // Keeping the same id is no change: the times stay and the history is not told.
    if (objectId == m_objectId) {
        return;
    }
    ObjectManager& objectManager = m_manager.GetObjectManager();
    HistoryManager& historyManager = m_manager.GetHistoryManager();
    // Checked before anything is removed, so a refusal leaves the object registered under its old
    // id.
    if (objectManager.GetObject(objectId) != nullptr) {
        HL_THROW_MESSAGE("object cannot have duplicate uuid");
    }
    // Both calls must see the old id, and the two after the assignment the new one. To the history
    // the object ends under one id and begins under another, which is why its creation time starts
    // afresh too.
    objectManager.Remove(m_objectId);
    historyManager.NotifyDestroy(*this);
    m_objectId = objectId;
    objectManager.Add(*this);
    historyManager.NotifyCreate(*this);
    m_creationTime = m_manager.GetCurrentTime();
    m_modificationTime = m_creationTime;
}

void StateObject::RenewObjectId()
{
    SetObjectId(NewObjectId());
}

void StateObject::UpdateModificationTime()
{
    m_modificationTime = m_manager.GetCurrentTime();
}

void StateObject::Destroy()
{
    // Stops mutual ties from recursing. If A and B are each destroyed with the other, A's signal
    // destroys B, B's signal calls A again, and that call returns here.
    if (m_destroying) {
        return;
    }
    // Checked here, not only in the destructor, where a refusal would end the program.
    CheckTransaction();
    // Set before the signal goes out, because handlers, among them those made by
    // WhenDestroyedThrow, read this flag to tell whether the object is already ending.
    m_destroying = true;
    if (m_manager.IsLogging()) {
        HL_LOG(info) << *this << ": Destroy";
    }
    try {
        m_destroyedSignal();
    } catch (...) {
        // Refused (Indestructible): the object lives on and may be destroyed later.
        m_destroying = false;
        throw;
    }
    // Requires an object made with new. Nothing may touch a member after this line, and callers
    // must drop their pointer once Destroy returns.
    delete this;
}

void StateObject::AddStaticProperty(Property& property, const char* name)
{
    // Without a string made of the name: every object made at an open adds
    // all its properties through here.
    if (!IsValidFieldIdText(name)) {
        HL_THROW(Exception(ExceptionCode::InvalidFieldId));
    }
    m_properties.Add(name, property);
}

void StateObject::AddCheckedStaticProperty(Property& property, std::string_view name)
{
    m_properties.Add(name, property);
}

Property* StateObject::GetProperty(const std::string& path)
{
    // The whole text is tried as one name first, so a dynamic property named "parent.i32" wins
    // over the path through "parent".
    if (Property* property = m_properties.Find(path)) {
        return property;
    }
    const auto dot = path.find('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    const Property* head = m_properties.Find(std::string_view(path).substr(0, dot));
    if (head == nullptr) {
        return nullptr;
    }
    const std::any value = head->GetValue();
    // The cast matches only a value held as exactly StateObject*; a pointer held under a derived
    // type ends the path with null, as does a null reference.
    StateObject* const* object = std::any_cast<StateObject*>(&value);
    if (object == nullptr || *object == nullptr) {
        return nullptr;
    }
    // Each step consumes one name: "parent.owner.name" asks the parent for "owner.name", which
    // asks the owner for "name".
    return (*object)->GetProperty(path.substr(dot + 1));
}

const Property* StateObject::GetProperty(const std::string& path) const
{
    return const_cast<StateObject*>(this)->GetProperty(path);
}

std::any StateObject::GetPropertyValue(const std::string& path) const
{
    // Prepares this object alone; objects reached through a dotted path are read without their own
    // PrepareValueRead. An empty std::any is returned when nothing is found.
    PrepareValueRead();
    const Property* property = GetProperty(path);
    return property != nullptr ? property->GetValue() : std::any();
}

bool StateObject::SetDynamicProperty(const std::string& name, const std::any& value)
{
    // Resolves paths too, so "parent.note" can set an existing dynamic property of the parent
    // object. When a static property is found, the call is refused below.
    Property* property = GetProperty(name);
    if (property == nullptr) {
        property = &AddDynamicProperty(name);
    }
    if (!property->IsDynamic()) {
        HL_THROW_MESSAGE("p->IsDynamic()");
    }
    return property->SetValue(value);
}

Property& StateObject::AddDynamicProperty(const std::string& name)
{
    auto created = std::make_unique<DynamicProperty>(this, name);
    DynamicProperty& property = *created;
    // Told before the property is listed: if the transaction check refuses, the new property is
    // simply freed and the object is unchanged.
    NotifyDynamicPropertyAdded(property);
    try {
        if (!m_dynamicProperties) {
            m_dynamicProperties = std::make_unique<DynamicProperties>();
        }
        const auto entry = m_dynamicProperties->emplace(name, std::move(created)).first;
        // The table is given the map's own key, which stays at its address when the map rehashes.
        m_properties.AddUnlisted(entry->first, property);
    } catch (...) {
        // The history must not name a property that never came.
        NotifyDynamicPropertyChange();
        throw;
    }
    return property;
}

// Looks for the exact name, never a path. Returns true when the property was removed or no such
// name exists, and false when the name belongs to a static property. The history is notified in
// each of these cases.
bool StateObject::RemoveDynamicProperty(const std::string& name)
{
    NotifyDynamicPropertyChange();
    if (m_properties.Find(name) == nullptr) {
        return true;
    }
    // Without a map the iterator is only a placeholder; the test below checks the map first and
    // never compares it.
    const auto it = m_dynamicProperties ? m_dynamicProperties->find(name) : DynamicProperties::iterator();
    if (!m_dynamicProperties || it == m_dynamicProperties->end()) {
        return false;
    }
    m_properties.Remove(*it->second);
    m_dynamicProperties->erase(it);
    return true;
}

bool StateObject::SetPropertyValue(const std::string& name, const std::any& value)
{
    if (!IsValidFieldId(name)) {
        HL_THROW(Exception(ExceptionCode::InvalidFieldId));
    }
    // An unresolved path becomes a plain name: "parent.x" with no such parent makes a dynamic
    // property called "parent.x" on this object, and GetProperty finds it later by its whole name.
    if (Property* property = GetProperty(name)) {
        return property->SetValue(value);
    }
    // No property of that name, as SetDynamicProperty would look up again.
    return AddDynamicProperty(name).SetValue(value);
}

void StateObject::WhenDestroyedDestroy(StateObject& other)
{
    // One signal carries out the destruction, the other only reports the tie. Both connections
    // belong to this object as observer, so the DisconnectAll in RestoreSubjects drops them, and
    // an override has to tie them again.
    other.m_destroyedSignal.Connect(*this, [this] { Destroy(); });
    other.m_destroyWithSignal.Connect(*this, [this](StateObjectSet& objects) { objects.insert(this); });
}

void StateObject::WhenDestroyedThrow(const StateObject& other)
{
    // The exception passes through the other object's Destroy, which clears its m_destroying and
    // stays alive. While this object is itself being destroyed the handler does nothing, so it can
    // take the other one with it.
    other.m_destroyedSignal.Connect(*this, [this] {
        if (!m_destroying) {
            HL_THROW(Exception(ExceptionCode::Indestructible));
        }
    });
}

StateObjectSet StateObject::CollectDestroyedWith() const
{
    StateObjectSet objects;
    // Emitting this signal destroys nothing: each tied object inserts itself, and the set keeps
    // one entry for an object tied twice.
    m_destroyWithSignal(objects);
    return objects;
}

std::ostream& operator<<(std::ostream& stream, const StateObject& object)
{
    object.Print(stream);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const StateObject* object)
{
    if (object == nullptr) {
        return stream << "nullptr\n";
    }
    return stream << *object;
}

} // namespace hl::serialization
