#include "importexport/ExcelSheetReading.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "importexport/Exception.h"
#include "importexport/ImportedAmounts.h"
#include "importexport/WorkspaceObjects.h"
#include "importexport/XlsxWorkbook.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <cmath>

namespace hl::importexport::detail {

namespace {

using Settings = ExcelQuantityImporter::Settings;

constexpr double Tolerance = 1e-9;

const XlsxCell* FindCell(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    const auto r = boost::numeric_cast<std::uint32_t>(row);
    const auto c = boost::numeric_cast<std::uint32_t>(column);
    if (r > std::uint32_t(INT32_MAX) || c > std::uint32_t(INT32_MAX)) {
        return nullptr;
    }
    return sheet.FindCell(std::int32_t(r), std::int32_t(c));
}

double NumberOrZero(const XlsxSheet& sheet, std::int32_t column, std::int32_t row)
{
    return GetNumber(sheet, column, row).value_or(0.0);
}

bool IsZero(double value)
{
    return std::abs(value) <= Tolerance;
}

double QuantityOf(const domain::Task& task)
{
    return task.GetQuantity().value_or(0.0);
}

// Materials in the domain's object order.
std::vector<domain::Material*> OrderedMaterials(const QuantityColumns& columns)
{
    std::vector<domain::Material*> materials;
    for (const auto& [material, list] : columns) {
        materials.push_back(material);
    }
    std::sort(materials.begin(), materials.end(), domain::Object::Less());
    return materials;
}

// The task of the column's name, or of the location and material; new ones
// go under the parent.
domain::Task& MakeSheetTask(const XlsxSheet& sheet, const Settings& settings, std::int32_t column,
    domain::Task& parent, domain::Material& material, domain::Location& location, domain::Project& project)
{
    std::string name = settings.nameRow != -1 ? GetText(sheet, column, settings.nameRow) : std::string();
    if (name.empty()) {
        name = location.GetName() + ": " + material.GetName();
    }
    domain::Task& task = FindOrCreateTaskById(
        project, MakeNameId(project, "hl::domain::Task", name), parent, &material, &location);
    task.SetName(name);
    return task;
}

void FinishSheetTask(domain::Task& task, const Settings& settings)
{
    task.SetAutoname(settings.nameRow == -1);
    task.SetConstraintType(domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE);
}

// The sheet states zero of the material at the location (a 0 or an empty
// cell): a task without amounts says so, unless amounts come there too.
void StateZeroAmounts(const XlsxSheet& sheet, const Settings& settings, std::int32_t column, domain::Task& parent,
    domain::Material& material, domain::Location& location, domain::Project& project)
{
    domain::Task& task = MakeSheetTask(sheet, settings, column, parent, material, location, project);
    if (task.GetStoredIntervals().empty()) {
        FinishSheetTask(task, settings);
        task.SetDynamicProperty(ZeroAmountsProperty, true);
    }
}

void ConnectArea(const XlsxSheet& sheet, const ColumnAnalysis& analysis, const Settings& settings, std::int32_t row,
    domain::Location& location, double start, domain::Project& project)
{
    domain::Location& connecting = FindOrCreateLocationById(project, settings.connectAreasTo->GetObjectId());
    connecting.SetName(settings.connectAreasTo->GetName());
    // The project import maps it onto the open project's location.
    connecting.SetDynamicProperty("OstrelProjectImporter/DontCopy", true);
    const std::string name = connecting.GetName() + " \xe2\x86\x94 " + location.GetName();
    domain::Intersection* intersection = FindIntersectionByName(project, name);
    if (intersection == nullptr) {
        intersection = &CreateIntersectionByName(project, name, connecting,
            NumberOrZero(sheet, analysis.intersectionStationColumn, row), location, start);
        intersection->SetLength(analysis.intersectionLengthColumn != -1
                ? NumberOrZero(sheet, analysis.intersectionLengthColumn, row)
                : 0.0);
    }
    intersection->SetName(name);
    intersection->SetAutoname(true);
}

} // namespace

bool IsNumber(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    const XlsxCell* cell = FindCell(sheet, column, row);
    return cell != nullptr && cell->type == XlsxCellType::Number;
}

std::optional<double> GetNumber(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    const XlsxCell* cell = FindCell(sheet, column, row);
    if (cell == nullptr || cell->type != XlsxCellType::Number) {
        return std::nullopt;
    }
    return cell->number;
}

std::string GetText(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    const XlsxCell* cell = FindCell(sheet, column, row);
    if (cell == nullptr) {
        return {};
    }
    std::string text = cell->GetTextForm();
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::int32_t FindNumberRow(
    const XlsxSheet& sheet, std::int32_t startRow, std::int32_t firstColumn, std::int32_t lastColumn)
{
    const std::int32_t highestRow = sheet.GetHighestRow();
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
        for (std::int32_t row = startRow; row <= highestRow; ++row) {
            if (IsNumber(sheet, column, row)) {
                return row;
            }
        }
    }
    return -1;
}

void GuessLayout(const XlsxSheet& sheet, Settings& settings)
{
    const std::int32_t columns = sheet.GetHighestColumn();
    const std::int32_t rows = sheet.GetHighestRow();
    if (columns < 2 || rows < 3) {
        return;
    }
    std::int32_t next = 2;
    const std::int32_t stationRow = FindNumberRow(sheet, 3, 1, 1);
    if (stationRow == -1) {
        const std::int32_t amountRow = FindNumberRow(sheet, 3, 2, columns);
        if (amountRow == -1) {
            return;
        }
        settings.firstAmountRow = amountRow;
        settings.unitRow = amountRow - 1;
        settings.materialRow = amountRow - 2;
        settings.columnTypes[1] = ExcelQuantityImporter::LOCATION;
        // Columns without unit after the location name give where and how
        // far its area meets the road; a length only follows a station.
        if (columns >= 3 && GetText(sheet, 2, settings.unitRow).empty()) {
            settings.columnTypes[2] = ExcelQuantityImporter::INTERSECTION_STATION;
            next = 3;
            if (columns >= 4 && GetText(sheet, 3, settings.unitRow).empty()) {
                settings.columnTypes[3] = ExcelQuantityImporter::INTERSECTION_LENGTH;
                next = 4;
            }
        }
    } else {
        if (FindNumberRow(sheet, 3, 2, columns) == -1) {
            return;
        }
        settings.firstAmountRow = stationRow;
        settings.unitRow = stationRow - 1;
        settings.materialRow = stationRow - 2;
        settings.columnTypes[1] = ExcelQuantityImporter::STATION;
    }
    for (std::int32_t column = next; column <= columns; ++column) {
        if (!GetText(sheet, column, settings.materialRow).empty()) {
            settings.columnTypes[column] = ExcelQuantityImporter::QUANTITY;
        }
    }
    settings.lastAmountRow = -1;
    for (std::int32_t row = rows; row >= 1 && settings.lastAmountRow == -1; --row) {
        for (std::int32_t column = 1; column <= columns; ++column) {
            if (IsNumber(sheet, column, row)) {
                settings.lastAmountRow = row;
                break;
            }
        }
    }
}

ColumnAnalysis AnalyseColumns(const XlsxSheet& sheet, const Settings& settings, domain::Project& project)
{
    ColumnAnalysis analysis;
    for (std::int32_t column = 1; column <= sheet.GetHighestColumn(); ++column) {
        const auto type = settings.columnTypes.find(column);
        if (type == settings.columnTypes.end()) {
            continue;
        }
        switch (type->second) {
        case ExcelQuantityImporter::STATION:
            if (analysis.stationColumn == -1) {
                analysis.stationColumn = column;
            } else if (analysis.endStationColumn == -1) {
                analysis.endStationColumn = column;
            }
            break;
        case ExcelQuantityImporter::LOCATION:
            analysis.locationColumn = column;
            break;
        case ExcelQuantityImporter::LENGTH:
            analysis.lengthColumn = column;
            break;
        case ExcelQuantityImporter::INTERSECTION_STATION:
            analysis.intersectionStationColumn = column;
            break;
        case ExcelQuantityImporter::INTERSECTION_LENGTH:
            analysis.intersectionLengthColumn = column;
            break;
        case ExcelQuantityImporter::QUANTITY: {
            domain::Material& material
                = FindOrCreateMaterialByName(project, GetText(sheet, column, settings.materialRow));
            std::vector<std::int32_t>& columns = analysis.quantityColumns[&material];
            if (settings.unitRow != -1) {
                const std::string unit = GetText(sheet, column, settings.unitRow);
                if (!columns.empty() && material.unit() != unit) {
                    analysis.unitConflict = true;
                } else {
                    material.SetUnit(unit);
                }
            }
            columns.push_back(column);
            break;
        }
        default:
            break;
        }
    }
    return analysis;
}

std::int32_t ImportPoints(const XlsxSheet& sheet, domain::Task& parent, const Settings& settings,
    const QuantityColumns& quantityColumns, std::int32_t stationColumn, domain::Project& project)
{
    domain::Location& location = FindOrCreateLocationByName(project, sheet.GetTitle());
    bool made = false;
    for (domain::Material* material : OrderedMaterials(quantityColumns)) {
        for (const std::int32_t column : quantityColumns.at(material)) {
            std::vector<std::pair<double, double>> points;
            for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
                if (!IsNumber(sheet, stationColumn, row)) {
                    continue;
                }
                const double amount = NumberOrZero(sheet, column, row);
                if (amount < 0.0) {
                    return ExcelQuantityImporter::NEGATIVE_QUANTITY;
                }
                points.emplace_back(*GetNumber(sheet, stationColumn, row), amount);
            }
            if (std::all_of(points.begin(), points.end(), [](const auto& point) { return IsZero(point.second); })) {
                if (!points.empty()) {
                    StateZeroAmounts(sheet, settings, column, parent, *material, location, project);
                }
                continue;
            }
            domain::Task::Intervals intervals;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto [station, amount] = points[i];
                double start = station - 10.0;
                double end = station + 10.0;
                if (points.size() > 1) {
                    start = i == 0 ? station : (points[i - 1].first + station) / 2.0;
                    end = i + 1 == points.size() ? station : (station + points[i + 1].first) / 2.0;
                }
                if (end - start <= Tolerance || !(amount > 0.0)) {
                    continue;
                }
                intervals += domain::Task::MakeMapValue(start, end, amount);
            }
            if (intervals.empty()) {
                continue;
            }
            domain::Task& task = MakeSheetTask(sheet, settings, column, parent, *material, location, project);
            if (!IsZero(QuantityOf(task))) {
                intervals += task.intervals();
            }
            task.SetIntervals(intervals);
            if (task.GetProperty(ZeroAmountsProperty, false)) {
                task.RemoveDynamicProperty(ZeroAmountsProperty);
            }
            FinishSheetTask(task, settings);
            made = true;
        }
    }
    return made ? ExcelQuantityImporter::READY : ExcelQuantityImporter::NO_QUANTITIES;
}

