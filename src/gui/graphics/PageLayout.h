#pragma once

#include <QPageLayout>

namespace hl::presentation {
class PrintSettings;
}

namespace hl::gui {

// The printer page layout of the print settings: their page size (the
// nearest standard size when close to one), orientation and margins, in
// millimetres for metric locales and in inches otherwise.
QPageLayout MakePageLayout(const hl::presentation::PrintSettings& settings);

} // namespace hl::gui
