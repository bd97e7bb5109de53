/*
 * Places and paints the band of a task's recorded progress. The constructor reads the dates once
 * as scene coordinates, UpdateGeometry turns them into rectangles for a transform, and Paint draws
 * the last pixel rectangle. UpdateGeometry must therefore run before the first Paint and again
 * after MoveToRow or a change of the transform.
 */
#include "gui/views/GanttViewTaskActual.h"

#include "gui/framework/ApplicationSettings.h"
#include "gui/views/GanttView.h"

#include "domain/Task.h"
#include "utils/Exception.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace hl::gui {

namespace {

constexpr double kFadePixels = 50.0;

int GetActualTop(int rowTop, int rowHeight)
{
    // In a row 20 high the band starts at 8 and ends at 12, inside the bar's 6 to 14.
    return rowTop + static_cast<int>(std::floor(rowHeight * 0.5 - 2));
}

} // namespace

GanttViewTaskActual::GanttViewTaskActual(const GanttView& view, const domain::Task& task, int rowTop, int rowHeight)
    : m_y(GetActualTop(rowTop, rowHeight))
    , m_color(GetApplicationSettings().actualsColor)
{
    if (!(task.actualStartTime().IsValid() || task.actualFinishTime().IsValid())) {
        throw std::runtime_error("task.actualStartTime().IsValid() || task.actualFinishTime().IsValid()");
    }
    if (task.actualStartTime().IsValid()) {
        m_startX = view.GetCoordinateAtDate(task.actualStartTime());
    }
    if (task.actualFinishTime().IsValid()) {
        m_finishX = view.GetCoordinateAtDate(task.actualFinishTime());
    }
}

void GanttViewTaskActual::MoveToRow(int rowTop, int rowHeight)
{
    m_y = GetActualTop(rowTop, rowHeight);
}

void GanttViewTaskActual::UpdateGeometry(const QTransform& transform)
{
    // With one date known, the rectangle starts without width at that date and is lengthened
    // below.
    if (m_startX && m_finishX) {
        m_rect = QRectF(*m_startX, m_y, *m_finishX - *m_startX, 4);
    } else {
        m_rect = QRectF(m_startX ? *m_startX : *m_finishX, m_y, 0, 4);
    }
    m_pixelRect = transform.mapRect(m_rect);
    // The fade is measured in pixels, so it looks equally long at any zoom: a lone finish at pixel
    // 300 gives 250 to 300, a lone start there 300 to 350.
    if (!m_startX) {
        m_pixelRect.setLeft(m_pixelRect.right() - kFadePixels);
    }
    if (!m_finishX) {
        m_pixelRect.setRight(m_pixelRect.left() + kFadePixels);
    }
    // Mapped back so that the scene rectangle and the path include the fade.
    m_rect = transform.inverted().mapRect(m_pixelRect);
    m_path = QPainterPath();
    m_path.addRect(m_rect);
}

void GanttViewTaskActual::Paint(QPainter* painter) const
{
    painter->save();
    if (m_startX && m_finishX) {
        painter->setPen(Qt::white);
        painter->setBrush(m_color);
    } else {
        QColor clear = m_color;
        clear.setAlpha(0);
        QColor white = Qt::white;
        QColor clearWhite = white;
        clearWhite.setAlpha(0);
        QLinearGradient fill(m_pixelRect.left(), 0, m_pixelRect.right(), 0);
        QLinearGradient outline(m_pixelRect.left(), 0, m_pixelRect.right(), 0);
        // The known end has the full colour, the unknown end the same colour at zero alpha.
        fill.setColorAt(0, m_startX ? m_color : clear);
        fill.setColorAt(1, m_startX ? clear : m_color);
        outline.setColorAt(0, m_startX ? white : clearWhite);
        outline.setColorAt(1, m_startX ? clearWhite : white);
        painter->setBrush(fill);
        painter->setPen(QPen(QBrush(outline), 1));
    }
    painter->drawRect(m_pixelRect);
    painter->restore();
}

} // namespace hl::gui
