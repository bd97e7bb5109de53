/*
 * Drives a SceneWidget through its calls and through events sent to it, and checks the view
 * rectangle, the transform, the scene events and the frames that come out. One fixture gives its
 * tests an application, an empty scene and a 400 by 200 widget. Tests of the kept picture paint
 * until the widget reports one, then change an item, paint a part or wait, and paint again. They
 * switch the layer off, paint the same state straight and compare the images bit for bit.
 */
#include "ShellTestApplication.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using hl::gui::SceneWidget;

// Records the mouse events that reach the scene, by type.
class SceneMouseEventRecorder : public QObject {
public:
    // Returning false lets the scene handle the event as usual, so recording doesn't disturb what
    // is tested. Moves and other types leave no entry.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseDoubleClick:
            events.push_back(event->type());
            break;
        default:
            break;
        }
        return false;
    }

    std::vector<QEvent::Type> events;
};

class SceneWidgetTest : public ::testing::Test {
protected:
    SceneWidgetTest()
        : m_widget(m_scene, nullptr)
    {
        // The expected numbers rest on this size: a view of 100 by 50 scene units comes to exactly
        // 4 pixels per unit both ways, and (200, 100) is the centre.
        m_widget.resize(400, 200);
    }

    // Sends one turn of the wheel straight to the widget; sendEvent returns once it was handled,
    // so the view can be read at once. The turn is an angle delta without a pixel delta, and the
    // position decides which point a zoom holds still.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers, QPoint position = {200, 100})
    {
        QWheelEvent event(QPointF(position), QPointF(m_widget.mapToGlobal(position)), QPoint(), QPoint(0, delta),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_widget, &event);
    }

    // Declared first so that it is initialised first: a QWidget can't be constructed before a
    // QApplication exists. The comma expression makes the call part of the initialiser and stores
    // true.
    const bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    QGraphicsScene m_scene;
    SceneWidget m_widget;
};

// Allows a small tolerance, since expected values such as 100 / 1.3 needn't round as the widget's
// own arithmetic does.
void ExpectRectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// The first case doubles 5 by 4 to 10 by 8 about the centre (2.5, 2). In the third the width rule
// alone would give 10 by 2.5, but the result is 10 by 2, the minimum itself; its centre (2, 0.5)
// stays, which puts the corner at (-3, -0.5).
TEST_F(SceneWidgetTest, ARectangleBelowTheMinimumWidensAboutItsCentre)
{
    m_widget.SetMinimumSize(QSizeF(10.0, 2.0));
    const struct {
        QRectF given;
        QRectF expected;
    } cases[] = {
        // Narrower: minimum width, height in proportion.
        {{0.0, 0.0, 5.0, 4.0}, {-2.5, -2.0, 10.0, 8.0}},
        // Narrower, the proportional height below the minimum height.
        {{0.0, 0.0, 5.0, 0.5 * 4.0}, {-2.5, -1.0, 10.0, 4.0}},
        // Both sides below: the height rule wins.
        {{0.0, 0.0, 4.0, 1.0}, {-3.0, -0.5, 10.0, 2.0}},
        // Large enough: unchanged.
        {{1.0, 1.0, 20.0, 5.0}, {1.0, 1.0, 20.0, 5.0}},
    };
    for (const auto& entry : cases) {
        // Each case starts from this same large view, so a call that changed nothing would fail,
        // and no case leans on the one before.
        m_widget.SetViewRect(QRectF(100.0, 100.0, 50.0, 50.0));
        m_widget.SetViewRect(entry.given);
        ExpectRectNear(m_widget.GetViewRect(), entry.expected);
    }
}

TEST_F(SceneWidgetTest, AWidgetThatDoesNotZoomRefusesARectangleBelowTheMinimum)
{
    // A width of 5 can't be brought up to 10 while horizontal zooming is off, so the call throws
    // instead.
    m_widget.SetMinimumSize(QSizeF(10.0, 2.0));
    m_widget.SetHorizontallyZoomable(false);
    EXPECT_THROW(m_widget.SetViewRect(QRectF(0.0, 0.0, 5.0, 4.0)), std::runtime_error);
}

