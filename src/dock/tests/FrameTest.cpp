/*
 * Exercises frames, the containers that hold dock widgets as tabs, along with their title bar, tab
 * bar and menu. The tests dock widgets through the shared fixture, act on them by menu action,
 * mouse, key or direct call, and then check which frame holds which widget and which tab is
 * current. Widgets move between frames as they are docked, pinned, floated or tabbed, so a frame
 * is looked up again through its widget after such a step. Focus and the current tab decide what a
 * command acts on, so tests set them up first.
 */
#include "DockFixture.h"

#include "dock/TabBar.h"
#include "dock/TabWidget.h"
#include "dock/TitleBar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace hl::dock::testing {
namespace {

using FrameTest = DockFixture;

// Finds a menu entry by its exact text, including a mnemonic ampersand if there is one, and
// returns null when none matches. Callers use the result at once, so a renamed entry has to be
// renamed in the tests as well.
QAction* FindMenuAction(const Frame& frame, const QString& text)
{
    for (QAction* action : frame.GetMenu()->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Tells whether an icon has a pure white pixel that is not fully transparent, which is how the
// focus test recognises icons drawn for a highlighted title bar. A pixel with alpha 128 and 255 in
// the three channels counts, while the same colour with alpha 0 does not, since nothing of it
// shows. The icon must offer at least one size, because the first is taken unchecked.
bool HasWhitePixel(const QIcon& icon)
{
    const QImage image = icon.pixmap(icon.availableSizes().first()).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0 && qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FrameTest, StatesFollowWhereTheFrameIs)
{
    Frame loose(QString(), false);
    EXPECT_EQ(loose.GetState(), Frame::StateNone);
    EXPECT_TRUE(loose.objectName().startsWith('{'));
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    EXPECT_EQ(hauls->GetFrame()->GetState(), Frame::StateDocked);
    hauls->Pin(Qt::RightDockWidgetArea);
    EXPECT_EQ(hauls->GetFrame()->GetState(), Frame::StatePinned);
    hauls->Unpin();
    // Unpinning does not dock the widget again: its frame belongs nowhere until Float() or a dock
    // call places it.
    EXPECT_EQ(hauls->GetFrame()->GetState(), Frame::StateNone);
    hauls->Float();
    EXPECT_EQ(hauls->GetFrame()->GetState(), Frame::StateFloating);
}

TEST_F(FrameTest, MenuActionsActOnTheCurrentTab)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = Make(QStringLiteral("Hauls"));
    // Adding the tab also makes it current, so the menu acts on hauls first.
    tasks->AddTab(*hauls);
    Frame* frame = tasks->GetFrame();
    QStringList texts;
    for (QAction* action : frame->GetMenu()->actions()) {
        texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"Float", "Dock", "Dock as tabbed document", "Auto hide", "Close"}));
    EXPECT_TRUE(FindMenuAction(*frame, "Float")->isEnabled());
    // The frame is docked already, so docking it is not offered.
    EXPECT_FALSE(FindMenuAction(*frame, "Dock")->isEnabled());
    EXPECT_EQ(FindMenuAction(*frame, "Close")->shortcut(), QKeySequence(QStringLiteral("Shift+Esc")));

    // The current tab, hauls, goes to the central frame and leaves tasks alone in this one. The
    // Float action below therefore acts on tasks, though it is triggered on the same frame.
    FindMenuAction(*frame, "Dock as tabbed document")->trigger();
    EXPECT_EQ(hauls->GetFrame(), m_central->GetCentralFrame());
    EXPECT_EQ(m_central->GetCentralFrame()->GetCurrentDockWidget(), hauls);
    // A document in the central frame records no frame name in its docked position.
    EXPECT_TRUE(hauls->GetDockedPosition().frameName.isEmpty());

    FindMenuAction(*frame, "Float")->trigger();
    ASSERT_TRUE(tasks->IsFloating());
    // The frame is fetched from tasks again, since floating may have put the widget into another
    // frame than the one held above.
    FindMenuAction(*tasks->GetFrame(), "Close")->trigger();
    EXPECT_TRUE(tasks->IsClosed());
}

TEST_F(FrameTest, RightClickOnATabMakesItCurrentFirst)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = Make(QStringLiteral("Hauls"));
    tasks->AddTab(*hauls);
    Frame* frame = tasks->GetFrame();
    TabBar* tabBar = frame->GetTabWidget()->GetTabBar();
    const QPoint onTasks = tabBar->tabRect(0).center();
    // The signal is emitted directly, with the position in the tab widget's coordinates, so the
    // point is mapped up from the tab bar. Tab 0 is tasks, while hauls is current beforehand, so
    // the check fails if the click does not switch tabs.
    emit frame->GetTabWidget()->customContextMenuRequested(tabBar->mapTo(frame->GetTabWidget(), onTasks));
    EXPECT_EQ(frame->GetCurrentDockWidget(), tasks);
    // The request leaves the menu open and returns, so it is hidden here and does not stay on
    // screen after the test.
    frame->GetMenu()->hide();
}

