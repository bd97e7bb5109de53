#pragma once

#include "gui/graphics/SceneWidget.h"

#include <QPointF>

class QAction;

namespace hl::presentation {
class Image;
}

namespace hl::gui {

// The picture of the image panel with its red and blue markers: a left
// click or drag places the marker of the active mode, which is stored on
// release; the left button pans in pan mode and the middle button in every
// mode.
class MarkerSceneWidget : public SceneWidget {
    Q_OBJECT

public:
    MarkerSceneWidget(QGraphicsScene& scene, presentation::Image& image, QAction& panMode, QAction& redMode,
        QAction& blueMode, QWidget* parent);

    QPointF GetRedMarker() const { return m_red; }
    QPointF GetBlueMarker() const { return m_blue; }
    // Takes the stored markers of the image again.
    void ReadMarkers();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void DrawForeground(QPainter& painter, const QRect& rect) override;

private:
    void UpdateCursor();
    QPointF* ActiveMarker();

    presentation::Image* m_image;
    QAction* m_panMode;
    QAction* m_redMode;
    QAction* m_blueMode;
    QPointF m_red;
    QPointF m_blue;
    bool m_panning = false;
    QPointF m_grabbed;
};

} // namespace hl::gui
