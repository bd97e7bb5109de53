#pragma once

// The settings of the map view; the settings root keeps every location in its drawing order. Its class id is the identity of its kind of view.

#include "presentation/ViewSettings.h"

namespace hl::presentation {

class MapViewSettings : public ViewSettings {
public:
    static const boost::uuids::uuid& ClassId();

    explicit MapViewSettings(domain::Object* parent);
    MapViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    MapViewSettings(const MapViewSettings& other) = default;

    const char* GetClassName() const override { return "hl::presentation::MapViewSettings"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    int GetClassVersion() const override { return 1; }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;
};

} // namespace hl::presentation
