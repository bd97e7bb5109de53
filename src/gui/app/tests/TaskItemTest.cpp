/*
 * Drives task items in the time-location view with real mouse events and checks the drag state,
 * the drawn coordinates and what is committed to the document. Time runs down the widget and
 * stations run across it, so a vertical offset moves or resizes a task and a horizontal one starts
 * a link. The gesture tests press, move and release in that order, read the item's state between
 * the moves, and compare the undo count and the name of the last step afterwards. Snapping,
 * tooltips and link types are also checked by calling their free functions directly. Items are
 * looked up from their domain task where they are needed, since edits and rebuilds come between
 * the gestures.
 */
#include "TimeLocationTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/MovableLabelItem.h"
#include "gui/views/TaskItem.h"
#include "gui/views/TimeLocationTask.h"

#include "date/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/CalendarAxisInterval.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::date::TimeDuration;
using hl::domain::DependencyType;
using hl::gui::TaskItem;

class TaskItemTest : public test::TimeLocationViewFixture {
protected:
    // A third task on the road, stations 0 to 300, starting on the given day.
    hl::domain::Task* AddRoadTask(const Date& start)
    {
        // Filled in by the lambda, which captures by reference; the edit has to run before the
        // return below reads the pointer.
        hl::domain::Task* task = nullptr;
        Edit(QStringLiteral("Add road task"), [&] {
            task = hl::domain::test::AddSampleTask(Project(), *m_document.GetSample().fill,
                *m_document.GetSample().road, 0.0, 300.0);
            // Only a start and a duration are set here; no finish is written by this helper.
            task->SetProperty("startTime", start);
            task->SetProperty("duration", TimeDuration::FromHours(16.0));
        });
        return task;
    }
    // Sets the interval of the lowest calendar row. The layout is updated at once because callers
    // read the effective intervals or snap a date right afterwards.
    void SetBottomRow(hl::presentation::CalendarAxisInterval interval)
    {
        Edit(QStringLiteral("Row"), [interval] {
            hl::gui::GetSettings()->timeLocationViewSettings()->SetProperty("calendarAxisBottomInterval", interval);
        });
        // Ten days: room for every kind of row.
        ShowDays(10.0);
        m_view.GetCalendarAxis().UpdateLayout();
    }
};

TEST_F(TaskItemTest, AMoveStartsAtTenPixelsAlongTheTimeAxis)
{
    // Baseline for the undo count. The checks compare against it, since building the sample may
    // already have left steps.
    const int steps = m_document.GetUndoCount();
    const QPoint press = OnLine(Cut(), 0.25);
    // One pixel is below the threshold of ten, so this press and release counts as a click.
    DragPixels(press, {press + QPoint(0, 1)});
    EXPECT_EQ(m_document.GetUndoCount(), steps) << "a click commits nothing";

    // Pressed and moved by hand from here on, because the state has to be read between the moves.
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    TaskItem* item = TaskItemOf(Cut());
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(9, 9)));
    EXPECT_EQ(item->GetDragState(), TaskItem::Pressed) << "9 pixels either way stay pressed";
    // Exactly 10 along the time axis is enough, so the threshold is inclusive. The 30 pixels
    // across would start a link if the time axis did not take precedence.
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(30, 10)));
    EXPECT_EQ(item->GetDragState(), TaskItem::Moving) << "10 along the time axis move, whatever the cross distance";
    const Date before = Cut().startTime();
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(30, 120)));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press + QPoint(30, 120)));
    // However many moves the gesture had, it ends as a single undo step.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Move task");
    EXPECT_GT(Cut().startTime(), before);
    EXPECT_EQ(Cut().startTime().GetHour(), 7) << "snapped to a day, then to work";
}

