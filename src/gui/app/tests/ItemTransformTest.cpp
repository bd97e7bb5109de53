// How scene items follow their scene widget's transform: geometry kept while
// the view only scrolls must equal geometry made afresh, the first build
// sizes pixel parts at a real view, and the hover cursor comes from shapes.

#include "ShellTestApplication.h"
#include "TimeLocationTestSupport.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/MovableLabelItem.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskLine.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::gui::SceneWidget;

void ExpectPolygonNear(const QPolygonF& actual, const QPolygonF& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), tolerance) << "corner " << i;
        EXPECT_NEAR(actual[i].y(), expected[i].y(), tolerance) << "corner " << i;
    }
}

void ExpectRectNear(const QRectF& actual, const QRectF& expected, double tolerance)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

class FirstBuildTimeLocationTest : public test::TimeLocationViewFixture {};

class ScrolledTimeLocationTest : public test::TimeLocationViewFixture {
protected:
    void SetUp() override
    {
        // The first rebuild lays the view out; later ones keep its size, so
        // a rebuild makes the geometry afresh at the very same scale.
        Rebuild();
    }
    void RebuildAtTheSameScale()
    {
        const QTransform before = m_view.GetSceneWidget()->GetTransform();
        Rebuild();
        const QTransform after = m_view.GetSceneWidget()->GetTransform();
        ASSERT_DOUBLE_EQ(before.m11(), after.m11());
        ASSERT_DOUBLE_EQ(before.m22(), after.m22());
    }
};

TEST_F(FirstBuildTimeLocationTest, SizesPixelPartsAtTheDefaultView)
{
    // The whole time axis is one scene unit high; at the identity transform
    // the few pixels of a line's outline would span several units.
    const hl::gui::TimeLocationTask* item = TaskItemOf(Cut());
    ASSERT_NE(item, nullptr);
    EXPECT_LT(item->boundingRect().height(), 0.01);
    EXPECT_LT(LabelOf(Cut())->GetBounds().height(), 0.01);
}

TEST_F(ScrolledTimeLocationTest, GeometryKeptOverScrollsEqualsGeometryMadeAfresh)
{
    SceneWidget& widget = *m_view.GetSceneWidget();
    const double day = Y(hl::date::Date(2024, 5, 7)) - Y(hl::date::Date(2024, 5, 6));
    // Down and up by uneven steps, as a wheel and a scroll bar would.
    for (const double days : {3.0, -1.25, 7.5, 0.4}) {
        widget.Scroll(QPointF(0.0, days * day));
    }
    const QPainterPath keptShape = TaskItemOf(Cut())->shape();
    const QPainterPath keptLine = TaskItemOf(Cut())->GetLine()->GetPath();
    const QPolygonF keptLabel = LabelOf(Cut())->GetPolygon();
    const QRectF keptLabelRect = LabelOf(Cut())->GetBounds();

    RebuildAtTheSameScale();
    const double tolerance = day * 1e-6;
    ExpectRectNear(keptShape.boundingRect(), TaskItemOf(Cut())->shape().boundingRect(), tolerance);
    EXPECT_EQ(keptShape.elementCount(), TaskItemOf(Cut())->shape().elementCount());
    EXPECT_EQ(keptLine, TaskItemOf(Cut())->GetLine()->GetPath());
    ExpectPolygonNear(keptLabel, LabelOf(Cut())->GetPolygon(), tolerance);
    ExpectRectNear(keptLabelRect, LabelOf(Cut())->GetBounds(), tolerance);
}

TEST_F(ScrolledTimeLocationTest, AZoomAfterScrollsStillRemakesTheOutlines)
{
    SceneWidget& widget = *m_view.GetSceneWidget();
    const double day = Y(hl::date::Date(2024, 5, 7)) - Y(hl::date::Date(2024, 5, 6));
    widget.Scroll(QPointF(0.0, 2.0 * day));
    const double before = TaskItemOf(Cut())->shape().boundingRect().height();
    widget.Zoom(widget.GetViewRect().center(), true, 2.0, true, true);
    // The outline is a fixed number of pixels wide: zoomed in it spans less
    // of the scene, as a rebuild at that zoom shows.
    const QRectF zoomed = TaskItemOf(Cut())->shape().boundingRect();
    EXPECT_LT(zoomed.height(), before);
    const QPolygonF label = LabelOf(Cut())->GetPolygon();
    RebuildAtTheSameScale();
    ExpectRectNear(zoomed, TaskItemOf(Cut())->shape().boundingRect(), day * 1e-6);
    ExpectPolygonNear(label, LabelOf(Cut())->GetPolygon(), day * 1e-6);
}

// An item sized in pixels that counts its geometry updates.
class CountingItem : public hl::gui::GraphicsItem {
public:
    explicit CountingItem(SceneWidget& widget)
        : GraphicsItem(widget)
    {
    }
    void UpdateGeometry(const QTransform& /*viewTransform*/) override { ++updates; }
    QRectF GetRect() const override { return {0.0, 0.0, 10.0, 10.0}; }
    void paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override {}

