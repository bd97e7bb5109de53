#pragma once

// A map layer fetched from a WMS server: the service address (its query
// items version, format and layers select what is fetched), the layers'
// geographic box in WGS 84 degrees and whether it is fetched as tiles.

#include "presentation/Map.h"

#include <string>

namespace hl::presentation {

class WmsMap : public Map {
public:
    static const boost::uuids::uuid& ClassId();

    explicit WmsMap(ViewSettings& parent);
    WmsMap(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    WmsMap(const WmsMap& other);
    ~WmsMap() override = default;

    const char* GetClassName() const override { return "hl::presentation::WmsMap"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    domain::Object* Clone() const override;

    const std::string& url() const { return m_url.GetValueRef(); }
    double westBoundLongitude() const { return m_westBoundLongitude.GetValueRef(); }
    double eastBoundLongitude() const { return m_eastBoundLongitude.GetValueRef(); }
    double southBoundLatitude() const { return m_southBoundLatitude.GetValueRef(); }
    double northBoundLatitude() const { return m_northBoundLatitude.GetValueRef(); }
    bool tiled() const { return m_tiled.GetValueRef(); }

private:
    serialization::StaticValueProperty<std::string, "url"> m_url {this};
    serialization::StaticValueProperty<double, "westBoundLongitude"> m_westBoundLongitude {this, 0.0};
    serialization::StaticValueProperty<double, "eastBoundLongitude"> m_eastBoundLongitude {this, 0.0};
    serialization::StaticValueProperty<double, "southBoundLatitude"> m_southBoundLatitude {this, 0.0};
    serialization::StaticValueProperty<double, "northBoundLatitude"> m_northBoundLatitude {this, 0.0};
    serialization::StaticValueProperty<bool, "tiled"> m_tiled {this, true};
};

} // namespace hl::presentation
