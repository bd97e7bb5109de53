#pragma once

// The settings of the project explorer. Its class id is the identity of its kind of view.

#include "presentation/ViewSettings.h"

namespace hl::presentation {

class ProjectViewSettings : public ViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit ProjectViewSettings(domain::Object* parent);
    ProjectViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    ProjectViewSettings(const ProjectViewSettings& other) = default;

    const char* GetClassName() const override { return "hl::presentation::ProjectViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;
};

} // namespace hl::presentation
