/*
 * Draws hauls with the mouse in the mass haul view and in the time location view: Insert starts
 * the mode, a press on a task picks the source, a move snaps the arrow to a fitting destination
 * and the release opens the new haul dialog. The first fixture builds one task for each case, a
 * source, a fitting fill, a fill of the wrong material and a blocked fill. Dialogs opened by a
 * release are inspected and cancelled by a timer, because the release does not return while one is
 * open.
 */
#include "MassHaulTestSupport.h"
#include "TimeLocationTestSupport.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/AddHaulDialog.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/HaulItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/widgets/ObjectComboBox.h"

#include "domain/Haul.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::domain::Material;
using hl::domain::Task;
using hl::gui::HaulInputHandler;

class HaulInputTest : public test::MassHaulViewFixture {
protected:
    HaulInputTest()
    {
        Edit(QStringLiteral("Tasks"), [this] {
            m_cut = AddTask(Rock(), 0.0, 300.0);
            m_cut->SetName("Dig");
            m_fill = AddTask(FillMaterial(), 600.0, 900.0);
            m_fill->SetName("Bank");
            // clayFill gets clay as its one source, so the rock from m_cut does not fit m_unfit,
            // although that task lies between the cut and the fill.
            auto* clay = hl::serialization::Create<Material>(&Project());
            auto* clayFill = hl::serialization::Create<Material>(&Project());
            clayFill->AddOrUpdateSource(*clay, 1.0);
            m_unfit = AddTask(*clayFill, 400.0, 500.0);
            m_blocked = AddTask(FillMaterial(), 920.0, 1000.0);
            // m_blocked takes the same material as m_fill and is ruled out by this exception
            // alone, which separates a blocked pair from an unfit one.
            m_cut->SetProperty("haulExceptions", Task::Tasks {m_blocked});
        });
    }

    // Looked up anew on each call because the view drops its handler when the mode ends. Null
    // means that no haul is being drawn.
    HaulInputHandler* Handler() const { return dynamic_cast<HaulInputHandler*>(m_view.GetInputHandler()); }

    QPoint Over(const Task& task) const
    {
        const hl::gui::MassHaulTask* item = TaskItemOf(task);
        EXPECT_NE(item, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so a missing item fails the
        // expectation above and yields a null point instead of being dereferenced.
        return item ? WidgetAt(item->GetPath().boundingRect().center()) : QPoint();
    }

    // These three send events to the window and not to the view's widget, so the point is
    // converted to window coordinates first.
    void Press(const QPoint& point) { QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(point)); }
    void Move(const QPoint& point) { QTest::mouseMove(Window(), WindowFromWidget(point)); }
    void Release(const QPoint& point) { QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(point)); }

    // Runs the action while a timer answers every "New Haul" that opens:
    // the dialog is looked at, then cancelled.
    void WithDialogs(const std::function<void()>& action, const std::function<void(hl::gui::AddHaulDialog&)>& look)
    {
        // The dialog runs its own event loop inside action(), and this timer fires there. It is a
        // local object, so it stops when the function returns.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&look] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<hl::gui::AddHaulDialog*>(widget);
                if (dialog && dialog->isVisible()) {
                    // Has to come before the reject, while the dialog's boxes can still be read.
                    look(*dialog);
                    dialog->reject();
                }
            }
        });
        closer.start(10);
        action();
        QCoreApplication::processEvents();
    }

    bool IsDimmed(const Task& task) const
    {
        const hl::gui::MassHaulTask* item = TaskItemOf(task);
        // A dimming of 1.0 is fully lit and anything below it is dimmed. A task without an item
        // counts as not dimmed.
        return item && item->GetDimming() < 1.0;
    }

    Task* m_cut = nullptr;
    Task* m_fill = nullptr;
    Task* m_unfit = nullptr;
    Task* m_blocked = nullptr;
};

