#pragma once

#include "gui/rendering/AsyncRenderer.h"
#include "gui/rendering/TileMapClientBase.h"
#include "utils/LruCache.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>

namespace hl::gui {

// The background of a tile layer: the view's area composed from the tiles of
// the zoom that suits the view, warped into the project's coordinate system.
// Recent tiles stay in a cache of their own; the view fills in as tiles come.
class TileMapProvider : public AsyncRenderer {
    Q_OBJECT

public:
    // The most tiles one render asks for; more take a coarser zoom.
    static constexpr int MaxTilesPerRender = 1024;

    // Takes the open project's coordinate system now: renders run on worker
    // threads and never read the project.
    explicit TileMapProvider(std::unique_ptr<TileMapClientBase> source);
    ~TileMapProvider() override;

    QImage Render(const QRectF& rect, const QTransform& transform) const override;

    // The zoom a render of the box, in degrees, at that pixel size uses.
    int ChooseZoom(double east, double north, double west, double south, int width, int height) const;
    // The coordinate system the tiles are placed in.
    const std::string& GetCoordinateSystem() const { return m_coordinateSystem; }

private:
    using TileKey = std::tuple<int, int, int>; // zoom, column, row
    struct TileKeyHash {
        std::size_t operator()(const TileKey& key) const;
    };

    std::unique_ptr<TileMapClientBase> m_source;
    std::string m_coordinateSystem;
    // Used only by the one running render.
    mutable utils::LruCache<TileKey, QImage, TileKeyHash> m_tiles;
};

} // namespace hl::gui
