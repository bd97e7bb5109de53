/*
 * Drives a TableWidget the way a program and a user do, through its own calls and through
 * simulated keys and clicks, and checks the cells, the current index, the selection and the
 * signals that result. The fixture gives each test a fresh table, which is filled inside a reset
 * and shown when the test needs layout, painting or input. Signal spies are made after the set-up,
 * so their counts cover just the step being tested. The last test also writes two pictures to the
 * artifacts folder.
 */
#include "ShellTestApplication.h"

#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Material.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

using hl::gui::TableWidget;

class TableWidgetFixture : public ::testing::Test {
protected:
    // Runs after the members are made, so the table already exists here. The application it needs
    // was ensured earlier, by the initializer of m_applicationReady, which has to stay declared
    // above m_table.
    TableWidgetFixture()
    {
        hl::gui::test::EnsureShellTestApplication();
        hl::gui::RegisterCustomTypes();
    }

    // rows x columns of texts "r,c", shown.
    void Fill(int rows, int columns)
    {
        // Only the column count is set; the rows come from SetData growing the table. A second
        // Fill relies on the reset dropping the old rows: after Fill(40, 3), Fill(25, 3) must
        // leave 25 rows.
        m_table.BeginReset();
        m_table.SetColumnCount(columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                m_table.SetData(row, column, QStringLiteral("%1,%2").arg(row).arg(column));
            }
        }
        m_table.EndReset();
    }

    void Show()
    {
        // The fixed size matters to the tests that scroll: 40 or 400 rows cannot fit in a height
        // of 300, so the vertical bar has a range to move in.
        m_table.resize(500, 300);
        m_table.show();
        // A failed ASSERT leaves this helper only, not the test that called it; the test goes on
        // with a window that is not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_table));
    }

    QModelIndex Index(int row, int column) const { return m_table.GetModel()->index(row, column); }

    // The point is in viewport coordinates, so clicks on it must be sent to m_table.viewport() and
    // not to the table. The cell has to be laid out and scrolled into view.
    QPoint CellCenter(int row, int column) const { return m_table.visualRect(Index(row, column)).center(); }

    // Commits the text in the editor of the current cell with Return.
    void EditCurrent(const QString& text)
    {
        const QModelIndex current = m_table.currentIndex();
        m_table.edit(current);
        // A number editor forwards the keys to its inner line edit.
        QWidget* editor = m_table.indexWidget(current);
        ASSERT_TRUE(editor);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) {
            line = editor->findChild<QLineEdit*>();
        }
        ASSERT_TRUE(line);
        // Selects the old text so that the typed keys replace it instead of being added to it.
        line->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    TableWidget m_table;
};

TEST_F(TableWidgetFixture, ReadingPastTheEndGrowsNothingAndWritingGrows)
{
    Fill(2, 2);
    EXPECT_FALSE(m_table.GetData(5, 1).isValid());
    EXPECT_EQ(m_table.GetRowCount(), 2);
    // Writing to row 5, column 3 of a 2 x 2 table makes it just large enough to hold that cell: 6
    // rows and 4 columns.
    m_table.SetData(5, 3, 7);
    EXPECT_EQ(m_table.GetRowCount(), 6);
    EXPECT_EQ(m_table.GetColumnCount(), 4);
    EXPECT_EQ(m_table.GetData(5, 3, TableWidget::ProgramValueRole), QVariant(7));
    // A user's edit changes only the edit role.
    m_table.GetModel()->setData(Index(5, 3), 8, Qt::EditRole);
    EXPECT_EQ(m_table.GetData(5, 3), QVariant(8));
    EXPECT_EQ(m_table.GetData(5, 3, TableWidget::ProgramValueRole), QVariant(7));
}

