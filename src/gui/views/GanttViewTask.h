#pragma once

#include "gui/graphics/HaulTarget.h"
#include "gui/views/TaskItem.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>

namespace hl::domain {
class Task;
}

namespace hl::gui {

class GanttView;
class GanttViewTaskActual;

// One task as a bar in its row of the Gantt chart: a plain bar, a summary
// bracket or a milestone, with its baseline behind it, the completed part,
// the recorded progress, the row number on the left and the label on the
// right. Dragging, resizing and linking come from the task item.
class GanttViewTask : public TaskItem, public HaulTarget {
    Q_OBJECT

public:
    enum Flags { ShowPlanned = 1, ShowActual = 2, ShowBaseline = 4 };
    enum BarShape { Bar = 0, Summary = 1, Milestone = 2 };
    static constexpr double BarHeight = 8.0;

    GanttViewTask(const GanttView& view, const domain::Task& task, int rowTop, int rowHeight, QString leftText,
        QString rightText, QGraphicsItem* parent, int flags);
    ~GanttViewTask() override;

    QRectF GetSceneRect() const override;
    QPointF GetCenter() const override { return m_barRect.center(); }
    void UpdateGeometry(const QTransform& viewTransform) override;
    bool HasFixedGeometry() const override { return true; }
    QRectF GetRect() const override { return m_rect; }
    double GetStartX() const override { return m_barRect.left(); }
    double GetFinishX() const override { return m_barRect.right(); }
    std::vector<QPointF> MakeDependencyLine(const QTransform& transform, const TaskItem* other,
        domain::DependencyType type, domain::DependencyHardness hardness) const override;
    QPainterPath GetShape() const override { return m_criticalPath; }
    bool IsOnResizeHandle(const QPoint& widgetPoint) const override;
    void MoveStart(double coordinate) override;
    void MoveFinish(double coordinate) override;
    QPainterPath shape() const override { return m_shape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPointF GetAnchorPoint() const override { return GetCenter(); }

    const QRectF& GetBarRect() const { return m_barRect; }
    const QRect& GetBarPixelRect() const { return m_barPixelRect; }
    int GetBarShape() const { return m_barShape; }
    int GetFlags() const { return m_flags; }
    double GetCompletion() const { return m_completion; }
    int GetCompletionWidth() const { return m_completionWidth; }
    const QPainterPath& GetOutlinePath() const { return m_path; }
    const QPainterPath& GetBaselinePath() const { return m_baselinePath; }
    const GanttViewTaskActual* GetActual() const { return m_actual.get(); }
    const QString& GetLeftText() const { return m_leftText; }
    const QString& GetRightText() const { return m_rightText; }
    const QColor& GetColor() const { return m_color; }
    // Where the texts start in device pixels, as painted.
    int GetLeftTextX() const;
    int GetRightTextX() const;

    // The outline of a bar of the shape over the pixel rectangle.
    static QPainterPath MakeBarPath(const QRectF& rect, int shape);

private:
    int m_flags;
    QRectF m_barRect;
    QRect m_barPixelRect;
    const GanttView* m_view;
    QColor m_color;
    QString m_leftText;
    QString m_rightText;
    QRectF m_rect;
    QPainterPath m_path;
    QPainterPath m_shape;
    int m_barShape = Bar;
    QFont m_font;
    std::unique_ptr<GanttViewTaskActual> m_actual;
    QColor m_fontColor;
    QPainterPath m_criticalPath;
    double m_baselineStartX = 0.0;
    double m_baselineFinishX = -1.0;
    QPainterPath m_baselinePath;
    double m_completion = 0.0;
    int m_completionWidth = 0;
    QTransform m_transform;
};

// The completed share of the task's drawn length: the work time of its
// completion counted from its start on its calendar, over its whole span.
double GetGanttCompletion(const domain::Task& task);

} // namespace hl::gui
