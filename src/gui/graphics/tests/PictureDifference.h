#pragma once

// Pictures of drawings and how a drawing differs from a reference drawing
// of the same thing, for tests of faster ways to paint.

#include <QImage>

namespace hl::gui {
class SceneWidget;
}

namespace hl::gui::test {

// The scene widget's picture on white.
QImage RenderOnWhite(SceneWidget& sceneWidget);
// The scene widget's frame over the grey a grabbed widget holds before it
// paints.
QImage RenderOnWindowGrey(SceneWidget& sceneWidget);
// The frame `render` gives with the kept picture of the scene turned off;
// the picture is made anew afterwards.
QImage RenderWithoutSceneLayer(SceneWidget& sceneWidget, QImage (*render)(SceneWidget&));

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

// The largest difference of a colour or alpha channel between two pictures
// that may be transparent, compared premultiplied.
int LargestChannelDifference(const QImage& a, const QImage& b);

} // namespace hl::gui::test
