#pragma once

// Reading numbers back from the cells of the panels' tables and trees, and
// the cell of a station in the open project's length unit.

#include <QVariant>

#include <optional>

namespace hl::gui {

// The number a cell holds: a number item's value, or a plain value that
// reads as a number; none for an empty cell or text that is no number.
std::optional<double> ToOptionalNumber(const QVariant& value);

// A number item of the quantity kind holding the length in the open
// project's length unit; without a length it is empty but still edits one.
QVariant MakeLengthCell(std::optional<double> length);

} // namespace hl::gui