    int updates = 0;
};

// A wide bounding rectangle around a small round shape.
class RoundItem : public QGraphicsItem {
public:
    QRectF boundingRect() const override { return {0.0, 0.0, 100.0, 100.0}; }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addEllipse(QRectF(40.0, 40.0, 20.0, 20.0));
        return path;
    }
    void paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override {}
};

// Takes the mouse at a press anywhere in its rectangle.
class GrabbingItem : public QGraphicsItem {
public:
    QRectF boundingRect() const override { return {0.0, 0.0, 30.0, 30.0}; }
    void paint(QPainter* /*painter*/, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override {}

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
};

class ItemTransformTest : public ::testing::Test {
protected:
    ItemTransformTest()
    {
        m_widget = std::make_unique<SceneWidget>(m_scene, nullptr);
        m_widget->resize(200, 200);
        m_widget->SetViewRect(QRectF(0.0, 0.0, 100.0, 100.0));
    }

    void MoveMouse(const QPoint& position, Qt::MouseButtons buttons = Qt::NoButton)
    {
        SendMouse(QEvent::MouseMove, position, Qt::NoButton, buttons);
    }

    void SendMouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(position), QPointF(position), QPointF(m_widget->mapToGlobal(position)),
            button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_widget.get(), &event);
    }

    const bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    QGraphicsScene m_scene;
    std::unique_ptr<SceneWidget> m_widget;
};

TEST_F(ItemTransformTest, EachItemFollowsEveryNewTransformUntilItIsGone)
{
    auto first = std::make_unique<CountingItem>(*m_widget);
    auto second = std::make_unique<CountingItem>(*m_widget);
    auto third = std::make_unique<CountingItem>(*m_widget);
    m_widget->Scroll(QPointF(5.0, 0.0));
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(third->updates, 1);
    second.reset();
    m_widget->Zoom(QPointF(50.0, 50.0), true, 2.0, true, true);
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(third->updates, 2);
    // Items may outlive the widget that sized them.
    m_widget.reset();
    first.reset();
    third.reset();
}

TEST_F(ItemTransformTest, TheHoverCursorComesFromTheShapeNotTheBoundingRectangle)
{
    auto* item = new RoundItem;
    item->setCursor(Qt::PointingHandCursor);
    m_scene.addItem(item);
    // Scene (10, 10) lies in the bounding rectangle, outside the shape.
    MoveMouse(QPoint(20, 20));
    EXPECT_EQ(m_widget->cursor().shape(), Qt::ArrowCursor);
    MoveMouse(QPoint(100, 100));
    EXPECT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor);
    // A parent that clips its children to its shape hides them outside it.
    auto* parent = new RoundItem;
    parent->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    m_scene.addItem(parent);
    auto* child = new RoundItem;
    child->setParentItem(parent);
    child->setPos(-45.0, -45.0);
    child->setCursor(Qt::CrossCursor);
    MoveMouse(QPoint(20, 20));
    EXPECT_EQ(m_widget->cursor().shape(), Qt::ArrowCursor) << "in the child's shape, outside its clipping parent";
}

TEST_F(ItemTransformTest, AnItemHoldingTheMouseKeepsTheCursorUntilTheRelease)
{
    auto* holder = new GrabbingItem;
    holder->setCursor(Qt::PointingHandCursor);
    m_scene.addItem(holder);
    auto* round = new RoundItem;
    round->setCursor(Qt::CrossCursor);
    m_scene.addItem(round);
    MoveMouse(QPoint(20, 20));
    ASSERT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor);
    SendMouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(m_scene.mouseGrabberItem(), holder);
    MoveMouse(QPoint(100, 100), Qt::LeftButton);
    EXPECT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor) << "the drag keeps the cursor of its item";
    SendMouse(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_widget->cursor().shape(), Qt::CrossCursor) << "the release shows what lies under the mouse";
    // Without a holder a move with a button down still looks under the mouse.
    MoveMouse(QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ItemTransformTest, AModeCursorCoversTheHoverCursorUntilItIsCleared)
{
    auto* item = new RoundItem;
    item->setCursor(Qt::PointingHandCursor);
    m_scene.addItem(item);
    QCursor::setPos(m_widget->mapToGlobal(QPoint(100, 100)));
    MoveMouse(QPoint(100, 100));
    ASSERT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor);
    m_widget->SetCursor(QCursor(Qt::CrossCursor));
    EXPECT_EQ(m_widget->cursor().shape(), Qt::CrossCursor);
    m_widget->SetCursor(std::nullopt);
    EXPECT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor) << "the cursor of the item under the pointer again";
    // No mode cursor after none: the cursor stays what the last move found.
    item->setCursor(Qt::SizeAllCursor);
    m_widget->SetCursor(std::nullopt);
    EXPECT_EQ(m_widget->cursor().shape(), Qt::PointingHandCursor);
    MoveMouse(QPoint(100, 100));
    EXPECT_EQ(m_widget->cursor().shape(), Qt::SizeAllCursor);
}

} // namespace
