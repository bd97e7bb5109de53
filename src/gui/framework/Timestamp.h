#pragma once

#include <QString>

namespace hl::gui {

// The current local date and time as "yyyy-MM-dd_HH-mm-ss": names log files
// and default export files.
QString MakeTimestamp();

} // namespace hl::gui
