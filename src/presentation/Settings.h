#pragma once

// The presentation root of a project: one invisible child of the project
// that owns the settings of every kind of view and the project's default
// filter, and under which the user's filters, layouts, reports, charts and
// mass curves live.

#include "domain/Object.h"
#include "presentation/Filter.h"
#include "serialization/StaticProperty.h"

namespace hl::domain {
class Project;
}

namespace hl::presentation {

class Settings : public domain::Object {
public:
    static const boost::uuids::uuid& ClassId();

    // Without children; announcing it (NotifyCreated) creates them.
    explicit Settings(domain::Object* parent);
    Settings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Settings(const Settings& other);

    const char* GetClassName() const override { return "hl::presentation::Settings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    // Creates the children that are missing.
    void Initialize() override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Guards the children that must live as long as the root.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;
    // The root never takes a running id.
    bool IsInvisible() const override { return true; }

    // The project's default filter; null until the root is initialised.
    Filter* defaultFilter() const { return m_defaultFilter.GetValueRef(); }

private:
    serialization::StaticReadValueProperty<Filter*, "defaultFilter"> m_defaultFilter {this, nullptr};
};

// The settings root of the project: its first child that is a Settings;
// null when it has none yet.
Settings* FindSettings(const domain::Project& project);

} // namespace hl::presentation