TEST_F(SceneWidgetTest, RectanglesAreKeptInsideTheBoundsAndEmptyOnesIgnored)
{
    // A rectangle past an edge is moved, not cut: 90 + 20 ends at 110, so it goes back by 10 to
    // 80, and a top of -5 goes to 0. One wider than the bounds is cut to them, 300 to 100. One
    // without width is dropped and the last view stays.
    m_widget.SetSceneBounds(QRectF(0.0, 0.0, 100.0, 100.0));
    m_widget.SetViewRect(QRectF(90.0, -5.0, 20.0, 10.0));
    ExpectRectNear(m_widget.GetViewRect(), QRectF(80.0, 0.0, 20.0, 10.0));
    m_widget.SetViewRect(QRectF(-50.0, 20.0, 300.0, 10.0));
    ExpectRectNear(m_widget.GetViewRect(), QRectF(0.0, 20.0, 100.0, 10.0));
    m_widget.SetViewRect(QRectF(0.0, 0.0, 0.0, 10.0));
    ExpectRectNear(m_widget.GetViewRect(), QRectF(0.0, 20.0, 100.0, 10.0));
}

TEST_F(SceneWidgetTest, ZoomingInAndOutAboutAPointRestoresTheViewAndKeepsThePointUnderTheMouse)
{
    // At 4 pixels per unit the mouse at (120, 40) is over the scene point (30, 10). Zooming in by
    // 1.3 takes the left edge to 30 - 30 / 1.3, about 6.92, which keeps the point where it was on
    // screen. Zooming out by the same factor brings the first view back but for rounding.
    m_widget.SetViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
    const QPoint mouse(120, 40);
    const QPointF scenePoint = m_widget.MapToScene(mouse);
    m_widget.Zoom(scenePoint, true, 1.3, true, true);
    EXPECT_NEAR(m_widget.GetViewRect().width(), 100.0 / 1.3, 1e-9);
    const QPointF stillUnder = m_widget.GetTransform().map(scenePoint);
    EXPECT_NEAR(stillUnder.x(), mouse.x(), 1e-6);
    EXPECT_NEAR(stillUnder.y(), mouse.y(), 1e-6);
    m_widget.Zoom(scenePoint, false, 1.3, true, true);
    ExpectRectNear(m_widget.GetViewRect(), QRectF(0.0, 0.0, 100.0, 50.0));
}

TEST_F(SceneWidgetTest, TheWheelScrollsATenthOfTheViewAndZoomsWithControl)
{
    // One notch of 120 moves the view by a tenth of its own size: 10 of 100 with Shift, which
    // scrolls sideways, and 5 of 50 without. Reversing flips the sideways sign. Control zooms by
    // 1.3: on the way out 100 becomes 130 about 50, so the left edge lies at 50 - 65 = -15.
    const struct {
        bool reversed;
        int delta;
        Qt::KeyboardModifiers modifiers;
        QRectF expected;
    } cases[] = {
        {false, 120, Qt::ShiftModifier, {-10.0, 0.0, 100.0, 50.0}},
        {true, 120, Qt::ShiftModifier, {10.0, 0.0, 100.0, 50.0}},
        {false, -120, Qt::ShiftModifier, {10.0, 0.0, 100.0, 50.0}},
        {false, 120, Qt::NoModifier, {0.0, -5.0, 100.0, 50.0}},
        {false, -240, Qt::NoModifier, {0.0, 10.0, 100.0, 50.0}},
        // About the point under the mouse, the widget's centre (50, 25).
        {false, 120, Qt::ControlModifier, {50.0 - 50.0 / 1.3, 25.0 - 25.0 / 1.3, 100.0 / 1.3, 50.0 / 1.3}},
        {false, -120, Qt::ControlModifier, {50.0 - 65.0, 25.0 - 32.5, 130.0, 65.0}},
    };
    for (const auto& entry : cases) {
        // A new widget for each case, so no state of the wheel or the direction reaches the next
        // one.
        SceneWidget widget(m_scene, nullptr);
        widget.resize(400, 200);
        widget.SetHorizontallyReversed(entry.reversed);
        widget.SetViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
        QWheelEvent event(QPointF(200, 100), QPointF(200, 100), QPoint(), QPoint(0, entry.delta), Qt::NoButton,
            entry.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &event);
        ExpectRectNear(widget.GetViewRect(), entry.expected);
    }
}

