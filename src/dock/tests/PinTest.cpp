/*
 * Drives pinning from end to end on the fixture's main window: a dock widget is docked, pinned to
 * one of four bars, popped up from there, and compared with bar and tree by rectangle. Pins are
 * made by the title bar button, by DockWidget::Pin, by a direct call on the central area or by a
 * restored layout, so that each way in is exercised. Tests that read positions after a layout
 * change first run an event loop turn, because Qt applies layouts late. The parameterized suites
 * repeat one body per side or per origin of the frame's size.
 */
#include "DockFixture.h"

#include "dock/Splitter.h"
#include "dock/TitleBar.h"
#include "dock/ToolBar.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace hl::dock::testing {
namespace {

using PinTest = DockFixture;

// Goes from the frame to its action in the bar and from there to the widget the tool bar made for
// that action. The cast gives null when there is no such widget or it is not a tool button, so
// callers assert on the result before using it.
QToolButton* BarButton(ToolBar& bar, const Frame& frame)
{
    return qobject_cast<QToolButton*>(bar.widgetForAction(bar.GetAction(frame)));
}

struct PinSideCase {
    // Becomes the last part of the test's name, so it has to be unique in the suite and made of
    // letters and digits only.
    const char* name;
    Qt::DockWidgetArea dockedAt;
    Qt::DockWidgetArea expectedBar;
};

class PinSideTest : public DockFixture, public ::testing::WithParamInterface<PinSideCase> {};

// The pin button of a frame pins it to the bar on its side of the central frame.
TEST_P(PinSideTest, PinButtonChoosesTheBarFromThePosition)
{
    const PinSideCase& pinCase = GetParam();
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), pinCase.dockedAt);
    // The second widget takes the left side, or the right one when Hauls is already on the left,
    // so the two never share a side. For the Top case Tasks sits left; for the Left case it sits
    // right.
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), pinCase.dockedAt == Qt::LeftDockWidgetArea
                                                                 ? Qt::RightDockWidgetArea
                                                                 : Qt::LeftDockWidgetArea);
    Frame* frame = hauls->GetFrame();
    QTest::mouseClick(frame->GetTitleBar()->GetPinButton(), Qt::LeftButton);
    ASSERT_TRUE(hauls->IsPinned());
    ToolBar* bar = m_central->GetToolBar(pinCase.expectedBar);
    // The frame is asked for again after the click instead of reusing the pointer from before, so
    // the checks hold whether or not pinning keeps the same Frame object.
    EXPECT_TRUE(bar->Contains(*hauls->GetFrame()));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(hauls->GetFrame()->isVisible());
    // A null QIcon has the cache key 0, so this only asks that the button still shows some icon
    // while the frame is pinned.
    EXPECT_EQ(hauls->GetFrame()->GetTitleBar()->GetPinButton()->icon().cacheKey() != 0, true);
    EXPECT_TRUE(tasks->IsDocked());

    // Pressed again in the pop-up, the pin button docks it back into its place.
    hauls->GetFrame()->GetTitleBar()->GetPinButton()->click();
    EXPECT_TRUE(hauls->IsDocked());
    // Hauls was the only frame on this bar, and a bar without buttons hides.
    EXPECT_FALSE(bar->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Sides, PinSideTest,
                         ::testing::Values(PinSideCase{"Right", Qt::RightDockWidgetArea, Qt::RightDockWidgetArea},
                                           PinSideCase{"Above", Qt::TopDockWidgetArea, Qt::TopDockWidgetArea},
                                           PinSideCase{"Below", Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea},
                                           PinSideCase{"Left", Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinTest, ChoosesTheBarFromTheRectangles)
{
    // Pin bars that appear move the central frame: each case reads it anew.
    Frame* centralFrame = m_central->GetCentralFrame();
    // Each function builds the pinned rectangle from the central frame's current one.
    // QRect::right() is the last column inside, so right() + 5 leaves four free columns; top() -
    // 60 with a height of 50 leaves ten free rows. The last two cases have no clear side, one
    // lying inside the central frame and one clear of it on both axes, and both fall back to the
    // left bar.
    struct {
        const char* name;
        std::function<QRect(const QRect&)> rect;
        Qt::DockWidgetArea expected;
    } const cases[] = {
        {"right", [](const QRect& c) { return QRect(c.right() + 5, c.top(), 50, 50); }, Qt::RightDockWidgetArea},
        {"above", [](const QRect& c) { return QRect(c.left(), c.top() - 60, 50, 50); }, Qt::TopDockWidgetArea},
        {"below", [](const QRect& c) { return QRect(c.left(), c.bottom() + 5, 50, 50); }, Qt::BottomDockWidgetArea},
        {"left", [](const QRect& c) { return QRect(c.left() - 60, c.top(), 50, 50); }, Qt::LeftDockWidgetArea},
        {"overlapping", [](const QRect& c) { return c.adjusted(10, 10, -10, -10); }, Qt::LeftDockWidgetArea},
        {"diagonal", [](const QRect& c) { return QRect(c.right() + 5, c.bottom() + 5, 50, 50); }, Qt::LeftDockWidgetArea},
    };
    // The frames stay pinned from one round to the next, and the left bar ends up with three of
    // them. That is why the check asks for this very frame and not for a number of buttons.
    for (const auto& pinCase : cases) {
        auto* frame = new Frame(QString(), false);
        DockWidget* widget = Make(QString::fromLatin1(pinCase.name));
        frame->AddDockWidget(*widget);
        // NoDockWidgetArea leaves the choice of the side to the rectangle; a call that names a
        // side can pass an empty rectangle instead.
        m_central->Pin(*frame, pinCase.rect(GetScreenRect(*centralFrame)), Qt::NoDockWidgetArea);
        EXPECT_TRUE(m_central->GetToolBar(pinCase.expected)->Contains(*frame)) << pinCase.name;
        EXPECT_TRUE(widget->IsPinned()) << pinCase.name;
    }
    Frame other(QString(), false);
    // AllDockWidgetAreas is a mask of four sides and names no single bar, so the lookup has to
    // fail on its invariant instead of picking one.
    ExpectBrokenInvariant([&] { m_central->Pin(other, QRect(), Qt::AllDockWidgetAreas); }, "toolBar");
}

TEST_F(PinTest, OnlyTheCurrentOfThreeTabsMovesAndPopsUpAlongTheWholeBar)
{
    const auto widgets = MakeDockedTabs(Qt::RightDockWidgetArea, {"Hauls", "Trucks", "Tasks"});
    DockWidget* hauls = widgets[0];
    DockWidget* trucks = widgets[1];
    DockWidget* tasks = widgets[2];
    Frame* frame = hauls->GetFrame();
    // The middle tab is made current, so code that took the first or the last tab by mistake would
    // fail here.
    frame->SetCurrentDockWidget(*trucks);
    // Taken before the click, while the frame is still docked: the pop-up is expected to keep this
    // width.
    const QSize pinnedSize = frame->size();
    QTest::mouseClick(frame->GetTitleBar()->GetPinButton(), Qt::LeftButton);
    ASSERT_TRUE(trucks->IsPinned());
    EXPECT_TRUE(hauls->IsDocked());
    EXPECT_TRUE(tasks->IsDocked());
    EXPECT_EQ(frame->GetDockWidgetCount(), 2);

    ToolBar* bar = m_central->GetToolBar(Qt::RightDockWidgetArea);
    // Trucks now has a frame of its own; `frame` still holds the two tabs left behind.
    Frame* popup = trucks->GetFrame();
    QToolButton* button = BarButton(*bar, *popup);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Trucks"));
    // On a side bar the text runs along the bar, so the button wants more height than width.
    EXPECT_GT(button->sizeHint().height(), button->sizeHint().width());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(popup->isVisible());
    // Across the bar the pop-up keeps its docked width, along the bar it takes the bar's full
    // height.
    EXPECT_EQ(popup->height(), bar->height());
    EXPECT_EQ(popup->width(), pinnedSize.width());
    // topRight() is the last column inside the pop-up, so the two rectangles share one column.
    // With the bar starting at x = 780 and a width of 200, the pop-up covers 581 to 780.
    EXPECT_EQ(popup->geometry().topRight(), bar->geometry().topLeft());
    // Focus changes arrive through the event loop, so the test polls for them instead of checking
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindFrame(QApplication::focusWidget()) == popup; }));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());

    // A click elsewhere in the main window hides it.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(popup->isVisible());
    // The pop-up must hold the focus before the next click, otherwise that click would not take
    // the focus away from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FindFrame(QApplication::focusWidget()) == popup; }));
    QTest::mouseClick(ContentOf(*hauls), Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(PinTest, DeletedPinnedFrameTakesItsButtonAndEmptyBarsHide)
{
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    hauls->Pin(Qt::RightDockWidgetArea);
    ToolBar* bar = m_central->GetToolBar(Qt::RightDockWidgetArea);
    ASSERT_TRUE(bar->isVisible());
    // Only the frame is deleted. The dock widget outlives it and is used again below, so it must
    // not go down with its frame.
    delete hauls->GetFrame();
    EXPECT_TRUE(hauls->IsClosed());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(bar->actions().isEmpty());

    // Closed while pinned, it comes back docked where it was pinned from.
    hauls->show();
    EXPECT_TRUE(hauls->IsDocked());
}


// The four pin bars sit around the splitter tree: the side bars as high as
// the tree and narrow, with buttons taller than wide; the top and bottom bars
// as wide as the tree and flat.
class PinBarPlacementTest : public DockFixture, public ::testing::WithParamInterface<Qt::DockWidgetArea> {};

TEST_P(PinBarPlacementTest, BarsFlankTheTreeAndSideBarsStandUpright)
{
    const Qt::DockWidgetArea side = GetParam();
    DockWidget* hauls = MakeDocked(QStringLiteral("Hauls"), Qt::RightDockWidgetArea);
    // Hauls is docked on the right in every case, so for the other three sides this shows that the
    // side passed to Pin wins over the side it was docked at.
    hauls->Pin(side);
    // The bar has just appeared; without this turn the rectangles below could still be those from
    // before the layout ran.
    RunEventLoopTurn();
    ToolBar* bar = m_central->GetToolBar(side);
    ASSERT_TRUE(bar->isVisible());
    QToolButton* button = BarButton(*bar, *hauls->GetFrame());
    ASSERT_NE(button, nullptr);
    const QRect barRect = bar->geometry();
    const QRect tree = m_central->GetRootSplitter()->geometry();
    const bool upright = side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea;
    if (upright) {
        EXPECT_EQ(barRect.top(), tree.top());
        EXPECT_EQ(barRect.height(), tree.height());
        EXPECT_GT(button->height(), button->width());
        // The bar is thinner than its button is long, which holds only if the button lies along
        // the bar.
        EXPECT_LT(barRect.width(), button->height());
        // left() and right() are both columns inside a rectangle, so the strict comparison means
        // that bar and tree share no column.
        EXPECT_TRUE(side == Qt::LeftDockWidgetArea ? barRect.right() < tree.left() : barRect.left() > tree.right());
    } else {
        EXPECT_EQ(barRect.left(), tree.left());
        EXPECT_EQ(barRect.width(), tree.width());
        EXPECT_GT(button->width(), button->height());
        EXPECT_LT(barRect.height(), button->width());
        EXPECT_TRUE(side == Qt::TopDockWidgetArea ? barRect.bottom() < tree.top() : barRect.top() > tree.bottom());
    }
    // The side opposite the bar has nothing but the margin.
    const int margin = m_central->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, m_central);
    const QRect area = m_central->rect();
    // With an area 600 wide and a margin of 4, area.right() is 599 and the tree must end at column
    // 595, leaving columns 596 to 599 free.
    switch (side) {
    case Qt::LeftDockWidgetArea:
        EXPECT_EQ(tree.right(), area.right() - margin);
        break;
    case Qt::RightDockWidgetArea:
        EXPECT_EQ(tree.left(), area.left() + margin);
        break;
    case Qt::TopDockWidgetArea:
        EXPECT_EQ(tree.bottom(), area.bottom() - margin);
        break;
    default:
        EXPECT_EQ(tree.top(), area.top() + margin);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, PinBarPlacementTest,
                         ::testing::Values(Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                                           Qt::BottomDockWidgetArea));

TEST_F(PinTest, TreeFillsTheAreaWithoutBarsAlsoAfterARestore)
{
    const int margin = m_central->style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, m_central);
    // Adding a number to empty margins sets all four of them, so the tree is expected to be inset
    // equally on every side.
    const QRect filled = m_central->rect().marginsRemoved(QMargins() + margin);
    EXPECT_EQ(m_central->GetRootSplitter()->geometry(), filled);

    // A layout with a panel on the right bar: the tree reaches the top and the
    // bottom of the area, the bar takes only its column.
    for (const char* name : {"Tasks", "Plan", "Trucks"}) {
        // The layout names its dock widgets by id, so they have to exist before it is restored.
        Make(QLatin1String(name));
    }
    DockManager::GetInstance().RestoreState(QStringLiteral(R"(<DockState><CentralDropArea><DropArea>
<Splitter orientation="1" sizes="200,500">
<Frame id="left" documentMode="0" currentIndex="0"><DockWidget id="Tasks"/></Frame>
<Frame id="centralFrame" documentMode="1" currentIndex="0"><DockWidget id="Plan"/></Frame>
</Splitter></DropArea>
<ToolBar area="1"/><ToolBar area="2"><Frame id="pinned" documentMode="0" currentIndex="0"><DockWidget id="Trucks"/></Frame></ToolBar>
<ToolBar area="4"/><ToolBar area="8"/></CentralDropArea></DockState>)"));
    RunEventLoopTurn();
    const QRect tree = m_central->GetRootSplitter()->geometry();
    const QRect bar = m_central->GetToolBar(Qt::RightDockWidgetArea)->geometry();
    EXPECT_EQ(tree.top(), filled.top());
    EXPECT_EQ(tree.bottom(), filled.bottom());
    EXPECT_EQ(tree.left(), filled.left());
    // tree.right() is still inside the tree, hence the 1 before the margin. If the tree ends at
    // column 500 and the margin is 4, columns 501 to 504 stay free and the bar starts at 505.
    EXPECT_EQ(bar.left(), tree.right() + 1 + margin);
    EXPECT_EQ(bar.right(), filled.right());
    // With the layout cleared the right bar has no frame left, and the tree must take its column
    // back.
    m_central->Clear(false);
    RunEventLoopTurn();
    EXPECT_EQ(m_central->GetRootSplitter()->geometry(), filled);
}

// How the pinned frame got its size before it pops up.
enum class PopupOrigin { CollapsedInItsSplitter, RenamedWhilePinned, RestoredNeverShown };

struct PopupSizeCase {
    const char* name;
    Qt::DockWidgetArea side;
    PopupOrigin origin;
};

class PinPopupSizeTest : public DockFixture, public ::testing::WithParamInterface<PopupSizeCase> {};

// A pop-up is never smaller than its frame's contents, shows its whole title
// and stays inside the area, whatever size the frame had before.
TEST_P(PinPopupSizeTest, PopupShowsItsWholeTitleInsideTheArea)
{
    const PopupSizeCase& sizeCase = GetParam();
    // Smaller than a frame that was never laid out.
    m_window->resize(600, 420);
    RunEventLoopTurn();
    DockWidget* trucks = nullptr;
    // The collapsed and the renamed case share this branch: both are squeezed to nothing before
    // they are pinned, and the renamed one also gets a longer title afterwards.
    if (sizeCase.origin != PopupOrigin::RestoredNeverShown) {
        const bool renamed = sizeCase.origin == PopupOrigin::RenamedWhilePinned;
        trucks = MakeDocked(renamed ? QStringLiteral("Trucks") : QStringLiteral("Trucks and loaders"), sizeCase.side);
        QSplitter* splitter = GetSplitterOf(trucks->GetFrame(), nullptr);
        ASSERT_NE(splitter, nullptr);
        QList<int> sizes = splitter->sizes();
        const int index = splitter->indexOf(trucks->GetFrame());
        // Gives the frame's whole size to a neighbour so that the sum stays the same: with sizes
        // 150 and 450 and the frame at index 0, the result is 0 and 600. The splitter needs at
        // least two entries for this.
        sizes[index == 0 ? 1 : 0] += sizes[index];
        sizes[index] = 0;
        splitter->setSizes(sizes);
        RunEventLoopTurn();
        trucks->Pin(sizeCase.side);
        if (renamed) {
            // The title grows only once the frame is on the bar, so a size remembered from the
            // time of pinning would be too small for it.
            ContentOf(*trucks)->setWindowTitle(QStringLiteral("Trucks and loaders"));
        }
    } else {
        trucks = Make(QStringLiteral("Trucks and loaders"));
        Make(QStringLiteral("Plan"));
        // The frame goes straight from the layout onto the bar and has never been laid out on
        // screen. The side is written as its Qt number, so Qt::TopDockWidgetArea gives area="4".
        DockManager::GetInstance().RestoreState(
            QStringLiteral(R"(<DockState><CentralDropArea><DropArea><Splitter orientation="1" sizes="700">
<Frame id="centralFrame" documentMode="1" currentIndex="0"><DockWidget id="Plan"/></Frame></Splitter></DropArea>
<ToolBar area="%1"><Frame id="pinned" documentMode="0" currentIndex="0"><DockWidget id="Trucks and loaders"/></Frame></ToolBar>
</CentralDropArea></DockState>)")
                .arg(int(sizeCase.side)));
    }
    RunEventLoopTurn();
    ASSERT_TRUE(trucks->IsPinned());
    ToolBar* bar = m_central->GetToolBar(sizeCase.side);
    Frame* popup = trucks->GetFrame();
    bar->TogglePopup(*popup);
    RunEventLoopTurn();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_GE(popup->width(), popup->minimumSizeHint().width());
    EXPECT_GE(popup->height(), popup->minimumSizeHint().height());
    QLabel* title = popup->GetTitleBar()->GetTitleLabel();
    EXPECT_EQ(title->text(), QStringLiteral("Trucks and loaders"));
    // A label narrower than its size hint would cut off its text.
    EXPECT_GE(title->width(), title->sizeHint().width());
    const QRect shown = popup->geometry();
    EXPECT_TRUE(m_central->rect().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    const bool upright = sizeCase.side == Qt::LeftDockWidgetArea || sizeCase.side == Qt::RightDockWidgetArea;
    // Only the direction along the bar has a fixed length: the height for left and right bars, the
    // width for top and bottom ones.
    EXPECT_EQ(upright ? popup->height() : popup->width(), upright ? bar->height() : bar->width());
}

// Collapsed and restored frames are tried on all four sides, renamed ones on the left and right
// only, where the title has to fit into the pop-up's own width and not into the bar's length.
INSTANTIATE_TEST_SUITE_P(
    Origins, PinPopupSizeTest,
    ::testing::Values(PopupSizeCase{"LeftCollapsed", Qt::LeftDockWidgetArea, PopupOrigin::CollapsedInItsSplitter},
                      PopupSizeCase{"RightCollapsed", Qt::RightDockWidgetArea, PopupOrigin::CollapsedInItsSplitter},
                      PopupSizeCase{"TopCollapsed", Qt::TopDockWidgetArea, PopupOrigin::CollapsedInItsSplitter},
                      PopupSizeCase{"BottomCollapsed", Qt::BottomDockWidgetArea, PopupOrigin::CollapsedInItsSplitter},
                      PopupSizeCase{"LeftRenamed", Qt::LeftDockWidgetArea, PopupOrigin::RenamedWhilePinned},
                      PopupSizeCase{"RightRenamed", Qt::RightDockWidgetArea, PopupOrigin::RenamedWhilePinned},
                      PopupSizeCase{"LeftRestored", Qt::LeftDockWidgetArea, PopupOrigin::RestoredNeverShown},
                      PopupSizeCase{"RightRestored", Qt::RightDockWidgetArea, PopupOrigin::RestoredNeverShown},
                      PopupSizeCase{"TopRestored", Qt::TopDockWidgetArea, PopupOrigin::RestoredNeverShown},
                      PopupSizeCase{"BottomRestored", Qt::BottomDockWidgetArea, PopupOrigin::RestoredNeverShown}),
    [](const auto& info) { return std::string(info.param.name); });

// A pop-up that is up when its bar moves (another bar appears) moves along.
TEST_F(PinTest, ShownPopupFollowsItsBar)
{
    DockWidget* trucks = MakeDocked(QStringLiteral("Trucks"), Qt::BottomDockWidgetArea);
    trucks->Pin(Qt::BottomDockWidgetArea);
    ToolBar* bottom = m_central->GetToolBar(Qt::BottomDockWidgetArea);
    RunEventLoopTurn();
    bottom->TogglePopup(*trucks->GetFrame());
    ASSERT_TRUE(trucks->GetFrame()->isVisible());
    auto* other = new Frame(QStringLiteral("other"), false);
    other->AddDockWidget(*Make(QStringLiteral("Hauls")));
    // The left bar was hidden until now. Its appearance changes the room left for the bottom bar
    // while the pop-up is up.
    m_central->Pin(*other, QRect(), Qt::LeftDockWidgetArea);
    RunEventLoopTurn();
    ASSERT_TRUE(trucks->GetFrame()->isVisible());
    const QRect popup = trucks->GetFrame()->geometry();
    EXPECT_EQ(popup.left(), bottom->geometry().left());
    EXPECT_EQ(popup.width(), bottom->width());
    // As on the side bars, the pop-up overlaps its bar by one line of pixels: its last row is the
    // bar's first.
    EXPECT_EQ(popup.bottom(), bottom->geometry().top());
    EXPECT_FALSE(trucks->GetFrame()->geometry().intersects(m_central->GetToolBar(Qt::LeftDockWidgetArea)->geometry()));
}
} // namespace
} // namespace hl::dock::testing
