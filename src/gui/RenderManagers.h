#pragma once

#include "gui/RenderManagerBase.h"
#include "presentation/Image.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"

namespace hl::gui {

// Pages of PDF images.
class PdfRenderManager : public TypedRenderManager<presentation::Image> {
protected:
    AsyncRenderer* CreateRenderer(const presentation::Image& image) override;
};

// Tile server layers.
class TileMapRenderManager : public TypedRenderManager<presentation::TileMap> {
protected:
    AsyncRenderer* CreateRenderer(const presentation::TileMap& map) override;
    // Tiles placed in another coordinate system than the project's are stale.
    bool IsCurrent(const AsyncRenderer& renderer) const override;
};

// WMS layers, tiled or as one picture.
class WmsRenderManager : public TypedRenderManager<presentation::WmsMap> {
protected:
    AsyncRenderer* CreateRenderer(const presentation::WmsMap& map) override;
    bool IsCurrent(const AsyncRenderer& renderer) const override;
};

} // namespace hl::gui
