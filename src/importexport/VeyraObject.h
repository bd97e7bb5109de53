#pragma once

// What the cloud site connection hands out: the site's materials and regions
// as listed items, and the truck hauls recorded on the site.

#include "date/Date.h"
#include "geometry/Point.h"

#include <boost/uuid/uuid.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hl::importexport {

// A listed item of the cloud site, identified by its cloud id.
class VeyraObject {
public:
    VeyraObject() = default;
    VeyraObject(const VeyraObject&) = default;
    VeyraObject& operator=(const VeyraObject&) = default;
    virtual ~VeyraObject() = default;

    std::string name;
    boost::uuids::uuid id {};
};

// A cloud material: its default unit and the factors of its other units
// into it.
class VeyraMaterial : public VeyraObject {
public:
    std::string unit;
    std::map<std::string, double> unitConversions;
};

// A cloud region: its outline, its colour as 0x00RRGGBB and its opacity in
// [0, 1].
class VeyraLocation : public VeyraObject {
public:
    std::vector<geometry::Point> polygon;
    std::uint32_t color = 0;
    double opacity = 1.0;
};

// One recorded truck haul. Positions are (longitude, latitude) in WGS 84 for
// hauls of the service; project coordinates for simulated ones.
struct CartivoHaul {
    std::pair<double, double> loadPosition {0.0, 0.0};
    std::pair<double, double> dumpPosition {0.0, 0.0};
    date::Date loadTime;
    date::Date dumpTime;
    double amount = 0.0;
    std::string materialId;
    std::string materialName;
    std::string unit;
    // The haul's place in the site's haul stream.
    std::uint64_t sequence = 0;
    bool selected = true;
    double loadedDistance = 0.0;
};

} // namespace hl::importexport
