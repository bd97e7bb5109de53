/*
 * Checks the splitter tree of a drop area: where frames go, when a splitter gets wrapped, what a
 * dropped window leaves behind, and when title bars show. Some tests insert through AddDockWidget;
 * others follow the path of a drag without a mouse, where HoverIndicator aims the overlay and the
 * position it returns is passed to Drop. Results are read from the tree itself, by orientation,
 * index and parent. Emptied windows go away only in a later event loop turn, so their QPointer is
 * checked after RunEventLoopTurn.
 */
#include "DockFixture.h"

#include "dock/Placeholder.h"
#include "dock/Splitter.h"
#include "dock/TitleBar.h"

#include <QLabel>

#include <algorithm>
#include <memory>

namespace hl::dock::testing {
namespace {

using DropAreaTest = DockFixture;

// Moves the cursor of a drag of `dragged` onto the indicator of `location`
// over `area`, aimed at `target`, and returns the cursor position.
QPoint HoverIndicator(DropArea& area, QWidget& dragged, Frame* target, DropIndicatorOverlay::DropLocation location)
{
    area.ShowOverlay(true);
    // Without a target the cursor goes to the corner of the area, which is enough for the
    // indicators of the area's edges.
    const QPoint aim = target ? target->mapToGlobal(target->rect().center()) : area.mapToGlobal(QPoint(1, 1));
    // The overlay has to be aimed before the indicator's position is read. The second update then
    // puts the cursor on the indicator, which is what selects the drop location.
    area.UpdateOverlay(&dragged, aim);
    DropIndicatorOverlay* overlay = area.GetOverlay();
    const QPoint position = overlay->mapToGlobal(overlay->GetIndicator(location)->geometry().center());
    area.UpdateOverlay(&dragged, position);
    return position;
}

TEST_F(DropAreaTest, TopOfAHorizontalRootWrapsItInAVerticalSplitter)
{
    Splitter* oldRoot = m_central->GetRootSplitter();
    ASSERT_EQ(oldRoot->orientation(), Qt::Horizontal);
    // A frame on top cannot go into a horizontal splitter. The old root is kept whole and becomes
    // the second child of a new vertical root, below the new frame.
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::TopDockWidgetArea);
    Splitter* root = m_central->GetRootSplitter();
    ASSERT_EQ(root->orientation(), Qt::Vertical);
    ASSERT_EQ(root->count(), 2);
    EXPECT_EQ(root->widget(0), tasks->GetFrame());
    EXPECT_EQ(root->widget(1), oldRoot);
    // The central frame and the one of Tasks; the wrapping must not lose or double a frame in the
    // list.
    EXPECT_EQ(m_central->GetFrames().size(), 2U);
}

TEST_F(DropAreaTest, BelowAFrameInAHorizontalSplitterWrapsOnlyThatFrame)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    Splitter* root = m_central->GetRootSplitter();
    Frame* central = m_central->GetCentralFrame();
    DockWidget* trucks = Make(QStringLiteral("Trucks"));
    // With a frame given as reference, only that frame's place changes. The root keeps three
    // children, and the one at index 1 is now a vertical splitter with the central frame above
    // Trucks.
    m_central->AddDockWidget(*trucks, Qt::BottomDockWidgetArea, central);
    ASSERT_EQ(root->count(), 3);
    EXPECT_EQ(root->widget(0), tasks->GetFrame());
    EXPECT_EQ(root->widget(2), hauls->GetFrame());
    auto* wrapped = qobject_cast<Splitter*>(root->widget(1));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->orientation(), Qt::Vertical);
    EXPECT_EQ(wrapped->widget(0), central);
    EXPECT_EQ(wrapped->widget(1), trucks->GetFrame());
    EXPECT_TRUE(trucks->IsDocked());
}

// The frames an area lists are exactly the frames in its splitter tree.
void ExpectFramesMatchTheTree(const DropArea& area)
{
    std::vector<Frame*> listed = area.GetFrames();
    // findChildren() searches recursively and so also finds frames in nested splitters. Both lists
    // are sorted by pointer because only their content has to agree, not their order.
    QList<Frame*> inTree = area.GetRootSplitter()->findChildren<Frame*>();
    std::sort(listed.begin(), listed.end());
    std::sort(inTree.begin(), inTree.end());
    EXPECT_EQ(listed, std::vector<Frame*>(inTree.begin(), inTree.end()));
}

