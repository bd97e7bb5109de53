/*
 * Reads quantity tables out of worksheet cells and builds project objects from them. GuessLayout
 * proposes a settings record from where numbers stand in the sheet. AnalyseColumns turns such a
 * record into column numbers and materials, and ImportSheet uses both to choose between
 * ImportPoints, for amounts at single stations, and ImportRanges, for station ranges or named
 * locations. GetNumber and GetText are the common way to cell contents, so guessing, checking and
 * importing agree on what counts as a number. The functions that take a project change it and
 * return status bits or the analysis, so the caller must have a transaction open.
 */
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
#include <charconv>
#include <cctype>
#include <cmath>

namespace hl::importexport::detail {

namespace {

using Settings = ExcelQuantityImporter::Settings;

// Serves amounts and stations alike: an amount this close to zero counts as none, and stations
// this close count as the same place.
constexpr double Tolerance = 1e-9;

const XlsxCell* FindCell(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    // numeric_cast throws for a negative value, so an unset row or column of -1 must be ruled out
    // by the caller. Values that fit 32 unsigned bits but not 32 signed ones simply find no cell.
    const auto r = boost::numeric_cast<std::uint32_t>(row);
    const auto c = boost::numeric_cast<std::uint32_t>(column);
    if (r > std::uint32_t(INT32_MAX) || c > std::uint32_t(INT32_MAX)) {
        return nullptr;
    }
    return sheet.FindCell(std::int32_t(r), std::int32_t(c));
}

double NumberOrZero(const XlsxSheet& sheet, std::int32_t column, std::int32_t row)
{
    // Empty cells, plain text and formulas without a stored value all read as 0 here; callers that
    // must tell them apart use GetNumber.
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
    // The map is keyed by pointers, whose order says nothing about the materials. Sorting makes
    // the order in which tasks are created follow the objects instead.
    std::sort(materials.begin(), materials.end(), domain::Object::Less());
    return materials;
}

// The task of the column's name, or of the location and material; new ones
// go under the parent.
domain::Task& MakeSheetTask(const XlsxSheet& sheet, const Settings& settings, std::int32_t column,
    domain::Task& parent, domain::Material& material, domain::Location& location, domain::Project& project)
{
    // The name is read from the quantity column itself, so each column can name its own task. If
    // the cell is empty, the name is composed, for example "Section A: Gravel". The task id is
    // made from the name, so calls with the same name are directed to the same task.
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
    // Without a name row the name was composed from location and material, so the task may go on
    // naming itself; with one, the sheet's name is to stay.
    task.SetAutoname(settings.nameRow == -1);
    task.SetConstraintType(domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE);
}

// The sheet states zero of the material at the location (a 0 or an empty
// cell): a task without amounts says so, unless amounts come there too.
void StateZeroAmounts(const XlsxSheet& sheet, const Settings& settings, std::int32_t column, domain::Task& parent,
    domain::Material& material, domain::Location& location, domain::Project& project)
{
    domain::Task& task = MakeSheetTask(sheet, settings, column, parent, material, location, project);
    // The order of the rows does not matter. For 0 and then 50, the mark is set first and the
    // import of the 50 removes it; for 50 and then 0, the intervals are already there and no mark
    // is set.
    if (task.GetStoredIntervals().empty()) {
        FinishSheetTask(task, settings);
        task.SetDynamicProperty(ZeroAmountsProperty, true);
    }
}

// The caller must have checked that settings.connectAreasTo is set. That location may belong to
// another project than the one written to, so only its id and name are carried over to a location
// made here.
void ConnectArea(const XlsxSheet& sheet, const ColumnAnalysis& analysis, const Settings& settings, std::int32_t row,
    domain::Location& location, double start, domain::Project& project)
{
    domain::Location& connecting = FindOrCreateLocationById(project, settings.connectAreasTo->GetObjectId());
    connecting.SetName(settings.connectAreasTo->GetName());
    // The project import maps it onto the open project's location.
    connecting.SetDynamicProperty("OstrelProjectImporter/DontCopy", true);
    const std::string name = connecting.GetName() + " \xe2\x86\x94 " + location.GetName();
    // The name identifies the connection, so further rows or materials of the same area find the
    // existing one. Its stations and length therefore come from the row that created it.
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

bool IsTotalsLabel(std::string text)
{
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which bytes beyond ASCII would give.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"total", "totals", "sum", "subtotal", "sub-total", "grand total"}) {
        const std::string prefix(word);
        // The word must stand alone or be followed by a space or a colon: "Total: 60" and "sum of
        // fill" match, "Summary" does not.
        if (text == prefix || text.starts_with(prefix + " ") || text.starts_with(prefix + ":")) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

// Whether column 2 holds the ends of ranges whose starts column 1 holds:
// every row's value lies beyond its start, and the header says so, the unit
// is the stations' own, or each range ends where the next one starts.
bool IsEndStationColumn(const XlsxSheet& sheet, const Settings& settings)
{
    std::vector<std::pair<double, double>> ranges;
    for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
        // Rows without a start, such as a totals row or a gap, say nothing about column 2 and are
        // passed over. A start without a larger end rules the column out at once.
        const auto start = GetNumber(sheet, 1, row);
        if (!start) {
            continue;
        }
        const auto end = GetNumber(sheet, 2, row);
        if (!end || !(*end > *start)) {
            return false;
        }
        ranges.emplace_back(*start, *end);
    }
    if (ranges.empty()) {
        return false;
    }
    std::string header = GetText(sheet, 2, settings.materialRow);
    std::transform(header.begin(), header.end(), header.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The header is compared in lower case, and "to " and "end " need the space, so a material
    // such as "Topsoil" is not taken for an end station.
    const bool named = header == "to" || header == "end" || header.starts_with("to ") || header.starts_with("end ")
        || header == "until";
    const std::string unit = GetText(sheet, 2, settings.unitRow);
    const bool sameUnit = !unit.empty() && unit == GetText(sheet, 1, settings.unitRow);
    // A chain needs at least two ranges: 0 to 100, 100 to 250 and 250 to 400 form one, whereas a
    // single range proves nothing.
    bool chained = ranges.size() > 1;
    for (std::size_t i = 1; i < ranges.size() && chained; ++i) {
        chained = std::abs(ranges[i].first - ranges[i - 1].second) <= Tolerance;
    }
    return named || sameUnit || chained;
}

// Rows of totals: a label that reads as one in the first column, or a last
// row without station whose every amount is the sum of the amounts of the
// rows above it.
void FindTotalsRows(const XlsxSheet& sheet, Settings& settings)
{
    settings.totalsRows.clear();
    if (settings.firstAmountRow < 1 || settings.lastAmountRow < settings.firstAmountRow) {
        return;
    }
    std::vector<std::int32_t> quantityColumns;
    for (const auto& [column, type] : settings.columnTypes) {
        if (type == ExcelQuantityImporter::QUANTITY) {
            quantityColumns.push_back(column);
        }
    }
    for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
        if (IsTotalsLabel(GetText(sheet, 1, row))) {
            settings.totalsRows.insert(row);
        }
    }
    // A row with a station is data whatever its amounts add up to.
    const std::int32_t last = settings.lastAmountRow;
    // The sum test below is for an unlabelled last row only. It is skipped when there is nothing
    // to add up or the row is already known as totals.
    if (quantityColumns.empty() || settings.totalsRows.contains(last) || IsNumber(sheet, 1, last)) {
        return;
    }
    bool sums = true;
    bool any = false;
    for (const std::int32_t column : quantityColumns) {
        const auto total = GetNumber(sheet, column, last);
        if (!total) {
            continue;
        }
        double above = 0.0;
        int amounts = 0;
        for (std::int32_t row = settings.firstAmountRow; row < last; ++row) {
            // Labelled subtotals are left out of the sum, as they would count their rows twice.
            if (settings.totalsRows.contains(row)) {
                continue;
            }
            // Only non-zero amounts are counted, so a last row that merely repeats a single amount
            // above it is not mistaken for a total.
            if (const auto amount = GetNumber(sheet, column, row); amount && !IsZero(*amount)) {
                above += *amount;
                ++amounts;
            }
        }
        // The tolerance grows with the total to absorb rounding in the sheet: 0.00006 for a total
        // of 60, and 1 for a total of 1,000,000. One column that does not add up is enough to keep
        // the row as data.
        sums = sums && amounts >= 2 && std::abs(above - *total) <= 1e-6 * std::max(1.0, std::abs(*total));
        // At least one total must differ from zero; a row without any number in the quantity
        // columns leaves this false and stays data.
        any = any || !IsZero(*total);
    }
    if (sums && any) {
        settings.totalsRows.insert(last);
    }
}

} // namespace

// Accepts a plain decimal number or a chainage and nothing besides: "12+345.5" gives 12 * 1000 +
// 345.5 = 12345.5, while "12+34", "12 m" and "1,5" give no value. The point is the decimal sign
// whatever the locale, since from_chars ignores it.
std::optional<double> ReadNumberText(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xa0'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    const auto whole = [](std::string_view part) -> std::optional<double> {
        if (part.empty() || part.front() == '+') {
            return std::nullopt;
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be consumed, so trailing text makes it no number. The finite test
        // refuses "inf" and "nan", which from_chars accepts.
        if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    };
    // A chainage: whole kilometres, "+", three digits of metres and maybe a fraction.
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos && plus > 0) {
        const std::string_view kilometres = text.substr(0, plus);
        const std::string_view metres = text.substr(plus + 1);
        const std::size_t point = metres.find('.');
        const std::size_t metreDigits = point == std::string_view::npos ? metres.size() : point;
        // The digits are checked apart from the conversion because that alone would also take a
        // sign or an exponent: "-1+200" and "1e+005" are both refused here.
        const bool digits = std::all_of(kilometres.begin(), kilometres.end(), [](char c) { return c >= '0' && c <= '9'; })
            && metreDigits == 3
            && std::all_of(metres.begin(), metres.begin() + std::ptrdiff_t(metreDigits),
                [](char c) { return c >= '0' && c <= '9'; });
        const auto km = whole(kilometres);
        const auto m = whole(metres);
        if (!digits || !km || !m) {
            return std::nullopt;
        }
        return *km * 1000.0 + *m;
    }
    return whole(text);
}

