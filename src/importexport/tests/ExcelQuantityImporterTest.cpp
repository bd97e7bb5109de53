/*
 * Writes small xlsx files into a temporary folder and follows them through the quantity importer,
 * from single cells to finished tasks. On construction the importer reads the workbooks, guesses a
 * layout for each sheet and rates it with a status. Tests then read the guess or change the
 * settings in m_sheets, call UpdateStatus where they want the status to follow, and import into
 * the source project within one Edit. Sheets are addressed by file path and an index from 0, rows
 * and columns by numbers from 1.
 */
#include "ProjectImportFixture.h"
#include "XlsxTestFiles.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "importexport/ExcelQuantityImporter.h"
#include "importexport/ExcelSheetReading.h"
#include "importexport/Exception.h"
#include "importexport/WorkspaceObjects.h"
#include "importexport/XlsxWorkbook.h"
#include "utils/TemporaryDirectory.h"

#include <boost/numeric/conversion/cast.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace hl::importexport {
namespace {

using test::XlsxRows;
using test::XlsxSheetContent;
using Importer = ExcelQuantityImporter;
using Key = Importer::SheetKey;
using ::testing::HasSubstr;

// (start, end, amount) of every interval, the amount being density times length.
using Amounts = std::vector<std::tuple<double, double, double>>;

// Tasks store a density for each interval, so the amount from the sheet has to be worked out
// again. An amount of 5 over 5 to 20 is stored as 1/3 per unit of length, and 1/3 * 15 gives 5
// back.
Amounts AmountsOf(const domain::Task& task)
{
    Amounts amounts;
    for (const auto& [interval, density] : task.intervals()) {
        const double start = boost::icl::lower(interval);
        const double end = boost::icl::upper(interval);
        amounts.emplace_back(start, end, density * (end - start));
    }
    return amounts;
}

void ExpectAmounts(const domain::Task& task, const Amounts& expected)
{
    const Amounts actual = AmountsOf(task);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves just this
    // helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << task.GetName();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Amounts have been divided by a length and multiplied again, so they are compared with a
        // small tolerance instead of exactly.
        EXPECT_NEAR(std::get<0>(actual[i]), std::get<0>(expected[i]), 1e-9) << task.GetName() << " #" << i;
        EXPECT_NEAR(std::get<1>(actual[i]), std::get<1>(expected[i]), 1e-9) << task.GetName() << " #" << i;
        EXPECT_NEAR(std::get<2>(actual[i]), std::get<2>(expected[i]), 1e-9) << task.GetName() << " #" << i;
    }
}

// A station sheet: stations in A from row 3, materials in row 1, units in row 2.
XlsxRows StationSheet(const std::vector<std::pair<double, double>>& rows, const std::string& material = "Rock")
{
    // The two header rows put the first pair into row 3, so n pairs end in row n + 2.
    XlsxRows sheet {{"Station", material}, {"", "m3"}};
    for (const auto& [station, amount] : rows) {
        sheet.push_back({station, amount});
    }
    return sheet;
}

// A location sheet: names in A and the first numbers in B6.
XlsxRows LocationSheet()
{
    // Columns B and C carry numbers but no material or unit, which is what sets them apart from
    // the quantity column D. The two rows for "Pit" share one location, so their amounts of 50 and
    // 30 can be added up.
    return {
        {"Quantities of the pits"},
        {},
        {},
        {"", "", "", "Rock"},
        {"", "", "", "m3"},
        {"Pit", 100.0, 20.0, 50.0},
        {"Pit", 100.0, 20.0, 30.0},
    };
}

class ExcelQuantityImporterTest : public test::ProjectImportTest {
protected:
    utils::TemporaryDirectory m_folder;

    // Returns the path in the very form the importer is given, since it is also the file part of a
    // SheetKey. An empty title leaves the parent task to be named after the file.
    std::string Write(const std::string& name, const std::vector<XlsxSheetContent>& sheets, const std::string& title = {})
    {
        const std::string path = (m_folder.GetPath() / name).string();
        test::WriteXlsx(path, sheets, title);
        return path;
    }

    // Imports into the workspace (the source project) in one transaction.
    void ImportInto(const Importer& importer)
    {
        m_source->Edit("Import", [&] { importer.Import(Source()); });
    }

