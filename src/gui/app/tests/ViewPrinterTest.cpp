/*
 * Tests printing a document view: the number of pages, the page layout handed to the printer, and
 * what happens on cancelling or without an active view. An installed chooser function takes the
 * place of the print dialog, sends output to a PDF in a temporary folder and decides by its return
 * value whether printing goes on. Print settings are changed through edits of the project, as the
 * code under test reads them from there.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/ViewPrinter.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/GanttViewSettings.h"
#include "presentation/PrintSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;

// A plan view with a scene and a legend of the dependency lines.
class PrintCommandView : public test::SampleGraphicalView {
public:
    // The settings class given here is the same one SetUp() names when it asks the window for a
    // new view.
    explicit PrintCommandView(hl::gui::DocumentViewManager& manager)
        : SampleGraphicalView(manager, hl::presentation::GanttViewSettings::ClassId(),
              GraphicalView::SceneFeature | GraphicalView::LegendFeature)
    {
    }

    // Gives the legend page something to show.
    hl::gui::Legend::Items MakeLegendItems() const override { return hl::gui::MakeDependencyLegendItems(); }
};

// Installs a printer chooser while it lives.
class ScopedPrinterChooser {
public:
    // Installing a chooser returns the one before it, which is kept so that the destructor can put
    // it back. Scopes must therefore end in the reverse order of their creation, as local
    // variables do.
    explicit ScopedPrinterChooser(hl::gui::PrinterChooser chooser)
        : m_previous(hl::gui::SetPrinterChooser(std::move(chooser)))
    {
    }
    ~ScopedPrinterChooser() { hl::gui::SetPrinterChooser(std::move(m_previous)); }

private:
    hl::gui::PrinterChooser m_previous;
};

class ViewPrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        m_window = test::MakeTestMainWindow();
        test::Command("New")->trigger();
        hl::gui::DocumentViewManager& manager = *m_window->GetDocumentViewManager();
        // The window calls this factory to obtain the view. The fixture keeps a plain pointer and
        // never deletes the view itself.
        m_window->NewDocumentView(hl::presentation::GanttViewSettings::ClassId(), [this, &manager] {
            m_view = new PrintCommandView(manager);
            return m_view;
        });
        // The Print command works on the active view, so the tests make sense only if the new view
        // became active.
        ASSERT_EQ(m_window->GetActiveDocumentView(), m_view);
        m_view->Update();
    }
    void TearDown() override
    {
        // The window goes before the contexts are removed, and m_view must not be used after this.
        m_window.reset();
        test::RemoveTestContexts();
    }

    // std::any keeps the exact type it is given, which is why callers write std::int32_t or a
    // double literal rather than rely on a conversion.
    static void SetPrintSetting(const std::string& name, const std::any& value)
    {
        test::Edit(QStringLiteral("Print settings"),
            [&] { hl::gui::DocumentView::GetPrintSettings()->SetProperty(name, value); });
    }

    QString PdfFileName() const { return m_folder.filePath(QStringLiteral("printed.pdf")); }

    std::unique_ptr<hl::gui::MainWindow> m_window;
    PrintCommandView* m_view = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(ViewPrintCommandTest, PrintingTheActiveViewPrintsItsPagesAndItsLegendPage)
{
    // Pages are across times down, plus one for the legend: 2 by 3 gives 6, or 7 with the legend.
    // The range 6 to 7 covers the last plan page and the legend page, so 2 are printed. The range
    // 5 to 99 is cut off at page 7 and prints 5, 6 and 7.
    const struct {
        int across;
        int down;
        bool legendPage;
        int fromPage; // 0: all pages
        int toPage;
        int pages;
    } cases[] = {
        {1, 1, false, 0, 0, 1},
        {2, 3, false, 0, 0, 6},
        {2, 3, true, 0, 0, 7},
        {2, 3, true, 6, 7, 2},
        {2, 3, true, 5, 99, 3},
    };
    QAction* print = test::Command("Print");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    for (const auto& entry : cases) {
        SetPrintSetting("horizontalScaling", std::int32_t(entry.across));
        SetPrintSetting("verticalScaling", std::int32_t(entry.down));
        SetPrintSetting("printLegendPage", entry.legendPage);
        // Without this, a case that printed nothing could pass on the file of the case before.
        QFile::remove(PdfFileName());
        int asked = 0;
        const ScopedPrinterChooser chooser([&](QPrinter& printer, hl::gui::DocumentView& view, QWidget* parent) {
            ++asked;
            EXPECT_EQ(&view, m_view);
            EXPECT_EQ(parent, m_window.get());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(PdfFileName());
            // With fromPage 0 the printer keeps its default range, which is all pages.
            if (entry.fromPage > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(entry.fromPage, entry.toPage);
            }
            return true;
        });
        hl::gui::PrintDocumentView(*m_view, m_window.get());
        const std::string label = std::to_string(entry.across) + "x" + std::to_string(entry.down) + " legend "
                                  + std::to_string(entry.legendPage) + " from " + std::to_string(entry.fromPage);
        EXPECT_EQ(asked, 1) << label;
        EXPECT_EQ(test::CountPdfPages(PdfFileName()), entry.pages) << label;
    }
}

TEST_F(ViewPrintCommandTest, ThePrinterGetsThePageLayoutOfTheProject)
{
    SetPrintSetting("layoutPageOrientation", std::int32_t(1));
    SetPrintSetting("layoutPageMarginsLeft", 72.0);
    SetPrintSetting("layoutPageMarginsBottom", 18.0);
    QPageLayout chosen;
    // Copies the layout as the chooser first sees it, then cancels, which shows that the project's
    // layout is applied before the user is asked.
    const ScopedPrinterChooser chooser([&](QPrinter& printer, hl::gui::DocumentView&, QWidget*) {
        chosen = printer.pageLayout();
        return false;
    });
    EXPECT_EQ(hl::gui::PrintDocumentView(*m_view, m_window.get()), 0) << "cancelled";
    EXPECT_EQ(chosen.orientation(), QPageLayout::Landscape);
    // Qt holds page size and orientation separately, so a landscape page still reports A4.
    EXPECT_EQ(chosen.pageSize().id(), QPageSize::A4) << "595 by 842 points";
    const QMarginsF margins = chosen.margins(QPageLayout::Point);
    EXPECT_NEAR(margins.left(), 72.0, 1e-6);
    // The top margin isn't set by this test, so 36 points, half an inch, is the project's default.
    EXPECT_NEAR(margins.top(), 36.0, 1e-6);
    EXPECT_NEAR(margins.bottom(), 18.0, 1e-6);
}

TEST_F(ViewPrintCommandTest, ACancelledChoiceOrNoActiveViewPrintsNothing)
{
    int asked = 0;
    {
        const ScopedPrinterChooser chooser([&](QPrinter& printer, hl::gui::DocumentView&, QWidget*) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            // The output file is named even though the choice is refused, so its absence below
            // shows that no printing began.
            printer.setOutputFileName(PdfFileName());
            return false;
        });
        EXPECT_EQ(hl::gui::PrintDocumentView(*m_view, m_window.get()), 0);
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(QFile::exists(PdfFileName())) << "a cancelled print writes nothing";

        m_window->SetActiveView(nullptr);
        m_window->GetDocumentViewManager()->SetActiveView(nullptr);
        // Goes through the command because PrintDocumentView() takes a reference and can't be
        // called without a view.
        test::Command("Print")->trigger();
        EXPECT_EQ(asked, 1) << "no view, no printer to choose";
    }

    // Without a chooser of its own the program asks in the standard dialog.
    bool dialogShown = false;
    test::AnswerNextModal<QPrintDialog>([&](QPrintDialog* dialog) {
        dialogShown = true;
        // Printing the current page or a selection isn't offered in the dialog.
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        dialog->reject();
    });
    // The block above has ended and its chooser is uninstalled, so this call reaches the standard
    // dialog, whose rejection gives 0 like a refusing chooser.
    EXPECT_EQ(hl::gui::PrintDocumentView(*m_view, m_window.get()), 0);
    EXPECT_TRUE(dialogShown);
}

} // namespace
