#pragma once

#include "gui/graphics/MapGraphicsItem.h"

namespace hl::presentation {
class WmsMap;
}

namespace hl::gui {

// A WMS layer within its layers' box, cut to the world.
class WmsMapGraphicsItem : public MapGraphicsItem {
    Q_OBJECT

public:
    WmsMapGraphicsItem(const presentation::WmsMap& map, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    void PaintLayer(const ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait) override;
};

} // namespace hl::gui
