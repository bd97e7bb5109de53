/*
 * Drags items with synthetic mouse events, then undoes and redoes the change through the window's
 * commands, and checks that the view shows what the model holds. Each scenario compares a snapshot
 * of the drawn geometry taken before the drag with one taken after the undo. The critical point is
 * whether Settle runs between the two: with it the view is rebuilt from the dragged state first,
 * without it the drag and the undo reach the view together. One test covers tasks and their
 * dependency arrows, the other the label of a haul arrow.
 */
#include "SampleWindowTest.h"

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/MassHaulHaul.h"
#include "gui/views/TaskItem.h"

#include "date/TimeDuration.h"
#include "dock/DockWidget.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/ObjectFactory.h"

#include "domain/tests/SampleProject.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::TaskItem;

// A task dragged in the main window's time-location or Gantt view, moved
// or stretched, and undone (and redone) through the window's commands: the
// item and the arrows of its link show the task's timing, however soon the
// undo follows the release.
class TaskDragUndoTest : public test::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        // The link runs from the finish of the cut to the start of the fill, so dragging the cut
        // also has to reroute an arrow.
        test::Edit(QStringLiteral("Link"), [this] {
            hl::serialization::Create<hl::domain::Dependency>(*m_sample.cutTask, *m_sample.fillTask,
                hl::domain::DependencyType::FinishStart, hl::date::TimeDuration::FromSeconds(0), true, false);
        });
        Settle();
    }

    hl::gui::GraphicalView* Open(const boost::uuids::uuid& id)
    {
        auto* view = dynamic_cast<hl::gui::GraphicalView*>(m_window->OpenView(id)->GetWidget());
        Settle();
        // ASSERT macros can only be used in functions that return void, so this notes the failure
        // and the caller checks the pointer.
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_TRUE(view->isVisible());
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        }
        return view;
    }
    static TaskItem* ItemOf(const hl::gui::GraphicalView& view, const hl::domain::Task& task)
    {
        // The look-up makes the item of a bar a layer paints.
        if (auto* item = dynamic_cast<TaskItem*>(view.FindItem(&task))) {
            return item;
        }
        // The map is keyed by non-const pointers. The cast serves the look-up only; the task is
        // not changed.
        const auto found = view.GetObjectItems().find(const_cast<hl::domain::Task*>(&task));
        if (found == view.GetObjectItems().end()) {
            return nullptr;
        }
        // An object can have several items in the view; the first that is a TaskItem is taken.
        for (QGraphicsItem* item : found->second) {
            if (auto* taskItem = dynamic_cast<TaskItem*>(item)) {
                return taskItem;
            }
        }
        return nullptr;
    }
    // What is shown of the cut: its item's ends and the arrows' routes.
    using Shown = std::tuple<double, double, std::vector<std::tuple<double, double, double, double>>>;
    static Shown ShownOf(const hl::gui::GraphicalView& view, const hl::domain::Task& task)
    {
        const TaskItem* item = ItemOf(view, task);
        // A missing item is reported here, and the return below then uses zeros for its ends
        // instead of dereferencing null.
        EXPECT_NE(item, nullptr);
        std::vector<std::tuple<double, double, double, double>> arrows;
        for (QGraphicsItem* candidate : view.GetScene().items()) {
            if (auto* arrow = dynamic_cast<hl::gui::DependencyGraphicsItem*>(candidate)) {
                // Item coordinates would hide a move of the arrow item itself, so the bounds are
                // compared in the scene's coordinates.
                const QRectF rect = arrow->mapRectToScene(arrow->GetLinePath().boundingRect());
                arrows.emplace_back(rect.left(), rect.top(), rect.right(), rect.bottom());
            }
        }
        // The order of items in a scene can change when they are made again. Sorting leaves only
        // the geometry to compare.
        std::sort(arrows.begin(), arrows.end());
        return {item ? item->GetStartX() : 0.0, item ? item->GetFinishX() : 0.0, arrows};
    }
    // The widget point where the item is gripped: its middle to move it, a
    // point of its finish handle, found across the item, to stretch it.
    static QPoint Grip(const hl::gui::SceneWidget& widget, const TaskItem& item, bool resize)
    {
        const QRectF bounds = item.mapRectToScene(item.boundingRect());
        // The start and finish are positions along the time axis, which is x or y depending on the
        // item, so every point below is put together according to the orientation.
        const double time = (item.GetStartX() + item.GetFinishX()) / 2.0;
        const bool horizontal = item.IsTimeHorizontal();
        const QPoint middle = widget.MapFromScene(
            horizontal ? QPointF(time, bounds.center().y()) : QPointF(bounds.center().x(), time));
        if (!resize) {
            return middle;
        }
        // The search for the handle works in whole widget pixels, because that is what
        // IsOnResizeHandle and the mouse events take.
        const QRect pixels = widget.MapFromScene(bounds).boundingRect();
        const QPoint finish = widget.MapFromScene(horizontal ? QPointF(item.GetFinishX(), bounds.center().y())
                                                             : QPointF(bounds.center().x(), item.GetFinishX()));
        // Looks at seven pixel lines, from 3 before the finish to 3 past it, and across the full
        // item on each, since the handle need not lie at the middle.
        for (int along = -3; along <= 3; ++along) {
            const int from = horizontal ? pixels.top() : pixels.left();
            const int to = horizontal ? pixels.bottom() : pixels.right();
            for (int across = from; across <= to; ++across) {
                const QPoint point = horizontal ? QPoint(finish.x() + along, across) : QPoint(across, finish.y() + along);
                if (item.IsOnResizeHandle(point)) {
                    return point;
                }
            }
        }
        // The middle returned after this would move the task rather than stretch it, so the
        // caller's check of the step name fails as well.
        ADD_FAILURE() << "no finish handle found";
        return middle;
    }
    // Pressed, dragged 60 pixels along the time axis and let go. The events
    // go straight to the scene widget: the event loop does not run, as when
    // the release and the next key come in one batch.
    static void Drag(hl::gui::SceneWidget& widget, const TaskItem& item, bool resize)
    {
        // The grip and the direction are worked out before any event is sent, while the item still
        // stands where it was drawn.
        const QPoint grip = Grip(widget, item, resize);
        const QPoint offset = item.IsTimeHorizontal() ? QPoint(60, 0) : QPoint(0, 60);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        const auto send = [&widget](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, {});
            QApplication::sendEvent(&widget, &event);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // The drag comes in two moves, 20 pixels and then the full 60, as a hand would give more
        // than one. A move names no button of its own but reports the left one as held.
        send(QEvent::MouseMove, grip + offset / 3, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, grip + offset, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grip + offset, Qt::LeftButton, Qt::NoButton);
    }
    static void Trigger(const char* command)
    {
        QAction* action = test::Command(command);
        // A failed ASSERT leaves only this function. The caller goes on, and its own checks of the
        // view and the history then fail too.
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
};

