// libFuzzer entry for quantity workbooks (".xlsx"). A workbook must either
// be refused with XlsxError or read into sheets whose cells lie in
// A1:XFD1048576, in row then column order, each found again by FindCell,
// with the highest row and column the highest of the cells; the reader may
// leave nothing in its folder or beside it. Anything else (a crash, a hang,
// another exception, broken sheets) is a finding. The corpus test of
// importexport_tests calls the same entry.

#include "ImportFuzzSupport.h"

#include "importexport/XlsxWorkbook.h"

#include <boost/log/core.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

void CheckSheet(const hl::importexport::detail::XlsxSheet& sheet)
{
    std::int32_t highestRow = 0;
    std::int32_t highestColumn = 0;
    const hl::importexport::detail::XlsxCell* previous = nullptr;
    for (const hl::importexport::detail::XlsxCell& cell : sheet.GetCells()) {
        if (cell.row < 1 || cell.row > 1048576 || cell.column < 1 || cell.column > 16384) {
            throw std::logic_error("a cell outside A1:XFD1048576 was read");
        }
        if (previous && std::tie(previous->row, previous->column) >= std::tie(cell.row, cell.column)) {
            throw std::logic_error("cells out of order or twice");
        }
        if (sheet.FindCell(cell.row, cell.column) != &cell) {
            throw std::logic_error("a cell is not found where it is");
        }
        highestRow = std::max(highestRow, cell.row);
        highestColumn = std::max(highestColumn, cell.column);
        cell.GetTextForm();
        previous = &cell;
    }
    if (sheet.GetHighestRow() != highestRow || sheet.GetHighestColumn() != highestColumn) {
        throw std::logic_error("the highest row or column is not that of the cells");
    }
}

} // namespace

int FuzzQuantityWorkbook(const std::uint8_t* data, std::size_t size)
{
    using hl::importexport::fuzz::FuzzFolder;
    const FuzzFolder folder(std::string_view(reinterpret_cast<const char*>(data), size), "input.xlsx");
    try {
        const hl::importexport::detail::XlsxWorkbook workbook(folder.File().string());
        for (const hl::importexport::detail::XlsxSheet& sheet : workbook.GetSheets()) {
            CheckSheet(sheet);
        }
    } catch (const hl::importexport::detail::XlsxError&) {
    }
    folder.CheckNothingWrittenElsewhere();
    return 0;
}

#ifdef HL_FUZZ_TARGET
HL_IMPORT_FUZZ_ENTRY(FuzzQuantityWorkbook)
#endif
