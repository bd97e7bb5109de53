/*
 * Maps picture points to view positions in two steps, mirroring and then placement, and converts
 * pixels to grey. Placement either scales each axis on its own or, to keep the aspect ratio,
 * scales uniformly and rotates.
 */
#include "presentation/ImagePlacement.h"

#include <cmath>

namespace hl::presentation {

namespace {

bool AreClose(double a, double b)
{
    // Also covers equal infinities, whose difference is NaN.
    if (a == b) {
        return true;
    }
    // Relative to the larger value, so 1e6 allows a difference of 1e-6; against zero the limit is
    // absolute.
    const double tolerance = (a == 0.0 || b == 0.0) ? 1e-12 : 1e-12 * std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) <= tolerance;
}

bool AreClose(const geometry::Point& a, const geometry::Point& b)
{
    return AreClose(a.x, b.x) && AreClose(a.y, b.y);
}

} // namespace

geometry::Point MirrorImagePoint(const geometry::Point& point, double width, double height, bool invertX, bool invertY)
{
    return {invertX ? width - point.x : point.x, invertY ? height - point.y : point.y};
}

geometry::Point PlaceImagePoint(const geometry::Point& point, double width, double height, const ImagePlacement& placement)
{
    const geometry::Point q = MirrorImagePoint(point, width, height, placement.invertX, placement.invertY);
    geometry::Point i1 = placement.image1;
    geometry::Point i2 = placement.image2;
    if (i1.x == 0.0 && i1.y == 0.0 && i2.x == 0.0 && i2.y == 0.0) {
        i2 = {width, height};
    }
    const geometry::Point& w1 = placement.world1;
    const geometry::Point& w2 = placement.world2;
    // Coinciding points define no scale and would divide by zero below; the mirrored point is
    // returned as it is.
    if (AreClose(w1, w2) || AreClose(i1, i2)) {
        return q;
    }
    if (!placement.maintainAspectRatio) {
        double sx = 1.0;
        double sy = 1.0;
        // If either axis has no extent, both scales stay 1 and the point is only shifted.
        if (i2.x != i1.x && i2.y != i1.y) {
            sx = (w2.x - w1.x) / (i2.x - i1.x);
            sy = (w2.y - w1.y) / (i2.y - i1.y);
        }
        // For a 200 by 100 picture with default image points and world points (10, 10) and (410,
        // 60), the scales are 2 and 0.5, so (50, 40) lands on (110, 30).
        return {w1.x + sx * (q.x - i1.x), w1.y + sy * (q.y - i1.y)};
    }
    // A similarity transform: scale by the ratio of the lengths, turn by the
    // angle between the two directions.
    const double ix = i2.x - i1.x;
    const double iy = i2.y - i1.y;
    const double wx = w2.x - w1.x;
    const double wy = w2.y - w1.y;
    // Image points (0, 0), (10, 0) and world points (0, 0), (0, 20) give scale 2 and a quarter
    // turn: (5, 0) goes to (0, 10).
    const double scale = std::hypot(wx, wy) / std::hypot(ix, iy);
    const double angle = std::atan2(wy, wx) - std::atan2(iy, ix);
    const double c = std::cos(angle) * scale;
    const double s = std::sin(angle) * scale;
    const double dx = q.x - i1.x;
    const double dy = q.y - i1.y;
    return {w1.x + c * dx - s * dy, w1.y + s * dx + c * dy};
}

std::uint32_t ToGrayLevel(std::uint32_t argb)
{
    const std::uint32_t red = (argb >> 16) & 0xFFu;
    const std::uint32_t green = (argb >> 8) & 0xFFu;
    const std::uint32_t blue = argb & 0xFFu;
    // The weights add up to 32, so white stays 255; pure red gives 2805 >> 5 = 87.
    const std::uint32_t grey = (11u * red + 16u * green + 5u * blue) >> 5;
    return (argb & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
}

} // namespace hl::presentation
