#pragma once

#include "date/Calendar.h"
#include "date/Date.h"
#include "date/WeekDay.h"
#include "domain/TaskSegment.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace hl::domain {
class Location;
class Task;
}

namespace hl::gui {

class TimeLocationView;
class WorkPeriodCache;

// The drawn geometry of a task in the time-location chart: a line through
// stations over working time, or for a non-linear task the rectangles of its
// station ranges over its time span. Not an item itself: the task and
// actual items own one and hand it their geometry updates and painting.
class TimeLocationTaskLine {
public:
    // (x1, date1) to (x2, date2): x in scene units of the location axis.
    struct Segment {
        double x1 = 0.0;
        date::Date date1;
        double x2 = 0.0;
        date::Date date2;
    };

    TimeLocationTaskLine(TimeLocationView& view, const domain::Task& task,
        const std::vector<domain::TaskSegment>& segments, std::shared_ptr<WorkPeriodCache> workPeriods, bool actual);

    // With a start, the time extent begins there, stretched by the scale.
    void UpdateGeometry(const QTransform& viewTransform, std::optional<date::Date> start, double scale);
    // Last in an item's paint: the painter's state is left changed.
    void Paint(QPainter* painter) const;
    void SetDottedPen();

    // Made from the kept points where asked (see m_points).
    QPainterPath GetPath() const;
    // transform.map(GetPath()), element for element, made in one pass for
    // the transforms of a view: a paint maps ten thousand lines.
    QPainterPath GetMappedPath(const QTransform& transform) const;
    // The path's points at the start (0), half its length (1) and the end
    // (2), as pointAtPercent gives them, found along the points without
    // the path: the arrows of every zoom step ask for them.
    QPointF GetPathPoint(int which) const;
    // The outline that takes the mouse: the path stroked a few pixels wide.
    // Made at the first query after a change, since few lines are ever hit.
    const QPainterPath& GetShape() const;
    // The path itself for a line; the rectangles' top sides otherwise.
    QPainterPath GetLabelPath() const;
    // The path's rectangle at the transform the outlines were last made
    // at, grown by half the hit width all round; made when asked from the
    // points.
    QRectF GetShapeRect() const;
    // Holds the shape and the markers as well; made when asked, as the
    // shape's rectangle is for a line without markers.
    QRectF GetBoundsRect() const;
    bool IsNonLinear() const { return m_nonLinear; }
    // Holds the path at every axis resolution: its segments' rectangles,
    // made when asked from a segment or two.
    QRectF GetScaleFreeRect() const;
    // How far the outlines reach past the path, in pixels.
    double GetReachPixels() const;
    std::span<const Segment> GetSegments() const
    {
        if (m_moreSegments) {
            return *m_moreSegments;
        }
        return m_oneSegment ? std::span<const Segment>(&m_segment, 1) : std::span<const Segment>();
    }
    // Whether the path's points are kept: not where they are the ends of
    // the line's one segment, made again when asked.
    bool KeepsPoints() const { return !m_endsOnly; }
    const QPen& GetPen() const { return m_context->pen; }
    // The rectangles' fill; none for a line, which is not filled.
    const QBrush& GetBrush() const;
    bool ShowsMarkers() const { return m_showMarkers; }
    // The marker places along the label path in pixels, as fractions of its
    // length; one place at the start for a distance of 0 or a line without
    // a marker symbol.
    std::vector<double> GetMarkerFractions(double pixelLength) const;

private:
    // What the lines of a view drawn alike hold the same, in one block for
    // them all (see ShareContext).
    struct Context {
        TimeLocationView* view;
        std::shared_ptr<WorkPeriodCache> workPeriods;
        QPen pen;
    };
    // The markers as the task's presentation sets them; none without a
    // marker symbol, as on most tasks.
    struct Markers {
        QString symbol;
        double size = 0.0;
        double distance = 0.0;
        double offset = 0.0;
    };
    // The label of a non-linear task's rectangles, where it has one.
    struct Label {
        QString text;
        QColor color;
        QFont font;
    };
    // What few lines keep, in one block made for the first of them.
    struct Extra {
        // The rectangles of a non-linear task, their top sides and fill.
        QPainterPath path;
        QPainterPath labelPath;
        QBrush brush;
        std::optional<Markers> markers;
        std::optional<Label> label;
        // The start and scale a drag's path was last made from.
        date::Date builtStart;
        double builtScale = 1.0;
        // The transform the outlines were last made at, where it turns or
        // shears (see m_strokeParts).
        std::optional<QTransform> strokeOther;
        // The outline that takes the mouse (GetShape): only lines with an
        // item are ever asked for it.
        QPainterPath shape;
    };

