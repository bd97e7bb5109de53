/*
 * Sets up a print job beside a live preview and sends it to a printer or a PDF file. The preview
 * and the final job use the same m_printer, so copies, page range, printer and page layout are set
 * in one place. Controls write to m_printer and call Update, which runs the preview; the preview
 * calls back into OnPaintRequested, where the layout is applied, the view draws and the page count
 * is found. An empty printer name stands for PDF output throughout. Zoom and page controls act on
 * the preview widget alone.
 */
#include "gui/dialogs/PrintDialog.h"

#include "gui/dialogs/PrintHeaderTab.h"
#include "gui/dialogs/PrintPageTab.h"
#include "gui/dialogs/PrintViewTab.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NumberText.h"
#include "gui/graphics/PageLayout.h"

#include "presentation/PrintSettings.h"

#include <QAbstractScrollArea>
#include <QActionGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

namespace {

// Both values are written as soon as they change, not when a job is printed. The page range is not
// stored.
const QString kPrinterKey = QStringLiteral("PrintDialog/printer");
const QString kCopiesKey = QStringLiteral("PrintDialog/copies");

// A page number of the range text; 0 when it does not fit an int.
int ReadPageNumber(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : 0;
}

// qFuzzyCompare is relative and finds 0 equal to nothing but 0. Adding 1 cures that: 0 and 1e-14
// differ when compared directly, but 1 and 1 + 1e-14 count as equal.
bool SameMargins(const QMarginsF& a, const QMarginsF& b)
{
    const auto same = [](double x, double y) { return qFuzzyCompare(1.0 + x, 1.0 + y); };
    return same(a.left(), b.left()) && same(a.top(), b.top()) && same(a.right(), b.right())
        && same(a.bottom(), b.bottom());
}

} // namespace

