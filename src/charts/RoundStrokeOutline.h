#pragma once

// The region a round pen covers along a polyline, as one outline.

#include <QPainterPath>

#include <optional>

namespace hl::charts {

// The outline of the region a solid pen of `width` with round caps and round
// joins covers along the polyline `path` (device coordinates): the union of
// the discs around every point of its segments, taken from the union's
// cross-sections every `step` pixels and where a segment's outline turns,
// joined by straight edges, so a boundary stays within a fraction of `step`
// of the exact one. Filled with
// the pen's brush it paints what stroking the path paints, to within the
// antialiasing of its edges; but where a stroke hands the rasterizer the
// outline of every segment, edges inside the covered region included, this
// outline has the covered region's boundary only. Cross-sections are taken
// from `left` to `right` only. Nothing when the path holds curves or more
// than 16 segments per pixel column there, as a path does that is not
// reduced to what the device shows.
std::optional<QPainterPath> MakeRoundStrokeOutline(
    const QPainterPath& path, double width, double step, double left, double right);

} // namespace hl::charts
