#pragma once

#include "vr2/mfkInterfaces.h"
#include "vr2/mfkRenderAssetsInterface.h"

#include <boost/shared_ptr.hpp>

namespace jov::cloud::vr2 {

// A render asset of a live asset's component, and the nodes that place it
// (empty when the component has none). Each keeps the whole resource
// configuration alive, so a later configuration replacing it in the live
// tables leaves these valid; the node matrices go on following the live
// updates of the configuration they belong to.
struct RenderAsset
{
    boost::shared_ptr<const mfkRenderAsset> asset;
};

struct RenderNode
{
    boost::shared_ptr<const mfkNodesInterface> nodes;
};

} // namespace jov::cloud::vr2