// Builds everything first and connects the controls last, so filling in stored values and the
// first Update do not run the handlers or write to the settings store.
PrintDialog::PrintDialog(presentation::PrintSettings& settings, DocumentView& view, QWidget* parent)
    : DialogBase<QDialog>(tr("Print"), parent)
    , m_settings(settings)
    , m_view(view)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    QSettings store;
    // An empty name selects PDF output.
    m_printer.setPrinterName(store.value(kPrinterKey).toString());

    // The preview draws through m_printer itself, not a copy; what OnPaintRequested sets on it is
    // still there when Print runs.
    m_preview = new QPrintPreviewWidget(&m_printer, this);
    // The dialog opens at its size hint: room for a readable page.
    m_preview->setMinimumSize(480, 520);
    // The preview widget does not offer its scroll area, so it is looked up among the children. A
    // bar that is always shown keeps the page width available to "Fit to width" from changing with
    // the page height.
    for (auto* area : m_preview->findChildren<QAbstractScrollArea*>()) {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintDialog::OnPaintRequested);

    auto* leftColumn = new QWidget(this);
    auto* form = new QFormLayout(leftColumn);
    const QStyle* style = this->style();
    form->setContentsMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin),
        style->pixelMetric(QStyle::PM_LayoutTopMargin), style->pixelMetric(QStyle::PM_LayoutRightMargin),
        style->pixelMetric(QStyle::PM_LayoutBottomMargin));
    form->setHorizontalSpacing(style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    form->setVerticalSpacing(style->pixelMetric(QStyle::PM_LayoutVerticalSpacing));

    m_printButton = new QToolButton(leftColumn);
    m_printButton->setIcon(MakeIcon(QStringLiteral("printer.png")));
    m_printButton->setIconSize(QSize(32, 32));
    m_printButton->setText(tr("Print"));
    m_printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form->addRow(m_printButton);

    m_printerComboBox = new QComboBox(leftColumn);
    // Must stay at index 0, which OnPrinterChosen turns into the empty name. It is added apart
    // from the printer names so that sorting them cannot move it.
    m_printerComboBox->addItem(MakeIcon(QStringLiteral("file_extension_pdf.png")), tr("Save as PDF"));
    QStringList printers = QPrinterInfo::availablePrinterNames();
    const Collator collator;
    std::sort(printers.begin(), printers.end(),
        [&collator](const QString& a, const QString& b) { return collator.Compare(a, b) < 0; });
    for (const QString& name : printers) {
        m_printerComboBox->addItem(MakeIcon(QStringLiteral("printer.png")), name);
    }
    const QString printerName = m_printer.printerName();
    // findText gives -1 for a name that is not in the list; max turns that into 0, the PDF entry.
    m_printerComboBox->setCurrentIndex(printerName.isEmpty() ? 0 : std::max(0, m_printerComboBox->findText(printerName)));
    form->addRow(tr("Printer:"), m_printerComboBox);

    m_copiesSpinBox = new QSpinBox(leftColumn);
    m_copiesSpinBox->setRange(1, 1000);
    // The spin box clamps the stored number: a missing key reads as 0 and becomes 1, and 5000
    // would become 1000. The printer therefore takes its count from the spin box, not from the
    // store.
    m_copiesSpinBox->setValue(store.value(kCopiesKey).toInt());
    m_printer.setCopyCount(m_copiesSpinBox->value());
    form->addRow(tr("Copies:"), m_copiesSpinBox);

    auto* range = new QGroupBox(tr("Page range"), leftColumn);
    auto* rangeGrid = new QGridLayout(range);
    m_allPagesButton = new QRadioButton(tr("All pages"), range);
    m_pagesButton = new QRadioButton(tr("Pages:"), range);
    m_rangeEdit = new QLineEdit(range);
    m_rangeEdit->setPlaceholderText(tr("Enter page number or range (e.g., 1-5)"));
    rangeGrid->addWidget(m_allPagesButton, 0, 0, 1, 2);
    rangeGrid->addWidget(m_pagesButton, 1, 0);
    rangeGrid->addWidget(m_rangeEdit, 1, 1);
    form->addRow(range);

    m_tabs = new QTabWidget(leftColumn);
    // The tabs are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    m_pageTab = new PrintPageTab(settings, QPrinterInfo(m_printer), view);
    auto* header = new PrintHeaderTab(settings, presentation::PrintSettings::Header);
    auto* footer = new PrintHeaderTab(settings, presentation::PrintSettings::Footer);
    auto* viewTab = new PrintViewTab(settings, view);
    m_tabs->addTab(m_pageTab, tr("Page"));
    m_tabs->addTab(header, tr("Header"));
    m_tabs->addTab(footer, tr("Footer"));
    m_tabs->addTab(viewTab, tr("View"));
    form->addRow(m_tabs);
    // Typing in a header records a step per keystroke; the preview is
    // printed again once per turn of the event loop, not per step.
    connect(m_pageTab, &PrintPageTab::Changed, this, &PrintDialog::ScheduleUpdate);
    connect(header, &PrintHeaderTab::Changed, this, &PrintDialog::ScheduleUpdate);
    connect(footer, &PrintHeaderTab::Changed, this, &PrintDialog::ScheduleUpdate);
    connect(viewTab, &PrintViewTab::Changed, this, &PrintDialog::ScheduleUpdate);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftColumn, 0);
    layout->addWidget(MakePreviewColumn(), 1);

    // Needs the tabs and the preview column, since it sets the page spin box and the page tab.
    Update();
    UpdateZoomControls(true);

    connect(m_printButton, &QToolButton::clicked, this, &PrintDialog::Print);
    connect(m_printerComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &PrintDialog::OnPrinterChosen);
    connect(m_copiesSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int copies) {
        m_printer.setCopyCount(copies);
        QSettings().setValue(kCopiesKey, copies);
    });
    // The radio buttons are connected by clicked, not toggled: Update calls setChecked on both,
    // and toggled would lead back into Update.
    connect(m_allPagesButton, &QRadioButton::clicked, this, [this] {
        m_printer.setPrintRange(QPrinter::AllPages);
        Update();
    });
    connect(m_pagesButton, &QRadioButton::clicked, this, [this] {
        m_printer.setPrintRange(QPrinter::PageRange);
        Update();
    });
    connect(m_rangeEdit, &QLineEdit::textChanged, this, &PrintDialog::OnRangeTextChanged);
    connect(m_pageSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, &PrintDialog::OnPageChosen);
    connect(m_zoomComboBox, &QComboBox::currentTextChanged, this, &PrintDialog::OnZoomTextChanged);
}

PrintDialog::~PrintDialog() = default;