    // Returns the first task with this name, or null if there is none, so tests can also use it to
    // show that a task was not created.
    domain::Task* FindTask(const std::string& name)
    {
        for (domain::Task* task : Source().GetTasks(true)) {
            if (task->name() == name) {
                return task;
            }
        }
        return nullptr;
    }
};

TEST_F(ExcelQuantityImporterTest, CellsReadAsNumbersAndTrimmedTexts)
{
    const std::string path = Write("cells.xlsx",
        {{"Cells", XlsxRows {{"  Rock\n", 1.5}, {"7", {}, 4.0}, {{}, "x", 2.0}, {{}, 9.0}}}});
    const detail::XlsxWorkbook workbook(path);
    const detail::XlsxSheet& sheet = workbook.GetSheets().at(0);

    // These readers take the column first and the row second: (2, 1) is B1, which holds 1.5. The
    // keys of GetSheetData and GetCellRoles further down are the other way round, row before
    // column.
    EXPECT_EQ(detail::GetText(sheet, 1, 1), "Rock");
    EXPECT_EQ(detail::GetText(sheet, 2, 1), "1.5");
    EXPECT_EQ(detail::GetText(sheet, 5, 5), "");
    EXPECT_EQ(detail::GetNumber(sheet, 1, 2), 7.0) << "a number stored as text";
    EXPECT_TRUE(detail::IsNumber(sheet, 3, 2));
    EXPECT_EQ(detail::GetNumber(sheet, 3, 3), 2.0);
    EXPECT_EQ(detail::GetNumber(sheet, 2, 3), std::nullopt);
    // An empty cell is no number, just like the text "x" above; neither reads as 0.
    EXPECT_EQ(detail::GetNumber(sheet, 2, 2), std::nullopt);
    // Columns one after the other: the leftmost column with a number wins
    // over a higher number in a later column.
    EXPECT_EQ(detail::FindNumberRow(sheet, 1, 2, 3), 1);
    // The arguments are the first row, then the first and last column. From row 2 on, column B has
    // its first number in row 4 and column C in row 2; B is searched first, so the answer is 4.
    EXPECT_EQ(detail::FindNumberRow(sheet, 2, 2, 3), 4);
    EXPECT_EQ(detail::FindNumberRow(sheet, 2, 3, 3), 2);
    EXPECT_EQ(detail::FindNumberRow(sheet, 5, 1, 3), -1);
    // A negative position fails in the numeric cast and is not read as an empty cell, unlike a
    // position beyond the filled cells, which gives an empty text.
    EXPECT_THROW(detail::GetText(sheet, -1, 1), boost::numeric::bad_numeric_cast);
    EXPECT_THROW(detail::IsNumber(sheet, 1, -1), boost::numeric::bad_numeric_cast);
}

TEST(ExcelSheetNumbers, NumbersAndChainagesWrittenAsText)
{
    // A chainage is kilometres, a plus and metres with three digits before any decimals: "1+250.5"
    // is 1 * 1000 + 250.5 = 1250.5. "0+50" has two digits and is no number, and a sign before the
    // kilometres is refused as well. "nan" and "inf" are refused although common number parsers
    // accept them, and a comma is not a decimal point.
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"12.5", 12.5}, {" -3 ", -3.0}, {"1e3", 1000.0}, {"0+050", 50.0}, {"1+250.5", 1250.5}, {"12+000", 12000.0},
        {"0+50", std::nullopt}, {"+5", std::nullopt}, {"1+2+3", std::nullopt}, {"Pit 1", std::nullopt},
        {"", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1,5", std::nullopt}, {"-1+050", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::ReadNumberText(c.text), c.number) << c.text;
    }
}

