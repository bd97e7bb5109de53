#pragma once

// Imports quantity tables from Excel workbooks: one settings record per
// worksheet says which rows and columns hold materials, units, task names,
// stations, locations and amounts; the records are guessed from the sheets'
// contents, rated with a status that the import page shows, and imported
// as locations, intersections and tasks with amounts. Import writes into the
// project it is given and opens no transaction.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace hl::domain {
class Location;
class Project;
} // namespace hl::domain

namespace hl::importexport {

namespace detail {
class XlsxWorkbook;
} // namespace detail

class ExcelQuantityImporter {
public:
    // Workbook path (UTF-8) and sheet index from 0; ordered by path, then
    // index.
    using SheetKey = std::pair<std::string, std::uint64_t>;
    // Row and column, both from 1.
    using CellKey = std::pair<std::int32_t, std::int32_t>;

    // The role of a column; the import page lists them in this order.
    enum ColumnType : std::int32_t {
        IGNORED = -1,
        STATION = 0,
        LOCATION = 1,
        QUANTITY = 2,
        LENGTH = 3,
        INTERSECTION_STATION = 4,
        INTERSECTION_LENGTH = 5,
    };

    // What a cell means, for colouring the preview.
    enum CellRole : std::int32_t {
        AMOUNT_ROLE = 0,
        LOCATION_ROLE = 1,
        MATERIAL_ROLE = 2,
        STATION_ROLE = 3,
        UNIT_ROLE = 4,
        NAME_ROLE = 5,
        LENGTH_ROLE = 6,
        INTERSECTION_ROLE = 7,
    };

    // Bits of a sheet's status; a good sheet has READY alone.
    enum Status : std::int32_t {
        NO_QUANTITY_COLUMN = 1,
        NO_STATION_OR_LOCATION_COLUMN = 2,
        NO_QUANTITIES = 4,
        READY = 8,
        NEGATIVE_QUANTITY = 16,
        UNIT_CONFLICT = 32,
    };

    // Rows and columns from 1; -1 means not set.
    struct Settings {
        std::string file;
        std::string title;
        std::int32_t sheet = -1;
        std::int32_t materialRow = 1;
        std::int32_t unitRow = 2;
        std::int32_t nameRow = -1;
        std::int32_t firstAmountRow = 3;
        std::int32_t lastAmountRow = -1;
        // A column without entry or with -1 is ignored.
        std::unordered_map<std::int32_t, std::int32_t> columnTypes;
        // Amount rows that only sum up others (a totals row): not imported.
        std::set<std::int32_t> totalsRows;
        bool excluded = false;
        // Imported areas are connected to this location by intersections.
        domain::Location* connectAreasTo = nullptr;
    };

    // Reads every workbook (a read error propagates), guesses the layout of
    // every sheet and rates them all.
    explicit ExcelQuantityImporter(const std::unordered_set<std::string>& files);
    ~ExcelQuantityImporter();
    ExcelQuantityImporter(const ExcelQuantityImporter&) = delete;
    ExcelQuantityImporter& operator=(const ExcelQuantityImporter&) = delete;

    const Settings& GetSettings(const SheetKey& key) const;
    std::int32_t GetStatus(const SheetKey& key) const;
    // The sheet's highest row.
    std::int32_t GetRowCount(const SheetKey& key) const;
    // The text form of every present cell.
    std::map<CellKey, std::string> GetSheetData(const SheetKey& key) const;
    // -1 for a column without type.
    std::int32_t GetColumnType(const SheetKey& key, std::int32_t column) const;
    std::map<CellKey, std::int32_t> GetCellRoles(const SheetKey& key) const;
    // The cells of the amount rows that the import leaves out, each with the
    // reason ("a totals row", "a formula without a stored value", "text that
    // is not a number").
    std::map<CellKey, std::string> GetLeftOutCells(const SheetKey& key) const;

    // Rates the sheet by a trial import into a scratch project.
    void UpdateStatus(const SheetKey& key);
    // Imports every sheet that is not excluded.
    void Import(domain::Project& project) const;

    // The import page edits the records in place and calls UpdateStatus
    // after every change but those of `excluded` and `connectAreasTo`.
    std::map<SheetKey, Settings> m_sheets;

private:
    const detail::XlsxWorkbook& RequireWorkbook(const std::string& path) const;

    std::unordered_map<std::string, std::unique_ptr<detail::XlsxWorkbook>> m_workBooks;
    std::map<SheetKey, std::int32_t> m_status;
};

} // namespace hl::importexport
