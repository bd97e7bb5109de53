/*
 * Converts between values, scene coordinates and widget pixels in two stages: the derived class
 * maps value to scene, and the scene widget's current transform maps scene to pixel. No copy of
 * the view is kept here, so results follow the scene widget at the time of the call. When its
 * transformation changes, the axis lays itself out again and repaints. Mouse moves and wheel turns
 * take the same path backwards, from pixel to scene.
 */
#include "gui/graphics/Axis.h"

#include "gui/framework/VariantText.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include "utils/Exception.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace hl::gui {

Axis::Axis(GraphicalView* view)
    : QWidget(nullptr)
    , m_view(view)
{
    // GetSceneWidget dereferences both pointers unchecked, and the connect below already calls it.
    HL_ASSERT(m_view && m_view->GetAxisSceneWidget());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMouseTracking(true);
    // With this as context the connection ends with the axis. The lambda runs after construction,
    // so UpdateLayout reaches the derived class.
    connect(&GetSceneWidget(), &SceneWidget::TransformationChanged, this, [this] {
        UpdateLayout();
        update();
    });
}

SceneWidget& Axis::GetSceneWidget() const
{
    return *m_view->GetAxisSceneWidget()->GetSceneWidget();
}

QString Axis::MakeToolTip(double coordinate) const
{
    return ToString(MapFromScene(coordinate));
}

void Axis::SetOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    if (orientation == Qt::Horizontal) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    }
}

double Axis::GetViewStart() const
{
    const QRectF& view = GetSceneWidget().GetViewRect();
    return IsHorizontal() ? view.left() : view.top();
}

double Axis::GetViewEnd() const
{
    const QRectF& view = GetSceneWidget().GetViewRect();
    return IsHorizontal() ? view.right() : view.bottom();
}

double Axis::SceneToPixel(double coordinate) const
{
    // One coordinate serves as both x and y, since only the one along the axis is read back. This
    // needs a transform that neither rotates nor shears.
    const QPointF point = GetSceneWidget().GetTransform().map(QPointF(coordinate, coordinate));
    return IsHorizontal() ? point.x() : point.y();
}

double Axis::PixelToScene(int pixel) const
{
    const QPointF point = GetSceneWidget().GetTransform().inverted().map(QPointF(pixel, pixel));
    return IsHorizontal() ? point.x() : point.y();
}

int Axis::ToPixel(const QVariant& value) const
{
    return qRound(SceneToPixel(MapToScene(value)));
}

QVariant Axis::FromPixel(int pixel) const
{
    return MapFromScene(PixelToScene(pixel));
}

QColor Axis::GetGridColor() const
{
    return palette().color(QPalette::Midlight);
}

void Axis::Render(QPainter& painter)
{
    const QRect area = rect();
    if (!GetSceneWidget().IsPrinting()) {
        painter.fillRect(area, palette().button());
    }
    Paint(painter, area);
    // Drawn after Paint to lie over it, on the edge towards the scene.
    painter.setPen(palette().color(QPalette::Shadow));
    if (IsHorizontal()) {
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    } else {
        painter.drawLine(area.topRight(), area.bottomRight());
    }
}

void Axis::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPointF scene = GetSceneWidget().GetTransform().inverted().map(QPointF(event->pos()));
    setToolTip(MakeToolTip(IsHorizontal() ? scene.x() : scene.y()));
}

void Axis::wheelEvent(QWheelEvent* event)
{
    const int steps = m_wheelSteps.Add(event->angleDelta().y());
    // Accepted even when the turn makes no whole step yet, so that no parent widget handles it as
    // well.
    event->accept();
    if (steps == 0) {
        return;
    }
    SceneWidget& sceneWidget = GetSceneWidget();
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    // Zooms when exactly one of the two holds: Control is down, or the modifier is inverted.
    // Otherwise the wheel scrolls.
    if (control != m_view->IsZoomModifierInverted()) {
        const QPointF scene = sceneWidget.GetTransform().inverted().map(event->position());
        // Only the sign of steps counts here, so a fast turn zooms by one factor of 1.3.
        sceneWidget.Zoom(scene, steps > 0, 1.3, IsHorizontal(), !IsHorizontal());
        return;
    }
    const QRectF& view = sceneWidget.GetViewRect();
    if (IsHorizontal()) {
        // A tenth of the view for each step: 2 steps over a width of 500 scroll by -100, or by 100
        // when reversed.
        sceneWidget.Scroll(
            QPointF(-(sceneWidget.IsHorizontallyReversed() ? -steps : steps) * view.width() * 0.1, 0.0));
    } else {
        sceneWidget.Scroll(
            QPointF(0.0, -(sceneWidget.IsVerticallyReversed() ? -steps : steps) * view.height() * 0.1));
    }
}

void Axis::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the signal, so that its receivers find the layout already updated.
    UpdateLayout();
    Q_EMIT Resized();
}

void Axis::paintEvent(QPaintEvent* /*event*/)
{
    RenderTo(this);
}

} // namespace hl::gui