std::int32_t ImportRanges(const XlsxSheet& sheet, domain::Task& parent, const Settings& settings,
    const ColumnAnalysis& analysis, domain::Project& project)
{
    bool made = false;
    const bool withRanges = analysis.stationColumn != -1 && analysis.endStationColumn != -1;
    for (domain::Material* material : OrderedMaterials(analysis.quantityColumns)) {
        for (const std::int32_t column : analysis.quantityColumns.at(material)) {
            domain::Location* previous = nullptr;
            domain::Task* task = nullptr;
            for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
                domain::Location* location = nullptr;
                if (analysis.locationColumn != -1) {
                    if (const std::string name = GetText(sheet, analysis.locationColumn, row); !name.empty()) {
                        location = &FindOrCreateLocationByName(project, name);
                    }
                }
                double start = withRanges ? NumberOrZero(sheet, analysis.stationColumn, row) : 0.0;
                double end = withRanges ? NumberOrZero(sheet, analysis.endStationColumn, row) : 0.0;
                if (location != nullptr && !(start < end)) {
                    start = 0.0;
                    end = analysis.lengthColumn != -1 ? NumberOrZero(sheet, analysis.lengthColumn, row) : 0.0;
                    if (!(start < end)) {
                        end = 1.0;
                    }
                }
                if (location == nullptr && !(start < end)) {
                    continue;
                }
                const double amount = NumberOrZero(sheet, column, row);
                if (amount < 0.0) {
                    return ExcelQuantityImporter::NEGATIVE_QUANTITY;
                }
                if (location == nullptr) {
                    location = &FindOrCreateLocationByName(project, sheet.GetTitle());
                }
                if (IsZero(amount)) {
                    StateZeroAmounts(sheet, settings, column, parent, *material, *location, project);
                    continue;
                }
                if (location != previous || task == nullptr) {
                    task = &MakeSheetTask(sheet, settings, column, parent, *material, *location, project);
                    FinishSheetTask(*task, settings);
                    previous = location;
                }
                domain::Task::Intervals intervals;
                if (!IsZero(QuantityOf(*task))) {
                    intervals = task->intervals();
                }
                intervals += domain::Task::MakeMapValue(start, end, amount);
                task->SetIntervals(intervals);
                if (task->GetProperty(ZeroAmountsProperty, false)) {
                    task->RemoveDynamicProperty(ZeroAmountsProperty);
                }
                made = true;
                if (analysis.intersectionStationColumn != -1 && settings.connectAreasTo != nullptr) {
                    ConnectArea(sheet, analysis, settings, row, *location, start, project);
                }
            }
        }
    }
    return made ? ExcelQuantityImporter::READY : ExcelQuantityImporter::NO_QUANTITIES;
}

std::int32_t ImportSheet(const XlsxSheet& sheet, domain::Task& parent, const Settings& settings,
    const ColumnAnalysis& analysis, domain::Project& project)
{
    if (analysis.locationColumn != -1 || (analysis.stationColumn != -1 && analysis.endStationColumn != -1)) {
        return ImportRanges(sheet, parent, settings, analysis, project);
    }
    if (analysis.stationColumn != -1) {
        return ImportPoints(sheet, parent, settings, analysis.quantityColumns, analysis.stationColumn, project);
    }
    HL_THROW(Exception(ExceptionCode::UNKNOWN_FORMAT));
}

} // namespace hl::importexport::detail