TEST_F(TaskDragUndoTest, TheDraggedItemShowsItsTaskAfterAnUndoAtOnceAndARedo)
{
    struct Case {
        const char* name;
        boost::uuids::uuid view;
        bool resize;
        // Name the history must give the newest step; it tells a move from a stretch, and so
        // proves that the grip hit the intended part.
        const char* step;
        bool redone;
    };
    const boost::uuids::uuid timeLocation = hl::presentation::TimeLocationViewSettings::ClassId();
    const boost::uuids::uuid gantt = hl::presentation::GanttViewSettings::ClassId();
    const std::vector<Case> cases {
        {"time-location, moved, undone at once", timeLocation, false, "Move task", false},
        {"time-location, moved, undone at once and redone", timeLocation, false, "Move task", true},
        {"time-location, stretched, undone at once", timeLocation, true, "Resize task", false},
        {"time-location, stretched, undone at once and redone", timeLocation, true, "Resize task", true},
        {"Gantt, moved, undone at once", gantt, false, "Move task", false},
        {"Gantt, moved, undone at once and redone", gantt, false, "Move task", true},
        {"Gantt, stretched, undone at once", gantt, true, "Resize task", false},
        {"Gantt, stretched, undone at once and redone", gantt, true, "Resize task", true},
    };
    hl::domain::Task& cut = *m_sample.cutTask;
    // Each case returns from its run when a check of it fails, and the next
    // one starts from what the task holds.
    const auto run = [&](const Case& entry) {
        hl::gui::GraphicalView* view = Open(entry.view);
        ASSERT_NE(view, nullptr);
        // This pointer is only relied on until the view settles, since a rebuild may replace its
        // items. It is looked up again before the second drag.
        const TaskItem* item = ItemOf(*view, cut);
        ASSERT_NE(item, nullptr);
        // The snapshots are compared exactly, without a tolerance: an undo must bring back the
        // very same coordinates.
        const Shown before = ShownOf(*view, cut);
        const hl::date::Date start = cut.startTime();
        const hl::date::Date finish = cut.finishTime();
        const int steps = test::CountHistorySteps();
        Drag(*view->GetSceneWidget(), *item, entry.resize);
        ASSERT_EQ(test::LastHistoryStep(), entry.step);
        ASSERT_TRUE(cut.startTime() != start || cut.finishTime() != finish) << "the task took the drag";
        // The view built between the drag and the undo: what it shows of
        // the task dragged, then of it undone.
        Settle();
        // Kept for the redo further down. The second drag uses the same offset from the same
        // restored state, so its redo must show the same picture.
        const Shown dragged = ShownOf(*view, cut);
        ASSERT_NE(dragged, before);
        Trigger("Undo");
        Settle();
        ASSERT_EQ(ShownOf(*view, cut), before);
        // The undone step no longer counts, so the number is back to what it was before the drag.
        ASSERT_EQ(test::CountHistorySteps(), steps);
        // The undo at once: the drag and its undo build as one.
        item = ItemOf(*view, cut);
        ASSERT_NE(item, nullptr);
        Drag(*view->GetSceneWidget(), *item, entry.resize);
        ASSERT_EQ(test::LastHistoryStep(), entry.step);
        // No Settle comes between the release and this undo. Adding one would turn this into the
        // first scenario again.
        Trigger("Undo");
        Settle();
        EXPECT_EQ(test::CountHistorySteps(), steps);
        EXPECT_TRUE(cut.startTime() == start && cut.finishTime() == finish);
        EXPECT_EQ(ShownOf(*view, cut), before) << "the item and its arrows show the task's timing";
        if (entry.redone) {
            Trigger("Redo");
            Settle();
            EXPECT_EQ(ShownOf(*view, cut), dragged);
            // Takes the redone drag back, so that the next case starts from the original timing.
            Trigger("Undo");
            Settle();
            EXPECT_EQ(ShownOf(*view, cut), before);
        }
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        run(entry);
    }
}

