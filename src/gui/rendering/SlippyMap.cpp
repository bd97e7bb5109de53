/*
 * Converts between degrees and web-map tile numbers, builds a tile's outline in a named coordinate
 * system and picks the zoom for a view. The functions keep no state of their own; the short
 * MakeTilePolygon reads the open project and passes its system to the other overload. The tile
 * conversions go through GetTileCount, so an unsupported zoom throws in each of them.
 */
#include "gui/rendering/SlippyMap.h"

#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Exception.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace hl::gui {

static constexpr double Pi = 3.141592653589793;

static double ToRadians(double degrees)
{
    return degrees * Pi / 180.0;
}

static double ToDegrees(double radians)
{
    return radians * 180.0 / Pi;
}

int GetTileCount(int z)
{
    if (z < MinSupportedZoom || z > MaxSupportedZoom) {
        throw std::out_of_range("zoom level " + std::to_string(z) + " outside 0 to 30");
    }
    // 1 << 30 is 1073741824 and still fits a 32-bit int; one zoom more would overflow it.
    return 1 << z;
}

// Truncated towards zero; a value a rounding error short of a whole number
// is that number, so that the edges of the world give whole tile counts.
static int ToTileNumber(double value)
{
    const double nearest = std::round(value);
    return static_cast<int>(std::abs(value - nearest) < 1e-9 * std::max(1.0, std::abs(value)) ? nearest : value);
}

int LongitudeToTileX(double longitude, int z)
{
    // Longitude 90 at zoom 3 gives (0.25 + 0.5) * 8 = column 6.
    return ToTileNumber((longitude / 360.0 + 0.5) * GetTileCount(z));
}

int LatitudeToTileY(double latitude, int z)
{
    return ToTileNumber((1.0 - std::asinh(std::tan(ToRadians(latitude))) / Pi) * 0.5 * GetTileCount(z));
}

double TileXToLongitude(int x, int z)
{
    return static_cast<double>(x) / GetTileCount(z) * 360.0 - 180.0;
}

double TileYToLatitude(int y, int z)
{
    // Undoes the asinh(tan) of LatitudeToTileY: row 0 gives about 85.05 degrees, the middle row 0
    // and the row after the last about -85.05.
    return ToDegrees(std::atan(std::sinh(Pi - 2.0 * Pi * y / GetTileCount(z))));
}

double MaxLatitude()
{
    return ToDegrees(std::atan(std::sinh(Pi)));
}

double MaxLongitude()
{
    return 180.0;
}

QPolygonF MakeTilePolygon(int x, int y, int z)
{
    const domain::Project* project = GetProject();
    return MakeTilePolygon(x, y, z, project != nullptr ? project->coordinateSystem() : std::string());
}

QPolygonF MakeTilePolygon(int x, int y, int z, const std::string& system)
{
    if (system.empty()) {
        throw Exception(QCoreApplication::translate("hl::gui::TileMapProvider", "No project coordinate system defined"));
    }
    // Neighbouring tiles compute their shared edge from the same tile number, so their outlines
    // meet exactly.
    const double west = TileXToLongitude(x, z);
    const double east = TileXToLongitude(x + 1, z);
    const double north = TileYToLatitude(y, z);
    const double south = TileYToLatitude(y + 1, z);
    auto& systems = geometry::CoordinateSystemManager::GetInstance();
    QPolygonF polygon;
    for (const auto& [longitude, latitude] : {std::pair {west, north}, std::pair {east, north},
             std::pair {east, south}, std::pair {west, south}}) {
        const geometry::Point point = systems.TransformFromWgs84(system, geometry::Point(longitude, latitude));
        polygon.append(QPointF(point.x, point.y));
    }
    return polygon;
}

static double MercatorHeight(double latitude)
{
    // At a pole the logarithm is infinite; the clamp brings it to Pi, the edge of the square.
    const double s = std::sin(ToRadians(latitude));
    return std::clamp(0.5 * std::log((1 + s) / (1 - s)), -Pi, Pi);
}

static int ToZoom(double level)
{
    // Checked before the cast, because converting a double outside the range of int is undefined.
    // An empty span, for one, arrives here as infinity.
    if (!std::isfinite(level) || level < std::numeric_limits<int>::min() || level > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(level);
}

int SelectZoomLevel(double east, double north, double west, double south, int widthPixels, int heightPixels,
    int tileWidth, int tileHeight)
{
    double span = east - west;
    // A view across the date line has its east below its west: from 170 to -170 gives -340, which
    // becomes 20 degrees.
    if (span < 0) {
        span += 360.0;
    }
    const double fraction = MercatorHeight(north) / (2 * Pi) - MercatorHeight(south) / (2 * Pi);
    // 1024 pixels over 90 degrees with 256-pixel tiles give 4 * 4 = 16 tiles around the world, so
    // zoom 4. At 1100 pixels the logarithm is just above 4 and rounds up to 5.
    const int horizontal
        = ToZoom(std::ceil(std::log2(static_cast<double>(widthPixels) / tileWidth * 360.0 / span)));
    const int vertical = ToZoom(std::ceil(std::log2(static_cast<double>(heightPixels) / tileHeight / fraction)));
    return std::min(horizontal, vertical);
}

} // namespace hl::gui
