#pragma once

#include "gui/graphics/MultiPointInputHandler.h"

namespace hl::gui {

// Draws a new polygon point by point; a ring closed on its first point is
// stored without the repeated point.
class PolygonInputHandler : public MultiPointInputHandler {
    Q_OBJECT

public:
    explicit PolygonInputHandler(GraphicalView& view);

    domain::Object* MakeObject(const std::vector<geometry::Point>& points) override;
};

} // namespace hl::gui