TEST_F(ExcelQuantityImporterTest, GuessesAStationLayout)
{
    const std::string path = Write("stations.xlsx",
        {{"Road 1",
            XlsxRows {{"Station", "Rock", "Soil", ""}, {"", "m3", "m3"}, {0.0, 5.0, 1.0}, {10.0, 5.0}, {30.0, 5.0},
                {"total"}}}});
    const Importer importer({path});

    const Importer::Settings& settings = importer.GetSettings(Key(path, 0));
    EXPECT_EQ(settings.file, path);
    EXPECT_EQ(settings.title, "Road 1");
    EXPECT_EQ(settings.sheet, 0);
    // The first number outside column A is in row 3. The unit row is the one directly above it and
    // the material row the one above that.
    EXPECT_EQ(settings.materialRow, 1);
    EXPECT_EQ(settings.unitRow, 2);
    EXPECT_EQ(settings.nameRow, -1);
    EXPECT_EQ(settings.firstAmountRow, 3);
    EXPECT_EQ(settings.lastAmountRow, 5) << "the lowest row holding a number";
    EXPECT_EQ(importer.GetColumnType(Key(path, 0), 1), Importer::STATION);
    EXPECT_EQ(importer.GetColumnType(Key(path, 0), 2), Importer::QUANTITY);
    EXPECT_EQ(importer.GetColumnType(Key(path, 0), 3), Importer::QUANTITY);
    // Column D has no material, unit or number, so it stays out of the import.
    EXPECT_EQ(importer.GetColumnType(Key(path, 0), 4), Importer::IGNORED);
    EXPECT_EQ(importer.GetStatus(Key(path, 0)), Importer::READY);
    // Counts the "total" row too, although the amounts end one row earlier.
    EXPECT_EQ(importer.GetRowCount(Key(path, 0)), 6);

    const auto data = importer.GetSheetData(Key(path, 0));
    EXPECT_EQ(data.at({1, 2}), "Rock");
    // Keys are row, then column. Whole numbers show without decimals, and an empty cell such as C4
    // has no entry at all.
    EXPECT_EQ(data.at({5, 1}), "30");
    EXPECT_EQ(data.count({4, 3}), 0u);

    const auto roles = importer.GetCellRoles(Key(path, 0));
    EXPECT_EQ(roles.at({1, 2}), Importer::MATERIAL_ROLE);
    EXPECT_EQ(roles.at({2, 3}), Importer::UNIT_ROLE);
    EXPECT_EQ(roles.at({3, 1}), Importer::STATION_ROLE);
    EXPECT_EQ(roles.at({5, 3}), Importer::AMOUNT_ROLE);
    // A6 lies below the last amount row, and A1 heads the station column, which has no material.
    // Neither gets a role.
    EXPECT_EQ(roles.count({6, 1}), 0u);
    EXPECT_EQ(roles.count({1, 1}), 0u);
}

TEST_F(ExcelQuantityImporterTest, GuessesALocationLayoutWithIntersectionColumns)
{
    const std::string path = Write("pits.xlsx", {{"Pits", LocationSheet()}});
    const Importer importer({path});

    const Importer::Settings& settings = importer.GetSettings(Key(path, 0));
    EXPECT_EQ(settings.firstAmountRow, 6);
    EXPECT_EQ(settings.unitRow, 5);
    EXPECT_EQ(settings.materialRow, 4);
    EXPECT_EQ(settings.lastAmountRow, 7);
    // Column A holds names, so it becomes the location. The number columns without material and
    // unit are taken in order as station and length of an intersection, and D, which has both, as
    // the quantity.
    const std::vector<std::int32_t> expected {
        Importer::LOCATION, Importer::INTERSECTION_STATION, Importer::INTERSECTION_LENGTH, Importer::QUANTITY};
    for (std::int32_t column = 1; column <= 4; ++column) {
        EXPECT_EQ(importer.GetColumnType(Key(path, 0), column), expected[std::size_t(column - 1)]) << column;
    }
    const auto roles = importer.GetCellRoles(Key(path, 0));
    EXPECT_EQ(roles.at({6, 1}), Importer::LOCATION_ROLE);
    EXPECT_EQ(roles.at({7, 2}), Importer::INTERSECTION_ROLE);
    EXPECT_EQ(roles.at({7, 3}), Importer::INTERSECTION_ROLE);
    EXPECT_EQ(roles.at({4, 4}), Importer::MATERIAL_ROLE);
}

