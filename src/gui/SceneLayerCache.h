#pragma once

#include <QImage>
#include <QSize>
#include <QTransform>

#include <memory>
#include <utility>

class QPainter;

namespace hl::gui {

// Keeps the picture of a scene's items as a scene widget shows them and
// blits it while nothing in the scene and none of the widget's size and
// transform changed, so a frame that only the background, the foreground
// or the selection needs, or a plain expose, does not paint thousands of
// items again.
//
// The picture holds the items alone, on transparent, and is blended over
// the background as they would be. It is made on the second paint after a
// change only: a scene that changes on every frame pays for no pictures it
// would throw away. Straight painting is kept for what a picture cannot
// match: other paint engines (printing, vector output), a painter with a
// world transform, opacity below one or another composition mode, and
// device transforms other than the device's pixel ratio and a whole-pixel
// offset.
class SceneLayerCache {
public:
    SceneLayerCache();
    ~SceneLayerCache();
    SceneLayerCache(const SceneLayerCache&) = delete;
    SceneLayerCache& operator=(const SceneLayerCache&) = delete;

    // Paints render(painter) or the picture of it. size is that of the
    // widget, transform its scene transform; render takes the painter's
    // pen, brush, font and render hints as they are on entry and the
    // painter's world transform as the identity.
    template <typename Render>
    void Paint(QPainter& painter, const QSize& size, const QTransform& transform, Render&& render)
    {
        switch (Prepare(painter, size, transform)) {
        case Use::Picture:
            Blit(painter);
            return;
        case Use::Make: {
            QPainter& imagePainter = BeginPicture(painter);
            try {
                render(imagePainter);
            } catch (...) {
                EndPicture(false);
                throw;
            }
            EndPicture(true);
            Blit(painter);
            return;
        }
        case Use::Straight:
            break;
        }
        std::forward<Render>(render)(painter);
    }

    // Something the items paint changed: the next paint is straight.
    void Clear();
    bool HasPicture() const { return m_hasPicture; }

private:
    enum class Use { Straight, Make, Picture };

    Use Prepare(const QPainter& painter, const QSize& size, const QTransform& transform);
    QPainter& BeginPicture(const QPainter& painter);
    void EndPicture(bool made);
    void Blit(QPainter& painter) const;

    // Kept after a change for the next picture of the same size.
    QImage m_image;
    std::unique_ptr<QPainter> m_imagePainter;
    bool m_hasPicture = false;
    // What the picture, or the straight paint before it, was made for.
    bool m_valid = false;
    QSize m_size;
    QTransform m_transform;
    double m_pixelRatio = 1.0;
};

} // namespace hl::gui