    void BuildPath(const QTransform& viewTransform, const std::optional<date::Date>& start, double scale);
    // Keeps a line's path as its points, or as nothing where they are the
    // ends of its one segment.
    void KeepPoints(const QPainterPath& path);
    // The points of the path: those kept, or the two ends made again in
    // the room given.
    std::span<const QPointF> GetPoints(std::array<QPointF, 2>& ends) const;
    // The block of a line made lately on this thread that holds the same,
    // else a new one.
    static std::shared_ptr<const Context> ShareContext(Context context);
    Extra& GetExtra();
    const Markers* GetMarkers() const;
    date::Date GetBuiltStart() const;
    double GetBuiltScale() const;
    void KeepStrokeTransform(const QTransform& transform);
    QTransform GetStrokeTransform() const;
    QRectF GetPathBounds() const;
    void StrokeOutlines(const QTransform& viewTransform);
    // The path's pixel rectangle at the transform, grown by half the width
    // all round, in scene units.
    QRectF ReachAround(const QTransform& viewTransform, double width) const;
    double GetHitWidth() const;
    double Y(const date::Date& date) const;
    void PaintMarkers(QPainter& painter, const QTransform& transform) const;

    // The view, the cache of the work periods on the task's calendar and
    // the pen.
    std::shared_ptr<const Context> m_context;
    // In bits, so that the flags, the first day and the resolution below
    // share one word: ten thousand lines keep them.
    bool m_nonLinear : 1 = false;
    mutable bool m_shapeMade : 1 = false;
    bool m_showMarkers : 1 = false;
    // What the path and the outlines were last made from (the start only
    // where one was given: GetBuiltStart), kept with the flags.
    bool m_built : 1 = false;
    bool m_builtFromStart : 1 = false;
    // The line runs from its one segment's first end to its second and no
    // further: its points are those ends, made again when asked, as most
    // lines of a plan seen whole are.
    bool m_endsOnly : 1 = false;
    // The line has one segment, m_segment (see m_moreSegments).
    bool m_oneSegment : 1 = false;
    date::WeekDay m_firstDayOfWeek;
    // The axis resolution the path's work periods were taken at. They are
    // looked up in the cache the lines share whenever the path is made,
    // which is only at a new resolution or while the mouse drags the line.
    std::int8_t m_builtInterval = static_cast<std::int8_t>(date::Interval::Invalid);
    // The count of the kept points (see m_points).
    std::uint32_t m_pointCount = 0;
    // A line's path as the points of its elements, a move before each
    // point that follows a NaN: a path keeps each element in half as much
    // room again and a private part besides, and ten thousand lines kept
    // one each, while most of them are drawn only as the scene's kept
    // picture is made again. Null where the ends serve (m_endsOnly), as
    // for most lines: in a block of its own.
    std::unique_ptr<QPointF[]> m_points;
    // The one segment most lines have, in place; a line of more keeps
    // them all in a block of their own.
    Segment m_segment;
    std::unique_ptr<const std::vector<Segment>> m_moreSegments;
    // Null for a plain line: only non-linear tasks, markers, drags and the
    // shape of a line's item make it.
    mutable std::unique_ptr<Extra> m_extra;
    // The transform the outlines were last made at: the scales and the
    // move (m11, m22, dx, dy) of one that neither turns nor shears, as
    // views have, in one block for the lines made at it; null, standing
    // for the identity, until outlines are made. Any other is kept whole
    // in m_extra.
    std::shared_ptr<const std::array<double, 4>> m_strokeParts;
};

// The segments of a station range on the location axis, from s1 to s2, the
// time shared in proportion to the widths of its pieces.
std::vector<TimeLocationTaskLine::Segment> GetSegments(const TimeLocationView& view,
    const domain::Location& location, double s1, double s2, const date::Date& date1, const date::Date& date2);

} // namespace hl::gui
