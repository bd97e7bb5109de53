#pragma once

// The truck-haul import settings of a project: one child of the project that
// keeps the cloud account and site the hauls come from and the paging cursor
// of the last haul fetched.

#include "domain/Object.h"
#include "serialization/StaticProperty.h"

#include <cstdint>
#include <string>

namespace hl::domain {
class Project;
}

namespace hl::importexport {

class CartivoImportSettings : public domain::Object {
public:
    static const boost::uuids::uuid& ClassId();

    explicit CartivoImportSettings(domain::Object* parent);
    CartivoImportSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    CartivoImportSettings(const CartivoImportSettings& other);

    const char* GetClassName() const override { return "hl::importexport::CartivoImportSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;
    bool IsInvisible() const override { return true; }

    // The first child of the object that is import settings; null when none.
    static CartivoImportSettings* Find(const domain::Object& object);
    // The project's settings, created under it when missing (inside the
    // caller's transaction).
    static CartivoImportSettings& Get(domain::Project& project);

    const std::string& accountId() const { return m_accountId.GetValueRef(); }
    const std::string& siteId() const { return m_siteId.GetValueRef(); }
    // Zero: the next fetch starts from the first haul.
    std::uint64_t nextAfter() const { return m_nextAfter.GetValueRef(); }

    void SetAccountId(const std::string& accountId);
    void SetSiteId(const std::string& siteId);
    void SetNextAfter(std::uint64_t nextAfter);

private:
    serialization::StaticValueProperty<std::string, "accountId"> m_accountId {this};
    serialization::StaticValueProperty<std::string, "siteId"> m_siteId {this};
    serialization::StaticValueProperty<std::uint64_t, "nextAfter"> m_nextAfter {this, 0};
};

} // namespace hl::importexport