// Dragging one selected task carries the rest of the selection along. The drawn offsets are
// compared before the release, since each committed date is snapped and may then differ in its
// shift.
TEST_F(TaskItemTest, ASelectionMovesByOneOffsetInOneStep)
{
    hl::domain::Task* road = AddRoadTask(Date(2024, 5, 13, 7));
    m_view.Select({&Cut(), &Fill(), road});
    const double cut = TaskItemOf(Cut())->GetStartX();
    const double fill = TaskItemOf(Fill())->GetStartX();
    const double third = TaskItemOf(*road)->GetStartX();
    const int steps = m_document.GetUndoCount();
    // The press is on Fill, so Cut and the road task can move only as part of the selection.
    const QPoint press = OnLine(Fill(), 0.25);
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    // The first move passes the ten-pixel threshold and starts the drag; the second is an ordinary
    // step of a running drag.
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 40)));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 80)));
    const double offset = TaskItemOf(Fill())->GetStartX() - fill;
    EXPECT_GT(offset, 0.0);
    // The time coordinate runs from 0 to 1 over a century, so a day averages about 1/36525, or
    // 2.7e-5. A tolerance of 1e-12 is then a few milliseconds on average.
    EXPECT_NEAR(TaskItemOf(Cut())->GetStartX() - cut, offset, 1e-12);
    EXPECT_NEAR(TaskItemOf(*road)->GetStartX() - third, offset, 1e-12);
    // Asked for while the button is still down, as the tooltip describes the running drag.
    EXPECT_TRUE(hl::gui::MakeChangeTimingToolTip(*TaskItemOf(Fill())).contains("<table>"))
        << "several tasks are listed in a table";
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press + QPoint(0, 80)));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Move task");
    // Compared only as later than the old starts; the exact dates depend on the zoom and on
    // snapping.
    EXPECT_GT(Cut().startTime(), Date(2024, 5, 6, 7));
    EXPECT_GT(road->startTime(), Date(2024, 5, 13, 7));
}

// A task without a start or finish still has a drawn position. Dragging it turns that position
// into a real start, and the finish follows from the duration.
TEST_F(TaskItemTest, ATaskWithOnlyADurationGetsASnappedStartAndAWorkTimeFinish)
{
    Edit(QStringLiteral("Duration only"), [this] {
        // Default-constructed dates are invalid, so writing them clears both times and leaves the
        // duration as the sole timing.
        Cut().SetProperty("startTime", Date());
        Cut().SetProperty("finishTime", Date());
        Cut().SetProperty("duration", TimeDuration::FromHours(16.0));
    });
    ASSERT_FALSE(Cut().startTime().IsValid());
    TaskItem* item = TaskItemOf(Cut());
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetTiming(), TaskItem::DURATION);
    // A box reacts along its outline.
    const QPoint press = WidgetAt(QPointF(X(*m_document.GetSample().sectionA, 250.0), item->GetStartX()));
    DragPixels(press, {press + QPoint(0, 20), press + QPoint(0, 100)});
    EXPECT_EQ(LastStep(), "Move task");
    ASSERT_TRUE(Cut().startTime().IsValid());
    EXPECT_EQ(Cut().startTime().GetHour(), 7);
    // The finish lies 16 work hours after the start, not 16 clock hours. From 7:00, clock hours
    // would give 23:00, outside a working day that ends at 15:00.
    EXPECT_EQ(Cut().finishTime(), m_document.GetSample().workCalendar->AddWorkTime(Cut().startTime(),
                                      TimeDuration::FromHours(16.0), hl::date::WorkTimeType::EndOfWork));
}

// One row of the snapping table: the bottom calendar row in effect, the date to snap and the date
// it should become.
struct SnapCase {
    const char* name;
    hl::presentation::CalendarAxisInterval row;
    Date date;
    // Chooses the way out of non-working time: a start goes forward to the next begin of work, a
    // finish goes back to the previous end of work.
    bool isStart;
    Date expected;
};

