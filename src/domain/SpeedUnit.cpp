#include "domain/SpeedUnit.h"

#include "domain/Project.h"

#include <map>

namespace hl::domain {

SpeedUnit GetSpeedUnit(const Project& project)
{
    return GetSpeedUnit(project.lengthUnit());
}

SpeedUnit GetSpeedUnit(const std::string& lengthUnit)
{
    // The imperial factors are the rounded values users have always seen;
    // stored speeds shown through them must not change.
    static const std::map<std::string, SpeedUnit> table {
        {"m", {"km/h", 3.6}},
        {"ft", {"mph", 0.681818}},
        {"yd", {"mph", 2.04545}},
    };
    if (const auto it = table.find(lengthUnit); it != table.end()) {
        return it->second;
    }
    if (lengthUnit.empty()) {
        return {"-/s", 1.0};
    }
    return {lengthUnit + "/s", 1.0};
}

} // namespace hl::domain
