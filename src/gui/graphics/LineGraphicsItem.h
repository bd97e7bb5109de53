#pragma once

#include "gui/graphics/GraphicsObjectItem.h"

#include "presentation/Line.h"

#include <QBrush>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <optional>
#include <vector>

namespace hl::gui {

// A line drawn as a filled band from a start width to an end width with a
// head at each end and optionally dashed; widths and heads are pixels, so
// the line looks the same at every zoom. Without an object it serves as a
// rubber band.
class LineGraphicsItem : public GraphicsObjectItem {
public:
    using HeadType = presentation::Line::HeadType;

    LineGraphicsItem(presentation::Line& line, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);
    LineGraphicsItem(const QLineF& line, const QPen& pen, const QBrush& brush, SceneWidget& sceneWidget,
        QGraphicsItem* parent = nullptr);
    explicit LineGraphicsItem(SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    void SetLine(const QLineF& line);
    void SetStartWidth(double width);
    void SetEndWidth(double width);
    void SetHeadLength(double length);
    void SetHeadThickness(double thickness);
    void SetStartType(HeadType type);
    void SetEndType(HeadType type);
    // Dash, dot and their mixes set their pattern; solid and other styles
    // keep the pattern.
    void SetLineStyle(Qt::PenStyle style);

    const QLineF& GetLine() const { return m_line; }
    // In scene units.
    QPainterPath GetPath() const override;
    const QPainterPath& GetShape() const;

    void UpdateGeometry(const QTransform& viewTransform) override;
    // Dashes of one width keep their place on the line, counted from its
    // start, and only those near the view are made: a scroll leaves them
    // where they are. Those of a changing width start where the line
    // enters the view: a scroll changes the outline of such a line that
    // crosses the view's edge.
    bool IsScrollInvariant() const override;
    QRectF GetRect() const override;
    int GetPointCount() const override { return 2; }
    QPointF GetPoint(int index) const override;
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;

    QPainterPath shape() const override { return GetShape(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // Where the start and end lie against the view rectangle, on which
    // the dashes depend.
    struct ViewPlace {
        bool startShown = false;
        bool endShown = false;
        bool crossesEdge = false;
        bool operator==(const ViewPlace&) const = default;
    };

    // The outline in pixels at the transform, with the view rectangle.
    QPainterPath MakePixelPath(const QTransform& viewTransform) const;
    ViewPlace FindViewPlace(const QRectF& viewRect) const;
    // Where the line from a to b (widget pixels) may paint in the widget.
    QRectF MakeViewBounds(const QPointF& a, const QPointF& b, double halfPen) const;
    bool AnchorsDashes() const;
    void AddAnchoredDashes(QPainterPath& path, const QTransform& viewTransform, const QPointF& a, const QPointF& b,
        double width, double headLength, bool& closedLast) const;
    void AddDashes(QPainterPath& path, const QTransform& viewTransform, const QPointF& a, const QPointF& b,
        double startWidth, double endWidth, double headLength, bool& closedLast) const;
    // The subpaths of the painted outline that reach into clip (widget
    // pixels), as they are in it; false when that is all of them.
    bool MakePaintedPart(const QRectF& clip, QPainterPath& part) const;

    QLineF m_line;
    QPen m_pen;
    QBrush m_fillBrush;
    double m_startWidth = 1.0;
    double m_endWidth = 1.0;
    double m_headLength = 1.0;
    double m_headThickness = 1.0;
    HeadType m_startType = HeadType::FLAT;
    HeadType m_endType = HeadType::FLAT;
    // The outline in pixels at the last geometry's transform.
    QPainterPath m_pixelPath;
    // The outline painted, made again at the first paint after a scroll.
    QPainterPath m_paintPath;
    QTransform m_paintTransform;
    // The elements and bounds of each subpath of m_paintPath, found when a
    // paint first needs only some of them.
    struct Subpath {
        int first = 0;
        int end = 0;
        QRectF bounds;
    };
    mutable std::vector<Subpath> m_paintSubpaths;
    mutable bool m_paintSubpathsFound = false;
    ViewPlace m_viewPlace;
    // The outline and the hit area in scene units, made from what the last
    // geometry was made from when first asked for: a rebuild of thousands
    // of lines asks for neither. Empty before the first geometry.
    mutable std::optional<QPainterPath> m_path {QPainterPath()};
    mutable std::optional<QPainterPath> m_shape {QPainterPath()};
    QTransform m_inverse;
    QPointF m_pixelStart;
    QPointF m_pixelEnd;
    QPointF m_startOut;
    QPointF m_endOut;
    QRectF m_extent;
    // The bounds, in item units, while the dashes cross the view's edge.
    std::optional<QRectF> m_viewBounds;
    presentation::Line* m_lineObject = nullptr;
    Qt::PenStyle m_lineStyle = Qt::SolidLine;
    std::vector<double> m_dashPattern;
};

} // namespace hl::gui
