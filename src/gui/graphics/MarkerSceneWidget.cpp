/*
 * Lets the user place a red and a blue marker on an image and pan the view with the mouse. Three
 * checkable actions choose what the left button does, while the middle button pans in any mode.
 * Press and move change only the markers held in this widget; releasing the left button writes the
 * active one to the image in a transaction.
 */
#include "gui/graphics/MarkerSceneWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "presentation/Image.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>

namespace hl::gui {

MarkerSceneWidget::MarkerSceneWidget(QGraphicsScene& scene, presentation::Image& image, QAction& panMode,
    QAction& redMode, QAction& blueMode, QWidget* parent)
    : SceneWidget(scene, parent)
    , m_image(&image)
    , m_panMode(&panMode)
    , m_redMode(&redMode)
    , m_blueMode(&blueMode)
{
    ReadMarkers();
    UpdateCursor();
}

// Takes both positions from the image again, discarding a dragged position that has not been
// written yet.
void MarkerSceneWidget::ReadMarkers()
{
    m_red = QPointF(m_image->imageX1(), m_image->imageY1());
    m_blue = QPointF(m_image->imageX2(), m_image->imageY2());
    update();
}

// Returns a pointer into this widget, so callers move the marker by assigning through it. Red wins
// if both modes are checked; null means that neither is.
QPointF* MarkerSceneWidget::ActiveMarker()
{
    if (m_redMode->isChecked()) {
        return &m_red;
    }
    if (m_blueMode->isChecked()) {
        return &m_blue;
    }
    return nullptr;
}

void MarkerSceneWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && m_panMode->isChecked())) {
        m_panning = true;
        // Remembers the scene point under the cursor, which the move handler tries to keep there.
        m_grabbed = MapToScene(event->pos());
    } else if (event->button() == Qt::LeftButton) {
        if (QPointF* marker = ActiveMarker()) {
            *marker = MapToScene(event->pos());
            update();
        }
    }
    UpdateCursor();
    event->accept();
}

void MarkerSceneWidget::mouseMoveEvent(QMouseEvent* event)
{
    SceneWidget::mouseMoveEvent(event);
    if (m_panning) {
        // The grabbed point stays fixed during the drag: if it was at x 10 and the cursor is now
        // over 12, the view scrolls by -2.
        Scroll(m_grabbed - MapToScene(event->pos()));
    } else if (!m_panMode->isChecked() && event->buttons() == Qt::LeftButton) {
        if (QPointF* marker = ActiveMarker()) {
            *marker = MapToScene(event->pos());
            update();
        }
    }
    UpdateCursor();
}

void MarkerSceneWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Ending a pan returns early, so it never writes a marker.
    if (m_panning && (event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton)) {
        m_panning = false;
        UpdateCursor();
        return;
    }
    if (event->button() == Qt::LeftButton && (m_redMode->isChecked() || m_blueMode->isChecked())) {
        const bool red = m_redMode->isChecked();
        const QPointF marker = red ? m_red : m_blue;
        // One transaction covers both coordinates, so a marker's x and y are committed together.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        m_image->SetProperty(red ? "imageX1" : "imageX2", marker.x());
        m_image->SetProperty(red ? "imageY1" : "imageY2", marker.y());
        transaction->Commit(red ? tr("Set red marker") : tr("Set blue marker"));
    }
    UpdateCursor();
}

void MarkerSceneWidget::UpdateCursor()
{
    // Panning is tested first because the middle button can pan while a marker mode is active.
    if (m_panning) {
        setCursor(Qt::ClosedHandCursor);
    } else if (m_panMode->isChecked()) {
        setCursor(Qt::OpenHandCursor);
    } else {
        setCursor(Qt::CrossCursor);
    }
}

void MarkerSceneWidget::DrawForeground(QPainter& painter, const QRect& rect)
{
    SceneWidget::DrawForeground(painter, rect);
    painter.save();
    for (const auto& [marker, color] : {std::pair {m_red, QColor(Qt::red)}, std::pair {m_blue, QColor(Qt::blue)}}) {
        painter.setPen(QPen(color, 3.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        // Markers are kept in scene coordinates and converted at each draw, so the cross lines
        // follow scrolling while spanning the whole widget.
        const QPoint point = MapFromScene(marker);
        painter.drawLine(point.x(), 0, point.x(), height());
        painter.drawLine(0, point.y(), width(), point.y());
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // One pixel less in each direction keeps the right and bottom lines of the frame inside the
    // widget.
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    painter.restore();
}

} // namespace hl::gui