TEST_F(ExcelQuantityImporterTest, SheetsWithoutARecognisableLayoutKeepTheDefaults)
{
    // Every case lacks one thing the guess needs: a second column, enough rows, or a number
    // outside column A.
    const std::vector<std::pair<std::string, XlsxRows>> cases {
        {"one column", XlsxRows {{"Station"}, {"m"}, {0.0}, {10.0}}},
        {"two rows", XlsxRows {{"Station", "Rock"}, {0.0, 5.0}}},
        {"numbers only in A", XlsxRows {{"Station", "Rock"}, {"", "m3"}, {0.0, "x"}, {10.0}}},
        {"no numbers", XlsxRows {{"Name", "Rock"}, {"", "m3"}, {"Pit", "many"}}},
    };
    for (const auto& [name, rows] : cases) {
        const std::string path = Write(name + ".xlsx", {{"Sheet", rows}});
        const Importer importer({path});
        const Importer::Settings& settings = importer.GetSettings(Key(path, 0));
        // Rows 1, 2 and 3 are also what a guessed station sheet would give, so the empty column
        // types and the last row of -1 are what show that no layout was found.
        EXPECT_TRUE(settings.columnTypes.empty()) << name;
        EXPECT_EQ(settings.materialRow, 1) << name;
        EXPECT_EQ(settings.unitRow, 2) << name;
        EXPECT_EQ(settings.firstAmountRow, 3) << name;
        EXPECT_EQ(settings.lastAmountRow, -1) << name;
        // The status is a set of bits. Without column types both the quantity column and the
        // station or location column are missing, so both bits are set.
        EXPECT_EQ(importer.GetStatus(Key(path, 0)), Importer::NO_QUANTITY_COLUMN | Importer::NO_STATION_OR_LOCATION_COLUMN)
            << name;
    }
}

TEST_F(ExcelQuantityImporterTest, CellRolesWithoutALastAmountRowColourOnlyTheHeader)
{
    const std::string path = Write("roles.xlsx", {{"Road", StationSheet({{0.0, 1.0}, {10.0, 2.0}})}});
    Importer importer({path});
    // -1 means that no last row is known, so no cell is marked as station or amount. Row 4 lies
    // among the data, which shows that the name row gets its role whatever the amount rows are.
    importer.m_sheets.at(Key(path, 0)).lastAmountRow = -1;
    importer.m_sheets.at(Key(path, 0)).nameRow = 4;

    const auto roles = importer.GetCellRoles(Key(path, 0));
    const std::map<Importer::CellKey, std::int32_t> expected {
        {{1, 2}, Importer::MATERIAL_ROLE}, {{2, 2}, Importer::UNIT_ROLE}, {{4, 2}, Importer::NAME_ROLE}};
    EXPECT_EQ(roles, expected);
}

TEST_F(ExcelQuantityImporterTest, StatusRatesEachSheet)
{
    // One negative amount is enough for its own status, even beside a positive one. In the last
    // case the same material comes in m3 and in t, which cannot both be the unit of one material.
    const std::vector<std::pair<XlsxRows, std::int32_t>> cases {
        {StationSheet({{0.0, 1.0}, {10.0, 2.0}}), Importer::READY},
        {StationSheet({{0.0, 0.0}, {10.0, 0.0}}), Importer::NO_QUANTITIES},
        {StationSheet({{0.0, 1.0}, {10.0, -2.0}}), Importer::NEGATIVE_QUANTITY},
        // Decreasing stations give intervals that end before they start.
        {StationSheet({{30.0, 5.0}, {20.0, 5.0}, {10.0, 5.0}}), Importer::NO_QUANTITIES},
        {XlsxRows {{"Station", "Rock", "Rock"}, {"", "m3", "t"}, {0.0, 1.0, 1.0}, {10.0, 1.0, 1.0}},
            Importer::UNIT_CONFLICT},
    };
    // The set has no order, so the loop below finds the result of a case by its path and not by
    // its position.
    std::unordered_set<std::string> paths;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        paths.insert(Write("status" + std::to_string(i) + ".xlsx", {{"Road", cases[i].first}}));
    }
    const Importer importer(paths);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string path = (m_folder.GetPath() / ("status" + std::to_string(i) + ".xlsx")).string();
        EXPECT_EQ(importer.GetStatus(Key(path, 0)), cases[i].second) << "case " << i;
    }
}

