/*
 * Exercises the process-wide DockManager through the fixture's main window and central drop area.
 * Dock widgets, frames and placeholders enter its registry by object name as they are constructed,
 * and the tests then check lookups, the factory hook, clearing and the search for a drop area
 * under a point. Refusals go through ExpectBrokenInvariant, which is given the text of the
 * condition that has to fail. Emptied floating windows go away later, so their end is checked
 * after an event loop turn.
 */
#include "DockFixture.h"

#include "dock/Placeholder.h"
#include "dock/Splitter.h"

namespace hl::dock::testing {
namespace {

using DockManagerTest = DockFixture;

TEST_F(DockManagerTest, RefusesSecondDockWidgetOfOneName)
{
    Make(QStringLiteral("Hauls"));
    ExpectBrokenInvariant([] { DockWidget second(QStringLiteral("Hauls")); },
                          "m_dockWidgets.find(widget.objectName()) == m_dockWidgets.end()");
    ExpectBrokenInvariant([] { DockWidget unnamed{QString()}; }, "!widget.objectName().isEmpty()");
    // The refused duplicate must not take the first registration away with it.
    EXPECT_NE(DockManager::GetInstance().GetDockWidget(QStringLiteral("Hauls")), nullptr);
}

TEST_F(DockManagerTest, LooksUpByNameAndKind)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockManager& manager = DockManager::GetInstance();
    Frame* frame = tasks->GetFrame();
    EXPECT_EQ(manager.GetDockWidget(QStringLiteral("Tasks")), tasks);
    EXPECT_EQ(manager.GetFrame(frame->objectName()), frame);
    EXPECT_EQ(manager.GetFrame(QStringLiteral("centralFrame")), m_central->GetCentralFrame());
    EXPECT_EQ(manager.GetCentralDropArea(), m_central);
    EXPECT_EQ(manager.GetDockWidget(QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(manager.GetPlaceholder(QStringLiteral("Nothing")), nullptr);

    // A placeholder may share its name with a frame that still exists.
    Placeholder placeholder(frame->objectName());
    EXPECT_EQ(manager.GetPlaceholder(frame->objectName()), &placeholder);
    EXPECT_EQ(manager.GetFrame(frame->objectName()), frame);
    // Names are unique within one kind only: the name that placeholder and frame could share is
    // refused for a second placeholder and for a second frame.
    ExpectBrokenInvariant([&] { Placeholder second(frame->objectName()); },
                          "m_placeholders.find(widget.objectName()) == m_placeholders.end()");
    ExpectBrokenInvariant([&] { Frame second(frame->objectName(), false); },
                          "m_frames.find(widget.objectName()) == m_frames.end()");
    // The condition asks for an empty slot, so even the area that is already registered is
    // refused.
    ExpectBrokenInvariant([&] { manager.CentralDropAreaCreated(*m_central); }, "!m_centralDropArea");
}

TEST_F(DockManagerTest, FactoryCreatesOnlyWhileSet)
{
    DockManager& manager = DockManager::GetInstance();
    EXPECT_EQ(manager.CreateDockWidget(QStringLiteral("Chart")), nullptr);
    // The lambda holds the fixture's `this`, so it must not stay set beyond the test; the empty
    // factory below removes it.
    manager.SetDockWidgetFactory([this](const QString& name) { return Make(name); });
    DockWidget* chart = manager.CreateDockWidget(QStringLiteral("Chart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->objectName(), QStringLiteral("Chart"));
    manager.SetDockWidgetFactory({});
    EXPECT_EQ(manager.CreateDockWidget(QStringLiteral("Other")), nullptr);
}

TEST_F(DockManagerTest, CentralClearLeavesOneEmptyCentralFrame)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    MakeDocked(QStringLiteral("Hauls"), Qt::BottomDockWidgetArea);
    DockWidget* document = Make(QStringLiteral("Plan"));
    m_central->AddDockWidgetAsTab(*document);
    DockWidget* pinned = MakeDocked(QStringLiteral("Pinned"), Qt::RightDockWidgetArea);
    pinned->Pin(Qt::RightDockWidgetArea);
    ASSERT_TRUE(pinned->IsPinned());

    // The argument decides what remains: false leaves one empty central frame, true (further down)
    // leaves no frame and a null GetCentralFrame().
    m_central->Clear(false);
    ASSERT_EQ(m_central->GetFrames().size(), 1U);
    Frame* central = m_central->GetFrames().front();
    EXPECT_EQ(central->objectName(), QStringLiteral("centralFrame"));
    EXPECT_EQ(central, m_central->GetCentralFrame());
    EXPECT_EQ(central->GetDockWidgetCount(), 0);
    EXPECT_TRUE(central->IsDocumentMode());
    for (DockWidget* widget : {tasks, document, pinned}) {
        EXPECT_TRUE(widget->IsClosed()) << widget->objectName().toStdString();
        EXPECT_EQ(widget->parentWidget(), m_window.get());
        EXPECT_FALSE(widget->GetToggleAction()->isChecked());
    }
    // findChildren searches the whole tree below the area, so a replaced frame still parented
    // there would be counted; no event loop turn has run that could have deleted it late.
    EXPECT_TRUE(m_central->findChildren<Frame*>().size() == 1);

    m_central->Clear(true);
    EXPECT_TRUE(m_central->GetFrames().empty());
    EXPECT_EQ(m_central->GetCentralFrame(), nullptr);
    ExpectBrokenInvariant([&] { m_central->AddDockWidgetAsTab(*tasks); }, "m_centralFrame");
    m_central->CreateCentralFrame();
    // The central frame has a fixed name, so a second one fails in the frame registry.
    ExpectBrokenInvariant([&] { m_central->CreateCentralFrame(); },
                          "m_frames.find(widget.objectName()) == m_frames.end()");
}

TEST_F(DockManagerTest, ClearClosesEveryDockWidgetAndTheEmptiedFloatingWindowGoes)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    ASSERT_TRUE(chart->IsFloating());
    // QPointer becomes null when the window is destroyed, so it can be asked after the event loop
    // turn.
    QPointer<FloatingWindow> window = chart->GetFrame()->GetFloatingWindow();

    DockManager::GetInstance().Clear();
    EXPECT_TRUE(tasks->IsClosed());
    EXPECT_TRUE(chart->IsClosed());
    EXPECT_TRUE(chart->GetFloatingFlag());
    EXPECT_TRUE(chart->GetDockedPosition().frameName.isEmpty());
    EXPECT_FALSE(chart->GetFloatingPosition().rect.isValid());
    // The emptied window has already left this list, before the event loop turn after which it
    // must be gone.
    const auto areas = DockManager::GetInstance().GetDropAreas();
    EXPECT_EQ(areas, std::vector<DropArea*>{m_central});
    RunEventLoopTurn();
    EXPECT_TRUE(window.isNull());
}

TEST_F(DockManagerTest, FindDropAreaTakesTheTopmostWindowUnderTheCursorExceptTheDragged)
{
    DockManager& manager = DockManager::GetInstance();
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* over = chart->GetFrame()->GetFloatingWindow();
    over->setGeometry(300, 300, 300, 200);
    over->raise();
    DockWidget* dragged = Make(QStringLiteral("Dragged"));
    dragged->show();
    FloatingWindow* draggedWindow = dragged->GetFrame()->GetFloatingWindow();
    draggedWindow->setGeometry(350, 350, 300, 200);
    draggedWindow->raise();

    // `over` covers x 300 to 599 and y 300 to 499, the dragged window x 350 to 649 and y 350 to
    // 549, so (400, 400) lies in both.
    const QPoint overBoth(400, 400);
    const QPoint mainOnly(150, 150);
    const QPoint outside(2000, 2000);
    EXPECT_EQ(manager.FindDropArea(overBoth, draggedWindow), over);
    EXPECT_EQ(manager.FindDropArea(mainOnly, draggedWindow), m_central);
    EXPECT_EQ(manager.FindDropArea(outside, draggedWindow), nullptr);
    EXPECT_EQ(manager.FindDropArea(overBoth, over), draggedWindow);
    // The main window raised above the floating window wins there.
    m_window->raise();
    EXPECT_EQ(manager.FindDropArea(overBoth, draggedWindow), m_central);
    over->raise();
    // Raised first and hidden afterwards, so only its being hidden can make the search pass it
    // over.
    over->hide();
    EXPECT_EQ(manager.FindDropArea(overBoth, draggedWindow), m_central);
    EXPECT_EQ(manager.FindDropArea(overBoth, nullptr), nullptr);
}

} // namespace
} // namespace hl::dock::testing
