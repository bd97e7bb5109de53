/*
 * Plays mouse drags of tabs and title bars against the DragManager singleton and checks its state,
 * the overlays shown on the way and where the panel ends. A drag is PressOn, then DragTo or
 * MoveTo, then ReleaseAt; they share the pressed window and the last cursor position, so the press
 * has to come first. The manager goes from STATE_NONE over STATE_PREDRAG to STATE_DRAGGING and has
 * to be back at STATE_NONE after a release or a break. Indicator positions are read only after the
 * cursor has been moved over an area, because the overlay belongs to the area under the cursor.
 */
#include "dock/tests/DockFixture.h"

#include "dock/DragManager.h"
#include "dock/Splitter.h"
#include "dock/TabBar.h"
#include "dock/TabWidget.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QPainter>
#include <QRubberBand>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace hl::dock::testing {

// Drives mouse drags the way the window system delivers them: on the QWindow
// of the widget pressed, in that window's coordinates.
class DragManagerTest : public DockFixture {
protected:
    // A failed ASSERT can leave a test with the button still down. The release goes out first,
    // while the fixture's widgets still exist, then the singleton is put back to its idle state,
    // so that neither the button nor a running drag reaches the next test.
    void TearDown() override
    {
        if (m_pressWindow) {
            QTest::mouseRelease(m_pressWindow, Qt::LeftButton, {}, m_pressWindow->mapFromGlobal(m_cursor));
        }
        DragManager::GetInstance().SetState(DragManager::STATE_NONE);
        DockFixture::TearDown();
    }

    // Takes a point in the widget's own coordinates and needs a window that has been shown,
    // because windowHandle() is null before the native window exists. mapTo() gives the position
    // inside the top-level window for the event, mapToGlobal() the screen position from which
    // later moves start.
    void PressOn(QWidget& widget, const QPoint& local)
    {
        m_pressWindow = widget.window()->windowHandle();
        ASSERT_NE(m_pressWindow, nullptr);
        m_cursor = widget.mapToGlobal(local);
        QTest::mousePress(m_pressWindow, Qt::LeftButton, {}, widget.mapTo(widget.window(), local));
    }

    // Converts from screen coordinates on each call, because the pressed window may itself be the
    // one dragged: once it has moved, the same screen point has another local position.
    void MoveTo(const QPoint& global)
    {
        m_cursor = global;
        QTest::mouseMove(m_pressWindow, m_pressWindow->mapFromGlobal(global));
    }

    // Moves in a few steps, as a hand does.
    void DragTo(const QPoint& global)
    {
        // Copied, because MoveTo() overwrites m_cursor with each step.
        const QPoint start = m_cursor;
        // Multiplying before dividing makes the last step land exactly on the target. Over 10
        // pixels the steps are at 3, 5, 8 and 10, as QPoint rounds its division; dividing first
        // would give 3 per step and end at 12.
        for (int step = 1; step <= 4; ++step) {
            MoveTo(start + (global - start) * step / 4);
        }
    }

    void ReleaseAt(const QPoint& global)
    {
        m_cursor = global;
        QTest::mouseRelease(m_pressWindow, Qt::LeftButton, {}, m_pressWindow->mapFromGlobal(global));
        // Tells TearDown() that no button is held any more.
        m_pressWindow = nullptr;
    }

    static QPoint Centre(const QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }

    // A point of the title bar that no button covers.
    static QPoint TitlePoint(TitleBar& titleBar) { return QPoint(titleBar.width() / 3, titleBar.height() / 2); }

    // Counts over the areas the manager lists, so 1 means that one area shows its indicators and
    // that the others have hidden theirs.
    static int ShownOverlays()
    {
        int shown = 0;
        for (DropArea* area : DockManager::GetInstance().GetDropAreas()) {
            shown += area->GetOverlay()->isVisible() ? 1 : 0;
        }
        return shown;
    }

    // A QPointer, because the window that took the press can be deleted during a drag; TearDown()
    // then finds null and sends no release.
    QPointer<QWindow> m_pressWindow;
    // The last position sent, in screen coordinates. It is the test's own record and not read from
    // the system cursor.
    QPoint m_cursor;
};

