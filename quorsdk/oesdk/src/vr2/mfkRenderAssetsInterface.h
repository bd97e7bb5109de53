#pragma once

#include "vr2/AssetResource.h"
#include "vr2/mfkInterfaceBase.h"
#include "vr2/mfkInterfaceData.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

// What a component shows in one view: the render resource (shared with
// every view that names the same address; empty when none was named or its
// fetch failed) and the view's shapes.
struct mfkRenderAsset
{
    boost::shared_ptr<AssetResource> resource;
    mfkItemList<mfkInterfaceData> shapes;
};

class mfkRenderAssetsInterface : public mfkInterfaceBase
{
public:
    // The media type of the resource documents that are fetched.
    static constexpr const char16_t* ResourceMediaType = u"model/vnd.veyra.mfk+json";

    bool Read(const json::Value& object) override;

    std::map<std::u16string, mfkRenderAsset> assets;   // by view name
};

} // namespace jov::cloud::vr2
