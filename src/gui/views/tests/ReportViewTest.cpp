/*
 * Runs a report view over a sample document and checks the table it shows, the sheets exported
 * from it and the changes its header writes back. A test sets report properties through document
 * edits, then calls View or Grid, which build the view once and update it on each call, and reads
 * cells and headers. In the other direction, moving a section or setting the sort indicator
 * changes the report's own column and sort lists.
 */
#include "GraphicalViewTestSupport.h"
#include "ViewTestSupport.h"
#include "XlsxReadBack.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/views/ReportView.h"
#include "gui/widgets/TableExcelExport.h"

#include "domain/HaulResource.h"
#include "domain/tests/SampleProject.h"
#include "presentation/Report.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QHeaderView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::presentation::Report;

class ReportViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document.Edit("Report", [this] {
            m_report = hl::serialization::Create<Report>(
                static_cast<hl::domain::Object*>(hl::gui::GetSettings(&m_document.GetProject())));
            m_report->SetProperty("onlySummaries", false);
        });
    }

    template <class T>
    void Set(const char* property, const T& value)
    {
        m_document.Edit("Set", [&] { ASSERT_TRUE(m_report->GetProperty(property)->SetValue(std::any(value))); });
    }
    // A braced list can't deduce T in Set, so the parameter type here turns it into
    // Report::Columns first.
    void SetList(const char* property, const Report::Columns& names) { Set(property, names); }

    // Updating on each call lets edits made since the last one show. Cell and the header readers
    // below use m_view as it stands, so View or Grid must have been called before them, or the
    // pointer is still null.
    hl::gui::ReportView& View()
    {
        if (!m_view) {
            m_view = std::make_unique<hl::gui::ReportView>(m_manager, *m_report);
        }
        m_view->Update();
        return *m_view;
    }
    hl::gui::GraphicalView::Table& Grid() { return *View().GetGrid(); }
    QString Cell(int row, int column) { return m_view->GetGrid()->GetData(row, column, Qt::DisplayRole).toString(); }
    QString RowHeader(int row) { return m_view->GetGrid()->GetData(row, -1, Qt::DisplayRole).toString(); }
    QString ColumnHeader(int column)
    {
        return m_view->GetGrid()->GetData(-1, column, Qt::DisplayRole).toString();
    }
    void AddTask(const std::string& name, double from, double to)
    {
        m_document.Edit("Task", [&] {
            hl::domain::Task* task = hl::domain::test::AddSampleTask(
                m_document.GetProject(), *m_document.GetSample().fill, *m_document.GetSample().sectionB, from, to);
            task->SetName(name);
        });
    }

    // Members are destroyed in reverse order, so the view goes first, before the manager and the
    // document it was built on.
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    Report* m_report = nullptr;
    std::unique_ptr<hl::gui::ReportView> m_view;
};

TEST_F(ReportViewTest, WithoutRowsAndTotalsOnlyHeadersShow)
{
    // Counts on the sample project giving no rows for this class, which leaves the headers and a
    // selection of just the report.
    Set("classId", hl::domain::HaulResource::ClassId());
    SetList("columns", {"name", "comment"});
    EXPECT_EQ(Grid().GetRowCount(), 0);
    EXPECT_EQ(Grid().GetColumnCount(), 2);
    EXPECT_FALSE(ColumnHeader(0).isEmpty());
    EXPECT_EQ(View().GetSelection(), hl::gui::ObjectSet({m_report}));
    EXPECT_EQ(View().GetViewSettings(), m_report->viewSettings());
}

TEST_F(ReportViewTest, GrandTotalsAddABoldNumberedTotalRow)
{
    SetList("columns", {"name", "startStation"});
    Set("grandTotals", true);
    m_document.Edit("Aggregate", [&] { m_report->SetAggregate("startStation", Report::COUNT); });
    const int rows = Grid().GetRowCount();
    // One total row and at least one row above it, so that row 0 below is an ordinary row and not
    // the total.
    ASSERT_GE(rows, 2);
    EXPECT_EQ(Cell(rows - 1, 0), "Total");
    EXPECT_TRUE(Grid().IsBold(rows - 1, 0));
    EXPECT_TRUE(Grid().IsBold(rows - 1, 1));
    EXPECT_EQ(Grid().GetBackground(rows - 1, 1), Grid().palette().button());
    // Row numbers count from 1 and include the total row, so with five rows the last one shows 5.
    EXPECT_EQ(RowHeader(rows - 1), QString::number(rows));
    EXPECT_FALSE(Grid().IsEditable(0, 0));
    EXPECT_FALSE(Grid().IsBold(0, 0));
}

TEST_F(ReportViewTest, NestedGroupsAreBoldAndMembersIndentFourSpacesPerLevel)
{
    SetList("columns", {"material", "name", "quantity"});
    SetList("groupBy", {"material", "name"});
    bool four = false;
    bool eight = false;
    bool boldGroup = false;
    for (int row = 0; row < Grid().GetRowCount(); ++row) {
        const QString text = Cell(row, 0);
        // Exactly four spaces here and exactly eight below: a text indented by eight also starts
        // with four, and the check for a fifth space keeps it out of this flag.
        four |= text.startsWith("    ") && !text.startsWith("     ");
        eight |= text.startsWith("        ") && !text.startsWith("         ");
        boldGroup |= Grid().IsBold(row, 0);
    }
    EXPECT_TRUE(four);
    EXPECT_TRUE(eight);
    EXPECT_TRUE(boldGroup);
}