// Rows resized in a batch leave the table laid out and painted as the same
// rows resized one by one do, scrolled to the top, the middle and the end,
// with the default height changed among them; a row resized after the
// batch is noted again.
TEST_F(TableWidgetFixture, RowsResizedInABatchShowAsRowsResizedOneByOne)
{
    Fill(400, 3);
    Show();
    const auto resize = [this](int round) {
        for (int row = 0; row < m_table.GetRowCount(); ++row) {
            // Heights run from 18 to 54 and vary by row: in round 0 row 1 gets 18 + 7 % 5 * 1 = 20
            // and row 3 gets 18 + 21 % 5 * 9 = 27. Adding 3 to the round always changes the
            // remainder by 5, so resize(round + 3) gives each row another height.
            m_table.setRowHeight(row, 18 + (row * 7 + round) % 5 * (row % 3 == 0 ? 9 : 1));
        }
        // Rounds 3, 4 and 5 of the way back skip this, so the default height becomes 27 in round
        // 1, in the batch and again in the single pass, and stays so for round 2.
        if (round == 1) {
            m_table.verticalHeader()->setDefaultSectionSize(26 + round);
        }
    };
    struct Look {
        int maximum = 0;
        std::vector<int> positions;
        std::vector<QImage> pictures;
    };
    const auto look = [this] {
        Look seen;
        // Resizes may be laid out later from the event loop, so pending events are handled before
        // the range is read, and again after each scroll before the picture is taken.
        QCoreApplication::processEvents();
        QScrollBar& bar = *m_table.verticalScrollBar();
        seen.maximum = bar.maximum();
        for (const int scroll : {0, 1, 2}) {
            bar.setValue(scroll == 0 ? 0 : scroll == 1 ? bar.maximum() / 2 : bar.maximum());
            QCoreApplication::processEvents();
            // The last row lies below all the others, so a wrong height anywhere between the top
            // of the view and the end shifts its position.
            seen.positions.push_back(m_table.rowViewportPosition(399));
            seen.pictures.push_back(m_table.grab().toImage());
        }
        // Back to the top, so that the next look starts from the same scroll position as this one.
        bar.setValue(0);
        return seen;
    };
    const auto expectAlike = [](const Look& batch, const Look& single, const std::string& step) {
        EXPECT_EQ(batch.maximum, single.maximum) << step;
        EXPECT_EQ(batch.positions, single.positions) << step;
        // Checked before the loop, which indexes both lists by the size of the first. The ASSERT
        // returns from the lambda only.
        ASSERT_EQ(batch.pictures.size(), single.pictures.size());
        for (std::size_t at = 0; at < batch.pictures.size(); ++at) {
            EXPECT_TRUE(batch.pictures[at] == single.pictures[at]) << step << " scroll " << at;
        }
    };
    for (int round = 0; round < 3; ++round) {
        m_table.BeginRowResizes();
        resize(round);
        m_table.EndRowResizes();
        const Look batch = look();
        // Elsewhere and back, one by one.
        resize(round + 3);
        QCoreApplication::processEvents();
        resize(round);
        expectAlike(batch, look(), "round " + std::to_string(round));
    }
    // Noted one by one again after the batch: the last rows grown taller,
    // fewer of them fit in the last page of the scroll range.
    const int before = m_table.verticalScrollBar()->maximum();
    for (int row = 395; row < 400; ++row) {
        m_table.setRowHeight(row, 120);
    }
    QCoreApplication::processEvents();
    EXPECT_GT(m_table.verticalScrollBar()->maximum(), before);
}

TEST_F(TableWidgetFixture, NumberingHeaders)
{
    Fill(3, 5);
    // Numbering starts at column 2, and the -1 stands for the last column: 2, 3 and 4 become A, B
    // and C while column 1 gets no label. Row -1 addresses the column headers and column -1 the
    // row headers.
    m_table.NumberColumns(2, -1);
    EXPECT_EQ(m_table.GetData(-1, 2).toString(), "A");
    EXPECT_EQ(m_table.GetData(-1, 3).toString(), "B");
    EXPECT_EQ(m_table.GetData(-1, 4).toString(), "C");
    EXPECT_FALSE(m_table.GetData(-1, 1).isValid());
    m_table.NumberRows(1);
    EXPECT_EQ(m_table.GetData(1, -1), QVariant(1));
    EXPECT_EQ(m_table.GetData(2, -1, TableWidget::ProgramValueRole), QVariant(2));
}

TEST_F(TableWidgetFixture, AResetKeepsWhatStillFits)
{
    Fill(40, 3);
    Show();
    // The three ranges cover the three outcomes of shrinking from 40 rows to 25: rows 2 to 3
    // survive whole, rows 20 to 27 are cut to 20 to 24, and rows 30 to 31 vanish, which leaves two
    // ranges.
    m_table.Select(2, 0, 3, 1);
    m_table.Select(20, 0, 27, 2);
    m_table.Select(30, 0, 31, 0);
    // NoUpdate moves the current cell without touching the ranges selected above.
    m_table.selectionModel()->setCurrentIndex(Index(9, 1), QItemSelectionModel::NoUpdate);
    m_table.verticalScrollBar()->setValue(4);
    QSignalSpy changes(&m_table, &TableWidget::ItemRangeChanged);
    Fill(25, 3);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m_table.GetCurrentRow(), 9);
    EXPECT_EQ(m_table.GetCurrentColumn(), 1);
    EXPECT_EQ(m_table.verticalScrollBar()->value(), 4);
    const QItemSelection selection = m_table.selectionModel()->selection();
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection[0], QItemSelectionRange(Index(2, 0), Index(3, 1)));
    EXPECT_EQ(selection[1], QItemSelectionRange(Index(20, 0), Index(24, 2)));
}

