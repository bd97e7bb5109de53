#pragma once

#include "gui/rendering/RenderManagerBase.h"

#include <QGraphicsObject>
#include <QRectF>

namespace hl::geometry {
class Rectangle;
}

namespace hl::presentation {
class Map;
}

namespace hl::gui {

class SceneWidget;

// A background map layer in project coordinates: placed at its object's
// geographic bounds projected into the project's coordinate system and
// painted by the object's background renderer, which waits for the final
// picture while the view prints.
class MapGraphicsItem : public QGraphicsObject {
    Q_OBJECT

public:
    MapGraphicsItem(const presentation::Map& map, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    virtual double GetWidth() const { return m_rect.width(); }
    virtual double GetHeight() const { return m_rect.height(); }
    virtual void PaintLayer(const ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait) = 0;

    const ObjectIdType& GetObjectId() const { return m_objectId; }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // The box in WGS 84 degrees cut to the limits and projected into the
    // open project's coordinate system.
    static QRectF ProjectBounds(const geometry::Rectangle& box, const geometry::Rectangle& limits);
    void SetRect(const QRectF& rect) { m_rect = rect; }
    // Repaints when the manager reports this item's object.
    void ConnectRepaint(RenderManagerBase& manager);
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    ObjectIdType m_objectId;
    double m_opacity;
    SceneWidget* m_sceneWidget;
    const presentation::Map* m_map;
    QRectF m_rect;
};

} // namespace hl::gui