bool IsNumber(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    return GetNumber(sheet, column, row).has_value();
}

std::optional<double> GetNumber(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    const XlsxCell* cell = FindCell(sheet, column, row);
    if (cell == nullptr) {
        return std::nullopt;
    }
    if (cell->type == XlsxCellType::Number) {
        return cell->number;
    }
    // Numbers stored as text, and chainages, as spreadsheets often hold them.
    if (cell->type == XlsxCellType::Text) {
        return ReadNumberText(cell->text);
    }
    return std::nullopt;
}

std::string GetText(const XlsxSheet& sheet, std::int64_t column, std::int64_t row)
{
    const XlsxCell* cell = FindCell(sheet, column, row);
    if (cell == nullptr) {
        return {};
    }
    std::string text = cell->GetTextForm();
    // Line breaks go first and leave no space behind, so a header wrapped as "Gra" and "vel" reads
    // "Gravel".
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For a text of blanks only, the search from the front stops at the end and the one from the
    // back at the beginning, so the order is checked before the range is used.
    return first < last ? std::string(first, last) : std::string();
}

std::int32_t FindNumberRow(
    const XlsxSheet& sheet, std::int32_t startRow, std::int32_t firstColumn, std::int32_t lastColumn)
{
    const std::int32_t highestRow = sheet.GetHighestRow();
    // Columns are searched one after the other, so the result belongs to the leftmost column with
    // a number, even if a column further right has one in a higher row.
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
        for (std::int32_t row = startRow; row <= highestRow; ++row) {
            if (IsNumber(sheet, column, row)) {
                return row;
            }
        }
    }
    return -1;
}