TEST_F(SceneWidgetTest, SmallTouchpadDeltasAddUpToWholeSteps)
{
    // Four deltas of 30 make one notch of 120. After three the sum is 90 and the view has to stand
    // still; the fourth completes the step and leaves nothing over for the scroll that follows.
    m_widget.SetViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
    for (int event = 0; event < 3; ++event) {
        Wheel(30, Qt::ControlModifier);
        ExpectRectNear(m_widget.GetViewRect(), QRectF(0.0, 0.0, 100.0, 50.0));
    }
    Wheel(30, Qt::ControlModifier);
    EXPECT_NEAR(m_widget.GetViewRect().width(), 100.0 / 1.3, 1e-9) << "four small deltas make one step in";
    // The scroll step is a tenth of the view as zoomed, 50 / 1.3 * 0.1 or about 3.85. The zoom
    // left the top at about 5.77, so these four deltas take it to about 1.92.
    for (int event = 0; event < 4; ++event) {
        Wheel(30, Qt::NoModifier);
    }
    EXPECT_NEAR(m_widget.GetViewRect().top(), 25.0 - 25.0 / 1.3 - 50.0 / 1.3 * 0.1, 1e-9);
}

TEST_F(SceneWidgetTest, TheZoomFactorFollowsTheZoomableDirections)
{
    // The zoom measures the default view against the current one. With both directions it is the
    // ratio of the diagonals, 141.4 / 55.9 or about 2.53; with the horizontal one alone it is that
    // of the widths, 100 / 25 = 4. Without rectangles, or without a direction to zoom in, it is
    // exactly 1.
    EXPECT_EQ(m_widget.GetZoom(), 1.0) << "no rectangles";
    m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 100.0, 100.0));
    m_widget.SetViewRect(QRectF(0.0, 0.0, 25.0, 50.0));
    EXPECT_NEAR(m_widget.GetZoom(), std::hypot(100.0, 100.0) / std::hypot(25.0, 50.0), 1e-12);
    m_widget.SetVerticallyZoomable(false);
    EXPECT_NEAR(m_widget.GetZoom(), 4.0, 1e-12);
    m_widget.SetHorizontallyZoomable(false);
    EXPECT_EQ(m_widget.GetZoom(), 1.0);
}

TEST_F(SceneWidgetTest, TheFirstDefaultRectangleAlsoSetsTheView)
{
    // A default rectangle fills in the view only while none is set. The second one comes after a
    // view was chosen and must leave that alone.
    m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 10.0, 10.0));
    EXPECT_EQ(m_widget.GetViewRect(), QRectF(0.0, 0.0, 10.0, 10.0));
    m_widget.SetViewRect(QRectF(1.0, 1.0, 2.0, 2.0));
    m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 20.0, 20.0));
    EXPECT_EQ(m_widget.GetViewRect(), QRectF(1.0, 1.0, 2.0, 2.0));
}

TEST_F(SceneWidgetTest, OnlyLeftPressesAndReleasesAreForwardedButEveryDoubleClick)
{
    SceneMouseEventRecorder recorder;
    m_scene.installEventFilter(&recorder);
    m_widget.SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    const QPoint inside(200, 100);
    // Each button goes through the sequence of a double click: press, release, double click,
    // release. Right and middle leave just the double click, the left one all four, which makes
    // the six entries expected below.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, inside, button, button, Qt::NoModifier);
        QApplication::sendEvent(&m_widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_widget, &release);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, inside, button, button, Qt::NoModifier);
        QApplication::sendEvent(&m_widget, &doubleClick);
        QMouseEvent finalRelease(QEvent::MouseButtonRelease, inside, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_widget, &finalRelease);
    }
    const std::vector<QEvent::Type> expected = {QEvent::GraphicsSceneMouseDoubleClick,
        QEvent::GraphicsSceneMouseDoubleClick, QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease,
        QEvent::GraphicsSceneMouseDoubleClick, QEvent::GraphicsSceneMouseRelease};
    EXPECT_EQ(recorder.events, expected);
    m_scene.removeEventFilter(&recorder);
}