TEST_F(DragManagerTest, ShortPressChangesNothingAndTheMenuStillOpens)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    Frame* frame = tasks->GetFrame();
    TitleBar* titleBar = frame->GetTitleBar();
    ASSERT_TRUE(titleBar->isVisible());
    // The saved state is compared as a whole after the release, which also catches changes to the
    // layout that no single check here looks at.
    const QString before = DockManager::GetInstance().SaveState();

    const int distance = QApplication::startDragDistance();
    PressOn(*titleBar, TitlePoint(*titleBar));
    EXPECT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_PREDRAG);
    // One pixel short of the drag distance: with a distance of 10 the cursor moves 9, and the
    // press must not turn into a drag.
    MoveTo(m_cursor + QPoint(distance - 1, 0));
    ReleaseAt(m_cursor);
    EXPECT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_NONE);
    EXPECT_TRUE(tasks->IsDocked());
    EXPECT_EQ(DockManager::GetInstance().SaveState(), before);

    auto* menuButton = titleBar->findChild<QToolButton*>();
    ASSERT_NE(menuButton, nullptr);
    ASSERT_EQ(menuButton->menu(), frame->GetMenu());
    bool opened = false;
    // Set up before the press, because a tool button that pops up its menu does not return until
    // the menu is closed. The timer fires inside the menu's own event loop, notes whether the menu
    // is open and closes it, so that the press can return.
    QTimer::singleShot(0, [&opened, frame] {
        opened = QApplication::activePopupWidget() == frame->GetMenu();
        frame->GetMenu()->close();
    });
    PressOn(*menuButton, menuButton->rect().center());
    ReleaseAt(m_cursor);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(tasks->IsDocked());
}

TEST_F(DragManagerTest, TabMovedInsideItsBarReordersAndOutsideFloatsTheCurrent)
{
    // Docked below, so that the three tabs fit in the bar.
    auto widgets = MakeDockedTabs(Qt::BottomDockWidgetArea, {QStringLiteral("Tasks"), QStringLiteral("Hauls"),
                                                            QStringLiteral("Trucks")});
    Frame* frame = widgets.front()->GetFrame();
    auto* tabBar = static_cast<TabBar*>(frame->GetTabWidget()->tabBar());
    // The events are processed after the change so that the tab bar is up to date before its tab
    // rectangles are read.
    frame->SetCurrentDockWidget(*widgets[0]);
    QCoreApplication::processEvents();

    PressOn(*tabBar, tabBar->tabRect(0).center());
    // The whole way stays inside the bar, from the first tab to the third, so the tab only changes
    // its index from 0 to 2 and no window is made.
    DragTo(tabBar->mapToGlobal(tabBar->tabRect(2).center()));
    ReleaseAt(m_cursor);
    EXPECT_EQ(frame->GetDockWidgetIndex(*widgets[0]), 2);
    for (DockWidget* widget : widgets) {
        EXPECT_TRUE(widget->IsDocked());
    }

    frame->SetCurrentDockWidget(*widgets[1]);
    QCoreApplication::processEvents();
    // The index is asked for again because the first drag shifted the tabs: Tasks, Hauls, Trucks
    // has become Hauls, Trucks, Tasks, and widgets[1] is now at 0 instead of 1.
    const QRect tab = tabBar->tabRect(frame->GetDockWidgetIndex(*widgets[1]));
    // A point near the corner rather than the centre, so that a window placed by any other rule
    // than the pressed offset ends somewhere else.
    const QPoint pressLocal = tab.topLeft() + QPoint(7, 5);
    PressOn(*tabBar, pressLocal);
    // 200 pixels below the lower edge of the bar, which makes the move a drag out of it and not a
    // reordering.
    const QPoint release = tabBar->mapToGlobal(QPoint(tabBar->width() / 2, tabBar->height() + 200));
    DragTo(release);
    ASSERT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_DRAGGING);
    QWidget* dragged = DragManager::GetInstance().GetFloatingWindow();
    ASSERT_NE(dragged, nullptr);
    // The cursor keeps its place on the tab.
    EXPECT_EQ(dragged->pos(), release - QPoint(7, 5));
    ReleaseAt(release);
    EXPECT_TRUE(widgets[1]->IsFloating());
    EXPECT_TRUE(widgets[0]->IsDocked());
    EXPECT_TRUE(widgets[2]->IsDocked());
}