// Snapping has two stages: round to the nearest boundary of the unit that belongs to the row, then
// move out of non-working time in the direction given by the end being snapped.
TEST_F(TaskItemTest, SnappingRoundsToTheFinestRowAndMovesIntoWorkTime)
{
    using Row = hl::presentation::CalendarAxisInterval;
    // Saturday 10:00 is nearer to Saturday 0:00 than to Sunday. From there a start goes on to
    // Monday 7:00 and a finish back to Friday 15:00. Wednesday 12:00 is a tie and rounds up to
    // Thursday 0:00, then 7:00; at 11:59 it rounds down to Wednesday 0:00, and the finish falls
    // back to Tuesday 15:00.
    const std::vector<SnapCase> cases = {
        {"a start on Saturday goes to Monday's begin of work", Row::Day, Date(2024, 5, 11, 10), true,
            Date(2024, 5, 13, 7)},
        {"a finish on Saturday goes back to Friday's end of work", Row::Day, Date(2024, 5, 11, 10), false,
            Date(2024, 5, 10, 15)},
        {"a tie between two days takes the later", Row::Day, Date(2024, 5, 8, 12), true, Date(2024, 5, 9, 7)},
        {"just before noon takes the earlier day", Row::Day, Date(2024, 5, 8, 11, 59), false,
            Date(2024, 5, 7, 15)},
        {"an hour row rounds to hours", Row::Hour, Date(2024, 5, 8, 9, 40), true, Date(2024, 5, 8, 10)},
        {"a month row rounds to weeks", Row::Month, Date(2024, 5, 12, 10), true,
            Date(2024, 5, 13, 7)},
        {"a year row rounds to months", Row::Year, Date(2024, 5, 20), false, Date(2024, 5, 31, 15)},
    };
    for (const SnapCase& snapCase : cases) {
        SetBottomRow(snapCase.row);
        // Looked up in each pass after the row has changed, so no pointer is carried over an edit.
        TaskItem* item = TaskItemOf(Cut());
        ASSERT_NE(item, nullptr);
        // The coarse rows snap to a finer unit than they show. Under a month row, Sunday 12 May
        // 10:00 is closest to Monday 13 May 0:00 and becomes 7:00. Under a year row, 20 May is 12
        // days from 1 June and 19 from 1 May, so it rounds to 1 June, and the finish goes back to
        // Friday 31 May 15:00.
        EXPECT_EQ(hl::gui::SnapDate(*item, snapCase.date, snapCase.isStart), snapCase.expected)
            << snapCase.name << " (bottom row "
            << static_cast<int>(m_view.GetCalendarAxis().GetEffectiveIntervals()[2]) << ")";
    }
}

TEST_F(TaskItemTest, RowsWithoutIntervalNeverDecideTheSnapping)
{
    // Only the lower row shows hours; the empty rows above must not count
    // as the finest.
    SetBottomRow(hl::presentation::CalendarAxisInterval::Hour);
    // The rows are ordered from top to bottom, index 2 being the bottom one. The assertion makes
    // sure that an empty row really is present, or the check below would prove nothing.
    const auto rows = m_view.GetCalendarAxis().GetEffectiveIntervals();
    ASSERT_EQ(rows[0], hl::presentation::CalendarAxisInterval::None);
    // 9:20 rounds to 9:00 by hours. By days it would round to midnight and then move to 7:00, so
    // the result tells which row decided.
    EXPECT_EQ(hl::gui::SnapDate(*TaskItemOf(Cut()), Date(2024, 5, 8, 9, 20), true), Date(2024, 5, 8, 9));
}

TEST_F(TaskItemTest, ResizingTheFinishOntoTheStartStopsThere)
{
    TaskItem* item = TaskItemOf(Cut());
    // The handle is probed where the end station, 500, meets the drawn finish.
    const double endX = *m_view.GetLocationAxis().MapStationToScene(*m_document.GetSample().sectionA, 500.0, true);
    const QPoint finish = WidgetAt(QPointF(endX, item->GetFinishX()));
    ASSERT_TRUE(item->IsOnResizeHandle(finish));
    // Eight pixels towards the start is outside the handle's reach, so a press there would not
    // resize.
    EXPECT_FALSE(item->IsOnResizeHandle(finish + QPoint(0, -8))) << "the handle reaches 5 pixels";
    // Only the vertical pixel is wanted, so the station coordinate can be 0.
    const int startY = WidgetAt(QPointF(0.0, item->GetStartX())).y();
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(finish));
    // A press on the handle resizes straight away; there is no pressed state to leave first,
    // unlike a move.
    EXPECT_EQ(item->GetDragState(), TaskItem::Resizing);
    // The pointer goes 50 pixels past the start, where an unlimited finish would come before it.
    QTest::mouseMove(Window(), WindowFromWidget(QPoint(finish.x(), startY - 50)));
    EXPECT_DOUBLE_EQ(item->GetFinishX(), item->GetStartX()) << "the drawn finish stops at the drawn start";
    // Half way between start and finish, so the committed finish has to lie strictly between the
    // old times.
    const QPoint release(finish.x(), startY + (finish.y() - startY) / 2);
    QTest::mouseMove(Window(), WindowFromWidget(release));
    // The stop is not sticky: once the pointer is back below the start, the finish follows it
    // again.
    EXPECT_GT(item->GetFinishX(), item->GetStartX());
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(release));
    EXPECT_EQ(LastStep(), "Resize task");
    EXPECT_EQ(Cut().startTime(), Date(2024, 5, 6, 7)) << "the start stays";
    EXPECT_LT(Cut().finishTime(), Date(2024, 5, 17, 15));
    EXPECT_GT(Cut().finishTime(), Date(2024, 5, 6, 7));
}

