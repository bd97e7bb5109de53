/*
 * Splits a table view into pages and paints one range of its cells with the headers.
 * MakeColumnPages and MakeRowPages return inclusive index pairs that fit the given size after room
 * for a header is taken off, since RenderTableRange repeats the headers with each range. They
 * return an empty list when a single row or column is too large for a page. Sizes come from the
 * view in its own units, and RenderTableRange converts them with the scale from GetDeviceScale. It
 * draws the cells first, then the grid over them, then the headers and their lines.
 */
#include "gui/widgets/TablePages.h"

#include "gui/framework/PaintHelpers.h"
#include "gui/widgets/HeaderView.h"

#include <QAbstractItemDelegate>
#include <QPainter>
#include <QPicture>
#include <QScopedValueRollback>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace hl::gui {

namespace {

int ColumnHeaderHeight(const QTableView& view)
{
    return view.horizontalHeader() ? view.horizontalHeader()->height() : 0;
}

int RowHeaderWidth(const QTableView& view)
{
    return view.verticalHeader() ? view.verticalHeader()->width() : 0;
}

// Paints header sections without the table's style sheet and highlighting,
// so a printed header looks like a plain one.
class PlainHeaderScope {
public:
    // The old values are read in the initialisers before the body overwrites them, and the
    // destructor puts them back even when painting throws.
    explicit PlainHeaderScope(QHeaderView& header)
        : m_header(header)
        , m_styleSheet(header.styleSheet())
        , m_highlight(header.highlightSections())
    {
        m_header.setStyleSheet(QString());
        m_header.setHighlightSections(false);
    }
    ~PlainHeaderScope()
    {
        m_header.setStyleSheet(m_styleSheet);
        m_header.setHighlightSections(m_highlight);
    }
    PlainHeaderScope(const PlainHeaderScope&) = delete;
    PlainHeaderScope& operator=(const PlainHeaderScope&) = delete;

private:
    QHeaderView& m_header;
    QString m_styleSheet;
    bool m_highlight;
};

} // namespace

// Viewport positions move with scrolling, but their difference does not: a first row at -40, a
// last one at 60 of height 20 and a 25-pixel header give 25 + 60 + 20 + 40 = 145.
int GetRowsHeight(const QTableView& view, int firstRow, int lastRow)
{
    return ColumnHeaderHeight(view) + view.rowViewportPosition(lastRow) + view.rowHeight(lastRow)
        - view.rowViewportPosition(firstRow);
}

int GetColumnsWidth(const QTableView& view, int firstColumn, int lastColumn)
{
    return RowHeaderWidth(view) + view.columnViewportPosition(lastColumn) + view.columnWidth(lastColumn)
        - view.columnViewportPosition(firstColumn);
}

PageList MakeColumnPages(const QTableView& view, double pageWidth, bool lastColumnContent)
{
    const int columnCount = view.model() ? view.model()->columnCount() : 0;
    // Paging starts at the column at the viewport's left edge, and the loop below ends it at the
    // last one whose right edge is not past the view's width, so columns scrolled out get no page.
    const int first = view.columnAt(0);
    const int lastContent = columnCount - (lastColumnContent ? 1 : 2);
    int end = 0;
    for (int column = 0; column <= lastContent; ++column) {
        if (view.columnViewportPosition(column) + view.columnWidth(column) - 1 <= view.width()) {
            end = column;
        }
    }
    const double available = pageWidth - RowHeaderWidth(view);
    PageList pages;
    int start = first;
    int column = first;
    // The width already includes the column under test. With columns of 100 and 250 available, it
    // reaches 300 at column 2, which closes the page (0, 1) and starts the next with column 2
    // alone.
    double width = view.columnWidth(first);
    while (column <= end) {
        if (width < available) {
            ++column;
            width += view.columnWidth(column);
        } else if (column == start) {
            // A column that does not fit even alone gives up the whole split, along with the pages
            // found so far.
            return {};
        } else {
            pages.emplace_back(start, column - 1);
            start = column;
            width = view.columnWidth(column);
        }
    }
    pages.emplace_back(start, column - 1);
    return pages;
}

PageList MakeRowPages(const QTableView& view, double pageHeight, bool lastRowContent)
{
    const int rowCount = view.model() ? view.model()->rowCount() : 0;
    const int lastContent = rowCount - (lastRowContent ? 1 : 2);
    const double available = pageHeight - ColumnHeaderHeight(view);
    PageList pages;
    double sum = 0;
    int start = 0;
    int row = 0;
    while (row <= lastContent) {
        // Unlike the columns, rows are taken from the first to the last, whatever is scrolled into
        // view. With rows of 30 and 100 available the sum reaches 120 at row 3: page (0, 2) is
        // closed, the sum goes back to 0 and row 3 is added again on the next pass.
        sum += view.rowHeight(row);
        if (sum < available) {
            ++row;
        } else if (row == start) {
            return {};
        } else {
            pages.emplace_back(start, row - 1);
            start = row;
            sum = 0;
        }
    }
    // A table without content rows has no page rather than an empty one.
    if (row > start) {
        pages.emplace_back(start, row - 1);
    }
    return pages;
}

