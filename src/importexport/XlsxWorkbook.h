#pragma once

// A small reader of Excel workbooks (".xlsx"): the sheets in workbook order
// with their titles and present cells, each with its type and text form, and
// the workbook's title from its core properties. Rows and columns count from
// 1. Workbooks come from outside: an entry that inflates past 256 MB, a cell
// outside A1:XFD1048576 or XML that declares entities fails the read.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hl::importexport::detail {

// A workbook that cannot be read; the message names the file.
class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Formula: a formula cell without a stored result (what libraries that do
// not calculate write); its text is the formula.
enum class XlsxCellType : std::uint8_t { Number, Text, Boolean, Error, Formula };

struct XlsxCell {
    std::int32_t row = 0;
    std::int32_t column = 0;
    XlsxCellType type = XlsxCellType::Text;
    double number = 0.0;
    // The text of a text, boolean or error cell; empty for a number.
    std::string text;

    // The cell as text: numbers in their shortest exact form ("5", "12.5").
    std::string GetTextForm() const;
};

class XlsxSheet {
public:
    XlsxSheet(std::string title, std::vector<XlsxCell> cells);

    const std::string& GetTitle() const { return m_title; }
    // Null for a cell that is not present.
    const XlsxCell* FindCell(std::int32_t row, std::int32_t column) const;
    // In row, then column order.
    const std::vector<XlsxCell>& GetCells() const { return m_cells; }
    // 0 for a sheet without cells.
    std::int32_t GetHighestRow() const { return m_highestRow; }
    std::int32_t GetHighestColumn() const { return m_highestColumn; }

private:
    std::string m_title;
    std::vector<XlsxCell> m_cells;
    // Where each row's cells begin in m_cells; row r at m_rowStarts[r - 1].
    std::vector<std::size_t> m_rowStarts;
    std::int32_t m_highestRow = 0;
    std::int32_t m_highestColumn = 0;
};

class XlsxWorkbook {
public:
    // Reads the whole workbook at the UTF-8 path; XlsxError when it cannot.
    explicit XlsxWorkbook(const std::string& path);

    const std::string& GetPath() const { return m_path; }
    // The title of the core properties; empty when there is none.
    const std::string& GetTitle() const { return m_title; }
    const std::vector<XlsxSheet>& GetSheets() const { return m_sheets; }

private:
    std::string m_path;
    std::string m_title;
    std::vector<XlsxSheet> m_sheets;
};

} // namespace hl::importexport::detail
