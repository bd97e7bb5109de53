#include "presentation/TileMap.h"

#include "domain/Project.h"
#include "presentation/TileAddress.h"
#include "serialization/StringConversion.h"

namespace hl::presentation {

const boost::uuids::uuid& TileMap::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("93d0a725-e7b8-439e-a5d1-1b7ec170a57e");
    return id;
}

TileMap::TileMap(ViewSettings& parent)
    : Map(parent)
{
    domain::Project* project = FindProject(this);
    if (project != nullptr && project->coordinateSystem().empty()) {
        project->SetProperty("coordinateSystem", std::string("EPSG:3857"));
    }
}

TileMap::TileMap(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Map(manager, objectId)
{
}

TileMap::TileMap(const TileMap& other)
    : Map(other)
{
    m_url.SetValueDirect(other.url());
    m_tileWidth.SetValueDirect(other.tileWidth());
    m_tileHeight.SetValueDirect(other.tileHeight());
    m_minZoom.SetValueDirect(other.minZoom());
    m_maxZoom.SetValueDirect(other.maxZoom());
    m_subdomains.SetValueDirect(other.subdomains());
    m_customAreaOfUse.SetValueDirect(other.customAreaOfUse());
    m_westBoundLongitude.SetValueDirect(other.westBoundLongitude());
    m_eastBoundLongitude.SetValueDirect(other.eastBoundLongitude());
    m_southBoundLatitude.SetValueDirect(other.southBoundLatitude());
    m_northBoundLatitude.SetValueDirect(other.northBoundLatitude());
}

bool TileMap::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Map::IsKindOf(classId);
}

domain::Object* TileMap::Clone() const
{
    return serialization::Create<TileMap>(*this);
}

std::string TileMap::MakeTileUrl(int x, int y, int zoom) const
{
    return presentation::MakeTileUrl(url(), subdomains(), x, y, zoom);
}

} // namespace hl::presentation
