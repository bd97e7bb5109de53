#pragma once

// Splitting a table view into page-sized ranges of columns and rows, and
// painting one range with its headers and grid onto a printer's or an
// image's painter.

#include <utility>
#include <vector>

class QPainter;
class QTableView;

namespace hl::gui {

// Each page as its first and last column or row.
using PageList = std::vector<std::pair<int, int>>;

// The height of the column header (shown or not) plus the rows' height.
int GetRowsHeight(const QTableView& view, int firstRow, int lastRow);
// The width of the row header (shown or not) plus the columns' width.
int GetColumnsWidth(const QTableView& view, int firstColumn, int lastColumn);

// Pages of the columns from the first one shown to the last one that ends
// within the view's width; lastColumnContent false leaves the last column
// out. Empty when one column is wider than a page.
PageList MakeColumnPages(const QTableView& view, double pageWidth, bool lastColumnContent);
// Pages of all rows from row 0; lastRowContent false leaves the last row
// out. Empty when one row is higher than a page or there are no rows.
PageList MakeRowPages(const QTableView& view, double pageHeight, bool lastRowContent);

// Paints the cells of the range with their delegates, a light grid and the
// visible headers, scaled from the view's resolution to the painter's.
void RenderTableRange(const QTableView& view, QPainter& painter, int firstRow, int lastRow, int firstColumn,
    int lastColumn);

} // namespace hl::gui
