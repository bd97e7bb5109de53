#pragma once

// The truck-haul import settings of a project: one child of the project that
// ties it to a cloud site. It keeps the cloud account and site, the paging
// cursor of the hauls already imported, and the mappings of cloud items
// (materials, regions, haul material types) to the project's materials and
// objects. A mapped object's destruction removes its keys from both maps.

#include "domain/Object.h"
#include "serialization/StaticProperty.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace hl::domain {
class Material;
class Project;
} // namespace hl::domain

namespace hl::importexport {

class CartivoImportSettings : public domain::Object {
public:
    // Key to (material, amount factor); a null material marks a type that is
    // not imported.
    using Materials = std::map<std::string, std::pair<const domain::Material*, double>>;
    // Key to project object (a location); null stands for no object.
    using Objects = std::map<std::string, const domain::Object*>;

    static const boost::uuids::uuid& ClassId();

    explicit CartivoImportSettings(domain::Object* parent);
    CartivoImportSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Maps, ids and maxConnectionDistance; the copy's cursor starts at 0.
    CartivoImportSettings(const CartivoImportSettings& other);

    const char* GetClassName() const override { return "hl::importexport::CartivoImportSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Reads the former "types" field of older files into the materials map.
    void ManageState(serialization::Memento& memento) override;
    // Observes the destruction of every object the maps name.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    // The first child of the object that is import settings; null when none.
    static CartivoImportSettings* Find(const domain::Object& object);
    // The project's settings, created under it when missing (inside the
    // caller's transaction).
    static CartivoImportSettings& Get(domain::Project& project);

    const Materials& materials() const { return m_materials.GetValueRef(); }
    const Objects& objects() const { return m_objects.GetValueRef(); }
    const std::string& accountId() const { return m_accountId.GetValueRef(); }
    const std::string& siteId() const { return m_siteId.GetValueRef(); }
    // Stored and copied; nothing reads it.
    std::int32_t maxConnectionDistance() const { return m_maxConnectionDistance.GetValueRef(); }
    // Zero: the next fetch starts from the first haul.
    std::uint64_t nextAfter() const { return m_nextAfter.GetValueRef(); }

    void SetAccountId(const std::string& accountId);
    void SetSiteId(const std::string& siteId);
    void SetNextAfter(std::uint64_t nextAfter);

    // The key's material when it has one, otherwise its object; null when
    // neither.
    const domain::Object* GetObject(const std::string& key) const;
    // (null, 0) for a key that is no material key.
    std::pair<const domain::Material*, double> GetMaterial(const std::string& key) const;
    // Whether the key names an object: from the objects map when the key is
    // there, else from the materials map.
    bool IsMapped(const std::string& key) const;
    // These need a transaction.
    void SetObject(const std::string& key, const domain::Object* object);
    void SetMaterial(const std::string& key, const domain::Material* material, double factor);
    // Removes the key from both maps.
    void RemoveMapping(const std::string& key);

private:
    void EraseKey(const std::string& key);

    serialization::StaticReadValueProperty<Materials, "materials"> m_materials {this};
    serialization::StaticReadValueProperty<Objects, "objects"> m_objects {this};
    serialization::StaticValueProperty<std::string, "accountId"> m_accountId {this};
    serialization::StaticValueProperty<std::string, "siteId"> m_siteId {this};
    serialization::StaticValueProperty<std::int32_t, "maxConnectionDistance"> m_maxConnectionDistance {this, 100};
    serialization::StaticValueProperty<std::uint64_t, "nextAfter"> m_nextAfter {this, 0};
};

} // namespace hl::importexport
