#pragma once

// The tile scheme of web maps: at zoom z the Web-Mercator square is 2^z by
// 2^z tiles, columns growing east from longitude -180 and rows south from
// the square's northern edge. All angles in degrees.

#include <QPolygonF>

#include <string>

namespace hl::gui {

// The zoom levels whose tile counts the arithmetic holds.
constexpr int MinSupportedZoom = 0;
constexpr int MaxSupportedZoom = 30;

// 2^z; throws std::out_of_range for a zoom outside 0 to 30.
int GetTileCount(int z);

int LongitudeToTileX(double longitude, int z);
int LatitudeToTileY(double latitude, int z);
// The western edge of the column.
double TileXToLongitude(int x, int z);
// The northern edge of the row.
double TileYToLatitude(int y, int z);
double MaxLatitude();
double MaxLongitude();
// The tile's corners north-west, north-east, south-east, south-west in the
// open project's coordinate system; throws when the project has none or the
// transformation fails.
QPolygonF MakeTilePolygon(int x, int y, int z);
// The same in the named coordinate system.
QPolygonF MakeTilePolygon(int x, int y, int z, const std::string& system);
// The coarsest zoom whose tiles give the view at least its pixels in the less
// demanding direction; the smallest int when that is not finite.
int SelectZoomLevel(double east, double north, double west, double south, int widthPixels, int heightPixels,
    int tileWidth, int tileHeight);

} // namespace hl::gui
