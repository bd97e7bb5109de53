#pragma once

// Grid and axis lines of whole pixels, drawn quickly.

#include <QtContainerFwd>

class QLine;
class QPainter;

namespace hl::gui {

// Draws the line from (x1, y1) to (x2, y2) as QPainter::drawLine does. The
// raster engine steps a one-pixel line pixel by pixel, about a hundred times
// slower than it fills a rectangle; a level or upright line of a plain
// one-pixel pen on the pixel grid is filled as the rectangle of the pixels
// it covers, ends included, which are the pixels drawLine paints.
void DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2);
// Draws the lines in their order as DrawPixelLine would one by one, in one
// call: a painter spends as long on each call as on a short line's pixels.
void DrawPixelLines(QPainter& painter, const QVector<QLine>& lines);

} // namespace hl::gui
