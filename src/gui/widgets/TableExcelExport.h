#pragma once

// Writing a table, with its headers, fonts, colours, numbers, dates and
// number formats, to an xlsx workbook.

#include "gui/widgets/XlsxWriter.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QFont;

namespace hl::date {
class Date;
} // namespace hl::date

namespace hl::gui {

// Bits of the export flags.
enum ExcelExportFlag : int {
    ExportColumnHeaders = 1,
    ExportRowHeaders = 2,
    ExportLastRow = 4,
    ExportLastColumn = 8,
};

// What the export reads of a table. data gives the value of a role of a
// cell, with row -1 for the column headers and column -1 for the row
// headers; an invalid value for a cell without item or role.
struct ExcelTableSource {
    int rowCount = 0;
    int columnCount = 0;
    bool columnHeaderVisible = false;
    bool rowHeaderVisible = false;
    // The text colour that gets no font of its own.
    QColor textColor = Qt::black;
    std::function<QVariant(int row, int column, int role)> data;
};

// decimals: of plain numbers, -128 for the "General" format. The file is
// written only when everything succeeded; failures throw.
void ExportTableToExcel(const ExcelTableSource& table, const QString& fileName, int flags, int decimals);

// The font part of a cell style: bold, italic, underline, size, colour and,
// when it is not the application's, the family.
detail::XlsxStyle MakeExcelFont(const QFont& font, const QColor& color);
// "General" for -128; else "0", "0.00" ... with the unit as literal text.
QString MakeNumberFormat(int decimals, const QString& unit);
// The calendar date and time of day of a date value, whole seconds.
std::optional<detail::XlsxDateTime> ToExcelDateTime(const QVariant& value);
detail::XlsxDateTime MakeExcelDateTime(const date::Date& date);
// Creator, creation time and, with a project open, its title.
void SetWorkbookProperties(detail::XlsxWriter& workbook);

} // namespace hl::gui
