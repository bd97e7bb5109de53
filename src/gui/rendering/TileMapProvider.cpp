/*
 * Draws the view's area from map tiles: the area is turned into degrees, a zoom is chosen, and
 * each tile is warped into place on one image. Tiles in the cache are drawn straight away; the
 * others are requested, and their replies are drawn while Render waits in an event loop of its
 * own. The painter, the counter of open requests and the image are locals of Render shared with
 * the reply callbacks. Problems met on the way are returned as an error picture of the view's
 * size.
 */
#include "gui/rendering/TileMapProvider.h"

#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ErrorImage.h"
#include "gui/framework/Exception.h"
#include "gui/framework/PaintHelpers.h"
#include "gui/rendering/SlippyMap.h"
#include "utils/Logging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>

#include <boost/functional/hash.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <exception>

namespace hl::gui {

// std::hash does not cover tuples, so the three numbers are folded into one seed. The result
// depends on their order, which helps to keep column 1, row 2 apart from column 2, row 1.
std::size_t TileMapProvider::TileKeyHash::operator()(const TileKey& key) const
{
    std::size_t seed = 0;
    boost::hash_combine(seed, std::get<0>(key));
    boost::hash_combine(seed, std::get<1>(key));
    boost::hash_combine(seed, std::get<2>(key));
    return seed;
}

// numeric_cast throws when a cache size does not fit unsigned; a plain cast would turn -1 into a
// huge size.
TileMapProvider::TileMapProvider(std::unique_ptr<TileMapClientBase> source)
    : AsyncRenderer(boost::numeric_cast<unsigned>(GetApplicationSettings().rendererCacheSize))
    , m_source(std::move(source))
    , m_tiles(boost::numeric_cast<unsigned>(GetApplicationSettings().tileCacheSize))
{
    // Without an open project the name stays empty, and Render answers with an error picture.
    const domain::Project* project = GetProject();
    m_coordinateSystem = project != nullptr ? project->coordinateSystem() : std::string();
}

TileMapProvider::~TileMapProvider() = default;

int TileMapProvider::ChooseZoom(double east, double north, double west, double south, int width, int height) const
{
    const int level = SelectZoomLevel(east, north, west, south, width, height, m_source->GetTileWidth(),
        m_source->GetTileHeight());
    const int maxZoom = std::min(m_source->GetMaxZoom(), MaxSupportedZoom);
    // For a source with zooms 0 to 20, level 23 becomes 20 and level -2 becomes 0. Written out
    // instead of std::clamp, which is undefined when the lower limit exceeds the upper one.
    const int zoom = level > maxZoom ? maxZoom : std::max(level, m_source->GetMinZoom());
    return std::clamp(zoom, MinSupportedZoom, MaxSupportedZoom);
}

QImage TileMapProvider::Render(const QRectF& rect, const QTransform& transform) const
{
    const QRect pixels = transform.mapRect(rect).toRect();
    if (!rect.isValid() || !pixels.isValid()) {
        return {};
    }
    const std::string& system = m_coordinateSystem;
    if (system.empty()) {
        return MakeErrorImage(pixels.size(),
            QCoreApplication::translate("hl::gui::TileMapProvider", "No project coordinate system defined"));
    }
    // ChooseZoom would cut such a source down to zoom 30, a level below the source's own minimum,
    // so it is refused before any tile is asked for.
    if (m_source->GetMinZoom() > MaxSupportedZoom) {
        HL_LOG(error) << "Tile zoom " << m_source->GetMinZoom() << " above " << MaxSupportedZoom << " refused";
        return MakeErrorImage(pixels.size(),
            QCoreApplication::translate("hl::gui::TileMapProvider", "Unsupported zoom level %1")
                .arg(m_source->GetMinZoom()));
    }
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    try {
        const geometry::Rectangle bounds = geometry::CoordinateSystemManager::GetInstance().TransformBoundsToWgs84(
            system, geometry::Rectangle(rect.left(), rect.top(), rect.right(), rect.bottom(), true));
        const double west = bounds.GetMin().x;
        const double east = bounds.GetMax().x;
        const double south = bounds.GetMin().y;
        const double north = bounds.GetMax().y;
        int zoom = ChooseZoom(east, north, west, south, pixels.width(), pixels.height());

        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The wait for replies below blocks the calling thread's work, so a render belongs on a
        // worker thread.
        HL_ASSERT(!IsGuiThread());

        int firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
        // Goes to coarser zooms until the tiles are few enough. A view of the whole world at zoom
        // 6 needs 64 * 64 = 4096 tiles; at zoom 5 it needs 1024, which is accepted. Zoom 0 has a
        // single tile, so the loop ends there at the latest.
        for (;; --zoom) {
            const int n = GetTileCount(zoom) - 1;
            firstColumn = std::clamp(LongitudeToTileX(west, zoom), 0, n);
            firstRow = std::clamp(LatitudeToTileY(north, zoom), 0, n);
            // Longitude 180 lies on the far edge of the last column: at zoom 2 it gives 4, which
            // the clamp brings back to 3.
            lastColumn = std::clamp(LongitudeToTileX(east, zoom), 0, n);
            lastRow = std::clamp(LatitudeToTileY(south, zoom), 0, n);
            // Widened before multiplying, because columns times rows at a high zoom exceed an int.
            const long long count
                = static_cast<long long>(lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
            if (count <= MaxTilesPerRender || zoom == 0) {
                break;
            }
        }

        const RenderOptions options {rect, transform};
        auto drawTile = [&](int column, int row, const QImage& tile) {
            DrawQuadImage(painter, transform.map(MakeTilePolygon(column, row, zoom, system)), tile);
        };
        QEventLoop loop;
        int outstanding = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const TileKey key {zoom, column, row};
                if (m_tiles.Contains(key)) {
                    drawTile(column, row, m_tiles.Get(key));
                    continue;
                }
                // Counted before the request, since RequestTile may call back before it returns
                // and the callback counts down.
                ++outstanding;
                // Column and row are copied because the loops move on before a reply arrives; zoom
                // no longer changes and is taken by reference.
                m_source->RequestTile(column, row, zoom, loop, [&, column, row](QImage tile) {
                    m_tiles.Put({zoom, column, row}, tile);
                    drawTile(column, row, tile);
                    OnRendered(options, image);
                    if (--outstanding == 0) {
                        loop.quit();
                    }
                });
            }
        }
        // When every request was answered at once the counter is already 0 and nothing is left to
        // wait for; a quit sent before the loop runs has no effect on it.
        if (outstanding != 0 && !WaitForReplies(loop, [&] { return outstanding == 0; })) {
            if (IsCancelled()) {
                return {};
            }
            // The tiles that came show, with a short notice; the view is
            // asked again later, for the missing tiles only.
            MarkUnanswered();
            // A QImage takes one active painter at a time, so this one ends before the notice is
            // drawn.
            painter.end();
            DrawUnansweredNotice(image);
        }
    } catch (const Exception& exception) {
        // The error picture takes the place of the whole image, including tiles already drawn on
        // it.
        HL_LOG(error) << "Tile map: " << exception.GetMessage().toStdString();
        return MakeErrorImage(pixels.size(), exception.GetMessage());
    } catch (const std::exception& exception) {
        HL_LOG(error) << "Tile map: " << exception.what();
        return MakeErrorImage(pixels.size(), QString::fromUtf8(exception.what()));
    }
    return image;
}

} // namespace hl::gui
