#pragma once

class QBrush;
class QColor;

namespace hl::gui {

// The diagonal cross hatch of the colour, as the raster engine tiles it in
// device pixels, made once for the thread: a pattern brush made anew has
// the engine colour its bitmap again for every fill, about a microsecond
// for each of thousands of task stacks. It fills what the pattern brush of
// the colour fills, to the bit, on a painter moved by whole or part pixels
// at most (no scale, as of a high resolution screen).
const QBrush& GetKeptHatchBrush(const QColor& color);

} // namespace hl::gui
