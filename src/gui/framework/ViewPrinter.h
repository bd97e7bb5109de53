#pragma once

// The one way the gui prints a document view: the printer takes the
// project's page layout, the user chooses printer and page range (in the
// standard print dialog unless the program or a test installs another
// chooser), and the view prints itself page by page.

#include <functional>

class QPrinter;
class QWidget;

namespace hl::presentation {
class PrintSettings;
} // namespace hl::presentation

namespace hl::gui {

class DocumentView;

// Sets up the printer for printing the view; false when the user cancels.
using PrinterChooser = std::function<bool(QPrinter& printer, DocumentView& view, QWidget* parent)>;

// Installs the chooser (empty: the standard print dialog) and returns the
// one it replaces.
PrinterChooser SetPrinterChooser(PrinterChooser chooser);

// Paper size, orientation and margins of the settings, in points.
void ApplyPageLayout(QPrinter& printer, const presentation::PrintSettings& settings);

// Prints the view with the project's page layout on the printer the user
// chooses; returns the view's page count, or 0 when the user cancelled.
int PrintDocumentView(DocumentView& view, QWidget* parent);

} // namespace hl::gui
