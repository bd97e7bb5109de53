#pragma once

#include <QPainterPath>

#include <optional>

namespace hl::charts {

// The filled band of a stacked series: the figure under its top line (closed
// down to 0) minus the region under the outline of the series below it.
// Built straight from the two polylines when the top never dips under the
// outline and neither goes below 0, which is every stack of non-negative
// values; QPainterPath::subtracted gives the same region but takes seconds
// for long series. Nothing when the shapes fall outside that case, and the
// caller subtracts the paths.
std::optional<QPainterPath> MakeStackedBand(const QPainterPath& top, const QPainterPath& outline);

} // namespace hl::charts
