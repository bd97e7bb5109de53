/*
 * Writes small workbooks into a temporary folder, opens them in the quantity import page inside a
 * real QWizard, and checks what the page shows against what its importer stores. Tests act on the
 * sheet list, the preview table and the row editors, then read the importer's settings, the header
 * and summary texts or the wizard's button. The page has to be opened before the fixture's helpers
 * are used, because they go through a page pointer that is null until then. The last test adds the
 * mapping page behind it to follow the data through Back and Next.
 */
#include "GraphicalViewTestSupport.h"
#include "ImportWorkspaceSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/importing/ExcelQuantityImportPage.h"
#include "gui/importing/ImportMappingPage.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Task.h"
#include "importexport/tests/XlsxTestFiles.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWizard>

#include <memory>

namespace hl::gui {
namespace {

using importexport::ExcelQuantityImporter;
using importexport::test::XlsxRows;
using Key = ExcelQuantityImporter::SheetKey;

// The values are the indexes handed to GetRowEditor(), so their order has to match the page's
// editors. The editors count rows from 1 as the workbook does, and for the unit and name rows 0
// means not set, which the importer stores as -1.
enum Editor { MaterialRow = 0, UnitRow = 1, NameRow = 2, FirstAmountRow = 3, LastAmountRow = 4 };

// Two heading rows, the names and the unit, come before the amounts, so amounts start at row 3. A
// sheet with three pairs therefore ends at row 5, the last amount row expected for "Cut".
XlsxRows StationSheet(const std::vector<std::pair<double, double>>& rows, const std::string& material)
{
    XlsxRows sheet {{"Station", material}, {"", "m3"}};
    for (const auto& [station, amount] : rows) {
        sheet.push_back({station, amount});
    }
    return sheet;
}

// One workbook of four sheets: two good ones, one with a negative amount and
// one whose quantity column holds no amounts.
class ExcelQuantityImportPageTest : public ::testing::Test {
protected:
    ExcelQuantityImportPageTest()
    {
        // The default workbook. A test may write another one and change m_path, as long as it does
        // so before Open().
        m_path = (m_folder.path() + "/quantities.xlsx").toStdString();
        importexport::test::WriteXlsx(m_path,
            {
                {"Cut", StationSheet({{0.0, 5.0}, {10.0, 5.0}, {20.0, 5.0}}, "Rock")},
                {"Fill", StationSheet({{0.0, 2.0}, {10.0, 3.0}}, "Sand")},
                {"Negative", StationSheet({{0.0, 2.0}, {10.0, -3.0}}, "Clay")},
                {"Empty", XlsxRows {{"Station", "Silt"}, {"", "m3"}, {0.0}, {10.0}}},
            });
    }

    // The page is a child of the wizard, which owns it; m_page only points at it and is valid as
    // long as that wizard lives.
    ExcelQuantityImportPage& Open()
    {
        m_wizard = std::make_unique<QWizard>();
        m_page = new ExcelQuantityImportPage(m_workspace.GetProject(), {m_path}, m_wizard.get());
        m_wizard->addPage(m_page);
        m_wizard->resize(900, 600);
        m_wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wizard.get()));
        return *m_page;
    }

    // Sheets are counted from 0 in workbook order. The list shows them in the same order, so one
    // number serves as both list row and sheet index in these tests.
    Key SheetKey(int index) const { return {m_path, static_cast<std::uint64_t>(index)}; }
    const ExcelQuantityImporter::Settings& Settings(int index) const
    {
        return m_page->GetImporter().GetSettings(SheetKey(index));
    }
    QListWidgetItem& Sheet(int row) const { return *m_page->GetSheetList()->item(row); }

    void Select(const std::vector<int>& rows) const
    {
        QListWidget& list = *m_page->GetSheetList();
        list.clearSelection();
        for (const int row : rows) {
            // The Select flag adds the row to the selection where a plain call would replace it.
            // The last row given also becomes the current one: Select({1, 2}) selects both and
            // shows sheet 2.
            list.setCurrentItem(&Sheet(row), QItemSelectionModel::Select);
        }
    }
    // The page is the only one in the wizard that Open() builds, so the button that moves on is
    // Finish. QWizard enables it by the page's isComplete().
    bool NextEnabled() const { return m_wizard->button(QWizard::FinishButton)->isEnabled(); }

