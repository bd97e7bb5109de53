#pragma once

class QBrush;
class QColor;

namespace hl::gui {

// Brushes of a colour made once for the thread that paints, for diagrams of
// thousands of items in a few colours. Copies share the kept brush's data
// until one is changed; take a copy, as a later call may let it go.

// The diagonal cross hatch of the colour, as the raster engine tiles it in
// device pixels: a pattern brush made anew has the engine colour its bitmap
// again for every fill, about a microsecond for each of thousands of task
// stacks. It fills what the pattern brush of the colour fills, to the bit,
// on a painter moved by whole or part pixels at most (no scale, as of a
// high resolution screen).
const QBrush& GetKeptHatchBrush(const QColor& color);
// The solid brush of the colour: thousands of items would otherwise each
// hold a brush's data.
const QBrush& GetSharedSolidBrush(const QColor& color);

} // namespace hl::gui
