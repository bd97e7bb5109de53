/*
 * Checks the Gantt view's rows, bars, arrows and mouse input, often by comparing two ways to the
 * same picture. Layers paint bars and arrows from records, and a look-up, the mouse, a selection
 * or a rubber band turns a record into an item. BarOf and Arrows therefore change the state under
 * test, and tests that count items rebuild first and read records by index. The fixtures build on
 * one another: an open view, then linked tasks, then more kinds of bars; a separate branch draws
 * new tasks. A changed view rectangle must be followed by matching scene and grid.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "ObjectGridTestSupport.h"
#include "PictureDifference.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/ValueTypes.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/graphics/RectangleGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttTaskInputHandler.h"
#include "gui/views/GanttView.h"
#include "gui/views/GanttViewTask.h"
#include "gui/views/GanttViewTaskActual.h"

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::Task;
using hl::gui::GanttView;
using hl::gui::GanttViewTask;
using DisplayMode = hl::presentation::ViewSettings::DisplayMode;

// The helpers below work on the view in m_view, so they need it open. A test that drops the view,
// as the comparison with a fresh one does, has to open another before it calls them again.
class GanttViewTest : public test::GridViewFixture {
protected:
    void SetUp() override
    {
        // The axis settings are edited before the view opens, so they hold from its first build.
        // With the top and middle intervals off, the days are the one interval left.
        m_document.Edit(QStringLiteral("Day row"), [] {
            auto* settings = hl::gui::GetSettings()->ganttViewSettings();
            using hl::presentation::CalendarAxisInterval;
            settings->SetProperty("calendarAxisTopInterval", CalendarAxisInterval::None);
            settings->SetProperty("calendarAxisMidInterval", CalendarAxisInterval::None);
            settings->SetProperty("calendarAxisBottomInterval", CalendarAxisInterval::Day);
        });
        Open(std::make_unique<GanttView>(m_manager));
        ShowDays(Date(2024, 5, 1), 40.0);
    }
    // The cast is not checked at run time: it holds because SetUp opens a GanttView, and a test
    // that replaces m_view has to put a GanttView there again.
    GanttView& View() const { return static_cast<GanttView&>(*m_view); }
    // Changes the left and right edges alone, so the vertical part of the view stays where it is.
    // ShowDays(Date(2024, 5, 1), 40.0) adds 960 hours to 1 May and ends at 10 June.
    void ShowDays(const Date& from, double days)
    {
        const double x0 = View().GetCoordinateAtDate(from);
        const double x1 = View().GetCoordinateAtDate(from + TimeDuration::FromHours(24.0 * days));
        hl::gui::SceneWidget& widget = *View().GetSceneWidget();
        QRectF rect = widget.GetViewRect();
        rect.setLeft(x0);
        rect.setRight(x1);
        widget.SetViewRect(rect);
        View().SynchronizeSceneWithGrid();
        QCoreApplication::processEvents();
    }
    // Takes the view rectangle before the rebuild and puts it back after it, so that pictures and
    // pixel positions from before and after can be compared. The order matters: the scene is
    // matched with the grid once the rectangle is back, and the pending events run last.
    void Rebuild2()
    {
        const QRectF rect = View().GetSceneWidget()->GetViewRect();
        Rebuild();
        View().GetSceneWidget()->SetViewRect(rect);
        View().SynchronizeSceneWithGrid();
        QCoreApplication::processEvents();
    }
    void SetView(const char* property, const std::any& value)
    {
        Edit(QStringLiteral("View setting"),
            [&] { hl::gui::GetSettings()->ganttViewSettings()->SetProperty(property, value); });
    }
    // Makes the task under the given parent, or under the project's root task when there is none,
    // in a single edit. An invalid date leaves its property untouched, so {} for one end gives a
    // task with partial timing, and {} for both is used for summaries and for tasks with a
    // duration alone.
    Task* AddTimedTask(const std::string& name, const Date& start, const Date& finish, Task* parent = nullptr)
    {
        // The pointer is set inside the lambda and returned right after, so this relies on Edit
        // running the lambda before it comes back.
        Task* task = nullptr;
        Edit(QStringLiteral("Add task"), [&] {
            task = hl::serialization::Create<Task>(parent ? *parent : *Project().rootTask());
            task->SetName(name);
            if (start.IsValid()) {
                task->SetProperty("startTime", start);
            }
            if (finish.IsValid()) {
                task->SetProperty("finishTime", finish);
            }
        });
        return task;
    }
    // The task's bar as its item, made where the bar layer paints it.
    GanttViewTask* BarOf(const Task& task) const { return View().FindBar(task); }
    // Walks the scene's items and gives null when no dependency layer is among them. Tests call it
    // again after a rebuild instead of keeping the old pointer, because the rebuild may have put
    // another layer into the scene.
    hl::gui::DependencyLayerItem* Layer() const
    {
        for (QGraphicsItem* item : m_view->GetScene().items()) {
            if (auto* layer = dynamic_cast<hl::gui::DependencyLayerItem*>(item)) {
                return layer;
            }
        }
        return nullptr;
    }
    // Every arrow as its own item: the layer makes them all, as for a
    // rubber band over the whole plan.
    std::vector<hl::gui::DependencyGraphicsItem*> Arrows() const
    {
        if (hl::gui::DependencyLayerItem* layer = Layer()) {
            // The rectangle runs from -1e9 to 1e9 both ways, far past the dates and rows of these
            // plans. The items have to be made before the loop below, which finds arrows by their
            // item class and would not see those the layer paints itself.
            layer->RealizeAt(QRectF(-1e9, -1e9, 2e9, 2e9));
        }
        std::vector<hl::gui::DependencyGraphicsItem*> arrows;
        for (QGraphicsItem* item : m_view->GetScene().items()) {
            if (auto* arrow = dynamic_cast<hl::gui::DependencyGraphicsItem*>(item)) {
                arrows.push_back(arrow);
            }
        }
        return arrows;
    }
    // The upper edge of the row in scene units: the heights of the rows above.
    int RowTop(int row) const
    {
        // Hidden rows add nothing. With rows of 20, hidden and 30 above it, row 3 starts at 50.
        // Row 0 gives 0, and so does -1, the answer of RowOf for a task without a row, so callers
        // look at RowOf first where a row may be missing.
        int top = 0;
        for (int above = 0; above < row; ++above) {
            top += Grid().isRowHidden(above) ? 0 : Grid().rowHeight(above);
        }
        return top;
    }
    // Maps scene units to widget pixels. It depends on the view rectangle, so it is read at the
    // moment of use and not kept over a scroll, a zoom or ShowDays.
    QTransform Transform() const { return View().GetSceneWidget()->GetTransform(); }

    // What a view shows: its rows, the cells of each role that draws them,
    // and the bars with their texts.
    struct ViewState {
        // The row's object, its height, whether it is hidden, and the grid's value for column -1.
        std::vector<std::tuple<const hl::domain::Object*, int, bool, QVariant>> rows;
        // The display, font, foreground, background and number values, then the item flags and the
        // text the delegate makes of the display value. The comparison of two states unpacks the
        // tuple by position, so both places have to change together.
        std::vector<std::tuple<QVariant, QVariant, QVariant, QVariant, QVariant, int, QString>> cells;
        // Keyed by the object, so a bar meets the bar of the same task whatever the order of the
        // items in the scene. The keys are comparable between two views because both show the same
        // document.
        std::map<const hl::domain::Object*, std::tuple<QRectF, QRectF, int, QString, QString>> bars;
        int items = 0;
    };
    ViewState Capture() const
    {
        ViewState state;
        const auto& grid = Grid();
        const QAbstractItemModel& model = *grid.model();
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            state.rows.emplace_back(m_view->GetRowObject(row), grid.rowHeight(row), grid.isRowHidden(row),
                grid.GetData(row, -1));
            // Cells are appended row by row, so cell i belongs to row i / columns and column i %
            // columns. The comparison of two states relies on this order for its messages: with 5
            // columns, cell 12 is row 2, column 2.
            for (int column = 0; column < grid.GetColumnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                const auto* delegate = qobject_cast<const QStyledItemDelegate*>(grid.itemDelegate(index));
                state.cells.emplace_back(index.data(Qt::DisplayRole), index.data(Qt::FontRole),
                    index.data(Qt::ForegroundRole), index.data(Qt::BackgroundRole),
                    index.data(hl::gui::ObjectGridView::NumberRole), static_cast<int>(model.flags(index)),
                    delegate ? delegate->displayText(index.data(), QLocale()) : QString());
            }
        }
        // Every bar as its item, as a look-up of each makes it.
        if (hl::gui::GanttBarLayerItem* layer = View().GetBarLayer()) {
            layer->RealizeAll();
        }
        for (const auto& [object, items] : m_view->GetObjectItems()) {
            for (QGraphicsItem* item : items) {
                if (const auto* bar = dynamic_cast<const GanttViewTask*>(item)) {
                    state.bars[object] = {bar->GetBarRect(), bar->GetRect(), bar->GetBarShape(), bar->GetLeftText(),
                        bar->GetRightText()};
                }
            }
        }
        // Counted after the bars were made, so that the number does not depend on which bars a
        // test had looked up before. It also shows leftovers in the scene that are not bars.
        state.items = static_cast<int>(m_view->GetScene().items().size());
        return state;
    }
};

TEST_F(GanttViewTest, BarsLineUpWithTheirRowsInTheirShapes)
{
    Task* summary = AddTimedTask("Summary", {}, {});
    Task* child = AddTimedTask("Child", Date(2024, 5, 7, 7), Date(2024, 5, 9, 15), summary);
    // Start and finish are the same moment, so the task has no length and the width of its shape
    // cannot come from its dates.
    Task* milestone = AddTimedTask("Milestone", Date(2024, 5, 14, 7), Date(2024, 5, 14, 7));
    Edit(QStringLiteral("Milestone"), [&] { milestone->SetProperty("milestone", true); });
    Edit(QStringLiteral("Baseline"), [&] {
        child->SetProperty("baselineStart", Date(2024, 5, 6, 7));
        child->SetProperty("baselineFinish", Date(2024, 5, 10, 15));
    });
    SetObjectInt(Fill(), QStringLiteral("emptyRows"), 2);
    ShowDays(Date(2024, 5, 1), 40.0);
    for (Task* task : {&Cut(), &Fill(), summary, child, milestone}) {
        GanttViewTask* bar = BarOf(*task);
        ASSERT_NE(bar, nullptr) << task->name();
        const int row = RowOf(*task);
        EXPECT_EQ(bar->GetBarRect().height(), 8.0);
        // The bar is 8 units high and sits in the middle of its row, rounded down to a whole unit.
        // In a row 21 high that is floor(10.5 - 4) = 6 units below the row's top.
        EXPECT_EQ(bar->GetBarRect().top(), RowTop(row) + std::floor(Grid().rowHeight(row) * 0.5 - 4)) << task->name();
        EXPECT_EQ(bar->GetLeftText(), Grid().model()->headerData(row, Qt::Vertical).toString());
    }
    EXPECT_EQ(BarOf(*summary)->GetBarShape(), GanttViewTask::Summary);
    EXPECT_EQ(BarOf(*child)->GetBarShape(), GanttViewTask::Bar);
    EXPECT_EQ(BarOf(*milestone)->GetBarShape(), GanttViewTask::Milestone);
    EXPECT_FALSE(BarOf(*child)->GetBaselinePath().isEmpty());
    // The blank rows leave an empty band: nothing drawn there.
    const int fillRow = RowOf(Fill());
    // Covers the two rows above the fill, which come from the value 2 for emptyRows, from April on
    // and 1e9 units to the right.
    const QRectF band(View().GetCoordinateAtDate(Date(2024, 4, 1)), RowTop(fillRow - 2), 1e9, RowTop(fillRow) - RowTop(fillRow - 2));
    // The loop above has made items of all five bars, so one that lay in this band would be found
    // here.
    for (QGraphicsItem* item : m_view->GetScene().items(band)) {
        EXPECT_EQ(dynamic_cast<GanttViewTask*>(item), nullptr);
    }
    // The milestone of no length is a hexagon one and a half times as wide as high.
    const QRectF hexagon = Transform().map(BarOf(*milestone)->GetOutlinePath()).boundingRect();
    EXPECT_NEAR(hexagon.width(), 12.0, 0.6);
    EXPECT_NEAR(hexagon.height(), 8.0, 0.6);
    test::SaveScreenshot(*m_view, QStringLiteral("gantt-view-bars"));
}

TEST_F(GanttViewTest, PartialTimingDrawsBracketsOrAFadingBar)
{
    Task* start = AddTimedTask("Start only", Date(2024, 5, 8, 7), {});
    Task* finish = AddTimedTask("Finish only", {}, Date(2024, 5, 10, 15));
    Task* duration = AddTimedTask("Duration only", {}, {});
    Edit(QStringLiteral("Duration"), [&] { duration->SetProperty("duration", TimeDuration::FromHours(16.0)); });
    ShowDays(Date(2024, 5, 1), 40.0);
    ASSERT_NE(BarOf(*start), nullptr);
    EXPECT_EQ(BarOf(*start)->GetTiming(), hl::gui::TaskItem::START);
    // A task with a start alone has a bar of no length in the scene. Its pixel rectangle is
    // widened to half the height of 8, so that there is something to see and to hit.
    EXPECT_EQ(BarOf(*start)->GetBarPixelRect().width(), 4) << "a bar of no length is half its height wide";
    EXPECT_EQ(BarOf(*finish)->GetTiming(), hl::gui::TaskItem::FINISH);
    EXPECT_EQ(BarOf(*finish)->GetBarRect().left(), View().GetCoordinateAtDate(Date(2024, 5, 10, 15)));
    ASSERT_NE(BarOf(*duration), nullptr);
    // The duration kind is for a task that has neither date. If the edit has given the task a
    // start or a finish, these expectations do not apply and are left out.
    if (!duration->startTime().IsValid() && !duration->finishTime().IsValid()) {
        EXPECT_EQ(BarOf(*duration)->GetTiming(), hl::gui::TaskItem::DURATION);
        EXPECT_EQ(BarOf(*duration)->GetBarRect().left(), View().GetCoordinateAtDate(Project().startTime()))
            << "fades both ways from the project start";
        EXPECT_GT(BarOf(*duration)->GetBarRect().width(), 0.0);
    }
    test::SaveScreenshot(*m_view, QStringLiteral("gantt-view-partial-timing"));
}

TEST_F(GanttViewTest, CompletionIsTheShareOfWorkDone)
{
    // Two work days, Monday and Tuesday 07:00 to 15:00: 40 % of the work is
    // done at Monday 13:24, a fifth of the span.
    Task* task = AddTimedTask("Task", Date(2024, 5, 6, 7), Date(2024, 5, 7, 15));
    Edit(QStringLiteral("Completion"), [&] { task->SetProperty("completion", 0.4); });
    ASSERT_TRUE(task->duration().IsValid());
    ASSERT_EQ(task->duration(), TimeDuration::FromHours(16.0));
    // The span from Monday 07:00 to Tuesday 15:00 is 32 hours, the work in it 16. Forty per cent
    // of the work is 6.4 hours, which ends on Monday at 13:24, and 6.4 / 32 = 0.2. The night
    // between the days is why this is not 0.4.
    EXPECT_NEAR(hl::gui::GetGanttCompletion(*task), 0.2, 1e-9);
    SetView("displayMode", DisplayMode::PLAN_AND_ACTUALS);
    ShowDays(Date(2024, 5, 5), 4.0);
    GanttViewTask* bar = BarOf(*task);
    ASSERT_NE(bar, nullptr);
    // The share is taken of the bar's pixel width less one and cut to a whole number: a bar 101
    // pixels wide gives 0.2 * 100 = 20. The same cast is repeated here so that the comparison can
    // be exact.
    EXPECT_EQ(bar->GetCompletionWidth(), static_cast<int>(0.2 * (bar->GetBarPixelRect().width() - 1)));
    test::SaveScreenshot(*m_view, QStringLiteral("gantt-view-completion"));

    // Start and finish at one moment with a valid duration: the plain share,
    // never a division by zero.
    Task* instant = AddTimedTask("Instant", Date(2024, 5, 6, 9), Date(2024, 5, 6, 9));
    Edit(QStringLiteral("Completion"), [&] { instant->SetProperty("completion", 0.5); });
    ASSERT_TRUE(instant->duration().IsValid());
    // The span is zero here, and a share of it would be 0 / 0, which is NaN for doubles. The
    // completion of 0.5 has to come back as it is.
    const double share = hl::gui::GetGanttCompletion(*instant);
    EXPECT_FALSE(std::isnan(share));
    EXPECT_NEAR(share, 0.5, 1e-9);
}

TEST_F(GanttViewTest, ActualPartWithOnlyAStartFadesOver50Pixels)
{
    Task* task = AddTimedTask("Task", Date(2024, 5, 6, 7), Date(2024, 5, 10, 15));
    // With an actual start and no actual finish there is no second date to take a width from, so
    // the actual part has a width in pixels.
    Edit(QStringLiteral("Actual"), [&] { task->SetProperty("actualStartTime", Date(2024, 5, 7, 7)); });
    SetView("displayMode", DisplayMode::PLAN_AND_ACTUALS);
    ShowDays(Date(2024, 5, 1), 20.0);
    GanttViewTask* bar = BarOf(*task);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetActual(), nullptr);
    EXPECT_NEAR(bar->GetActual()->GetPixelRect().width(), 50.0, 1e-6);
    // The left edge still comes from the date, mapped through the current transform.
    EXPECT_NEAR(bar->GetActual()->GetPixelRect().left(), Transform().map(QPointF(View().GetCoordinateAtDate(Date(2024, 5, 7, 7)), 0)).x(), 1e-6);
}

TEST_F(GanttViewTest, LeftTextEndsTenPixelsBeforeTheBar)
{
    GanttViewTask* bar = BarOf(Fill());
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->GetLeftText().isEmpty());
    // The text has to be measured in the font made for this object; in another font the width and
    // the gap expected below would not agree.
    const QFontMetrics metrics(hl::gui::MakeObjectFont(Fill()));
    // For a text 40 pixels wide and a bar that starts at 200, the text starts at 200 - 10 - 40 =
    // 150.
    EXPECT_EQ(bar->GetLeftTextX() + metrics.boundingRect(bar->GetLeftText()).width() + 10, bar->GetBarPixelRect().left());
    // QRect::right is left + width - 1, the last pixel inside the bar, so the ten pixels on this
    // side are counted from there.
    EXPECT_EQ(bar->GetRightTextX(), bar->GetBarPixelRect().right() + 10);
}

TEST_F(GanttViewTest, FinishToStartArrowToAnEarlierSuccessor)
{
    Task* first = AddTimedTask("First", Date(2024, 5, 13, 7), Date(2024, 5, 17, 15));
    Task* second = AddTimedTask("Second", Date(2024, 5, 8, 7), Date(2024, 5, 10, 15));
    Edit(QStringLiteral("Link"), [&] {
        hl::serialization::Create<hl::domain::Dependency>(
            *first, *second, hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
    });
    ShowDays(Date(2024, 5, 1), 20.0);
    GanttViewTask* a = BarOf(*first);
    GanttViewTask* b = BarOf(*second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_LT(b->GetBarRect().left(), a->GetBarRect().right()) << "the successor starts before the predecessor ends";
    ASSERT_EQ(Arrows().size(), 1U);
    // The expected points are built from rectangles rounded to whole pixels, and the comparison
    // below is exact, so the rounding has to come before the sums.
    const QRect pa = Transform().mapRect(a->GetBarRect()).toRect();
    const QRect pb = Transform().mapRect(b->GetBarRect()).toRect();
    const std::vector<QPointF> line =
        a->MakeDependencyLine(Transform(), b, hl::domain::DependencyType::FinishStart, hl::domain::DependencyHardness::Soft);
    // Left plus width is one more than QRect::right, so the line starts just outside the bar.
    const int re = pa.left() + pa.width();
    const int cy = pa.top() + pa.height() / 2;
    const int o = pa.top() + pa.height() + 3;
    const int e = pb.left() - 1;
    // The line goes 4 pixels out of the predecessor, down to 3 pixels below it, back to 8 pixels
    // before the end point, down to the successor's middle and in, stopping a pixel short of its
    // left edge. With the bars at left 300, top 50, 100 by 8, and at left 150, top 74, height 8,
    // the points are (400, 54), (404, 54), (404, 61), (141, 61), (141, 78) and (149, 78).
    const std::vector<QPointF> expected = {QPointF(re, cy), QPointF(re + 4, cy), QPointF(re + 4, o), QPointF(e - 8, o),
        QPointF(e - 8, pb.top() + pb.height() / 2), QPointF(e, pb.top() + pb.height() / 2)};
    EXPECT_EQ(line, expected);
}

TEST_F(GanttViewTest, BarsAndArrowsScrolledByTheWheelLieWhereARebuildPutsThem)
{
    Task* first = AddTimedTask("First", Date(2024, 5, 6, 7), Date(2024, 5, 9, 11));
    Task* second = AddTimedTask("Second", Date(2024, 5, 13, 9), Date(2024, 5, 17, 15));
    Edit(QStringLiteral("Link"), [&] {
        hl::serialization::Create<hl::domain::Dependency>(
            *first, *second, hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
    });
    ShowDays(Date(2024, 5, 1), 23.0);
    hl::gui::SceneWidget& widget = *View().GetSceneWidget();
    // The pixels of the bars and the arrow as painted: after wheel steps
    // that pass them by, and after a rebuild at the same view.
    const auto capture = [&] {
        std::vector<QRect> pixels;
        std::vector<QPainterPath> paths;
        for (const Task* task : {first, second}) {
            const GanttViewTask* bar = BarOf(*task);
            pixels.push_back(bar->GetBarPixelRect());
            paths.push_back(Transform().map(bar->GetOutlinePath()));
        }
        const std::vector<hl::gui::DependencyGraphicsItem*> arrows = Arrows();
        // With any other number of arrows an empty path goes in, and the check for empty paths
        // below reports it; front is not called on an empty list.
        paths.push_back(arrows.size() == 1 ? arrows.front()->GetLinePath() : QPainterPath());
        return std::make_pair(pixels, paths);
    };
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QRectF before = widget.GetViewRect();
    // Two steps one way and one back leave the view a step away from where it began. The bars have
    // then been moved several times, in both directions, before their place is compared.
    for (const int delta : {-120, -120, 120}) {
        test::SendWheel(widget, delta, at, Qt::ShiftModifier);
    }
    QCoreApplication::processEvents();
    ASSERT_NE(widget.GetViewRect().left(), before.left()) << "the wheel scrolled along the dates";
    const auto scrolled = capture();
    // The scrolled state has to be captured before this call, because the rebuild lays out the
    // bars and arrows anew.
    Rebuild2();
    const auto rebuilt = capture();
    EXPECT_EQ(scrolled.first, rebuilt.first);
    ASSERT_EQ(scrolled.second.size(), rebuilt.second.size());
    for (std::size_t index = 0; index < scrolled.second.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(rebuilt.second[index].isEmpty());
        // The rectangles are compared for equality, with no tolerance: scrolled pixels and rebuilt
        // ones must be the same and not merely close.
        EXPECT_EQ(scrolled.second[index].boundingRect(), rebuilt.second[index].boundingRect());
    }
}

// Zoom steps with Ctrl+wheel about points off the middle, and wheel steps
// along the dates after them: each picture, and the pixels of each bar, are
// those of a view opened at that view rectangle.
TEST_F(GanttViewTest, ZoomStepsPaintWhatAViewOpenedAtThatZoomPaints)
{
    std::vector<Task*> tasks;
    for (int index = 0; index < 6; ++index) {
        // The tasks start three days apart: index 0 runs from 6 to 8 May and index 5 from 21 to 23
        // May, inside the thirty days shown from 1 May.
        tasks.push_back(AddTimedTask("Step " + std::to_string(index), Date(2024, 5, 6 + 3 * index, 7),
            Date(2024, 5, 8 + 3 * index, 15)));
    }
    Edit(QStringLiteral("Links"), [&] {
        for (std::size_t index = 1; index < tasks.size(); ++index) {
            hl::serialization::Create<hl::domain::Dependency>(*tasks[index - 1], *tasks[index],
                hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
        }
    });
    ShowDays(Date(2024, 5, 1), 30.0);
    hl::gui::SceneWidget& widget = *View().GetSceneWidget();
    const QPointF left(widget.width() * 0.3, widget.height() * 0.25);
    const QPointF right(widget.width() * 0.7, widget.height() * 0.6);
    const struct {
        const char* what;
        int delta;
        QPointF at;
        Qt::KeyboardModifiers modifiers;
        int times = 1;
    } steps[] = {
        {"in at the left", 120, left, Qt::ControlModifier},
        {"in again", 120, left, Qt::ControlModifier},
        {"a wheel step along the dates", -120, left, Qt::ShiftModifier},
        {"out at the right", -120, right, Qt::ControlModifier},
        {"out again", -120, right, Qt::ControlModifier},
        {"two wheel steps back", 120, right, Qt::ShiftModifier, 2},
        {"in back", 120, right, Qt::ControlModifier},
    };
    // Collects the bars that exist as items and, unlike BarOf, makes none, so the comparison does
    // not change the state the painting left.
    const auto barPixels = [](const GanttView& view) {
        std::map<const hl::domain::Object*, QRect> bars;
        for (const auto& [object, items] : view.GetObjectItems()) {
            for (QGraphicsItem* item : items) {
                if (const auto* bar = dynamic_cast<const GanttViewTask*>(item)) {
                    bars[object] = bar->GetBarPixelRect();
                }
            }
        }
        return bars;
    };
    // The picture is dropped. The call makes sure that the first step acts on a view that has been
    // painted before.
    test::RenderOnWhite(widget);
    for (const auto& step : steps) {
        for (int time = 0; time < step.times; ++time) {
            test::SendWheel(widget, step.delta, step.at, step.modifiers);
        }
        const QImage zoomed = test::RenderOnWhite(widget);
        const QRectF viewRect = widget.GetViewRect();
        // The manager is declared before the view that is made with it, so it is destroyed after
        // it. The view gets the size of the tested one, and its rectangle is set once showing and
        // updating are over, as both could change it; the assertion on the rectangle below
        // confirms that it stayed.
        hl::gui::DocumentViewManager freshManager;
        GanttView fresh(freshManager);
        fresh.resize(m_view->size());
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        fresh.Update();
        QCoreApplication::processEvents();
        fresh.GetSceneWidget()->SetViewRect(viewRect);
        QCoreApplication::processEvents();
        ASSERT_EQ(fresh.GetSceneWidget()->GetViewRect(), viewRect) << step.what;
        const QImage opened = test::RenderOnWhite(*fresh.GetSceneWidget());
        ASSERT_EQ(zoomed.size(), opened.size()) << step.what;
        const test::PictureDifference difference = test::ComparePictures(zoomed, opened);
        // Two blank pictures would show no difference either, so a least amount of painting is
        // asked for before the difference counts.
        EXPECT_GT(difference.painted, 500) << step.what;
        EXPECT_EQ(difference.visible, 0) << step.what;
        EXPECT_EQ(barPixels(View()), barPixels(fresh)) << step.what;
        // And the frame is the one the view paints without its kept picture.
        EXPECT_EQ(test::RenderOnWindowGrey(widget), test::RenderWithoutSceneLayer(widget, test::RenderOnWindowGrey))
            << step.what;
    }
}

TEST_F(GanttViewTest, ActualsModeAndCollapsedSummariesDrawLess)
{
    Task* summary = AddTimedTask("Summary", {}, {});
    Task* a = AddTimedTask("A", Date(2024, 5, 7, 7), Date(2024, 5, 8, 15), summary);
    Task* b = AddTimedTask("B", Date(2024, 5, 9, 7), Date(2024, 5, 10, 15), summary);
    Edit(QStringLiteral("Link"), [&] {
        hl::serialization::Create<hl::domain::Dependency>(
            *a, *b, hl::domain::DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
        // A gets both actual times and B none, which makes B the bar that has nothing to show in
        // the actuals mode.
        a->SetProperty("actualStartTime", Date(2024, 5, 7, 7));
        a->SetProperty("actualFinishTime", Date(2024, 5, 8, 15));
    });
    EXPECT_EQ(Arrows().size(), 1U);

    SetView("displayMode", DisplayMode::ACTUALS);
    EXPECT_NE(BarOf(*a), nullptr);
    EXPECT_EQ(BarOf(*b), nullptr) << "no actual times, no bar";
    // An arrow needs a bar at both of its ends. B has none in this mode, so the arrow goes too,
    // although the link is still in the plan.
    EXPECT_TRUE(Arrows().empty());

    SetView("displayMode", DisplayMode::PLAN);
    // Whether a summary is expanded is a property of the task itself, kept under a key the view
    // supplies, so collapsing is an ordinary edit of the document.
    Edit(QStringLiteral("Collapse"),
        [&] { summary->SetProperty<bool>(m_view->GetExpandedKey().toStdString(), false); });
    EXPECT_NE(BarOf(*summary), nullptr);
    EXPECT_EQ(BarOf(*a), nullptr);
    EXPECT_EQ(BarOf(*b), nullptr);
    EXPECT_TRUE(Arrows().empty());
}

TEST_F(GanttViewTest, TasksOutsideTheActiveLocationHaveNoRowAndNoBar)
{
    // The value travels in a std::any, which gives back exactly the type that was put in, so the
    // pointer is cast to the base class before it is stored.
    SetView("activeLocation", static_cast<hl::domain::Object*>(m_document.GetSample().sectionA));
    ASSERT_NE(RowOf(Cut()), -1) << "the cut lies on Section A";
    EXPECT_NE(BarOf(Cut()), nullptr);
    EXPECT_EQ(RowOf(Fill()), -1) << "the fill lies on Section B";
    EXPECT_EQ(BarOf(Fill()), nullptr);
}

TEST_F(GanttViewTest, PastedTasksLoseTheirRowPositions)
{
    // A row position is set first, so that the check below sees it replaced and does not pass on a
    // value that was there from the start.
    SetObjectInt(Fill(), QStringLiteral("row"), 0);
    // The call writes to the pasted tasks, so it has to run inside a document edit.
    m_document.Edit(QStringLiteral("Paste"), [&] { m_view->OnObjectsPasted({&Fill()}); });
    EXPECT_EQ(GetObjectInt(Fill(), QStringLiteral("row")), -1000);
}

TEST_F(GanttViewTest, DefaultViewSpansTheProjectWithMarginsAndAllRows)
{
    const QRectF rect = View().GetDefaultViewRect();
    EXPECT_EQ(rect.top(), 0.0);
    EXPECT_GE(rect.bottom(), Grid().verticalHeader()->length());
    Date start = Project().startTime();
    Date finish = Project().finishTime();
    const Task& root = *Project().rootTask();
    // The expected span is the project's, widened by the root task's times where these reach
    // further out. An invalid time widens nothing, which is why validity is tested before the
    // comparison.
    if (root.startTime().IsValid() && root.startTime() < start) {
        start = root.startTime();
    }
    if (root.finishTime().IsValid() && root.finishTime() > finish) {
        finish = root.finishTime();
    }
    ASSERT_TRUE(start.IsValid() && finish.IsValid() && start < finish);
    const double x0 = View().GetCoordinateAtDate(start);
    const double x1 = View().GetCoordinateAtDate(finish);
    // The margin is a tenth of the span on each side: a span from 100 to 300 gives a rectangle
    // from 80 to 320. The tolerance is a millionth of the span, so it fits whatever the scale of
    // the scene's units.
    EXPECT_NEAR(rect.left(), x0 - 0.1 * (x1 - x0), 1e-6 * (x1 - x0));
    EXPECT_NEAR(rect.right(), x1 + 0.1 * (x1 - x0), 1e-6 * (x1 - x0));
}

TEST_F(GanttViewTest, AViewRebuiltAfterEditsEqualsAFreshOne)
{
    // Rebuilt again and again, the view keeps what it looked up and shared
    // from one rebuild to the next only as long as it holds: its rows,
    // cells and bars must be those of a view made now.
    Task* summary = AddTimedTask("Summary", {}, {});
    Task* child = AddTimedTask("Child", Date(2024, 5, 7, 7), Date(2024, 5, 9, 15), summary);
    Task* other = AddTimedTask("Other", Date(2024, 5, 8, 7), Date(2024, 5, 8, 7), summary);
    SetObjectInt(*other, QStringLiteral("emptyRows"), 1);
    // The formats go to a first column, to a date column and to another task in turn, with a
    // rebuild after each. Anything kept from one rebuild to the next thus has to follow several
    // different changes.
    SelectCells({RowOf(*child)}, 0);
    m_view->SetGridBold(true);
    Rebuild();
    SelectCells({RowOf(*other)}, ColumnOf(QStringLiteral("startTime")));
    m_view->SetGridForegroundColor(QColor(Qt::red));
    Rebuild();
    SelectCells({RowOf(Cut())}, 0);
    m_view->SetGridFontSize(16);
    Rebuild();
    Type(RowOf(Fill()), 0, QStringLiteral("Renamed fill"));
    Rebuild();
    // Collapsing and expanding with a rebuild in between takes the rows of Child and Other away
    // and brings them back, so in the end they have to be built again from the plan.
    m_view->Select({summary});
    m_view->Collapse();
    Rebuild();
    m_view->Select({summary});
    m_view->Expand();
    Rebuild2();

    const ViewState rebuilt = Capture();
    // The same view made anew on the same plan, over the same dates.
    const QRectF rect = View().GetSceneWidget()->GetViewRect();
    // The first state has to be complete by now, since this destroys the view with its grid and
    // scene. The view rectangle was copied for the same reason.
    m_view.reset();
    Open(std::make_unique<GanttView>(m_manager));
    View().GetSceneWidget()->SetViewRect(rect);
    View().SynchronizeSceneWithGrid();
    QCoreApplication::processEvents();
    const ViewState fresh = Capture();
    EXPECT_EQ(fresh.rows, rebuilt.rows);
    // An assertion and not an expectation, because the loop below uses one index for both lists.
    ASSERT_EQ(fresh.cells.size(), rebuilt.cells.size());
    const int columns = Grid().GetColumnCount();
    for (std::size_t i = 0; i < fresh.cells.size(); ++i) {
        const auto& [display, font, foreground, background, number, flags, text] = rebuilt.cells[i];
        const auto& [freshDisplay, freshFont, freshForeground, freshBackground, freshNumber, freshFlags, freshText] =
            fresh.cells[i];
        const std::string where = "row " + std::to_string(i / columns) + ", column " + std::to_string(i % columns);
        // The values of the grid's own types are compared by what they show.
        EXPECT_EQ(freshDisplay.userType(), display.userType()) << where;
        // Hierarchy cells are compared with their own operator. Display values of other types are
        // covered by the type check above and by the delegate's text at the end of the loop.
        if (display.userType() == qMetaTypeId<hl::gui::HierarchyItem>()) {
            EXPECT_TRUE(freshDisplay.value<hl::gui::HierarchyItem>() == display.value<hl::gui::HierarchyItem>())
                << where;
        }
        EXPECT_EQ(freshFont.value<QFont>().toString(), font.value<QFont>().toString()) << where;
        EXPECT_EQ(freshFont, font) << where;
        EXPECT_EQ(freshForeground, foreground) << where;
        EXPECT_EQ(freshBackground, background) << where;
        EXPECT_EQ(freshNumber, number) << where;
        EXPECT_EQ(freshFlags, flags) << where;
        EXPECT_EQ(freshText, text) << where;
    }
    EXPECT_EQ(fresh.bars, rebuilt.bars);
    EXPECT_EQ(fresh.items, rebuilt.items);
    // Two states without bars would be equal as well. The plan holds the sample's cut and fill and
    // the three tasks added here, so at least four bars can be asked for.
    EXPECT_GE(rebuilt.bars.size(), 4U);
}

TEST_F(GanttViewTest, LegendAndPositionText)
{
    EXPECT_EQ(m_view->MakeLegendItems().size(), 3U);
    const double x = View().GetCoordinateAtDate(Date(2024, 5, 8, 12));
    // There and back has to give the very same date, without a tolerance, so the conversion may
    // not lose anything at noon of a day.
    EXPECT_EQ(View().GetDateAtCoordinate(x), Date(2024, 5, 8, 12));
    EXPECT_FALSE(m_view->MakePositionIndicatorText(QPointF(x, 0.0)).isEmpty());
}

// A plan with a summary over two of its tasks and links of every type,
// hard and soft, that cross.
class GanttArrowLayerTest : public GanttViewTest {
protected:
    void SetUp() override
    {
        // The base has to come first: it opens the view that AddTimedTask, Edit and ShowDays work
        // with.
        GanttViewTest::SetUp();
        Task* summary = AddTimedTask("Summary", {}, {});
        a = AddTimedTask("A", Date(2024, 5, 6, 7), Date(2024, 5, 8, 15), summary);
        b = AddTimedTask("B", Date(2024, 5, 9, 7), Date(2024, 5, 13, 15), summary);
        c = AddTimedTask("C", Date(2024, 5, 7, 7), Date(2024, 5, 10, 15));
        d = AddTimedTask("D", Date(2024, 5, 14, 7), Date(2024, 5, 16, 15));
        using hl::domain::DependencyType;
        Edit(QStringLiteral("Links"), [&] {
            const auto link = [&](Task& from, Task& to, DependencyType type, bool hard) {
                links.push_back(hl::serialization::Create<hl::domain::Dependency>(
                    from, to, type, TimeDuration::FromSeconds(0), true, hard));
            };
            link(*a, *b, DependencyType::FinishStart, true);
            link(*a, *c, DependencyType::StartStart, false);
            link(*b, *d, DependencyType::FinishFinish, true);
            link(*c, *d, DependencyType::StartFinish, false);
            link(*c, *b, DependencyType::FinishStart, true);
        });
        // Twenty days from 1 May reach 21 May, so the four tasks, which end on 16 May at the
        // latest, lie inside the view with their arrows.
        ShowDays(Date(2024, 5, 1), 20.0);
    }
    hl::gui::SceneWidget& Widget() const { return *View().GetSceneWidget(); }
    // Sends the event straight to the scene widget and returns when it has been handled, so a test
    // can check the result in its next line. In a QMouseEvent the button is the one that changed
    // and the buttons are those held down afterwards: a move has no changed button, and a release
    // names the left one while the caller passes none as held.
    void SendMouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, Widget().mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Widget(), &event);
    }
    // The arrows' own items painted over the layer's in another order:
    // the arrows of one colour blend alike either way but for rounding.
    static void ExpectSamePicture(const QImage& drawn, const QImage& expected)
    {
        const test::PictureDifference difference = test::ComparePictures(drawn, expected);
        // The two checks that follow would pass on blank pictures, so something has to be painted
        // first.
        EXPECT_GT(difference.painted, 0);
        EXPECT_EQ(difference.visible, 0);
        EXPECT_LE(difference.worst, 2);
    }

    // A and B lie under the summary, C and D directly under the root task. These point to objects
    // of the document and not to items of the view, so they stay good over a rebuild.
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    Task* d = nullptr;
    // Filled in the order of the link calls in SetUp, and tests count on that order: 0 and 1 are
    // the links that start at A, 2 is the hard one from B to D. A new link belongs at the end.
    std::vector<hl::domain::Dependency*> links;
};

TEST_F(GanttArrowLayerTest, TheLayerPaintsHitsAndOutlinesAsTheArrowItemsDo)
{
    hl::gui::DependencyLayerItem* layer = Layer();
    ASSERT_NE(layer, nullptr);
    // There is a record for each link and no item yet, so the pictures taken next are the layer's
    // own painting.
    EXPECT_EQ(layer->GetRecordCount(), links.size());
    EXPECT_EQ(layer->CountRealized(), 0U);
    const QImage layered = test::RenderOnWhite(Widget());
    const QImage layeredWithoutPicture = test::RenderWithoutSceneLayer(Widget(), test::RenderOnWhite);
    EXPECT_EQ(layered, layeredWithoutPicture);

    // Each arrow as an item: the same picture, and for each a point on its
    // line with the link the topmost arrow there shows and its outlines.
    const std::vector<hl::gui::DependencyGraphicsItem*> items = Arrows();
    ASSERT_EQ(items.size(), links.size());
    EXPECT_EQ(test::RenderOnWhite(Widget()), layered);
    struct Seen {
        QPoint point;
        const hl::domain::Dependency* dependency = nullptr;
        std::vector<QPainterPath> outlines;
    };
    std::vector<Seen> seen;
    for (hl::gui::DependencyGraphicsItem* item : items) {
        Seen entry;
        // The arrow's line is in widget pixels, so the point can be used for the mouse as it is
        // and has to be mapped for a question to the scene.
        entry.point = item->GetLinePath().pointAtPercent(0.5).toPoint();
        const QPointF scenePoint = Widget().MapToScene(entry.point);
        // The arrows cross, so another one may lie over the middle of this line. The items come
        // topmost first, and the link of the first arrow met is noted, which need not be the link
        // of the item in hand.
        for (QGraphicsItem* hit : m_view->GetScene().items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
            if (auto* arrow = dynamic_cast<hl::gui::DependencyGraphicsItem*>(hit)) {
                entry.dependency = arrow->GetDependency();
                hl::gui::GetItemOutlines(*arrow, entry.outlines);
                break;
            }
        }
        ASSERT_NE(entry.dependency, nullptr) << "the line's middle lies in its outline";
        seen.push_back(entry);
    }

    // A rebuild drops the items nothing holds: the layer paints them all again.
    Rebuild2();
    // The pointer from before the rebuild is not used again; the scene is searched for the current
    // layer.
    layer = Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->CountRealized(), 0U);
    EXPECT_EQ(test::RenderOnWhite(Widget()), layered);
    // Three pixels from the corner there is no arrow. The count below shows that a miss leaves no
    // item behind.
    EXPECT_EQ(Widget().ItemAt(QPoint(3, 3)), nullptr) << "no arrow is made where none runs";
    EXPECT_EQ(layer->CountRealized(), 0U);
    for (const Seen& entry : seen) {
        auto* arrow = dynamic_cast<hl::gui::DependencyGraphicsItem*>(Widget().ItemAt(entry.point));
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetDependency(), entry.dependency);
        EXPECT_EQ(m_view->FindObject(arrow), entry.dependency);
        std::vector<QPainterPath> outlines;
        hl::gui::GetItemOutlines(*arrow, outlines);
        ASSERT_EQ(outlines.size(), entry.outlines.size());
        for (std::size_t index = 0; index < outlines.size(); ++index) {
            EXPECT_EQ(outlines[index], entry.outlines[index]);
        }
    }
    // Two of the points may have the same arrow on top, so the number of items made can be smaller
    // than the number of links.
    EXPECT_LE(layer->CountRealized(), links.size());
    ExpectSamePicture(test::RenderOnWhite(Widget()), layered);

    // A link selected elsewhere shows its arrow selected, and a rebuild
    // keeps it so.
    m_view->Select({links[2]});
    // FindRealized is asked, and not Arrows, which would make every item and so hide whether the
    // selection had made this one.
    hl::gui::DependencyGraphicsItem* selected = layer->FindRealized(*links[2]);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    Rebuild2();
    layer = Layer();
    ASSERT_NE(layer, nullptr);
    selected = layer->FindRealized(*links[2]);
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    // The rebuild dropped the arrows made under the mouse and kept the selected one alone.
    EXPECT_EQ(layer->CountRealized(), 1U);
}

TEST_F(GanttArrowLayerTest, TheMouseOverAnArrowGetsItsItemWithItsToolTip)
{
    // Where each arrow's item takes the mouse, and the tool tip it gives.
    std::vector<std::pair<QPoint, hl::domain::Dependency*>> points;
    std::vector<QString> tips;
    for (hl::gui::DependencyGraphicsItem* arrow : Arrows()) {
        const QPoint point = arrow->GetLinePath().pointAtPercent(0.5).toPoint();
        // Where another arrow lies on top, the mouse gets that one and its tool tip. Such points
        // are left out, so that each point kept stands for its own arrow.
        auto* top = dynamic_cast<hl::gui::DependencyGraphicsItem*>(Widget().ItemAt(point));
        if (top == arrow) {
            points.emplace_back(point, arrow->GetDependency());
            tips.push_back(arrow->MakeToolTipText());
        }
    }
    ASSERT_FALSE(points.empty());
    // Drops the items made above, so that the mouse has to make them. The points, links and tips
    // were copied out before; the arrow pointers are not used past this line.
    Rebuild2();
    hl::gui::DependencyLayerItem* layer = Layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->CountRealized(), 0U);
    for (std::size_t index = 0; index < points.size(); ++index) {
        // The first move ends one pixel lower, so the second one is a real change of position that
        // arrives on the line.
        SendMouse(QEvent::MouseMove, points[index].first + QPoint(0, 1), Qt::NoButton);
        SendMouse(QEvent::MouseMove, points[index].first, Qt::NoButton);
        hl::gui::DependencyGraphicsItem* arrow = layer->FindRealized(*points[index].second);
        ASSERT_NE(arrow, nullptr) << index;
        EXPECT_FALSE(tips[index].isEmpty());
        EXPECT_EQ(arrow->toolTip(), tips[index]) << index;
    }
}

TEST_F(GanttArrowLayerTest, ARubberBandSelectsTheLinksItMeets)
{
    const QRect all = Widget().rect();
    m_view->SelectObjects(all, {});
    const hl::gui::ObjectSet selection = m_view->GetSelection();
    for (const hl::domain::Dependency* link : links) {
        // The set holds pointers to non-const objects, so the const is taken off for the look-up;
        // the link is not changed.
        EXPECT_EQ(selection.count(const_cast<hl::domain::Dependency*>(link)), 1U);
    }
}

TEST_F(GanttArrowLayerTest, TheArrowsOfADraggedBarFollowItAsItems)
{
    // The two arrows from A, as their items draw them before the drag.
    std::vector<QPainterPath> before;
    for (hl::gui::DependencyGraphicsItem* arrow : Arrows()) {
        if (arrow->GetPredecessor() == BarOf(*a)) {
            before.push_back(arrow->GetLinePath());
        }
    }
    ASSERT_EQ(before.size(), 2U);
    Rebuild2();
    GanttViewTask* bar = BarOf(*a);
    ASSERT_NE(bar, nullptr);
    const QRect pixels = bar->GetBarPixelRect();
    // A quarter of the width left of the middle: in a bar 120 pixels wide this is 30 pixels from
    // the centre and 30 from the left end, so the press is clear of both ends.
    const QPoint press = pixels.center() - QPoint(pixels.width() / 4, 0);
    hl::gui::DependencyLayerItem* layer = Layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->CountRealized(), 0U);
    // Without a button the move puts the mouse over the bar, as it would be before a press. The
    // press and two moves along the row then make 40 pixels, which the bar takes as a move of the
    // task.
    SendMouse(QEvent::MouseMove, press, Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, press + QPoint(20, 0), Qt::LeftButton);
    SendMouse(QEvent::MouseMove, press + QPoint(40, 0), Qt::LeftButton);
    ASSERT_EQ(bar->GetDragState(), hl::gui::TaskItem::Moving);
    EXPECT_EQ(layer->CountRealized(), 2U) << "the arrows from A, not the others";
    std::vector<QPainterPath> during;
    for (const hl::domain::Dependency* link : {links[0], links[1]}) {
        hl::gui::DependencyGraphicsItem* arrow = layer->FindRealized(*link);
        ASSERT_NE(arrow, nullptr);
        during.push_back(arrow->GetLinePath());
    }
    EXPECT_NE(during[0].boundingRect(), before[0].boundingRect());
    EXPECT_NE(during[1].boundingRect(), before[1].boundingRect());
    QCoreApplication::processEvents();
    // The picture has to be taken before Arrows is called, because that call makes items of the
    // arrows the layer still paints.
    const QImage dragged = test::RenderOnWhite(Widget());
    // The same picture with every arrow as an item.
    ASSERT_EQ(Arrows().size(), links.size());
    ExpectSamePicture(dragged, test::RenderWithoutSceneLayer(Widget(), test::RenderOnWhite));
    SendMouse(QEvent::MouseButtonRelease, press + QPoint(40, 0), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->GetDragState(), hl::gui::TaskItem::Idle);
}

// The arrows' plan with the other kinds of bars: a milestone, a bar with a
// baseline, one with its work partly done, one with a start only and one
// with a duration only.
class GanttBarLayerTest : public GanttArrowLayerTest {
protected:
    void SetUp() override
    {
        // The base makes the tasks and links, and the edit below sets a completion on one of them,
        // so it has to run first.
        GanttArrowLayerTest::SetUp();
        milestone = AddTimedTask("Milestone", Date(2024, 5, 15, 7), Date(2024, 5, 15, 7));
        baseline = AddTimedTask("Baseline", Date(2024, 5, 8, 7), Date(2024, 5, 10, 15));
        started = AddTimedTask("Start only", Date(2024, 5, 9, 7), {});
        Task* duration = AddTimedTask("Duration only", {}, {});
        Edit(QStringLiteral("Kinds"), [&] {
            milestone->SetProperty("milestone", true);
            baseline->SetProperty("baselineStart", Date(2024, 5, 7, 7));
            baseline->SetProperty("baselineFinish", Date(2024, 5, 9, 15));
            c->SetProperty("completion", 0.5);
            duration->SetProperty("duration", TimeDuration::FromHours(16.0));
        });
        // The tasks added here came after the base had set the view, so scene and grid are matched
        // once more with the new rows in place.
        ShowDays(Date(2024, 5, 1), 20.0);
    }
    // Asks the view at each call, so it gives the current layer. A test that keeps the reference
    // takes a new one after a rebuild.
    hl::gui::GanttBarLayerItem& Bars() const
    {
        hl::gui::GanttBarLayerItem* layer = View().GetBarLayer();
        EXPECT_NE(layer, nullptr);
        return *layer;
    }
    // The tasks the layer paints, in their rows' order.
    std::vector<const Task*> LayerTasks() const
    {
        std::vector<const Task*> tasks;
        for (std::uint32_t index = 0; index < Bars().GetRecordCount(); ++index) {
            tasks.push_back(Bars().GetRecord(index).task);
        }
        return tasks;
    }
    // The frame painted straight: a kept picture of the items on
    // transparent, blended over white, may round translucent pixels the
    // other way (as over the window's opaque background it never does).
    QImage Straight() const { return test::RenderWithoutSceneLayer(Widget(), test::RenderOnWhite); }
    // The place of the task's record, found without making its item.
    std::uint32_t IndexOf(const Task& task) const
    {
        // Searches the records of the moment. The index holds as long as the layer's records stay
        // as they are, so after a rebuild it has to be asked for again.
        const std::vector<const Task*> tasks = LayerTasks();
        const auto found = std::find(tasks.begin(), tasks.end(), &task);
        EXPECT_NE(found, tasks.end()) << task.GetName();
        return static_cast<std::uint32_t>(found - tasks.begin());
    }
    // The middle of the bar the layer paints, in widget pixels: of a bar of
    // no length too, which is drawn half its height wide.
    QPoint LayerMiddle(const Task& task) const
    {
        // Computed from the record's rectangle without an item, so a test can aim at a bar and
        // still find that nothing has been made there. The plain rectangle of a milestone has no
        // width, and its centre would lie on the left edge of what is drawn.
        return GanttViewTask::MakeBarPixelRect(Transform(), Bars().GetBarRect(IndexOf(task))).center();
    }

    Task* milestone = nullptr;
    Task* baseline = nullptr;
    Task* started = nullptr;
};

TEST_F(GanttBarLayerTest, TheLayerPaintsHitsAndOutlinesAsTheBarItemsDo)
{
    hl::gui::GanttBarLayerItem& bars = Bars();
    const std::size_t count = bars.GetRecordCount();
    ASSERT_GE(count, 9U);
    // No bar has its item from the start, the one with a baseline too.
    ASSERT_EQ(bars.CountRealized(), 0U);
    const QImage layered = Straight();
    ExpectSamePicture(test::RenderOnWhite(Widget()), layered);

    // Every bar as its item: the very same pixels, and for each the item the
    // mouse finds at its middle, with its outlines and tool tip.
    struct Seen {
        const Task* task = nullptr;
        QPoint point;
        std::vector<QPainterPath> outlines;
        QString toolTip;
        QRect pixels;
    };
    std::vector<Seen> seen;
    // LayerTasks returns a list of its own, so making an item in each round does not disturb the
    // loop.
    for (const Task* task : LayerTasks()) {
        GanttViewTask* bar = BarOf(*task);
        ASSERT_NE(bar, nullptr) << task->GetName();
        Seen entry {task, bar->GetBarPixelRect().center(), {}, bar->GetToolTipText(), bar->GetBarPixelRect()};
        hl::gui::GetItemOutlines(*bar, entry.outlines);
        seen.push_back(entry);
    }
    EXPECT_EQ(bars.CountRealized(), count);
    EXPECT_FALSE(BarOf(*baseline)->GetBaselinePath().isEmpty());
    // Both pictures are painted straight, without a kept one, so they can be compared for
    // equality. Against the ordinary frame above, small rounding differences are allowed.
    EXPECT_EQ(Straight(), layered);

    // A rebuild drops the items nothing holds: the layer paints them again,
    // and the mouse makes each where it points.
    Rebuild2();
    // A new reference, because the one taken at the start belongs to the layer from before the
    // rebuild.
    hl::gui::GanttBarLayerItem& rebuilt = Bars();
    EXPECT_EQ(rebuilt.CountRealized(), 0U);
    EXPECT_EQ(Straight(), layered);
    for (const Seen& entry : seen) {
        SCOPED_TRACE(entry.task->GetName());
        auto* bar = dynamic_cast<GanttViewTask*>(Widget().ItemAt(entry.point));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(&bar->GetTask(), entry.task);
        EXPECT_EQ(m_view->FindObject(bar), entry.task);
        EXPECT_EQ(bar->GetBarPixelRect(), entry.pixels);
        EXPECT_EQ(bar->GetToolTipText(), entry.toolTip);
        std::vector<QPainterPath> outlines;
        hl::gui::GetItemOutlines(*bar, outlines);
        ASSERT_EQ(outlines.size(), entry.outlines.size());
        for (std::size_t index = 0; index < outlines.size(); ++index) {
            EXPECT_EQ(outlines[index], entry.outlines[index]);
        }
    }
    EXPECT_EQ(Straight(), layered);
    // Nothing is made where no bar lies: above the first row.
    const std::size_t realized = rebuilt.CountRealized();
    // A miss has to leave the count as it was, so it is taken just before and compared just after.
    EXPECT_EQ(Widget().ItemAt(QPoint(Widget().width() - 3, 1)), nullptr);
    EXPECT_EQ(rebuilt.CountRealized(), realized);
}

TEST_F(GanttBarLayerTest, EveryDisplayModePaintsAsTheBarItemsDo)
{
    // The bars with recorded progress keep their items; the layer paints
    // the others, the completed part too where both show.
    for (const DisplayMode mode : {DisplayMode::PLAN_AND_ACTUALS, DisplayMode::ACTUALS, DisplayMode::PLAN}) {
        SCOPED_TRACE(static_cast<int>(mode));
        SetView("displayMode", mode);
        // Drops the items the round before has made, so that the first picture of each mode is the
        // layer's own.
        Rebuild2();
        const QImage layered = Straight();
        Bars().RealizeAll();
        EXPECT_EQ(Straight(), layered);
    }
}

TEST_F(GanttBarLayerTest, TheCriticalPathShownPaintsEveryBarAsItsItem)
{
    const QImage plain = Straight();
    SetView("showCriticalPath", true);
    Rebuild2();
    EXPECT_EQ(Bars().CountRealized(), Bars().GetRecordCount()) << "the highlights stack as the bars do";
    const QImage critical = Straight();
    EXPECT_NE(critical, plain);
    // Here the ordinary frame, which may use the kept picture, is held against the straight one,
    // so the comparison with a tolerance is used.
    ExpectSamePicture(test::RenderOnWhite(Widget()), critical);
}

TEST_F(GanttBarLayerTest, TheHighlightOutlinesTheBarsItHoldsAsTheirItemsShowThem)
{
    const QImage plain = Straight();
    hl::presentation::Filter* filter = nullptr;
    Edit(QStringLiteral("Filter"), [&] {
        // The filter is left as it was created, with nothing set on it. The check that the picture
        // changes shows that it highlights something all the same.
        filter = hl::serialization::Create<hl::presentation::Filter>(
            static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
    });
    m_view->SetActiveHighlight(filter);
    Rebuild2();
    const QImage lit = Straight();
    EXPECT_NE(lit, plain);
    // The highlighted frame was painted before this call, so the comparison after it is between
    // the layer's outlines and those of the items.
    Bars().RealizeAll();
    EXPECT_EQ(Straight(), lit);
}

TEST_F(GanttBarLayerTest, TheMouseOverABarGetsItsItemWithItsToolTipAndCursor)
{
    Rebuild2();
    ASSERT_EQ(Bars().CountRealized(), 0U);
    for (const Task* task : {a, d, milestone, started, baseline}) {
        SCOPED_TRACE(task->GetName());
        // Found without making it: the layer's record gives the middle.
        const std::uint32_t index = IndexOf(*task);
        ASSERT_EQ(Bars().GetRealized(index), nullptr);
        const QPoint middle = LayerMiddle(*task);
        // From past the dates of every bar, in the same row.
        SendMouse(QEvent::MouseMove, QPoint(Widget().width() - 2, middle.y()), Qt::NoButton);
        // Being in the bar's row is not enough to make its item: the mouse also has to be over the
        // dates the bar covers.
        ASSERT_EQ(Bars().GetRealized(index), nullptr);
        SendMouse(QEvent::MouseMove, middle, Qt::NoButton);
        GanttViewTask* bar = Bars().GetRealized(index);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->GetToolTipText().isEmpty());
        EXPECT_EQ(bar->toolTip(), bar->GetToolTipText());
        EXPECT_TRUE(bar->hasCursor());
    }
}

TEST_F(GanttBarLayerTest, SelectionsReachTheBarsTheLayerPaints)
{
    Rebuild2();
    // Selected elsewhere (the grid, a find): the bar's item shows it, and a
    // rebuild keeps it so.
    m_view->Select({d});
    GanttViewTask* selected = nullptr;
    // BarOf would make the item and so hide whether the selection had done it. The records are
    // searched instead, and GetRealized gives null for a bar that has no item.
    for (std::uint32_t index = 0; index < Bars().GetRecordCount(); ++index) {
        if (Bars().GetRecord(index).task == d) {
            selected = Bars().GetRealized(index);
        }
    }
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->isSelected());
    // An edit of a task apart from it builds again keeping what did not
    // change: the selection holds the item.
    const hl::gui::GraphicsItemPointer<GanttViewTask> held(selected);
    Edit(QStringLiteral("Rename"), [&] { started->SetName("Started"); });
    ASSERT_FALSE(held.isNull()) << "held by its selection";
    ASSERT_EQ(BarOf(*d), held.get());
    EXPECT_TRUE(selected->isSelected());
    EXPECT_EQ(Bars().CountRealized(), 1U);
    // A whole new build makes it again, selected.
    Rebuild2();
    EXPECT_EQ(Bars().CountRealized(), 1U);
    ASSERT_NE(BarOf(*d), nullptr);
    EXPECT_TRUE(BarOf(*d)->isSelected());

    // A rubber band over the rows of A and B selects their tasks, and the
    // same with every bar as an item.
    m_view->Select({});
    // With the selection empty nothing holds the item of D any more, so the rubber band starts on
    // bars that the layer paints.
    Rebuild2();
    // The height runs from the top of A's row to the bottom of B's, less one unit so that the band
    // stays off the next row. With A's row at 60, B's at 80 and rows 20 high it is 80 + 20 - 60 -
    // 1 = 39.
    const QRect rows = Transform().mapRect(QRectF(View().GetCoordinateAtDate(Date(2024, 5, 1)), RowTop(RowOf(*a)),
                                                  View().GetCoordinateAtDate(Date(2024, 5, 20)) - View().GetCoordinateAtDate(Date(2024, 5, 1)),
                                                  RowTop(RowOf(*b)) + Grid().rowHeight(RowOf(*b)) - RowTop(RowOf(*a)) - 1))
                           .toRect();
    m_view->SelectObjects(rows, {});
    const hl::gui::ObjectSet banded = m_view->GetSelection();
    EXPECT_EQ(banded.count(a), 1U);
    EXPECT_EQ(banded.count(b), 1U);
    EXPECT_EQ(banded.count(c), 0U);
    EXPECT_EQ(banded.count(d), 0U);
    // The selection is emptied first, so that the second band has to find its tasks by itself and
    // cannot pass on what the first one left.
    m_view->Select({});
    Bars().RealizeAll();
    m_view->SelectObjects(rows, {});
    EXPECT_EQ(m_view->GetSelection(), banded);
}

TEST_F(GanttBarLayerTest, ZoomingToASelectedTaskShowsItsBarAsWithEveryBarAnItem)
{
    const QRectF start = Widget().GetViewRect();
    const auto zoomTo = [&](Task& task) {
        // Both zooms start from the same rectangle, so that the second result does not depend on
        // where the first one ended.
        Widget().SetViewRect(start);
        m_view->Select({&task});
        m_view->ZoomToSelection();
        return Widget().GetViewRect();
    };
    Rebuild2();
    ASSERT_EQ(Bars().CountRealized(), 0U);
    const QRectF layered = zoomTo(*d);
    // Around the bar, not around the layer's span of all bars.
    const QRectF bar = BarOf(*d)->GetSceneRect();
    // The layer spans the dates of all bars. Had the zoom taken its extent instead of the bar's,
    // the view would not have become this narrow.
    EXPECT_LT(layered.width(), start.width() / 2.0);
    EXPECT_LE(layered.left(), bar.left());
    EXPECT_GE(layered.right(), bar.right());
    m_view->Select({});
    Bars().RealizeAll();
    EXPECT_EQ(zoomTo(*d), layered);
}

TEST_F(GanttBarLayerTest, ADraggedBarAndItsArrowsPaintAsWithEveryBarAnItem)
{
    Rebuild2();
    const std::uint32_t index = IndexOf(*a);
    ASSERT_EQ(Bars().GetRealized(index), nullptr);
    // Taken from the record, because BarOf would make the item that the mouse is meant to make
    // here.
    const QRect pixels = Transform().mapRect(Bars().GetBarRect(index)).toRect();
    const QPoint press = pixels.center() - QPoint(pixels.width() / 4, 0);
    SendMouse(QEvent::MouseMove, press, Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, press + QPoint(20, 0), Qt::LeftButton);
    SendMouse(QEvent::MouseMove, press + QPoint(40, 0), Qt::LeftButton);
    GanttViewTask* bar = Bars().GetRealized(index);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetDragState(), hl::gui::TaskItem::Moving);
    QCoreApplication::processEvents();
    // This picture comes first: RealizeAll and Arrows below turn the remaining bars and arrows
    // into items, and the second picture is painted from those.
    const QImage dragged = Straight();
    Bars().RealizeAll();
    ASSERT_EQ(Arrows().size(), links.size());
    ExpectSamePicture(dragged, test::RenderWithoutSceneLayer(Widget(), test::RenderOnWhite));
    // Read while the button is still down, since the new dates are expected from the release that
    // follows.
    const Date start = a->startTime();
    SendMouse(QEvent::MouseButtonRelease, press + QPoint(40, 0), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_GT(a->startTime(), start) << "the drag moved the task";
}

TEST_F(GanttBarLayerTest, ALinkDrawnFromABarEndsAtTheBarTheLayerPaintsThere)
{
    Rebuild2();
    ASSERT_EQ(Bars().GetRealized(IndexOf(*d)), nullptr);
    ASSERT_EQ(Bars().GetRealized(IndexOf(*milestone)), nullptr);
    const QPoint from = LayerMiddle(*d);
    const QPoint to = LayerMiddle(*milestone);
    // The two bars have to be clearly apart in height, because the direction of the first move
    // decides between a link and a move of the bar.
    ASSERT_GT(std::abs(to.y() - from.y()), 10);
    SendMouse(QEvent::MouseMove, from, Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Across the rows first: a link, not a move.
    SendMouse(QEvent::MouseMove, QPoint(from.x(), to.y()), Qt::LeftButton);
    SendMouse(QEvent::MouseMove, to, Qt::LeftButton);
    GanttViewTask* source = Bars().GetRealized(IndexOf(*d));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->GetDragState(), hl::gui::TaskItem::Linking);
    ASSERT_NE(source->GetDependencyLine(), nullptr);
    // The milestone had no item when the drag began. The end of the line is compared with the item
    // made for its record during the drag.
    EXPECT_EQ(source->GetDependencyLine()->GetSuccessor(), Bars().GetRealized(IndexOf(*milestone)));
    SendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QCoreApplication::processEvents();
    bool linked = false;
    // The link is looked for in the document, from the successor's side, so the check does not
    // depend on an arrow being drawn.
    for (const hl::domain::Dependency* link : milestone->predecessors()) {
        linked = linked || link->GetPredecessor() == d;
    }
    EXPECT_TRUE(linked);
}

// Calls the task input handler with scene points instead of mouse events, so a test chooses dates
// and rows directly and needs no pixels.
class GanttTaskInputTest : public GanttViewTest {
protected:
    // Plays a whole drag: MakeItem for the press, MoveItem for the way and MakeObject for the
    // release, the last inside an edit because it adds to the document. The rebuild gives the new
    // task its row before the test looks at it. The result is null when the handler made no object
    // or one that is not a task.
    Task* Draw(const QPointF& from, const QPointF& to)
    {
        hl::gui::GanttTaskInputHandler handler(View());
        std::unique_ptr<hl::gui::GraphicsObjectItem> band = handler.MakeItem(*View().GetSceneWidget(), from);
        handler.MoveItem(*band, from, to);
        lastBand = static_cast<hl::gui::RectangleGraphicsItem&>(*band).GetCornerRect();
        hl::domain::Object* object = nullptr;
        m_document.Edit(QStringLiteral("New task"), [&] { object = handler.MakeObject(*band, from, to); });
        Rebuild2();
        return dynamic_cast<Task*>(object);
    }
    // The scene point at a date in the vertical middle of a row: for a row that starts at 40 and
    // is 20 high, y is 50. The row's height must be known to the grid, so it has to be an existing
    // row.
    QPointF At(const Date& date, int row) const
    {
        return QPointF(View().GetCoordinateAtDate(date), RowTop(row) + Grid().rowHeight(row) / 2.0);
    }
    QRectF lastBand;
};

TEST_F(GanttTaskInputTest, DraggingInARowMakesATaskThere)
{
    const int row = RowOf(Fill());
    // Press and release at one point still make a task, with start and finish at the same moment.
    Task* same = Draw(At(Date(2024, 5, 8, 7), row), At(Date(2024, 5, 8, 7), row));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->startTime(), same->finishTime());
    EXPECT_EQ(same->parent(), Project().rootTask());
    EXPECT_EQ(GetObjectInt(*same, QStringLiteral("row")), row);

    // The same two dates, dragged to the right and to the left, have to give the same start and
    // finish: the earlier date becomes the start whichever end was pressed first.
    Task* forward = Draw(At(Date(2024, 5, 8, 7), 0), At(Date(2024, 5, 10, 7), 0));
    Task* backward = Draw(At(Date(2024, 5, 10, 7), 0), At(Date(2024, 5, 8, 7), 0));
    ASSERT_NE(forward, nullptr);
    ASSERT_NE(backward, nullptr);
    EXPECT_EQ(forward->startTime(), backward->startTime());
    EXPECT_EQ(forward->finishTime(), backward->finishTime());
}

TEST_F(GanttTaskInputTest, TheBandStaysInThePressedRow)
{
    const int row = RowOf(Cut());
    hl::gui::GanttTaskInputHandler handler(View());
    const QPointF from = At(Date(2024, 5, 8), row);
    auto band = handler.MakeItem(*View().GetSceneWidget(), from);
    // The mouse goes to the fill's row and 300 units further down. The band may follow it along
    // the dates, but top and height have to stay those of the pressed row.
    handler.MoveItem(*band, from, At(Date(2024, 5, 12), RowOf(Fill())) + QPointF(0, 300));
    const QRectF rect = static_cast<hl::gui::RectangleGraphicsItem&>(*band).GetCornerRect();
    // The middle of the row less half the bar's height of 8. The tolerance of one unit leaves room
    // for rounding to a whole unit, such as 6 for 6.5 in a row 21 high.
    EXPECT_NEAR(rect.top(), RowTop(row) + Grid().rowHeight(row) * 0.5 - 4, 1.0);
    EXPECT_NEAR(rect.height(), 8.0, 1e-9);

    // Below the last row: the last row.
    const QPointF below(View().GetCoordinateAtDate(Date(2024, 5, 8)), RowTop(LastRow()) + 2000.0);
    EXPECT_EQ(handler.FindRow(below), LastRow());
}

} // namespace
