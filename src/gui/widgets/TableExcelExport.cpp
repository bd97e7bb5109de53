/*
 * Copies a table into a workbook cell by cell, reading its contents through the source's data
 * callback. ExportTableToExcel works out the range from the flags, then WriteExcelCell asks for a
 * cell's font, colours and value by role, builds the style and picks the kind of cell from the
 * value's type. Headers take the same path as a row or column numbered -1, shifted by one so the
 * sheet starts at 0. The workbook is closed after the last cell, so an exception on the way skips
 * that step.
 */
#include "gui/widgets/TableExcelExport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Document.h"
#include "gui/framework/ValueTypes.h"
#include "gui/framework/VariantText.h"

#include "date/Date.h"
#include "domain/Project.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"

#include <boost/date_time/posix_time/conversion.hpp>

#include <QApplication>
#include <QBrush>
#include <QDate>
#include <QDateTime>
#include <QFont>

namespace hl::gui {

namespace {

constexpr std::uint8_t ExcelPercentFormat = 9;
constexpr std::uint8_t ExcelIntegerFormat = 1;
const char* const ExcelDateTimeFormat = "yyyy-mm-dd hh:mm:ss";

std::uint32_t ToExcelColor(const QColor& color)
{
    HL_ASSERT(color.red() >= 0 && color.red() <= 255 && color.green() >= 0 && color.green() <= 255
        && color.blue() >= 0 && color.blue() <= 255 && color.alpha() >= 0 && color.alpha() <= 255);
    // rgb() carries alpha in the top byte; the mask leaves 0xRRGGBB, so opaque red 0xFFFF0000
    // becomes 0xFF0000.
    return static_cast<std::uint32_t>(color.rgb() & 0xFFFFFF);
}

detail::XlsxDateTime ToExcelDay(const QDate& day)
{
    return detail::XlsxDateTime {day.year(), day.month(), day.day(), 0, 0, 0};
}

// The style of one cell from its font, colour and background.
detail::XlsxStyle MakeExcelCellStyle(const ExcelTableSource& table, int row, int column)
{
    detail::XlsxStyle style;
    const QVariant fontValue = table.data(row, column, Qt::FontRole);
    const QVariant foregroundValue = table.data(row, column, Qt::ForegroundRole);
    const QFont font = fontValue.canConvert<QFont>() ? fontValue.value<QFont>() : QFont();
    const QColor color =
        foregroundValue.canConvert<QBrush>() ? foregroundValue.value<QBrush>().color() : table.textColor;
    // A cell with the application's font and the table's text colour keeps a default style, which
    // lets the caller treat it as unstyled unless a fill is added below. With only the font
    // differing, black is written in place of the table's text colour.
    if (font != QApplication::font() || color != table.textColor) {
        style = MakeExcelFont(font, color != table.textColor ? color : QColor(Qt::black));
    }
    const QVariant backgroundValue = table.data(row, column, Qt::BackgroundRole);
    if (backgroundValue.canConvert<QBrush>()) {
        const QBrush brush = backgroundValue.value<QBrush>();
        // Gradients, textures and hatched brushes are left out, as a cell gets a single fill
        // colour.
        if (brush.style() == Qt::SolidPattern) {
            style.fillColor = ToExcelColor(brush.color());
        }
    }
    return style;
}

void SetNumberItemFormat(detail::XlsxStyle& style, const NumberItem& item, int defaultDecimals)
{
    // An item's -1 stands for the export's own setting; percentages and integers use a fixed
    // format and ignore the decimals.
    const int decimals = item.decimals == -1 ? defaultDecimals : item.decimals;
    switch (item.type) {
    case NumberItem::Number:
    case NumberItem::UnsignedNumber:
        style.numberFormat = MakeNumberFormat(decimals, {});
        break;
    case NumberItem::Percentage:
    case NumberItem::UnsignedPercentage:
        style.numberFormatIndex = ExcelPercentFormat;
        break;
    case NumberItem::Integer:
    case NumberItem::UnsignedInteger:
        style.numberFormatIndex = ExcelIntegerFormat;
        break;
    case NumberItem::Quantity:
    case NumberItem::UnsignedQuantity:
        style.numberFormat = MakeNumberFormat(decimals, item.unit);
        break;
    }
}

void WriteExcelCell(detail::XlsxWriter& workbook, const ExcelTableSource& table, int row, int column,
    int sheetRow, int sheetColumn, int decimals)
{
    detail::XlsxStyle style = MakeExcelCellStyle(table, row, column);
    // For booleans and texts the writer gets a null style when the cell is plain; a plain empty
    // cell is not written at all.
    const bool styled = !(style.Key() == detail::XlsxStyle().Key());
    const QVariant value = table.data(row, column, Qt::EditRole);
    if (!value.isValid()) {
        if (styled) {
            workbook.WriteBlank(sheetRow, sheetColumn, style);
        }
        return;
    }
    // Has to come before the number test, since QVariant also converts a boolean to a double.
    if (value.userType() == QMetaType::Bool) {
        workbook.WriteBoolean(sheetRow, sheetColumn, value.toBool(), styled ? &style : nullptr);
    } else if (const auto dateTime = ToExcelDateTime(value)) {
        style.numberFormat = QString::fromLatin1(ExcelDateTimeFormat);
        workbook.WriteDateTime(sheetRow, sheetColumn, *dateTime, &style);
    } else if (value.userType() == qMetaTypeId<NumberItem>()) {
        const NumberItem item = value.value<NumberItem>();
        SetNumberItemFormat(style, item, decimals);
        if (item.value) {
            workbook.WriteNumber(sheetRow, sheetColumn, *item.value, &style);
        } else {
            // An item without a number keeps its format in the sheet as an empty cell.
            workbook.WriteBlank(sheetRow, sheetColumn, style);
        }
    } else if (bool ok = false; (value.toDouble(&ok), ok)) {
        // Text that reads as a number lands here too: a string "12.5" is written as the number
        // 12.5.
        style.numberFormat = MakeNumberFormat(decimals, {});
        workbook.WriteNumber(sheetRow, sheetColumn, value.toDouble(), &style);
    } else {
        workbook.WriteString(sheetRow, sheetColumn, ToString(value, QLocale()), styled ? &style : nullptr);
    }
}

} // namespace

QString MakeNumberFormat(int decimals, const QString& unit)
{
    // General takes no unit. Otherwise 2 decimals with the unit kg give 0.00" kg", and zero or
    // another negative count gives a plain 0 before the unit.
    if (decimals == -128) {
        return QStringLiteral("General");
    }
    QString format = QStringLiteral("0");
    if (decimals > 0) {
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    }
    if (!unit.isEmpty()) {
        format += QStringLiteral("\" %1\"").arg(unit);
    }
    return format;
}

detail::XlsxStyle MakeExcelFont(const QFont& font, const QColor& color)
{
    detail::XlsxStyle style;
    style.bold = font.weight() > 57;
    // Oblique fonts count as italic.
    style.italic = font.style() != QFont::StyleNormal;
    style.underline = font.underline();
    // A font sized in pixels reports -1 here, and the style then keeps its default size.
    if (font.pointSizeF() > 0) {
        style.size = font.pointSizeF();
    }
    style.fontColor = ToExcelColor(color);
    if (font.family() != QApplication::font().family()) {
        style.fontName = font.family();
    }
    return style;
}

detail::XlsxDateTime MakeExcelDateTime(const date::Date& date)
{
    // Callers must rule out an invalid date first, as ToExcelDateTime does.
    HL_ASSERT(date.IsValid());
    return detail::XlsxDateTime {
        date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), date.GetSecond()};
}

