#pragma once

// How a drawing differs from a reference drawing of the same thing, for
// tests of faster ways to paint.

class QImage;

namespace hl::gui::test {

struct PictureDifference {
    // The largest difference of a colour channel.
    int worst = 0;
    // Pixels off by more than antialiasing rounding.
    int visible = 0;
    // Pixels either picture paints, that is not white.
    int painted = 0;
};

// Of two pictures of one size on white.
PictureDifference ComparePictures(const QImage& drawn, const QImage& expected);

} // namespace hl::gui::test
