/*
 * Checks how a graphical view is divided into printed pages. The tests change print settings
 * through document edits, build a view with the features they need, and then either print to a PDF
 * and count its pages or ask the view for the layout of a single page. The page layouts show which
 * grid rows and columns and which part of the scene a page number stands for, without printing the
 * pages before it. An in-memory image serves as the paint device for those calls.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/GanttViewSettings.h"
#include "presentation/PrintSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;

// A Gantt-like view: thirty rows of 20 pixels in a grid of three columns of
// 100 pixels and a filler column, and a legend of the dependency lines.
class PrintTestView : public test::SampleGraphicalView {
public:
    PrintTestView(hl::gui::DocumentViewManager& manager, int features)
        : SampleGraphicalView(manager, hl::presentation::GanttViewSettings::ClassId(), features)
    {
    }

    void UpdateGridContents() override
    {
        // Needs a view with the grid feature, as the grid is used without a check for null.
        Table& grid = *GetGrid();
        grid.BeginReset();
        grid.SetColumnCount(4);
        // The minimum is lowered first, since a style's own minimum may be above 20 pixels and
        // would make the rows taller than the page computations expect.
        grid.verticalHeader()->setMinimumSectionSize(5);
        grid.verticalHeader()->setDefaultSectionSize(20);
        for (int row = 0; row < 30; ++row) {
            grid.SetData(row, 0, QStringLiteral("Task %1").arg(row));
            grid.SetData(row, 1, row);
            grid.setRowHeight(row, 20);
        }
        grid.EndReset();
        // The paging test counts on these 100 pixels: a page 250 wide beside the row header holds
        // two columns but not a third.
        for (int column = 0; column < 4; ++column) {
            grid.setColumnWidth(column, 100);
        }
    }
    hl::gui::Legend::Items MakeLegendItems() const override { return hl::gui::MakeDependencyLegendItems(); }
    void UpdateScene(QGraphicsScene& scene) override { test::AddSampleRowBars(scene, GetGrid()); }
};

// The view is not a member here: each test makes its own with the features it needs, and may
// change settings before or after that. Such a local view is destroyed before TearDown runs.
class GraphicalViewPrintTest : public ::testing::Test {
protected:
    GraphicalViewPrintTest()
        : m_image(1000, 1000, QImage::Format_ARGB32)
    {
        m_image.fill(Qt::white);
    }
    void TearDown() override { test::RemoveTestContexts(); }

    // The change goes through an edit of the document, the same way as other changes to its
    // objects.
    void SetPrintSetting(const std::string& name, const std::any& value)
    {
        m_document.Edit(QStringLiteral("Print settings"),
            [&] { GraphicalView::GetPrintSettings()->SetProperty(name, value); });
    }
    void SetScaling(int across, int down)
    {
        // std::any remembers the exact type it was given and can be read back only as that type,
        // so the integer type is spelled out.
        SetPrintSetting("horizontalScaling", std::int32_t(across));
        SetPrintSetting("verticalScaling", std::int32_t(down));
    }

    // The view is shown and laid out before Update, so header and widget sizes are real when a
    // test computes pages from them.
    std::unique_ptr<PrintTestView> MakeView(int features)
    {
        auto view = std::make_unique<PrintTestView>(m_manager, features);
        view->resize(800, 500);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->Update();
        return view;
    }

    int PrintToPdf(GraphicalView& view)
    {
        const QString fileName = m_folder.filePath(QStringLiteral("view.pdf"));
        {
            // The inner block destroys the printer before the pages are counted, so the PDF is
            // finished and closed by then. A second call overwrites the same file.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(fileName);
            view.Print(printer);
        }
        return test::CountPdfPages(fileName);
    }

    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    QTemporaryDir m_folder;
    QImage m_image;
};

TEST_F(GraphicalViewPrintTest, ASceneSpreadsOverTheScaledPagesInRows)
{
    SetScaling(2, 3);
    auto view = MakeView(GraphicalView::SceneFeature);
    view->GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 0.6));
    EXPECT_EQ(PrintToPdf(*view), 6);

    QPainter painter(&m_image);
    const QRectF page(0, 0, 400, 300);
    // Read back from the widget and not taken from the call above, since the widget may fit the
    // rectangle to its own shape.
    const QRectF scene = view->GetSceneWidget()->GetViewRect();
    const GraphicalView::PrintPage third = view->MakePrintPage(painter, page, 3);
    // Two pages across and three down are numbered row by row, so page 3 is the left page of the
    // second row. For a scene of 1 by 0.6 it shows x from 0 to 0.5 and y from 0.2 to 0.4, and page
    // 4 the part to its right.
    const QRectF expected(scene.left(), scene.top() + scene.height() / 3, scene.width() / 2, scene.height() / 3);
    EXPECT_NEAR(third.sceneRect.left(), expected.left(), 1e-9);
    EXPECT_NEAR(third.sceneRect.top(), expected.top(), 1e-9);
    EXPECT_NEAR(third.sceneRect.width(), expected.width(), 1e-9);
    EXPECT_NEAR(third.sceneRect.height(), expected.height(), 1e-9);
    const GraphicalView::PrintPage fourth = view->MakePrintPage(painter, page, 4);
    EXPECT_NEAR(fourth.sceneRect.left(), expected.right(), 1e-9) << "the right half";

    // A map's y grows upwards: page 1 shows the upper left part.
    view->GetSceneWidget()->SetVerticallyReversed(true);
    const GraphicalView::PrintPage first = view->MakePrintPage(painter, page, 1);
    EXPECT_NEAR(first.sceneRect.left(), scene.left(), 1e-9);
    // bottom() is the larger y, which lies at the top of the sheet when the view is reversed.
    EXPECT_NEAR(first.sceneRect.bottom(), scene.bottom(), 1e-9);
}

TEST_F(GraphicalViewPrintTest, ACustomRectangleIsPrintedAtAnyZoom)
{
    SetPrintSetting("useCustomViewRect", true);
    SetPrintSetting("customViewRectLeft", 0.25);
    SetPrintSetting("customViewRectTop", 0.5);
    SetPrintSetting("customViewRectRight", 0.75);
    SetPrintSetting("customViewRectBottom", 1.0);
    auto view = MakeView(GraphicalView::SceneFeature);
    QPainter painter(&m_image);
    const QRectF page(0, 0, 400, 300);
    // The second zoom shows only 0.1 to 0.15, wholly outside the custom rectangle, and the printed
    // part must still be the same.
    for (const QRectF& zoom : {QRectF(0.0, 0.0, 1.0, 1.0), QRectF(0.1, 0.1, 0.05, 0.05)}) {
        view->GetSceneWidget()->SetViewRect(zoom);
        EXPECT_EQ(view->MakePrintPage(painter, page, 1).sceneRect, QRectF(0.25, 0.5, 0.5, 0.5));
    }
}

TEST_F(GraphicalViewPrintTest, GridColumnPagesComeBeforeTheSceneInEveryRowOfPages)
{
    auto view = MakeView(GraphicalView::SceneFeature | GraphicalView::GridFeature);
    GraphicalView::Table& grid = *view->GetGrid();
    QPainter painter(&m_image);
    // Two of the three content columns fit across, ten rows down.
    const double pageWidth = grid.verticalHeader()->width() + 250;
    const QRectF page(0, 0, pageWidth, grid.horizontalHeader()->height() + 10 * 20 + 5);
    ASSERT_EQ(grid.MakeColumnPages(page.width()).size(), 2U);
    ASSERT_EQ(grid.MakeRowPages(page.height()).size(), 3U);

    SetScaling(1, 1);
    // Each row of pages has one page with the first two columns and one with the third column and
    // the scene beside it; three such rows make 6.
    ASSERT_EQ(view->GetPageCount(painter, page), 6);
    for (int pageNumber = 1; pageNumber <= 6; ++pageNumber) {
        const GraphicalView::PrintPage printed = view->MakePrintPage(painter, page, pageNumber);
        // Odd pages hold the grid alone, even pages start at column 2 and add the scene. The row
        // page is (pageNumber - 1) / 2, so pages 3 and 4 both give 1, the second block of ten
        // rows.
        const bool gridOnly = pageNumber % 2 == 1;
        EXPECT_EQ(printed.gridColumns.first, gridOnly ? 0 : 2) << pageNumber;
        EXPECT_EQ(printed.sceneRect.width() == 0.0, gridOnly) << pageNumber;
        EXPECT_EQ(printed.gridRows, grid.MakeRowPages(page.height()).at(static_cast<std::size_t>((pageNumber - 1) / 2)));
    }
    const GraphicalView::PrintPage second = view->MakePrintPage(painter, page, 2);
    const GraphicalView::PrintPage fourth = view->MakePrintPage(painter, page, 4);
    view->PrintContents(painter, page, 2);
    // Ending the painter completes the drawing before the image is copied; it is started again for
    // the layout calls below.
    painter.end();
    m_image.copy(page.toRect()).save(QDir(test::GetTestArtifactsFolder()).filePath(QStringLiteral("printed-page.png")));
    painter.begin(&m_image);
    EXPECT_NEAR(fourth.sceneRect.top(), second.sceneRect.bottom(), 1e-9) << "the scene shows the grid's rows";

    SetScaling(2, 1);
    // With the scene two pages across, each row has the grid page, the shared page and one with
    // the scene alone: 3 times 3 rows.
    ASSERT_EQ(view->GetPageCount(painter, page), 9);
    // Printed on its own, as a page range starting there, the third page
    // still continues the second.
    const GraphicalView::PrintPage third = view->MakePrintPage(painter, page, 3);
    const GraphicalView::PrintPage secondAgain = view->MakePrintPage(painter, page, 2);
    EXPECT_NEAR(third.sceneRect.left(), secondAgain.sceneRect.right(), 1e-9);
    // The second page gives part of its width to a grid column, so the third, which has no grid,
    // shows more of the scene.
    EXPECT_GT(third.sceneRect.width(), secondAgain.sceneRect.width());
    EXPECT_EQ(third.gridColumns.second, -1) << "no grid on the third page";
}

TEST_F(GraphicalViewPrintTest, TheLegendPageComesAfterTheContents)
{
    SetScaling(1, 1);
    auto view = MakeView(GraphicalView::SceneFeature | GraphicalView::LegendFeature);
    EXPECT_EQ(view->GetAdditionalPageCount(), 0);
    EXPECT_EQ(PrintToPdf(*view), 1);
    SetPrintSetting("printLegendPage", true);
    EXPECT_EQ(view->GetAdditionalPageCount(), 1);
    EXPECT_EQ(PrintToPdf(*view), 2);

    // Only the view goes; the setting for the legend page stays on. The count of 0 below therefore
    // comes from the missing legend feature.
    view.reset();
    auto bare = MakeView(GraphicalView::SceneFeature);
    EXPECT_EQ(bare->GetAdditionalPageCount(), 0) << "no legend, no legend page";
    QPainter painter(&m_image);
    // Asking for a page that the view does not count is an error and throws, rather than printing
    // an empty sheet.
    EXPECT_THROW(bare->PrintAdditionalPage(painter, QRectF(0, 0, 100, 100), 2), std::runtime_error);
}

} // namespace
