#pragma once

// Base of the background map layers of the map view: marks an object as a
// map layer for the drawing order; new layers slide under the images,
// locations and drawings and start locked.

#include "presentation/GraphicsObject.h"

namespace hl::presentation {

class Map : public GraphicsObject {
public:
    static const boost::uuids::uuid& ClassId();

    explicit Map(ViewSettings& parent);
    Map(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    Map(const Map& other);
    ~Map() override = default;

    const char* GetClassName() const override { return "hl::presentation::Map"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;
};

} // namespace hl::presentation
