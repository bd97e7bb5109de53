#pragma once

// Reading the cells and columns of a quantity worksheet, and turning its
// rows into tasks with amounts, locations and intersections.

#include "importexport/ExcelQuantityImporter.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::domain {
class Material;
class Project;
class Task;
} // namespace hl::domain

namespace hl::importexport::detail {

class XlsxSheet;

// A number written as text: a decimal number ("12.5", " -3 ") or a
// chainage, kilometres + metres ("0+050", "1+250.5"); nothing otherwise.
std::optional<double> ReadNumberText(std::string_view text);

// Columns and rows from 1; a negative one raises a numeric overflow error.
// A number cell, or a text cell that ReadNumberText reads.
bool IsNumber(const XlsxSheet& sheet, std::int64_t column, std::int64_t row);
// Nothing unless the cell is a number or reads as one.
std::optional<double> GetNumber(const XlsxSheet& sheet, std::int64_t column, std::int64_t row);
// The text form without line feeds, trimmed; empty for a missing cell.
std::string GetText(const XlsxSheet& sheet, std::int64_t column, std::int64_t row);
// The topmost number row from startRow on in the leftmost of the columns
// that holds one; -1 when none does.
std::int32_t FindNumberRow(
    const XlsxSheet& sheet, std::int32_t startRow, std::int32_t firstColumn, std::int32_t lastColumn);

// The layout guessed from the sheet's contents: stations (one column, or
// two leading ones as from/to ranges) or location names, the quantity
// columns, the amount rows, and the rows that sum up others (totals).
void GuessLayout(const XlsxSheet& sheet, ExcelQuantityImporter::Settings& settings);

// The cells of the amount rows that the import leaves out, with the reason:
// the rows of totals, formulas without a stored value and texts that are no
// number in station, length and quantity columns.
std::map<ExcelQuantityImporter::CellKey, std::string> FindLeftOutCells(
    const XlsxSheet& sheet, const ExcelQuantityImporter::Settings& settings);

struct ColumnAnalysis {
    std::int32_t stationColumn = -1;
    std::int32_t endStationColumn = -1;
    std::int32_t locationColumn = -1;
    std::int32_t lengthColumn = -1;
    std::int32_t intersectionStationColumn = -1;
    std::int32_t intersectionLengthColumn = -1;
    std::unordered_map<domain::Material*, std::vector<std::int32_t>> quantityColumns;
    bool unitConflict = false;
};

using QuantityColumns = std::unordered_map<domain::Material*, std::vector<std::int32_t>>;

// Finds or makes the materials of the quantity columns in the project and
// sets their units.
ColumnAnalysis AnalyseColumns(
    const XlsxSheet& sheet, const ExcelQuantityImporter::Settings& settings, domain::Project& project);
// Both return READY when they made a task, NO_QUANTITIES when they made
// none and NEGATIVE_QUANTITY when they stopped at a negative amount.
std::int32_t ImportPoints(const XlsxSheet& sheet, domain::Task& parent,
    const ExcelQuantityImporter::Settings& settings, const QuantityColumns& quantityColumns,
    std::int32_t stationColumn, domain::Project& project);
std::int32_t ImportRanges(const XlsxSheet& sheet, domain::Task& parent,
    const ExcelQuantityImporter::Settings& settings, const ColumnAnalysis& analysis, domain::Project& project);
// The import of one sheet under the parent by its layout: ranges with a
// location column or two station columns, points with one station column.
// UNKNOWN_FORMAT with neither.
std::int32_t ImportSheet(const XlsxSheet& sheet, domain::Task& parent,
    const ExcelQuantityImporter::Settings& settings, const ColumnAnalysis& analysis, domain::Project& project);

} // namespace hl::importexport::detail
