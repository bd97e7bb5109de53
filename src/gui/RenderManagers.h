#pragma once

#include "gui/RenderManagerBase.h"
#include "presentation/Image.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"

namespace hl::gui {

// Pages of PDF images.
class PdfRenderManager : public RenderManagerBase<presentation::Image> {
    Q_OBJECT

Q_SIGNALS:
    void RenderFinished(hl::gui::ObjectIdType objectId);

protected:
    AsyncRenderer* CreateRenderer(const presentation::Image& image) override;
    void NotifyRenderFinished(const ObjectIdType& objectId) override;
};

// Tile server layers.
class TileMapRenderManager : public RenderManagerBase<presentation::TileMap> {
    Q_OBJECT

Q_SIGNALS:
    void RenderFinished(hl::gui::ObjectIdType objectId);

protected:
    AsyncRenderer* CreateRenderer(const presentation::TileMap& map) override;
    void NotifyRenderFinished(const ObjectIdType& objectId) override;
};

// WMS layers, tiled or as one picture.
class WmsRenderManager : public RenderManagerBase<presentation::WmsMap> {
    Q_OBJECT

Q_SIGNALS:
    void RenderFinished(hl::gui::ObjectIdType objectId);

protected:
    AsyncRenderer* CreateRenderer(const presentation::WmsMap& map) override;
    void NotifyRenderFinished(const ObjectIdType& objectId) override;
};

} // namespace hl::gui