TEST_F(DragManagerTest, EscapeCancelsTheDragWithoutADrop)
{
    auto widgets = MakeDockedTabs(Qt::BottomDockWidgetArea, {QStringLiteral("Tasks"), QStringLiteral("Hauls")});
    Frame* frame = widgets.front()->GetFrame();
    auto* tabBar = static_cast<TabBar*>(frame->GetTabWidget()->tabBar());
    frame->SetCurrentDockWidget(*widgets[1]);
    QCoreApplication::processEvents();
    PressOn(*tabBar, tabBar->tabRect(frame->GetDockWidgetIndex(*widgets[1])).center());
    // Over the centre of the central frame, where a release would add a tab.
    DragTo(Centre(*m_central));
    ASSERT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_DRAGGING);
    ASSERT_EQ(ShownOverlays(), 1);
    // The key needs a widget to go to; if nothing has the focus, the main window takes it. Escape
    // ends the drag but does not put the tab back: it had already left its frame and stays in its
    // own window.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_Escape);
    EXPECT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_NONE);
    EXPECT_EQ(ShownOverlays(), 0);
    // The button is still down after Escape, so this release arrives with no drag running.
    ReleaseAt(m_cursor);
    EXPECT_TRUE(widgets[1]->IsFloating()) << "the release after Escape drops nothing";
    EXPECT_TRUE(widgets[0]->IsDocked());
}

TEST_F(DragManagerTest, ATabDraggedOutOfALargeFrameFloatsWithinTheScreen)
{
    // A main window larger than the screen, as a frame of the central area
    // may be on a second, larger screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    m_window->setGeometry(QRect(screen.topLeft(), screen.size() * 2));
    QCoreApplication::processEvents();
    auto widgets = MakeDockedTabs(Qt::BottomDockWidgetArea, {QStringLiteral("Tasks"), QStringLiteral("Hauls")});
    Frame* frame = widgets.front()->GetFrame();
    frame->SetCurrentDockWidget(*widgets[1]);
    // Guards the premise: if the frame fitted on the screen, the check below would pass without
    // anything being shrunk.
    ASSERT_GT(GetScreenRect(*frame).width(), screen.width());
    // A floated tab otherwise takes the rectangle of its frame. Here that is wider than the
    // screen, so the window has to be made smaller and kept inside.
    FloatingWindow* window = widgets[1]->MakeFloating();
    EXPECT_TRUE(screen.contains(window->geometry()))
        << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
}

// A floating frame's title bar drags its whole window, also when the window
// holds only that frame (the window system keeps its own caption's drags).
class FloatingTitleDragTest : public DragManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FloatingTitleDragTest, FloatingFrameTitleBarDragsItsWholeWindow)
{
    // The parameter is the number of frames in the floating window: the chart alone, or the chart
    // with the log beside it.
    const int frameCount = GetParam();
    MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* chart = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
    FloatingWindow* window = chart->Float();
    DockWidget* log = nullptr;
    if (frameCount == 2) {
        log = Make(QStringLiteral("Log"));
        window->AddDockWidget(*log, Qt::RightDockWidgetArea);
        log->show();
    }
    window->setGeometry(400, 300, 400, 200);
    // Lets the layout settle after the second frame and the new size, since the press point
    // depends on the title bar's width.
    RunEventLoopTurn();
    ASSERT_EQ(window->GetFrames().size(), size_t(frameCount));
    TitleBar* titleBar = chart->GetFrame()->GetTitleBar();
    ASSERT_TRUE(titleBar->isVisible());

