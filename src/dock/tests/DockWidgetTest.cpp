/*
 * Follows single dock widgets through showing, closing, floating, docking and resetting, and
 * checks where each lands. Widgets come from the fixture's Make helpers, are moved by their own
 * methods, and are then compared by frame, splitter index, window geometry and toggle action.
 * Docked places are looked up by frame name in the DockManager singleton, since an emptied frame
 * does not outlive the next event loop turn. RunEventLoopTurn therefore marks the border between
 * what must hold at once and what must hold after deferred deletions have run.
 */
#include "DockFixture.h"

#include "dock/Placeholder.h"
#include "dock/TabWidget.h"

#include <QAction>
#include <QScreen>
#include <QSplitter>

namespace hl::dock::testing {
namespace {

using DockWidgetTest = DockFixture;

TEST_F(DockWidgetTest, NeverPlacedShowsFloatingCentred)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    EXPECT_TRUE(chart->IsClosed());
    chart->show();
    ASSERT_TRUE(chart->IsFloating());
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() works in whole pixels, so even and odd sizes centre one pixel apart: a width
    // of 300 from x = 0 has its centre at 149, a width of 301 at 150. The limit of 2 allows one
    // such pixel on each axis.
    EXPECT_LE((window->geometry().center() - available.center()).manhattanLength(), 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Chart"));
    // The frame's title bar is the handle that drags the window into docks.
    EXPECT_TRUE(chart->GetFrame()->GetTitleBar()->isVisible());
    EXPECT_TRUE(chart->GetToggleAction()->isChecked());
}

TEST_F(DockWidgetTest, ClosedAndShownReturnsToItsFrameAndTabIndex)
{
    // The middle tab is the one closed, so a return to the front or to the end would both miss
    // index 1.
    const auto widgets = MakeDockedTabs(Qt::LeftDockWidgetArea, {"Tasks", "Hauls", "Trucks"});
    DockWidget* hauls = widgets[1];
    Frame* frame = widgets[0]->GetFrame();
    ASSERT_EQ(frame->GetDockWidgetIndex(*hauls), 1);

    hauls->close();
    EXPECT_TRUE(hauls->IsClosed());
    EXPECT_FALSE(hauls->GetToggleAction()->isChecked());
    EXPECT_EQ(frame->GetDockWidgetCount(), 2);
    hauls->show();
    // The two other tabs keep the frame alive through the close, so its pointer can still be
    // compared here without a lookup by name.
    EXPECT_EQ(hauls->GetFrame(), frame);
    EXPECT_EQ(frame->GetDockWidgetIndex(*hauls), 1);
    EXPECT_EQ(frame->GetCurrentDockWidget(), hauls);
    EXPECT_TRUE(hauls->GetToggleAction()->isChecked());
}

TEST_F(DockWidgetTest, ClosedLastTabReturnsIntoThePlaceholderOfItsFrame)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    Frame* frame = hauls->GetFrame();
    // The name is copied before the close, because it is the key that leads to the placeholder
    // once the frame itself is gone.
    const QString frameName = frame->objectName();
    auto* splitter = qobject_cast<QSplitter*>(frame->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int index = splitter->indexOf(frame);

    hauls->close();
    RunEventLoopTurn();
    EXPECT_EQ(DockManager::GetInstance().GetFrame(frameName), nullptr);
    Placeholder* placeholder = DockManager::GetInstance().GetPlaceholder(frameName);
    ASSERT_NE(placeholder, nullptr);
    // The placeholder has to sit at the frame's old splitter index, as that index is where the
    // widget comes back below.
    EXPECT_EQ(splitter->indexOf(placeholder), index);

    hauls->show();
    ASSERT_TRUE(hauls->IsDocked());
    EXPECT_EQ(hauls->GetFrame()->objectName(), frameName);
    EXPECT_EQ(splitter->indexOf(hauls->GetFrame()), index);
    // The placeholder is used up by the return: the name now leads to a frame again, and a
    // leftover would hold a second place for it.
    EXPECT_EQ(DockManager::GetInstance().GetPlaceholder(frameName), nullptr);
    EXPECT_TRUE(tasks->IsDocked());
}

// An emptied frame is gone for every lookup at once: closing and showing in
// one turn of the event loop must not put the widget into the dying frame.
TEST_F(DockWidgetTest, CloseAndShowInOneTurnLeavesTheWidgetOpenWhereItWas)
{
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    auto* splitter = qobject_cast<QSplitter*>(hauls->GetFrame()->parentWidget());
    const int index = splitter->indexOf(hauls->GetFrame());
    hauls->close();
    // No event loop turn may come between the two calls. With one, the emptied frame would already
    // be deleted and this would only repeat the previous test.
    hauls->show();
    RunEventLoopTurn();
    ASSERT_TRUE(hauls->IsDocked());
    EXPECT_EQ(splitter->indexOf(hauls->GetFrame()), index);

    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    // The same for a floating widget. A rectangle set by hand tells the remembered geometry apart
    // from the centred default.
    const QRect geometry(200, 150, 400, 300);
    chart->GetFrame()->GetFloatingWindow()->setGeometry(geometry);
    chart->close();
    chart->show();
    RunEventLoopTurn();
    ASSERT_TRUE(chart->IsFloating());
    EXPECT_EQ(chart->GetFrame()->GetFloatingWindow()->geometry(), geometry);
    EXPECT_TRUE(chart->GetFrame()->GetFloatingWindow()->isVisible());
}

TEST_F(DockWidgetTest, FloatedClosedAndShownGetsTheOldGeometry)
{
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    // Taken before Float(), while the frame still stands in the main window: the new window has to
    // open on exactly this screen rectangle.
    const QRect docked = GetScreenRect(*hauls->GetFrame());
    FloatingWindow* window = hauls->Float();
    ASSERT_TRUE(hauls->IsFloating());
    EXPECT_EQ(window->geometry(), docked);
    // Differs from the docked rectangle, so the check after the reopening shows that the last
    // floating geometry counts, not the first.
    const QRect geometry(250, 200, 420, 310);
    window->setGeometry(geometry);
    hauls->close();
    RunEventLoopTurn();
    hauls->show();
    ASSERT_TRUE(hauls->IsFloating());
    EXPECT_EQ(hauls->GetFrame()->GetFloatingWindow()->geometry(), geometry);

    // Docking again goes back to the place it floated from.
    hauls->Dock();
    EXPECT_TRUE(hauls->IsDocked());
    EXPECT_EQ(hauls->GetFrame()->GetDropArea(), m_central);
}

TEST_F(DockWidgetTest, DockingAWholeFloatedFrameUsesItsPlaceholder)
{
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    Frame* frame = hauls->GetFrame();
    auto* splitter = qobject_cast<QSplitter*>(frame->parentWidget());
    const int index = splitter->indexOf(frame);
    frame->MakeFloating();
    ASSERT_TRUE(hauls->IsFloating());
    // Floating a whole frame moves the same Frame object into the window. Docking the widget again
    // puts it into another frame, at the index the old one had in the splitter.
    EXPECT_EQ(hauls->GetFrame(), frame);
    hauls->Dock();
    ASSERT_TRUE(hauls->IsDocked());
    EXPECT_NE(hauls->GetFrame(), frame);
    EXPECT_EQ(splitter->indexOf(hauls->GetFrame()), index);
}

TEST_F(DockWidgetTest, WithNowhereToGoDocksAsTabOfTheCentralFrame)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    // The chart has only floated so far, so there is no docked place to go back to and the central
    // frame takes it.
    chart->Dock();
    ASSERT_TRUE(chart->IsDocked());
    EXPECT_EQ(chart->GetFrame(), m_central->GetCentralFrame());
}

TEST_F(DockWidgetTest, PinRequiresADockedWidget)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    // Tried once closed and once floating, the two states that are not docked. The widget must
    // still float afterwards, so the check has to come before any change.
    ExpectBrokenInvariant([&] { chart->Pin(Qt::LeftDockWidgetArea); }, "IsDocked()");
    chart->show();
    ASSERT_TRUE(chart->IsFloating());
    ExpectBrokenInvariant([&] { chart->Pin(Qt::LeftDockWidgetArea); }, "IsDocked()");
    EXPECT_TRUE(chart->IsFloating());
}