// Tells two layouts apart by column 1: numbers from row 3 on mean stations, none mean location
// names. A sheet that is too small, or has no numbers where amounts belong, returns early with the
// default rows and no column types, which UpdateStatus then reports as missing columns.
void GuessLayout(const XlsxSheet& sheet, Settings& settings)
{
    const std::int32_t columns = sheet.GetHighestColumn();
    const std::int32_t rows = sheet.GetHighestRow();
    if (columns < 2 || rows < 3) {
        return;
    }
    // The first column that may hold amounts; it moves right as columns are taken for stations or
    // intersections.
    std::int32_t next = 2;
    // The search starts in row 3 so that two rows remain above for material and unit. Stations
    // that begin in row 4 put the unit in row 3 and the material in row 2.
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
    settings.lastAmountRow = -1;
    // Searches upwards for the lowest row with a number in any column. It succeeds at the latest
    // in the first amount row, because a number was found there.
    for (std::int32_t row = rows; row >= 1 && settings.lastAmountRow == -1; --row) {
        for (std::int32_t column = 1; column <= columns; ++column) {
            if (IsNumber(sheet, column, row)) {
                settings.lastAmountRow = row;
                break;
            }
        }
    }
    // Needs the rows set above, since it compares the values of the amount rows. A third column is
    // required, or none would be left for amounts.
    if (stationRow != -1 && columns >= 3 && IsEndStationColumn(sheet, settings)) {
        settings.columnTypes[2] = ExcelQuantityImporter::STATION;
        next = 3;
    }
    for (std::int32_t column = next; column <= columns; ++column) {
        // A header alone makes a quantity column, whether or not there are numbers below it.
        if (!GetText(sheet, column, settings.materialRow).empty()) {
            settings.columnTypes[column] = ExcelQuantityImporter::QUANTITY;
        }
    }
    // Must come last, because it adds up the columns just marked as QUANTITY within the rows just
    // found.
    FindTotalsRows(sheet, settings);
}

