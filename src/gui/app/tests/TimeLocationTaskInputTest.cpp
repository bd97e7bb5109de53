/*
 * Draws tasks with the mouse in the time-location view and checks the timing, order and stations
 * they get. A drag is given as stations and dates, turned into scene and then widget positions,
 * and sent to the view after Insert has switched it to the task input handler. Two tests also call
 * that handler directly, to reach the state before scheduling and to catch its exception.
 */
#include "TimeLocationTestSupport.h"

#include "gui/framework/Exception.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/TimeLocationTaskInputHandler.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/LocationLayout.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;
using hl::domain::Task;

class TimeLocationTaskInputTest : public test::TimeLocationViewFixture {
protected:
    hl::domain::Location& SectionB() { return *m_document.GetSample().sectionB; }

    // Draws a task from one station and date to another; the new task.
    Task* Draw(double fromStation, const Date& from, double toStation, const Date& to,
        Qt::KeyboardModifiers modifiers = {})
    {
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. A failure here is reported, and the drag is still tried.
        EXPECT_TRUE(m_view.Insert(Task::ClassId()));
        EXPECT_NE(dynamic_cast<hl::gui::TimeLocationTaskInputHandler*>(m_view.GetInputHandler()), nullptr);
        const QPoint start = WidgetAt(QPointF(X(SectionB(), fromStation), Y(from)));
        const QPoint end = WidgetAt(QPointF(X(SectionB(), toStation), Y(to)));
        // The drag passes through the midpoint before it reaches the end, so the handler sees
        // movement on the way.
        DragPixels(start, {(start + end) / 2, end}, modifiers);
        Task* made = nullptr;
        for (Task* task : Project().GetTasks(true)) {
            // The new task is recognised by elimination: not one of the two sample tasks and not
            // returned by an earlier call. If the drag made nothing, the result is null, so
            // callers check it first.
            if (task != &Cut() && task != &Fill() && known.count(task) == 0) {
                made = task;
            }
        }
        if (made) {
            known.insert(made);
        }
        return made;
    }

    // Tasks that earlier calls of Draw returned in this test; without it a second drag could be
    // answered with the first one's task.
    std::unordered_set<const Task*> known;
};

TEST_F(TimeLocationTaskInputTest, DraggingUpOrDownGivesTheSameTask)
{
    Task* drawn = Draw(100.0, Date(2024, 5, 13, 7), 300.0, Date(2024, 5, 17, 15));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(LastStep(), "New Task");
    EXPECT_EQ(m_view.GetSelection(), hl::gui::ObjectSet {drawn}) << "the new task is selected";
    EXPECT_EQ(drawn->location(), &SectionB());
    EXPECT_EQ(drawn->order(), Task::Order::NON_LINEAR) << "non-linear without Shift";

    // The timing as the mode sets it, before the schedule moves the tasks.
    ASSERT_TRUE(m_view.Insert(Task::ClassId()));
    auto* handler = dynamic_cast<hl::gui::TimeLocationTaskInputHandler*>(m_view.GetInputHandler());
    ASSERT_NE(handler, nullptr);
    const QPointF early(X(SectionB(), 100.0), Y(Date(2024, 5, 13, 7)));
    const QPointF late(X(SectionB(), 300.0), Y(Date(2024, 5, 17, 15)));
    const auto band = handler->MakeItem(*m_view.GetSceneWidget(), early);
    // Both tasks are made and compared inside one Edit, because their times may be moved once it
    // ends. The same two corners are passed in both orders, so the earlier date must become the
    // start whichever end came first.
    m_document.Edit(QStringLiteral("Both ways"), [&] {
        auto* down = static_cast<Task*>(handler->MakeObject(*band, early, late));
        auto* up = static_cast<Task*>(handler->MakeObject(*band, late, early));
        EXPECT_EQ(up->startTime(), down->startTime());
        EXPECT_EQ(up->finishTime(), down->finishTime());
        EXPECT_LT(down->startTime(), down->finishTime());
        // The start may differ from the drawn time by up to an hour.
        EXPECT_NEAR((down->startTime() - Date(2024, 5, 13, 7)).GetTotalSeconds(), 0.0, 3600.0);
    });
}

