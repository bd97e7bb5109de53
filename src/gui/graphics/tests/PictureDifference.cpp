/*
 * Draws a scene widget onto fixed backgrounds and measures how far two pictures lie apart, channel
 * by channel. The two background functions share one signature, so either can be handed to
 * RenderWithoutSceneLayer to get a reference frame. Both comparisons rest on ChannelDifference,
 * but only LargestChannelDifference counts alpha.
 */
#include "PictureDifference.h"

#include "gui/graphics/SceneWidget.h"

#include <QColor>
#include <QImage>
#include <QPainter>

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

QImage RenderOnWindowGrey(SceneWidget& sceneWidget)
{
    QImage image(sceneWidget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xef, 0xef, 0xef));
    QPainter painter(&image);
    sceneWidget.Render(painter);
    return image;
}

QImage RenderWithoutSceneLayer(SceneWidget& sceneWidget, QImage (*render)(SceneWidget&))
{
    // The switch is turned back on afterwards whatever it was before, so callers get the widget
    // back with the layer kept.
    sceneWidget.SetKeepsSceneLayer(false);
    const QImage image = render(sceneWidget);
    sceneWidget.SetKeepsSceneLayer(true);
    return image;
}

namespace {

int ChannelDifference(QRgb a, QRgb b, bool withAlpha)
{
    const int colour = std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    return withAlpha ? std::max(colour, std::abs(qAlpha(a) - qAlpha(b))) : colour;
}

} // namespace

PictureDifference ComparePictures(const QImage& drawn, const QImage& expected)
{
    PictureDifference difference;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The loops follow the size of the drawn picture, so the expected one must be at least
            // as large.
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int channel = ChannelDifference(a, b, false);
            difference.worst = std::max(difference.worst, channel);
            // A difference of 24 still passes, 25 counts.
            difference.visible += channel > 24 ? 1 : 0;
            difference.painted += qGray(a) < 255 || qGray(b) < 255 ? 1 : 0;
        }
    }
    return difference;
}

int LargestChannelDifference(const QImage& a, const QImage& b)
{
    // Premultiplied, as painted: a faint edge pixel counts by what it adds.
    const QImage first = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    // Only the area both pictures share is compared; a difference in size does not show in the
    // result.
    for (int y = 0; y < std::min(first.height(), second.height()); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < std::min(first.width(), second.width()); ++x) {
            largest = std::max(largest, ChannelDifference(lineA[x], lineB[x], true));
        }
    }
    return largest;
}

} // namespace hl::gui::test
