/*
 * Checks how a table view is cut into printed pages, as lists of first and last index, and how
 * ranges of rows and columns are measured. PagedTable builds a view with exact section sizes and
 * headers of size zero, so the expected pages follow from plain sums.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/TablePages.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using hl::gui::PageList;

// A view of fixed column widths and row heights, without headers.
class PagedTable {
public:
    PagedTable(const std::vector<int>& widths, int rows, int rowHeight)
    {
        m_model.setColumnCount(static_cast<int>(widths.size()));
        m_model.setRowCount(rows);
        m_view.setModel(&m_model);
        // Fixed sections and a minimum size of 1 keep Qt from changing the sizes set below. The
        // model comes first, since without it there are no sections to size.
        m_view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_view.horizontalHeader()->setMinimumSectionSize(1);
        m_view.verticalHeader()->setMinimumSectionSize(1);
        for (std::size_t column = 0; column < widths.size(); ++column) {
            m_view.setColumnWidth(static_cast<int>(column), widths[column]);
        }
        for (int row = 0; row < rows; ++row) {
            m_view.setRowHeight(row, rowHeight);
        }
        m_view.horizontalHeader()->hide();
        m_view.verticalHeader()->hide();
        // Hiding alone is not relied on: header sizes count in the measured ranges, so they are
        // forced to zero.
        m_view.horizontalHeader()->setFixedHeight(0);
        m_view.verticalHeader()->setFixedWidth(0);
        m_view.resize(2000, 2000);
    }

    QTableView& View() { return m_view; }

private:
    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Declared before the view, so that the view is destroyed while its model still exists.
    QStandardItemModel m_model;
    QTableView m_view;
};

TEST(TablePages, ColumnPagesHoldColumnsWhileTheirWidthStaysBelowThePage)
{
    struct Case {
        const char* name;
        std::vector<int> widths;
        double page;
        bool lastColumnContent;
        PageList expected;
    };
    // On 250, two columns make 200 and a third would make 300, so it starts a new page. One column
    // that cannot fit empties the whole list, even though its neighbours would fit.
    const std::vector<Case> cases = {
        {"three of 100 on 250", {100, 100, 100}, 250, true, {{0, 1}, {2, 2}}},
        {"all on one page", {50, 50, 50}, 1000, true, {{0, 2}}},
        {"a filler last column", {100, 100, 100}, 1000, false, {{0, 1}}},
        {"a column wider than the page", {100, 300, 100}, 250, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedTable table(c.widths, 1, 20);
        EXPECT_EQ(hl::gui::MakeColumnPages(table.View(), c.page, c.lastColumnContent), c.expected);
    }
}

TEST(TablePages, RowPagesStartAtRowZeroAndNeverComeOutEmpty)
{
    struct Case {
        const char* name;
        int rows;
        double page;
        bool lastRowContent;
        PageList expected;
    };
    // The sum must stay below the page: four rows make 80, while a fifth would reach exactly 100
    // and moves on. Dropping the only row gives no page, not a page {0, -1}.
    const std::vector<Case> cases = {
        {"ten rows of 20 on 100", 10, 100, true, {{0, 3}, {4, 7}, {8, 9}}},
        {"an empty last row", 5, 1000, false, {{0, 3}}},
        {"no rows", 0, 100, true, {}},
        {"only the empty last row", 1, 100, false, {}},
        {"a row higher than the page", 3, 10, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedTable table({100}, c.rows, 20);
        EXPECT_EQ(hl::gui::MakeRowPages(table.View(), c.page, c.lastRowContent), c.expected);
    }
}

TEST(TablePages, RangeSizesCountTheHeaders)
{
    PagedTable table({100, 60, 40}, 4, 20);
    EXPECT_EQ(hl::gui::GetColumnsWidth(table.View(), 1, 2), 100);
    EXPECT_EQ(hl::gui::GetRowsHeight(table.View(), 0, 3), 80);
    // The header now adds its height to the single row: 25 + 20 = 45.
    table.View().horizontalHeader()->setFixedHeight(25);
    EXPECT_EQ(hl::gui::GetRowsHeight(table.View(), 1, 1), 45);
}

} // namespace
