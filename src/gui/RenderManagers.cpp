/*
 * Builds the renderer that fits each kind of presentation object from its stored settings. Each
 * CreateRenderer returns a new object that the caller must own.
 */
#include "gui/RenderManagers.h"

#include "gui/PdfDocument.h"
#include "gui/TileMapProvider.h"
#include "gui/TiledWmsClient.h"
#include "gui/WmsProvider.h"
#include "gui/XyzClient.h"

#include <QStringList>

namespace hl::gui {

AsyncRenderer* PdfRenderManager::CreateRenderer(const presentation::Image& image)
{
    // A negative page number becomes page 0; cast to unsigned directly, -1 would turn into a huge
    // page number.
    const auto& data = image.data();
    return new PdfDocument(data.data(), data.size(), static_cast<unsigned>(std::max(0, image.pageNumber())),
        QString::fromStdString(image.password()));
}

AsyncRenderer* TileMapRenderManager::CreateRenderer(const presentation::TileMap& map)
{
    QStringList subdomains;
    for (const std::string& subdomain : map.subdomains()) {
        subdomains.append(QString::fromStdString(subdomain));
    }
    auto client = std::make_unique<XyzClient>(QString::fromStdString(map.url()), map.tileWidth(), map.tileHeight(),
        map.minZoom(), map.maxZoom(), subdomains);
    return new TileMapProvider(std::move(client));
}

AsyncRenderer* WmsRenderManager::CreateRenderer(const presentation::WmsMap& map)
{
    const QString url = QString::fromStdString(map.url());
    // Tiled maps share TileMapProvider with the tile server layers and differ only in the client
    // it is given; the others use WmsProvider.
    if (map.tiled()) {
        return new TileMapProvider(std::make_unique<TiledWmsClient>(url));
    }
    return new WmsProvider(url);
}

} // namespace hl::gui