    // Declared first so that the application exists before the members below are built. The comma
    // expression makes the call and then yields true for the flag.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    test::ImportWorkspace m_workspace;
    QTemporaryDir m_folder;
    std::string m_path;
    // Declared after the workspace, so the wizard and its page are destroyed before the project
    // the page was given.
    std::unique_ptr<QWizard> m_wizard;
    ExcelQuantityImportPage* m_page = nullptr;
};

TEST_F(ExcelQuantityImportPageTest, EverySheetIsListedTickedAndTheFirstIsShown)
{
    ExcelQuantityImportPage& page = Open();
    test::SaveScreenshot(*m_wizard, QStringLiteral("ExcelQuantityImportPage"));
    ASSERT_EQ(page.GetSheetList()->count(), 4);
    EXPECT_EQ(Sheet(0).text(), "quantities.xlsx: Cut");
    EXPECT_EQ(Sheet(3).text(), "quantities.xlsx: Empty");
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Sheet(row).checkState(), Qt::Checked);
    }
    EXPECT_EQ(page.GetCurrentSheet(), SheetKey(0));
    EXPECT_EQ(page.GetHeaderTexts(), QStringList {"quantities.xlsx: Cut"});
    // Row 0 holds the column types, the workbook's rows follow.
    TableWidget& preview = *page.GetPreview();
    EXPECT_EQ(preview.model()->headerData(0, Qt::Vertical).toString(), "Type");
    EXPECT_EQ(preview.model()->headerData(1, Qt::Vertical).toString(), "1");
    EXPECT_EQ(preview.model()->headerData(1, Qt::Horizontal).toString(), "B");
    // The type row holds the importer's type plus one, which leaves 0 free for a column without a
    // type.
    EXPECT_EQ(preview.GetData(0, 0).toInt(), ExcelQuantityImporter::STATION + 1);
    EXPECT_EQ(preview.GetData(0, 1).toInt(), ExcelQuantityImporter::QUANTITY + 1);
    EXPECT_EQ(preview.GetString(1, 1), "Rock");
    EXPECT_TRUE(preview.IsEditable(0, 1));
    // Only the type row can be edited. Preview row 3 is workbook row 3, the first amount row.
    EXPECT_FALSE(preview.IsEditable(3, 1));
    EXPECT_EQ(page.GetRowEditor(MaterialRow)->value(), 1);
    // The last amount row as the importer found it.
    EXPECT_EQ(page.GetRowEditor(LastAmountRow)->value(), 5);
    // Problem sheets are painted light red.
    EXPECT_EQ(Sheet(2).background().color(), QColor(255, 150, 150));
    EXPECT_EQ(Sheet(0).background().color(), QColor(Qt::white));
}