TEST_F(TableWidgetFixture, CellsFilledInAResetAreShownAndLaterChangesAnnounced)
{
    Show();
    Fill(30, 2);
    QSignalSpy modelChanges(m_table.GetModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy edits(&m_table, &TableWidget::ItemRangeChanged);
    // Filled while no view showed the model: the view reads them now.
    Fill(40, 2);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(m_table.model()->data(Index(39, 1)).toString(), QStringLiteral("39,1"));
    // The refill may itself have announced changes to the model, so the counts below are compared
    // with this one and not with zero.
    const int announced = modelChanges.count();
    m_table.SetData(39, 1, QStringLiteral("changed"));
    const int afterEdit = modelChanges.count();
    EXPECT_GT(afterEdit, announced);
    EXPECT_GT(edits.count(), 0);
    m_table.SetBold(38, 0, true);
    EXPECT_GT(modelChanges.count(), afterEdit);
}

TEST_F(TableWidgetFixture, OneCommitSetsEverySelectedEditableCellOfTheSameType)
{
    Fill(4, 3);
    m_table.SetColumnType(1, QMetaType::Double);
    for (int row = 0; row < 4; ++row) {
        m_table.SetData(row, 1, 1.5);
        m_table.SetData(row, 2, QStringLiteral("text"));
    }
    m_table.SetEditable(2, 1, false);
    Show();
    m_table.Select(0, 1, 3, 1);
    m_table.Select(0, 2, 0, 2);
    m_table.selectionModel()->setCurrentIndex(Index(0, 1), QItemSelectionModel::NoUpdate);
    QSignalSpy ranges(&m_table, &TableWidget::ItemRangeChanged);
    // Four cells of column 1 and one of column 2. The commit must reach the three editable number
    // cells among them and no others.
    ASSERT_EQ(m_table.selectionModel()->selectedIndexes().size(), 5);
    EditCurrent(QStringLiteral("5"));
    EXPECT_EQ(m_table.GetData(0, 1), QVariant(5.0));
    EXPECT_EQ(m_table.GetData(1, 1), QVariant(5.0));
    EXPECT_EQ(m_table.GetData(2, 1), QVariant(1.5)); // not editable
    EXPECT_EQ(m_table.GetData(3, 1), QVariant(5.0));
    // A text column of the selection keeps its texts.
    EXPECT_EQ(m_table.GetData(0, 2), QVariant(QStringLiteral("text")));
    // One signal for the whole commit, not one for each cell. Its first two arguments span rows 0
    // to 3, although row 2 within them was left alone.
    ASSERT_EQ(ranges.count(), 1);
    EXPECT_EQ(ranges[0][0].toInt(), 0);
    EXPECT_EQ(ranges[0][1].toInt(), 3);
}

TEST_F(TableWidgetFixture, AnEditorLeftUnchangedWritesNothing)
{
    Fill(3, 2);
    m_table.SetColumnType(1, QMetaType::Double);
    // Many decimals, so that writing back a rounded display text would show as a changed value.
    // Row 1 is selected too and holds another number, so a needless commit would also overwrite
    // its 2.0.
    m_table.SetData(0, 1, 1.23456789012);
    m_table.SetData(1, 1, 2.0);
    Show();
    m_table.Select(0, 1, 1, 1);
    m_table.selectionModel()->setCurrentIndex(Index(0, 1), QItemSelectionModel::NoUpdate);
    QSignalSpy ranges(&m_table, &TableWidget::ItemRangeChanged);
    const QModelIndex current = m_table.currentIndex();
    m_table.edit(current);
    QWidget* editor = m_table.indexWidget(current);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(m_table.GetData(0, 1), QVariant(1.23456789012));
    EXPECT_EQ(m_table.GetData(1, 1), QVariant(2.0));
    EXPECT_EQ(ranges.count(), 0);
}

TEST_F(TableWidgetFixture, ACheckBoxToggledInTheSelectionTogglesEverySelectedCheckCell)
{
    Fill(4, 2);
    m_table.SetColumnType(0, QMetaType::Bool);
    for (int row = 0; row < 4; ++row) {
        m_table.SetData(row, 0, false);
    }
    Show();
    const auto* delegate = qobject_cast<hl::gui::ItemDelegate*>(m_table.itemDelegateForColumn(0));
    ASSERT_TRUE(delegate);
    const auto checkCenter = [&](int row) {
        return delegate->GetCheckRect(m_table.visualRect(Index(row, 0)), Index(row, 0)).center();
    };
    m_table.Select(0, 0, 2, 0);
    QSignalSpy ranges(&m_table, &TableWidget::ItemRangeChanged);
    QTest::mouseClick(m_table.viewport(), Qt::LeftButton, {}, checkCenter(1));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(m_table.GetData(row, 0), QVariant(true)) << row;
    }
    EXPECT_EQ(m_table.GetData(3, 0), QVariant(false));
    EXPECT_EQ(ranges.count(), 1);
    // The click kept the selection.
    EXPECT_EQ(m_table.selectionModel()->selectedIndexes().size(), 3);
    // Outside the selection only the clicked cell changes.
    QTest::mouseClick(m_table.viewport(), Qt::LeftButton, {}, checkCenter(3));
    EXPECT_EQ(m_table.GetData(3, 0), QVariant(true));
    // Row 0 is still selected or was toggled before; a second toggle of the old selection would
    // have turned it back to false.
    EXPECT_EQ(m_table.GetData(0, 0), QVariant(true));
}