// Two columns with no groups and no aggregate can't form a crosstab, so the reason takes the place
// of the data.
TEST_F(ReportViewTest, AnInvalidCrosstabShowsWhyInTheFirstCell)
{
    Set("crosstab", true);
    SetList("columns", {"material", "name"});
    ASSERT_GE(Grid().GetRowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "Cross tabulation report requires three columns, two groups, and an aggregate function");
    EXPECT_FALSE(Grid().IsEditable(0, 0));
}

TEST_F(ReportViewTest, CrosstabBucketsHeadTheColumnsAndTotalsAreBold)
{
    // Starts at 150, past the last bound of 100 set below, so it belongs in the open bucket headed
    // "100 -".
    AddTask("Far", 150, 160);
    SetList("columns", {"material", "startStation", "quantity"});
    SetList("groupBy", {"material", "startStation"});
    Set("crosstab", true);
    Set("grandTotals", true);
    m_document.Edit("Buckets", [&] {
        m_report->SetAggregate("quantity", Report::SUM);
        m_report->SetGroupIntervals("startStation", {hl::domain::Value(0.0), hl::domain::Value(100.0)});
    });
    QStringList headers;
    for (int column = 0; column < Grid().GetColumnCount(); ++column) {
        headers << ColumnHeader(column);
    }
    EXPECT_TRUE(headers.contains("0 - 100")) << headers.join('|').toStdString();
    EXPECT_TRUE(headers.contains("100 -")) << headers.join('|').toStdString();
    EXPECT_EQ(headers.last(), "Total");
    const int rows = Grid().GetRowCount();
    // A crosstab names its rows in the row header, where the plain list has numbers and puts Total
    // in the first cell.
    EXPECT_EQ(RowHeader(rows - 1), "Total");
    EXPECT_TRUE(Grid().IsBold(rows - 1, 0));
    EXPECT_TRUE(Grid().IsBold(0, Grid().GetColumnCount() - 1));
    // The headers of a crosstab are fixed.
    EXPECT_FALSE(Grid().horizontalHeader()->sectionsMovable());
    EXPECT_FALSE(Grid().horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(View().GetExportFlags(), 15);
    View().resize(600, 300);
    test::SaveScreenshot(View(), "ReportView-crosstab-totals");

    // The export keeps the row headers of a crosstab.
    QTemporaryDir folder;
    const QString file = folder.filePath("crosstab.xlsx");
    hl::gui::ExportTableToExcel(Grid().MakeExcelSnapshot(), file, View().GetExportFlags(), -128);
    const test::XlsxReadBook book = test::ReadXlsx(file);
    ASSERT_NE(book.Find("A3"), nullptr);
    // Sheet row 1 holds the column headers and table row 0 lands on sheet row 2, so the last row,
    // rows - 1, is at rows + 1: three rows end at A4.
    EXPECT_EQ(book.Find("A" + QString::number(rows + 1))->text, "Total");
}

TEST_F(ReportViewTest, ListExportLeavesOutTheRowNumbers)
{
    SetList("columns", {"name", "startStation"});
    // This is the crosstab's 15 without the bit worth 2; column A below starts with the first
    // column's header, not with row numbers.
    EXPECT_EQ(View().GetExportFlags(), 13);
    QTemporaryDir folder;
    const QString file = folder.filePath("list.xlsx");
    hl::gui::ExportTableToExcel(Grid().MakeExcelSnapshot(), file, View().GetExportFlags(), -128);
    const test::XlsxReadBook book = test::ReadXlsx(file);
    ASSERT_NE(book.Find("A1"), nullptr);
    EXPECT_EQ(book.Find("A1")->text, ColumnHeader(0));
    EXPECT_EQ(book.Find("A2")->text, Cell(0, 0));
}

TEST_F(ReportViewTest, MovingAHeaderStoresTheColumnOrderInOneStep)
{
    SetList("columns", {"name", "startStation", "quantity"});
    View();
    // Counted once the view is built and updated, so the move below is what adds the one step.
    const int steps = m_document.GetUndoCount();
    // Takes visual positions: quantity at 2 goes to 0 and pushes the other two right, and the view
    // writes that order into the report.
    Grid().horizontalHeader()->moveSection(2, 0);
    EXPECT_EQ(m_report->columns(), Report::Columns({"quantity", "name", "startStation"}));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Change report column order");
}

TEST_F(ReportViewTest, AHeaderClickAppendsOrPromotesTheSortKey)
{
    SetList("columns", {"name", "startStation", "quantity"});
    SetList("sortBy", {"name"});
    QHeaderView& header = *Grid().horizontalHeader();
    EXPECT_EQ(header.sortIndicatorSection(), 0);
    EXPECT_TRUE(header.sectionsMovable());

    // Quantity is not a sort key yet, so it goes in after name, with the order given here.
    header.setSortIndicator(2, Qt::DescendingOrder);
    EXPECT_EQ(m_report->sortBy(), Report::Columns({"name", "quantity"}));
    EXPECT_EQ(m_report->GetSortOrder("quantity"), Report::DESCENDING);
    View();
    EXPECT_EQ(header.sortIndicatorSection(), 0) << "the first key keeps the indicator";

    // Now quantity is a key already, in second place, so it moves to the front and its order
    // changes to ascending.
    header.setSortIndicator(2, Qt::AscendingOrder);
    EXPECT_EQ(m_report->sortBy(), Report::Columns({"quantity", "name"}));
    EXPECT_EQ(m_report->GetSortOrder("quantity"), Report::ASCENDING);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), "Change report column order");
}

} // namespace
