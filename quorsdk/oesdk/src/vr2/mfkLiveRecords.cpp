#include "vr2/mfkLiveRecords.h"

#include "json/JsonRead.h"
#include "vr2/mfkArena.h"

namespace jov::cloud::vr2 {

bool mfkConfigurationData::Read(const json::Value* value, std::optional<mfkConfigurationData>& target)
{
    target.reset();
    if (!value || value->IsNull())
        return true;
    mfkConfigurationData data;
    if (const json::Value* components = json::FindPresentMember(*value, u"components")) {
        // The components' model goes with the configuration as a whole.
        const mfkArenaPtr arena(new mfkArena);
        if (components->IsObject()) {
            data.components.emplace_back().Read(*components, arena);
        } else if (components->IsArray()) {
            data.components.reserve(components->Size());
            for (const json::Value& element : components->GetArray())
                data.components.emplace_back().Read(element, arena);
        }
        arena->Seal();
    }
    json::GetOptionalString(u"description", data.description, *value);
    json::GetOptionalString(u"resource_type", data.resourceType, *value);
    json::GetOptionalString(u"uuid", data.uuid, *value);
    json::GetOptionalString(u"version", data.version, *value);
    target = std::move(data);
    return true;
}

bool mfkReplicateEvent::Read(const json::Value& event)
{
    json::GetOptionalString(u"ac_uuid", acUuid, event);
    json::GetOptionalString(u"type", type, event);
    manifest.clear();
    const json::Value* data = json::FindPresentMember(event, u"data");
    const json::Value* list = data ? json::FindPresentMember(*data, u"manifest") : nullptr;
    if (list && list->IsArray())
        for (const json::Value& element : list->GetArray())
            manifest.push_back(element.IsString() ? std::u16string(element.GetString(), element.GetStringLength())
                                                  : std::u16string());
    return true;
}

bool VrAssetData::Read(const json::Value* value, std::optional<VrAssetData>& target)
{
    target.reset();
    if (!value || value->IsNull())
        return true;
    VrAssetData data;
    json::GetOptionalString(u"asset_urn", data.assetUrn, *value);
    json::GetOptionalString(u"uuid", data.uuid, *value);
    json::GetOptionalString(u"asset_type", data.assetType, *value);
    json::GetOptionalString(u"name", data.name, *value);
    if (const json::Value* trusted = json::FindPresentMember(*value, u"trusted"); trusted && trusted->IsBool())
        data.trusted = trusted->GetBool();
    json::GetOptionalString(u"finger_print", data.fingerPrint, *value);
    target = std::move(data);
    return true;
}

bool VrStateData::Read(const json::Value* value, std::optional<VrStateData>& target)
{
    target.reset();
    if (!value || value->IsNull())
        return true;
    VrStateData data;
    json::GetOptionalString(u"ns", data.ns, *value);
    json::GetOptionalString(u"state", data.state, *value);
    json::GetOptionalString(u"value", data.value, *value);
    target = std::move(data);
    return true;
}

} // namespace jov::cloud::vr2
