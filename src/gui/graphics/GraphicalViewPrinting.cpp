// Printing a graphical view: the scene with its axes spread over a grid of
// pages, the grid's columns and rows before it, and the legend page.

#include "gui/graphics/GraphicalView.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/graphics/Axis.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/PrintSettings.h"
#include "utils/Exception.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>

namespace hl::gui {

namespace {

// Stands in for a stored quality that is zero, negative or not a number; PrintContents hands
// positive values on as they are.
constexpr double kSmallestRasterizationQuality = 0.1;

// How many pages the scene is spread over in each direction. Both counts stay at 1 or more, which
// the page arithmetic relies on when it divides by them.
struct PrintScaling {
    int across = 1;
    int down = 1;
};

// Without print settings the scene takes a single page. A stored 0 or negative count is raised to
// 1, so that the modulo and divisions in MakePrintPage never meet a zero.
PrintScaling ReadPrintScaling()
{
    PrintScaling scaling;
    if (const presentation::PrintSettings* settings = DocumentView::GetPrintSettings()) {
        scaling.across = std::max(1, static_cast<int>(settings->GetProperty<std::int32_t>("horizontalScaling", 1)));
        scaling.down = std::max(1, static_cast<int>(settings->GetProperty<std::int32_t>("verticalScaling", 1)));
    }
    return scaling;
}

// The grid's pages for the page rectangle.
struct GridPages {
    // Painter units per grid unit, across and down: dividing a page length by them gives grid
    // units, multiplying a grid length gives painter units.
    double sx = 1.0;
    double sy = 1.0;
    // One entry per page, each a pair of first and last index, both included.
    PageList columns;
    PageList rows;
};

// Breaks are measured in the grid's own units. With sx at 2, a page 1000 wide holds columns up to
// a width of 500.
GridPages MakeGridPages(const TableWidget& grid, QPainter& painter, const QRectF& page)
{
    GridPages pages;
    std::tie(pages.sx, pages.sy) = GetDeviceScale(grid, painter);
    pages.columns = grid.MakeColumnPages(page.width() / pages.sx);
    pages.rows = grid.MakeRowPages(page.height() / pages.sy);
    return pages;
}

} // namespace

// Has to agree with MakePrintPage, which turns a page number back into a column and row with the
// same count across. With a grid, the row pages decide the count down and the vertical scaling
// plays no part in it.
int GraphicalView::GetPageCount(QPainter& painter, const QRectF& page) const
{
    const PrintScaling scaling = ReadPrintScaling();
    if (!m_grid) {
        return scaling.across * scaling.down;
    }
    const GridPages pages = MakeGridPages(*m_grid, painter, page);
    if (pages.columns.empty() || pages.rows.empty()) {
        return 0;
    }
    // The scene starts on the last page of grid columns, so that page is counted once. Three
    // column pages and a scaling of 2 give 4 pages across; with two row pages that makes 8.
    const int across = static_cast<int>(pages.columns.size()) - 1 + scaling.across;
    return static_cast<int>(pages.rows.size()) * across;
}

int GraphicalView::GetAdditionalPageCount() const
{
    const presentation::PrintSettings* settings = GetPrintSettings();
    return m_legend && settings && settings->GetProperty<bool>("printLegendPage", false) ? 1 : 0;
}

bool GraphicalView::SupportsHorizontalScaling() const
{
    return m_graphics && m_graphics->GetSceneWidget()->IsHorizontallyZoomable();
}

bool GraphicalView::SupportsVerticalScaling() const
{
    return m_graphics && m_graphics->GetSceneWidget()->IsVerticallyZoomable();
}

// Works out what one page shows: the grid rows and columns, the part of the scene, and the
// rectangle the scene goes into. It draws nothing; PrintContents does so from the result. A grid
// without any row or column pages returns early, before the result is marked valid.
GraphicalView::PrintPage GraphicalView::MakePrintPage(QPainter& painter, const QRectF& page, int pageNumber) const
{
    PrintPage result;
    const PrintScaling scaling = ReadPrintScaling();
    GridPages pages;
    if (m_grid) {
        pages = MakeGridPages(*m_grid, painter, page);
        if (pages.columns.empty() || pages.rows.empty()) {
            return result;
        }
    }
    const int gridColumnPages = m_grid ? static_cast<int>(pages.columns.size()) : 0;
    const int across = (m_grid ? gridColumnPages - 1 : 0) + scaling.across;
    const int down = scaling.down;
    // Page numbers start at 1 and run along a row before going down. With 4 pages across, page 6
    // is column 1 of row 1, both counted from 0.
    const int column = (pageNumber - 1) % across;
    int row = (pageNumber - 1) / across;
    const SceneWidget* sceneWidget = GetSceneWidget();
    if (!m_grid && sceneWidget && sceneWidget->IsVerticallyReversed()) {
        // The first row of pages shows the upper part as seen on screen.
        row = down - row - 1;
    }
    const double totalWidth = page.width() * across;
    QRectF target = page;

    QRectF scene;
    const presentation::PrintSettings* settings = GetPrintSettings();
    // A custom rectangle replaces the one on screen, and edges that are not stored count as 0.
    // Either one may still be enlarged below to keep the aspect ratio.
    if (settings && settings->GetProperty<bool>("useCustomViewRect", false)) {
        scene = QRectF(QPointF(settings->GetProperty<double>("customViewRectLeft", 0.0),
                           settings->GetProperty<double>("customViewRectTop", 0.0)),
            QPointF(settings->GetProperty<double>("customViewRectRight", 0.0),
                settings->GetProperty<double>("customViewRectBottom", 0.0)));
    } else if (sceneWidget) {
        scene = sceneWidget->GetViewRect();
    }
    if (sceneWidget && sceneWidget->IsKeepingAspectRatio()) {
        double axisHeight = 0.0;
        double axisWidth = 0.0;
        if (const Axis* axis = GetHorizontalAxis()) {
            axisHeight = axis->height() * GetDeviceScale(*axis, painter).second;
        }
        if (const Axis* axis = GetVerticalAxis()) {
            axisWidth = axis->width() * GetDeviceScale(*axis, painter).first;
        }
        // The axes take their room on each page, so their size is subtracted once per page in
        // either direction before the scale is chosen.
        const double a = totalWidth - axisWidth * across;
        const double b = page.height() * down - axisHeight * down;
        if (a > 0.0 && b > 0.0) {
            // Scene units per painter unit. The larger ratio wins, so the whole rectangle still
            // fits and the other direction gains space around the same centre. A scene of 100 by
            // 100 on an area of 400 by 100 gives k = 1 and becomes 400 by 100.
            const double k = std::max(scene.height() / b, scene.width() / a);
            const QPointF centre = scene.center();
            scene = QRectF(0.0, 0.0, k * a, k * b);
            scene.moveCenter(centre);
        }
    }

    QRectF printed;
    if (!m_grid) {
        // Without a grid the pages share the scene evenly: a width of 300 over 3 pages gives 100
        // each, and column 1 starts 100 from the left. A page without width yields 0 rather than a
        // division by zero.
        const double width = totalWidth > 0.0 ? scene.width() * target.width() / totalWidth : 0.0;
        const double height = scene.height() / down;
        printed = QRectF(scene.left() + column * width, scene.top() + row * height, width, height);
    } else {
        const auto verticalPage = static_cast<std::size_t>(row);
        const PageList& pageRows = pages.rows;
        HL_ASSERT(verticalPage < pageRows.size());
        const auto [firstRow, lastRow] = pageRows[verticalPage];
        result.gridRows = {firstRow, lastRow};
        // Beside a grid the scene's vertical range comes from the grid rows on the page, not from
        // the view rectangle, so that bars and rows line up.
        double top = m_grid->rowViewportPosition(firstRow);
        double bottom = top;
        int gridHeight = m_grid->horizontalHeader()->height();
        if (lastRow >= firstRow) {
            bottom = m_grid->rowViewportPosition(lastRow) + m_grid->rowHeight(lastRow);
            gridHeight = m_grid->GetRowsHeight(firstRow, lastRow);
        }
        target.setHeight(gridHeight * pages.sy);
        // Row positions move with the scroll bar. Taking off the position of row 0 makes the
        // printed range independent of how far the grid is scrolled.
        const double origin = m_grid->rowViewportPosition(0);
        top -= origin;
        bottom -= origin;

        const auto [lastFirst, lastLast] = pages.columns.back();
        const double lastColumnsWidth = m_grid->GetColumnsWidth(lastFirst, lastLast) * pages.sx;
        // The painter width left for the scene over a whole row of pages. With pages 500 wide, 3
        // column pages, 4 pages across and last columns 200 wide, it is 2000 - 1000 - 200 = 800:
        // 300 on the third page and 500 on the fourth. A scene 1600 wide is then split into 0, 0,
        // 600 and 1000.
        const double sceneWidth =
            std::max(0.0, totalWidth - page.width() * (gridColumnPages - 1) - lastColumnsWidth);
        // The width of the scene on a page of the row: nothing beside grid
        // columns that fill it, the rest of the last grid page, whole pages
        // after it. The left edge is the sum of those before, so a page
        // printed on its own continues where its left neighbour would end.
        const auto widthOnPage = [&](int pageColumn) {
            double width = page.width();
            if (pageColumn < gridColumnPages - 1) {
                width = 0.0;
            } else if (pageColumn == gridColumnPages - 1) {
                width = page.width() - lastColumnsWidth;
            }
            return sceneWidth > 0.0 ? scene.width() * std::max(0.0, width) / sceneWidth : 0.0;
        };
        double left = scene.left();
        for (int before = 0; before < column; ++before) {
            left += widthOnPage(before);
        }
        if (column < gridColumnPages) {
            result.gridColumns = pages.columns[static_cast<std::size_t>(column)];
            if (column == gridColumnPages - 1) {
                // The scene begins right after the last grid columns, on the same page.
                target.setLeft(target.left() + lastColumnsWidth);
            } else {
                // Grid columns fill this page. The target gets no width, which makes PrintContents
                // leave the scene out.
                target.setLeft(target.right());
            }
        }
        printed = QRectF(QPointF(left, top), QPointF(left + widthOnPage(column), bottom));
    }
    result.target = target;
    result.sceneRect = printed;
    result.valid = true;
    return result;
}

// Draws the grid part first, then the scene, and last the dividing line, so that the line lies on
// top of both.
void GraphicalView::PrintContents(QPainter& painter, const QRectF& page, int pageNumber) const
{
    const PrintPage printPage = MakePrintPage(painter, page, pageNumber);
    if (!printPage.valid) {
        return;
    }
    if (m_grid && printPage.gridColumns.second >= printPage.gridColumns.first) {
        painter.save();
        // The target rectangle already contains the page's offset, so this shift must be undone
        // before the scene is drawn.
        painter.translate(page.topLeft());
        m_grid->RenderRange(painter, printPage.gridRows.first, printPage.gridRows.second, printPage.gridColumns.first,
            printPage.gridColumns.second);
        painter.restore();
    }
    if (m_graphics && printPage.target.width() > 0.0 && printPage.target.height() > 0.0
        && printPage.sceneRect.width() > 0.0) {
        const presentation::PrintSettings* settings = GetPrintSettings();
        double quality = settings ? settings->GetProperty<double>("rasterizationQuality", 1.0) : 1.0;
        // An image quality of 0 is stored as typed; rasterising at no scale
        // would leave the drawing blank, so it prints at the smallest scale.
        if (!(quality > 0.0)) {
            // The negated comparison also catches a value that is not a number, which a test for
            // zero or less would let through.
            quality = kSmallestRasterizationQuality;
        }
        m_graphics->RenderPage(painter, printPage.target, printPage.sceneRect, quality);
    }
    if (m_grid) {
        painter.save();
        painter.setPen(QPen(Qt::black));
        // Runs the full page height at the scene's left edge. On a page filled by grid columns
        // that edge is the right side of the page.
        painter.drawLine(QPointF(printPage.target.left(), page.top()), QPointF(printPage.target.left(), page.bottom()));
        painter.restore();
    }
}

void GraphicalView::PrintAdditionalPage(QPainter& painter, const QRectF& page, int /*pageNumber*/) const
{
    // Callers must keep to GetAdditionalPageCount, which is 0 without a legend.
    HL_ASSERT(m_legend);
    m_legend->Print(painter, page);
}

} // namespace hl::gui