TEST_F(SceneWidgetTest, AResizeKeepsTheSceneAreaAndTheAspectFollowsTheWidget)
{
    m_widget.SetViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
    // A widget not yet shown puts its resize event off until it is, so the event is sent by hand
    // after the size was changed.
    m_widget.resize(800, 200);
    QResizeEvent resize(QSize(800, 200), QSize(400, 200));
    QApplication::sendEvent(&m_widget, &resize);
    EXPECT_NEAR(m_widget.GetTransform().m11(), 8.0, 1e-12);
    // The view was still 100 units over 800 pixels, hence the 8 above. With the aspect kept it
    // takes on the widget's shape of 4 to 1 while its diagonal holds at about 111.8, so it becomes
    // some 108.5 by 27.1.
    m_widget.SetKeepAspectRatio(true);
    const QRectF view = m_widget.GetViewRect();
    EXPECT_NEAR(view.width() / view.height(), 4.0, 1e-9);
    EXPECT_NEAR(std::hypot(view.width(), view.height()), std::hypot(100.0, 50.0), 1e-9);
    EXPECT_NEAR(view.center().x(), 50.0, 1e-9);
}

} // namespace

namespace {

// A kept picture painted again where a few items changed gives the frame
// painted without it, bit for bit, whichever way the view is turned.
TEST_F(SceneWidgetTest, APictureRepairedWhereItemsMovedIsTheStraightFrame)
{
    m_scene.setSceneRect(0.0, 0.0, 100.0, 50.0);
    m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
    m_widget.SetBackgroundBrush(Qt::white);
    m_widget.SetKeepsSceneLayer(true);
    // The scene owns this item, so the pointer stays good for the whole test. The rectangle laid
    // over it is translucent: painted a second time over its old pixels it would come out darker
    // and break the comparison.
    QGraphicsRectItem* moved = m_scene.addRect(QRectF(10.0, 10.0, 20.0, 10.0), QPen(Qt::black, 0.7), Qt::red);
    m_scene.addRect(QRectF(15.0, 5.0, 40.0, 30.0), QPen(Qt::blue, 1.3), QColor(0, 160, 0, 120));
    m_scene.addEllipse(QRectF(60.0, 20.0, 30.0, 25.0), QPen(Qt::darkGray, 2.1), QColor(200, 200, 0, 90))
        ->setZValue(-1.0);
    const auto frame = [&] {
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        m_widget.RenderTo(&image);
        return image;
    };
    const struct {
        const char* what;
        bool horizontally;
        bool vertically;
    } turns[] = {{"as is", false, false}, {"mirrored", true, false}, {"upside down", false, true},
        {"both", true, true}};
    for (const auto& turn : turns) {
        m_widget.SetHorizontallyReversed(turn.horizontally);
        m_widget.SetVerticallyReversed(turn.vertically);
        // At 4 pixels per unit the first place starts on the whole pixel (200, 100), the second at
        // (41.2, 42.8), where edges cover pixels only in part.
        for (const QRectF& place : {QRectF(50.0, 25.0, 20.0, 10.0), QRectF(10.3, 10.7, 20.0, 10.0)}) {
            // The picture is relied on only after two frames with no change between them. Without
            // one the comparison below would say nothing about a repair, so the assert ends the
            // test there.
            frame();
            frame();
            ASSERT_TRUE(m_widget.HasSceneLayerPicture()) << turn.what;
            moved->setRect(place);
            const QImage repaired = frame();
            EXPECT_TRUE(m_widget.HasSceneLayerPicture()) << turn.what << ": the picture was kept";
            m_widget.SetKeepsSceneLayer(false);
            EXPECT_EQ(repaired, frame()) << turn.what;
            m_widget.SetKeepsSceneLayer(true);
        }
    }
}

// The kept picture, held packed, blitted into a window that holds the
// widget at an offset, whole or where a part of the window is painted
// again, gives the frame painted without it, bit for bit.
TEST_F(SceneWidgetTest, APackedPictureBlitsIntoAWindowAsPaintedStraight)
{
    QWidget window;
    window.resize(470, 260);
    // Declared after its parent, so it is destroyed first and leaves the window's children. In the
    // other order the window would try to delete an object on the stack.
    SceneWidget widget(m_scene, &window);
    widget.setGeometry(37, 23, 400, 200);
    m_scene.setSceneRect(0.0, 0.0, 100.0, 50.0);
    widget.SetDefaultViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
    widget.SetBackgroundBrush(Qt::white);
    widget.SetKeepsSceneLayer(true);
    m_scene.addRect(QRectF(10.0, 10.0, 20.0, 10.0), QPen(Qt::black, 0.7), Qt::red);
    m_scene.addRect(QRectF(15.0, 5.0, 40.0, 30.0), QPen(Qt::blue, 1.3), QColor(0, 160, 0, 120));
    m_scene.addEllipse(QRectF(60.0, 20.0, 30.0, 25.0), QPen(Qt::darkGray, 2.1), QColor(200, 200, 0, 90));
    // Pixels outside the region keep the gray, so a blit that strayed beyond it would show in the
    // comparison. An empty region stands for the whole window.
    const auto frame = [&](const QRegion& region) {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        window.render(&image, QPoint(), region);
        return image;
    };
    // Unpacked, the picture takes 4 bytes for each of the widget's 400 by 200 pixels, 320,000 in
    // all. A smaller count after the paint tells that it is still held packed.
    const std::size_t rawPicture = 400U * 200U * 4U;
    // The widget covers x 37 to 436 and y 23 to 222 of the window. The second region starts at x
    // 20, beside the widget; the third crosses the window on both sides of it; the fourth lies
    // within it as two rectangles.
    const struct {
        const char* what;
        QRegion region;
    } paints[] = {
        {"the whole window", QRegion()},
        {"a part across the widget's edge", QRegion(20, 60, 200, 75)},
        {"a few rows", QRegion(0, 101, 470, 3)},
        {"two parts", QRegion(50, 30, 40, 40) + QRegion(300, 150, 60, 60)},
    };
    for (const auto& paint : paints) {
        frame(QRegion());
        frame(QRegion());
        ASSERT_TRUE(widget.HasSceneLayerPicture()) << paint.what;
        const QImage kept = frame(paint.region);
        EXPECT_LT(widget.GetSceneLayerBytes(), rawPicture) << paint.what << ": blitted from the packed picture";
        widget.SetKeepsSceneLayer(false);
        EXPECT_EQ(kept, frame(paint.region)) << paint.what;
        widget.SetKeepsSceneLayer(true);
    }
}

// Shown and left at rest, the widget packs its kept picture tighter a band
// at a time; the picture then blits the frame painted without it.
TEST_F(SceneWidgetTest, APictureLeftAtRestIsPackedTighterAndBlitsAsBefore)
{
    m_scene.setSceneRect(0.0, 0.0, 100.0, 50.0);
    m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
    m_widget.SetBackgroundBrush(Qt::white);
    m_widget.SetKeepsSceneLayer(true);
    for (int line = 0; line < 60; ++line) {
        QGraphicsLineItem* item = m_scene.addLine(QLineF(line * 1.7, 0.0, 100.0 - line * 1.3, 50.0),
            QPen(QColor::fromHsv((line * 37) % 360, 200, 180), 0.3 + 0.1 * (line % 4)));
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    }
    const auto frame = [this] {
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        m_widget.render(&image);
        return image;
    };
    m_widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
    frame();
    frame();
    ASSERT_TRUE(m_widget.HasSceneLayerPicture());
    // Packed at once or after the first rest.
    QTest::qWait(SceneWidget::IdleMilliseconds);
    const std::size_t packed = m_widget.GetSceneLayerBytes();
    ASSERT_LT(packed, 400U * 200U * 4U);
    // Packing goes on while qWait runs the event loop, so the test waits in short steps until the
    // size changes. The deadline keeps it from hanging if nothing more is packed; the check after
    // the loop then fails, as it wants fewer bytes, not just another count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_widget.GetSceneLayerBytes() == packed && std::chrono::steady_clock::now() < deadline) {
        QTest::qWait(20);
    }
    EXPECT_LT(m_widget.GetSceneLayerBytes(), packed);
    const QImage kept = frame();
    m_widget.SetKeepsSceneLayer(false);
    EXPECT_EQ(kept, frame());
}

