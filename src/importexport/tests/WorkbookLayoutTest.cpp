// Quantity workbooks in the layouts take-off sheets come in: the guess, the
// sheet's status and left-out cells that the import page shows, and the
// amounts the import brings.

#include "ProjectImportFixture.h"
#include "XlsxTestFiles.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "importexport/ExcelQuantityImporter.h"
#include "utils/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace hl::importexport {
namespace {

using test::XlsxRows;
using test::XlsxValue;
using Importer = ExcelQuantityImporter;
using Key = Importer::SheetKey;
// (start, end, amount) of every interval of a task.
using Stretches = std::vector<std::tuple<double, double, double>>;

// Location and material to the task's stretches, for every task with amounts.
std::map<std::string, Stretches> ImportedStretches(domain::Project& project)
{
    std::map<std::string, Stretches> result;
    for (const domain::Task* task : project.GetTasks(true)) {
        // Such tasks have no amounts, or lack a part of the key built below.
        if (task->GetStoredIntervals().empty() || task->location() == nullptr || task->material() == nullptr) {
            continue;
        }
        // Tasks that share a location and a material append to one list, so a doubled import would
        // show as extra stretches and fail the comparison.
        Stretches& stretches = result[task->location()->GetName() + " " + task->material()->GetName()];
        for (const auto& [interval, density] : task->intervals()) {
            const double start = boost::icl::lower(interval);
            const double end = boost::icl::upper(interval);
            // The interval map holds an amount per unit of length, so it is multiplied by the
            // length: 5 per metre from 0 to 100 gives 500.
            stretches.emplace_back(start, end, density * (end - start));
        }
    }
    return result;
}

std::vector<std::string> MaterialNames(domain::Project& project)
{
    std::vector<std::string> names;
    for (const domain::Material* material : project.GetMaterials()) {
        if (!material->IsInvisible()) {
            names.push_back(material->GetName());
        }
    }
    // Sorted, so the comparison does not depend on the order in which the import made the
    // materials.
    std::sort(names.begin(), names.end());
    return names;
}

// Sheet XML rows from (reference, cell XML) pairs: the formulas and values
// written as the program that wrote the workbook did.
std::string FormulaSheetRows(const std::vector<std::vector<std::string>>& rows)
{
    std::string xml;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        xml += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // One letter names the column, so a row may have at most 26 cells. With r = 2 and c =
            // 3 the reference is "D3".
            const std::string reference = std::string(1, char('A' + c)) + std::to_string(r + 1);
            const std::string& cell = rows[r][c];
            // An empty text writes no cell, but the column still advances, so the cells after it
            // keep their own letters.
            if (cell.empty()) {
                continue;
            }
            if (cell.front() == '=') {
                // "=B3*0.2" without a result, "=B3*0.2|200" with one.
                const std::size_t bar = cell.find('|');
                // The second argument of substr is a length. In "=B3*0.2|200" the bar is at index
                // 7, so 6 characters from index 1 give "B3*0.2", and the value is "200". Without a
                // bar, npos takes the rest of the text and no value element is written.
                xml += "<c r=\"" + reference + "\"><f>" + cell.substr(1, bar == std::string::npos ? bar : bar - 1)
                    + "</f>" + (bar == std::string::npos ? "" : "<v>" + cell.substr(bar + 1) + "</v>") + "</c>";
            } else if (std::isdigit(static_cast<unsigned char>(cell.front()))) {
                // The first character alone decides, so labels have to start with something other
                // than a digit, as "Pit 1" does.
                xml += "<c r=\"" + reference + "\"><v>" + cell + "</v></c>";
            } else {
                // The text goes into the XML unescaped, so it must not contain characters such as
                // "&" or "<".
                xml += "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + cell + "</t></is></c>";
            }
        }
        xml += "</row>";
    }
    return xml;
}

class WorkbookLayoutTest : public test::ProjectImportTest {
protected:
    utils::TemporaryDirectory m_folder;
    // Numbers the workbooks, so that each one a test writes, also within a loop, has a path of its
    // own.
    int m_count = 0;

    std::string Write(const std::vector<test::XlsxSheetContent>& sheets)
    {
        const std::string path = (m_folder.GetPath() / ("take-off" + std::to_string(m_count++) + ".xlsx")).string();
        test::WriteXlsx(path, sheets);
        return path;
    }

    // Takes finished row XML, which lets a test decide for each formula whether a stored value
    // stands beside it.
    std::string WriteRaw(const std::string& rows)
    {
        const std::string path = (m_folder.GetPath() / ("raw" + std::to_string(m_count++) + ".xlsx")).string();
        test::WriteZip(path, test::MinimalWorkbookParts(test::SheetXml(rows)));
        return path;
    }

