/*
 * Turns a tile number into a longitude/latitude box and has WmsClient fetch that box as one map
 * picture.
 */
#include "gui/rendering/TiledWmsClient.h"

#include "gui/rendering/SlippyMap.h"

namespace hl::gui {

TiledWmsClient::TiledWmsClient(const QString& url, QObject* parent)
    : WmsClient(url, parent)
{
}

void TiledWmsClient::RequestTile(int x, int y, int z, const QObject& receiver, TileCallback callback)
{
    const double west = TileXToLongitude(x, z);
    const double east = TileXToLongitude(x + 1, z);
    const double north = TileYToLatitude(y, z);
    const double south = TileYToLatitude(y + 1, z);
    // South is passed as the top edge so that the height, north minus south, is positive; GetMap
    // rejects a box whose height is not above zero.
    GetMap(QRectF(QPointF(west, south), QPointF(east, north)), QSize(GetTileWidth(), GetTileHeight()),
        QStringLiteral("EPSG:4326"), receiver, std::move(callback));
}

} // namespace hl::gui
