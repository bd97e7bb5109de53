#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <optional>

class QPainter;

namespace hl::domain {
class Task;
}

namespace hl::gui {

class GanttView;

// The recorded progress of a task in its Gantt row: a 4-pixel band in the
// middle of the planned bar from the actual start to the actual finish; an
// end that is not known fades out over 50 pixels.
class GanttViewTaskActual {
public:
    // The task must have an actual start or an actual finish.
    GanttViewTaskActual(const GanttView& view, const domain::Task& task, int rowTop, int rowHeight);

    // In the bar's new row; the next UpdateGeometry places it.
    void MoveToRow(int rowTop, int rowHeight);
    void UpdateGeometry(const QTransform& transform);
    void Paint(QPainter* painter) const;

    const QRectF& GetRect() const { return m_rect; }
    const QRectF& GetPixelRect() const { return m_pixelRect; }
    const QPainterPath& GetPath() const { return m_path; }
    const std::optional<double>& GetStartX() const { return m_startX; }
    const std::optional<double>& GetFinishX() const { return m_finishX; }

private:
    int m_y = 0;
    std::optional<double> m_startX;
    std::optional<double> m_finishX;
    QRectF m_rect;
    QRectF m_pixelRect;
    QColor m_color;
    QPainterPath m_path;
};

} // namespace hl::gui