// Floating towards a remembered frame that still floats with other widgets
// joins that frame as a tab and leaves its window where it is.
TEST_F(DockWidgetTest, FloatTowardsAFrameThatStillFloatsJoinsItAsTab)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    DockWidget* legend = Make(QStringLiteral("Legend"));
    // The legend stays behind in the floating frame when the chart docks, which keeps that frame
    // and its window alive as the place to return to.
    chart->AddTab(*legend);
    Frame* floating = chart->GetFrame();
    FloatingWindow* window = floating->GetFloatingWindow();
    const QRect geometry = window->geometry();

    chart->Dock();
    ASSERT_TRUE(chart->IsDocked());
    EXPECT_TRUE(legend->IsFloating());
    chart->Float();
    ASSERT_TRUE(chart->IsFloating());
    EXPECT_EQ(chart->GetFrame(), floating);
    EXPECT_EQ(floating->GetDockWidgetCount(), 2);
    EXPECT_EQ(legend->GetFrame(), floating);
    EXPECT_EQ(window->geometry(), geometry);
}

TEST_F(DockWidgetTest, ToggleActionFollowsEveryPathToClosed)
{
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    QAction* action = hauls->GetToggleAction();
    EXPECT_EQ(action->text(), QStringLiteral("Hauls"));
    ContentOf(*hauls)->setWindowTitle(QStringLiteral("Planned hauls"));
    EXPECT_EQ(action->text(), QStringLiteral("Planned hauls"));
    EXPECT_EQ(hauls->GetFrame()->windowTitle(), QStringLiteral("Planned hauls"));

    ContentOf(*hauls)->refuseClose = true;
    // trigger() flips a checkable action first. When the content refuses to close, the check mark
    // has to be set again, or the action would show an open widget as closed.
    action->trigger();
    EXPECT_FALSE(hauls->IsClosed());
    EXPECT_TRUE(action->isChecked());

    // ForceClose() goes through although the content still refuses, and the action has to follow
    // this path too.
    hauls->ForceClose();
    EXPECT_TRUE(hauls->IsClosed());
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    EXPECT_TRUE(hauls->IsDocked());
    EXPECT_TRUE(action->isChecked());

    ContentOf(*hauls)->refuseClose = false;
    action->trigger();
    EXPECT_TRUE(hauls->IsClosed());
}

