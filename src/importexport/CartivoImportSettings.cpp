/*
 * Keeps the import's settings as an object below the project: account and site identifiers, and
 * two maps that lead from text keys to domain objects or to materials with a factor. Changes to
 * the maps replace the whole stored map and then call RestoreSubjects, which connects to the
 * destroyed signal of every mapped object. When such an object is destroyed within a transaction,
 * its keys are erased, so the maps do not keep pointers to it.
 */
#include "importexport/CartivoImportSettings.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "serialization/TransactionManager.h"

#include <set>

namespace hl::importexport {

const boost::uuids::uuid& CartivoImportSettings::ClassId()
{
    // The text is parsed once, on the first call, and the same identifier is returned by reference
    // afterwards.
    static const boost::uuids::uuid id = serialization::ParseUuid("fe532b63-8750-41a5-b6fc-b24d7f7c0229");
    return id;
}

CartivoImportSettings::CartivoImportSettings(domain::Object* parent)
    : domain::Object(parent)
{
}

CartivoImportSettings::CartivoImportSettings(
    serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

CartivoImportSettings::CartivoImportSettings(const CartivoImportSettings& other)
    : domain::Object(other)
{
    // The maps are copied with their pointers, so the copy refers to the same materials and
    // objects, not to clones of them.
    m_materials.SetValueDirect(other.m_materials.GetValueRef());
    m_objects.SetValueDirect(other.m_objects.GetValueRef());
    m_accountId.SetValueDirect(other.m_accountId.GetValueRef());
    m_siteId.SetValueDirect(other.m_siteId.GetValueRef());
    m_maxConnectionDistance.SetValueDirect(other.m_maxConnectionDistance.GetValueRef());
}

bool CartivoImportSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* CartivoImportSettings::Clone() const
{
    return serialization::Create<CartivoImportSettings>(*this);
}

CartivoImportSettings* CartivoImportSettings::Find(const domain::Object& object)
{
    // Only direct children are searched and the first match wins; the kind check is what makes the
    // static cast valid.
    for (domain::Object* child : object.children()) {
        if (child->IsKindOf(ClassId())) {
            return static_cast<CartivoImportSettings*>(child);
        }
    }
    return nullptr;
}

// Can add a child to the project when none exists, whereas Find only looks.
CartivoImportSettings& CartivoImportSettings::Get(domain::Project& project)
{
    if (CartivoImportSettings* settings = Find(project)) {
        return *settings;
    }
    return *serialization::Create<CartivoImportSettings>(&project);
}

void CartivoImportSettings::SetAccountId(const std::string& accountId)
{
    m_accountId.SetValueImpl(accountId);
}

void CartivoImportSettings::SetSiteId(const std::string& siteId)
{
    m_siteId.SetValueImpl(siteId);
}

void CartivoImportSettings::SetNextAfter(std::uint64_t nextAfter)
{
    m_nextAfter.SetValueImpl(nextAfter);
}

const domain::Object* CartivoImportSettings::GetObject(const std::string& key) const
{
    // A non-null material takes precedence; a key stored with a null material falls through to the
    // objects. The result is null both for an unknown key and for one stored with a null object.
    if (const auto material = materials().find(key); material != materials().end() && material->second.first) {
        return material->second.first;
    }
    const auto object = objects().find(key);
    return object == objects().end() ? nullptr : object->second;
}

std::pair<const domain::Material*, double> CartivoImportSettings::GetMaterial(const std::string& key) const
{
    const auto material = materials().find(key);
    // An unknown key yields a null material with factor 0.0, so the pointer has to be checked
    // before the factor is used.
    return material == materials().end() ? std::pair<const domain::Material*, double> {nullptr, 0.0}
                                         : material->second;
}

// A key that is stored with a null pointer counts as not mapped.
bool CartivoImportSettings::IsMapped(const std::string& key) const
{
    if (const auto object = objects().find(key); object != objects().end()) {
        return object->second != nullptr;
    }
    const auto material = materials().find(key);
    return material != materials().end() && material->second.first != nullptr;
}

void CartivoImportSettings::SetObject(const std::string& key, const domain::Object* object)
{
    NotifyChange();
    Objects mapped = objects();
    mapped[key] = object;
    m_objects.SetValueDirect(mapped);
    // The signals must be connected anew here, because the object just mapped may not have been
    // watched before.
    RestoreSubjects();
}

void CartivoImportSettings::SetMaterial(const std::string& key, const domain::Material* material, double factor)
{
    NotifyChange();
    Materials mapped = materials();
    // An existing key gets both its material and its factor replaced.
    mapped[key] = {material, factor};
    m_materials.SetValueDirect(mapped);
    RestoreSubjects();
}

// Removes the key from both maps but leaves the signal connections alone, so callers run
// RestoreSubjects afterwards. That lets the handler for a destroyed object erase several keys and
// reconnect once.
void CartivoImportSettings::EraseKey(const std::string& key)
{
    NotifyChange();
    if (materials().count(key) != 0) {
        Materials mapped = materials();
        mapped.erase(key);
        m_materials.SetValueDirect(mapped);
    }
    NotifyChange();
    if (objects().count(key) != 0) {
        Objects mapped = objects();
        mapped.erase(key);
        m_objects.SetValueDirect(mapped);
    }
}

void CartivoImportSettings::RemoveMapping(const std::string& key)
{
    EraseKey(key);
    RestoreSubjects();
}

void CartivoImportSettings::ManageState(serialization::Memento& memento)
{
    domain::Object::ManageState(memento);
    // The conversion of former data runs only in the VALIDATE operation; in the others the base
    // class call is all that is added here.
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    // Files written before the materials map keyed their material types by a
    // pair of texts; the second text is dropped.
    using FormerTypes = std::map<std::pair<std::string, std::string>, std::pair<const domain::Material*, double>>;
    FormerTypes types;
    if (!memento.Get("types", types) || types.empty()) {
        return;
    }
    Materials mapped = materials();
    for (const auto& [key, entry] : types) {
        NotifyChange();
        // Keys that differ only in their second text fall together, and the last in map order
        // stays: of (a, x) and (a, y), the entry of (a, y) is kept under a. It also replaces an
        // entry already stored under that key.
        mapped[key.first] = entry;
    }
    m_materials.SetValueDirect(mapped);
}

void CartivoImportSettings::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    // Keys are grouped by object so that this pass makes one connection per object. If two keys
    // lead to the same material, a single handler erases both.
    std::map<const domain::Object*, std::set<std::string>> keysByObject;
    for (const auto& [key, entry] : materials()) {
        if (entry.first) {
            keysByObject[entry.first].insert(key);
        }
    }
    for (const auto& [key, object] : objects()) {
        if (object) {
            keysByObject[object].insert(key);
        }
    }
    for (const auto& [object, keys] : keysByObject) {
        // The handler needs its own copy of the keys, since the grouping map is gone when this
        // method returns.
        object->GetDestroyedSignal().Connect(*this, [this, keys = keys] {
            // Undo, redo and closing the project destroy objects outside any
            // transaction: the history restores the maps itself then.
            if (IsDestroying() || GetStateManager().GetTransactionManager().IsTransactionMissing()) {
                return;
            }
            for (const std::string& key : keys) {
                EraseKey(key);
            }
            // Runs after all keys are erased, so the destroyed object is no longer in the maps and
            // is not connected again.
            RestoreSubjects();
        });
    }
}

} // namespace hl::importexport
