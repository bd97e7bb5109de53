/*
 * Gives the map view's settings a class id and a clone of their own, while ViewSettings supplies
 * the behaviour.
 */
#include "presentation/MapViewSettings.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& MapViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("adc4f900-631a-4173-99aa-9c07ae0bea22");
    return id;
}

MapViewSettings::MapViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

MapViewSettings::MapViewSettings(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

bool MapViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    // Passing other ids on to the base lets a query for ViewSettings match this class too.
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* MapViewSettings::Clone() const
{
    return serialization::Create<MapViewSettings>(*this);
}

} // namespace hl::presentation