// Ctrl+W closes the current tab of the frame that holds the focus, also
// when the window holds several frames.
TEST_F(FrameTest, CtrlWClosesTheCurrentTabOfTheFocusedFrame)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    DockWidget* trucks = Make(QStringLiteral("Trucks"));
    hauls->AddTab(*trucks);
    ContentOf(*trucks)->setFocus();
    // Focus arrives through the event loop once the window is active. Without the wait the key
    // press could come before the frame counts as focused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ContentOf(*trucks)->hasFocus(); }));
    QTest::keyClick(ContentOf(*trucks), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(trucks->IsClosed());
    // The neighbouring tab in the same frame must survive, and so must the other frame's tab.
    EXPECT_FALSE(hauls->IsClosed());
    EXPECT_FALSE(tasks->IsClosed());
}

TEST_F(FrameTest, FocusHighlightsOnlyTheFocusedFramesTitleBar)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    TitleBar* tasksBar = tasks->GetFrame()->GetTitleBar();
    TitleBar* haulsBar = hauls->GetFrame()->GetTitleBar();
    // Focusing both widgets in turn makes each title bar go through the active and the inactive
    // look.
    for (DockWidget* focused : {tasks, hauls}) {
        ContentOf(*focused)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ContentOf(*focused)->hasFocus(); }));
        // Every change elsewhere in the layout installs the pin icon anew; it
        // must still match the title bar's state.
        tasks->GetFrame()->UpdateActions();
        hauls->GetFrame()->UpdateActions();
        for (TitleBar* bar : {tasksBar, haulsBar}) {
            const bool active = FindFrame(bar) == focused->GetFrame();
            EXPECT_EQ(bar->IsActive(), active);
            // The label's own foreground role is used, so the check reads the colour the text is
            // drawn with, whichever palette role the label takes it from.
            const QColor text = bar->GetTitleLabel()->palette().color(bar->GetTitleLabel()->foregroundRole());
            EXPECT_EQ(text, bar->palette().color(active ? QPalette::HighlightedText : QPalette::Text));
            for (QToolButton* button : {bar->GetMenuButton(), bar->GetPinButton(), bar->GetCloseButton()}) {
                EXPECT_EQ(HasWhitePixel(button->icon()), active);
            }
            const QImage image = bar->grab().toImage();
            // The sample is taken in the second row at half the width, where the background must
            // show. Text or a border drawn there would make the check read the wrong colour.
            EXPECT_EQ(image.pixelColor(image.width() / 2, 1),
                      bar->palette().color(active ? QPalette::Highlight : QPalette::Window));
        }
    }
}

TEST_F(FrameTest, DocumentTabsAreClosableAtTheTopPanelTabsAtTheBottom)
{
    Frame* central = m_central->GetCentralFrame();
    EXPECT_EQ(central->GetTitleBar(), nullptr);
    DockWidget* plan = Make(QStringLiteral("Plan"));
    DockWidget* gantt = Make(QStringLiteral("Gantt"));
    DockWidget* map = Make(QStringLiteral("Map"));
    for (DockWidget* widget : {plan, gantt, map}) {
        m_central->AddDockWidgetAsTab(*widget);
    }
    TabWidget* tabs = central->GetTabWidget();
    TabBar* tabBar = tabs->GetTabBar();
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::North);
    EXPECT_TRUE(tabBar->isVisible());
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(tabBar->GetCloseButton(i), nullptr);
        // Just the current tab shows its close button. The others have one too, but hidden.
        EXPECT_EQ(tabBar->GetCloseButton(i)->isVisible(), i == tabs->currentIndex()) << i;
    }

    // A middle click closes a tab that is not current.
    QTest::mouseClick(tabBar, Qt::MiddleButton, Qt::NoModifier, tabBar->tabRect(0).center());
    EXPECT_TRUE(plan->IsClosed());
    EXPECT_EQ(central->GetDockWidgetCount(), 2);
    // Refused by its content, the tab stays.
    ContentOf(*gantt)->refuseClose = true;
    // With plan gone, gantt has moved up to index 0, so the same position now hits gantt.
    QTest::mouseClick(tabBar, Qt::MiddleButton, Qt::NoModifier, tabBar->tabRect(0).center());
    EXPECT_FALSE(gantt->IsClosed());
    // The refusal is lifted again, or closing gantt at the end would fail and the central frame
    // would not become empty.
    ContentOf(*gantt)->refuseClose = false;

    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    TabWidget* panelTabs = tasks->GetFrame()->GetTabWidget();
    EXPECT_EQ(panelTabs->tabPosition(), QTabWidget::South);
    EXPECT_FALSE(panelTabs->tabBar()->isVisible());
    tasks->AddTab(*Make(QStringLiteral("Hauls")));
    // A panel's tab bar appears with the second tab. With one tab the title bar is enough.
    EXPECT_TRUE(panelTabs->tabBar()->isVisible());
    EXPECT_EQ(panelTabs->GetTabBar()->GetCloseButton(0), nullptr);

    // Emptied, the central frame stays.
    gantt->close();
    map->close();
    // One turn of the event loop gives deferred deletions a chance to run, so the comparison below
    // would notice a central frame that was replaced.
    RunEventLoopTurn();
    EXPECT_EQ(m_central->GetCentralFrame(), central);
}

