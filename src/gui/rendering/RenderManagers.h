#pragma once

#include "gui/rendering/RenderManagerBase.h"
#include "presentation/Image.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"

namespace hl::gui {

class Document;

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

// The document's background renderers of its images, tile maps and WMS
// maps, kept as services of the document.
PdfRenderManager& GetPdfRenderManager(const Document& document);
TileMapRenderManager& GetTileMapRenderManager(const Document& document);
WmsRenderManager& GetWmsRenderManager(const Document& document);

} // namespace hl::gui