TEST_F(DockWidgetTest, ResetFloatsCentredAgain)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    // Placed off centre on purpose: if Reset() kept this geometry, the centre check at the end
    // would fail.
    chart->GetFrame()->GetFloatingWindow()->setGeometry(10, 10, 300, 200);
    chart->Reset();
    EXPECT_TRUE(chart->IsClosed());
    RunEventLoopTurn();
    chart->show();
    ASSERT_TRUE(chart->IsFloating());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((chart->GetFrame()->GetFloatingWindow()->geometry().center() - available.center()).manhattanLength(), 2);
}

TEST_F(DockWidgetTest, MakeFloatingTakesOneTabIntoAWindowAtItsFramesRectangle)
{
    const auto widgets = MakeDockedTabs(Qt::RightDockWidgetArea, {"Hauls", "Trucks"});
    Frame* frame = widgets[0]->GetFrame();
    const QRect rect = GetScreenRect(*frame);
    FloatingWindow* window = widgets[1]->MakeFloating();
    ASSERT_TRUE(widgets[1]->IsFloating());
    EXPECT_EQ(widgets[1]->GetFrame()->GetFloatingWindow(), window);
    EXPECT_EQ(window->geometry(), rect);
    EXPECT_EQ(frame->GetDockWidgetCount(), 1);
    // The tab taken out remembers its frame by name and its tab index, here 1 as the second of two
    // tabs.
    EXPECT_EQ(widgets[1]->GetDockedPosition().frameName, frame->objectName());
    EXPECT_EQ(widgets[1]->GetDockedPosition().index, 1);
}

} // namespace
} // namespace hl::dock::testing
