/*
 * Checks the frame that surrounds a scene with axes, a corner and scroll bars, and how these stay
 * in step with the scene's view rectangle. The tests set axes on a sample view, then drive one
 * side and read the other: the view rectangle against the bars, a bar or a wheel event against the
 * view rectangle. The last test prints a page through the same frame and checks both the pixels
 * and that the screen state is as it was before.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/CoordinateAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/ValueAxis.h"

#include "presentation/MapViewSettings.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGridLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::gui::AxisSceneWidget;
using hl::gui::SceneWidget;

// A filled rectangle that draws no selection of its own.
class PlainFilledTestItem : public QGraphicsRectItem {
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    // QGraphicsRectItem's own paint would add the pen's outline and a dashed frame when selected.
    // Filling only the rectangle means that any other tint on a selected item comes from outside
    // it.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) override
    {
        painter->fillRect(rect(), brush());
    }
};

class AxisSceneWidgetTest : public ::testing::Test {
protected:
    AxisSceneWidgetTest()
        : m_view(m_manager, hl::presentation::MapViewSettings::ClassId(), hl::gui::GraphicalView::SceneFeature)
    {
        m_view.resize(600, 400);
    }
    // Runs while the document, manager and view still exist, since the fixture's members are
    // destroyed only afterwards.
    void TearDown() override { test::RemoveTestContexts(); }

    AxisSceneWidget& Frame() { return *m_view.GetAxisSceneWidget(); }
    SceneWidget& Scene() { return *m_view.GetSceneWidget(); }

    test::SampleViewDocument m_document;
    // Must be declared before m_view, which is constructed with it and has to be destroyed first.
    hl::gui::DocumentViewManager m_manager;
    test::SampleGraphicalView m_view;
};

TEST_F(AxisSceneWidgetTest, OnlyBothAxesShowTheCorner)
{
    auto* horizontal = new hl::gui::CoordinateAxis(&m_view);
    m_view.SetHorizontalAxis(horizontal);
    // This test does not show the view, so isVisible() would be false for the corner in either
    // case; isHidden() still tells its own state.
    EXPECT_TRUE(Frame().GetCornerWidget()->isHidden());
    auto* layout = static_cast<QGridLayout*>(Frame().layout());
    EXPECT_EQ(layout->itemAtPosition(0, 0)->widget(), horizontal);
    EXPECT_EQ(layout->itemAtPosition(1, 0)->widget(), &Scene());
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    layout->getItemPosition(layout->indexOf(Frame().GetVerticalScrollBar()), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(rowSpan, 2) << "the vertical bar runs beside the axis too";

    auto* vertical = new hl::gui::CoordinateAxis(&m_view);
    m_view.SetVerticalAxis(vertical);
    EXPECT_FALSE(Frame().GetCornerWidget()->isHidden());
    // The axis sets its own width, while its height is left entirely to the layout.
    EXPECT_EQ(vertical->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(vertical->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
}

TEST_F(AxisSceneWidgetTest, TheScrollBarsFollowTheViewRectangle)
{
    // The bars map the default rectangle to 2^30 = 1073741824 steps. A view of half the width
    // gives a page of 536870912 and leaves the same as maximum, a left edge at 0.25 gives the
    // value 268435456, and the single step is a tenth of the page, rounded down.
    Scene().SetDefaultViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    const struct {
        QRectF view;
        int maximum;
        int page;
        int single;
        int value;
    } cases[] = {
        {{0.0, 0.0, 1.0, 1.0}, 0, 1073741824, 107374182, 0},
        {{0.25, 0.0, 0.5, 1.0}, 536870912, 536870912, 53687091, 268435456},
    };
    for (const auto& entry : cases) {
        Scene().SetViewRect(entry.view);
        const QScrollBar& bar = *Frame().GetHorizontalScrollBar();
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), entry.maximum);
        EXPECT_EQ(bar.pageStep(), entry.page);
        EXPECT_EQ(bar.singleStep(), entry.single);
        EXPECT_EQ(bar.value(), entry.value);
        EXPECT_TRUE(bar.isEnabled());
    }
    // The height stays at the full 1.0 in both cases, so the vertical bar has one page and nowhere
    // to move.
    EXPECT_EQ(Frame().GetVerticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Frame().GetVerticalScrollBar()->pageStep(), 1073741824);
}

TEST_F(AxisSceneWidgetTest, MovingABarMovesTheView)
{
    Scene().SetDefaultViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
    Scene().SetViewRect(QRectF(0.25, 0.0, 0.5, 1.0));
    Frame().GetHorizontalScrollBar()->setValue(0);
    EXPECT_NEAR(Scene().GetViewRect().left(), 0.0, 1e-9);
    // Moving the bar shifts the view without zooming, so the width of 0.5 is kept.
    EXPECT_NEAR(Scene().GetViewRect().width(), 0.5, 1e-9);

    Scene().SetHorizontallyReversed(true);
    // setValue() signals only a change of value. Going to 1 first makes sure that the move to 0 is
    // signalled even if the bar already stands there.
    Frame().GetHorizontalScrollBar()->setValue(1);
    Frame().GetHorizontalScrollBar()->setValue(0);
    EXPECT_NEAR(Scene().GetViewRect().right(), 1.0, 1e-6) << "reversed, the minimum shows the right end";
}

TEST_F(AxisSceneWidgetTest, ControlAndTheWheelOnAHorizontalAxisZoomOnlyHorizontally)
{
    auto* axis = new hl::gui::CoordinateAxis(&m_view);
    m_view.SetHorizontalAxis(axis);
    // Shown first so that the layout has given the axis its width, from which the event position
    // is taken.
    m_view.show();
    Scene().SetViewRect(QRectF(0.0, 0.0, 100.0, 100.0));
    const QPointF at(axis->width() / 2.0, 10.0);
    // An angle delta of 120 is one notch of a common mouse wheel. With Control held it zooms in by
    // 1.3, so the width goes from 100 to about 76.92 while the height stays at 100.
    QWheelEvent zoom(at, axis->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(axis, &zoom);
    EXPECT_NEAR(Scene().GetViewRect().width(), 100.0 / 1.3, 1e-6);
    EXPECT_NEAR(Scene().GetViewRect().height(), 100.0, 1e-9);

    const QRectF before = Scene().GetViewRect();
    // Without Control, one notch the other way moves the view right by a tenth of its current
    // width, about 7.69 here.
    QWheelEvent scroll(
        at, axis->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(axis, &scroll);
    EXPECT_NEAR(Scene().GetViewRect().left(), before.left() + before.width() * 0.1, 1e-9);
    EXPECT_EQ(Scene().GetViewRect().top(), before.top());
}

TEST_F(AxisSceneWidgetTest, APrintedPageHasNoScrollBarsAndTheFrameComesBack)
{
    auto* horizontal = new hl::gui::CoordinateAxis(&m_view);
    auto* vertical = new hl::gui::ValueAxis(&m_view);
    vertical->SetRange(0.0, 100.0);
    m_view.SetHorizontalAxis(horizontal);
    m_view.SetVerticalAxis(vertical);
    // Covers 20 to 50 across and 0.2 to 0.5 down, so its middle is at 35 and 0.35, the point
    // sampled on the page below.
    auto* item = new PlainFilledTestItem(20.0, 0.2, 30.0, 0.3);
    item->setBrush(Qt::darkCyan);
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    m_view.GetScene().addItem(item);
    item->setSelected(true);
    m_view.show();
    Scene().SetDefaultViewRect(QRectF(0.0, 0.0, 100.0, 1.0));
    Scene().SetViewRect(QRectF(0.0, 0.0, 100.0, 1.0));
    test::SaveScreenshot(m_view, QStringLiteral("axis-frame"));

    const QRect geometry = Frame().geometry();
    QImage page(800, 500, QImage::Format_ARGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page is saved and its pixels are read.
        QPainter painter(&page);
        // Prints 10 to 60 although the screen shows 0 to 100, so the check on the view rectangle
        // below can tell whether the screen's own range came back.
        Frame().RenderPage(painter, QRectF(0.0, 0.0, 800.0, 500.0), QRectF(10.0, 0.0, 50.0, 1.0), 2.0);
    }
    page.save(QDir(test::GetTestArtifactsFolder()).filePath(QStringLiteral("axis-frame-page.png")));
    EXPECT_EQ(Frame().geometry(), geometry);
    EXPECT_EQ(Scene().GetViewRect(), QRectF(0.0, 0.0, 100.0, 1.0));
    EXPECT_FALSE(Frame().GetHorizontalScrollBar()->isHidden());
    EXPECT_FALSE(Frame().GetVerticalScrollBar()->isHidden());
    EXPECT_FALSE(Scene().IsPrinting());
    // The page is the frame without bars: its lower right corner shows the
    // scene's white background, where the screen shows a scroll bar.
    EXPECT_EQ(page.pixelColor(795, 495), QColor(Qt::white));
    // No selection outline is printed: the item's own colour fills its middle
    // and no highlight tints it.
    const int x = vertical->width() + static_cast<int>((35.0 - 10.0) / 50.0 * (800 - vertical->width()));
    const int y = horizontal->height() + static_cast<int>(0.35 * (500 - horizontal->height()));
    EXPECT_EQ(page.pixelColor(x, y), QColor(Qt::darkCyan));
}

} // namespace
