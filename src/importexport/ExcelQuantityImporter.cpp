/*
 * Holds the opened workbooks, one settings record per sheet and one status per sheet, and drives
 * the reading functions of the detail namespace over them. The constructor opens the files,
 * guesses each layout and rates each sheet; after that the records may be edited and rated again
 * with UpdateStatus. Rating and importing take the same path, AnalyseColumns and then ImportSheet,
 * but rating does so in a scratch project, while Import writes to the project it is given. The
 * three maps are keyed by path or by path and sheet index, and a lookup with an unknown key fails
 * an assertion.
 */
#include "importexport/ExcelQuantityImporter.h"

#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/ExcelSheetReading.h"
#include "importexport/Utf8Path.h"
#include "importexport/WorkspaceObjects.h"
#include "importexport/XlsxWorkbook.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <boost/numeric/conversion/cast.hpp>

namespace hl::importexport {

namespace {

// The parent task of a workbook's sheets: named after its title, else after
// the file.
domain::Task& MakeWorkbookTask(domain::Project& project, const detail::XlsxWorkbook& workbook)
{
    std::string name = workbook.GetTitle();
    if (name.empty()) {
        name = MakeUtf8String(MakeUtf8Path(workbook.GetPath()).stem());
    }
    // The task is looked up by an id made from the name, so the sheets of one workbook, which call
    // this one after another, share a parent.
    domain::Task& task = FindOrCreateTaskById(
        project, MakeNameId(project, "hl::domain::Task", name), *project.rootTask(), nullptr, nullptr);
    task.SetName(name);
    return task;
}

} // namespace

ExcelQuantityImporter::ExcelQuantityImporter(const std::unordered_set<std::string>& files)
{
    for (const std::string& file : files) {
        auto workbook = std::make_unique<detail::XlsxWorkbook>(file);
        const std::vector<detail::XlsxSheet>& sheets = workbook->GetSheets();
        for (std::size_t index = 0; index < sheets.size(); ++index) {
            Settings& settings = m_sheets[SheetKey(file, index)];
            settings.file = file;
            settings.sheet = boost::numeric_cast<std::int32_t>(index);
            settings.title = sheets[index].GetTitle();
            detail::GuessLayout(sheets[index], settings);
        }
        // Moving the pointer leaves the workbook where it is. It must be in the map before the
        // rating below, which looks it up by path.
        m_workBooks[file] = std::move(workbook);
    }
    // UpdateStatus writes only to m_status, so the loop over m_sheets stays valid.
    for (const auto& [key, settings] : m_sheets) {
        UpdateStatus(key);
    }
}

ExcelQuantityImporter::~ExcelQuantityImporter() = default;

const ExcelQuantityImporter::Settings& ExcelQuantityImporter::GetSettings(const SheetKey& key) const
{
    const auto it = m_sheets.find(key);
    HL_ASSERT(it != m_sheets.end());
    return it->second;
}

std::int32_t ExcelQuantityImporter::GetStatus(const SheetKey& key) const
{
    const auto i = m_status.find(key);
    HL_ASSERT(i != m_status.end());
    return i->second;
}

const detail::XlsxWorkbook& ExcelQuantityImporter::RequireWorkbook(const std::string& path) const
{
    const auto it = m_workBooks.find(path);
    HL_ASSERT(it != m_workBooks.end());
    return *it->second;
}

std::int32_t ExcelQuantityImporter::GetRowCount(const SheetKey& key) const
{
    const detail::XlsxWorkbook& workbook = RequireWorkbook(key.first);
    return workbook.GetSheets().at(key.second).GetHighestRow();
}

std::map<ExcelQuantityImporter::CellKey, std::string> ExcelQuantityImporter::GetSheetData(const SheetKey& key) const
{
    const detail::XlsxWorkbook& workbook = RequireWorkbook(key.first);
    std::map<CellKey, std::string> data;
    for (const detail::XlsxCell& cell : workbook.GetSheets().at(key.second).GetCells()) {
        // The hint makes insertion cheap when cells come sorted by row and column; in another
        // order the result is the same.
        data.emplace_hint(data.end(), CellKey(cell.row, cell.column), cell.GetTextForm());
    }
    return data;
}

std::int32_t ExcelQuantityImporter::GetColumnType(const SheetKey& key, std::int32_t column) const
{
    const Settings& settings = GetSettings(key);
    const auto type = settings.columnTypes.find(column);
    return type != settings.columnTypes.end() ? type->second : IGNORED;
}

// Header cells get a role only in quantity columns. With material row 1, unit row 2, amount rows 3
// to 5 and column 2 as QUANTITY, the result is MATERIAL_ROLE at (1, 2), UNIT_ROLE at (2, 2) and
// AMOUNT_ROLE at (3, 2) to (5, 2). Amount rows are written last, so they win where the ranges
// overlap.
std::map<ExcelQuantityImporter::CellKey, std::int32_t> ExcelQuantityImporter::GetCellRoles(const SheetKey& key) const
{
    const Settings& settings = GetSettings(key);
    std::map<CellKey, std::int32_t> roles;
    for (const auto& [column, type] : settings.columnTypes) {
        if (type != QUANTITY) {
            continue;
        }
        if (settings.materialRow != -1) {
            roles[CellKey(settings.materialRow, column)] = MATERIAL_ROLE;
        }
        if (settings.unitRow != -1) {
            roles[CellKey(settings.unitRow, column)] = UNIT_ROLE;
        }
        if (settings.nameRow != -1) {
            roles[CellKey(settings.nameRow, column)] = NAME_ROLE;
        }
    }
    // Without both ends there is no range to colour, but the header roles found so far are still
    // returned.
    if (settings.firstAmountRow == -1 || settings.lastAmountRow == -1) {
        return roles;
    }
    for (const auto& [column, type] : settings.columnTypes) {
        std::int32_t role = -1;
        switch (type) {
        case QUANTITY:
            role = AMOUNT_ROLE;
            break;
        case LOCATION:
            role = LOCATION_ROLE;
            break;
        case STATION:
            role = STATION_ROLE;
            break;
        case INTERSECTION_STATION:
        case INTERSECTION_LENGTH:
            role = INTERSECTION_ROLE;
            break;
        case LENGTH:
            role = LENGTH_ROLE;
            break;
        // Ignored columns, and type values not listed above, get no role in the amount rows.
        default:
            continue;
        }
        for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
            roles[CellKey(row, column)] = role;
        }
    }
    return roles;
}

