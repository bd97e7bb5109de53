/*
 * Gives a WMS map layer its class id, its kind test and its copying, all on top of Map.
 */
#include "presentation/WmsMap.h"

#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& WmsMap::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("7b806f2f-bc3d-4a76-afcf-7fff3bbf1c7c");
    return id;
}

WmsMap::WmsMap(ViewSettings& parent)
    : Map(parent)
{
}

WmsMap::WmsMap(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Map(manager, objectId)
{
}

WmsMap::WmsMap(const WmsMap& other)
    : Map(other)
{
    // Each property is copied by hand; one that is added to the class but not here would keep its
    // default in a copy, as tiled would go back to true.
    m_url.SetValueDirect(other.url());
    m_westBoundLongitude.SetValueDirect(other.westBoundLongitude());
    m_eastBoundLongitude.SetValueDirect(other.eastBoundLongitude());
    m_southBoundLatitude.SetValueDirect(other.southBoundLatitude());
    m_northBoundLatitude.SetValueDirect(other.northBoundLatitude());
    m_tiled.SetValueDirect(other.tiled());
}

bool WmsMap::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Map::IsKindOf(classId);
}

domain::Object* WmsMap::Clone() const
{
    return serialization::Create<WmsMap>(*this);
}

} // namespace hl::presentation
