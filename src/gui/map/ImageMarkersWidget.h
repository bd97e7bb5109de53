#pragma once

#include "gui/graphics/ImageFile.h"
#include "signals/Observer.h"

#include <QFile>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QGraphicsScene;
class QGroupBox;

namespace hl::presentation {
class Image;
}

namespace hl::gui {

class AxisSceneWidget;
class CoordinateEdit;
class MarkerSceneWidget;

// The "Image" page of an image object's dialog: loads and exports the
// embedded file and sets the two control points, each a point picked on the
// picture (red and blue marker) and the view position typed for it.
class ImageMarkersWidget : public QWidget, public signals::Observer {
    Q_OBJECT

public:
    ImageMarkersWidget(presentation::Image& image, QWidget* parent = nullptr);
    ~ImageMarkersWidget() override;

    // Asks for a file and loads it into the image as one step "Open image file".
    void Open();
    MarkerSceneWidget& GetMarkerScene() const { return *m_markerScene; }
    QAction* GetPanAction() const { return m_panAction; }
    QAction* GetRedAction() const { return m_redAction; }
    QAction* GetBlueAction() const { return m_blueAction; }
    // The world coordinate editors: red x, red y, blue x, blue y; none
    // without an active document view.
    const std::vector<CoordinateEdit*>& GetCoordinateEdits() const { return m_edits; }

    // Asks for a file name and writes the embedded bytes unchanged; a file
    // that cannot be written is reported by a gui exception.
    static void ExportImage(const presentation::Image& image, QWidget* parent);
    // Writes the embedded bytes unchanged; a failed write throws a gui
    // exception naming the file.
    static void WriteImageFile(const presentation::Image& image, const QString& fileName);

private:
    void RebuildScene();
    void AddCoordinateEdits(QGroupBox& box, const char* xProperty, const char* yProperty);

    presentation::Image* m_image;
    std::unique_ptr<QGraphicsScene> m_scene;
    QAction* m_panAction = nullptr;
    QAction* m_redAction = nullptr;
    QAction* m_blueAction = nullptr;
    MarkerSceneWidget* m_markerScene = nullptr;
    AxisSceneWidget* m_sceneView = nullptr;
    std::vector<CoordinateEdit*> m_edits;
};

} // namespace hl::gui