TEST_F(DropAreaTest, TeardownsAndMovedSplittersKeepTheFrameListTrue)
{
    MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* trucks = Make(QStringLiteral("Trucks"));
    m_central->AddDockWidget(*trucks, Qt::BottomDockWidgetArea, m_central->GetCentralFrame());
    DockWidget* hauls = Make(QStringLiteral("Hauls"));
    // Makes the tree three levels deep: the root holds Tasks and a vertical splitter, that one
    // holds the central frame and a horizontal splitter, and the innermost holds Trucks and Hauls.
    m_central->AddDockWidget(*hauls, Qt::RightDockWidgetArea, trucks->GetFrame());
    ExpectFramesMatchTheTree(*m_central);

    // A nested splitter taken out of the tree takes its frames along.
    auto* nested = qobject_cast<Splitter*>(hauls->GetFrame()->parentWidget());
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(nested, m_central->GetRootSplitter());
    // Owned here before it loses its parent, since after setParent(nullptr) no parent would delete
    // it.
    std::unique_ptr<Splitter> taken(nested);
    nested->setParent(nullptr);
    ExpectFramesMatchTheTree(*m_central);
    // The frame itself still exists at this point, inside the detached splitter; it just no longer
    // belongs to the area.
    EXPECT_FALSE(m_central->ContainsFrame(*hauls->GetFrame()));
    // Destroys the splitter with its frames, whose end must not disturb the list of an area they
    // have already left.
    taken.reset();
    ExpectFramesMatchTheTree(*m_central);

    DockManager& manager = DockManager::GetInstance();
    // A state without content. Restoring it and clearing the manager both tear the layout down,
    // and the list is compared after a turn so that deferred deletions are included.
    manager.RestoreState(QStringLiteral("<DockState/>"));
    RunEventLoopTurn();
    ExpectFramesMatchTheTree(*m_central);
    manager.Clear();
    RunEventLoopTurn();
    ExpectFramesMatchTheTree(*m_central);
}

struct SingleTitleBarCase {
    // Becomes the suffix of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* name;
    // Chooses the kind of area: the floating window that show() creates, or a plain DropArea made
    // by the test.
    bool floating;
    // Whether the title bar is visible while the area holds one frame; with two frames it is
    // expected in both cases.
    bool singleShowsTitleBar;
};

class SingleTitleBarTest : public DockFixture, public ::testing::WithParamInterface<SingleTitleBarCase> {};

