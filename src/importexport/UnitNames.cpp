#include "importexport/UnitNames.h"

#include <array>
#include <string_view>

namespace hl::importexport {

namespace {

constexpr std::array<std::string_view, 27> DistanceUnitNames = {"m", "us-ft", "ft", "us-ft", "ft", "us-ch", "ch",
    "mi", "in", "us-in", "mm", "cm", "km", "microinches", "mils", "yd", "us-yd", "\xc3\x85", "nm", "\xce\xbcm", "dm",
    "dam", "hm", "Gm", "au", "ly", "pc"};

} // namespace

std::string UnitName(int code)
{
    if (code < 0 || code >= int(DistanceUnitNames.size())) {
        return "N/A";
    }
    return std::string(DistanceUnitNames[std::size_t(code)]);
}

int UnitCode(const std::string& name, int defaultCode)
{
    for (std::size_t code = 0; code < DistanceUnitNames.size(); ++code) {
        if (DistanceUnitNames[code] == name) {
            return int(code);
        }
    }
    return defaultCode;
}

} // namespace hl::importexport