TEST(SceneWidgetSelectionTest, OverlappingSelectedItemsAreOutlinedInTheirStackingOrderWhateverOrderTheyCameIn)
{
    hl::gui::test::EnsureShellTestApplication();
    // The same stack of overlapping items, one scene adding them bottom up
    // and one top down: the z values stack them alike.
    const auto frame = [](bool bottomUp, bool ownIndex) {
        QGraphicsScene scene;
        if (!ownIndex) {
            scene.setItemIndexMethod(QGraphicsScene::NoIndex);
        }
        scene.setSceneRect(0.0, 0.0, 100.0, 50.0);
        SceneWidget widget(scene, nullptr);
        widget.resize(400, 200);
        widget.SetDefaultViewRect(QRectF(0.0, 0.0, 100.0, 50.0));
        widget.SetBackgroundBrush(Qt::white);
        constexpr int Count = 24;
        for (int step = 0; step < Count; ++step) {
            // Going down, step 0 gives level 23. The level alone sets place, colour and z value,
            // so both scenes end with the same stack. Neighbours lie 3 units apart and are 20
            // wide, so an item reaches over up to six that follow, and an outline out of turn
            // would show.
            const int level = bottomUp ? step : Count - 1 - step;
            QGraphicsRectItem* item = scene.addRect(QRectF(4.0 + 3.0 * level, 3.0 + 1.3 * (level % 7), 20.0, 14.0),
                QPen(Qt::black, 0.4), QColor(40 * (level % 6), 180, 250 - 9 * level));
            item->setZValue(level);
            item->setFlag(QGraphicsItem::ItemIsSelectable);
            item->setSelected(true);
        }
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        widget.RenderTo(&image);
        return image;
    };
    for (const bool ownIndex : {true, false}) {
        EXPECT_EQ(frame(true, ownIndex), frame(false, ownIndex)) << (ownIndex ? "the scene's index" : "the widget's index");
    }
}

} // namespace