// An area with one frame hides its title bar, one with two shows both; only a
// floating window keeps its single frame's title bar, the one handle by which
// the window can be dragged into docks. The window's title follows a single
// frame and is empty for two.
TEST_P(SingleTitleBarTest, OneFrameTitleBarTwoShowBoth)
{
    const SingleTitleBarCase& titleCase = GetParam();
    DockWidget* chart = Make(QStringLiteral("Chart"));
    // Owns the plain area for the whole test and stays null in the floating case, where the window
    // is not the test's to delete.
    std::unique_ptr<DropArea> plain;
    DropArea* area = nullptr;
    if (titleCase.floating) {
        chart->show();
        // A floating window is itself a drop area, so both cases run through the same checks from
        // here on.
        area = chart->GetFrame()->GetFloatingWindow();
    } else {
        plain = std::make_unique<DropArea>(Qt::Horizontal);
        plain->AddDockWidget(*chart, Qt::LeftDockWidgetArea);
        // isVisible() is false as long as a parent is hidden, so the area has to be shown before
        // the title bars can be judged.
        plain->show();
        area = plain.get();
    }
    ASSERT_NE(area, nullptr);
    TitleBar* chartBar = chart->GetFrame()->GetTitleBar();
    EXPECT_EQ(chartBar->isVisible(), titleCase.singleShowsTitleBar);
    DockWidget* legend = Make(QStringLiteral("Legend"));
    area->AddDockWidget(*legend, Qt::RightDockWidgetArea);
    EXPECT_TRUE(chartBar->isVisible());
    EXPECT_TRUE(legend->GetFrame()->GetTitleBar()->isVisible());
    if (titleCase.floating) {
        EXPECT_TRUE(area->windowTitle().isEmpty());
    }
    legend->close();
    // The closed legend leaves an emptied frame behind. The turn lets it go, after which the
    // single-frame rule applies to the chart again.
    RunEventLoopTurn();
    ASSERT_EQ(area->GetFrames().size(), 1U);
    EXPECT_EQ(chartBar->isVisible(), titleCase.singleShowsTitleBar);
    if (titleCase.floating) {
        EXPECT_EQ(area->windowTitle(), QStringLiteral("Chart"));
        // The window's title has to follow a later change of the content's title and not just take
        // it over once.
        ContentOf(*chart)->setWindowTitle(QStringLiteral("Haul chart"));
        EXPECT_EQ(area->windowTitle(), QStringLiteral("Haul chart"));
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, SingleTitleBarTest,
                         ::testing::Values(SingleTitleBarCase{"Docked", false, false},
                                           SingleTitleBarCase{"Floating", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropAreaTest, ClosingAFloatingWindowClosesEveryDockWidgetInIt)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    QPointer<FloatingWindow> window = chart->GetFrame()->GetFloatingWindow();
    DockWidget* legend = Make(QStringLiteral("Legend"));
    window->AddDockWidget(*legend, Qt::RightDockWidgetArea);
    const QRect geometry(120, 90, 500, 260);
    window->setGeometry(geometry);
    ContentOf(*legend)->refuseClose = true;
    // One refusing content is enough to make the whole close fail.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(legend->IsClosed());
    ContentOf(*legend)->refuseClose = false;
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(chart->IsClosed());
    EXPECT_TRUE(legend->IsClosed());
    RunEventLoopTurn();
    // The closed window is deleted in the event loop turn, so the geometry checked below comes
    // from a new window that took over the remembered rectangle.
    EXPECT_TRUE(window.isNull());
    legend->show();
    ASSERT_TRUE(legend->IsFloating());
    EXPECT_EQ(legend->GetFrame()->GetFloatingWindow()->geometry(), geometry);
}

TEST_F(DropAreaTest, NewPlaceholderOfOneNameReplacesTheOld)
{
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    Frame* frame = hauls->GetFrame();
    const QString name = frame->objectName();
    m_central->ReplaceWithPlaceholder(*frame);
    QPointer<Placeholder> first = DockManager::GetInstance().GetPlaceholder(name);
    ASSERT_FALSE(first.isNull());
    // The frame takes the placeholder's place, and the placeholder is deleted at once, without an
    // event loop turn.
    m_central->ReplaceWithFrame(*first, *frame);
    EXPECT_TRUE(first.isNull());
    m_central->ReplaceWithPlaceholder(*frame);
    first = DockManager::GetInstance().GetPlaceholder(name);
    // Puts the frame at another place while its placeholder still holds the old one. Replacing the
    // frame again would make two placeholders of one name, so the older one has to go.
    m_central->InsertFrame(frame, Qt::LeftDockWidgetArea);
    m_central->ReplaceWithPlaceholder(*frame);
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(DockManager::GetInstance().GetPlaceholder(name), nullptr);
    // Lies in no splitter and so has no place to give to the frame, which the check has to report.
    Placeholder stray(QStringLiteral("stray"));
    ExpectBrokenInvariant([&] { m_central->ReplaceWithFrame(stray, *frame); }, "splitter");
}

struct FrameDropCase {
    const char* name;
    // Decides what the drop moves: 1 stands for the frame itself, 2 for the window's root splitter
    // with both frames in it.
    int framesInWindow;
    DropIndicatorOverlay::DropLocation location;
};

class FrameDropTest : public DockFixture, public ::testing::WithParamInterface<FrameDropCase> {};

// Dropped beside a frame, a window with one frame gives that frame, a window
// with two frames its whole splitter.
TEST_P(FrameDropTest, MovesTheFrameOrTheWholeSplitter)
{
    const FrameDropCase& dropCase = GetParam();
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    Frame* target = tasks->GetFrame();
    m_central->GetRootSplitter()->setSizes({390, 390});
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    QPointer<FloatingWindow> window = chart->GetFrame()->GetFloatingWindow();
    Frame* chartFrame = chart->GetFrame();
    DockWidget* legend = nullptr;
    if (dropCase.framesInWindow == 2) {
        legend = Make(QStringLiteral("Legend"));
        window->AddDockWidget(*legend, Qt::BottomDockWidgetArea);
    }
    // Read after the second widget has been added, because an insertion can replace the root
    // splitter by a new one.
    Splitter* windowRoot = window->GetRootSplitter();

    const QPoint position = HoverIndicator(*m_central, *window, target, dropCase.location);
    // Makes sure the cursor really hit the indicator meant; otherwise the checks after the drop
    // would judge a different drop.
    ASSERT_EQ(m_central->GetOverlay()->GetDropLocation(), dropCase.location);
    ASSERT_EQ(m_central->GetOverlay()->GetTargetFrame(), target);
    m_central->Drop(window, position);
    RunEventLoopTurn();

    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(chart->IsDocked());
    // The same Frame object changes its area, so pointers to it stay valid across the drop.
    EXPECT_EQ(chart->GetFrame(), chartFrame);
    // Asked for after the drop, because the target's parent may have changed. Beside Tasks the
    // horizontal root takes the new child directly; above or below, Tasks is first wrapped in a
    // vertical splitter.
    auto* splitter = qobject_cast<QSplitter*>(target->parentWidget());
    ASSERT_NE(splitter, nullptr);
    const int targetIndex = splitter->indexOf(target);
    QWidget* moved = dropCase.framesInWindow == 1 ? static_cast<QWidget*>(chartFrame) : windowRoot;
    const bool before = dropCase.location == DropIndicatorOverlay::LOCATION_FRAME_LEFT ||
                        dropCase.location == DropIndicatorOverlay::LOCATION_FRAME_TOP;
    // Left and top put the moved part before the target, right and bottom behind it. Dropped left
    // of Tasks, the chart takes index 0 and Tasks moves to 1; dropped right, Tasks stays at 0 and
    // the chart takes 1.
    EXPECT_EQ(splitter->widget(before ? targetIndex - 1 : targetIndex + 1), moved);
    const bool horizontal = dropCase.location == DropIndicatorOverlay::LOCATION_FRAME_LEFT ||
                            dropCase.location == DropIndicatorOverlay::LOCATION_FRAME_RIGHT;
    EXPECT_EQ(splitter->orientation(), horizontal ? Qt::Horizontal : Qt::Vertical);
    if (legend) {
        EXPECT_TRUE(legend->IsDocked());
        // The moved splitter reports to its new area.
        DockWidget* more = Make(QStringLiteral("More"));
        m_central->AddDockWidget(*more, Qt::RightDockWidgetArea, legend->GetFrame());
        EXPECT_TRUE(more->IsDocked());
    }
    for (Frame* frame : m_central->GetFrames()) {
        // A frame may have no title bar, and such a frame is passed over.
        if (frame->GetTitleBar()) {
            EXPECT_TRUE(frame->GetTitleBar()->isVisible());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, FrameDropTest,
                         ::testing::Values(FrameDropCase{"LeftOne", 1, DropIndicatorOverlay::LOCATION_FRAME_LEFT},
                                           FrameDropCase{"LeftTwo", 2, DropIndicatorOverlay::LOCATION_FRAME_LEFT},
                                           FrameDropCase{"RightOne", 1, DropIndicatorOverlay::LOCATION_FRAME_RIGHT},
                                           FrameDropCase{"TopOne", 1, DropIndicatorOverlay::LOCATION_FRAME_TOP},
                                           FrameDropCase{"BottomTwo", 2, DropIndicatorOverlay::LOCATION_FRAME_BOTTOM}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropAreaTest, AreaEdgeDropWrapsTheRootWhenItRunsTheOtherWay)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    const QPoint position = HoverIndicator(*m_central, *window, nullptr, DropIndicatorOverlay::LOCATION_AREA_BOTTOM);
    ASSERT_EQ(m_central->GetOverlay()->GetDropLocation(), DropIndicatorOverlay::LOCATION_AREA_BOTTOM);
    // Fetched before the drop, which replaces the root: the old one has to turn up again as the
    // upper child of the new vertical root.
    Splitter* oldRoot = m_central->GetRootSplitter();
    m_central->Drop(window, position);
    Splitter* root = m_central->GetRootSplitter();
    ASSERT_EQ(root->orientation(), Qt::Vertical);
    EXPECT_EQ(root->widget(0), oldRoot);
    EXPECT_EQ(root->widget(1), chart->GetFrame());
    EXPECT_TRUE(tasks->IsDocked());
}

TEST_F(DropAreaTest, CenterDropAddsEveryTabWithTheDraggedCurrentOneCurrent)
{
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    Frame* target = tasks->GetFrame();
    m_central->GetRootSplitter()->setSizes({390, 390});
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    DockWidget* legend = Make(QStringLiteral("Legend"));
    DockWidget* series = Make(QStringLiteral("Series"));
    chart->AddTab(*legend);
    chart->AddTab(*series);
    // The middle one of the three tabs, so that neither the first nor the last tab added could be
    // current by chance.
    chart->GetFrame()->SetCurrentDockWidget(*legend);
    QPointer<FloatingWindow> window = chart->GetFrame()->GetFloatingWindow();

    const QPoint position = HoverIndicator(*m_central, *window, target, DropIndicatorOverlay::LOCATION_CENTER);
    ASSERT_EQ(m_central->GetOverlay()->GetDropLocation(), DropIndicatorOverlay::LOCATION_CENTER);
    m_central->Drop(window, position);
    RunEventLoopTurn();
    EXPECT_EQ(target->GetDockWidgetCount(), 4);
    EXPECT_EQ(target->GetCurrentDockWidget(), legend);
    // The tabs are added behind the target's own in their old order: Tasks 0, Chart 1, Legend 2,
    // Series 3.
    EXPECT_EQ(target->GetDockWidgetIndex(*series), 3);
    EXPECT_TRUE(window.isNull());
}

TEST_F(DropAreaTest, ReleaseOffTheIndicatorsDropsNothing)
{
    MakeDocked(QStringLiteral("Tasks"), Qt::LeftDockWidgetArea);
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    FloatingWindow* window = chart->GetFrame()->GetFloatingWindow();
    // A point inside the area but on none of its indicators. The overlay is shown and updated as
    // in a real hover, and still the location has to be LOCATION_NONE.
    const QPoint position = m_central->mapToGlobal(QPoint(3, 3));
    m_central->ShowOverlay(true);
    m_central->UpdateOverlay(window, position);
    EXPECT_EQ(m_central->GetOverlay()->GetDropLocation(), DropIndicatorOverlay::LOCATION_NONE);
    m_central->Drop(window, position);
    EXPECT_TRUE(chart->IsFloating());
}

// A floating window whose only frame is wrapped into a new splitter within
// the window holds a frame again when its deletion is due, and stays.
TEST_F(DropAreaTest, FloatingWindowStaysWhenItsOnlyFrameIsWrapped)
{
    DockWidget* chart = Make(QStringLiteral("Chart"));
    chart->show();
    QPointer<FloatingWindow> window = chart->GetFrame()->GetFloatingWindow();
    DockWidget* legend = Make(QStringLiteral("Legend"));
    // Naming the chart's frame as reference is what forces the wrapping: the frame leaves its
    // splitter for a new one, and in between the window has no frame in its tree.
    window->AddDockWidget(*legend, Qt::BottomDockWidgetArea, chart->GetFrame());
    // Lets a deletion that was put off come due, since the window could not be seen to survive
    // before that.
    RunEventLoopTurn();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetFrames().size(), 2U);
    const auto areas = DockManager::GetInstance().GetDropAreas();
    // Being alive is not enough: the window must also still be among the manager's areas, or a
    // later drag could not find it.
    EXPECT_NE(std::find(areas.begin(), areas.end(), window.data()), areas.end());
    EXPECT_TRUE(chart->IsFloating());
    EXPECT_TRUE(legend->IsFloating());
}

} // namespace
} // namespace hl::dock::testing