TEST_F(ExcelQuantityImportPageTest, ASettingReachesEverySelectedSheetAndTheCurrentOne)
{
    ExcelQuantityImportPage& page = Open();
    struct Case {
        const char* name;
        Editor editor;
        int value;
        // A pointer to the member of Settings that the editor writes, so that one loop can check
        // all five fields.
        int ExcelQuantityImporter::Settings::*field;
        int stored;
    };
    const Case cases[] = {
        {"material row", MaterialRow, 2, &ExcelQuantityImporter::Settings::materialRow, 2},
        {"unit row not set", UnitRow, 0, &ExcelQuantityImporter::Settings::unitRow, -1},
        {"name row not set", NameRow, 0, &ExcelQuantityImporter::Settings::nameRow, -1},
        {"name row", NameRow, 2, &ExcelQuantityImporter::Settings::nameRow, 2},
        {"first amount row", FirstAmountRow, 4, &ExcelQuantityImporter::Settings::firstAmountRow, 4},
        {"last amount row", LastAmountRow, 4, &ExcelQuantityImporter::Settings::lastAmountRow, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sheets 0 and 3 stay outside the selection; their values are kept to show that the edit
        // does not reach them.
        const int first = Settings(0).*c.field;
        const int last = Settings(3).*c.field;
        Select({1, 2});
        ASSERT_EQ(page.GetCurrentSheet(), SheetKey(2));
        // Another value first, so the change is one.
        page.GetRowEditor(c.editor)->setValue(1);
        // A spin box reports a change only when its value differs. For the unit row the editor
        // goes from 1 to 0, and both selected sheets then hold -1.
        page.GetRowEditor(c.editor)->setValue(c.value);
        EXPECT_EQ(Settings(1).*c.field, c.stored);
        EXPECT_EQ(Settings(2).*c.field, c.stored);
        EXPECT_EQ(Settings(0).*c.field, first);
        EXPECT_EQ(Settings(3).*c.field, last);
    }
}

TEST_F(ExcelQuantityImportPageTest, AutomaticLastRowStoresTheRowCountAndShowsItAfterwards)
{
    ExcelQuantityImportPage& page = Open();
    QSpinBox& last = *page.GetRowEditor(LastAmountRow);
    last.setValue(4);
    // Zero asks for the automatic last row. The 4 set before makes it a real change and also shows
    // that the stored value is replaced.
    last.setValue(0);
    // "Cut" has two heading rows and three amount rows, so 5 is stored and not a marker for
    // automatic.
    EXPECT_EQ(Settings(0).lastAmountRow, 5);
    // A sheet without a last amount row shows "Automatic".
    page.GetImporter().m_sheets.at(SheetKey(1)).lastAmountRow = -1;
    Select({1});
    // The -1 was written straight into the importer, so this text comes from showing the sheet and
    // not from an edit.
    EXPECT_EQ(last.text(), "Automatic");
    Select({0});
    EXPECT_EQ(last.value(), 5);
    EXPECT_EQ(last.text(), "5");
    // Showing a sheet writes nothing into it.
    EXPECT_EQ(Settings(1).lastAmountRow, -1);
}

TEST_F(ExcelQuantityImportPageTest, StatusMessagesAndTheSummaryGateNext)
{
    ExcelQuantityImportPage& page = Open();
    // Its layout named: a station and a quantity column without amounts.
    page.GetImporter().m_sheets.at(SheetKey(3)).columnTypes = {{1, ExcelQuantityImporter::STATION},
        {2, ExcelQuantityImporter::QUANTITY}};
    // Writing to m_sheets goes past the page, so nothing has rated the sheet again yet; the status
    // has to be updated by hand before it is read.
    page.GetImporter().UpdateStatus(SheetKey(3));
    ASSERT_EQ(page.GetImporter().GetStatus(SheetKey(3)), ExcelQuantityImporter::NO_QUANTITIES);
    Select({3});
    EXPECT_EQ(page.GetHeaderTexts(), (QStringList {"quantities.xlsx: Empty", "No quantities found"}));
    Select({2});
    EXPECT_TRUE(page.GetHeaderTexts().contains("Negative quantities found"));
    // Sheets 2 and 3 are both ticked and both have problems, yet the summary is a single text.
    EXPECT_EQ(page.GetSummaryTexts(), QStringList {"One of the selected sheets has problems"});
    EXPECT_FALSE(page.isComplete());
    EXPECT_FALSE(NextEnabled());

    // Ticking follows the selection only for a row inside it.
    Select({2, 3});
    // Row 3 is in the selection, so unticking it unticks row 2 as well. The two problem sheets no
    // longer count and the page becomes complete.
    Sheet(3).setCheckState(Qt::Unchecked);
    EXPECT_EQ(Sheet(2).checkState(), Qt::Unchecked);
    EXPECT_EQ(Sheet(0).checkState(), Qt::Checked);
    EXPECT_TRUE(page.GetSummaryTexts().isEmpty());
    EXPECT_TRUE(page.isComplete());
    EXPECT_TRUE(NextEnabled());

    Sheet(0).setCheckState(Qt::Unchecked);
    EXPECT_EQ(Sheet(2).checkState(), Qt::Unchecked);
    // Row 1 needs its own untick, since rows 0 and 1 are not in the selection. After this no sheet
    // is ticked, which blocks the page just as a problem sheet does.
    Sheet(1).setCheckState(Qt::Unchecked);
    EXPECT_EQ(page.GetSummaryTexts(), QStringList {"No sheets are selected"});
    EXPECT_FALSE(NextEnabled());
    test::SaveScreenshot(*m_wizard, QStringLiteral("ExcelQuantityImportPage_nothing_selected"));
}

TEST_F(ExcelQuantityImportPageTest, ThePageTellsWhichCellsAreLeftOutAndWhy)
{
    // Replaces the path before Open(), so the page reads this workbook only. "Total" stands in row
    // 5, which gives A5 and B5, and the text "about 500" is in B4.
    m_path = (m_folder.path() + "/pits.xlsx").toStdString();
    importexport::test::WriteXlsx(m_path,
        {{"Pits", XlsxRows {{"Pit", "Sand"}, {"", "m3"}, {"Pit 1", 1000.0}, {"Pit 2", "about 500"}, {"Total", 1500.0}}}});
    ExcelQuantityImportPage& page = Open();
    Select({0});
    EXPECT_EQ(page.GetHeaderTexts(), (QStringList {"pits.xlsx: Pits", "Left out as a totals row: A5, B5",
                                         "Left out as text that is not a number: B4"}));
    // Cells that are left out are only reported; they do not make the sheet a problem sheet.
    EXPECT_TRUE(page.isComplete()) << "the rest of the sheet is ready";
}

TEST_F(ExcelQuantityImportPageTest, AColumnTypeReachesTheSelectedSheetsAndRatesThem)
{
    ExcelQuantityImportPage& page = Open();
    Select({0, 1});
    // Clears the type of column B. The preview counts columns from 0 and the importer from 1, so
    // preview column 1 is column 2 below, and the cleared type reads back as -1.
    page.GetPreview()->SetData(0, 1, 0);
    EXPECT_EQ(page.GetImporter().GetColumnType(SheetKey(0), 2), -1);
    EXPECT_EQ(page.GetImporter().GetColumnType(SheetKey(1), 2), -1);
    EXPECT_EQ(page.GetImporter().GetColumnType(SheetKey(2), 2), ExcelQuantityImporter::QUANTITY);
    // The status is a set of flags, so one problem is tested with a bit mask; others may be set
    // beside it.
    EXPECT_TRUE(page.GetImporter().GetStatus(SheetKey(0)) & ExcelQuantityImporter::NO_QUANTITY_COLUMN);
    EXPECT_TRUE(page.GetHeaderTexts().contains("Specify at least one quantity column"));
    EXPECT_THROW(page.OnColumnTypeChanged(1, 1), std::runtime_error);
}

TEST_F(ExcelQuantityImportPageTest, NextImportsTheTickedSheetsAfreshEachTime)
{
    ExcelQuantityImportPage& page = Open();
    Sheet(2).setCheckState(Qt::Unchecked);
    Sheet(3).setCheckState(Qt::Unchecked);
    // Called directly, without the wizard. The two problem sheets are unticked first, and the
    // ticks end up in the excluded flag of the settings.
    ASSERT_TRUE(page.validatePage());
    const std::size_t tasks = m_workspace.GetProject().GetTasks(true).size();
    const std::size_t materials = m_workspace.GetProject().GetMaterials().size();
    EXPECT_GE(tasks, 2u);
    EXPECT_TRUE(Settings(2).excluded);
    EXPECT_FALSE(Settings(0).excluded);
    // The second call must replace what the first one imported. If it added to it, both counts
    // would grow.
    ASSERT_TRUE(page.validatePage());
    EXPECT_EQ(m_workspace.GetProject().GetTasks(true).size(), tasks);
    EXPECT_EQ(m_workspace.GetProject().GetMaterials().size(), materials);
}

TEST_F(ExcelQuantityImportPageTest, BackAndNextRebuildTheMappingFromTheWorkbooks)
{
    // Built by hand because Open() adds a single page, and the mapping page has to follow it for
    // Back and Next.
    m_wizard = std::make_unique<QWizard>();
    m_page = new ExcelQuantityImportPage(m_workspace.GetProject(), {m_path}, m_wizard.get());
    auto* mapping = new ImportMappingPage(m_workspace.GetProject(), m_wizard.get());
    m_wizard->addPage(m_page);
    m_wizard->addPage(mapping);
    m_wizard->resize(900, 600);
    m_wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_wizard.get()));
    // The problem sheets would keep the first page incomplete, so next() needs them unticked.
    Sheet(2).setCheckState(Qt::Unchecked);
    Sheet(3).setCheckState(Qt::Unchecked);
    m_wizard->next();
    ASSERT_EQ(m_wizard->currentPage(), mapping);
    // Looks the row up again on each call, since entering the page fills the tree anew and an item
    // kept from before could be gone. It returns null when no row has the text.
    const auto find = [&](const QString& text) {
        const auto found = mapping->GetTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.isEmpty() ? nullptr : found.front();
    };
    ASSERT_NE(find("Sand"), nullptr);
    find("Sand")->setCheckState(0, Qt::Unchecked);
    find("Rock")->setText(0, "Granite");
    ASSERT_NE(find("Granite"), nullptr);

    m_wizard->back();
    // Leaving the first page imports the workbooks again, so both edits are lost: "Sand" is ticked
    // and "Granite" is "Rock" once more.
    m_wizard->next();
    ASSERT_NE(find("Sand"), nullptr);
    EXPECT_EQ(find("Sand")->checkState(0), Qt::Checked);
    EXPECT_NE(find("Rock"), nullptr);
    EXPECT_EQ(find("Granite"), nullptr);
}

} // namespace
} // namespace hl::gui
