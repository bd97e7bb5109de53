#include "presentation/Settings.h"

#include "domain/Project.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& Settings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("72c76a44-6b37-537e-ad7e-60f47a0d1b18");
    return id;
}

Settings::Settings(domain::Object* parent)
    : domain::Object(parent)
{
}

Settings::Settings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : domain::Object(manager, objectId)
{
}

Settings::Settings(const Settings& other)
    : domain::Object(other)
{
}

bool Settings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* Settings::Clone() const
{
    return serialization::Create<Settings>(*this);
}

Settings* FindSettings(const domain::Project& project)
{
    for (domain::Object* child : project.children()) {
        if (child->IsKindOf(Settings::ClassId())) {
            return static_cast<Settings*>(child);
        }
    }
    return nullptr;
}

} // namespace hl::presentation
