#pragma once

#include "gui/graphics/LineGraphicsItem.h"

namespace hl::domain {
class Intersection;
}

namespace hl::gui {

// An intersection on the map: a dashed arrow from the from-location's point
// at its station to the to-location's; a one-way intersection has a square
// at its start. Without an intersection it is the rubber band of the
// intersection insert mode, arrowed at both ends.
class MapViewIntersection : public LineGraphicsItem {
public:
    MapViewIntersection(domain::Intersection* intersection, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    domain::Intersection* GetIntersection() const { return m_intersection; }

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    domain::Intersection* m_intersection;
};

} // namespace hl::gui
