#pragma once

// Cutting of long figures into narrow vertical pieces for the raster engine.

#include <QPainterPath>

#include <vector>

namespace hl::charts {

// The figure (curves flattened) cut at every multiple of `slabWidth` in x
// into pieces that each cover only their own columns; filled with the
// figure's fill rule they paint the pixels the whole figure paints, with the
// same antialiased coverage, because a piece's winding numbers inside its
// columns are the figure's and, with `slabWidth` a whole number of device
// pixels, every pixel lies in one piece. Qt's antialiasing rasterizer keeps the cells of a pixel
// row in a list it searches for every cell it adds, so a figure as wide as
// the device with edges in every column takes time quadratic in its width;
// pieces bound that. Only the pieces over the columns from `left` to `right`
// are made, and of those only the ones the figure reaches.
std::vector<QPainterPath> CutIntoColumnSlabs(const QPainterPath& figure, double slabWidth, double left, double right);

} // namespace hl::charts