    // Each import gets a new source document, so amounts of an earlier case in the same test
    // cannot mix with this one's.
    void ImportInto(const Importer& importer)
    {
        m_source = test::MakeImportDocument();
        m_source->Edit("Import", [&] { importer.Import(Source()); });
    }
};

TEST_F(WorkbookLayoutTest, FromToColumnsAreRangesAndNoMaterial)
{
    const XlsxRows withUnits {{"From", "To", "Cut", "Fill", "Topsoil"}, {"m", "m", "m3", "m3", "m3"},
        {0.0, 100.0, 500.0, 0.0, 50.0}, {100.0, 250.0, 750.0, 300.0, XlsxValue()}, {250.0, 400.0, 0.0, 200.0, 25.0}};
    // Headers of another language, no units, ranges that follow each other.
    const XlsxRows chained {{"Alku", "Loppu", "Cut", "Fill", "Topsoil"}, {"", "", "m3", "m3", "m3"},
        {0.0, 100.0, 500.0, 0.0, 50.0}, {100.0, 250.0, 750.0, 300.0, XlsxValue()}, {250.0, 400.0, 0.0, 200.0, 25.0}};
    for (const XlsxRows& rows : {withUnits, chained}) {
        const std::string path = Write({{"Road 4", rows}});
        Importer importer({path});
        const Importer::Settings& settings = importer.GetSettings(Key(path, 0));
        // Columns and rows count from 1 in the settings, while the sheet number in the key counts
        // from 0.
        EXPECT_EQ(settings.columnTypes,
            (std::unordered_map<std::int32_t, std::int32_t> {{1, Importer::STATION}, {2, Importer::STATION},
                {3, Importer::QUANTITY}, {4, Importer::QUANTITY}, {5, Importer::QUANTITY}}));
        // Rows 1 and 2 hold the names and the units, so the three rows of amounts are 3 to 5.
        EXPECT_EQ(settings.firstAmountRow, 3);
        EXPECT_EQ(settings.lastAmountRow, 5);
        EXPECT_EQ(importer.GetStatus(Key(path, 0)), Importer::READY);
        // Zero amounts and the empty topsoil cell are not reported as left out.
        EXPECT_TRUE(importer.GetLeftOutCells(Key(path, 0)).empty());
        ImportInto(importer);
        EXPECT_EQ(MaterialNames(Source()), (std::vector<std::string> {"Cut", "Fill", "Topsoil"}));
        // No column names a location, so the sheet's name "Road 4" serves as one. Zero and empty
        // cells bring no stretch: fill has none from 0 to 100, topsoil none from 100 to 250.
        EXPECT_EQ(ImportedStretches(Source()),
            (std::map<std::string, Stretches> {{"Road 4 Cut", {{0.0, 100.0, 500.0}, {100.0, 250.0, 750.0}}},
                {"Road 4 Fill", {{100.0, 250.0, 300.0}, {250.0, 400.0, 200.0}}},
                {"Road 4 Topsoil", {{0.0, 100.0, 50.0}, {250.0, 400.0, 25.0}}}}));
    }
}

