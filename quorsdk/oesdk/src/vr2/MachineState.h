#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

// The live state of one machine of the current site, keyed by its urn.
struct MachineState
{
    std::u16string urn;
    // Time of the last update, milliseconds since 1601-01-01 UTC.
    std::int64_t at = 0;
    // The two devices that report for the machine.
    std::u16string deviceKey;
    std::u16string secondDeviceKey;
    std::u16string name;
    std::u16string assetUuid;
    std::int32_t haulState = 0;
    std::int32_t eventType = 0;
};

} // namespace jov::cloud::vr2