std::map<ExcelQuantityImporter::CellKey, std::string> ExcelQuantityImporter::GetLeftOutCells(const SheetKey& key) const
{
    const detail::XlsxWorkbook& workbook = RequireWorkbook(key.first);
    return detail::FindLeftOutCells(workbook.GetSheets().at(key.second), GetSettings(key));
}

void ExcelQuantityImporter::UpdateStatus(const SheetKey& key)
{
    const Settings& settings = GetSettings(key);
    const auto itWorkBook = m_workBooks.find(key.first);
    HL_ASSERT(itWorkBook != m_workBooks.end());
    const detail::XlsxSheet& sheet = itWorkBook->second->GetSheets().at(key.second);

    // The trial runs in a project of its own, never committed.
    serialization::StateManager manager(domain::Project::ClassId(), true);
    std::int32_t status = 0;
    {
        // AnalyseColumns creates materials and ImportSheet creates locations and tasks, so even
        // the trial needs an open transaction.
        serialization::Transaction transaction(manager.GetTransactionManager());
        auto* project = serialization::Create<domain::Project>(manager);
        domain::Task& parent = FindOrCreateTaskById(
            *project, MakeNameId(*project, "hl::domain::Task", "foo"), *project->rootTask(), nullptr, nullptr);
        parent.SetName("foo");

        const detail::ColumnAnalysis analysis = detail::AnalyseColumns(sheet, settings, *project);
        if (analysis.quantityColumns.empty()) {
            status |= NO_QUANTITY_COLUMN;
        }
        if (analysis.stationColumn == -1 && analysis.locationColumn == -1) {
            status |= NO_STATION_OR_LOCATION_COLUMN;
        }
        if (analysis.unitConflict) {
            status |= UNIT_CONFLICT;
        }
        // The trial runs only when no bit is set. This also keeps ImportSheet from throwing, as it
        // does for a sheet with neither a station nor a location column. A sheet that lacks
        // quantity columns as well ends with 1 | 2 = 3, while a good one gets 8 from the trial.
        if (status == 0) {
            status |= detail::ImportSheet(sheet, parent, settings, analysis, *project);
        }
    }
    m_status[key] = status;
}

// Sheets are handled by path and then by index. The stored status is not consulted: `excluded`
// alone decides whether a sheet takes part. Errors thrown while reading a sheet reach the caller,
// who owns the transaction.
void ExcelQuantityImporter::Import(domain::Project& project) const
{
    project.SetDynamicProperty("import/useDefaultCalendar", true);
    for (const auto& [key, settings] : m_sheets) {
        HL_LOG(info) << "Import: " << key.first;
        if (settings.excluded) {
            continue;
        }
        const detail::XlsxWorkbook& workbook = RequireWorkbook(key.first);
        const detail::XlsxSheet& sheet = workbook.GetSheets().at(key.second);
        domain::Task& parent = MakeWorkbookTask(project, workbook);
        // The analysis is made anew because its materials are objects of the project passed in;
        // those of the trial belonged to the scratch project.
        const detail::ColumnAnalysis analysis = detail::AnalyseColumns(sheet, settings, project);
        detail::ImportSheet(sheet, parent, settings, analysis, project);
    }
}

} // namespace hl::importexport