TEST_F(TableWidgetFixture, TabsAndEnterMoveLikeASpreadsheet)
{
    Fill(6, 5);
    Show();
    // The click at column 1 starts the run of tabs. Two tabs lead to column 3, and Return goes
    // down to row 4 and back to column 1. After one more tab, Shift+Return goes up from (4, 2) to
    // (3, 2), keeping the column.
    QTest::mouseClick(m_table.viewport(), Qt::LeftButton, {}, CellCenter(3, 1));
    QTest::keyClick(&m_table, Qt::Key_Tab);
    QTest::keyClick(&m_table, Qt::Key_Tab);
    EXPECT_EQ(m_table.GetCurrentColumn(), 3);
    QTest::keyClick(&m_table, Qt::Key_Return);
    EXPECT_EQ(m_table.GetCurrentRow(), 4);
    EXPECT_EQ(m_table.GetCurrentColumn(), 1);
    QTest::keyClick(&m_table, Qt::Key_Tab);
    QTest::keyClick(&m_table, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(m_table.GetCurrentRow(), 3);
    EXPECT_EQ(m_table.GetCurrentColumn(), 2);
}

TEST_F(TableWidgetFixture, ControlArrowsJumpOverRuns)
{
    struct Case {
        const char* name;
        int startColumn;
        Qt::Key key;
        int expectedColumn;
    };
    // Filled columns 0, 1, 2, then empty 3, 4, filled 5, 6, empty 7.
    const std::vector<Case> cases = {
        {"to the end of the run", 0, Qt::Key_Right, 2},
        {"over the gap", 2, Qt::Key_Right, 5},
        {"nothing filled to the right", 6, Qt::Key_Right, 7},
        {"from an empty cell to the next filled one", 3, Qt::Key_Right, 5},
        {"left in column 0 stays", 0, Qt::Key_Left, 0},
        {"left over the gap", 5, Qt::Key_Left, 2},
    };
    Fill(1, 8);
    for (const int column : {3, 4, 7}) {
        // An invalid value makes the cell count as empty for the jumps, which gives the gaps the
        // cases describe.
        m_table.SetData(0, column, QVariant());
    }
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_table.setCurrentIndex(Index(0, c.startColumn));
        ASSERT_EQ(m_table.GetCurrentColumn(), c.startColumn);
        QTest::keyClick(&m_table, c.key, Qt::ControlModifier);
        EXPECT_EQ(m_table.GetCurrentColumn(), c.expectedColumn);
        // Control with an arrow moves the selection along with the current cell; it must not
        // extend it or leave the old cell selected.
        EXPECT_EQ(m_table.selectionModel()->selectedIndexes().size(), 1);
    }
}

TEST_F(TableWidgetFixture, FindNextWithOnlyTheCurrentCellMatchingStays)
{
    Fill(3, 3);
    m_table.SetData(1, 1, QStringLiteral("needle"));
    Show();
    m_table.setCurrentIndex(Index(0, 0));
    m_table.FindNext(QStringLiteral("needle"), Qt::MatchContains | Qt::MatchWrap);
    EXPECT_EQ(m_table.currentIndex(), Index(1, 1));
    // The search now starts on the only match, so it has to wrap round the whole table and end
    // where it began.
    m_table.FindNext(QStringLiteral("needle"), Qt::MatchContains | Qt::MatchWrap);
    EXPECT_EQ(m_table.currentIndex(), Index(1, 1));
}

