#pragma once

// A map layer fetched from a tile server addressed by a URL template, with
// its tile size, zoom range, subdomains and, when customAreaOfUse is set,
// its own area in WGS 84 degrees instead of the project coordinate system's.

#include "presentation/Map.h"

#include <string>
#include <vector>

namespace hl::presentation {

class TileMap : public Map {
public:
    static const boost::uuids::uuid& ClassId();

    // Gives a project without a coordinate system "EPSG:3857".
    explicit TileMap(ViewSettings& parent);
    TileMap(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    TileMap(const TileMap& other);
    ~TileMap() override = default;

    const char* GetClassName() const override { return "hl::presentation::TileMap"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    const std::string& url() const { return m_url.GetValueRef(); }
    int tileWidth() const { return m_tileWidth.GetValueRef(); }
    int tileHeight() const { return m_tileHeight.GetValueRef(); }
    int minZoom() const { return m_minZoom.GetValueRef(); }
    int maxZoom() const { return m_maxZoom.GetValueRef(); }
    const std::vector<std::string>& subdomains() const { return m_subdomains.GetValueRef(); }
    bool customAreaOfUse() const { return m_customAreaOfUse.GetValueRef(); }
    double westBoundLongitude() const { return m_westBoundLongitude.GetValueRef(); }
    double eastBoundLongitude() const { return m_eastBoundLongitude.GetValueRef(); }
    double southBoundLatitude() const { return m_southBoundLatitude.GetValueRef(); }
    double northBoundLatitude() const { return m_northBoundLatitude.GetValueRef(); }

    // Whether the four bounds are the layer's own (and so editable).
    bool IsCustomAreaOfUse() const { return customAreaOfUse(); }

    // The address of tile (x, y) at that zoom.
    std::string MakeTileUrl(int x, int y, int zoom) const;

private:
    template <serialization::PropertyName Name>
    using Bound = serialization::StaticValueProperty<double, Name, serialization::DefaultGet,
        serialization::DefaultSet, serialization::CustomEditable<&TileMap::IsCustomAreaOfUse>>;

    serialization::StaticValueProperty<std::string, "url"> m_url {this};
    serialization::StaticValueProperty<std::int32_t, "tileWidth"> m_tileWidth {this, 256};
    serialization::StaticValueProperty<std::int32_t, "tileHeight"> m_tileHeight {this, 256};
    serialization::StaticValueProperty<std::int32_t, "minZoom"> m_minZoom {this, 0};
    serialization::StaticValueProperty<std::int32_t, "maxZoom"> m_maxZoom {this, 0};
    serialization::StaticValueProperty<std::vector<std::string>, "subdomains"> m_subdomains {this};
    serialization::StaticValueProperty<bool, "customAreaOfUse"> m_customAreaOfUse {this, false};
    Bound<"westBoundLongitude"> m_westBoundLongitude {this, -180.0};
    Bound<"eastBoundLongitude"> m_eastBoundLongitude {this, 180.0};
    Bound<"southBoundLatitude"> m_southBoundLatitude {this, -90.0};
    Bound<"northBoundLatitude"> m_northBoundLatitude {this, 90.0};
};

} // namespace hl::presentation
