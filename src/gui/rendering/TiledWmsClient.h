#pragma once

#include "gui/rendering/TileMapClientBase.h"
#include "gui/rendering/WmsClient.h"

namespace hl::gui {

// Web-map tiles asked from a WMS server, one longitude/latitude box of
// 256 x 256 pixels per tile, zoom 0 to 20.
class TiledWmsClient : public WmsClient, public TileMapClientBase {
    Q_OBJECT

public:
    explicit TiledWmsClient(const QString& url, QObject* parent = nullptr);

    void RequestTile(int x, int y, int z, const QObject& receiver, TileCallback callback) override;
    int GetTileWidth() const override { return 256; }
    int GetTileHeight() const override { return 256; }
    int GetMinZoom() const override { return 0; }
    int GetMaxZoom() const override { return 20; }
};

} // namespace hl::gui
