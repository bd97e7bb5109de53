/*
 * Exercises the rows of a TableWidget: collapsing and expanding a hierarchy, copying cells as text
 * and pasting text back. TableRowsFixture owns the table and builds trees from a list of levels;
 * TablePasteFixture adds a flat grid and a text picture of its rows. Table contents are filled
 * between BeginReset and EndReset, and copy and paste pass through the application's clipboard, so
 * each paste test sets its text and selection before pasting.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

namespace {

using hl::gui::HierarchyItem;
using hl::gui::TableWidget;

class TableRowsFixture : public ::testing::Test {
protected:
    TableRowsFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::gui::RegisterCustomTypes();
    }

    // Rows with their levels; the hierarchy in column 0, texts "r<row>".
    void BuildTree(const std::vector<int>& levels, int columns = 2)
    {
        m_table.BeginReset();
        m_table.SetColumnCount(columns);
        m_table.SetColumnType(0, qMetaTypeId<HierarchyItem>());
        std::vector<int> lastOfLevel;
        for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
            const int level = levels[static_cast<std::size_t>(row)];
            m_table.SetData(row, 0, QVariant::fromValue(HierarchyItem {QStringLiteral("r%1").arg(row), 0, false, false}));
            for (int column = 1; column < columns; ++column) {
                m_table.SetData(row, column, QStringLiteral("%1,%2").arg(row).arg(column));
            }
            // Cutting the list to this level forgets deeper rows of earlier branches, and the
            // parent is then the latest row one level up. For {0, 1, 2, 2, 1}, row 4 gets row 0 as
            // its parent. The first level must be 0 and a level may rise by only one per row; a
            // skipped level would read as row 0.
            lastOfLevel.resize(static_cast<std::size_t>(level + 1));
            lastOfLevel[static_cast<std::size_t>(level)] = row;
            if (level > 0) {
                m_table.SetRowParent(row, lastOfLevel[static_cast<std::size_t>(level - 1)]);
            }
        }
        m_table.EndReset();
    }

    std::vector<bool> Hidden() const
    {
        std::vector<bool> hidden;
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            hidden.push_back(m_table.isRowHidden(row));
        }
        return hidden;
    }

    QModelIndex Index(int row, int column) const { return m_table.GetModel()->index(row, column); }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Must stay below m_applicationReady: members are made in order of declaration, before the
    // constructor body runs.
    TableWidget m_table;
};

TEST_F(TableRowsFixture, CollapsingHidesTheSubtreeAndMarksTheRow)
{
    BuildTree({0, 1, 1, 0});
    QSignalSpy collapsed(&m_table, &TableWidget::Collapsed);
    m_table.CollapseRow(0);
    EXPECT_EQ(Hidden(), (std::vector<bool> {false, true, true, false}));
    const auto item = m_table.GetData(0, 0).value<HierarchyItem>();
    // BuildTree stores items that differ only in their text, so this flag comes from the parent
    // links of rows 1 and 2; row 3 has no children and stays without it.
    EXPECT_TRUE(item.hasChildren);
    EXPECT_FALSE(item.expanded);
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_FALSE(m_table.GetData(3, 0).value<HierarchyItem>().hasChildren);
    m_table.ExpandRow(0);
    EXPECT_EQ(Hidden(), (std::vector<bool> {false, false, false, false}));
}

TEST_F(TableRowsFixture, ACollapsedChildStaysCollapsedWhenItsParentExpands)
{
    BuildTree({0, 1, 2, 2, 1});
    m_table.CollapseRow(1);
    m_table.CollapseRow(0);
    EXPECT_EQ(Hidden(), (std::vector<bool> {false, true, true, true, true}));
    m_table.ExpandRow(0);
    // Expanding row 0 shows its direct children 1 and 4, but rows 2 and 3 stay hidden because row
    // 1 is still collapsed.
    EXPECT_EQ(Hidden(), (std::vector<bool> {false, false, true, true, false}));
    EXPECT_EQ(m_table.GetRowLevel(2), 2);
    EXPECT_EQ(m_table.GetRowParent(2), 1);
    EXPECT_EQ(m_table.GetRowParent(0), -1);
}

TEST_F(TableRowsFixture, ARowCannotBeItsOwnParent)
{
    BuildTree({0, 0});
    EXPECT_THROW(m_table.SetRowParent(1, 1), std::runtime_error);
}

TEST_F(TableRowsFixture, CopiedCellsBecomeTabSeparatedText)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        int hiddenColumn;
        QString expected;
    };
    // The text starts at the leftmost selected column, so "a" from column 1 has no tab before it.
    // Row 1 has nothing selected but still gives an empty line, and no tabs follow the last
    // selected cell of a row. A hidden column loses both its text and its tab.
    const std::vector<Case> cases = {
        {"gaps give empty fields and lines", {{0, 1}, {0, 2}, {2, 1}}, -1, "a\tb\n\nc"},
        {"an unselected cell between", {{0, 0}, {0, 2}}, -1, "x\t\tb"},
        {"a hidden column adds no tab", {{0, 0}, {0, 1}, {0, 2}}, 1, "x\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table.BeginReset();
        m_table.SetColumnCount(3);
        m_table.SetData(0, 0, QStringLiteral("x"));
        m_table.SetData(0, 1, QStringLiteral("a"));
        m_table.SetData(0, 2, QStringLiteral("b"));
        m_table.SetData(2, 1, QStringLiteral("c"));
        m_table.EndReset();
        for (int column = 0; column < 3; ++column) {
            // Set for every column, so that a column hidden by an earlier case is shown again.
            m_table.setColumnHidden(column, column == c.hiddenColumn);
        }
        m_table.clearSelection();
        for (const auto& [row, column] : c.cells) {
            m_table.Select(row, column, row, column);
        }
        m_table.Copy();
        EXPECT_EQ(QApplication::clipboard()->text(), c.expected);
    }
}

TEST_F(TableRowsFixture, ACopiedHierarchyCellIsIndentedByItsLevel)
{
    BuildTree({0, 1, 2});
    m_table.Select(2, 0, 2, 1);
    m_table.Copy();
    // Four spaces for each level: row 2 is at level 2 and gets eight.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("        r2\t2,1"));
}

class TablePasteFixture : public TableRowsFixture {
protected:
    void Grid(int rows, int columns)
    {
        m_table.BeginReset();
        m_table.SetColumnCount(columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // The dash tells untouched cells from the empty ones in rows that a paste appends.
                m_table.SetData(row, column, QStringLiteral("-"));
            }
        }
        m_table.EndReset();
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < m_table.GetColumnCount(); ++column) {
                cells.append(m_table.GetData(row, column).toString());
            }
            rows.append(cells.join(QLatin1Char(' ')));
        }
        return rows;
    }
};

TEST_F(TablePasteFixture, PastedTextFillsCellsFromTheSelection)
{
    struct Case {
        const char* name;
        QString text;
        int firstRow, firstColumn, lastRow, lastColumn;
        QStringList expected;
    };
    // A single selected cell only marks the start, and the block may grow beyond it; a larger
    // selection cuts the block off, so the "3" is lost. The closing line break adds no row. Rows
    // are appended when needed, columns are not: appended row 3 reads "2" and two empty cells,
    // hence the trailing spaces.
    const std::vector<Case> cases = {
        {"a spreadsheet block", "1\t2\r\n3\t4\r\n", 0, 0, 0, 0, {"1 2 -", "3 4 -", "- - -"}},
        {"clipped to the selection", "1\n2\n3", 0, 1, 1, 1, {"- 1 -", "- 2 -", "- - -"}},
        {"the last column drops fields", "1\t2\t3", 1, 2, 1, 2, {"- - -", "- - 1", "- - -"}},
        {"past the last row appends rows", "1\n2\n3", 2, 0, 2, 0, {"- - -", "- - -", "1 - -", "2  ", "3  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid(3, 3);
        QApplication::clipboard()->setText(c.text);
        m_table.clearSelection();
        m_table.Select(c.firstRow, c.firstColumn, c.lastRow, c.lastColumn);
        // Created after the grid is filled, so it counts only the paste, which reports one range
        // however many cells change.
        QSignalSpy ranges(&m_table, &TableWidget::ItemRangeChanged);
        m_table.PasteFromClipboard();
        EXPECT_EQ(Rows(), c.expected);
        EXPECT_EQ(ranges.count(), 1);
    }
}

TEST_F(TablePasteFixture, APastedBlockIsSelectedAndANonEditableCellKeepsItsValue)
{
    Grid(3, 3);
    m_table.SetEditable(0, 1, false);
    QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
    m_table.Select(0, 0, 0, 0);
    QSignalSpy ranges(&m_table, &TableWidget::ItemRangeChanged);
    m_table.PasteFromClipboard();
    EXPECT_EQ(Rows(), (QStringList {"1 - -", "3 4 -", "- - -"}));
    ASSERT_EQ(ranges.count(), 1);
    // Two pairs of first and last, 0 to 1 in both directions. The range and the new selection
    // cover the whole block, including the cell that refused its "2"; that field is dropped, not
    // moved to a neighbour.
    EXPECT_EQ(ranges[0], (QVariantList {0, 1, 0, 1}));
    const QItemSelection selection = m_table.selectionModel()->selection();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection[0], QItemSelectionRange(Index(0, 0), Index(1, 1)));
}

TEST_F(TablePasteFixture, AHiddenStartCellIsSkipped)
{
    Grid(3, 3);
    m_table.setRowHidden(0, true);
    QApplication::clipboard()->setText(QStringLiteral("1\t2"));
    m_table.Select(0, 0, 0, 0);
    EXPECT_NO_THROW(m_table.PasteFromClipboard());
    // The line goes to the next visible row, and the hidden row 0 keeps its dashes.
    EXPECT_EQ(Rows(), (QStringList {"- - -", "1 2 -", "- - -"}));
}

} // namespace
