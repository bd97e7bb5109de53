#pragma once

#include "gui/graphics/HaulTarget.h"
#include "gui/views/TaskItem.h"

#include <QColor>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

namespace hl::domain {
class Task;
}

namespace hl::gui {

class GanttView;
class GanttViewTaskActual;
struct GanttBarLook;
struct GanttBarPicture;

// One task as a bar in its row of the Gantt chart: a plain bar, a summary
// bracket or a milestone, with its baseline behind it, the completed part,
// the recorded progress, the row number on the left and the label on the
// right. Dragging, resizing and linking come from the task item.
class GanttViewTask : public TaskItem, public HaulTarget {
public:
    enum Flags { ShowPlanned = 1, ShowActual = 2, ShowBaseline = 4 };
    enum BarShape { Bar = 0, Summary = 1, Milestone = 2 };
    static constexpr double BarHeight = 8.0;

    // The row number shows on the left, the text on the right. look: the
    // colours and font as GanttBarLooks finds them for the task; null to
    // have them read.
    GanttViewTask(const GanttView& view, const domain::Task& task, int rowTop, int rowHeight, int number,
        QString rightText, QGraphicsItem* parent, int flags, const TimingFrame* frame = nullptr,
        const GanttBarLook* look = nullptr);
    ~GanttViewTask() override;

    // The bar of an unchanged task whose row moved (a row above came or
    // went): it goes to the row's new place with the row's new number.
    void MoveToRow(int rowTop, int rowHeight, int number);

    QRectF GetSceneRect() const override;
    QPointF GetCenter() const override { return GetBarRect().center(); }
    void UpdateGeometry(const QTransform& viewTransform) override;
    bool HasFixedGeometry() const override { return true; }
    // The row across all dates, and what a highlight reached past it.
    QRectF GetRect() const override;
    double GetStartX() const override { return m_barLeft; }
    double GetFinishX() const override { return GetBarRect().right(); }
    std::vector<QPointF> MakeDependencyLine(const QTransform& transform, const TaskItem* other,
        domain::DependencyType type, domain::DependencyHardness hardness) const override;
    QPainterPath GetShape() const override;
    bool IsOnResizeHandle(const QPoint& widgetPoint) const override;
    void MoveStart(double coordinate) override;
    void MoveFinish(double coordinate) override;
    QPainterPath shape() const override;
    // The bar lies in whole pixels that a scroll by whole pixels moves
    // along: its pixels follow the view when next painted or asked.
    bool IsScrollInvariant() const override { return true; }
    bool SnapsToPixels() const override { return true; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPointF GetAnchorPoint() const override { return GetCenter(); }

    // Always BarHeight high.
    QRectF GetBarRect() const { return QRectF(m_barLeft, GetBarTop(), m_barWidth, BarHeight); }
    const QRect& GetBarPixelRect() const;
    int GetBarShape() const { return m_barShape; }
    int GetFlags() const { return m_flags; }
    double GetCompletion() const { return m_extras ? m_extras->completion : 0.0; }
    int GetCompletionWidth() const;
    const QPainterPath& GetOutlinePath() const;
    const QPainterPath& GetBaselinePath() const;
    const GanttViewTaskActual* GetActual() const;
    int GetNumber() const { return m_number; }
    // The row number as shown.
    QString GetLeftText() const { return QString::number(m_number); }
    const QString& GetRightText() const { return m_rightText; }
    QColor GetColor() const { return QColor::fromRgba(m_color); }
    QColor GetFontColor() const { return QColor::fromRgba(m_fontColor); }
    const QFont& GetFont() const { return *m_font; }
    // Where the texts start in device pixels, as painted.
    int GetLeftTextX() const;
    int GetRightTextX() const;

    // The outline of a bar of the shape over the pixel rectangle.
    static QPainterPath MakeBarPath(const QRectF& rect, int shape);
    // What a bar of the task is, before one is made: its shape, where its
    // timing puts it along the dates (left and width), and whether it
    // shows more than its bar, its completion and its texts (recorded
    // progress, the critical highlight).
    static int GetShapeOf(const domain::Task& task);
    static std::pair<double, double> MakeBarSpan(const GanttView& view, const domain::Task& task, int timing);
    static bool HasExtraParts(const domain::Task& task, int flags, const TimingFrame& frame);
    // Where the baseline shown runs along the dates; false for none.
    static bool FindBaseline(const GanttView& view, const domain::Task& task, int flags, double& startX, double& finishX);
    // The pixels of the baseline of the bar's shape drawn behind it.
    static QRect MakeBaselinePixelRect(
        const QTransform& viewTransform, const QRectF& barRect, double startX, double finishX);
    // The upper edge of a bar in its row, and the pixels of its rectangle.
    static double GetRowBarTop(int rowTop, int rowHeight);
    static QRect MakeBarPixelRect(const QTransform& viewTransform, const QRectF& barRect);

private:
    // What the bar is drawn with at one view transform, made when first
    // painted or asked after a change of the transform: of thousands of
    // bars few are ever in view, and those that are not keep none.
    struct Pixels;
    // What the bar is painted from at the view's transform.
    GanttBarPicture MakePicture() const;
    // The pixels of the bar at the transform.
    void MakePixels(const QTransform& viewTransform) const;
    // Made again when the view moved since.
    const Pixels& FollowView() const;
    const GanttView& GetGanttView() const;
    GanttViewTaskActual* FindActual() const { return m_extras ? m_extras->actual.get() : nullptr; }

    void SetBarRect(const QRectF& rect);
    // The bar's upper edge, where its row puts it.
    double GetBarTop() const;

    // Of the flags above and the shape, small numbers both.
    std::uint8_t m_flags;
    std::uint8_t m_barShape = Bar;
    // The row number, made a text where painted: ten thousand bars keep no
    // text of it.
    int m_number = 0;
    // The bar's and the texts' colours, of eight bits a channel as the
    // objects store them: ten thousand bars keep no QColor each.
    QRgb m_color = 0;
    QRgb m_fontColor = 0;
    // The row, which holds the bar's bounds: as wide as the view's rows, and
    // no rectangle of its own in each of ten thousand bars.
    int m_rowTop = 0;
    int m_rowHeight = 0;
    // The bar's rectangle but for its top, which the row gives, and its
    // height, the same for all bars.
    double m_barLeft = 0.0;
    double m_barWidth = 0.0;
    QString m_rightText;
    // One of PoolFont's: most bars of a plan share one font.
    const QFont* m_font;
    // What few bars of a plan show: the recorded progress, the baseline
    // and the completed part; none for a bar without any.
    struct Extras {
        std::unique_ptr<GanttViewTaskActual> actual;
        double baselineStartX = 0.0;
        double baselineFinishX = -1.0;
        double completion = 0.0;
    };
    std::unique_ptr<Extras> m_extras;
    mutable std::unique_ptr<Pixels> m_pixels;
};

// The completed share of the task's drawn length: the work time of its
// completion counted from its start on its calendar, over its whole span.
double GetGanttCompletion(const domain::Task& task);

} // namespace hl::gui
