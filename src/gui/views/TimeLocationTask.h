#pragma once

#include "gui/graphics/HaulTarget.h"
#include "gui/views/MovableLabel.h"
#include "gui/views/TaskItem.h"
#include "gui/views/TimeLocationTaskLine.h"
#include "gui/views/TimeLocationTaskRecord.h"

#include "date/TimeDuration.h"
#include "domain/TaskSegment.h"

#include <QBrush>
#include <QPen>

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace hl::date {
class Calendar;
}

namespace hl::gui {

class TimeLocationTaskLayerItem;
class TimeLocationView;
class WorkPeriodCache;

// One task in the time-location chart: a line through its work periods when
// it has a start and a finish, else a box over its stations faded towards
// the end that is not set; a summary task is a box over the joined station
// ranges of its drawn children. It moves, resizes and links like every task
// item, with time running down. A line may carry its label (MovableLabel),
// painted over it and taking the mouse where its text lies.
class TimeLocationTask : public TaskItem, public HaulTarget {
public:
    // frame: the view's TimingFrame, made once for a build; null to have it made.
    TimeLocationTask(TimeLocationView& view, const domain::Task& task, const std::vector<domain::TaskSegment>& segments,
        std::shared_ptr<WorkPeriodCache> workPeriods, const TimingFrame* frame = nullptr);
    // The summary box; the task must be a summary task with a start and a finish.
    TimeLocationTask(TimeLocationView& view, const domain::Task& task, const std::vector<const domain::Task*>& children);
    // The line of a record of the task layer, drawn by the record's line
    // and taking its label while the item lives: the layer paints both
    // but while the item shows what the record does not (a drag, a label
    // slid or held).
    TimeLocationTask(TimeLocationView& view, TimeLocationTaskLayerItem& layer, TimeLocationTaskRecord& record,
        const TimingFrame* frame);
    ~TimeLocationTask() override;

    // The line or box of a new build for the task, made in place as the
    // constructor makes it: false, and nothing changed, for a summary box or
    // while the mouse drags the item. The caller updates the geometry.
    bool Reuse(const domain::Task& task, const std::vector<domain::TaskSegment>& segments,
        std::shared_ptr<WorkPeriodCache> workPeriods, const TimingFrame* frame = nullptr);
    // The same for an item of the task layer, drawn by the new record's line.
    bool Reuse(TimeLocationTaskRecord& record, const TimingFrame* frame);
    // The layer's record gives the label back, and its line, when the item goes.
    std::unique_ptr<TimeLocationTaskLabel> TakeLabel();
    // Whether the item paints its line and label itself rather than the
    // layer: true but for an item of the task layer that shows what its
    // record does.
    bool PaintsOwnLine() const;
    // The scale-free part of the bounds of the path the label runs along,
    // in scene units, as the label's crowding reads it.
    bool GetLabelPathSceneBounds(QRectF& sceneRect, double& reachPixels) const;

    double GetStartX() const override
    {
        EnsureGeometry();
        return m_yStart;
    }
    double GetFinishX() const override
    {
        EnsureGeometry();
        return m_yFinish;
    }
    std::vector<QPointF> MakeDependencyLine(const QTransform& transform, const TaskItem* other,
        domain::DependencyType type, domain::DependencyHardness hardness) const override;
    QPainterPath GetShape() const override
    {
        EnsureGeometry();
        return m_criticalShape;
    }
    bool IsNearStart(const QPointF& scenePoint) const override;
    bool IsOnResizeHandle(const QPoint& widgetPoint) const override;
    void MoveStart(double coordinate) override;
    void MoveFinish(double coordinate) override;

