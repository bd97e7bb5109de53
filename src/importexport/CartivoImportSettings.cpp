#include "importexport/CartivoImportSettings.h"

#include "domain/Project.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StringConversion.h"

namespace hl::importexport {

const boost::uuids::uuid& CartivoImportSettings::ClassId()
{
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
    m_accountId.SetValueDirect(other.m_accountId.GetValueRef());
    m_siteId.SetValueDirect(other.m_siteId.GetValueRef());
    m_nextAfter.SetValueDirect(other.m_nextAfter.GetValueRef());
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
    for (domain::Object* child : object.children()) {
        if (child->IsKindOf(ClassId())) {
            return static_cast<CartivoImportSettings*>(child);
        }
    }
    return nullptr;
}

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

} // namespace hl::importexport