// Needs m_preview to exist already, as it is placed below the tool bar here.
QWidget* PrintDialog::MakePreviewColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolBar = new QToolBar(column);

    m_pageSpinBox = new QSpinBox(toolBar);
    m_pageSpinBox->setPrefix(tr("Page "));
    toolBar->addWidget(m_pageSpinBox);
    toolBar->addSeparator();
    // The two fit actions are in no exclusive group, because neither is checked at a free zoom.
    // Triggering a checked one unchecks it first; UpdateZoomControls then checks it again from the
    // preview's real mode.
    m_fitInView = toolBar->addAction(MakeIcon(QStringLiteral("text_resize.png")), tr("Fit in view"));
    m_fitInView->setCheckable(true);
    m_fitToWidth = toolBar->addAction(MakeIcon(QStringLiteral("text_width.png")), tr("Fit to width"));
    m_fitToWidth->setCheckable(true);
    connect(m_fitInView, &QAction::triggered, this, [this] {
        m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
        UpdateZoomControls(true);
    });
    connect(m_fitToWidth, &QAction::triggered, this, [this] {
        m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
        UpdateZoomControls(true);
    });
    toolBar->addSeparator();
    QAction* zoomOut = toolBar->addAction(MakeIcon(QStringLiteral("zoom_out.png")), tr("Zoom out"));
    m_zoomComboBox = new QComboBox(toolBar);
    // Presets and typed text both arrive in OnZoomTextChanged.
    m_zoomComboBox->setEditable(true);
    m_zoomComboBox->addItems({QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
        QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
        QStringLiteral("500%")});
    toolBar->addWidget(m_zoomComboBox);
    QAction* zoomIn = toolBar->addAction(MakeIcon(QStringLiteral("zoom_in.png")), tr("Zoom in"));
    connect(zoomOut, &QAction::triggered, this, [this] {
        // setZoomFactor also leaves the fit modes, so both fit actions become unchecked. One step
        // in and one step out cancel each other: 100% to 110% and back.
        m_preview->setZoomFactor(m_preview->zoomFactor() / 1.1);
        UpdateZoomControls(true);
    });
    connect(zoomIn, &QAction::triggered, this, [this] {
        m_preview->setZoomFactor(m_preview->zoomFactor() * 1.1);
        UpdateZoomControls(true);
    });
    toolBar->addSeparator();
    auto* arrangement = new QActionGroup(toolBar);
    arrangement->setExclusive(true);
    // The texts are only marked for translation here; tr looks them up in the loop.
    const struct {
        const char* icon;
        const char* text;
        QPrintPreviewWidget::ViewMode mode;
    } modes[] = {
        {"column_single.png", QT_TR_NOOP("Single page"), QPrintPreviewWidget::SinglePageView},
        {"column_double.png", QT_TR_NOOP("Facing pages"), QPrintPreviewWidget::FacingPagesView},
        {"column_four.png", QT_TR_NOOP("All pages"), QPrintPreviewWidget::AllPagesView},
    };
    for (const auto& mode : modes) {
        QAction* action = toolBar->addAction(MakeIcon(QString::fromLatin1(mode.icon)), tr(mode.text));
        action->setCheckable(true);
        action->setChecked(mode.mode == QPrintPreviewWidget::SinglePageView);
        arrangement->addAction(action);
        // The mode is captured by value because the table and the loop variable are gone when the
        // action fires.
        connect(action, &QAction::triggered, this, [this, viewMode = mode.mode] { m_preview->setViewMode(viewMode); });
    }
    layout->addWidget(toolBar);
    layout->addWidget(m_preview, 1);
    return column;
}

// Brings the controls in line with m_printer. The order matters: updatePreview calls
// OnPaintRequested before it returns, and that sets the m_pageCount used below.
void PrintDialog::Update()
{
    m_printButton->setEnabled(m_printer.isValid());
    const bool allPages = m_printer.printRange() != QPrinter::PageRange;
    m_allPagesButton->setChecked(allPages);
    m_pagesButton->setChecked(!allPages);
    m_preview->updatePreview();
    if (allPages) {
        m_pageSpinBox->setRange(1, m_pageCount);
    } else {
        // Narrowing the range can change the value and so call OnPageChosen: at page 9, a range of
        // 3 to 5 moves the spin box to 5.
        m_pageSpinBox->setRange(m_printer.fromPage(), m_printer.toPage());
    }
    m_pageSpinBox->setSuffix(tr(" of %1").arg(m_pageCount));
    m_pageTab->Update(m_settings, QPrinterInfo(m_printer));
}

