/*
 * Builds a one-sheet workbook in libxlsxwriter and saves it on Close. The constructor makes the
 * workbook and its sheet; each write call checks the cell position, turns its style into a
 * workbook format and passes the library's result to Check, which throws on an error. The library
 * owns the sheet and the formats, so the pointers kept here last as long as the workbook.
 * Properties and cells have to be written before Close, which gives the workbook up.
 */
#include "gui/widgets/XlsxWriter.h"

#include "gui/framework/Exception.h"

#include <QCoreApplication>
#include <QFile>

#include <xlsxwriter.h>

#include <limits>

namespace hl::gui::detail {

namespace {

QString XlsxErrorText(const QString& fileName, int error)
{
    // Both texts go in with one arg call, so a file name that itself holds "%2" is not filled in a
    // second time.
    return QCoreApplication::translate("hl::gui::XlsxWriter", "Unable to write %1: %2")
        .arg(fileName, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error))));
}

lxw_row_t ToXlsxRow(int row)
{
    // Checked before the cast, as -1 would turn into a huge unsigned row. Rows count from 0, so
    // LXW_ROW_MAX itself is already outside.
    if (row < 0 || static_cast<std::uint64_t>(row) >= LXW_ROW_MAX) {
        throw Exception(QCoreApplication::translate("hl::gui::XlsxWriter", "The row %1 is outside a worksheet.")
                            .arg(row));
    }
    return static_cast<lxw_row_t>(row);
}

lxw_col_t ToXlsxColumn(int column)
{
    // lxw_col_t has 16 bits: unchecked, column 65536 would wrap round to column 0.
    if (column < 0 || column >= LXW_COL_MAX) {
        throw Exception(
            QCoreApplication::translate("hl::gui::XlsxWriter", "The column %1 is outside a worksheet.").arg(column));
    }
    return static_cast<lxw_col_t>(column);
}

// The library reads 0 as "no colour" and spells black apart.
lxw_color_t ToXlsxColor(std::uint32_t rgb)
{
    return rgb == 0 ? LXW_COLOR_BLACK : static_cast<lxw_color_t>(rgb);
}

} // namespace

XlsxWriter::XlsxWriter(const QString& fileName)
    : m_fileName(fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    m_workbook = workbook_new(name.constData());
    if (!m_workbook) {
        throw Exception(XlsxErrorText(fileName, LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet) {
        // A constructor that throws gets no destructor call, so the workbook is freed here.
        lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
        throw Exception(XlsxErrorText(fileName, LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
}

XlsxWriter::~XlsxWriter()
{
    // Null after Close, which keeps the workbook from being freed twice.
    if (m_workbook) {
        lxw_workbook_free(m_workbook);
    }
}

void XlsxWriter::Check(int error) const
{
    if (error != LXW_NO_ERROR) {
        throw Exception(XlsxErrorText(m_fileName, error));
    }
}

void XlsxWriter::SetProperties(const XlsxProperties& properties)
{
    const QByteArray title = properties.title.toUtf8();
    const QByteArray author = properties.author.toUtf8();
    lxw_doc_properties doc {};
    // doc borrows the bytes of title and author, which therefore have to live until the call
    // below. An empty text goes in as null, that is, as not given.
    doc.title = title.isEmpty() ? nullptr : const_cast<char*>(title.constData());
    doc.author = author.isEmpty() ? nullptr : const_cast<char*>(author.constData());
    doc.created = properties.created;
    // The library copies the texts.
    Check(workbook_set_properties(m_workbook, &doc));
}

lxw_format* XlsxWriter::GetFormat(const XlsxStyle* style)
{
    if (!style) {
        return nullptr;
    }
    // Formats are looked up by the whole style, so many cells in a few styles make only a few
    // formats.
    const auto found = m_formats.find(*style);
    if (found != m_formats.end()) {
        return found->second;
    }
    lxw_format* format = workbook_add_format(m_workbook);
    if (!format) {
        throw Exception(XlsxErrorText(m_fileName, LXW_ERROR_MEMORY_MALLOC_FAILED));
    }
    if (style->bold) {
        format_set_bold(format);
    }
    if (style->italic) {
        format_set_italic(format);
    }
    if (style->underline) {
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    }
    if (style->size > 0) {
        format_set_font_size(format, style->size);
    }
    if (!style->fontName.isEmpty()) {
        format_set_font_name(format, style->fontName.toUtf8().constData());
    }
    if (style->fontColor) {
        format_set_font_color(format, ToXlsxColor(*style->fontColor));
    }
    // Tests whether a colour is set, not its value: 0 is a black fill.
    if (style->fillColor) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, ToXlsxColor(*style->fillColor));
    }
    if (!style->numberFormat.isEmpty()) {
        format_set_num_format(format, style->numberFormat.toUtf8().constData());
    } else if (style->numberFormatIndex) {
        format_set_num_format_index(format, *style->numberFormatIndex);
    }
    if (style->centered) {
        format_set_align(format, LXW_ALIGN_CENTER);
    }
    // Kept only once fully set up; the map does not own the format.
    m_formats.emplace(*style, format);
    return format;
}

void XlsxWriter::WriteString(int row, int column, const QString& text, const XlsxStyle* style)
{
    const QByteArray utf8 = text.toUtf8();
    Check(worksheet_write_string(m_sheet, ToXlsxRow(row), ToXlsxColumn(column), utf8.constData(), GetFormat(style)));
}

void XlsxWriter::WriteNumber(int row, int column, double value, const XlsxStyle* style)
{
    Check(worksheet_write_number(m_sheet, ToXlsxRow(row), ToXlsxColumn(column), value, GetFormat(style)));
}

void XlsxWriter::WriteBoolean(int row, int column, bool value, const XlsxStyle* style)
{
    Check(worksheet_write_boolean(m_sheet, ToXlsxRow(row), ToXlsxColumn(column), value ? 1 : 0, GetFormat(style)));
}

void XlsxWriter::WriteDateTime(int row, int column, const XlsxDateTime& value, const XlsxStyle* style)
{
    // The library stores the date as a serial number; without a date format in the style the cell
    // shows that number.
    lxw_datetime dateTime {};
    dateTime.year = value.year;
    dateTime.month = value.month;
    dateTime.day = value.day;
    dateTime.hour = value.hour;
    dateTime.min = value.minute;
    dateTime.sec = value.second;
    Check(worksheet_write_datetime(m_sheet, ToXlsxRow(row), ToXlsxColumn(column), &dateTime, GetFormat(style)));
}

void XlsxWriter::WriteBlank(int row, int column, const XlsxStyle& style)
{
    Check(worksheet_write_blank(m_sheet, ToXlsxRow(row), ToXlsxColumn(column), GetFormat(&style)));
}

void XlsxWriter::Close()
{
    if (!m_workbook) {
        throw Exception(XlsxErrorText(m_fileName, LXW_ERROR_NULL_PARAMETER_IGNORED));
    }
    lxw_workbook* workbook = m_workbook;
    // Given up before the result is checked: Check may throw, and the destructor must not then
    // free the workbook again. A second Close finds null and throws.
    m_workbook = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    // Closing frees the workbook whatever the outcome.
    Check(workbook_close(workbook));
}

} // namespace hl::gui::detail
