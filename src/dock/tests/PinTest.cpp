#include "DockFixture.h"

#include "dock/Splitter.h"
#include "dock/TitleBar.h"
#include "dock/ToolBar.h"

#include <QToolButton>

namespace hl::dock::testing {
namespace {

using PinTest = DockFixture;

QToolButton* BarButton(ToolBar& bar, const Frame& frame)
{
    return qobject_cast<QToolButton*>(bar.widgetForAction(bar.GetAction(frame)));
}

struct PinSideCase {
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
    DockWidget* tasks = MakeDocked(QStringLiteral("Tasks"), pinCase.dockedAt == Qt::LeftDockWidgetArea
                                                                 ? Qt::RightDockWidgetArea
                                                                 : Qt::LeftDockWidgetArea);
    Frame* frame = hauls->GetFrame();
    QTest::mouseClick(frame->GetTitleBar()->GetPinButton(), Qt::LeftButton);
    ASSERT_TRUE(hauls->IsPinned());
    ToolBar* bar = m_central->GetToolBar(pinCase.expectedBar);
    EXPECT_TRUE(bar->Contains(*hauls->GetFrame()));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(hauls->GetFrame()->isVisible());
    EXPECT_EQ(hauls->GetFrame()->GetTitleBar()->GetPinButton()->icon().cacheKey() != 0, true);
    EXPECT_TRUE(tasks->IsDocked());

    // Pressed again in the pop-up, the pin button docks it back into its place.
    hauls->GetFrame()->GetTitleBar()->GetPinButton()->click();
    EXPECT_TRUE(hauls->IsDocked());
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
    for (const auto& pinCase : cases) {
        auto* frame = new Frame(QString(), false);
        DockWidget* widget = Make(QString::fromLatin1(pinCase.name));
        frame->AddDockWidget(*widget);
        m_central->Pin(*frame, pinCase.rect(GetScreenRect(*centralFrame)), Qt::NoDockWidgetArea);
        EXPECT_TRUE(m_central->GetToolBar(pinCase.expected)->Contains(*frame)) << pinCase.name;
        EXPECT_TRUE(widget->IsPinned()) << pinCase.name;
    }
    Frame other(QString(), false);
    ExpectBrokenInvariant([&] { m_central->Pin(other, QRect(), Qt::AllDockWidgetAreas); }, "toolBar");
}

TEST_F(PinTest, OnlyTheCurrentOfThreeTabsMovesAndPopsUpAlongTheWholeBar)
{
    const auto widgets = MakeDockedTabs(Qt::RightDockWidgetArea, {"Hauls", "Trucks", "Tasks"});
    DockWidget* hauls = widgets[0];
    DockWidget* trucks = widgets[1];
    DockWidget* tasks = widgets[2];
    Frame* frame = hauls->GetFrame();
    frame->SetCurrentDockWidget(*trucks);
    const QSize pinnedSize = frame->size();
    QTest::mouseClick(frame->GetTitleBar()->GetPinButton(), Qt::LeftButton);
    ASSERT_TRUE(trucks->IsPinned());
    EXPECT_TRUE(hauls->IsDocked());
    EXPECT_TRUE(tasks->IsDocked());
    EXPECT_EQ(frame->GetDockWidgetCount(), 2);

    ToolBar* bar = m_central->GetToolBar(Qt::RightDockWidgetArea);
    Frame* popup = trucks->GetFrame();
    QToolButton* button = BarButton(*bar, *popup);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Trucks"));
    EXPECT_GT(button->sizeHint().height(), button->sizeHint().width());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->height(), bar->height());
    EXPECT_EQ(popup->width(), pinnedSize.width());
    EXPECT_EQ(popup->geometry().topRight(), bar->geometry().topLeft());
    EXPECT_TRUE(QTest::qWaitFor([&] { return FindFrame(QApplication::focusWidget()) == popup; }));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());

    // A click elsewhere in the main window hides it.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(popup->isVisible());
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
    delete hauls->GetFrame();
    EXPECT_TRUE(hauls->IsClosed());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(bar->actions().isEmpty());

    // Closed while pinned, it comes back docked where it was pinned from.
    hauls->show();
    EXPECT_TRUE(hauls->IsDocked());
}

} // namespace
} // namespace hl::dock::testing
