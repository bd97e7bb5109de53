/*
 * Tests how a graphical view with a grid beside a scene keeps the two in step and routes user
 * actions between them. A view subclass fills the grid with known rows and overrides the view's
 * hooks to record their arguments, so a test drives the real view, the grid or the scene widget
 * and then reads the recorded lists. The fixture builds, shows and updates one such view for each
 * test, so every test starts from a filled grid of forty rows. Application settings are shared
 * beyond the fixture, so a test that changes them must put them back.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/NumberText.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableExcelExport.h"

#include "presentation/GanttViewSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <utility>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;

// A Gantt-like view whose grid holds forty rows of three columns and that
// records what reaches its grid hooks.
class GridTestView : public test::SampleGraphicalView {
public:
    GridTestView(hl::gui::DocumentViewManager& manager, int features)
        : SampleGraphicalView(manager, hl::presentation::GanttViewSettings::ClassId(), features)
    {
        if (features & SceneFeature) {
            // The axis above the scene gives the grid's header its height.
            SetHorizontalAxis(new hl::gui::CalendarAxis(this));
        }
    }

    void UpdateGridHeaders() override { GetGrid()->SetHorizontalHeaderLabels({"Name", "Value", "Note"}); }
    void UpdateGridContents() override
    {
        Table& grid = *GetGrid();
        grid.BeginReset();
        grid.SetColumnCount(3);
        // Only column 0 is filled here. Column 1 stays free for the statistics test, which writes
        // its own values there.
        for (int row = 0; row < rows; ++row) {
            grid.SetData(row, 0, QStringLiteral("Row %1").arg(row));
        }
        grid.EndReset();
    }
    // A bar in the band of each row: the scene's y is the row position.
    void UpdateScene(QGraphicsScene& scene) override { test::AddSampleRowBars(scene, GetGrid()); }
    // Records the call without passing it to the base class, so the list holds just what the view
    // forwarded to its grid.
    void SetGridBold(bool bold) override { gridBold.push_back(bold); }
    void MoveGridColumn(int oldIndex, int newIndex) override { columnMoves.emplace_back(oldIndex, newIndex); }
    // Stands in for the file dialog: the proposal is kept for checking and the preset answer is
    // returned at once, so no test waits for a user.
    QString AskExportFileName(const QString& proposed) override
    {
        proposedName = proposed;
        return answer;
    }
    void OpenExportedFile(const QString& fileName) override { opened.push_back(fileName); }

    // Read when the grid contents are rebuilt, so a change takes effect only after the next
    // Update().
    int rows = 40;
    std::vector<bool> gridBold;
    std::vector<std::pair<int, int>> columnMoves;
    QString answer;
    QString proposedName;
    std::vector<QString> opened;
};

class GraphicalViewGridTest : public ::testing::Test {
protected:
    GraphicalViewGridTest()
        : m_view(m_manager, GraphicalView::SceneFeature | GraphicalView::GridFeature)
    {
        m_view.resize(700, 400);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.Update();
    }
    // Runs before the fixture's members are destroyed, so the view and its manager still exist at
    // this point.
    void TearDown() override { test::RemoveTestContexts(); }

    GraphicalView::Table& Grid() { return *m_view.GetGrid(); }

    // Delivers a focus-in event straight to the widget, so the tests don't depend on the window
    // system making the window active. sendEvent returns after delivery, which is why the event
    // can live on the stack.
    void Focus(QWidget* widget)
    {
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(widget, &focus);
    }

    // Must stay the first member: members are initialised in declaration order, and the
    // application has to exist before the view, a widget, is constructed. The comma expression
    // makes the call and then yields true.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    GridTestView m_view;
};

TEST_F(GraphicalViewGridTest, ScrollingTheGridMovesTheSceneByTheRowsHeight)
{
    ASSERT_EQ(Grid().GetRowCount(), 40);
    hl::gui::SceneWidget& scene = *m_view.GetSceneWidget();
    const QRectF before = scene.GetViewRect();
    EXPECT_EQ(before.top(), 0.0);
    Grid().verticalScrollBar()->setValue(Grid().verticalScrollBar()->value() + 2);
    // The scroll starts at the top, so rows 0 and 1 are the ones that leave the visible part. With
    // rows 20 high, the scene's top would have to move from 0 to 40.
    const int twoRows = Grid().rowHeight(0) + Grid().rowHeight(1);
    const QRectF after = scene.GetViewRect();
    EXPECT_NEAR(after.top(), before.top() + twoRows, 1e-9);
    EXPECT_NEAR(after.left(), before.left(), 1e-9);
    EXPECT_NEAR(after.width(), before.width(), 1e-9) << "the horizontal zoom stays";
    test::SaveScreenshot(m_view, QStringLiteral("grid-rows-aligned-with-scene"));
}

// One wheel event and its expected effect. When gridScrolls is false the scene's zoom must change
// instead, so each case checks both that one thing happens and that the other doesn't.
struct WheelCase {
    const char* name;
    bool inverted;
    Qt::KeyboardModifiers modifiers;
    bool gridScrolls;
};

TEST_F(GraphicalViewGridTest, APlainWheelScrollsTheGridUnlessTheZoomModifierIsInverted)
{
    const std::vector<WheelCase> cases = {
        {"plain wheel scrolls", false, Qt::NoModifier, true},
        {"Control zooms", false, Qt::ControlModifier, false},
        {"inverted: plain wheel zooms", true, Qt::NoModifier, false},
        {"inverted: Control scrolls", true, Qt::ControlModifier, true},
    };
    hl::gui::SceneWidget& scene = *m_view.GetSceneWidget();
    // The setting outlives this test, so it is saved here and restored after the loop. The checks
    // inside are EXPECT, which don't return early, so the restoring line is still reached after a
    // failure.
    const bool saved = hl::gui::GetApplicationSettings().invertZoomModifier;
    for (const WheelCase& wheelCase : cases) {
        hl::gui::GetApplicationSettings().invertZoomModifier = wheelCase.inverted;
        // Starts away from the top: the event's delta of +120 scrolls upwards, and at position 0
        // the value could not change.
        Grid().verticalScrollBar()->setValue(10);
        m_view.DefaultZoom();
        const int scroll = Grid().verticalScrollBar()->value();
        const double width = scene.GetViewRect().width();
        const QPoint centre = scene.rect().center();
        QWheelEvent wheel(QPointF(centre), QPointF(scene.mapToGlobal(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
            wheelCase.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&scene, &wheel);
        EXPECT_EQ(Grid().verticalScrollBar()->value() != scroll, wheelCase.gridScrolls) << wheelCase.name;
        EXPECT_EQ(scene.GetViewRect().width() != width, !wheelCase.gridScrolls) << wheelCase.name;
    }
    hl::gui::GetApplicationSettings().invertZoomModifier = saved;
}

TEST_F(GraphicalViewGridTest, AShortGridGivesADefaultRectAsHighAsTheVisibleGrid)
{
    m_view.rows = 2;
    m_view.Update();
    const QRectF rect = m_view.GetDefaultViewRect();
    // The height left for rows: a grid 380 high with a scroll bar of 15 and a header of 25 gives
    // 340. Two rows need less than that, so the default rect takes the visible height rather than
    // the rows' height.
    const int visible = Grid().height() - Grid().horizontalScrollBar()->height() - Grid().horizontalHeader()->height();
    EXPECT_EQ(rect.height(), visible);
}

TEST_F(GraphicalViewGridTest, BoldGoesToTheGridOnlyWhileItHasTheKeyboard)
{
    Focus(&Grid());
    EXPECT_TRUE(m_view.IsGridActive());
    m_view.SetFontBold(true);
    EXPECT_EQ(m_view.gridBold, std::vector<bool> {true});
    Focus(m_view.GetSceneWidget());
    EXPECT_FALSE(m_view.IsGridActive());
    // Uses the opposite value, so a call that wrongly reached the grid would turn the list into
    // {true, false}.
    m_view.SetFontBold(false);
    EXPECT_EQ(m_view.gridBold, std::vector<bool> {true}) << "the scene's objects get it instead";
}

struct StatisticsCase {
    const char* name;
    std::vector<QVariant> values;
    bool expectText;
};

TEST_F(GraphicalViewGridTest, SelectedCellsGiveAverageCountAndSum)
{
    const QLocale locale;
    // Expected for the values 1, 2 and "x": the text counts as a cell but not as a number, so the
    // count is 3, the sum 3 and the average 3 / 2 = 1.5. The numbers are formatted with the locale
    // to match the view's text on any machine.
    const QString full = QStringLiteral("Average: %1\tCount: 3\tSum: %2")
                             .arg(hl::gui::ToString(1.5, locale), hl::gui::ToString(3.0, locale));
    // All cases with text share the one expected string, so a new case with other numbers needs
    // its own. Text is expected neither for a single cell nor for several selected cells that are
    // all empty.
    const std::vector<StatisticsCase> cases = {
        {"numbers and a text", {1, 2, QStringLiteral("x")}, true},
        {"one cell", {5}, false},
        {"only empty cells", {QVariant(), QVariant(), QVariant()}, false},
    };
    for (const StatisticsCase& statisticsCase : cases) {
        // Selection and values are both reset, as leftovers from the first case would otherwise
        // turn the single cell of the second into a selection of three.
        Grid().clearSelection();
        for (int row = 0; row < 3; ++row) {
            Grid().SetData(row, 1, QVariant());
        }
        for (std::size_t index = 0; index < statisticsCase.values.size(); ++index) {
            const int row = static_cast<int>(index);
            Grid().SetData(row, 1, statisticsCase.values[index]);
            // Selections add up over the loop; the expected count of 3 depends on it.
            Grid().Select(row, 1, row, 1);
        }
        const QString text = m_view.MakeGridStatisticsText();
        if (statisticsCase.expectText) {
            EXPECT_EQ(text, full) << statisticsCase.name;
        } else {
            EXPECT_TRUE(text.isEmpty()) << statisticsCase.name << ": " << text.toStdString();
        }
    }
}

TEST_F(GraphicalViewGridTest, MovingAColumnHeaderReachesTheView)
{
    Grid().horizontalHeader()->setSectionsMovable(true);
    Grid().horizontalHeader()->moveSection(0, 2);
    // Compares the whole list, so a move reported twice fails as well as one with wrong positions.
    EXPECT_EQ(m_view.columnMoves, (std::vector<std::pair<int, int>> {{0, 2}}));
}

TEST_F(GraphicalViewGridTest, TheExportWritesACopyTakenBeforeAndACancelWritesNothing)
{
    QTemporaryDir folder;
    // No answer has been set yet, so this call plays the cancelled dialog: a name is still
    // proposed, but no file is opened. It must come before the answer is set, since that stays in
    // place for later calls.
    m_view.ExportToExcel();
    EXPECT_TRUE(m_view.proposedName.endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(m_view.opened.empty());

    m_view.answer = folder.filePath(QStringLiteral("grid.xlsx"));
    m_view.ExportToExcel();
    EXPECT_TRUE(QFileInfo::exists(m_view.answer));
    EXPECT_EQ(m_view.opened, std::vector<QString> {m_view.answer});

    // The copy does not change with the grid.
    const hl::gui::ExcelTableSource copy = Grid().MakeExcelSnapshot();
    Grid().Clear();
    EXPECT_EQ(copy.rowCount, 40);
    EXPECT_EQ(copy.data(3, 0, Qt::EditRole).toString(), QStringLiteral("Row 3"));
    // Row -1 addresses the header in the snapshot, so column 1 gives its label "Value".
    EXPECT_EQ(copy.data(-1, 1, Qt::DisplayRole).toString(), QStringLiteral("Value"));
}

} // namespace