namespace {

// Notes the clip that a painter hands an item, in device pixels.
class ClipRecordingItem : public QGraphicsRectItem {
public:
    using QGraphicsRectItem::QGraphicsRectItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        // A painter tells its clip in logical coordinates, so the transform is reset to read it in
        // device pixels. Without the restore the item itself would be painted at the wrong place
        // and scale.
        painter->save();
        painter->resetTransform();
        clipping = painter->hasClipping();
        clip = painter->clipRegion();
        clipBounds = painter->clipBoundingRect();
        painter->restore();
        QGraphicsRectItem::paint(painter, option, widget);
    }

    bool clipping = false;
    // The region holds whole pixels while the bounding rectangle keeps fractions, so the two agree
    // only for a clip that lies on whole pixels.
    QRegion clip;
    QRectF clipBounds;
};

// Items that paint on worker threads take the painter's clip only where it
// lies on whole device pixels: a whole frame clips to the widget exactly,
// at any scale of the view and either way round.
TEST_F(SceneWidgetTest, AWholeFrameClipsItemsToWholeDevicePixels)
{
    auto* item = new ClipRecordingItem(QRectF(0.0, 0.0, 10.0, 10.0));
    m_scene.addItem(item);
    const struct {
        bool horizontallyReversed;
        bool verticallyReversed;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.horizontallyReversed << entry.verticallyReversed);
        m_widget.SetHorizontallyReversed(entry.horizontallyReversed);
        m_widget.SetVerticallyReversed(entry.verticallyReversed);
        // Gives no whole scale: 400 / 3.7 is about 108.1 pixels per unit and 200 / 1.9 about
        // 105.3, so a clip taken over from scene units would come out with fractions.
        m_widget.SetViewRect(QRectF(0.3, 0.7, 3.7, 1.9));
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        item->clipping = false;
        m_widget.Render(painter);
        painter.end();
        ASSERT_TRUE(item->clipping);
        EXPECT_EQ(item->clip.rectCount(), 1);
        EXPECT_EQ(QRectF(item->clip.boundingRect()), item->clipBounds);
    }
}

