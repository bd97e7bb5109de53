// The grid of a graphical view: its hooks, the commands that go to it while
// it has the keyboard, the scene kept in step with its rows, the selection
// statistics and the export to Excel.

#include "gui/graphics/GraphicalView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableExcelExport.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QScrollBar>
#include <QUrl>

#include <set>

namespace hl::gui {

// Joins the view to its optional grid: empty default hooks, commands routed by keyboard focus, and
// the scene kept level with the grid's rows. Formatting and clipboard commands go to the grid
// while IsGridActive holds and to DocumentView otherwise; sorting goes to the grid whenever there
// is one. Resizing and showing the view both end in SynchronizeSceneWithGrid, which copies the
// grid's vertical scroll position into the scene's view rectangle. Statistics are read from the
// selected cells, and the export works on a snapshot of the grid.
void GraphicalView::OnGridItemChanged(int /*row*/, int /*column*/) {}
void GraphicalView::OnGridItemRangeChanged(int /*firstRow*/, int /*lastRow*/, int /*firstColumn*/, int /*lastColumn*/) {}
void GraphicalView::OnGridInsertPressed(int /*row*/) {}
void GraphicalView::OnGridDeletePressed() {}
void GraphicalView::OnGridSelectionChanged() {}
void GraphicalView::OnGridRowExpanded(int /*row*/) {}
void GraphicalView::OnGridRowCollapsed(int /*row*/) {}
void GraphicalView::OnGridReserved() {}
void GraphicalView::ShowColumnHeaderMenu(const QPoint& /*point*/) {}
void GraphicalView::ShowRowHeaderMenu(const QPoint& /*point*/) {}
void GraphicalView::OnGridColumnResized(int /*column*/) {}
void GraphicalView::OnGridRowResized(int /*row*/) {}
void GraphicalView::MoveGridColumn(int /*oldIndex*/, int /*newIndex*/) {}
void GraphicalView::MoveGridRow(int /*oldIndex*/, int /*newIndex*/) {}
// The formatting commands below end in these hooks while the grid is active. A view that does not
// override one ignores the command then; it does not fall back to the selected objects.
void GraphicalView::SetGridBold(bool /*bold*/) {}
void GraphicalView::SetGridItalic(bool /*italic*/) {}
void GraphicalView::SetGridUnderline(bool /*underline*/) {}
void GraphicalView::SetGridFontFamily(const QString& /*family*/) {}
void GraphicalView::SetGridFontSize(int /*size*/) {}
void GraphicalView::SetGridForegroundColor(const QColor& /*color*/) {}
void GraphicalView::SetGridBackgroundColor(const QColor& /*color*/) {}

// True implies that m_grid is set, which Copy, Cut and OnPaste rely on when they call it without a
// test of their own.
bool GraphicalView::IsGridActive() const
{
    return m_grid && ContextManager::GetInstance().GetActiveContexts().contains(QStringLiteral("Grid"));
}

void GraphicalView::SynchronizeSceneWithGrid()
{
    SceneWidget* sceneWidget = GetSceneWidget();
    if (!sceneWidget || !m_grid) {
        return;
    }
    // The default rectangle and the bounds are refreshed before the current rectangle is read, so
    // that rect starts from the widget's state after both calls.
    sceneWidget->SetDefaultViewRect(GetDefaultViewRect());
    sceneWidget->SetSceneBounds(GetSceneRect());
    QRectF rect = sceneWidget->GetViewRect();
    // The offset is the header's scroll distance in pixels and is used directly as a scene
    // coordinate: one vertical scene unit equals one pixel of the grid.
    const int offset = m_grid->verticalHeader()->offset();
    // What is left for rows once the scroll bar and the column header are taken off: a grid 400
    // high with a bar of 15 and a header of 25 shows 360. Scrolled by 120, the scene then spans
    // 120 to 480.
    const int visible =
        m_grid->height() - m_grid->horizontalScrollBar()->height() - m_grid->horizontalHeader()->height();
    rect.setTop(offset);
    // A grid lower than its bar and header gives a negative height; at least 1 keeps the rectangle
    // from being empty or inverted. Left and right are not touched, so the horizontal zoom
    // survives.
    rect.setBottom(offset + std::max(visible, 1));
    sceneWidget->SetViewRect(rect);
}

// Cells with 4, 6, "abc" and a blank give an average of 5, a count of 3 and a sum of 10: text is
// counted but takes no part in the arithmetic.
QString GraphicalView::MakeGridStatisticsText() const
{
    if (!m_grid) {
        return {};
    }
    int valued = 0;
    int numeric = 0;
    double sum = 0.0;
    const StandardItemModel& model = *m_grid->GetModel();
    for (const QModelIndex& index : m_grid->selectionModel()->selectedIndexes()) {
        const QVariant value = model.data(index, Qt::EditRole);
        // Blank cells, whether without a value or with an empty string, do not count at all. A
        // zero does.
        if (!value.isValid() || (value.type() == QVariant::String && value.toString().isEmpty())) {
            continue;
        }
        ++valued;
        bool isNumber = false;
        // The conversion decides, not the stored type: a string such as "12" counts as a number
        // too.
        const double number = value.toDouble(&isNumber);
        if (isNumber) {
            ++numeric;
            sum += number;
        }
    }
    // The limit is on valued cells, not on numbers: one number beside one text still gives a
    // result.
    if (valued <= 1) {
        return {};
    }
    const QLocale locale;
    QStringList texts;
    // Also keeps the division from running with a zero count when only texts are selected.
    if (numeric > 0) {
        texts.push_back(tr("Average: %1").arg(ToString(sum / numeric, locale)));
    }
    texts.push_back(tr("Count: %1").arg(valued));
    if (numeric > 0) {
        texts.push_back(tr("Sum: %1").arg(ToString(sum, locale)));
    }
    return texts.join(QLatin1Char('\t'));
}

// This and the setters below choose one receiver: the grid's hook while the keyboard is in the
// grid, otherwise the base class. A command never reaches both.
void GraphicalView::SetFontBold(bool bold)
{
    IsGridActive() ? SetGridBold(bold) : DocumentView::SetFontBold(bold);
}

void GraphicalView::SetFontItalic(bool italic)
{
    IsGridActive() ? SetGridItalic(italic) : DocumentView::SetFontItalic(italic);
}

void GraphicalView::SetFontUnderline(bool underline)
{
    IsGridActive() ? SetGridUnderline(underline) : DocumentView::SetFontUnderline(underline);
}

void GraphicalView::SetFontFamily(const QString& family)
{
    IsGridActive() ? SetGridFontFamily(family) : DocumentView::SetFontFamily(family);
}

void GraphicalView::SetFontSize(int size)
{
    IsGridActive() ? SetGridFontSize(size) : DocumentView::SetFontSize(size);
}

void GraphicalView::SetFontColor(const QColor& color)
{
    IsGridActive() ? SetGridForegroundColor(color) : DocumentView::SetFontColor(color);
}

// For the grid the object colour means the cell background, as the font colour means its
// foreground.
void GraphicalView::SetObjectColor(const QColor& color)
{
    IsGridActive() ? SetGridBackgroundColor(color) : DocumentView::SetObjectColor(color);
}

void GraphicalView::Copy()
{
    IsGridActive() ? m_grid->Copy() : DocumentView::Copy();
}

void GraphicalView::Cut()
{
    IsGridActive() ? m_grid->Cut() : DocumentView::Cut();
}

void GraphicalView::OnPaste()
{
    IsGridActive() ? m_grid->PasteFromClipboard() : DocumentView::OnPaste();
}

// Does not ask for the keyboard focus, unlike the commands above; without a grid it does nothing.
void GraphicalView::SortGrid(Qt::SortOrder order)
{
    if (!m_grid) {
        return;
    }
    // The set reduces the selected cells to distinct rows in ascending order: cells in rows 4, 2
    // and 4 give 2, 4. With nothing selected SortRows receives an empty list.
    std::set<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    m_grid->SortRows(m_grid->GetCurrentColumn(), order, std::vector<int>(rows.begin(), rows.end()));
}

void GraphicalView::SortAscending()
{
    SortGrid(Qt::AscendingOrder);
}

void GraphicalView::SortDescending()
{
    SortGrid(Qt::DescendingOrder);
}

QString GraphicalView::AskExportFileName(const QString& proposed)
{
    return QFileDialog::getSaveFileName(
        this, tr("Export"), proposed, FormatManager::GetFilter(FormatManager::Format::Excel));
}

void GraphicalView::OpenExportedFile(const QString& fileName)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void GraphicalView::ExportToExcel()
{
    if (!m_grid) {
        return;
    }
    const QString fileName =
        AskExportFileName(GetWorkingDirectory() + QStringLiteral("/") + MakeFileName(QStringLiteral("xlsx")));
    // An empty name is the sign of a cancelled dialog; nothing has been read or written yet.
    if (fileName.isEmpty()) {
        return;
    }
    // The decimals and flags are fetched before the export starts, so the worker needs neither the
    // project nor the view.
    const int decimals = GetDecimalPlaces(GetProject());
    const int flags = GetExportFlags();
    // The worker reads a copy: the modal loop may rebuild the grid meanwhile.
    const ExcelTableSource rows = m_grid->MakeExcelSnapshot();
    ProgressDialog progress(tr("Exporting..."), this);
    // rows and fileName are captured by reference, so they must stay alive until Run has returned;
    // the numbers are copied. An exception leaving Run skips opening the file.
    progress.Run([&rows, &fileName, flags, decimals] { ExportTableToExcel(rows, fileName, flags, decimals); });
    OpenExportedFile(fileName);
}

void GraphicalView::resizeEvent(QResizeEvent* event)
{
    DocumentView::resizeEvent(event);
    // The visible row height changes with the view's size, so the scene's bottom edge has to be
    // worked out again.
    SynchronizeSceneWithGrid();
}

void GraphicalView::showEvent(QShowEvent* event)
{
    m_shownOnce = true;
    // Built before its first frame: the items of a put-off update may show
    // objects an edit has destroyed.
    RunPendingUpdate();
    DocumentView::showEvent(event);
    // Comes after the put-off update, so that the scene is aligned with the grid as rebuilt, not
    // with its earlier rows.
    SynchronizeSceneWithGrid();
}

} // namespace hl::gui