TEST_F(HaulInputTest, TheArrowSnapsToFittingDestinationsOnly)
{
    ASSERT_TRUE(m_view.Insert(hl::domain::Haul::ClassId()));
    ASSERT_NE(Handler(), nullptr);
    EXPECT_FALSE(IsDimmed(*m_cut)) << "sources lit";
    EXPECT_TRUE(IsDimmed(*m_fill)) << "before the press only sources";

    Press(Over(*m_cut));
    ASSERT_NE(Handler(), nullptr);
    EXPECT_EQ(Handler()->GetSource(), m_cut);
    EXPECT_EQ(Handler()->GetSourcePoint(), TaskItemOf(*m_cut)->GetAnchorPoint()) << "starts at the item's centre";
    EXPECT_FALSE(IsDimmed(*m_fill));
    EXPECT_FALSE(IsDimmed(*m_blocked)) << "a blocked pair stays lit";
    EXPECT_TRUE(IsDimmed(*m_unfit)) << "a material that takes no rock";

    Move(Over(*m_fill));
    EXPECT_TRUE(Handler()->GetToolTipText().contains(QStringLiteral("Create haul")));
    // The tool tip is rich text, so the arrow appears as its HTML entity.
    EXPECT_TRUE(Handler()->GetToolTipText().contains(QStringLiteral("Dig &rarr; Bank")));
    ASSERT_NE(Handler()->GetRubberBand(), nullptr);
    // The arrow ends exactly at the item's anchor, not at the mouse position.
    EXPECT_EQ(Handler()->GetRubberBand()->GetEnd(), TaskItemOf(*m_fill)->GetAnchorPoint());

    const QPoint unfit = Over(*m_unfit);
    Move(unfit);
    EXPECT_TRUE(Handler()->GetToolTipText().isEmpty()) << "hidden over an unfit task";
    const QPointF mouse = m_view.GetSceneWidget()->MapToScene(unfit);
    // With nothing to snap to, the arrow's end follows the mouse, compared in scene coordinates.
    EXPECT_NEAR(Handler()->GetRubberBand()->GetEnd().x(), mouse.x(), 1e-6);
    EXPECT_NEAR(Handler()->GetRubberBand()->GetEnd().y(), mouse.y(), 1e-6);

    // Keys and right clicks leave the mode running.
    QTest::keyClick(Window(), Qt::Key_Escape);
    QTest::keyClick(Window(), Qt::Key_A);
    QTest::mouseClick(Window(), Qt::RightButton, {}, WindowFromWidget(unfit));
    EXPECT_NE(Handler(), nullptr);

    const std::size_t hauls = m_cut->GetOutgoingHauls().size();
    const QPoint fill = Over(*m_fill);
    int dialogs = 0;
    WithDialogs(
        [&] {
            // The left button is still down from the first press. The arrow was last over the
            // unfit task, so it has to return to the fill before the release.
            Move(fill);
            Release(fill);
        },
        [&dialogs](hl::gui::AddHaulDialog&) { ++dialogs; });
    // The timer fires every 10 ms, but a rejected dialog is no longer visible, so each dialog is
    // counted once.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Handler(), nullptr) << "the release ends the mode";
    EXPECT_EQ(m_cut->GetOutgoingHauls().size(), hauls) << "cancelled";
    EXPECT_FALSE(IsDimmed(*m_unfit)) << "everything lit again";
}

TEST_F(HaulInputTest, TheReleaseOpensNewHaulForBothTasks)
{
    ASSERT_TRUE(m_view.Insert(hl::domain::Haul::ClassId()));
    Press(Over(*m_cut));
    const QPoint fill = Over(*m_fill);
    Move(fill);
    // Filled while the dialog is open, since it is gone when WithDialogs returns.
    hl::domain::Task* source = nullptr;
    hl::domain::Task* destination = nullptr;
    WithDialogs([&] { Release(fill); },
        [&](hl::gui::AddHaulDialog& dialog) {
            source = dynamic_cast<Task*>(dialog.GetSourceTaskBox()->GetCurrentObject());
            destination = dynamic_cast<Task*>(dialog.GetDestinationTaskBox()->GetCurrentObject());
        });
    EXPECT_EQ(source, m_cut);
    EXPECT_EQ(destination, m_fill);
}

TEST_F(HaulInputTest, APressOnNothingEndsTheMode)
{
    ASSERT_TRUE(m_view.Insert(hl::domain::Haul::ClassId()));
    Press(WidgetAt(QPointF(0.5, 0.7)));
    EXPECT_EQ(Handler(), nullptr);
    // Balances the press, although no handler is left to receive it.
    Release(WidgetAt(QPointF(0.5, 0.7)));

    // With all four tasks hidden there is no source to offer, so Insert answers false instead of
    // starting a mode.
    Edit(QStringLiteral("Hide"), [&] {
        for (Task* task : {m_cut, m_fill, m_unfit, m_blocked}) {
            hl::gui::SetObjectVisible(m_view, *task, false);
        }
    });
    EXPECT_FALSE(m_view.Insert(hl::domain::Haul::ClassId())) << "no task drawn";
}

} // namespace

namespace {

class TimeLocationHaulInputTest : public hl::gui::test::TimeLocationViewFixture {
};

TEST_F(TimeLocationHaulInputTest, ACutLineStartsAHaulToTheFillLine)
{
    ASSERT_TRUE(m_view.Insert(hl::domain::Haul::ClassId()));
    auto* handler = dynamic_cast<HaulInputHandler*>(m_view.GetInputHandler());
    ASSERT_NE(handler, nullptr);
    QTest::mousePress(Window(), Qt::LeftButton, {}, WindowFromWidget(OnLine(Cut(), 0.5)));
    // Fetched again after the press instead of relying on the pointer from before it.
    handler = dynamic_cast<HaulInputHandler*>(m_view.GetInputHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetSource(), &Cut());
    EXPECT_EQ(handler->GetSourcePoint(), TaskItemOf(Cut())->GetAnchorPoint());
    QTest::mouseMove(Window(), WindowFromWidget(OnLine(Fill(), 0.5)));
    EXPECT_TRUE(handler->GetToolTipText().contains(QStringLiteral("Create haul")));
    ASSERT_NE(handler->GetRubberBand(), nullptr);
    EXPECT_EQ(handler->GetRubberBand()->GetEnd(), TaskItemOf(Fill())->GetAnchorPoint());
    // Ends the mode before the button is let go. A release over the fill while the mode runs would
    // open the dialog, and nothing here answers it.
    m_view.CancelInsert();
    // Let go of the button, or the next test's mouse moves arrive as a drag.
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, WindowFromWidget(OnLine(Fill(), 0.5)));
}

} // namespace
