#pragma once

// Option texts of lists and combo boxes: sorting them and reading a typed
// choice of several of them back.

#include "gui/framework/ValueTypes.h"

#include <QStringList>

namespace hl::gui {

// The texts of the options in natural order.
QStringList MakeSortedTexts(const OptionMap& options);
// The texts numbered 0, 1, 2 ... in list order.
OptionMap ToOptionMap(const QStringList& texts);

// The options chosen by a text of ";"-separated parts: a part names an
// option by its text, ignoring case, or by its text before the last ":"
// ("Truck: 2"). Each chosen key maps to its whole trimmed part; unmatched
// parts and the key -1 are dropped.
OptionMap ParseSelectedOptions(const QString& text, const OptionMap& options);

} // namespace hl::gui