TEST_F(TaskItemTest, TheDrawnStartStaysWithinTheValidDates)
{
    TaskItem* item = TaskItemOf(Cut());
    const QPoint press = OnLine(Cut(), 0.25);
    // Real events start the drag. Later steps go to the scene directly, because no pixel in the
    // window maps to coordinates that far away.
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 20)));
    ASSERT_EQ(item->GetDragState(), TaskItem::Moving);
    // Steps far beyond both ends of the century, sent to the scene as its
    // widget would.
    const auto step = [&](double sceneY) {
        // The scene position carries the step, while the screen position stays at the last real
        // move. The left button is reported as held, as in a running drag.
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        move.setScenePos(QPointF(0.5, sceneY));
        move.setScreenPos(m_view.GetSceneWidget()->mapToGlobal(press + QPoint(0, 20)));
        move.setButtons(Qt::LeftButton);
        // sendEvent delivers before it returns, so the event can live on the stack and the item
        // can be checked right after the call.
        QCoreApplication::sendEvent(&m_view.GetScene(), &move);
    };
    // The valid range is 0 to 1, so -3 and 4 overshoot it whatever the task's own position is.
    step(-3.0);
    EXPECT_DOUBLE_EQ(item->GetStartX(), item->GetMinTimeCoord());
    EXPECT_DOUBLE_EQ(item->GetMinTimeCoord(), 0.0) << "2000-01-01";
    step(4.0);
    // The start reaches the very end of the range; it is not held back to leave room for the
    // duration.
    EXPECT_DOUBLE_EQ(item->GetStartX(), item->GetMaxTimeCoord());
    EXPECT_DOUBLE_EQ(item->GetMaxTimeCoord(), 1.0) << "2099-12-31 23:59:59";
    // Released where it was pressed: nothing to commit.
    const int steps = m_document.GetUndoCount();
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

TEST_F(TaskItemTest, TheDeadlineWarningFollowsTheProjectFinish)
{
    // With an automatic project finish the deadline shifts with the tasks and is "affected"; with
    // a fixed one it can only be "missed".
    for (const bool automatic : {true, false}) {
        Edit(QStringLiteral("Finish"), [&] { Project().SetProperty("autoFinishTime", automatic); });
        TaskItem* item = TaskItemOf(Fill());
        ASSERT_TRUE(Fill().lateStart().IsValid());
        // The drag is simulated without a mouse: the state is set, the start is moved to a late
        // date, and the tooltip is built from that.
        ASSERT_TRUE(hl::gui::SetDragState(*item, TaskItem::Moving));
        item->MoveStart(Y(Date(2024, 9, 2)));
        const QString tip = hl::gui::MakeChangeTimingToolTip(*item);
        // Reset before the checks, so that the next pass starts from an idle item. The tooltip has
        // already been copied into a string.
        hl::gui::SetDragState(*item, TaskItem::Idle);
        EXPECT_TRUE(tip.startsWith("<p><b>Change timing</b></p><p style='white-space: pre'>Start time: ")) << tip.toStdString();
        EXPECT_TRUE(tip.contains(automatic ? "Project deadline will be affected." : "Project deadline will be missed."))
            << tip.toStdString();
    }
}