TEST_F(ExcelQuantityImporterTest, MissingColumnsAndChangedSettingsUpdateTheStatus)
{
    const std::string path = Write("edit.xlsx", {{"Road", StationSheet({{0.0, 1.0}, {10.0, 2.0}})}});
    Importer importer({path});
    const Key key(path, 0);

    // Changing m_sheets does not rate the sheet again; UpdateStatus has to follow before GetStatus
    // is asked.
    importer.m_sheets.at(key).columnTypes[2] = Importer::IGNORED;
    importer.UpdateStatus(key);
    EXPECT_EQ(importer.GetStatus(key), Importer::NO_QUANTITY_COLUMN);

    importer.m_sheets.at(key).columnTypes[2] = Importer::QUANTITY;
    // A length alone says nothing about where an amount belongs, so it does not replace the
    // station column.
    importer.m_sheets.at(key).columnTypes[1] = Importer::LENGTH;
    importer.UpdateStatus(key);
    EXPECT_EQ(importer.GetStatus(key), Importer::NO_STATION_OR_LOCATION_COLUMN);

    // The workbook has one sheet, so index 1 is unknown. Unknown keys throw instead of returning
    // an empty result.
    EXPECT_THROW(importer.GetStatus(Key(path, 1)), std::runtime_error);
    EXPECT_THROW(importer.GetSettings(Key("other.xlsx", 0)), std::runtime_error);
    EXPECT_THROW(importer.GetRowCount(Key("other.xlsx", 0)), std::runtime_error);
}

TEST_F(ExcelQuantityImporterTest, PointsSpreadEachAmountToTheMiddlesBetweenStations)
{
    const std::string path = Write("points.xlsx",
        {{"Road 1", StationSheet({{0.0, 5.0}, {10.0, 5.0}, {30.0, 5.0}})},
            {"Road 2", StationSheet({{100.0, 8.0}})}});
    const Importer importer({path});
    ImportInto(importer);

    domain::Task* task = FindTask("Road 1: Rock");
    ASSERT_NE(task, nullptr);
    // The borders lie halfway between neighbours, (0 + 10) / 2 = 5 and (10 + 30) / 2 = 20, while
    // the first and last station close the ends. Each interval keeps its full amount of 5,
    // whatever its length.
    ExpectAmounts(*task, {{0.0, 5.0, 5.0}, {5.0, 20.0, 5.0}, {20.0, 30.0, 5.0}});
    EXPECT_TRUE(task->autoname());
    EXPECT_EQ(task->constraintType(), domain::Task::ConstraintType::AS_SOON_AS_POSSIBLE);
    ASSERT_NE(task->location(), nullptr);
    EXPECT_EQ(task->location()->GetName(), "Road 1") << "the sheet's title names its location";
    ASSERT_NE(task->material(), nullptr);
    EXPECT_EQ(task->material()->GetName(), "Rock");
    EXPECT_EQ(task->material()->unit(), "m3");
    ASSERT_NE(task->GetTaskParent(), nullptr);
    EXPECT_EQ(task->GetTaskParent()->GetName(), "points") << "without title the file's stem names the parent";

    domain::Task* single = FindTask("Road 2: Rock");
    ASSERT_NE(single, nullptr);
    // A single station has no neighbour to share with, so it gets 10 to either side: 100 - 10 to
    // 100 + 10.
    ExpectAmounts(*single, {{90.0, 110.0, 8.0}});
    // Both sheets come from one workbook, so their tasks go under the same parent.
    EXPECT_EQ(single->GetTaskParent(), task->GetTaskParent());
    EXPECT_TRUE(Source().GetProperty<bool>("import/useDefaultCalendar", false));
}

TEST_F(ExcelQuantityImporterTest, ANameRowNamesTheTasks)
{
    XlsxRows rows = StationSheet({{0.0, 5.0}, {10.0, 5.0}});
    // The new row becomes row 3 and pushes the amounts down to rows 4 and 5. All the row settings
    // are therefore given by hand, and Import uses them as they are when it runs.
    rows.insert(rows.begin() + 2, {"", "Excavation"});
    const std::string path = Write("named.xlsx", {{"Road 1", rows}});
    Importer importer({path});
    Importer::Settings& settings = importer.m_sheets.at(Key(path, 0));
    settings.materialRow = 1;
    settings.unitRow = 2;
    settings.nameRow = 3;
    settings.firstAmountRow = 4;
    settings.lastAmountRow = 5;
    ImportInto(importer);

    domain::Task* task = FindTask("Excavation");
    ASSERT_NE(task, nullptr);
    // A name from the sheet is fixed, whereas one put together from location and material is
    // marked as automatic.
    EXPECT_FALSE(task->autoname());
    EXPECT_EQ(FindTask("Road 1: Rock"), nullptr);
}