TEST_F(TimeLocationTaskInputTest, ShiftMakesALinearTaskThatFollowsTheDrag)
{
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Task::Order order;
    } cases[] = {
        {"with Shift", Qt::ShiftModifier, Task::Order::HIGH},
        {"without Shift", Qt::NoModifier, Task::Order::NON_LINEAR},
    };
    for (const auto& entry : cases) {
        Task* task = Draw(200.0, Date(2024, 5, 13, 7), 100.0, Date(2024, 5, 15, 15), entry.modifiers);
        ASSERT_NE(task, nullptr) << entry.name;
        EXPECT_EQ(task->order(), entry.order) << entry.name;
        ASSERT_TRUE(task->GetStartStation() && task->GetEndStation()) << entry.name;
        // The drag went from 200 to 100, yet the start station is the smaller one; the direction
        // is kept in the order instead. The tolerance of 3 covers the rounding to whole widget
        // pixels.
        EXPECT_NEAR(*task->GetStartStation(), 100.0, 3.0) << entry.name;
        EXPECT_NEAR(*task->GetEndStation(), 200.0, 3.0) << entry.name;
    }
    // This joins the same two points as the drags above, but from the other end: 200 to 100 gave
    // HIGH, 100 to 200 gives LOW, although the pointer now moves back in time.
    Task* low = Draw(100.0, Date(2024, 5, 15, 15), 200.0, Date(2024, 5, 13, 7), Qt::ShiftModifier);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->order(), Task::Order::LOW) << "the stations alone decide the direction";
}

TEST_F(TimeLocationTaskInputTest, ACancelledLocationChoiceLeavesNoStep)
{
    hl::presentation::LocationSpans spans(1);
    // The road and the section share one span, so a position on it stands for two stations and the
    // handler has to ask which location is meant.
    spans[0] = {{{m_document.GetSample().road, 0.0, 1000.0}, {&SectionB(), 0.0, 500.0}}, 1.0};
    m_view.GetLocationAxis().SetSpans(spans);
    ASSERT_EQ(m_view.GetLocationAxis().GetStationsAt(0.5).size(), 2U);
    ASSERT_TRUE(m_view.Insert(Task::ClassId()));
    auto* handler = dynamic_cast<hl::gui::TimeLocationTaskInputHandler*>(m_view.GetInputHandler());
    ASSERT_NE(handler, nullptr);
    int dialogs = 0;
    // The release below doesn't return while the choice is open, so the dialog is rejected from a
    // timer, which fires in the event loop running inside that call. It must be started before the
    // release.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<hl::gui::ObjectSelectionDialog*>(widget); dialog && dialog->isVisible()) {
                ++dialogs;
                dialog->reject();
            }
        }
    });
    closer.start(10);
    const int steps = m_document.GetUndoCount();
    hl::gui::InputHandler::Event press;
    press.scenePosition = QPointF(0.5, Y(Date(2024, 5, 13, 7)));
    press.widgetPosition = WidgetAt(press.scenePosition);
    ASSERT_TRUE(handler->LButtonDown(press));
    // Copies the press and moves only the scene position; the widget position stays where the
    // button went down.
    hl::gui::InputHandler::Event release = press;
    release.scenePosition = QPointF(0.6, Y(Date(2024, 5, 14, 7)));
    try {
        handler->LButtonUp(release);
        // Reached only if no exception was thrown. The cancelled choice is expected to surface as
        // the handler's own message.
        ADD_FAILURE() << "a cancelled choice makes no task";
    } catch (const hl::gui::Exception& exception) {
        EXPECT_EQ(exception.GetMessage(), "Both ends must be on the same location");
    }
    closer.stop();
    // One dialog for the whole drag, although both ends lie on the shared span.
    EXPECT_EQ(dialogs, 1) << "the location choice opened";
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    // The two left are the sample's cut and fill, so neither a task nor an undo step remains from
    // the attempt.
    EXPECT_EQ(Project().GetTasks(true).size(), 2U);
}

} // namespace
