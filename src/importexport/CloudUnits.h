#pragma once

// Units between the project and the cloud site service: a project unit's
// axis and cloud unit name, and a cloud material's accepted measurements and
// conversions as a project unit with a table of conversion factors.

#include "utils/Units.h"

#include <map>
#include <string>
#include <utility>

namespace jov::cloud::vr2 {
class Material;
}

namespace hl::importexport {

// Project unit to the service's unit name ("m3" -> "cubic_metres"); only
// the eleven units the service knows.
const std::map<utils::Unit, std::string>& GetCloudUnitNames();
// The inverse of GetCloudUnitNames.
const std::map<std::string, utils::Unit>& GetProjectUnitsByCloudName();
// Unit dimension to the service's axis name ("length" ... "weight").
const std::map<utils::UnitDimension, std::string>& GetCloudAxisNames();

// (axis, cloud unit name) of a project unit text; ("custom", the text) for a
// text that is no unit the service knows.
std::pair<std::string, std::string> CloudUnitOf(const std::string& unit);

// A unit and the factors into it: an amount in a listed unit times its
// factor is the amount in the unit.
struct CloudUnits {
    std::string unit;
    std::map<std::string, double> factors;
};

// The default unit of a cloud material (its volume unit, else its weight
// unit, else the unit of the first axis by name; the custom unit when no
// measurement has a known unit) and the factors of its other units from the
// default state's conversions.
CloudUnits MakeUnits(const jov::cloud::vr2::Material& material);

} // namespace hl::importexport
