#pragma once

namespace hl::domain {
class Location;
}

namespace hl::gui {

// An item that draws a location in plane coordinates (the map view's
// location outlines): a text box linked to the location points its leader at
// a station the text names.
class LocationShape {
public:
    virtual ~LocationShape() = default;
    virtual domain::Location& GetLocation() const = 0;
};

} // namespace hl::gui