    PressOn(*titleBar, TitlePoint(*titleBar));
    const QPoint start = m_cursor;
    // Kept so that start - offset gives the window's position before the drag, which the EXPECT_NE
    // below uses to show that the window has really moved.
    const QPoint offset = start - window->pos();
    DragTo(QPoint(start.x() + 150, start.y() - 200));
    EXPECT_EQ(DragManager::GetInstance().GetFloatingWindow(), window);
    // The cursor keeps the offset it had inside the title bar, now counted from the window's
    // corner. For a title bar 399 wide and 20 high that is 133 to the right and 10 down.
    EXPECT_EQ(window->pos(), m_cursor - TitlePoint(*titleBar));
    EXPECT_NE(window->pos(), start - offset);
    ReleaseAt(m_cursor);
    EXPECT_TRUE(chart->IsFloating());
    EXPECT_EQ(chart->GetFrame()->GetFloatingWindow(), window);
    if (log) {
        // The second frame has to come along: the drag takes the window and does not pull the
        // chart out of it.
        EXPECT_EQ(log->GetFrame()->GetFloatingWindow(), window);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameCounts, FloatingTitleDragTest, ::testing::Values(1, 2));

// Grabbed by the title bar of its only frame, a floating window docks where
// it is released on an indicator.
TEST_F(DragManagerTest, SingleFrameWindowDocksByItsTitleBar)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* chart = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
    FloatingWindow* window = chart->Float();
    window->setGeometry(400, 300, 300, 200);
    RunEventLoopTurn();
    TitleBar* titleBar = chart->GetFrame()->GetTitleBar();
    ASSERT_TRUE(titleBar->isVisible());
    PressOn(*titleBar, TitlePoint(*titleBar));
    // Goes over the frame first, because the indicators are shown for the frame under the cursor.
    // Only after that does the centre indicator have a position that can be read, and it then
    // stands for a new tab in the Tasks frame.
    DragTo(Centre(*tasks));
    ASSERT_EQ(DragManager::GetInstance().GetDropArea(), m_central);
    const QPoint release = Centre(*m_central->GetOverlay()->GetIndicator(DropIndicatorOverlay::LOCATION_CENTER));
    DragTo(release);
    ReleaseAt(release);
    RunEventLoopTurn();
    ASSERT_TRUE(chart->IsDocked());
    EXPECT_EQ(chart->GetFrame(), tasks->GetFrame());
}

// The indicator a drag is released on and where the panel ends.
enum class DragDropTarget { CentralAreaLeft, FrameCentre, Nowhere };

class DragDropTest : public DragManagerTest, public ::testing::WithParamInterface<DragDropTarget> {};

TEST_P(DragDropTest, ReleaseDocksAtTheIndicatorOrFloatsWhereReleased)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* chart = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
    TitleBar* titleBar = chart->GetFrame()->GetTitleBar();
    // The title bar changes its width once it floats: keep where it was pressed.
    const QPoint pressed = TitlePoint(*titleBar);
    PressOn(*titleBar, pressed);
    // Over the main window, then onto the indicator.
    DragTo(Centre(*tasks));
    ASSERT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_DRAGGING);
    EXPECT_EQ(DragManager::GetInstance().GetDropArea(), m_central);
    EXPECT_TRUE(m_central->GetOverlay()->isVisible());
    EXPECT_EQ(ShownOverlays(), 1);

    // Used as it stands for Nowhere, where no drop area may be under the cursor; the other two
    // targets replace it with an indicator's centre.
    QPoint release = Centre(*m_window) + QPoint(0, 400);
    if (GetParam() == DragDropTarget::CentralAreaLeft) {
        release = Centre(*m_central->GetOverlay()->GetIndicator(DropIndicatorOverlay::LOCATION_AREA_LEFT));
    } else if (GetParam() == DragDropTarget::FrameCentre) {
        DragTo(Centre(*tasks));
        release = Centre(*m_central->GetOverlay()->GetIndicator(DropIndicatorOverlay::LOCATION_CENTER));
    }
    DragTo(release);
    if (GetParam() == DragDropTarget::Nowhere) {
        EXPECT_EQ(DragManager::GetInstance().GetDropArea(), nullptr);
        EXPECT_EQ(ShownOverlays(), 0);
    }
    // The release is the manager's: it does not reach the window.
    QWidget* dragged = DragManager::GetInstance().GetFloatingWindow();
    ASSERT_NE(dragged, nullptr);
    // Handed straight to the event filter, because its result is what counts here: true means that
    // the release was consumed. A simulated release would not give that answer back.
    QMouseEvent releaseEvent(QEvent::MouseButtonRelease, dragged->mapFromGlobal(release), release, Qt::LeftButton,
                             Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(DragManager::GetInstance().eventFilter(dragged, &releaseEvent));
    // The release did not go through ReleaseAt(), so the pointer is cleared by hand; otherwise
    // TearDown() would send a second release.
    m_pressWindow = nullptr;
    RunEventLoopTurn();
    EXPECT_EQ(DragManager::GetInstance().GetState(), DragManager::STATE_NONE);
    EXPECT_EQ(ShownOverlays(), 0);
    // A grab left behind would keep sending mouse input to one widget after the drag.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    switch (GetParam()) {
    case DragDropTarget::CentralAreaLeft: {
        ASSERT_TRUE(chart->IsDocked());
        QSplitter* root = m_central->GetRootSplitter();
        EXPECT_EQ(root->orientation(), Qt::Horizontal);
        // The chart may be the root's first child itself or lie deeper in a splitter that is; both
        // put it at the left edge.
        EXPECT_TRUE(root->widget(0) == chart->GetFrame() || root->widget(0)->isAncestorOf(chart->GetFrame()));
        break;
    }
    case DragDropTarget::FrameCentre:
        ASSERT_TRUE(chart->IsDocked());
        EXPECT_EQ(chart->GetFrame(), tasks->GetFrame());
        break;
    case DragDropTarget::Nowhere:
        ASSERT_TRUE(chart->IsFloating());
        // Only this case reads the dragged window after the event loop turn. It still exists
        // because the chart floats in it, whereas a window emptied by docking is deleted.
        EXPECT_EQ(chart->GetFrame()->GetFloatingWindow()->pos(), dragged->pos());
        EXPECT_EQ(dragged->pos(), release - pressed);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, DragDropTest,
                         ::testing::Values(DragDropTarget::CentralAreaLeft, DragDropTarget::FrameCentre,
                                           DragDropTarget::Nowhere));