// An empty result covers both a value that is no date and an invalid date, so WriteExcelCell goes
// on to its number and text branches for them.
std::optional<detail::XlsxDateTime> ToExcelDateTime(const QVariant& value)
{
    const int type = value.userType();
    date::Date date;
    if (type == QMetaType::QDate) {
        // A calendar day stays that day, whatever the local time zone.
        const QDate day = value.toDate();
        return day.isValid() ? std::optional(ToExcelDay(day)) : std::nullopt;
    }
    if (type == QMetaType::QDateTime) {
        date = ToDate(value.toDateTime());
    } else if (type == qMetaTypeId<date::Date>()) {
        date = value.value<date::Date>();
    } else if (type == qMetaTypeId<WorkDateItem>()) {
        date = value.value<WorkDateItem>().date;
    } else if (type == qMetaTypeId<boost::posix_time::ptime>()) {
        date = date::Date(value.value<boost::posix_time::ptime>());
    } else {
        return std::nullopt;
    }
    if (!date.IsValid()) {
        return std::nullopt;
    }
    return MakeExcelDateTime(date);
}

void SetWorkbookProperties(detail::XlsxWriter& workbook)
{
    detail::XlsxProperties properties;
    properties.author =
        QStringLiteral("%1 %2").arg(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationVersion());
    properties.created = boost::posix_time::to_time_t(date::Date::Now().GetTime());
    if (const domain::Project* project = GetProject()) {
        properties.title = QString::fromStdString(project->GetName());
        const Document* document = GetDocument();
        if (document && !document->GetFileName().isEmpty()) {
            properties.title += QStringLiteral(" (%1)").arg(document->GetFileName());
        }
    }
    workbook.SetProperties(properties);
}

void ExportTableToExcel(const ExcelTableSource& table, const QString& fileName, int flags, int decimals)
{
    const bool columnHeaders = table.columnHeaderVisible && (flags & ExportColumnHeaders);
    const bool rowHeaders = table.rowHeaderVisible && (flags & ExportRowHeaders);
    const int rowOffset = columnHeaders ? 1 : 0;
    const int columnOffset = rowHeaders ? 1 : 0;
    const int firstRow = columnHeaders ? -1 : 0;
    // Without ExportLastRow the last row is dropped: 10 rows with a column header then run from -1
    // to 8 and fill sheet rows 0 to 9.
    const int lastRow = table.rowCount - ((flags & ExportLastRow) ? 1 : 2);
    const int firstColumn = rowHeaders ? -1 : 0;
    const int lastColumn = table.columnCount - ((flags & ExportLastColumn) ? 1 : 2);
    // An empty range writes an empty sheet.
    const std::int64_t rows = std::max(0, lastRow - firstRow + 1);
    const std::int64_t columns = std::max(0, lastColumn - firstColumn + 1);
    // The extra step stands for closing the workbook; the 64-bit operands keep rows times columns
    // from overflowing an int.
    utils::ProgressScope progress(static_cast<std::uint64_t>(rows * columns + 1));

    detail::XlsxWriter workbook(fileName);
    SetWorkbookProperties(workbook);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            progress.Advance(1);
            // The corner where the two headers meet is not written, but it was counted in the
            // total, so the progress advances before it is skipped.
            if (row == -1 && column == -1) {
                continue;
            }
            WriteExcelCell(workbook, table, row, column, row + rowOffset, column + columnOffset, decimals);
        }
    }
    progress.Advance(1);
    workbook.Close();
}

} // namespace hl::gui
