/*
 * Chooses the renderer for each kind of object: PdfDocument for images, TileMapProvider for tile
 * maps and tiled WMS maps, WmsProvider for other WMS maps. The base class calls CreateRenderer
 * when an id has no renderer and IsCurrent before it hands out a kept one.
 */
#include "gui/rendering/RenderManagers.h"

#include "gui/framework/Document.h"

#include "gui/framework/Accessors.h"
#include "gui/rendering/PdfDocument.h"
#include "gui/rendering/TileMapProvider.h"
#include "gui/rendering/TiledWmsClient.h"
#include "gui/rendering/WmsProvider.h"
#include "gui/rendering/XyzClient.h"

#include "domain/Project.h"

#include <QStringList>

namespace hl::gui {

AsyncRenderer* PdfRenderManager::CreateRenderer(const presentation::Image& image)
{
    // A negative page number becomes 0 before the cast, which would otherwise make it a huge one.
    // PdfDocument answers 0 with its bad page error.
    const auto& data = image.data();
    return new PdfDocument(data.data(), data.size(), static_cast<unsigned>(std::max(0, image.pageNumber())),
        QString::fromStdString(image.password()));
}

namespace {

bool IsInProjectSystem(const AsyncRenderer& renderer)
{
    const auto* tiles = dynamic_cast<const TileMapProvider*>(&renderer);
    // Only tile providers are compared with the project's coordinate system; other renderers stay
    // until their object changes.
    if (tiles == nullptr) {
        return true;
    }
    const domain::Project* project = GetProject();
    return tiles->GetCoordinateSystem() == (project != nullptr ? project->coordinateSystem() : std::string());
}

} // namespace

bool TileMapRenderManager::IsCurrent(const AsyncRenderer& renderer) const
{
    return IsInProjectSystem(renderer);
}

bool WmsRenderManager::IsCurrent(const AsyncRenderer& renderer) const
{
    return IsInProjectSystem(renderer);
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
    // Both kinds come from the same manager, so the type made here also decides whether IsCurrent
    // can find the renderer stale: the tiled one is replaced after a change of the project's
    // coordinate system.
    if (map.tiled()) {
        return new TileMapProvider(std::make_unique<TiledWmsClient>(url));
    }
    return new WmsProvider(url);
}

PdfRenderManager& GetPdfRenderManager(const Document& document)
{
    return document.GetService<PdfRenderManager>();
}

TileMapRenderManager& GetTileMapRenderManager(const Document& document)
{
    return document.GetService<TileMapRenderManager>();
}

WmsRenderManager& GetWmsRenderManager(const Document& document)
{
    return document.GetService<WmsRenderManager>();
}

} // namespace hl::gui
