#include "SampleWindowTest.h"

#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MovableLabel.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationView.h"

#include "date/Date.h"
#include "dock/DockWidget.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPolygonF>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::TimeLocationTask;

// A label slid along its line in the main window's time-location view, and
// the slide undone (and redone) through the window's commands: the label
// shows where its task holds it, however soon the undo follows the slide
// and whichever view is shown in between.
class TimeLocationLabelUndoTest : public test::SampleWindowTest {
protected:
    void SetUp() override
    {
        SampleWindowTest::SetUp();
        m_view = qobject_cast<hl::gui::TimeLocationView*>(
            m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId())->GetWidget());
        ASSERT_NE(m_view, nullptr);
        Settle();
        ASSERT_TRUE(m_view->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view->window()));
        // Two weeks of the plan: the cut's label reads large enough to grip.
        const hl::gui::CalendarAxis& axis = m_view->GetCalendarAxis();
        const double y0 = axis.MapToScene(hl::date::Date(2024, 5, 6));
        const double y1 = axis.MapToScene(hl::date::Date(2024, 5, 20));
        m_view->GetSceneWidget()->SetViewRect(QRectF(0.0, y0, 1.0, y1 - y0));
        Settle();
    }

    hl::domain::Task& Cut() { return *m_sample.cutTask; }
    std::string Key() const { return m_view->MakeSettingsKey(QStringLiteral("labelPosition")).toStdString(); }
    TimeLocationTask* LineOf(const hl::domain::Task& task) const
    {
        const auto found = m_view->GetObjectItems().find(const_cast<hl::domain::Task*>(&task));
        if (found == m_view->GetObjectItems().end()) {
            return nullptr;
        }
        for (QGraphicsItem* item : found->second) {
            if (auto* line = dynamic_cast<TimeLocationTask*>(item)) {
                return line;
            }
        }
        return nullptr;
    }
    const hl::gui::MovableLabel* LabelOf(const hl::domain::Task& task) const
    {
        const TimeLocationTask* line = LineOf(task);
        return line ? line->GetLabel() : nullptr;
    }
    // Pressed in the middle of its text, the label is dragged towards the
    // line's end and let go. The events go straight to the scene widget: the
    // event loop does not run, as when the release and the next key come
    // in one batch.
    void Slide(const hl::gui::MovableLabel& label)
    {
        hl::gui::SceneWidget& widget = *m_view->GetSceneWidget();
        const QPoint grip = widget.MapFromScene(label.GetPolygon().boundingRect().center());
        const QPoint end = widget.MapFromScene(LineOf(Cut())->GetPath().pointAtPercent(0.8)) + QPoint(-20, 30);
        const auto send = [&widget](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, {});
            QApplication::sendEvent(&widget, &event);
        };
        send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, grip + QPoint(0, 10), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
    static void Trigger(const char* command)
    {
        QAction* action = test::Command(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }

    hl::gui::TimeLocationView* m_view = nullptr;
};

TEST_F(TimeLocationLabelUndoTest, TheLabelShowsThePlaceItsTaskHoldsAfterUndoAndRedo)
{
    struct Case {
        const char* name;
        // What runs between the slide and the check, the slide's step on top
        // of the history.
        std::function<void()> after;
        bool undone;
    };
    const auto openGantt = [this] {
        m_window->OpenView(hl::presentation::GanttViewSettings::ClassId());
        Settle();
        ASSERT_FALSE(m_view->isVisible()) << "the views share one tab area";
    };
    const auto openTimeLocation = [this] {
        m_window->OpenView(hl::presentation::TimeLocationViewSettings::ClassId());
        Settle();
        ASSERT_TRUE(m_view->isVisible());
    };
    const std::vector<Case> cases {
        {"undone at once", [] { Trigger("Undo"); }, true},
        {"undone after the view was built again",
            [] {
                Settle();
                Trigger("Undo");
            },
            true},
        {"undone and redone",
            [] {
                Settle();
                Trigger("Undo");
                Settle();
                Trigger("Redo");
            },
            false},
        {"undone at once while another view is shown",
            [&] {
                Trigger("Undo");
                openGantt();
                openTimeLocation();
            },
            true},
        {"undone while another view is shown",
            [&] {
                Settle();
                openGantt();
                Trigger("Undo");
                Settle();
                openTimeLocation();
            },
            true},
    };
    const std::string key = Key();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const hl::gui::MovableLabel* label = LabelOf(Cut());
        ASSERT_NE(label, nullptr);
        const double before = label->GetPosition();
        const QPolygonF placed = label->GetPolygon();
        const int steps = test::CountHistorySteps();
        Slide(*label);
        const double slid = label->GetPosition();
        ASSERT_NE(slid, before) << "the label slid";
        ASSERT_EQ(test::LastHistoryStep(), "Move label");
        entry.after();
        Settle();
        label = LabelOf(Cut());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(test::CountHistorySteps(), entry.undone ? steps : steps + 1);
        const double held = Cut().GetProperty<double>(key, 0.5);
        EXPECT_EQ(held, entry.undone ? before : slid);
        EXPECT_EQ(label->GetPosition(), held) << "the label shows the place the task holds";
        if (entry.undone) {
            EXPECT_EQ(label->GetPolygon(), placed) << "where it was laid out before the slide";
        }
        // The next case slides it again from where the task holds it.
        if (!entry.undone) {
            Trigger("Undo");
            Settle();
        }
    }
}

} // namespace
