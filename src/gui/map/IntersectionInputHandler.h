#pragma once

#include "gui/graphics/DualPointInputHandler.h"

class QGraphicsScene;

namespace hl::domain {
class Location;
}

namespace hl::gui {

class MapViewLocation;

// The map's insert mode of intersections: press on or near a location, drag
// to another location or another station of the same one, release.
class IntersectionInputHandler : public DualPointInputHandler {
    Q_OBJECT

public:
    explicit IntersectionInputHandler(GraphicalView& view);

    // The location item under the point, or the nearest one within 30 scene
    // units; the rubber band is passed over.
    MapViewLocation* FindLocationItem(const QPointF& scenePoint) const;

protected:
    std::unique_ptr<GraphicsObjectItem> MakeItem(SceneWidget& sceneWidget, const QPointF& firstPoint) override;
    void MoveItem(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& currentPoint) override;
    domain::Object* MakeObject(GraphicsObjectItem& item, const QPointF& firstPoint, const QPointF& secondPoint) override;

private:
    domain::Location* m_locationFrom = nullptr;
    domain::Location* m_locationTo = nullptr;
    double m_stationFrom = 0.0;
    double m_stationTo = 0.0;
};

} // namespace hl::gui