TEST_F(WorkbookLayoutTest, ATotalsRowIsLeftOutAndShownSo)
{
    // Under each label the last row holds the column sums, 1000 + 500 = 1500 and 200 + 100 = 300.
    const struct {
        const char* label;
    } cases[] = {{"Total"}, {"Sum of pits"}, {"All pits"}};
    for (const auto& c : cases) {
        const std::string path = Write({{"Pits", XlsxRows {{"Pit", "Sand", "Gravel"}, {"", "m3", "m3"},
                                                     {"Pit 1", 1000.0, 200.0}, {"Pit 2", 500.0, 100.0},
                                                     {c.label, 1500.0, 300.0}}}});
        Importer importer({path});
        const Key key(path, 0);
        EXPECT_EQ(importer.GetSettings(key).totalsRows, std::set<std::int32_t> {5}) << c.label;
        EXPECT_EQ(importer.GetStatus(key), Importer::READY);
        const std::map<Importer::CellKey, std::string> leftOut = importer.GetLeftOutCells(key);
        // Three entries match the three cells of row 5, so the label counts as well as the two
        // amounts. The keys are (row, column), both from 1.
        EXPECT_EQ(leftOut.size(), 3u) << c.label;
        EXPECT_EQ(leftOut.at({5, 2}), "a totals row");
        ImportInto(importer);
        // The pits have no stations, so each amount lies on the stretch from 0 to 1 and equals its
        // density.
        EXPECT_EQ(ImportedStretches(Source()),
            (std::map<std::string, Stretches> {{"Pit 1 Sand", {{0.0, 1.0, 1000.0}}}, {"Pit 1 Gravel", {{0.0, 1.0, 200.0}}},
                {"Pit 2 Sand", {{0.0, 1.0, 500.0}}}, {"Pit 2 Gravel", {{0.0, 1.0, 100.0}}}}))
            << c.label << ": 1500 m3 of sand, not 3000";
    }

    // A last row that only looks like a sum somewhere stays data.
    const std::string path = Write({{"Pits", XlsxRows {{"Pit", "Sand", "Gravel"}, {"", "m3", "m3"},
                                                 {"Pit 1", 1000.0, 200.0}, {"Pit 2", 500.0, 100.0}, {"Pit 3", 1500.0, 50.0}}}});
    Importer importer({path});
    // Sand adds up, 1000 + 500 = 1500, but gravel does not, as 200 + 100 is 300 and the cell holds
    // 50. The row is also labelled like the other pits.
    EXPECT_TRUE(importer.GetSettings(Key(path, 0)).totalsRows.empty());
}

TEST_F(WorkbookLayoutTest, FormulasWithAndWithoutStoredValues)
{
    // The gravel formulas carry the stored results 200 and 100, the clay formulas carry none.
    const std::string path = WriteRaw(FormulaSheetRows({{"Pit", "Sand", "Gravel", "Clay"}, {"", "m3", "m3", "m3"},
        {"Pit 1", "1000", "=B3*0.2|200", "=B3*0.1"}, {"Pit 2", "500", "=B4*0.2|100", "=B4*0.1"}}));
    Importer importer({path});
    const Key key(path, 0);
    EXPECT_EQ(importer.GetStatus(key), Importer::READY);
    // Both keys lie in column 4, the clay. The sheet is still ready, so cells without a value do
    // not block the import of the others.
    EXPECT_EQ(importer.GetLeftOutCells(key),
        (std::map<Importer::CellKey, std::string> {
            {{3, 4}, "a formula without a stored value"}, {{4, 4}, "a formula without a stored value"}}));
    // Where no value is stored, the sheet's data holds the formula itself, with its equals sign.
    EXPECT_EQ(importer.GetSheetData(key).at({3, 4}), "=B3*0.1");
    ImportInto(importer);
    // Clay is absent because the importer does not calculate "=B3*0.1" itself, while gravel comes
    // in with its stored results.
    EXPECT_EQ(ImportedStretches(Source()),
        (std::map<std::string, Stretches> {{"Pit 1 Sand", {{0.0, 1.0, 1000.0}}}, {"Pit 1 Gravel", {{0.0, 1.0, 200.0}}},
            {"Pit 2 Sand", {{0.0, 1.0, 500.0}}}, {"Pit 2 Gravel", {{0.0, 1.0, 100.0}}}}));
}

TEST_F(WorkbookLayoutTest, ChainagesAndNumbersWrittenAsTextAreRead)
{
    // The stations are texts that stand for 0, 50, 100 and 150. The amount "100" is a text too but
    // reads as a number, unlike "n/a".
    const std::string path = Write({{"Road 2", XlsxRows {{"Chainage", "Cut"}, {"", "m3"}, {"0+000", "100"},
                                                   {"0+050", 200.0}, {"0+100", "n/a"}, {"0+150", 300.0}}}});
    Importer importer({path});
    const Key key(path, 0);
    const Importer::Settings& settings = importer.GetSettings(key);
    EXPECT_EQ(settings.columnTypes,
        (std::unordered_map<std::int32_t, std::int32_t> {{1, Importer::STATION}, {2, Importer::QUANTITY}}));
    // The unreadable amount in row 5 does not end the block, which runs on to row 6.
    EXPECT_EQ(settings.lastAmountRow, 6);
    EXPECT_EQ(importer.GetStatus(key), Importer::READY);
    EXPECT_EQ(importer.GetLeftOutCells(key),
        (std::map<Importer::CellKey, std::string> {{{5, 2}, "text that is not a number"}}));
    ImportInto(importer);
    // An amount at a single station spreads halfway to its neighbours: 50 covers 25 to 75, and the
    // end stations 0 and 150 cover one side only. Station 100 still counts as a neighbour although
    // its amount is left out, so 150 starts at 125 and the stretch from 75 to 125 stays empty.
    EXPECT_EQ(ImportedStretches(Source()),
        (std::map<std::string, Stretches> {
            {"Road 2 Cut", {{0.0, 25.0, 100.0}, {25.0, 75.0, 200.0}, {125.0, 150.0, 300.0}}}}));
}

