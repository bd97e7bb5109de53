#pragma once

// How a view turns an image's stored values into a drawing: mirroring of the
// picture, placement by two reference points and grey levels. Plain
// functions, so that the renderers and scene items on any thread share them.

#include "geometry/Point.h"

#include <cstdint>

namespace hl::presentation {

// The reference points and switches of one image, copied from the object.
struct ImagePlacement {
    geometry::Point image1;
    geometry::Point image2;
    geometry::Point world1;
    geometry::Point world2;
    bool invertX = false;
    bool invertY = false;
    bool maintainAspectRatio = false;
};

// The picture point (x, y) mirrored within a picture of that size.
geometry::Point MirrorImagePoint(const geometry::Point& point, double width, double height, bool invertX, bool invertY);

// The view position of a picture point of a picture of that size: mirrored
// first, then placed by the reference points. Image points both (0, 0) stand
// for the picture's upper-left and lower-right corners; equal image points
// or equal world points leave the picture unplaced.
geometry::Point PlaceImagePoint(const geometry::Point& point, double width, double height, const ImagePlacement& placement);

// One ARGB pixel in grey levels: (11 red + 16 green + 5 blue) / 32 in each
// colour channel, alpha kept.
std::uint32_t ToGrayLevel(std::uint32_t argb);

} // namespace hl::presentation
