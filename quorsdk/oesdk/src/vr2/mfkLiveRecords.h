#pragma once

// The records that live-model events carry besides components: resource
// configurations, replicated values, assets and states.

#include "json/JsonTypes.h"
#include "vr2/mfkComponent.h"

#include <optional>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

// Components are kept by value; copies share their interfaces.
class mfkComponentEntry final : public mfkComponent
{
};

struct mfkConfigurationData
{
    std::vector<mfkComponentEntry> components;
    json::OptionalText description;
    json::OptionalText resourceType;   // "resource_type"
    json::OptionalText uuid;
    json::OptionalText version;

    // Unset for an absent or null value; otherwise set, with one component
    // for a "components" object and one per element of an array.
    static bool Read(const json::Value* value, std::optional<mfkConfigurationData>& target);
};

struct mfkResourceConfiguration
{
    json::OptionalText acUuid;   // "ac_uuid"
    json::OptionalText type;
    std::optional<mfkConfigurationData> data;
};

struct mfkReplicateEvent
{
    json::OptionalText acUuid;
    json::OptionalText type;
    std::vector<std::u16string> manifest;   // base64 of each component's values

    bool Read(const json::Value& event);
};

struct VrAssetData
{
    json::OptionalText assetUrn;   // "asset_urn"
    json::OptionalText uuid;
    json::OptionalText assetType;   // "asset_type"
    json::OptionalText name;
    std::optional<bool> trusted;
    json::OptionalText fingerPrint;   // "finger_print"

    static bool Read(const json::Value* value, std::optional<VrAssetData>& target);
};

struct VrStateData
{
    json::OptionalText ns;
    json::OptionalText state;
    json::OptionalText value;

    static bool Read(const json::Value* value, std::optional<VrStateData>& target);
};

} // namespace jov::cloud::vr2
