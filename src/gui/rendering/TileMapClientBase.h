#pragma once

#include <QImage>

#include <functional>

class QObject;

namespace hl::gui {

// A source of square map tiles in the web-map tile scheme.
class TileMapClientBase {
public:
    using TileCallback = std::function<void(QImage)>;

    virtual ~TileMapClientBase() = default;

    // The callback gets the tile or an error tile: at once when no request
    // can be made, else later in the receiver's thread, which must be the
    // calling one.
    virtual void RequestTile(int x, int y, int z, const QObject& receiver, TileCallback callback) = 0;
    virtual int GetTileWidth() const = 0;
    virtual int GetTileHeight() const = 0;
    virtual int GetMinZoom() const = 0;
    virtual int GetMaxZoom() const = 0;
};

} // namespace hl::gui
