#include "presentation/Settings.h"

#include "domain/Project.h"
#include "serialization/StringConversion.h"

#include <memory>
#include <type_traits>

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

void Settings::Initialize()
{
    domain::Object::Initialize();
    // The default filter comes first: every view settings object takes it
    // as its active filter when created.
    if (defaultFilter() == nullptr) {
        auto* filter = serialization::Create<Filter>(this);
        NotifyChange();
        m_defaultFilter.SetValueDirect(filter);
    }
}

void Settings::RestoreSubjects()
{
    domain::Object::RestoreSubjects();
    if (defaultFilter() != nullptr) {
        WhenDestroyedThrow(*defaultFilter());
    }
}

bool Settings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || domain::Object::IsKindOf(classId);
}

domain::Object* Settings::Clone() const
{
    // The copy's children are clones of these, not new defaults: they are
    // in place before the copy is announced.
    auto copy = std::make_unique<Settings>(*this);
    if (const Filter* source = defaultFilter()) {
        // Made the copy's default filter before it is announced, so that it
        // takes no running id.
        auto filter = std::make_unique<Filter>(*source);
        filter->SetParent(copy.get());
        copy->m_defaultFilter.SetValueDirect(filter.get());
        serialization::detail::Announce(*filter);
        filter.release();
    }
    serialization::detail::Announce(*copy);
    return copy.release();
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