// Calls a printer setter only where the layout differs from the one the settings ask for.
void PrintDialog::OnPaintRequested(QPrinter* printer)
{
    const QPageLayout layout = MakePageLayout(m_settings);
    const QPageLayout current = printer->pageLayout();
    // Compares the dimensions only, so a size that differs just in name is left alone.
    if (!current.pageSize().isEquivalentTo(layout.pageSize())) {
        printer->setPageSize(layout.pageSize());
    }
    if (current.orientation() != layout.orientation()) {
        printer->setPageOrientation(layout.orientation());
    }
    // Read again because a new size or orientation can alter the margins; they are therefore
    // compared and set last.
    const QPageLayout updated = printer->pageLayout();
    if (updated.units() != layout.units() || !SameMargins(updated.margins(layout.units()), layout.margins())) {
        printer->setPageMargins(layout.margins(), layout.units());
    }
    m_pageCount = m_view.Print(*printer);
}

void PrintDialog::OnPrinterChosen(int index)
{
    m_printer.setPrinterName(index == 0 ? QString() : m_printerComboBox->itemText(index));
    // Stores the name the printer reports, not the entry's text; for PDF it is empty.
    QSettings().setValue(kPrinterKey, m_printer.printerName());
    Update();
}

// Takes "5" or "3-7". Whatever the text, it ends by clicking the range button, which switches the
// printer to PageRange and updates, so typing is enough to select the range.
void PrintDialog::OnRangeTextChanged(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const int from = ReadPageNumber(match.captured(1));
        const int to = match.captured(2).isEmpty() ? 0 : ReadPageNumber(match.captured(2));
        // The upper limit is never below the lower one: "5" gives 5 to 5, "3-7" gives 3 to 7 and
        // "7-3" gives 7 to 7.
        m_printer.setFromTo(from, std::max(from, to));
        Update();
    }
    // A text that does not read keeps the previous limits.
    m_pagesButton->click();
}

// Converts a document page to a position in the preview: with a range of 3 to 7, page 5 is the
// preview's page 5 - 3 + 1 = 3.
void PrintDialog::OnPageChosen(int page)
{
    // The preview holds only the printed range.
    m_preview->setCurrentPage(m_printer.printRange() == QPrinter::PageRange ? page - m_printer.fromPage() + 1 : page);
}

// Runs on every edit, so a text that is not yet a number leaves the zoom as it is. "150%" becomes
// the factor 1.5.
void PrintDialog::OnZoomTextChanged(const QString& text)
{
    QString number = text;
    number.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = ToDouble(number, QLocale(), &ok);
    if (!ok) {
        return;
    }
    m_preview->setZoomFactor(percent * 0.01);
    // The text is not rewritten, as that would disturb the user's typing.
    UpdateZoomControls(false);
}

void PrintDialog::UpdateZoomControls(bool setText)
{
    m_fitToWidth->setChecked(m_preview->zoomMode() == QPrintPreviewWidget::FitToWidth);
    m_fitInView->setChecked(m_preview->zoomMode() == QPrintPreviewWidget::FitInView);
    if (setText) {
        // Without the blocker the new text would reach OnZoomTextChanged, whose setZoomFactor
        // would end the fit mode just chosen.
        const QSignalBlocker blocker(m_zoomComboBox);
        m_zoomComboBox->setEditText(ToPercentage(m_preview->zoomFactor()));
    }
}

// Leaves the dialog open, so further jobs can follow with another printer or range.
void PrintDialog::Print()
{
    const QString fileName = m_view.MakeFileName(QStringLiteral("pdf"));
    m_printer.setDocName(fileName);
    if (!m_printer.printerName().isEmpty()) {
        // Clears the file name of an earlier PDF job, which would otherwise send this one to a
        // file.
        m_printer.setOutputFileName(QString());
        m_view.Print(m_printer);
        return;
    }
    const QString chosen = AskPdfFileName(GetWorkingDirectory() + QLatin1Char('/') + fileName);
    // Empty when the user cancels; nothing is printed then.
    if (chosen.isEmpty()) {
        return;
    }
    m_printer.setOutputFileName(chosen);
    m_view.Print(m_printer);
    QDesktopServices::openUrl(QUrl::fromLocalFile(chosen));
}

QString PrintDialog::AskPdfFileName(const QString& suggested)
{
    return QFileDialog::getSaveFileName(
        this, tr("Print to file"), suggested, FormatManager::GetFilter(FormatManager::Format::Pdf));
}

} // namespace hl::gui
