#pragma once

// The settings of the mass curve view: the mass curve it shows. Without an
// explicit choice the view shows the first mass curve of the settings root.

#include "domain/Properties.h"
#include "presentation/MassCurve.h"
#include "presentation/ViewSettings.h"

namespace hl::presentation {

class MassCurveViewSettings : public ViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit MassCurveViewSettings(domain::Object* parent);
    MassCurveViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Stores the mass curve the other shows.
    MassCurveViewSettings(const MassCurveViewSettings& other);

    const char* GetClassName() const override { return "hl::presentation::MassCurveViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    // Lets the shown mass curve go when it is destroyed.
    void RestoreSubjects() override;
    domain::Object* Clone() const override;

    // The chosen mass curve, else the settings root's first one, else null.
    MassCurve* GetMassCurve() const;

private:
    domain::GetterValueProperty<MassCurve*, "massCurve", &MassCurveViewSettings::GetMassCurve> m_massCurve {this, nullptr};
};

} // namespace hl::presentation
