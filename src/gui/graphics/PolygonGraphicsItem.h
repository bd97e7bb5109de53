#pragma once

#include "gui/graphics/GraphicsObjectItem.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <optional>

namespace hl::presentation {
class Polygon;
}

namespace hl::gui {

// A closed ring of scene points filled odd-even. A selected polygon offers
// vertex editing: near an edge a grey square marks where a press inserts a
// vertex and drags it; a click on a vertex handle deletes the vertex. A
// band 9 pixels wide around the outline counts as the polygon.
class PolygonGraphicsItem : public GraphicsObjectItem {
public:
    PolygonGraphicsItem(presentation::Polygon& polygon, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);
    PolygonGraphicsItem(const QPolygonF& points, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    // The caller updates the item.
    void SetPoints(const QPolygonF& points) { m_points = points; }
    const QPolygonF& GetPoints() const { return m_points; }
    void SetInsertMarker(const QPointF& point, int index);
    QPointF GetInsertPoint() const { return m_insertPoint; }
    // -1 for none.
    int GetInsertIndex() const { return m_insertIndex; }

    void UpdateGeometry(const QTransform& viewTransform) override;
    // The ring is mapped to pixels when painted: a scroll changes nothing
    // the item keeps.
    bool IsScrollInvariant() const override { return true; }
    QRectF GetRect() const override;
    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    QPointF GetPoint(int index) const override { return m_points.at(index); }
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;
    void RemovePoint(int index) override;

    QPainterPath shape() const override { return GetArea(); }
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void ClearInsertMarker();
    // The band around the outline, in scene units.
    const QPainterPath& GetOutline() const;
    // The filled ring, in scene units.
    const QPainterPath& GetArea() const;
    // The ring of the last geometry in pixels at the current transform.
    const QPolygonF& GetPixelPolygon();

    presentation::Polygon* m_polygon = nullptr;
    QPolygonF m_points;
    // Made at the first paint after the geometry or a scroll.
    QPolygonF m_pixelPolygon;
    QTransform m_pixelTransform;
    bool m_pixelPolygonMade = false;
    QPointF m_insertPoint;
    int m_insertIndex = -1;
    // Both made at the first hit test after the geometry; the area is
    // empty before the first geometry.
    mutable std::optional<QPainterPath> m_outline;
    mutable std::optional<QPainterPath> m_area {QPainterPath()};
    // What the area and outline were made from: a scroll, which only moves
    // the transform, leaves both as they are.
    QPolygonF m_shapePoints;
    QTransform m_shapeTransform;
    bool m_shapeMade = false;
};

} // namespace hl::gui