// An area repaired in the kept picture clips its items as a whole frame
// does, to one rectangle of whole device pixels that the painter tells as
// such: fills that write pixels straight ask for that, at any scale of the
// view and either way round. The repaired frame is the straight one.
TEST_F(SceneWidgetTest, ARepairedAreaClipsItemsToWholeDevicePixels)
{
    m_scene.setSceneRect(0.0, 0.0, 4.0, 2.0);
    m_widget.SetBackgroundBrush(Qt::white);
    m_widget.SetKeepsSceneLayer(true);
    auto* item = new ClipRecordingItem(QRectF(0.5, 0.8, 2.0, 0.9));
    item->setPen(QPen(Qt::black, 0.0));
    item->setBrush(QColor(0, 160, 0, 120));
    m_scene.addItem(item);
    // Lies inside the larger item both before and after its move, so repairing its area has to
    // paint that item too, under the clip it records.
    QGraphicsRectItem* moved = m_scene.addRect(QRectF(1.0, 1.0, 0.4, 0.3), QPen(Qt::blue, 0.0), Qt::red);
    const auto frame = [&] {
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        m_widget.RenderTo(&image);
        return image;
    };
    const struct {
        bool horizontallyReversed;
        bool verticallyReversed;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.horizontallyReversed << entry.verticallyReversed);
        m_widget.SetHorizontallyReversed(entry.horizontallyReversed);
        m_widget.SetVerticallyReversed(entry.verticallyReversed);
        m_widget.SetViewRect(QRectF(0.3, 0.7, 3.7, 1.9));
        // Put back so that each pass makes the same move. The old and new places together span x
        // 1.0 to 2.1, about 119 of the widget's 400 pixels, which leaves the width check below
        // ample room.
        moved->setRect(QRectF(1.0, 1.0, 0.4, 0.3));
        frame();
        frame();
        ASSERT_TRUE(m_widget.HasSceneLayerPicture());
        item->clipping = false;
        moved->setRect(QRectF(1.7, 1.13, 0.4, 0.3));
        const QImage repaired = frame();
        ASSERT_TRUE(item->clipping) << "the item was painted in the repaired area";
        EXPECT_EQ(item->clip.rectCount(), 1);
        EXPECT_EQ(QRectF(item->clip.boundingRect()), item->clipBounds);
        EXPECT_LT(item->clipBounds.width(), m_widget.width()) << "only an area was painted again";
        m_widget.SetKeepsSceneLayer(false);
        EXPECT_EQ(repaired, frame());
        m_widget.SetKeepsSceneLayer(true);
    }
}

} // namespace

namespace {

// An item whose bounds reach far past what it paints, as an arrow's over
// the band of levels: a thin leg down its left side and one along its
// bottom.
class RouteItem : public hl::gui::GraphicsItem {
public:
    RouteItem(SceneWidget& widget, const QRectF& box)
        : GraphicsItem(widget)
        , m_box(box)
    {
    }

    void UpdateGeometry(const QTransform& /*viewTransform*/) override {}
    QRectF GetRect() const override { return m_box; }
    // Maps the rectangle into the item's own units, so a move of the item counts. The margin of 1
    // unit errs towards yes: an area wrongly told as painted costs time, one wrongly left out
    // would keep old pixels in the picture.
    bool MayPaintOver(const QRectF& sceneRect) const override
    {
        const QRectF rect = mapRectFromScene(sceneRect);
        return std::any_of(m_legs.begin(), m_legs.end(), [&](const QRectF& leg) {
            return rect.intersects(Legs(leg).adjusted(-1.0, -1.0, 1.0, 1.0));
        });
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 200, 160));
        for (const QRectF& leg : m_legs) {
            painter->drawRect(Legs(leg));
        }
    }

private:
    // The legs in item units, from their shares of the box.
    QRectF Legs(const QRectF& share) const
    {
        return {m_box.left() + share.left() * m_box.width(), m_box.top() + share.top() * m_box.height(),
            share.width() * m_box.width(), share.height() * m_box.height()};
    }

    QRectF m_box;
    // For a box of 100 by 58 the left leg is 3 wide and as high as the box, and the bottom one
    // starts 56.26 down and is 1.74 high.
    std::vector<QRectF> m_legs {QRectF(0.0, 0.0, 0.03, 1.0), QRectF(0.0, 0.97, 1.0, 0.03)};
};

