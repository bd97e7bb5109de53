#pragma once

#include "gui/graphics/LocationShape.h"
#include "gui/graphics/PolygonGraphicsItem.h"
#include "gui/map/LabelTextLayout.h"

#include "domain/Location.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::domain {
class Task;
}

namespace hl::gui {

class GraphicalView;

// A location on the map: its area filled by the progress of its tasks, its
// centerline dashed, its label along the centerline or at the centre. The
// selected item edits the geometry point by point: the polygon's points
// (when custom) come first, then the centerline's in station order.
class MapViewLocation : public PolygonGraphicsItem, public LocationShape {
    Q_OBJECT

public:
    using TaskStations = std::unordered_map<domain::Task*, std::set<double>>;
    using StatusArea = std::pair<QPolygonF, QBrush>;

    MapViewLocation(domain::Location& location, const std::unordered_set<domain::Task*>& tasks, GraphicalView& view,
        QGraphicsItem* parent = nullptr);

    domain::Location& GetLocation() const override { return *m_location; }
    QPointF GetCenter() const override { return m_center; }
    const TaskStations& GetTaskStations() const { return m_taskStations; }
    const std::vector<StatusArea>& GetStatusAreas() const { return m_statusAreas; }
    const domain::Location::Centerline& GetCenterline() const { return m_centerline; }
    const QBrush& GetFill() const { return GetBrush(); }

    int GetPointCount() const override;
    QPointF GetPoint(int index) const override;
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;
    void RemovePoint(int index) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void UpdateGeometry(const QTransform& viewTransform) override;
    // The raster engine starts the dashes of the centre line again where it
    // cuts the line at the edge of what it paints on: a scroll moves them
    // along a centre line that crosses the view's edge, or did.
    bool IsScrollInvariant() const override;

    // The position in the centerline of a combined point index.
    int MakeCenterlineIndex(int index) const;
    bool IsCenterlineIndex(int index) const;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void PaintLabel(QPainter& painter, const QTransform& transform) const;
    void BuildFill(const std::unordered_set<domain::Task*>& tasks);
    int GetPolygonPointCount() const;
    void UpdateCenter();
    // Whether the centre line reaches into the view and past its edge.
    bool CrossesViewEdge() const;
    // After each change of the centre line: the edge check runs for every
    // road at every scroll.
    void UpdateCenterlineBounds();

    domain::Location* m_location;
    domain::Location::Centerline m_centerline;
    bool m_customPolygon;
    // Shaped at the first paint, which is const.
    mutable LabelTextLayout m_label;
    QColor m_fontColor;
    QFont m_font;
    std::vector<StatusArea> m_statusAreas;
    QPointF m_center;
    // Of the centre line's points, in scene units.
    QRectF m_centerlineBounds;
    // At the last geometry.
    bool m_crossedViewEdge = false;
    QString m_toolTip;
    TaskStations m_taskStations;
};

// A brush of diagonal bands 5 pixels wide in the colours, in their order:
// none for no colour, solid for one.
QBrush MakeStripedBrush(const std::vector<QColor>& colors);

} // namespace hl::gui
