/*
 * Puts a map view of the sample document on screen and gives tests ways to point at it, act on it
 * and look at it. Construction shows the view, waits for its window to be exposed and sets the
 * view rectangle to the unit square, so scene points can be given as fractions. Clicks and drags
 * turn scene points into window coordinates and go through the native window, while Hover sends
 * its event straight to the scene widget.
 */
#include "DrawingTestSupport.h"
#include "MainWindowTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/MapViewSettings.h"
#include "presentation/TextBox.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace hl::gui::test {

DrawingViewTest::DrawingViewTest()
    : m_view(m_manager, presentation::MapViewSettings::ClassId(), GraphicalView::SceneFeature)
{
    m_view.resize(500, 500);
    m_view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    m_view.Update();
    m_view.GetSceneWidget()->SetViewRect(QRectF(0.0, 0.0, 1.0, 1.0));
}

void DrawingViewTest::TearDown()
{
    RemoveTestContexts();
}

presentation::ViewSettings& DrawingViewTest::Settings()
{
    return *static_cast<presentation::ViewSettings*>(m_view.GetViewSettings());
}

QWindow* DrawingViewTest::Window()
{
    return m_view.window()->windowHandle();
}

// Maps from scene to widget and then to the top-level window, because the mouse helpers send their
// input to that window's handle.
QPoint DrawingViewTest::At(const QPointF& scenePoint)
{
    SceneWidget& sceneWidget = *m_view.GetSceneWidget();
    return sceneWidget.mapTo(m_view.window(), sceneWidget.MapFromScene(scenePoint));
}

QPointF DrawingViewTest::Pixel(const QPointF& scenePoint)
{
    return m_view.GetSceneWidget()->GetTransform().map(scenePoint);
}

QPointF DrawingViewTest::Scene(const QPointF& pixel)
{
    return m_view.GetSceneWidget()->GetTransform().inverted().map(pixel);
}

void DrawingViewTest::Drag(const QPointF& from, const QPointF& to)
{
    DragPixels(At(from), At(to));
}

// The move is split at the midpoint, so the view sees two moves while the button is down: a drag
// from (10, 10) to (50, 30) passes through (30, 20).
void DrawingViewTest::DragPixels(const QPoint& from, const QPoint& to)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Window(), (from + to) / 2);
    QTest::mouseMove(Window(), to);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, to);
}

void DrawingViewTest::Hover(const QPoint& windowPoint)
{
    QWidget& sceneWidget = *m_view.GetSceneWidget();
    // Callers pass window coordinates, but the event needs the position in the widget and on the
    // screen, so the point is mapped back first.
    const QPoint local = sceneWidget.mapFrom(m_view.window(), windowPoint);
    QMouseEvent move(
        QEvent::MouseMove, local, sceneWidget.mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&sceneWidget, &move);
}

void DrawingViewTest::ClickPixels(const QPoint& windowPoint)
{
    QTest::mousePress(Window(), Qt::LeftButton, {}, windowPoint);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, windowPoint);
}

QImage DrawingViewTest::Grab()
{
    return m_view.GetSceneWidget()->grab().toImage();
}

presentation::TextBox* DrawingViewTest::AddBox(const std::string& text, const QPointF& center, int width, int height)
{
    presentation::TextBox* box = nullptr;
    Edit("Box", [&] {
        box = serialization::Create<presentation::TextBox>(text, center.x(), center.y(), width, height, Settings());
    });
    // Updates before returning, so that a caller can ask ItemOf for the new box's item straight
    // away.
    m_view.Update();
    return box;
}

QString DrawingViewTest::LastChange()
{
    return m_document.GetDocument().GetLastChangeDescription();
}

} // namespace hl::gui::test