TEST_F(ExcelQuantityImporterTest, RangesMakeOneTaskPerLocationAndSkipEmptyRanges)
{
    const std::string path = Write("ranges.xlsx",
        {{"Road 1",
            XlsxRows {{"From", "To", "Name", "Rock"}, {"", "", "", "m3"}, {0.0, 10.0, "Pit", 4.0},
                {10.0, 30.0, "Pit", 6.0}, {0.0, 5.0, "Hill", 2.0}, {200.0, 100.0, "", 9.0}, {40.0, 50.0, "", 3.0},
                {50.0, 60.0, "Hill", 0.0}}}});
    Importer importer({path});
    Importer::Settings& settings = importer.m_sheets.at(Key(path, 0));
    // Two station columns are read as start and end of a range, so amounts stay within their own
    // row and are not spread to the middles between stations.
    settings.columnTypes = {{1, Importer::STATION}, {2, Importer::STATION}, {3, Importer::LOCATION},
        {4, Importer::QUANTITY}};
    settings.lastAmountRow = 8;
    importer.UpdateStatus(Key(path, 0));
    // The reversed row from 200 to 100 and the zero amount do not spoil the status as long as
    // other rows give quantities.
    EXPECT_EQ(importer.GetStatus(Key(path, 0)), Importer::READY);
    ImportInto(importer);

    domain::Task* pit = FindTask("Pit: Rock");
    ASSERT_NE(pit, nullptr);
    ExpectAmounts(*pit, {{0.0, 10.0, 4.0}, {10.0, 30.0, 6.0}});
    domain::Task* hill = FindTask("Hill: Rock");
    ASSERT_NE(hill, nullptr);
    // The second row for "Hill", 50 to 60, has the amount 0 and adds no interval.
    ExpectAmounts(*hill, {{0.0, 5.0, 2.0}});
    // The row 200 to 100 without location is left out; the one 40 to 50
    // goes to the location named like the sheet.
    domain::Task* road = FindTask("Road 1: Rock");
    ASSERT_NE(road, nullptr);
    ExpectAmounts(*road, {{40.0, 50.0, 3.0}});
}

TEST_F(ExcelQuantityImporterTest, LocationRowsAddUpAndConnectToTheChosenLocation)
{
    // This location belongs to the target project, while the import writes to the source project.
    // The checks below show how the two are connected.
    domain::Location* main = nullptr;
    m_target->Edit("Main", [&] { main = &test::AddNamedLocation(Target(), "Main"); });
    const std::string before = m_target->Save();

    XlsxRows rows = LocationSheet();
    rows.push_back({"Hill", 300.0, "", 7.0});
    const std::string path = Write("pits.xlsx", {{"Pits", rows}}, "Earthworks");
    Importer importer({path});
    importer.m_sheets.at(Key(path, 0)).connectAreasTo = main;
    // UpdateStatus tries the import out to rate the sheet. The target project, which owns the
    // chosen location, must save to the same text afterwards.
    importer.UpdateStatus(Key(path, 0));
    EXPECT_EQ(importer.GetStatus(Key(path, 0)), Importer::READY);
    EXPECT_EQ(m_target->Save(), before) << "the trial import stays out of the real project";
    ImportInto(importer);

    domain::Task* pit = FindTask("Pit: Rock");
    ASSERT_NE(pit, nullptr);
    // Rows without stations have no extent, so the amount goes on the interval 0 to 1. The two
    // rows for "Pit" add up to 50 + 30 = 80.
    ExpectAmounts(*pit, {{0.0, 1.0, 80.0}});
    EXPECT_EQ(pit->GetTaskParent()->GetName(), "Earthworks");
    ASSERT_NE(FindTask("Hill: Rock"), nullptr);

    domain::Intersection* intersection = FindIntersectionByName(Source(), "Main \xe2\x86\x94 Pit");
    ASSERT_NE(intersection, nullptr);
    // The source project has its own object for "Main" with the same object id, so it can be
    // matched with the one in the target. The property read below marks it as not to be copied.
    EXPECT_EQ(intersection->locationFrom()->GetObjectId(), main->GetObjectId());
    EXPECT_EQ(intersection->locationFrom()->GetName(), "Main");
    EXPECT_TRUE(intersection->locationFrom()->GetProperty<bool>("OstrelProjectImporter/DontCopy", false));
    EXPECT_EQ(intersection->locationTo()->GetName(), "Pit");
    // Column B gives the station on the chosen location, 100, and column C the length, 20. The
    // station on the pit's side is 0.
    EXPECT_DOUBLE_EQ(intersection->stationFrom(), 100.0);
    EXPECT_DOUBLE_EQ(intersection->stationTo(), 0.0);
    EXPECT_DOUBLE_EQ(intersection->length(), 20.0);
    EXPECT_TRUE(intersection->twoWay());
    EXPECT_TRUE(intersection->autoname());
    domain::Intersection* hill = FindIntersectionByName(Source(), "Main \xe2\x86\x94 Hill");
    ASSERT_NE(hill, nullptr);
    EXPECT_DOUBLE_EQ(hill->length(), 0.0) << "an empty length cell reads as 0";
}

