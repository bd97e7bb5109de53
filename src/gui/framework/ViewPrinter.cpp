/*
 * Printing runs in a fixed order: the project's page layout goes onto the printer, a chooser lets
 * the user adjust or cancel, and the view prints. The chooser is one program-wide slot, which
 * falls back to the standard dialog while empty. Without print settings the printer keeps its own
 * layout.
 */
#include "gui/framework/ViewPrinter.h"

#include "gui/framework/DocumentView.h"

#include "presentation/PrintSettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdint>
#include <utility>

namespace hl::gui {

namespace {

PrinterChooser& InstalledPrinterChooser()
{
    static PrinterChooser chooser;
    return chooser;
}

// The standard print dialog, offering page ranges but neither the current
// page nor a selection, which the views do not print.
bool ChoosePrinterInDialog(QPrinter& printer, DocumentView& /*view*/, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PrinterChooser SetPrinterChooser(PrinterChooser chooser)
{
    // Handing back the old chooser lets a caller install its own for a while and then restore it.
    return std::exchange(InstalledPrinterChooser(), std::move(chooser));
}

void ApplyPageLayout(QPrinter& printer, const presentation::PrintSettings& settings)
{
    const QSize size(settings.GetProperty<std::int32_t>("layoutPageSizeWidth", 595),
                     settings.GetProperty<std::int32_t>("layoutPageSizeHeight", 842));
    // A width or height that is not positive ends the call here, so the printer keeps its whole
    // layout, orientation and margins included.
    if (size.width() <= 0 || size.height() <= 0) {
        return;
    }
    const QPageLayout::Orientation orientation = settings.GetProperty<std::int32_t>("layoutPageOrientation", 0) == 1
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    const QMarginsF margins(settings.GetProperty<double>("layoutPageMarginsLeft", 36.0),
                            settings.GetProperty<double>("layoutPageMarginsTop", 36.0),
                            settings.GetProperty<double>("layoutPageMarginsRight", 36.0),
                            settings.GetProperty<double>("layoutPageMarginsBottom", 36.0));
    // The size is that of the upright sheet and the orientation turns it: 595 by 842 in landscape
    // gives a page 842 points wide.
    QPageLayout layout(QPageSize(size, QString(), QPageSize::FuzzyMatch), orientation, QMarginsF(),
                       QPageLayout::Point);
    // Margins that do not fit the paper leave the page without margins
    // instead of losing the paper size with them.
    layout.setMargins(margins);
    printer.setPageLayout(layout);
}

int PrintDocumentView(DocumentView& view, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(view.windowTitle());
    if (const presentation::PrintSettings* settings = DocumentView::GetPrintSettings()) {
        // This comes before the chooser, so the dialog opens with the project's layout and the
        // user's changes to it win.
        ApplyPageLayout(printer, *settings);
    }
    const PrinterChooser& chooser = InstalledPrinterChooser();
    const bool chosen = chooser ? chooser(printer, view, parent) : ChoosePrinterInDialog(printer, view, parent);
    if (!chosen) {
        return 0;
    }
    return view.Print(printer);
}

} // namespace hl::gui
