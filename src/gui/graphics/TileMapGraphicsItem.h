#pragma once

#include "gui/graphics/MapGraphicsItem.h"

namespace hl::presentation {
class TileMap;
}

namespace hl::gui {

// A tile layer within its own area or the project system's area of use,
// cut to the latitudes that Web Mercator tiles reach.
class TileMapGraphicsItem : public MapGraphicsItem {
    Q_OBJECT

public:
    TileMapGraphicsItem(const presentation::TileMap& map, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    void PaintLayer(const ObjectIdType& objectId, QPainter& painter, bool grayscale, double scale, bool wait) override;
};

} // namespace hl::gui
