/*
 * Draws a scene on white and measures, pixel by pixel, how far one picture is from another.
 */
#include "PictureDifference.h"

#include "gui/SceneWidget.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace hl::gui::test {

QImage RenderOnWhite(SceneWidget& sceneWidget)
{
    QImage image(sceneWidget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    sceneWidget.RenderTo(&image);
    return image;
}

PictureDifference ComparePictures(const QImage& drawn, const QImage& expected)
{
    PictureDifference difference;
    // Walks the size of the drawn picture, so the expected one must be at least as large. Alpha is
    // ignored.
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int channel = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b))});
            difference.worst = std::max(difference.worst, channel);
            // A difference of 24 still passes as rounding; 25 counts as visible.
            difference.visible += channel > 24 ? 1 : 0;
            // White has a grey value of 255, so anything darker in either picture counts once.
            difference.painted += qGray(a) < 255 || qGray(b) < 255 ? 1 : 0;
        }
    }
    return difference;
}

} // namespace hl::gui::test