TEST_F(ExcelQuantityImporterTest, WorkbooksOfOneTitleShareTheirParentTask)
{
    const std::string first = Write("a.xlsx", {{"Road 1", StationSheet({{0.0, 5.0}, {10.0, 5.0}})}}, "Bypass");
    const std::string second = Write("b.xlsx", {{"Road 2", StationSheet({{0.0, 5.0}, {10.0, 5.0}}, "Soil")}}, "Bypass");
    Importer importer({first, second});
    ImportInto(importer);

    domain::Task* rock = FindTask("Road 1: Rock");
    domain::Task* soil = FindTask("Road 2: Soil");
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(soil, nullptr);
    // The parent is found by the workbook's title, so files with equal titles meet under one task,
    // whatever their file names are.
    EXPECT_EQ(rock->GetTaskParent(), soil->GetTaskParent());
    EXPECT_EQ(rock->GetTaskParent()->GetName(), "Bypass");
}

TEST_F(ExcelQuantityImporterTest, ExcludedSheetsAreSkippedAndSheetsWithoutLayoutFail)
{
    const std::string path = Write("skip.xlsx",
        {{"Road 1", StationSheet({{0.0, 5.0}, {10.0, 5.0}})}, {"Notes", XlsxRows {{"nothing here"}}}});
    Importer importer({path});
    importer.m_sheets.at(Key(path, 0)).excluded = true;
    // The included sheet "Notes" has no layout, so the import fails instead of passing over it
    // quietly. Leaving such a sheet out has to be chosen with excluded.
    EXPECT_THROW(ImportInto(importer), Exception);

    importer.m_sheets.at(Key(path, 1)).excluded = true;
    ImportInto(importer);
    EXPECT_EQ(FindTask("Road 1: Rock"), nullptr);
}

TEST_F(ExcelQuantityImporterTest, UnreadableWorkbooksFailNamingTheFileAndChangeNothing)
{
    const std::string text = (m_folder.GetPath() / "text.xlsx").string();
    std::ofstream(text) << "Station;Rock\n0;5\n";
    const std::string cut = (m_folder.GetPath() / "cut.xlsx").string();
    // This file is a proper zip archive, but the XML of its sheet breaks off after 140 characters.
    // It gets past the check that stops the plain text file and fails later, while the sheet is
    // parsed.
    test::WriteZip(cut,
        test::MinimalWorkbookParts(test::SheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)").substr(0, 140)));
    const std::string before = m_source->Save();

    for (const std::string& path : {text, cut}) {
        try {
            // The importer is made inside the Edit, so an error from reading or from importing
            // leaves through the transaction. The project must then save to the same text as
            // before.
            m_source->Edit("Import", [&] { Importer({path}).Import(Source()); });
            // Reached if nothing was thrown; without it a file that reads without an error would
            // let the test pass.
            ADD_FAILURE() << path << " was read";
        } catch (const detail::XlsxError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path));
        }
        EXPECT_EQ(m_source->Save(), before);
    }
}

} // namespace
} // namespace hl::importexport