std::map<ExcelQuantityImporter::CellKey, std::string> FindLeftOutCells(const XlsxSheet& sheet, const Settings& settings)
{
    std::map<ExcelQuantityImporter::CellKey, std::string> leftOut;
    if (settings.firstAmountRow < 1 || settings.lastAmountRow < settings.firstAmountRow) {
        return leftOut;
    }
    for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
        const bool totals = settings.totalsRows.contains(row);
        for (const auto& [column, type] : settings.columnTypes) {
            const XlsxCell* cell = FindCell(sheet, column, row);
            if (cell == nullptr || type == ExcelQuantityImporter::IGNORED) {
                continue;
            }
            const ExcelQuantityImporter::CellKey key(row, column);
            // A totals row is tested first, as it is skipped whole whatever its cells contain. A
            // location name is text by nature and is therefore not reported in other rows.
            if (totals) {
                leftOut[key] = "a totals row";
            } else if (type == ExcelQuantityImporter::LOCATION) {
                continue;
            } else if (cell->type == XlsxCellType::Formula) {
                leftOut[key] = "a formula without a stored value";
            } else if (!IsNumber(sheet, column, row) && !GetText(sheet, column, row).empty()) {
                leftOut[key] = "text that is not a number";
            }
        }
    }
    return leftOut;
}

ColumnAnalysis AnalyseColumns(const XlsxSheet& sheet, const Settings& settings, domain::Project& project)
{
    ColumnAnalysis analysis;
    // Columns are visited from left to right rather than in the order of the unordered map,
    // because position has a meaning: the first STATION column is the start and the second the
    // end. Further ones are ignored, while for the other single columns the last one wins.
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
                // The first column of a material sets its unit, and later ones must agree. Gravel
                // in m3 in column 2 and in t in column 4 is a conflict, and the material keeps m3.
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

// Spreads amounts measured at single stations over the stretches around them. The whole sheet is
// one location named after its title, and each quantity column gives at most one task.
std::int32_t ImportPoints(const XlsxSheet& sheet, domain::Task& parent, const Settings& settings,
    const QuantityColumns& quantityColumns, std::int32_t stationColumn, domain::Project& project)
{
    domain::Location& location = FindOrCreateLocationByName(project, sheet.GetTitle());
    bool made = false;
    for (domain::Material* material : OrderedMaterials(quantityColumns)) {
        for (const std::int32_t column : quantityColumns.at(material)) {
            std::vector<std::pair<double, double>> points;
            for (std::int32_t row = settings.firstAmountRow; row <= settings.lastAmountRow; ++row) {
                if (!IsNumber(sheet, stationColumn, row) || settings.totalsRows.contains(row)) {
                    continue;
                }
                const double amount = NumberOrZero(sheet, column, row);
                if (amount < 0.0) {
                    // A negative amount ends the sheet at once. Tasks made for earlier columns
                    // stay in the project until the caller drops it, as the trial in UpdateStatus
                    // does.
                    return ExcelQuantityImporter::NEGATIVE_QUANTITY;
                }
                points.emplace_back(*GetNumber(sheet, stationColumn, row), amount);
            }
            // all_of is true for an empty list too, so the inner test separates a column of zeros,
            // which is recorded, from a sheet without stations, which is not.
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
                    // Each point covers half the way to its neighbours, and the outer ones end at
                    // their own station. Stations 0, 100 and 300 give 0 to 50, 50 to 200 and 200
                    // to 300. A lone point at 100 has no neighbour and gets 90 to 110.
                    start = i == 0 ? station : (points[i - 1].first + station) / 2.0;
                    end = i + 1 == points.size() ? station : (station + points[i + 1].first) / 2.0;
                }
                // The halves need stations that rise down the sheet. A point whose interval has no
                // width, or whose amount is zero, adds nothing.
                if (end - start <= Tolerance || !(amount > 0.0)) {
                    continue;
                }
                intervals += domain::Task::MakeMapValue(start, end, amount);
            }
            if (intervals.empty()) {
                continue;
            }
            domain::Task& task = MakeSheetTask(sheet, settings, column, parent, *material, location, project);
            // The task may already hold amounts from another column with the same task name; they
            // are merged in, because SetIntervals would otherwise replace them.
            if (!IsZero(QuantityOf(task))) {
                intervals += task.intervals();
            }
            task.SetIntervals(intervals);
            // The task has amounts now, so a zero mark left by an earlier column must go.
            if (task.GetProperty(ZeroAmountsProperty, false)) {
                task.RemoveDynamicProperty(ZeroAmountsProperty);
            }
            FinishSheetTask(task, settings);
            made = true;
        }
    }
    return made ? ExcelQuantityImporter::READY : ExcelQuantityImporter::NO_QUANTITIES;
}