    QRectF GetSceneRect() const override;
    QPainterPath GetPath() const override;
    void UpdateGeometry(const QTransform& viewTransform) override;
    // The line or box and its label's text.
    QRectF GetRect() const override;
    // The middle of the line or box alone.
    QPointF GetCenter() const override;
    // The line or box over its stations and dates and its label's reach
    // around it; while the mouse drags either, its geometry is made at once.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    bool GetDependencyScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const override;
    // The line's or box's outline and the label's.
    QPainterPath shape() const override;
    // Each part on its own: the label's outline meets the line's.
    void AddOutlines(std::vector<QPainterPath>& outlines) const override;
    bool contains(const QPointF& point) const override;
    bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode = Qt::IntersectsItemShape) const override;
    bool HitsTask(const QPointF& point) const override;
    // Where neither the line or box nor the label's text reaches, nothing.
    bool MayPaintOver(const QRectF& sceneRect) const override;
    // The critical-path highlight lies in pixels; all else in scene units.
    bool IsScrollInvariant() const override { return !IsCritical(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QPointF GetAnchorPoint() const override;

    // Device pixels: 0 the start, 1 the middle, 2 the finish.
    QPointF GetEndPoint(const QTransform& transform, int which) const;
    // Which end points an arrow of the type joins (see GetEndPoint): the
    // predecessor's and the successor's.
    static std::pair<int, int> GetRouteEnds(domain::DependencyType type, domain::DependencyHardness hardness);
    // The arrow's route from the predecessor's end point to the
    // successor's, in device pixels.
    static std::vector<QPointF> MakeRoute(const QPointF& from, const QPointF& to, domain::DependencyHardness hardness);
    bool IsBoxForm() const;
    const TimeLocationTaskLine* GetLine() const
    {
        EnsureGeometry();
        return m_line ? &*m_line : nullptr;
    }
    // The station ranges the box stands over in scene units; none for a line.
    const std::vector<std::pair<double, double>>& GetXRanges() const;
    const QPainterPath& GetBoxPath() const;
    // The alphas of the box at its start, middle and finish.
    std::array<double, 3> GetBoxAlphas() const;

    // The label along the line; null for none.
    TimeLocationTaskLabel* GetLabel() { return m_label.get(); }
    const TimeLocationTaskLabel* GetLabel() const { return m_label.get(); }
    // The label of a build: the one the item had, made in place as new
    // while the mouse does not hold it, else a new one. The caller updates
    // the geometry.
    MovableLabel& SetLabel(const QString& text, domain::Object& object, const QString& key);
    void RemoveLabel()
    {
        m_label.reset();
        m_line.SetLabelSlid(false);
    }
    // The label shows a place that the mouse gave it since the last build,
    // which its task may no longer hold (the slide undone before the view
    // was built again): a build does not keep the item as it is.
    bool HasSlidLabel() const { return m_line.IsLabelSlid(); }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Whether the line or box, within its own bounds, may paint into the
    // pixels of a painter at the transform from item units; with the
    // label's MayPaintInto, the test of both a part painted and a frame
    // painted in part.
    bool OwnMayPaintInto(const QRectF& pixels, const QTransform& transform) const;

    // The line or box alone, without its label.
    QRectF GetOwnRect() const
    {
        EnsureGeometry();
        return m_rect;
    }
    bool GetOwnScaleFreeBounds(QRectF& rect, double& reachPixels) const;
    QPainterPath GetOwnShape() const;
    // The path the label runs along, as made by the last geometry.
    QPainterPath GetLabelPath() const;
    bool IsOnLabel(const QPointF& point) const { return m_label && m_label->Contains(point); }
    void PaintOwn(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget);

    // shared: the line of the layer's record the item draws with.
    void SetUp(const domain::Task& task, const std::vector<domain::TaskSegment>& segments,
        std::shared_ptr<WorkPeriodCache> workPeriods, TimeLocationTaskLine* shared = nullptr);

    TimeLocationView& GetTimeLocationView() const;
    // Forgets the line or box a build made, for a build that makes it anew.
    void ClearGeometry();
    // The task's time from start to finish where it has a duration, which
    // a drag stretches the line by; made when asked, as few lines are
    // ever stretched.
    date::TimeDuration GetSpan() const;
    // The middle of the station ranges of a box or a non-linear line.
    double GetMiddleX() const;

    // What only a box keeps: a line draws, hits and carries its label with
    // its own, and ten thousand lines keep none of this.
    struct Box {
        std::vector<std::pair<double, double>> xRanges;
        QPainterPath path;
        QPainterPath hitShape;
        QPainterPath labelPath;
        QPen pen;
        QBrush brush;
        // The middle of the station ranges, where arrows leave and reach
        // the box.
        double xMid = 0.0;
        // The box of a summary task, made once for good: kept here, not
        // in a flag of every line.
        bool summary = false;
    };

    // The line in place, as an optional holds it, with the flag that
    // tells it is made and the item's flag of a slid label in one word: a
    // word of its own for an optional's flag in ten thousand items, and a
    // build asks each of them whether its label slid.
    class InPlaceLine {
    public:
        InPlaceLine() = default;
        InPlaceLine(const InPlaceLine&) = delete;
        InPlaceLine& operator=(const InPlaceLine&) = delete;
        ~InPlaceLine() { reset(); }

        explicit operator bool() const { return m_made || m_shared; }
        TimeLocationTaskLine& operator*() const { return *Get(); }
        TimeLocationTaskLine* operator->() const { return Get(); }
        // Another's line, drawn with in place of one of its own.
        void Share(TimeLocationTaskLine& line)
        {
            reset();
            m_shared = &line;
        }
        template <class... Args>
        TimeLocationTaskLine& emplace(Args&&... args)
        {
            reset();
            new (m_room) TimeLocationTaskLine(std::forward<Args>(args)...);
            m_made = true;
            return *Get();
        }
        void reset()
        {
            m_shared = nullptr;
            if (m_made) {
                m_made = false;
                Get()->~TimeLocationTaskLine();
            }
        }
        // The label shows a place the mouse gave it (see HasSlidLabel),
        // whether or not a line is made.
        bool IsLabelSlid() const { return m_labelSlid; }
        void SetLabelSlid(bool slid) { m_labelSlid = slid; }

    private:
        TimeLocationTaskLine* Get() const
        {
            if (m_shared) {
                return m_shared;
            }
            return std::launder(reinterpret_cast<TimeLocationTaskLine*>(const_cast<std::byte*>(m_room)));
        }

        alignas(TimeLocationTaskLine) std::byte m_room[sizeof(TimeLocationTaskLine)];
        TimeLocationTaskLine* m_shared = nullptr;
        bool m_made = false;
        bool m_labelSlid = false;
    };

    // In place: ten thousand lines each took a block of its own.
    InPlaceLine m_line;
    // Only where a label is shown: one item for the two saved ten thousand
    // items' private parts and entries in the scene, and a line without
    // its label keeps no room for one.
    std::unique_ptr<TimeLocationTaskLabel> m_label;
    std::unique_ptr<Box> m_box;
    // The layer whose record the item draws with; null for an item of its own.
    TimeLocationTaskLayerItem* m_layer = nullptr;
    QPainterPath m_criticalShape;
    QRectF m_rect;
    double m_xStart = 0.0;
    double m_xEnd = 0.0;
    double m_yStart = 0.0;
    double m_yFinish = 0.0;
};

} // namespace hl::gui