TEST_F(TaskDragUndoTest, AHaulArrowMovedAndUndoneAtOnceShowsItsHaulsPlace)
{
    // The haul joins 490 to 500 on the cut with 0 to 10 on the fill. Its route uses the same
    // section twice, with opposite flags.
    test::Edit(QStringLiteral("Haul"), [this] {
        const hl::domain::test::SampleNetwork network = hl::domain::test::AddSampleNetwork(m_sample);
        const hl::domain::Haul::Route route = {{network.sectionAToB, true}, {network.sectionAToB, false}};
        hl::serialization::Create<hl::domain::Haul>(*m_sample.cutTask, 490.0, 495.0, 500.0, *m_sample.fillTask, 0.0,
            5.0, 10.0, 10.0, *m_sample.rock, nullptr, 10.0, route, hl::date::Date(), hl::date::Date(), false);
    });
    hl::gui::GraphicalView* view = Open(hl::presentation::MassHaulViewSettings::ClassId());
    ASSERT_NE(view, nullptr);
    // Returns the first haul arrow in the scene, which is enough as the test adds a single haul.
    // It is called again after each Settle, because a rebuild may replace the item.
    const auto arrow = [view]() -> const hl::gui::MassHaulHaul* {
        for (QGraphicsItem* item : view->GetScene().items()) {
            if (auto* haul = dynamic_cast<const hl::gui::MassHaulHaul*>(item)) {
                return haul;
            }
        }
        return nullptr;
    };
    using Place = std::tuple<double, double, bool, QRectF>;
    // HasStoredPosition is part of the comparison, so an undo that restores the coordinates but
    // leaves the haul marked as placed would fail.
    const auto placeOf = [](const hl::gui::MassHaulHaul& haul) {
        return Place {haul.GetLevel(), haul.GetLabelFraction(), haul.HasStoredPosition(), haul.GetLabelRect()};
    };
    // The label gripped in its middle and moved up and along.
    const auto move = [view](const hl::gui::MassHaulHaul& haul) {
        hl::gui::SceneWidget& widget = *view->GetSceneWidget();
        // The label's rectangle is used directly as widget pixels, unlike the bounds of a task
        // item, which are mapped from the scene.
        const QPoint grip = haul.GetLabelRect().center().toPoint();
        const QPoint end = grip + QPoint(-40, -60);
        const auto send = [&widget](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, {});
            QApplication::sendEvent(&widget, &event);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // Halfway first, at 20 pixels left and 30 up, then the full 40 and 60.
        send(QEvent::MouseMove, (grip + end) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    };
    struct Case {
        const char* name;
        // Whether the view is rebuilt between the move and its undo.
        bool settled;
        bool redone;
    };
    const std::vector<Case> cases {
        {"undone after the view was built again", true, false},
        {"undone at once", false, false},
        {"undone at once and redone", false, true},
    };
    // What the arrow shows moved, with the view built between.
    std::optional<Place> moved;
    // The order of the cases matters: the first one fills in the moved place that the last one
    // compares its redo with.
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const hl::gui::MassHaulHaul* haul = arrow();
        ASSERT_NE(haul, nullptr);
        const Place before = placeOf(*haul);
        const int steps = test::CountHistorySteps();
        move(*haul);
        ASSERT_EQ(test::LastHistoryStep(), "Move haul");
        if (entry.settled) {
            Settle();
            haul = arrow();
            ASSERT_NE(haul, nullptr);
            moved = placeOf(*haul);
            // Guards against a move without visible effect, which would let the undo check pass
            // for nothing.
            ASSERT_NE(*moved, before);
        }
        Trigger("Undo");
        Settle();
        EXPECT_EQ(test::CountHistorySteps(), steps);
        haul = arrow();
        ASSERT_NE(haul, nullptr);
        EXPECT_EQ(placeOf(*haul), before) << "the arrow shows the place its haul holds";
        if (entry.redone) {
            // Stops here if the settled case failed before it recorded the moved place, rather
            // than reading an empty optional.
            ASSERT_TRUE(moved.has_value());
            Trigger("Redo");
            Settle();
            haul = arrow();
            ASSERT_NE(haul, nullptr);
            EXPECT_EQ(placeOf(*haul), *moved);
            // Leaves the haul where it was found, so that a case added after this one starts from
            // the same place.
            Trigger("Undo");
            Settle();
        }
    }
}

} // namespace
