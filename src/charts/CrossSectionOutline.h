#pragma once

// A filled figure redrawn from its vertical cross-sections.

#include <QPainterPath>

#include <optional>

namespace hl::charts {

// The region the polygonal figure fills by its fill rule, between the
// columns `left` and `right`, as outlines that do not overlap: taken from
// its cross-sections on both sides of every vertex, between which its edges
// are straight, so the region is the same. Edges of the figure that run
// back over each other, as a stacked band's do where it and the band below
// drop to zero together, are gone, and with them the rasterizer's work along
// them. Nothing when the figure holds curves or edges that cross between
// two vertices.
std::optional<QPainterPath> MakeCrossSectionOutline(const QPainterPath& figure, double left, double right);

} // namespace hl::charts