TEST_F(FrameTest, AddingATabTwiceChangesNothingAndMovingTheLastTabLeavesNoPlaceholder)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = Make(QStringLiteral("Hauls"));
    tasks->AddTab(*hauls);
    Frame* frame = tasks->GetFrame();
    // Tasks is made current so that adding hauls again would show up if it switched tabs.
    frame->SetCurrentDockWidget(*tasks);
    frame->AddDockWidget(*hauls);
    EXPECT_EQ(frame->GetCurrentDockWidget(), tasks);
    EXPECT_EQ(frame->GetDockWidgetCount(), 2);

    DockWidget* chart = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
    Frame* chartFrame = chart->GetFrame();
    // The name is copied before the move, because the frame is looked up by it afterwards.
    const QString chartName = chartFrame->objectName();
    frame->AddDockWidget(*chart);
    EXPECT_EQ(chart->GetFrame(), frame);
    EXPECT_EQ(DockManager::GetInstance().GetFrame(chartName), nullptr);
    // A placeholder would keep the old place for a widget to return to. A widget that became a tab
    // elsewhere has a new place, so none is left.
    EXPECT_EQ(DockManager::GetInstance().GetPlaceholder(chartName), nullptr);
    // The emptied frame is already gone from the manager, but the object is still used here, so
    // nothing that could delete it, such as running the event loop, may be put before this line.
    // Tasks is not one of its tabs, which gives the index -1.
    ExpectBrokenInvariant([&] { chartFrame->SetCurrentDockWidget(*tasks); }, "index != -1");
}

TEST_F(FrameTest, DragStartsBeyondTheStartDistance)
{
    const auto widgets = MakeDockedTabs(Qt::LeftDockWidgetArea, {"Tasks", "Hauls"});
    TitleBar* titleBar = widgets[0]->GetFrame()->GetTitleBar();
    TabBar* tabBar = widgets[0]->GetFrame()->GetTabWidget()->GetTabBar();
    const int d = QApplication::startDragDistance();
    const QPoint press(5, 5);
    // The title bar counts the distance from the press, and the limit itself is enough. With a
    // distance of 10, moving from x = 5 to 14 does not start a drag, and moving to 15 does.
    EXPECT_FALSE(titleBar->CanStartDrag(press, press + QPoint(d - 1, 0)));
    EXPECT_TRUE(titleBar->CanStartDrag(press, press + QPoint(d, 0)));
    const QPoint inside = tabBar->rect().center();
    // The tab bar ignores the distance from the press and looks at how far the cursor has left the
    // bar. With a distance of 10, x = -10 is still too close and x = -11 starts the drag.
    EXPECT_FALSE(tabBar->CanStartDrag(press, inside));
    EXPECT_FALSE(tabBar->CanStartDrag(press, QPoint(-d, inside.y())));
    EXPECT_TRUE(tabBar->CanStartDrag(press, QPoint(-d - 1, inside.y())));
    EXPECT_TRUE(tabBar->CanStartDrag(press, QPoint(inside.x(), tabBar->height() + d + 1)));

    const QRect tab = tabBar->tabRect(1);
    const QPoint global = tabBar->mapToGlobal(tab.topLeft() + QPoint(7, 3));
    // The offset is relative to the tab under the cursor, not to the bar. If tab 1 began at x =
    // 60, the bar position 67 would still give 7.
    EXPECT_EQ(tabBar->GetDragOffset(global), QPoint(7, 3));
    EXPECT_EQ(titleBar->GetDragOffset(titleBar->mapToGlobal(QPoint(4, 6))), QPoint(4, 6));

    // The tab bar floats its current tab, so the tab to be torn off is selected first.
    tabBar->setCurrentIndex(1);
    auto* window = qobject_cast<FloatingWindow*>(tabBar->MakeFloatingWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(widgets[1]->IsFloating());
    // A floating window already floats, so it returns itself, and it reports no drag start even
    // for a move of 100 pixels both ways.
    EXPECT_EQ(window->MakeFloatingWindow(), window);
    EXPECT_FALSE(window->CanStartDrag(press, press + QPoint(100, 100)));
}

} // namespace
} // namespace hl::dock::testing