// Counts its paints.
class CountingItem : public QGraphicsRectItem {
public:
    using QGraphicsRectItem::QGraphicsRectItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        ++paints;
        QGraphicsRectItem::paint(painter, option, widget);
    }

    int paints = 0;
};

// An item that comes into the scene paints the kept picture again only
// where it paints, not over all its bounds: the items under the middle of
// its bounds are not painted again, and the frame is the straight one, at
// the place the item came to and after it moved on before the frame.
TEST_F(SceneWidgetTest, AnItemThatComesIsPaintedAgainOnlyWhereItPaints)
{
    m_scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene.setSceneRect(0.0, 0.0, 200.0, 100.0);
    m_widget.SetDefaultViewRect(QRectF(0.0, 0.0, 200.0, 100.0));
    m_widget.SetBackgroundBrush(Qt::white);
    m_widget.SetKeepsSceneLayer(true);
    std::vector<CountingItem*> grid;
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 5; ++row) {
            // Added column by column, so an item is found at column * 5 + row. The translucent
            // fill would show a second paint over old pixels.
            auto* item = new CountingItem(QRectF(column * 20.0 + 3.0, row * 20.0 + 3.0, 9.0, 9.0));
            item->setPen(QPen(Qt::darkGreen, 0.6));
            item->setBrush(QColor(220, 120, 0, 140));
            m_scene.addItem(item);
            grid.push_back(item);
        }
    }
    const auto frame = [&] {
        QImage image(m_widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        m_widget.RenderTo(&image);
        return image;
    };
    const auto fresh = [&] {
        m_widget.SetKeepsSceneLayer(false);
        const QImage straight = frame();
        m_widget.SetKeepsSceneLayer(true);
        return straight;
    };
    // An item of the very bounds of the one that comes, which changes as it
    // comes: the scene may tell both by one rectangle.
    auto* twin = new QGraphicsRectItem(QRectF(21.0, 21.0, 100.0, 58.0));
    twin->setPen(Qt::NoPen);
    twin->setBrush(QColor(0, 120, 0, 60));
    twin->hide();
    m_scene.addItem(twin);
    const struct {
        const char* what;
        QPointF moveBeforeFrame;
        bool twinChanges;
    } cases[] = {{"as it came", {}, false}, {"moved on before the frame", QPointF(7.3, 4.1), false},
        {"as an item of the same bounds changed", {}, true}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        frame();
        frame();
        ASSERT_TRUE(m_widget.HasSceneLayerPicture());
        for (CountingItem* item : grid) {
            item->paints = 0;
        }
        // The scene owns the item until removeItem hands it back; the pointer then deletes it at
        // the end of the pass.
        auto route = std::make_unique<RouteItem>(m_widget, QRectF(21.0, 21.0, 100.0, 58.0));
        m_scene.addItem(route.get());
        route->moveBy(entry.moveBeforeFrame.x(), entry.moveBeforeFrame.y());
        if (entry.twinChanges) {
            twin->setBrush(QColor(120, 0, 0, 60));
        }
        const QImage repaired = frame();
        EXPECT_TRUE(m_widget.HasSceneLayerPicture()) << "the picture was kept";
        // Counts are checked for the plain case alone, since a move or a changed twin rightly
        // repaints more. The item at column 1, row 2 starts at x 23, under the leg from 21 to 24;
        // columns 3 and 4 start at 63 and 83, inside the bounds but clear of both legs.
        if (entry.moveBeforeFrame.isNull() && !entry.twinChanges) {
            // Under the left leg, and under the middle of the bounds.
            EXPECT_GT(grid[1 * 5 + 2]->paints, 0);
            EXPECT_EQ(grid[3 * 5 + 2]->paints, 0);
            EXPECT_EQ(grid[4 * 5 + 2]->paints, 0);
        }
        EXPECT_EQ(repaired, fresh());
        m_scene.removeItem(route.get());
        EXPECT_EQ(frame(), fresh()) << "and gone again";
        // Shown for the next, and its change painted.
        twin->show();
        frame();
    }
}

} // namespace