void RenderTableRange(const QTableView& view, QPainter& painter, int firstRow, int lastRow, int firstColumn,
    int lastColumn)
{
    QHeaderView* columnHeader = view.horizontalHeader();
    QHeaderView* rowHeader = view.verticalHeader();
    const int headerHeight = columnHeader && !columnHeader->isHidden() ? columnHeader->height() : 0;
    const int headerWidth = rowHeader && !rowHeader->isHidden() ? rowHeader->width() : 0;
    const auto [sx, sy] = GetDeviceScale(view, painter);
    const int rangeWidth = view.columnViewportPosition(lastColumn) + view.columnWidth(lastColumn)
        - view.columnViewportPosition(firstColumn);
    const int rangeHeight =
        view.rowViewportPosition(lastRow) + view.rowHeight(lastRow) - view.rowViewportPosition(firstRow);
    QAbstractItemModel* model = view.model();

    painter.save();
    painter.scale(sx, sy);
    painter.save();
    painter.translate(headerWidth, headerHeight);
    int y = 0;
    for (int row = firstRow; model && row <= lastRow; ++row) {
        if (view.isRowHidden(row)) {
            continue;
        }
        int x = 0;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (view.isColumnHidden(column)) {
                continue;
            }
            const QModelIndex index = model->index(row, column);
            QPicture picture;
            {
                // Leaving the block ends this painter, which finishes the recording before the
                // picture is drawn.
                QPainter cellPainter(&picture);
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.widget = &view;
                option.rect = QRect(0, 0, view.columnWidth(column), view.rowHeight(row));
                // Replaces the state taken over from the view, so focus or hover on the widget
                // does not reach the page.
                option.state = QStyle::State_Enabled;
                option.textElideMode = Qt::ElideNone;
                view.itemDelegate(index)->paint(&cellPainter, option, index);
            }
            painter.save();
            // Undoes the outer scale for the picture's contents only; the offset is multiplied
            // instead. With sx 4 and x 50, the cell starts 200 unscaled units right of the row
            // header.
            painter.scale(1 / sx, 1 / sy);
            painter.translate(sx * x, sy * y);
            painter.drawPicture(0, 0, picture);
            painter.restore();
            x += view.columnWidth(column);
        }
        y += view.rowHeight(row);
    }
    // Drawn after the cells, as their backgrounds would cover the lines.
    painter.setPen(QColor(Qt::lightGray));
    if (lastRow >= firstRow) {
        int lineY = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            if (!view.isRowHidden(row)) {
                lineY += view.rowHeight(row);
                painter.drawLine(0, lineY, rangeWidth, lineY);
            }
        }
    }
    int lineX = 0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (!view.isColumnHidden(column)) {
            lineX += view.columnWidth(column);
            painter.drawLine(lineX, 0, lineX, rangeHeight);
        }
    }
    // Back to the page's corner, because the headers lie outside the shifted cell area.
    painter.restore();
    painter.save();
    painter.setPen(QColor(Qt::black));
    auto* columnHeaderView = qobject_cast<HeaderView*>(columnHeader);
    if (headerHeight > 0 && columnHeaderView) {
        const PlainHeaderScope plain(*columnHeaderView);
        painter.save();
        // Sections are painted unscaled in a rectangle multiplied by the scale, so it is rounded
        // after scaling and not before.
        painter.scale(1 / sx, 1 / sy);
        double x = headerWidth;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (view.isColumnHidden(column)) {
                continue;
            }
            const int width = view.columnWidth(column);
            columnHeaderView->PaintSection(&painter,
                QRectF(sx * x, 0, sx * width, sy * headerHeight).toRect(), column);
            x += width;
        }
        painter.restore();
    }
    auto* rowHeaderView = qobject_cast<HeaderView*>(rowHeader);
    if (headerWidth > 0 && rowHeaderView) {
        const PlainHeaderScope plain(*rowHeaderView);
        painter.save();
        painter.scale(1 / sx, 1 / sy);
        double headerY = headerHeight;
        for (int row = firstRow; row <= lastRow; ++row) {
            if (view.isRowHidden(row)) {
                continue;
            }
            const int height = view.rowHeight(row);
            rowHeaderView->PaintSection(&painter,
                QRectF(0, sy * headerY, sx * headerWidth, sy * height).toRect(), row);
            headerY += height;
        }
        painter.restore();
    }
    // These lines are back in view units and depend on the header's size alone, so they are drawn
    // for a header of another class too.
    if (headerHeight > 0) {
        int x = headerWidth;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (!view.isColumnHidden(column)) {
                x += view.columnWidth(column);
                painter.drawLine(x, 0, x, headerHeight);
            }
        }
        painter.drawLine(0, headerHeight, rangeWidth + headerWidth, headerHeight);
    }
    if (headerWidth > 0) {
        int headerY = headerHeight;
        for (int row = firstRow; row <= lastRow; ++row) {
            if (!view.isRowHidden(row)) {
                headerY += view.rowHeight(row);
                painter.drawLine(0, headerY, headerWidth, headerY);
            }
        }
        painter.drawLine(headerWidth, 0, headerWidth, rangeHeight + headerHeight);
    }
    painter.restore();
    painter.restore();
}

} // namespace hl::gui