TEST_F(WorkbookLayoutTest, MergedHeadersAndSeveralSheets)
{
    const std::string path = (m_folder.GetPath() / "road 7.xlsx").string();
    {
        lxw_workbook* workbook = workbook_new(path.c_str());
        lxw_worksheet* points = workbook_add_worksheet(workbook, "Road 7");
        // The merged title fills A1 to C1 and pushes the material names down to the second row.
        // The writing library counts rows and columns from 0, so its row 1 is the importer's
        // materialRow 2.
        worksheet_merge_range(points, 0, 0, 0, 2, "Road 7 quantities", nullptr);
        worksheet_write_string(points, 1, 0, "Station", nullptr);
        worksheet_write_string(points, 1, 1, "Cut", nullptr);
        worksheet_write_string(points, 1, 2, "Fill", nullptr);
        worksheet_write_string(points, 2, 1, "m3", nullptr);
        worksheet_write_string(points, 2, 2, "m3", nullptr);
        const double rows[][3] = {{0.0, 100.0, 0.0}, {100.0, 300.0, 50.0}, {200.0, 0.0, 150.0}};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                worksheet_write_number(points, lxw_row_t(3 + r), lxw_col_t(c), rows[r][c], nullptr);
            }
        }
        lxw_worksheet* pits = workbook_add_worksheet(workbook, "Pits");
        // The merged group name stands above the two materials, and column A has no header at all.
        worksheet_merge_range(pits, 0, 1, 0, 2, "Borrow", nullptr);
        worksheet_write_string(pits, 1, 1, "Sand", nullptr);
        worksheet_write_string(pits, 1, 2, "Gravel", nullptr);
        worksheet_write_string(pits, 2, 1, "m3", nullptr);
        worksheet_write_string(pits, 2, 2, "m3", nullptr);
        worksheet_write_string(pits, 3, 0, "Pit 1", nullptr);
        worksheet_write_number(pits, 3, 1, 800.0, nullptr);
        worksheet_write_number(pits, 3, 2, 20.0, nullptr);
        lxw_worksheet* notes = workbook_add_worksheet(workbook, "Notes");
        worksheet_write_string(notes, 0, 0, "Checked by the site engineer", nullptr);
        // Closing is what writes the file and frees the workbook with its sheets, so it has to
        // come before the importer opens the path.
        ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    }
    Importer importer({path});
    const Importer::Settings& road = importer.GetSettings(Key(path, 0));
    EXPECT_EQ(road.materialRow, 2);
    EXPECT_EQ(road.unitRow, 3);
    EXPECT_EQ(road.firstAmountRow, 4);
    EXPECT_EQ(road.lastAmountRow, 6);
    EXPECT_EQ(importer.GetStatus(Key(path, 0)), Importer::READY);
    const Importer::Settings& pits = importer.GetSettings(Key(path, 1));
    // Column 1 is taken for the location although only "Pit 1" stands in it, with no header above.
    EXPECT_EQ(pits.columnTypes,
        (std::unordered_map<std::int32_t, std::int32_t> {{1, Importer::LOCATION}, {2, Importer::QUANTITY},
            {3, Importer::QUANTITY}}));
    EXPECT_EQ(importer.GetStatus(Key(path, 1)), Importer::READY);
    EXPECT_NE(importer.GetStatus(Key(path, 2)), Importer::READY);
    // The sheet of notes has no amounts and is not ready, so it is excluded before the import
    // runs.
    importer.m_sheets.at(Key(path, 2)).excluded = true;
    ImportInto(importer);
    // Stations 0, 100 and 200 meet at 50 and 150. Cut is 0 at station 200 and fill is 0 at station
    // 0, so each material has two stretches instead of three.
    EXPECT_EQ(ImportedStretches(Source()),
        (std::map<std::string, Stretches> {{"Road 7 Cut", {{0.0, 50.0, 100.0}, {50.0, 150.0, 300.0}}},
            {"Road 7 Fill", {{50.0, 150.0, 50.0}, {150.0, 200.0, 150.0}}}, {"Pit 1 Sand", {{0.0, 1.0, 800.0}}},
            {"Pit 1 Gravel", {{0.0, 1.0, 20.0}}}}));
}

} // namespace
} // namespace hl::importexport