TEST_F(TableWidgetFixture, HeaderResizeEndsAreReportedOnRelease)
{
    Fill(2, 3);
    m_table.SetInteractiveColumns(true);
    Show();
    QSignalSpy ends(&m_table, &TableWidget::ColumnResizeEnded);
    QHeaderView* header = m_table.horizontalHeader();
    // The last pixel of column 0, close enough to its border for the header to take the press as
    // the start of a resize.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    // Built by hand so that it carries the left button as held, which the header needs to go on
    // with the drag.
    QMouseEvent move(QEvent::MouseMove, QPoint(edge + 30, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
    ASSERT_EQ(ends.count(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 0);
}

} // namespace

namespace {

TEST_F(TableWidgetFixture, ScreenshotsOfCellKindsAndAPrintAtDoubleScale)
{
    m_table.BeginReset();
    m_table.SetColumnCount(5);
    m_table.SetHorizontalHeaderLabels({QStringLiteral("Tree"), QStringLiteral("Done"), QStringLiteral("Colour"),
        QStringLiteral("Material"), QStringLiteral("Amount")});
    m_table.SetColumnType(0, qMetaTypeId<hl::gui::HierarchyItem>());
    m_table.SetColumnType(1, QMetaType::Bool);
    hl::gui::ObjectItem material;
    material.classId = hl::domain::Material::ClassId();
    const std::vector<int> levels = {0, 1, 2, 2, 1, 0};
    std::vector<int> lastOfLevel;
    for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
        const int level = levels[static_cast<std::size_t>(row)];
        m_table.SetData(row, 0, QVariant::fromValue(hl::gui::HierarchyItem {QStringLiteral("Row %1").arg(row), 0, false, false}));
        // Cuts off deeper levels left from earlier rows, so each entry is the latest row of its
        // level on the current branch. For levels 0, 1, 2, 2, 1, 0 the parents are none, 0, 1, 1,
        // 0, none.
        lastOfLevel.resize(static_cast<std::size_t>(level + 1));
        lastOfLevel[static_cast<std::size_t>(level)] = row;
        if (level > 0) {
            m_table.SetRowParent(row, lastOfLevel[static_cast<std::size_t>(level - 1)]);
        }
        m_table.SetData(row, 1, row % 2 == 0);
        m_table.SetData(row, 2, QColor::fromHsv(row * 50, 200, 230));
        m_table.SetData(row, 3, QVariant::fromValue(material));
        m_table.SetData(row, 4, row * 12.5);
    }
    m_table.SetBold(0, 4, true);
    m_table.InsertRow(-1);
    for (int column = 1; column < 5; ++column) {
        m_table.GetItem(6, column);
    }
    m_table.EndReset();
    // Hides rows 2 and 3, the children of row 1, so the pictures show a closed branch as well as
    // open ones.
    m_table.CollapseRow(1);
    m_table.SetInteractiveColumns(true);
    Show();
    const QString folder = hl::gui::test::GetTestArtifactsFolder();
    EXPECT_TRUE(m_table.grab().save(folder + QStringLiteral("/table-widget.png")));

    const int width = m_table.GetColumnsWidth(0, 4);
    const int height = m_table.GetRowsHeight(0, m_table.GetRowCount() - 1);
    QImage image(2 * width, 2 * height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the check at the end takes anything not white as
    // drawn.
    image.fill(Qt::white);
    // Dots per inch become dots per metre by dividing by 0.0254, written in whole numbers: at 96
    // dpi, 2 * 96 * 10000 / 254 = 7559. The density is doubled like the size, so the picture keeps
    // the physical size of the table.
    image.setDotsPerMeterX(2 * m_table.logicalDpiX() * 10000 / 254);
    image.setDotsPerMeterY(2 * m_table.logicalDpiY() * 10000 / 254);
    m_table.RenderTo(&image);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/table-render-2x.png")));
    // The grid reaches the right part of the doubled picture.
    bool drawnRight = false;
    for (int y = 0; y < image.height() && !drawnRight; ++y) {
        // Looks down one line at three quarters of the width. Drawn without scaling, the table
        // would end at half the width and this line would stay white.
        drawnRight = image.pixelColor(image.width() * 3 / 4, y) != QColor(Qt::white);
    }
    EXPECT_TRUE(drawnRight);
}

} // namespace