// How a running drag is broken off.
enum class DragBreak {
    // The first two values end the drag through the manager while its objects live on. The other
    // four delete something the drag involves, and the manager has to notice that by itself.
    SecondPress,
    ApplicationInactive,
    WindowDeleted,
    DropAreaDeleted,
    DraggedDockWidgetDeleted,
    TargetDockWidgetDeleted
};

class DragBreakTest : public DragManagerTest, public ::testing::WithParamInterface<DragBreak> {};

TEST_P(DragBreakTest, BrokenDragDropsNothingAndStaysSafe)
{
    MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    // The chart, the target and the dragged window are held by QPointer because some of the cases
    // delete them; the checks at the end ask for null before they use them.
    QPointer<DockWidget> chart = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
    DockWidget* log = MakeDocked(QStringLiteral("Log"), Qt::RightDockWidgetArea);
    QPointer<FloatingWindow> target = log->Float();
    target->setGeometry(50, 620, 300, 200);
    // The drop area is looked for under the cursor, so the target is brought in front of the other
    // windows.
    target->raise();
    RunEventLoopTurn();
    TitleBar* titleBar = chart->GetFrame()->GetTitleBar();
    PressOn(*titleBar, TitlePoint(*titleBar));
    DragTo(Centre(*target));
    DragManager& manager = DragManager::GetInstance();
    ASSERT_EQ(manager.GetState(), DragManager::STATE_DRAGGING);
    ASSERT_EQ(manager.GetDropArea(), target.data());
    QPointer<QWidget> dragged = manager.GetFloatingWindow();
    // The break happens on the centre indicator, where a release would add the chart to the target
    // as a tab. A drag that is not really over would therefore show up as a drop.
    const QPoint over = Centre(*target->GetOverlay()->GetIndicator(DropIndicatorOverlay::LOCATION_CENTER));
    MoveTo(over);

    switch (GetParam()) {
    case DragBreak::SecondPress:
        QTest::mousePress(m_pressWindow, Qt::LeftButton, {}, m_pressWindow->mapFromGlobal(over));
        break;
    case DragBreak::ApplicationInactive:
        // The handler is called directly, so the case does not depend on the platform reporting a
        // change of the application's state.
        manager.OnApplicationStateChanged(Qt::ApplicationInactive);
        break;
    case DragBreak::WindowDeleted:
        delete dragged.data();
        break;
    case DragBreak::DropAreaDeleted:
        delete target.data();
        break;
    case DragBreak::DraggedDockWidgetDeleted:
        delete chart.data();
        break;
    case DragBreak::TargetDockWidgetDeleted:
        // Its emptied window leaves every lookup but lives until the next turn.
        delete log;
        break;
    }
    // These two must have cleaned up at once. After a deletion the same checks are made only once
    // the moves, the release and an event loop turn have passed.
    if (GetParam() == DragBreak::SecondPress || GetParam() == DragBreak::ApplicationInactive) {
        EXPECT_EQ(manager.GetState(), DragManager::STATE_NONE);
        EXPECT_EQ(ShownOverlays(), 0);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    // Later moves and the release must not touch what is gone, nor drop.
    MoveTo(over + QPoint(3, 3));
    // Back onto the indicator, so that the release comes at the very spot where a drop would have
    // been made.
    MoveTo(over);
    ReleaseAt(over);
    RunEventLoopTurn();
    EXPECT_EQ(manager.GetState(), DragManager::STATE_NONE);
    EXPECT_EQ(ShownOverlays(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The chart is gone in the case that deletes it, and there is nothing left to ask about its
    // place.
    if (!chart) {
        return;
    }
    // The chart must not have ended up in the target's window, which is asked only if both still
    // exist.
    EXPECT_FALSE(chart->IsDocked() && target && chart->GetFrame()->GetFloatingWindow() == target);
    if (dragged) {
        EXPECT_TRUE(chart->IsFloating());
    }
}

INSTANTIATE_TEST_SUITE_P(Breaks, DragBreakTest,
                         ::testing::Values(DragBreak::SecondPress, DragBreak::ApplicationInactive,
                                           DragBreak::WindowDeleted, DragBreak::DropAreaDeleted,
                                           DragBreak::DraggedDockWidgetDeleted, DragBreak::TargetDockWidgetDeleted));

TEST_F(DragManagerTest, OnlyTheAreaUnderTheCursorShowsIndicators)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* log = MakeDocked(QStringLiteral("Log"), Qt::RightDockWidgetArea);
    FloatingWindow* other = log->Float();
    other->setGeometry(420, 60, 300, 200);
    DockWidget* chart = MakeDocked(QStringLiteral("Chart"), Qt::RightDockWidgetArea);
    RunEventLoopTurn();
    TitleBar* titleBar = chart->GetFrame()->GetTitleBar();
    PressOn(*titleBar, TitlePoint(*titleBar));
    // The way leads there and back, so each of the two areas is once entered and once left, and
    // the main window's area has to show its indicators a second time.
    for (QWidget* over : std::initializer_list<QWidget*>{tasks, other, tasks}) {
        DragTo(Centre(*over));
        EXPECT_EQ(ShownOverlays(), 1);
        DropArea* area = DragManager::GetInstance().GetDropArea();
        ASSERT_NE(area, nullptr);
        // Compared by top-level window, because the widget hovered may be a dock widget deep in
        // the area or the floating window that is the area itself.
        EXPECT_EQ(area->window(), over->window());
        EXPECT_TRUE(area->GetOverlay()->isVisible());
    }
    const QPoint indicator = Centre(*m_central->GetOverlay()->GetIndicator(DropIndicatorOverlay::LOCATION_AREA_LEFT));
    MoveTo(indicator);
    ASSERT_TRUE(m_central->GetOverlay()->GetRubberBand()->isVisible());

    // QImage::save() does not create folders. The path is relative to the working directory, and
    // mkpath() also succeeds if the folder is already there.
    QDir().mkpath(QStringLiteral("test-artifacts"));
    QImage image = m_window->grab().toImage();
    QWidget* dragged = DragManager::GetInstance().GetFloatingWindow();
    QPainter painter(&image);
    // grab() renders one window's own content, without other windows in front of it and without
    // its opacity. The dragged window and then the overlay are therefore painted on top in that
    // order, each with the opacity it has on screen.
    painter.setOpacity(dragged->windowOpacity());
    painter.drawPixmap(m_window->mapFromGlobal(dragged->pos()), dragged->grab());
    // The indicators and the band live in a window of their own above both.
    QWidget* overlay = m_central->GetOverlay();
    painter.setOpacity(overlay->windowOpacity());
    painter.drawPixmap(m_window->mapFromGlobal(overlay->mapToGlobal(QPoint())), overlay->grab());
    // Ends the painting before the image is read for saving.
    painter.end();
    EXPECT_TRUE(image.save(QStringLiteral("test-artifacts/dock-drag-band.png")));
}

} // namespace hl::dock::testing
