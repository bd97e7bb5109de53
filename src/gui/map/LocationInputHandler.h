#pragma once

#include "gui/graphics/MultiPointInputHandler.h"

namespace hl::gui {

// The map's insert mode of location geometry: an open chain of clicks
// becomes a centerline, a closed one a polygon, on a new location or on one
// of the project's locations without coordinates.
class LocationInputHandler : public MultiPointInputHandler {
    Q_OBJECT

public:
    explicit LocationInputHandler(GraphicalView& view);

protected:
    domain::Object* MakeObject(const std::vector<geometry::Point>& points) override;
};

} // namespace hl::gui
