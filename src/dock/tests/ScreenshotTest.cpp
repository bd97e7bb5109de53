/*
 * Builds typical dock layouts and saves pictures of them, to be looked at and not compared with
 * stored images. The assertions only make sure that the wanted state was reached before a picture
 * is taken. One test walks a single window through docking, a pop-up, a floating window, the drop
 * overlay and two bars, so each step starts from what the one before left; the other test restores
 * a layout from XML.
 */
#include "DockFixture.h"

#include "dock/Splitter.h"
#include "dock/ToolBar.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace hl::dock::testing {
namespace {

using DockScreenshotTest = DockFixture;

// Saves `image` as test-artifacts/<name>.png under the working folder.
void SaveDockScreenshot(const QImage& image, const QString& name)
{
    // An ASSERT leaves only the function it stands in, so a failure here marks the test as failed
    // but the calling test goes on to its next picture.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("test-artifacts")));
    const QString path = QStringLiteral("test-artifacts/%1.png").arg(name);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// The main window with the top-level windows above it painted in place.
QImage GrabWithWindowsAbove(QWidget& main, std::initializer_list<QWidget*> above)
{
    // grab() renders the widget and its children, but not other top-level windows, which is why
    // those are painted on top one by one.
    QImage image = main.grab().toImage();
    QPainter painter(&image);
    for (QWidget* window : above) {
        painter.setOpacity(window->windowOpacity());
        // The window's corner goes through global coordinates into those of the main window: with
        // the main window at 100,100 and the other at 300,200 it is drawn at 200,100. Later
        // entries of the list cover earlier ones.
        painter.drawPixmap(main.mapFromGlobal(window->mapToGlobal(QPoint())), window->grab());
    }
    return image;
}

TEST_F(DockScreenshotTest, MainStates)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    DockWidget* trucks = MakeDocked(QStringLiteral("Trucks"), Qt::BottomDockWidgetArea);
    hauls->AddTab(*Make(QStringLiteral("Materials")));
    m_central->AddDockWidgetAsTab(*Make(QStringLiteral("Plan")));
    m_central->AddDockWidgetAsTab(*Make(QStringLiteral("Gantt")));
    m_central->GetRootSplitter()->setSizes({200, 200});
    ContentOf(*tasks)->setFocus();
    QCoreApplication::processEvents();
    // Seven tabs would be wrong to expect here: Materials shares the frame of Hauls, and Plan and
    // Gantt share the central one, which with Tasks and Trucks makes four frames.
    ASSERT_EQ(m_central->GetFrames().size(), 4U);
    SaveDockScreenshot(m_window->grab().toImage(), QStringLiteral("dock-three-frames"));

    trucks->Pin(Qt::BottomDockWidgetArea);
    ToolBar* bar = m_central->GetToolBar(Qt::BottomDockWidgetArea);
    bar->TogglePopup(*trucks->GetFrame());
    QCoreApplication::processEvents();
    ASSERT_TRUE(trucks->GetFrame()->isVisible());
    SaveDockScreenshot(m_window->grab().toImage(), QStringLiteral("dock-pin-popup"));
    // Toggled a second time to hide the pop-up, so that it does not show in the pictures that
    // follow.
    bar->TogglePopup(*trucks->GetFrame());

    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    window->setGeometry(300, 200, 320, 220);
    QCoreApplication::processEvents();
    SaveDockScreenshot(GrabWithWindowsAbove(*m_window, {window}), QStringLiteral("dock-floating-window"));

    m_central->ShowOverlay(true);
    const QPoint aim = tasks->GetFrame()->mapToGlobal(tasks->GetFrame()->rect().center());
    // The overlay is first aimed at the middle of the Tasks frame so that it settles over that
    // frame. Only then does the position of its right indicator mean anything for the second call.
    m_central->UpdateOverlay(window, aim);
    DropIndicatorOverlay* overlay = m_central->GetOverlay();
    m_central->UpdateOverlay(
        window, overlay->mapToGlobal(overlay->GetIndicator(DropIndicatorOverlay::LOCATION_FRAME_RIGHT)->geometry().center()));
    ASSERT_EQ(overlay->GetDropLocation(), DropIndicatorOverlay::LOCATION_FRAME_RIGHT);
    QCoreApplication::processEvents();
    // The overlay comes last in the list because it has to be painted over the floating window.
    SaveDockScreenshot(GrabWithWindowsAbove(*m_window, {window, overlay}), QStringLiteral("dock-overlay"));
    m_central->ShowOverlay(false);

    // Both kinds of bar at once: upright on the left with its pop-up, flat at the bottom.
    tasks->Pin(Qt::LeftDockWidgetArea);
    RunEventLoopTurn();
    // Trucks is still pinned at the bottom from earlier on, so this picture gets both bars.
    m_central->GetToolBar(Qt::LeftDockWidgetArea)->TogglePopup(*tasks->GetFrame());
    QCoreApplication::processEvents();
    ASSERT_TRUE(tasks->GetFrame()->isVisible());
    SaveDockScreenshot(m_window->grab().toImage(), QStringLiteral("dock-pin-bars"));
}

TEST_F(DockScreenshotTest, RestoredLayout)
{
    for (const char* name : {"Tasks", "Hauls", "Materials", "Plan", "Trucks"}) {
        Make(QLatin1String(name));
    }
    DockManager::GetInstance().RestoreState(QStringLiteral(R"(<?xml version="1.0"?>
<DockState>
    <CentralDropArea>
        <DropArea>
            <Splitter orientation="1" sizes="180,560">
                <Frame id="left" documentMode="0" currentIndex="1">
                    <DockWidget id="Tasks"/>
                    <DockWidget id="Materials"/>
                </Frame>
                <Splitter orientation="2" sizes="380,160">
                    <Frame id="centralFrame" documentMode="1" currentIndex="0">
                        <DockWidget id="Plan"/>
                    </Frame>
                    <Frame id="bottom" documentMode="0" currentIndex="0">
                        <DockWidget id="Hauls"/>
                    </Frame>
                </Splitter>
            </Splitter>
        </DropArea>
        <ToolBar area="1"/>
        <ToolBar area="2">
            <Frame id="pinned" documentMode="0" currentIndex="0">
                <DockWidget id="Trucks"/>
            </Frame>
        </ToolBar>
        <ToolBar area="4"/>
        <ToolBar area="8"/>
    </CentralDropArea>
</DockState>
)"));
    RunEventLoopTurn();
    // The frame on the right bar is not counted: the three are the left one with its two tabs, the
    // central one and the bottom one.
    ASSERT_EQ(m_central->GetFrames().size(), 3U);
    SaveDockScreenshot(m_window->grab().toImage(), QStringLiteral("dock-restored-layout"));
}

} // namespace
} // namespace hl::dock::testing
