/*
 * Drives the print dialog and its tabs through their widgets and checks what reaches the print
 * settings, the QPrinter, the preview, the stored QSettings and the written PDF. The fixture opens
 * a new document with a sample view of scene and legend for each test, and routes file URLs to a
 * text browser, so that an opened PDF can be read back as its source. Setting changes go through
 * edits, so tests also count history steps and read the last step's name. Where a modal dialog is
 * to open, its answer is installed before the click or command that opens it.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/dialogs/PrintDialog.h"
#include "gui/dialogs/PrintHeaderTab.h"
#include "gui/dialogs/PrintPageTab.h"
#include "gui/dialogs/PrintViewTab.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/InputRefusal.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/widgets/CoordinateEdit.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/TextEdit.h"

#include "presentation/GanttViewSettings.h"
#include "presentation/PrintSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

#include <poppler-qt5.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;
using hl::gui::PrintDialog;
using hl::presentation::PrintSettings;

// A plan view whose legend and scene can be left out.
class PrintedView : public test::SampleGraphicalView {
public:
    PrintedView(hl::gui::DocumentViewManager& manager, int features, SceneFiller filler = {})
        : SampleGraphicalView(
              manager, hl::presentation::GanttViewSettings::ClassId(), features, std::move(filler))
    {
    }

    hl::gui::Legend::Items MakeLegendItems() const override { return hl::gui::MakeDependencyLegendItems(); }
};

// The dialog with the save-file question answered by the test: the given
// file, or a cancel for an empty one.
class AnsweredPrintDialog : public PrintDialog {
public:
    using PrintDialog::PrintDialog;

    // Records the question as well as answering it: the count lets PrintToPdf check that one click
    // asks once, and the suggested name stays readable after the click.
    QString AskPdfFileName(const QString& suggested) override
    {
        ++asked;
        // The parameter hides the member of the same name, so the member needs this->.
        this->suggested = suggested;
        return answer;
    }

    // Null until a test sets it, so a click without a prepared answer acts as a cancel.
    QString answer;
    QString suggested;
    int asked = 0;
};

// The text of each page of a PDF file.
QStringList ReadPdfPages(const QString& fileName)
{
    // A file that cannot be loaded gives an empty list, so the caller's check of the page count
    // fails instead of a null document being read.
    QStringList pages;
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(fileName));
    if (!document) {
        return pages;
    }
    for (int index = 0; index < document->numPages(); ++index) {
        // Poppler hands over a new page object on each call, which the caller has to delete.
        const std::unique_ptr<Poppler::Page> page(document->page(index));
        // A null rectangle asks for the text of the whole page. Runs of white space and line
        // breaks become single blanks, so a search for "7 of 9" does not depend on the layout.
        pages.append(page->text(QRectF()).simplified());
    }
    return pages;
}

// Header and footer texts are stored as HTML; comparing the plain text keeps the tests independent
// of the markup around it.
QString PlainText(const std::string& html)
{
    QTextDocument document;
    document.setHtml(QString::fromStdString(html));
    return document.toPlainText();
}

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        // Copies and printer are kept in this settings group across dialogs, so a value from an
        // earlier test would change the starting state.
        QSettings().remove(QStringLiteral("PrintDialog"));
        m_window = test::MakeTestMainWindow();
        test::Command("New")->trigger();
        m_view = OpenView(GraphicalView::SceneFeature | GraphicalView::LegendFeature);
        m_opened = std::make_unique<QTextBrowser>();
        // Qt calls setSource on the browser in place of opening a file URL on the desktop, so
        // m_opened->source() tells which file was opened.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), m_opened.get(), "setSource");
    }
    void TearDown() override
    {
        // The handler goes before the browser it points to. After that the views go before their
        // managers, as each view was built with a reference to its manager.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_opened.reset();
        m_views.clear();
        m_managers.clear();
        m_window.reset();
        QSettings().remove(QStringLiteral("PrintDialog"));
        test::RemoveTestContexts();
    }

    // The active view of the window.
    PrintedView* OpenView(int features)
    {
        PrintedView* view = nullptr;
        hl::gui::DocumentViewManager& manager = *m_window->GetDocumentViewManager();
        // The factory runs inside this call, so the pointer is set when Update needs it. The
        // fixture keeps it as a plain pointer and does not delete it, unlike the views made by
        // AddView.
        m_window->NewDocumentView(hl::presentation::GanttViewSettings::ClassId(), [&] {
            view = new PrintedView(manager, features);
            return view;
        });
        view->Update();
        return view;
    }

    // Another view of the same kind, not docked; a manager holds one view
    // of a kind, so each has a manager of its own.
    PrintedView* AddView(int features, test::SampleGraphicalView::SceneFiller filler = {})
    {
        // The manager is held by pointer, so its address stays the same when the vector grows and
        // the reference given to the view remains good.
        m_managers.push_back(std::make_unique<hl::gui::DocumentViewManager>());
        m_views.push_back(std::make_unique<PrintedView>(*m_managers.back(), features, std::move(filler)));
        m_views.back()->Update();
        return m_views.back().get();
    }

    // Dereferenced without a check, so a document must be open; SetUp sees to that with the "New"
    // command.
    static PrintSettings& Settings() { return *hl::gui::DocumentView::GetPrintSettings(); }

    // Each call is a history step of its own, so a test takes its StepCount after the last Set.
    // The std::any keeps the exact type passed in, which is why whole numbers are cast to
    // std::int32_t, the type they are read back with.
    static void Set(const std::string& name, const std::any& value)
    {
        test::Edit(QStringLiteral("Print settings"), [&] { Settings().SetProperty(name, value); });
    }

    // The two numbers multiply to the page count: 3 across and 1 down give three pages, 3 by 3
    // give nine. This takes two history steps.
    static void SetPages(int across, int down)
    {
        Set("horizontalScaling", std::int32_t(across));
        Set("verticalScaling", std::int32_t(down));
    }

    static std::string LastStep() { return test::LastHistoryStep(); }
    static int StepCount() { return test::CountHistorySteps(); }

    // Without a view the dialog prints the active one. The dialog has the window as parent but
    // belongs to the returned pointer, so it must be gone before TearDown deletes the window; a
    // local variable in the test does that.
    std::unique_ptr<AnsweredPrintDialog> MakeDialog(PrintedView* view = nullptr)
    {
        return std::make_unique<AnsweredPrintDialog>(Settings(), view ? *view : *m_view, m_window.get());
    }

    // Presses Print with "Save as PDF", answering with the file.
    static void PrintToPdf(AnsweredPrintDialog& dialog, const QString& fileName)
    {
        dialog.answer = fileName;
        const int asked = dialog.asked;
        dialog.GetPrintButton()->click();
        EXPECT_EQ(dialog.asked, asked + 1);
    }

    // Sends real key presses, which reach the dialog as user edits, one prefix at a time: "5-10"
    // passes through "5", "5-" and "5-1". Checks after the call see the result of the last prefix.
    static void TypeRange(PrintDialog& dialog, const QString& text)
    {
        QLineEdit* edit = dialog.GetRangeEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<hl::gui::MainWindow> m_window;
    PrintedView* m_view = nullptr;
    // Declared before the views, so that plain destruction, which runs in reverse, also removes
    // the views first.
    std::vector<std::unique_ptr<hl::gui::DocumentViewManager>> m_managers;
    std::vector<std::unique_ptr<PrintedView>> m_views;
    QTemporaryDir m_folder;
    // Takes the files the desktop is asked to open.
    std::unique_ptr<QTextBrowser> m_opened;
};

TEST_F(PrintDialogTest, TheRangeTextSetsTheLimitsAndSelectsPages)
{
    SetPages(3, 1);
    // Limits are kept as typed even when they lie outside the three pages: "5-10" stays 5 to 10
    // and the preview shows a single page. A reversed range keeps its first number, so "3-1"
    // becomes 3 to 3, and a number too large for an int reads as 0.
    const struct {
        const char* text;
        int from;
        int to;
        int previewPages;
    } cases[] = {
        {"7", 7, 7, 1},
        {"3-1", 3, 3, 1},
        {"0", 0, 0, 1},
        {"5-10", 5, 10, 1},
        {"2-3", 2, 3, 2},
        {"99999999999", 0, 0, 1},
    };
    for (const auto& entry : cases) {
        // A new dialog for each case starts with all pages selected, so the switch to "Pages:"
        // must come from the typing.
        const auto dialog = MakeDialog();
        ASSERT_TRUE(dialog->GetAllPagesButton()->isChecked());
        EXPECT_EQ(dialog->GetPageCount(), 3);
        TypeRange(*dialog, QString::fromLatin1(entry.text));
        EXPECT_TRUE(dialog->GetPagesButton()->isChecked()) << entry.text;
        EXPECT_EQ(dialog->GetPrinter().printRange(), QPrinter::PageRange) << entry.text;
        EXPECT_EQ(dialog->GetPrinter().fromPage(), entry.from) << entry.text;
        EXPECT_EQ(dialog->GetPrinter().toPage(), entry.to) << entry.text;
        EXPECT_EQ(dialog->GetPageSpinBox()->minimum(), entry.from) << "the limits as set, not clamped";
        EXPECT_EQ(dialog->GetPageSpinBox()->maximum(), entry.to) << entry.text;
        EXPECT_EQ(dialog->GetPageSpinBox()->suffix(), QStringLiteral(" of 3"));
        EXPECT_EQ(dialog->GetPreview()->pageCount(), entry.previewPages) << entry.text;
    }

    // Texts that do not read keep the limits and still select "Pages:".
    const auto dialog = MakeDialog();
    // Gives the limits a known value, 2 to 2, which the unreadable texts below must leave alone.
    TypeRange(*dialog, QStringLiteral("2"));
    dialog->GetAllPagesButton()->click();
    ASSERT_EQ(dialog->GetPrinter().printRange(), QPrinter::AllPages);
    EXPECT_EQ(dialog->GetPageSpinBox()->maximum(), 3);
    // Going back to all pages left "2" in the edit, so this key makes it "2-".
    QTest::keyClick(dialog->GetRangeEdit(), Qt::Key_Minus);
    for (const QString& text : {QStringLiteral("2-"), QStringLiteral("a"), QString()}) {
        // The first text was typed above. For the others all pages are selected again, so that
        // each edit has to switch back to "Pages:" by itself.
        if (text != QStringLiteral("2-")) {
            dialog->GetAllPagesButton()->click();
            dialog->GetRangeEdit()->selectAll();
            // Deleting by key counts as a user edit. For the empty text this is the whole input,
            // as keyClicks then sends nothing.
            QTest::keyClick(dialog->GetRangeEdit(), Qt::Key_Backspace);
            QTest::keyClicks(dialog->GetRangeEdit(), text);
        }
        EXPECT_EQ(dialog->GetRangeEdit()->text(), text);
        EXPECT_TRUE(dialog->GetPagesButton()->isChecked()) << text.toStdString();
        EXPECT_EQ(dialog->GetPrinter().fromPage(), 2) << text.toStdString();
        EXPECT_EQ(dialog->GetPrinter().toPage(), 2) << text.toStdString();
    }
}

TEST_F(PrintDialogTest, PrintsTheRangeToTheChosenPdfAndOpensIt)
{
    Settings();
    // The footer prints the page's number within the whole document, so the PDF text shows which
    // pages were chosen even when the file holds just one.
    test::Edit(QStringLiteral("Footer"), [] { Settings().SetHeader(PrintSettings::Footer, PrintSettings::Center, "[page] of [pages]"); });
    // Printing brings limits outside the document to the nearest page, though the dialog keeps
    // them as typed: of three pages, "0" prints the first and "5-10" the last. Page 7 of a 3 by 3
    // layout is one PDF page that reads "7 of 9".
    const struct {
        int across;
        int down;
        const char* range; // empty: all pages
        QStringList footers;
    } cases[] = {
        {3, 1, "", {"1 of 3", "2 of 3", "3 of 3"}},
        {3, 3, "7", {"7 of 9"}},
        {3, 3, "3-1", {"3 of 9"}},
        {3, 1, "0", {"1 of 3"}},
        {3, 1, "5-10", {"3 of 3"}},
    };
    int number = 0;
    for (const auto& entry : cases) {
        SetPages(entry.across, entry.down);
        const auto dialog = MakeDialog();
        ASSERT_EQ(dialog->GetPrinterComboBox()->currentIndex(), 0);
        EXPECT_EQ(dialog->GetPrinterComboBox()->currentText(), QStringLiteral("Save as PDF"));
        if (*entry.range) {
            TypeRange(*dialog, QString::fromLatin1(entry.range));
        }
        // Each case writes a file of its own, printed1.pdf to printed5.pdf, so output of an
        // earlier case cannot satisfy a later one.
        const QString fileName = m_folder.filePath(QStringLiteral("printed%1.pdf").arg(++number));
        // Forgets the file opened by the previous case before the next one prints.
        m_opened->setSource(QUrl());
        PrintToPdf(*dialog, fileName);
        const QString suggested = dialog->suggested;
        EXPECT_EQ(QFileInfo(suggested).path(), hl::gui::GetWorkingDirectory());
        EXPECT_TRUE(suggested.endsWith(QStringLiteral(".pdf"))) << suggested.toStdString();
        EXPECT_TRUE(suggested.contains(m_view->windowTitle())) << suggested.toStdString();
        const QStringList pages = ReadPdfPages(fileName);
        // Stops the test on a mismatch, because the loop below uses the page index on the expected
        // footers too.
        ASSERT_EQ(pages.size(), entry.footers.size()) << entry.range;
        for (int page = 0; page < pages.size(); ++page) {
            EXPECT_TRUE(pages[page].contains(entry.footers[page])) << pages[page].toStdString();
        }
        EXPECT_EQ(m_opened->source(), QUrl::fromLocalFile(fileName)) << "the file opens afterwards";
        EXPECT_TRUE(dialog->isVisible() || !dialog->isModal()) << "the dialog stays";
    }
    const auto shown = MakeDialog();
    shown->resize(1100, 800);
    // The dialogs above were never shown; this one is, and the events are processed so that it is
    // laid out and painted before the screenshot.
    shown->show();
    QCoreApplication::processEvents();
    test::SaveScreenshot(*shown, QStringLiteral("print-dialog"));
}

TEST_F(PrintDialogTest, ACancelledFileDialogPrintsAndOpensNothing)
{
    const auto dialog = MakeDialog();
    // The null name is the cancel. The temporary folder belongs to this test's fixture object, so
    // a file in it could only come from this click.
    PrintToPdf(*dialog, QString());
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_opened->source().isEmpty());
}

TEST_F(PrintDialogTest, TheFileIsAskedForInASaveDialogForPdf)
{
    // Uses the plain dialog, not the answered one, so that the real file dialog opens.
    PrintDialog dialog(Settings(), *m_view, m_window.get());
    bool asked = false;
    // Must be set before the click, which does not return until the file dialog closes. The flag
    // proves that the checks inside the handler ran at all.
    test::AnswerNextModal<QFileDialog>([&asked](QFileDialog* files) {
        asked = true;
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Print to file"));
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(files->selectedFiles().value(0).endsWith(QStringLiteral(".pdf")));
        files->reject();
    });
    dialog.GetPrintButton()->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_opened->source().isEmpty());
}

TEST_F(PrintDialogTest, CopiesAndPrinterAreRememberedPerUser)
{
    {
        // This dialog is destroyed at the end of the block, so the one made later takes its count
        // from the stored settings alone.
        const auto dialog = MakeDialog();
        EXPECT_EQ(dialog->GetCopiesSpinBox()->value(), 1) << "nothing stored";
        EXPECT_TRUE(dialog->GetPrintButton()->isEnabled()) << "PDF output is valid";
        dialog->GetCopiesSpinBox()->setValue(5);
        EXPECT_EQ(dialog->GetPrinter().copyCount(), 5);
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("PrintDialog/copies")).toInt(), 5);
    const auto dialog = MakeDialog();
    EXPECT_EQ(dialog->GetCopiesSpinBox()->value(), 5);
    EXPECT_EQ(dialog->GetPrinter().copyCount(), 5) << "a stored count prints without touching the box";
    // No printer name together with the PDF format is how QPrinter describes output to a file.
    EXPECT_TRUE(dialog->GetPrinter().printerName().isEmpty());
    EXPECT_EQ(dialog->GetPrinter().outputFormat(), QPrinter::PdfFormat);
}

TEST_F(PrintDialogTest, TheZoomBoxReadsPercentagesAndIgnoresOtherTexts)
{
    const auto dialog = MakeDialog();
    QComboBox* zoom = dialog->GetZoomComboBox();
    zoom->clearEditText();
    // The keys pass through "1", "15" and "150" before the percent sign; the final text gives 150
    // / 100 = 1.5.
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("150 %"));
    EXPECT_DOUBLE_EQ(dialog->GetPreview()->zoomFactor(), 1.5);
    EXPECT_EQ(dialog->GetPreview()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    zoom->clearEditText();
    // Neither the cleared text nor any of the letters may move the factor away from 1.5.
    QTest::keyClicks(zoom->lineEdit(), QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(dialog->GetPreview()->zoomFactor(), 1.5);
}

TEST_F(PrintDialogTest, ThePageTabOffersTheStandardSizesForPdfAndCommitsOnlyChanges)
{
    const auto dialog = MakeDialog();
    hl::gui::PrintPageTab* tab = dialog->GetPageTab();
    EXPECT_EQ(tab->GetPageSizes().size(), 117u);
    QComboBox* sizes = tab->GetSizeComboBox();
    EXPECT_EQ(sizes->currentText(), QPageSize(QPageSize::A4).name()) << "595 by 842 points";

    const int steps = StepCount();
    // Choosing the current entry again changes no index, so the signal a user's choice would send
    // is emitted by hand.
    Q_EMIT sizes->activated(sizes->currentIndex());
    EXPECT_EQ(StepCount(), steps) << "the stored size again commits nothing";

    sizes->setFocus();
    // A key press in the box counts as a user's choice and sends activated, which setCurrentIndex
    // would not.
    QTest::keyClick(sizes, Qt::Key_Down);
    // Entries of the box and of GetPageSizes share their order, so the index of one serves the
    // other. The size is read in points, the unit of the stored width and height.
    const QSize chosen = tab->GetPageSizes().at(static_cast<std::size_t>(sizes->currentIndex())).sizePoints();
    EXPECT_EQ(StepCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Change page size");
    EXPECT_EQ(Settings().GetProperty<std::int32_t>("layoutPageSizeWidth", 0), chosen.width());
    EXPECT_EQ(Settings().GetProperty<std::int32_t>("layoutPageSizeHeight", 0), chosen.height());

    auto* orientation = tab->findChild<QComboBox*>(QStringLiteral("orientationComboBox"));
    // The index change alone is enough here, and the index is the stored value: 1 for the second
    // entry.
    orientation->setCurrentIndex(1);
    EXPECT_EQ(LastStep(), "Change page orientation");
    EXPECT_EQ(Settings().GetProperty<std::int32_t>("layoutPageOrientation", 0), 1);
    EXPECT_EQ(Settings().GetProperty<std::int32_t>("layoutPageSizeWidth", 0), chosen.width()) << "only the orientation";
    EXPECT_EQ(Settings().GetProperty<std::int32_t>("layoutPageSizeHeight", 0), chosen.height());
}

TEST_F(PrintDialogTest, AMarginIsStoredInWholePointsAndRefreshesThePreviewOnce)
{
    // Lives outside the block because the connected lambda writes to it for as long as the dialog
    // exists.
    int refreshes = 0;
    {
        const auto dialog = MakeDialog();
        // Connected after construction, so the first drawing of the preview is not counted.
        QObject::connect(dialog->GetPreview(), &QPrintPreviewWidget::paintRequested, [&refreshes] { ++refreshes; });
        auto* left = dialog->GetPageTab()->findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
        auto* top = dialog->GetPageTab()->findChild<QDoubleSpinBox*>(QStringLiteral("topMargin"));
        // A point is 1/72 inch and an inch 25.4 mm, so 36 points are 36 / 72 * 25.4 = 12.7 mm.
        EXPECT_DOUBLE_EQ(left->value(), 12.7) << "36 points in millimetres";
        const int steps = StepCount();
        left->setValue(10.0);
        top->setValue(20.0);
        EXPECT_EQ(StepCount(), steps + 2) << "one step per change";
        EXPECT_EQ(LastStep(), "Change page top margin");
        EXPECT_EQ(refreshes, 0) << "the preview waits for the event loop";
        QCoreApplication::processEvents();
        EXPECT_EQ(refreshes, 1) << "both changes refresh the preview once";
        // 10 mm are 28.35 points, stored as 28, and 20 mm are 56.69 points, stored as 57. The
        // right margin was not touched and keeps its 36.
        EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("layoutPageMarginsLeft", 0.0), 28.0);
        EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("layoutPageMarginsTop", 0.0), 57.0);
        EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("layoutPageMarginsRight", 0.0), 36.0);
        EXPECT_NEAR(dialog->GetPrinter().pageLayout().margins(QPageLayout::Point).left(), 28.0, 0.01);
    }
    EXPECT_EQ(LastStep(), "Change page top margin") << "closing the dialog keeps the steps";
    const auto dialog = MakeDialog();
    // The box now shows the rounded value, not the 10 mm typed: 28 points are 9.878 mm, or 9.88
    // with two decimals.
    EXPECT_DOUBLE_EQ(dialog->GetPageTab()->findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"))->value(), 9.88);
}

TEST_F(PrintDialogTest, ScalingAndMagnificationShowAndStoreTheirValues)
{
    Set("magnification", 0.125);
    Set("verticalScaling", std::int32_t(3));
    const auto dialog = MakeDialog();
    auto* magnification = dialog->GetPageTab()->findChild<QSpinBox*>(QStringLiteral("magnificationSpinBox"));
    // The box shows whole percent, so 0.125, or 12.5 %, is rounded up to 13. Showing it must not
    // store it; only typing does.
    EXPECT_EQ(magnification->value(), 13);
    magnification->selectAll();
    QTest::keyClicks(magnification, QStringLiteral("15"));
    EXPECT_EQ(LastStep(), "Change magnification");
    EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("magnification", 0.0), 0.15);

    auto* vertical = dialog->GetPageTab()->findChild<QComboBox*>(QStringLiteral("verticalScalingComboBox"));
    // The index is one less than the page count it stands for: 3 pages are index 2, and index 4
    // below stores 5.
    EXPECT_EQ(vertical->currentIndex(), 2);
    EXPECT_EQ(vertical->currentData().toInt(), 3);
    vertical->setCurrentIndex(4);
    EXPECT_EQ(LastStep(), "Change page vertical scaling");
    EXPECT_EQ(Settings().GetProperty<std::int32_t>("verticalScaling", 0), 5);

    // A grid without a scene offers no scaling; the boxes keep their entry.
    PrintedView* flat = AddView(GraphicalView::GridFeature);
    // The tab also works without a dialog around it, here with a null printer.
    hl::gui::PrintPageTab other(Settings(), QPrinterInfo(), *flat);
    auto* horizontal = other.findChild<QComboBox*>(QStringLiteral("horizontalScalingComboBox"));
    EXPECT_FALSE(horizontal->isEnabled());
    EXPECT_EQ(horizontal->currentIndex(), 0);
}

TEST_F(PrintDialogTest, HeaderEditsAreOneStepPerKeystrokeWithTheTextSoFar)
{
    const auto dialog = MakeDialog();
    // The cast is unchecked and relies on the tab order: header at 1, footer at 2. Moving tabs in
    // the dialog means changing these indexes.
    auto* header = static_cast<hl::gui::PrintHeaderTab*>(dialog->GetTabs()->widget(1));
    auto* footer = static_cast<hl::gui::PrintHeaderTab*>(dialog->GetTabs()->widget(2));
    QTextEdit* centre = header->GetEditor(PrintSettings::Center)->GetTextEdit();
    const int steps = StepCount();
    QString soFar;
    // Goes through a std::string because a loop over the literal itself would also visit its
    // closing null character.
    for (const char key : std::string("abc")) {
        QTest::keyClicks(centre, QString(QLatin1Char(key)));
        soFar += QLatin1Char(key);
        EXPECT_EQ(LastStep(), "Change page header");
        EXPECT_EQ(PlainText(Settings().GetHeader(PrintSettings::Header, PrintSettings::Center)), soFar);
    }
    EXPECT_EQ(StepCount(), steps + 3);

    QTextEdit* right = footer->GetEditor(PrintSettings::Right)->GetTextEdit();
    QTest::keyClicks(right, QStringLiteral("x"));
    EXPECT_EQ(LastStep(), "Change page header") << "the footer's steps too";
    EXPECT_EQ(PlainText(Settings().GetHeader(PrintSettings::Footer, PrintSettings::Right)), QStringLiteral("x"));

    centre->selectAll();
    QTest::keyClick(centre, Qt::Key_Delete);
    // An emptied editor stores an empty string, not the markup of an empty HTML document.
    EXPECT_EQ(Settings().GetHeader(PrintSettings::Header, PrintSettings::Center), "");
    EXPECT_EQ(Settings().GetHeader(PrintSettings::Header, PrintSettings::Left), "");
}

TEST_F(PrintDialogTest, TheViewTabEditsRegionQualityAndLegendPage)
{
    Set("printLegendPage", true);
    {
        // Without a legend the stored choice shows unticked and stays.
        PrintedView* plain = AddView(GraphicalView::SceneFeature);
        hl::gui::PrintViewTab tab(Settings(), *plain);
        EXPECT_FALSE(tab.GetLegendCheckBox()->isEnabled());
        EXPECT_FALSE(tab.GetLegendCheckBox()->isChecked());
        EXPECT_TRUE(Settings().GetProperty<bool>("printLegendPage", false));
    }
    hl::gui::PrintViewTab tab(Settings(), *m_view);
    EXPECT_TRUE(tab.GetLegendCheckBox()->isEnabled());
    EXPECT_TRUE(tab.GetLegendCheckBox()->isChecked());
    tab.GetLegendCheckBox()->click();
    EXPECT_EQ(LastStep(), "Change page legend");
    // The fallback is the opposite of the expected value, so a property that is missing fails the
    // check instead of passing by its default.
    EXPECT_FALSE(Settings().GetProperty<bool>("printLegendPage", true));

    // Percent is stored as a ratio, 150 as 1.5. Zero is a valid entry, and the fallback of -1
    // below tells it from a missing value.
    for (const auto& [percent, ratio] : {std::pair{0, 0.0}, std::pair{150, 1.5}}) {
        tab.GetQualitySpinBox()->setValue(percent);
        EXPECT_EQ(LastStep(), "Change page rasterization quality");
        EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("rasterizationQuality", -1.0), ratio);
    }

    QGroupBox* region = tab.GetCustomRegionGroup();
    EXPECT_FALSE(region->isChecked());
    EXPECT_FALSE(tab.GetCoordinateEdit(0)->isEnabled());
    region->setChecked(true);
    EXPECT_EQ(LastStep(), "Change page custom region");
    EXPECT_TRUE(Settings().GetProperty<bool>("useCustomViewRect", false));
    auto* left = qobject_cast<hl::gui::NumberEdit*>(tab.GetCoordinateEdit(0)->GetEditor());
    ASSERT_NE(left, nullptr);
    left->setFocus();
    QTest::keyClicks(left, QStringLiteral("5"));
    // Return commits the number; coordinate 0 is the left edge, as the property read next shows.
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_NEAR(Settings().GetProperty<double>("customViewRectLeft", 0.0), 5.0, 1e-9);
    // Clearing stores nothing by itself. Return on the empty editor is refused with a reason, adds
    // no history step and leaves the 5 in place.
    left->Clear();
    const int steps = StepCount();
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_EQ(StepCount(), steps);
    EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("customViewRectLeft", -1.0), 5.0) << "an empty editor is no 0";
    EXPECT_TRUE(hl::gui::InputRefusals::GetInstance().GetLastReason().endsWith("a coordinate is needed"));

    Set("customViewRectRight", 7.0);
    region->setChecked(false);
    EXPECT_FALSE(Settings().GetProperty<bool>("useCustomViewRect", true));
    EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("customViewRectRight", 0.0), 7.0) << "coordinates stay";
}

TEST_F(PrintDialogTest, AnImageQualityOfZeroRastersAtTheSmallestScale)
{
    double printScale = -1.0;
    // Set to null first because the scene can be filled and painted before AddView returns. The
    // probe holds a reference to this pointer, so it skips its check until the view is known and
    // sees the view from then on.
    PrintedView* view = nullptr;
    view = AddView(GraphicalView::SceneFeature, [&printScale, &view](test::SampleGraphicalView&, QGraphicsScene& scene) {
        // Records the scale the scene is printed at.
        class ScaleProbe : public QGraphicsRectItem {
        public:
            ScaleProbe(double& scale, PrintedView*& owner)
                : QGraphicsRectItem(0.0, 0.0, 1.0, 1.0)
                , m_scale(scale)
                , m_owner(owner)
            {
            }
            void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
            {
                // Painting on screen also comes through here; only a print run may record its
                // scale.
                if (m_owner && m_owner->GetSceneWidget()->IsPrinting()) {
                    m_scale = m_owner->GetSceneWidget()->GetPrintScale();
                }
                QGraphicsRectItem::paint(painter, option, widget);
            }

        private:
            double& m_scale;
            PrintedView*& m_owner;
        };
        // The scene takes ownership of the item.
        scene.addItem(new ScaleProbe(printScale, view));
    });
    view->Update();
    // Zero and negative values raster at 0.1, but 0.05 is used as it is, so 0.1 replaces unusable
    // values and is not a lower limit.
    for (const auto& [quality, scale] : {std::pair{0.0, 0.1}, std::pair{-1.0, 0.1}, std::pair{0.05, 0.05}, std::pair{1.5, 1.5}}) {
        Set("rasterizationQuality", quality);
        printScale = -1.0;
        // The dialog is never shown, so the preview has to draw the scene during construction.
        // With printScale reset to -1 each time, a missing print run fails the check.
        PrintDialog dialog(Settings(), *view, m_window.get());
        EXPECT_DOUBLE_EQ(printScale, scale) << quality;
        EXPECT_DOUBLE_EQ(Settings().GetProperty<double>("rasterizationQuality", -1.0), quality) << "stored as typed";
    }
}

TEST_F(PrintDialogTest, AViewWithNothingToPrintShowsTheNoticePage)
{
    // An empty grid has no page; at the smallest magnification the notice
    // covers ten pages' worth of printer pixels.
    Set("magnification", 0.1);
    PrintedView* empty = AddView(GraphicalView::GridFeature);
    const auto dialog = MakeDialog(empty);
    EXPECT_EQ(dialog->GetPageCount(), 1);
    EXPECT_EQ(dialog->GetPreview()->pageCount(), 1);
    EXPECT_EQ(dialog->GetPageSpinBox()->maximum(), 1);
    EXPECT_EQ(dialog->GetPageSpinBox()->suffix(), QStringLiteral(" of 1"));
}

TEST_F(PrintDialogTest, ThePrintCommandOpensTheDialogOnTheActiveView)
{
    bool shown = false;
    // Installed before the command, since the trigger does not return until the dialog is closed
    // by the reject at the end.
    test::AnswerNextModal<PrintDialog>([&](PrintDialog* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print"));
        EXPECT_EQ(dialog->GetTabs()->count(), 4);
        dialog->reject();
    });
    test::Command("Print")->trigger();
    EXPECT_TRUE(shown);
}

} // namespace
