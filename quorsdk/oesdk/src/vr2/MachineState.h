#pragma once

#include <cstdint>
#include <string>

namespace jov::cloud::vr2 {

// The live state of one asset (machine or device) of the current site, kept
// under the ac_uuid of the live-model events or the "urn" of the live view.
struct MachineState
{
    std::u16string urn;           // the machine's urn
    // Time of the last update, milliseconds since 1970-01-01 UTC.
    std::int64_t at = 0;
    // The two keys the device table knows the asset by: its own urn and the
    // urn of the device that reports for it.
    std::u16string deviceKey;
    std::u16string secondDeviceKey;
    std::u16string name;          // the machine's name
    std::u16string assetUuid;
    std::int32_t haulState = 0;   // 0 other, 1 "EMPTY", 2 "LOADED"
    std::int32_t eventType = 0;   // 0 none, 1 "dump", 2 "load"

    std::u16string assetClass;
    std::int64_t haulStateAt = 0;

    std::u16string deviceAc;
    std::int64_t deviceLeaseStart = 0;
    std::u16string deviceName;
    std::u16string deviceType;
    std::u16string deviceUuid;
    std::u16string deviceFingerPrint;

    std::int64_t eventAt = 0;
    std::u16string eventUuid;
    double eventQuantity = 0.0;
    std::u16string eventRegion;
    std::u16string eventRegionUuid;
    std::u16string eventMaterial;
    std::u16string eventMaterialUuid;
    std::u16string eventMaterialUnit;

    std::u16string machineAssetClass;
    std::u16string machineOem;
    std::u16string machineType;

    std::u16string materialUuid;
    std::u16string material;
    std::u16string taskName;
    std::u16string taskRev;
    std::u16string operatorUuid;
    std::u16string operatorName;
    std::u16string delayUuid;
    std::u16string delay;
    double elevationOffset = 0.0;
    std::u16string taskId;
    std::u16string taskSequence;
    std::u16string sequenceName;
    std::u16string alignmentId;
    std::u16string alignmentName;
    std::u16string surfaceId;
    std::u16string surfaceName;

    // Known states (a machine or device urn) are announced.
    bool IsKnown() const { return !urn.empty() || !secondDeviceKey.empty(); }
};

using AssetState = MachineState;

} // namespace jov::cloud::vr2
