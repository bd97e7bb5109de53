#include "vr2/mfkRenderAssetsInterface.h"

#include "json/JsonRead.h"
#include "vr2/AssetResourceCache.h"

namespace jov::cloud::vr2 {

namespace {

std::u16string RenderAssetText(const json::Value* value)
{
    return std::u16string(value->GetString(), value->GetStringLength());
}

} // namespace

bool mfkRenderAssetsInterface::Read(const json::Value& object)
{
    mfkInterfaceBase::Read(object);
    assets.clear();
    const json::Value* list = json::FindPresentMember(object, u"assets");
    if (!list || !list->IsArray())
        return false;
    for (const json::Value& element : list->GetArray()) {
        const json::Value* view = json::FindPresentMember(element, u"view");
        if (!view || !view->IsString())
            continue;
        const std::u16string viewName = RenderAssetText(view);
        if (const json::Value* resources = json::FindPresentMember(element, u"resource");
            resources && resources->IsArray()) {
            for (const json::Value& resource : resources->GetArray()) {
                const json::Value* type = json::FindPresentMember(resource, u"mime_type");
                const json::Value* href = json::FindPresentMember(resource, u"href");
                if (!type || !type->IsString() || RenderAssetText(type) != ResourceMediaType || !href ||
                    !href->IsString())
                    continue;
                assets[viewName].resource = GetRenderAssetDefinition(RenderAssetText(href));
            }
        }
        if (const json::Value* shapes = json::FindPresentMember(element, u"shapes"); shapes && shapes->IsArray())
            mfkInterfaceData::ReadList(*shapes, *this, assets[viewName].shapes);
    }
    return true;
}

} // namespace jov::cloud::vr2
