/*
 * Puts a newly made map layer beneath the other content of its view settings and locks it, leaving
 * the rest to GraphicsObject.
 */
#include "presentation/Map.h"

#include "presentation/ViewSettings.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& Map::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("c9aa1997-ac44-455e-aedd-ef44e6085b75");
    return id;
}

Map::Map(ViewSettings& parent)
    : GraphicsObject(parent)
{
    // Happens only for new layers; the restoring and copying constructors do not touch the drawing
    // order or the lock.
    parent.MoveUnder(*this, true, true);
    SetLocked(true);
}

Map::Map(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : GraphicsObject(manager, objectId)
{
}

Map::Map(const Map& other) = default;

bool Map::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || GraphicsObject::IsKindOf(classId);
}

domain::Object* Map::Clone() const
{
    return serialization::Create<Map>(*this);
}

} // namespace hl::presentation