// Imports rows that each carry their own extent: a station range, a named location, or both. A row
// with a name goes to that location, and one without goes to the location named after the sheet.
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
                if (settings.totalsRows.contains(row)) {
                    continue;
                }
                domain::Location* location = nullptr;
                if (analysis.locationColumn != -1) {
                    if (const std::string name = GetText(sheet, analysis.locationColumn, row); !name.empty()) {
                        location = &FindOrCreateLocationByName(project, name);
                    }
                }
                double start = withRanges ? NumberOrZero(sheet, analysis.stationColumn, row) : 0.0;
                double end = withRanges ? NumberOrZero(sheet, analysis.endStationColumn, row) : 0.0;
                // A named location without a valid range still needs an extent: 0 to its length,
                // so 0 to 80 for a length of 80, or 0 to 1 if no positive length is given.
                if (location != nullptr && !(start < end)) {
                    start = 0.0;
                    end = analysis.lengthColumn != -1 ? NumberOrZero(sheet, analysis.lengthColumn, row) : 0.0;
                    if (!(start < end)) {
                        end = 1.0;
                    }
                }
                // Neither a name nor a range leaves no place for the amount, so blank rows and
                // subheadings end here.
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
                // Successive rows of one location reuse the task. Rows with a zero amount do not
                // get this far, so they do not interrupt the run.
                if (location != previous || task == nullptr) {
                    task = &MakeSheetTask(sheet, settings, column, parent, *material, *location, project);
                    FinishSheetTask(*task, settings);
                    previous = location;
                }
                domain::Task::Intervals intervals;
                // Amounts already on the task are read back and extended, so the ranges of all
                // rows gather on it instead of the last one replacing the others.
                if (!IsZero(QuantityOf(*task))) {
                    intervals = task->intervals();
                }
                intervals += domain::Task::MakeMapValue(start, end, amount);
                task->SetIntervals(intervals);
                if (task->GetProperty(ZeroAmountsProperty, false)) {
                    task->RemoveDynamicProperty(ZeroAmountsProperty);
                }
                made = true;
                // Reached only for a non-zero amount, so an area that has nothing but zeros is not
                // connected.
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
    // A location column decides for ranges even if there is only one station column. Station and
    // end station together do the same without locations, and a lone station column means points.
    // UpdateStatus tests for the remaining case beforehand, so there the exception does not arise.
    if (analysis.locationColumn != -1 || (analysis.stationColumn != -1 && analysis.endStationColumn != -1)) {
        return ImportRanges(sheet, parent, settings, analysis, project);
    }
    if (analysis.stationColumn != -1) {
        return ImportPoints(sheet, parent, settings, analysis.quantityColumns, analysis.stationColumn, project);
    }
    HL_THROW(Exception(ExceptionCode::UNKNOWN_FORMAT));
}

} // namespace hl::importexport::detail