TEST_F(TaskItemTest, DraggingAcrossLinksTheNearEnds)
{
    const int steps = m_document.GetUndoCount();
    TaskItem* cut = TaskItemOf(Cut());
    TaskItem* fill = TaskItemOf(Fill());
    // Five percent along the line is close to the start, which makes the start the predecessor's
    // linked end.
    const QPoint nearCutStart = OnLine(Cut(), 0.05);
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(nearCutStart));
    // Twenty pixels across and none along the time axis start a link instead of a move.
    QTest::mouseMove(Window(), WindowFromWidget(nearCutStart + QPoint(20, 0)));
    EXPECT_EQ(cut->GetDragState(), TaskItem::Linking);
    ASSERT_NE(cut->GetDependencyLine(), nullptr);
    // No successor has been reached yet; the line begins as start to start, and its second end
    // changes once a task is under the pointer.
    EXPECT_EQ(cut->GetDependencyLine()->GetType(), DependencyType::StartStart);
    // Taken now: selecting the pressed task may scroll the view.
    const QPoint nearFillFinish = OnLine(Fill(), 0.95);
    QTest::mouseMove(Window(), WindowFromWidget(nearFillFinish));
    EXPECT_EQ(cut->GetDependencyLine()->GetSuccessor(), fill);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(nearFillFinish));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Create dependency");
    // Asserted before front() is called, which needs a non-empty list.
    ASSERT_EQ(Fill().predecessors().size(), 1U);
    const hl::domain::Dependency* dependency = Fill().predecessors().front();
    EXPECT_EQ(dependency->GetPredecessor(), &Cut());
    // The first end comes from the press near Cut's start, the second from the release near Fill's
    // finish.
    EXPECT_EQ(dependency->type(), DependencyType::StartFinish);
    EXPECT_EQ(dependency->delay(), TimeDuration::FromSeconds(0));
    EXPECT_TRUE(dependency->hard());

    Rebuild();
    // Computed anew, since the rebuild follows a scroll and a new link. The earlier item pointers
    // are not used after it.
    const QPoint nearStart = OnLine(Cut(), 0.05);
    DragPixels(nearStart, {nearStart + QPoint(20, 0), nearStart + QPoint(40, -30)});
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1) << "released over empty space nothing is made";
    // Letting go without a target also has to end the linking state, or the next press would find
    // the item still in a drag.
    EXPECT_EQ(TaskItemOf(Cut())->GetDragState(), TaskItem::Idle);
}

// The arrows from a task as their own items, in the scene now: the view's
// arrows' layer makes those of the task's links, as a drag of it would.
std::vector<const hl::gui::DependencyGraphicsItem*> ArrowsFrom(const TaskItem& task)
{
    // The pointer form of dynamic_cast gives null for another kind of view, which then skips the
    // arrow layer and goes on to the search.
    if (const auto* view = dynamic_cast<const hl::gui::TimeLocationView*>(&task.GetView())) {
        if (hl::gui::DependencyLayerItem* layer = view->GetArrowLayer()) {
            layer->RealizeArrowsOf(task);
        }
    }
    std::vector<const hl::gui::DependencyGraphicsItem*> arrows;
    // Searches the whole scene and keeps the arrows that leave the task; those ending at it are
    // passed over. The result follows the scene's stacking order, not the order of the links.
    for (const QGraphicsItem* item : task.scene()->items()) {
        if (const auto* arrow = dynamic_cast<const hl::gui::DependencyGraphicsItem*>(item);
            arrow && arrow->GetPredecessor() == &task) {
            arrows.push_back(arrow);
        }
    }
    return arrows;
}

