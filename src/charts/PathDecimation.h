#pragma once

// Reduction of long polylines to what a raster device can show.

#include <QPainterPath>
#include <QTransform>

namespace hl::charts {

// The path mapped by `transform`, with every run of consecutive vertices
// that fall into one half of a device-pixel column reduced to the run's
// first, lowest, highest and last vertex, in their order along the path.
// Half columns, because an antialiased pen reaches into the next pixel
// column from the nearer half of its own: so strokes and fills of the result
// cover the same rows per column as those of the full path, to within a
// pixel, even for data that jump from one column to the next. Subpaths stay
// apart; curve control points count as vertices (the charts draw polylines
// only).
QPainterPath MakeColumnDecimatedPath(const QPainterPath& path, const QTransform& transform);

} // namespace hl::charts
