/*
 * Drives the two-point and the many-point input modes with simulated mouse and key events and
 * checks what they leave behind. Small handlers derived from the two base classes supply the
 * preview and the object, while the fixture holds the document, the view and the checkable action.
 * A test installs a handler, sends a gesture in scene coordinates, then looks at the mode, the
 * action, the preview items, the undo count and the created objects. Handlers for chains also
 * record the points they receive in a list of the fixture, which can be read after the mode has
 * ended.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/ActionManager.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/DualPointInputHandler.h"
#include "gui/graphics/GraphicsObjectItem.h"
#include "gui/graphics/MultiPointInputHandler.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Rectangle.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QAction>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::gui::GraphicalView;
using hl::gui::InputMode;
using hl::presentation::Polygon;
using hl::presentation::Rectangle;

// The preview of the two-point test mode: its two corners.
class CornerTestItem : public hl::gui::GraphicsObjectItem {
public:
    // Both corners start at the pressed point, so the preview has two points before the pointer
    // has moved. The base gets no object, since none exists until the gesture ends.
    CornerTestItem(const QPointF& point, hl::gui::SceneWidget& sceneWidget)
        : GraphicsObjectItem(nullptr, sceneWidget)
        , m_points {point, point}
    {
    }
    int GetPointCount() const override { return 2; }
    // An index other than 0 or 1 throws, because at() checks the range.
    QPointF GetPoint(int index) const override { return m_points.at(static_cast<std::size_t>(index)); }
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint&) override
    {
        m_points.at(static_cast<std::size_t>(index)) += sceneOffset;
    }
    // Empty because the preview stands for no object to which a move could be written.
    void CommitMove() override {}
    void SetSecond(const QPointF& point) { m_points[1] = point; }

private:
    std::vector<QPointF> m_points;
};

// Draws rectangles; a second point left of x 0.05 is refused with an error.
class RectangleTestHandler : public hl::gui::DualPointInputHandler {
public:
    // The name is the one under which the fixture registers its action; StartRectangles expects
    // that action to be checked once the handler is set.
    RectangleTestHandler(GraphicalView& view, hl::presentation::ViewSettings& settings)
        : DualPointInputHandler(view, QStringLiteral("InsertTestShape"))
        , m_settings(settings)
    {
    }
    std::unique_ptr<hl::gui::GraphicsObjectItem> MakeItem(hl::gui::SceneWidget& sceneWidget, const QPointF& first) override
    {
        return std::make_unique<CornerTestItem>(first, sceneWidget);
    }
    void MoveItem(hl::gui::GraphicsObjectItem& item, const QPointF&, const QPointF& current) override
    {
        // The cast relies on the item being the one MakeItem made. Only the second corner follows
        // the pointer; the first stays where the press put it.
        static_cast<CornerTestItem&>(item).SetSecond(current);
    }
    hl::domain::Object* MakeObject(hl::gui::GraphicsObjectItem&, const QPointF& first, const QPointF& second) override
    {
        // The limit lets a test make creation fail on purpose: x 0.01 throws, x 0.5 goes through.
        if (second.x() < 0.05) {
            throw std::runtime_error("too far left");
        }
        return hl::serialization::Create<Rectangle>(first.x(), first.y(), second.x(), second.y(), m_settings);
    }

private:
    hl::presentation::ViewSettings& m_settings;
};

// Draws polygons of three points or more and keeps what it was given.
class ChainTestHandler : public hl::gui::MultiPointInputHandler {
public:
    // The list is held by reference and belongs to the caller, so a test can read the points
    // without going through the handler.
    ChainTestHandler(GraphicalView& view, hl::presentation::ViewSettings& settings,
        std::vector<std::vector<hl::geometry::Point>>& given)
        : MultiPointInputHandler(view, QStringLiteral("InsertTestShape"))
        , m_settings(settings)
        , m_given(given)
    {
    }
    hl::domain::Object* MakeObject(const std::vector<hl::geometry::Point>& points) override
    {
        // Recorded before the size check, so a chain that is too short also leaves an entry: one
        // click and Return give one entry of one point, although no object is made.
        m_given.push_back(points);
        if (points.size() < 3) {
            return nullptr;
        }
        Polygon::Points polygonPoints;
        for (const hl::geometry::Point& point : points) {
            polygonPoints.push_back({point.x, point.y});
        }
        return hl::serialization::Create<Polygon>(polygonPoints, m_settings);
    }

private:
    hl::presentation::ViewSettings& m_settings;
    std::vector<std::vector<hl::geometry::Point>>& m_given;
};

class PointInputHandlerTest : public ::testing::Test {
protected:
    // The action is registered before any handler is set, as the handlers refer to it by name. The
    // window must be exposed before the tests send it mouse events. With the unit square shown in
    // a view of 500 pixels, a pixel is about 0.002 scene units, so the tolerance of 0.01 used
    // below is about five pixels.
    PointInputHandlerTest()
        : m_view(m_manager, hl::presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature)
    {
        m_action = new QAction(QStringLiteral("Insert test shape"), &m_view);
        hl::gui::ActionManager::GetInstance().Register(QStringLiteral("InsertTestShape"), m_action, {"Document"});
        m_view.resize(500, 500);
        m_view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.Update();
        m_view.GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    }
    // The action manager is a singleton and outlives the fixture, whereas the action is a child of
    // the view and goes with it. Clearing here, while the view still exists, keeps the entry from
    // reaching the next test.
    void TearDown() override
    {
        hl::gui::ActionManager::GetInstance().Clear();
        test::RemoveTestContexts();
    }

    hl::presentation::ViewSettings& Settings()
    {
        return *static_cast<hl::presentation::ViewSettings*>(m_view.GetViewSettings());
    }
    QWindow* Window() { return m_view.window()->windowHandle(); }
    // Events are sent to the window, so the scene point is mapped to the scene widget first and
    // then to the window. The result is in whole pixels, which is why positions read back are
    // mostly compared with a tolerance.
    QPoint At(const QPointF& scenePoint)
    {
        hl::gui::SceneWidget& sceneWidget = *m_view.GetSceneWidget();
        return sceneWidget.mapTo(m_view.window(), sceneWidget.MapFromScene(scenePoint));
    }
    void Press(const QPointF& point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(Window(), button, {}, At(point));
    }
    void Release(const QPointF& point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(Window(), button, {}, At(point));
    }
    void Move(const QPointF& point) { QTest::mouseMove(Window(), At(point)); }
    void MovePixels(const QPoint& windowPoint) { QTest::mouseMove(Window(), windowPoint); }
    void ClickPixels(const QPoint& windowPoint)
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, windowPoint);
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, windowPoint);
    }
    void Click(const QPointF& point) { ClickPixels(At(point)); }
    // Keys go straight to the scene widget, unlike the mouse events, which go through the window.
    void Key(Qt::Key key) { QTest::keyClick(m_view.GetSceneWidget(), key); }

    void StartRectangles()
    {
        m_view.SetInputHandler(std::make_unique<RectangleTestHandler>(m_view, Settings()));
        ASSERT_TRUE(m_action->isChecked());
    }
    void StartChain()
    {
        m_view.SetInputHandler(std::make_unique<ChainTestHandler>(m_view, Settings(), m_given));
        ASSERT_TRUE(m_action->isChecked());
    }
    // While one of the inserting handlers is active the view reports InputMode::None; leaving that
    // value is how the tests see that the mode has ended.
    bool InInsertMode() const { return m_view.GetMode() == InputMode::None; }
    // Null if the current handler is of another type, so callers check it before use.
    template <class Handler>
    Handler* Active() const
    {
        return dynamic_cast<Handler*>(m_view.GetInputHandler());
    }
    // Collected anew from the settings on each call, so the result reflects an undo or a rollback
    // made in between.
    std::vector<Rectangle*> Rectangles()
    {
        std::vector<Rectangle*> rectangles;
        for (hl::domain::Object* object : Settings().graphicsObjects()) {
            if (auto* rectangle = dynamic_cast<Rectangle*>(object)) {
                rectangles.push_back(rectangle);
            }
        }
        return rectangles;
    }
    // The items of the scene that the test view did not make itself.
    int CountPreviewItems() const
    {
        int count = 0;
        for (QGraphicsItem* item : m_view.GetScene().items()) {
            // Counts the previews of both test modes: the corner item of the two-point handler and
            // the item of the chain handler.
            if (dynamic_cast<CornerTestItem*>(item) || dynamic_cast<hl::gui::MultiPointInputHandler::Item*>(item)) {
                ++count;
            }
        }
        return count;
    }

    // The order of these members matters: the view is constructed with the manager, so the manager
    // comes before it and is destroyed after it.
    test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    test::SampleGraphicalView m_view;
    QAction* m_action = nullptr;
    std::vector<std::vector<hl::geometry::Point>> m_given;
};

// How a two-point gesture that creates nothing may end.
struct CancelCase {
    const char* name;
    std::function<void(PointInputHandlerTest&)> gesture;
};

// Makes the input helpers public. The gestures are lambdas that receive the fixture by reference,
// and protected members could not be called through it from there.
class PointInputHandlerCancelTest : public PointInputHandlerTest {
public:
    using PointInputHandlerTest::Key;
    using PointInputHandlerTest::Move;
    using PointInputHandlerTest::Press;
    using PointInputHandlerTest::Release;
};

// All cases share one fixture, so each also shows that the mode can be started again after the
// previous cancel.
TEST_F(PointInputHandlerCancelTest, TwoPointGesturesThatEndWithoutAnObject)
{
    const std::vector<CancelCase> cases = {
        {"right click before the press",
            [](PointInputHandlerTest& t) { static_cast<PointInputHandlerCancelTest&>(t).Press({0.5, 0.5}, Qt::RightButton); }},
        {"right click during the drag",
            [](PointInputHandlerTest& t) {
                auto& self = static_cast<PointInputHandlerCancelTest&>(t);
                self.Press({0.2, 0.2});
                self.Move({0.4, 0.4});
                // The right button goes down while the left one is still held, so the drag is cut
                // short before any release.
                self.Press({0.4, 0.4}, Qt::RightButton);
            }},
        {"Return before any press", [](PointInputHandlerTest& t) { static_cast<PointInputHandlerCancelTest&>(t).Key(Qt::Key_Return); }},
        {"Escape during the drag",
            [](PointInputHandlerTest& t) {
                auto& self = static_cast<PointInputHandlerCancelTest&>(t);
                self.Press({0.2, 0.2});
                self.Move({0.4, 0.4});
                self.Key(Qt::Key_Escape);
            }},
        {"Delete during the drag",
            [](PointInputHandlerTest& t) {
                auto& self = static_cast<PointInputHandlerCancelTest&>(t);
                // No move is sent here: the key has to cancel even when both corners are still at
                // the pressed point.
                self.Press({0.2, 0.2});
                self.Key(Qt::Key_Delete);
            }},
    };
    for (const CancelCase& cancelCase : cases) {
        StartRectangles();
        // Taken once the mode is running, so the comparison below covers the gesture alone.
        const int undoSteps = m_document.GetUndoCount();
        cancelCase.gesture(*this);
        EXPECT_FALSE(InInsertMode()) << cancelCase.name;
        EXPECT_FALSE(m_action->isChecked()) << cancelCase.name;
        EXPECT_EQ(CountPreviewItems(), 0) << cancelCase.name;
        EXPECT_EQ(m_document.GetUndoCount(), undoSteps) << cancelCase.name;
        EXPECT_TRUE(Rectangles().empty()) << cancelCase.name;
        // A release left over from the gesture goes to the select mode.
        Release({0.4, 0.4});
        // Some cases pressed the right button, so that one is let go too before the next case
        // begins.
        Release({0.4, 0.4}, Qt::RightButton);
    }
}

TEST_F(PointInputHandlerTest, ADragCreatesOneSelectedObjectAsOneStep)
{
    StartRectangles();
    const int undoSteps = m_document.GetUndoCount();
    Press({0.2, 0.3});
    // Looked up after the press, since the preview item is expected to exist from then on.
    auto* handler = Active<RectangleTestHandler>();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler->GetItem(), nullptr);
    EXPECT_FALSE(handler->GetItem()->isEnabled()) << "the preview takes no mouse input";
    Move({0.5, 0.6});
    EXPECT_EQ(handler->GetItem()->GetPoint(1), QPointF(0.5, 0.6)) << "the preview follows the pointer";
    // Released away from the last move on purpose: the second corner must come from the release at
    // (0.6, 0.7), not from (0.5, 0.6), where the preview last stood.
    Release({0.6, 0.7});
    EXPECT_FALSE(InInsertMode());
    EXPECT_FALSE(m_action->isChecked());
    ASSERT_EQ(Rectangles().size(), 1U);
    const Rectangle& rectangle = *Rectangles().front();
    EXPECT_NEAR(rectangle.x1(), 0.2, 0.01);
    EXPECT_NEAR(rectangle.y2(), 0.7, 0.01);
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), QStringLiteral("New Rectangle"));
    EXPECT_EQ(m_view.GetSelection(), hl::gui::ObjectSet {Rectangles().front()});
    // A single undo has to remove the rectangle, which confirms that creation was one step.
    m_document.GetDocument().Undo();
    EXPECT_TRUE(Rectangles().empty());
}

TEST_F(PointInputHandlerTest, AClickWithoutMotionGivesTwoEqualPoints)
{
    StartRectangles();
    Click({0.3, 0.3});
    ASSERT_EQ(Rectangles().size(), 1U);
    const Rectangle& rectangle = *Rectangles().front();
    // Exact comparison works here because press and release hit the same pixel and so map to the
    // same scene point.
    EXPECT_EQ(rectangle.x1(), rectangle.x2());
    EXPECT_EQ(rectangle.y1(), rectangle.y2());
}

TEST_F(PointInputHandlerTest, ReturnDuringTheDragFinishesAtThePointer)
{
    StartRectangles();
    Press({0.2, 0.2});
    Move({0.6, 0.5});
    // The button is still down. The second corner is therefore taken from the last move, (0.6,
    // 0.5), and the later release finds the mode already ended.
    Key(Qt::Key_Return);
    EXPECT_FALSE(InInsertMode());
    ASSERT_EQ(Rectangles().size(), 1U);
    EXPECT_NEAR(Rectangles().front()->x2(), 0.6, 0.01);
    EXPECT_NEAR(Rectangles().front()->y2(), 0.5, 0.01);
    Release({0.6, 0.5});
    EXPECT_EQ(Rectangles().size(), 1U) << "the release after the mode ended creates nothing";
}

TEST_F(PointInputHandlerTest, AFailedCreationRollsBackAndKeepsTheDrag)
{
    StartRectangles();
    const int undoSteps = m_document.GetUndoCount();
    Press({0.2, 0.2});
    // Left of the handler's limit of 0.05, so MakeObject will throw for this point.
    Move({0.01, 0.4});
    auto* handler = Active<RectangleTestHandler>();
    ASSERT_NE(handler, nullptr);
    // The view's event dispatch would show the error; the handler is asked
    // directly.
    hl::gui::InputHandler::Event event;
    // Only the scene position is filled in, as that is what the second corner is taken from.
    event.scenePosition = QPointF(0.01, 0.4);
    EXPECT_THROW(handler->LButtonUp(event), std::runtime_error);
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps);
    EXPECT_TRUE(Rectangles().empty());
    ASSERT_TRUE(InInsertMode()) << "the mode stays for another try";
    EXPECT_EQ(CountPreviewItems(), 1);
    // The window never got a release, so the same drag simply goes on. At x 0.5 the handler
    // accepts the point and the rectangle is made from the original press.
    Move({0.5, 0.4});
    Release({0.5, 0.4});
    EXPECT_EQ(Rectangles().size(), 1U);
}

TEST_F(PointInputHandlerTest, ClickingNearTheFirstPointClosesTheChain)
{
    StartChain();
    Click({0.2, 0.2});
    Click({0.6, 0.2});
    Click({0.6, 0.6});
    auto* handler = Active<ChainTestHandler>();
    ASSERT_NE(handler, nullptr);
    // Nearness is measured in pixels, so the pointer positions below are offsets from the pixel of
    // the first click.
    const QPoint first = At({0.2, 0.2});
    // Five pixels away, Manhattan: three right and two down.
    MovePixels(first + QPoint(3, 2));
    ASSERT_NE(handler->GetItem(), nullptr);
    EXPECT_TRUE(handler->GetItem()->IsHighlighted());
    // Read from the handler instead of using (0.2, 0.2), because the click was rounded to a pixel.
    // The snapped point must match exactly.
    const hl::geometry::Point firstPoint = handler->GetPoints().front();
    EXPECT_EQ(handler->GetItem()->GetPolygon().back(), QPointF(firstPoint.x, firstPoint.y))
        << "the preview snaps to the first point";
    // The item is painted alone, without a view transform, into an image as large as the scene
    // widget, so the marker rectangle can be used directly as image pixels.
    QImage image(m_view.GetSceneWidget()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&image);
        handler->GetItem()->paint(&painter, nullptr, nullptr);
    }
    const QRect marker = handler->GetItem()->GetMarkerRect();
    EXPECT_EQ(QColor(image.pixel(marker.center())), QColor(Qt::red)) << "the marker square fills red";
    test::SaveScreenshot(m_view, QStringLiteral("chain-input-near-first-point"));

    // 4 + 2 is 6 pixels, against 3 + 2 = 5 before, so the limit lies between the two. The click
    // that follows returns to 5 pixels and closes the chain.
    MovePixels(first + QPoint(4, 2));
    EXPECT_FALSE(handler->GetItem()->IsHighlighted()) << "six pixels is not near";
    ClickPixels(first + QPoint(3, 2));
    EXPECT_FALSE(InInsertMode());
    EXPECT_FALSE(m_action->isChecked());
    ASSERT_EQ(m_given.size(), 1U);
    // Three clicks plus the closing point. The last is an exact copy of the first and not the
    // pixel clicked three right and two down, hence the exact comparisons.
    ASSERT_EQ(m_given.front().size(), 4U);
    EXPECT_EQ(m_given.front().back().x, m_given.front().front().x);
    EXPECT_EQ(m_given.front().back().y, m_given.front().front().y);
    EXPECT_EQ(m_document.GetDocument().GetLastChangeDescription(), QStringLiteral("New Polygon"));
}

TEST_F(PointInputHandlerTest, BackspaceDropsPointsAndEndsOnTheLast)
{
    StartChain();
    Click({0.2, 0.2});
    Click({0.6, 0.2});
    Click({0.6, 0.6});
    Key(Qt::Key_Backspace);
    auto* handler = Active<ChainTestHandler>();
    ASSERT_NE(handler, nullptr);
    // Three clicks less one. The handler's points and the preview have to shrink together.
    EXPECT_EQ(handler->GetPoints().size(), 2U);
    EXPECT_EQ(handler->GetItem()->GetPolygon().size(), 2);
    // Leaves a single point, which is still a running chain; only the next Backspace removes that
    // one and ends the mode.
    Key(Qt::Key_Backspace);
    EXPECT_TRUE(InInsertMode());
    const int undoSteps = m_document.GetUndoCount();
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(InInsertMode());
    EXPECT_FALSE(m_action->isChecked());
    EXPECT_EQ(CountPreviewItems(), 0);
    // An empty list means that MakeObject was not called at all, as it records even chains it
    // turns down.
    EXPECT_TRUE(m_given.empty());
    EXPECT_EQ(m_document.GetUndoCount(), undoSteps);
}

TEST_F(PointInputHandlerTest, ChainEndingsHandTheirPointsOver)
{
    // The key is used only if doubleClick is false. For givenPoints, 0 means that MakeObject must
    // not be called, which differs from being called and returning null.
    struct EndCase {
        const char* name;
        std::vector<QPointF> clicks;
        Qt::Key key;
        bool doubleClick;
        std::size_t givenPoints;
        bool created;
    };
    const std::vector<EndCase> cases = {
        {"Return after one click rolls back", {{0.2, 0.2}}, Qt::Key_Return, false, 1, false},
        {"Enter after three clicks", {{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}}, Qt::Key_Enter, false, 3, true},
        {"the second click of a double click adds no point", {{0.2, 0.2}, {0.6, 0.2}}, Qt::Key_unknown, true, 3,
            true},
        {"Escape gives nothing", {{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}}, Qt::Key_Escape, false, 0, false},
    };
    for (const EndCase& endCase : cases) {
        // The list is shared by the cases, and the size check below expects the entry of the
        // current case alone.
        m_given.clear();
        StartChain();
        const int undoSteps = m_document.GetUndoCount();
        for (const QPointF& point : endCase.clicks) {
            Click(point);
        }
        if (endCase.doubleClick) {
            // A double click arrives as a full click followed by a second press and release. The
            // first click adds (0.4, 0.7) to the two earlier points, giving 3; if the second added
            // one too, there would be 4.
            QTest::mouseDClick(Window(), Qt::LeftButton, {}, At({0.4, 0.7}));
        } else {
            Key(endCase.key);
        }
        EXPECT_FALSE(InInsertMode()) << endCase.name;
        EXPECT_FALSE(m_action->isChecked()) << endCase.name;
        EXPECT_EQ(CountPreviewItems(), 0) << endCase.name;
        if (endCase.givenPoints == 0) {
            EXPECT_TRUE(m_given.empty()) << endCase.name;
        } else {
            ASSERT_EQ(m_given.size(), 1U) << endCase.name;
            EXPECT_EQ(m_given.front().size(), endCase.givenPoints) << endCase.name;
        }
        // The case with one point reaches MakeObject but gets null back, so its undo count must
        // stay as it was; a finished polygon adds exactly one step.
        EXPECT_EQ(m_document.GetUndoCount(), undoSteps + (endCase.created ? 1 : 0)) << endCase.name;
    }
}

TEST_F(PointInputHandlerTest, ARebuildEndsTheModeWithoutCreating)
{
    StartChain();
    Click({0.2, 0.2});
    Click({0.6, 0.2});
    // Rebuilds the view in the middle of a chain. The two points so far must be dropped without
    // being handed to MakeObject.
    m_view.Update();
    EXPECT_FALSE(InInsertMode());
    EXPECT_FALSE(m_action->isChecked());
    EXPECT_TRUE(m_given.empty());
    StartRectangles();
    Press({0.2, 0.2});
    Move({0.4, 0.4});
    // The same during a drag, with the button still down. The release that comes afterwards must
    // not create a rectangle from the abandoned press.
    m_view.Update();
    EXPECT_FALSE(InInsertMode());
    EXPECT_EQ(CountPreviewItems(), 0);
    Release({0.4, 0.4});
    EXPECT_TRUE(Rectangles().empty());
}

} // namespace