TEST_F(TaskItemTest, TheArrowsAndLabelOfADraggedTaskFollowItAlsoAfterSomeWentAway)
{
    // Six successors: the task has six followers, more than one, two and
    // four, and its label drawn with it.
    std::vector<hl::domain::Task*> successors;
    for (int day = 0; day < 6; ++day) {
        successors.push_back(AddRoadTask(Date(2024, 5, 20 + day, 7)));
    }
    std::vector<hl::domain::Dependency*> links;
    Edit(QStringLiteral("Links"), [&] {
        for (hl::domain::Task* successor : successors) {
            links.push_back(hl::serialization::Create<hl::domain::Dependency>(
                Cut(), *successor, DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false));
        }
    });
    ShowDays(30.0);
    // Each of the dragged task's arrows and its label change with each
    // step of the drag.
    const auto expectFollowersMove = [this](std::size_t arrowCount, const char* when) {
        // Looked up on each call, as links change and the view is rebuilt between calls. A failed
        // ASSERT leaves this lambda, not the whole test.
        TaskItem* cut = TaskItemOf(Cut());
        ASSERT_NE(cut, nullptr) << when;
        const std::vector<const hl::gui::DependencyGraphicsItem*> arrows = ArrowsFrom(*cut);
        ASSERT_EQ(arrows.size(), arrowCount) << when;
        // Copies of the paths, because the same arrow items are asked again after the moves.
        std::vector<QPainterPath> before;
        for (const auto* arrow : arrows) {
            before.push_back(arrow->GetLinePath());
        }
        const hl::gui::MovableLabel* label = LabelOf(Cut());
        ASSERT_NE(label, nullptr) << when;
        // Compared in scene coordinates, so a label carried along by its item's own position
        // counts as moved too.
        const QRectF labelBefore = cut->mapRectToScene(label->GetRect());
        const QPoint press = OnLine(Cut(), 0.5);
        QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(press));
        QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 40)));
        QTest::mouseMove(Window(), WindowFromWidget(press + QPoint(0, 80)));
        ASSERT_EQ(cut->GetDragState(), TaskItem::Moving) << when;
        // Checked before the release, while the followers show the drag itself and not the result
        // of a commit.
        for (std::size_t index = 0; index < arrows.size(); ++index) {
            EXPECT_NE(arrows[index]->GetLinePath(), before[index]) << when << ": arrow " << index;
        }
        EXPECT_NE(cut->mapRectToScene(label->GetRect()), labelBefore) << when << ": the label";
        // The release commits, so each further call starts from a later position of Cut.
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(press + QPoint(0, 80)));
    };
    expectFollowersMove(successors.size(), "all links");
    // The arrows of the first, third and last links go; one more comes.
    Edit(QStringLiteral("Unlink"), [&] {
        // Taking the first, a middle and the last link leaves gaps at both ends and inside the
        // list of followers.
        links[0]->Destroy();
        links[2]->Destroy();
        links[5]->Destroy();
    });
    hl::domain::Task* another = AddRoadTask(Date(2024, 6, 10, 7));
    Edit(QStringLiteral("Link"), [&] {
        hl::serialization::Create<hl::domain::Dependency>(
            Cut(), *another, DependencyType::FinishStart, TimeDuration::FromSeconds(0), true, false);
    });
    // Six links less three plus one make four, which is the six successors minus two.
    expectFollowersMove(successors.size() - 2, "after some went away");
    Rebuild();
    expectFollowersMove(successors.size() - 2, "after a full build");
}

TEST(TaskItemFunctionsTest, TheSuccessorEndFollowsThePointer)
{
    // The predecessor's end is kept and the successor's end is replaced: finish to start with the
    // pointer near the finish becomes finish to finish.
    const struct {
        DependencyType from;
        bool atStart;
        DependencyType expected;
    } cases[] = {
        {DependencyType::FinishStart, false, DependencyType::FinishFinish},
        {DependencyType::FinishFinish, true, DependencyType::FinishStart},
        {DependencyType::StartStart, false, DependencyType::StartFinish},
        {DependencyType::StartFinish, true, DependencyType::StartStart},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(hl::gui::SetSuccessorEnd(entry.from, entry.atStart), entry.expected);
    }
    // A value outside the enumeration has to throw instead of being turned into some link type.
    EXPECT_THROW(hl::gui::SetSuccessorEnd(static_cast<DependencyType>(7), true), std::runtime_error);
}

} // namespace
