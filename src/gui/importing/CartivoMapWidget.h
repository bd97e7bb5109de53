#pragma once

// The map preview of the truck-haul hauls page: the project's map layers and
// locations, with the chosen hauls drawn as arrows from where they loaded to
// where they dumped, zoomed to them.

#include <QWidget>

#include <unordered_set>

class QGraphicsScene;

namespace hl::importexport {
struct CartivoHaul;
} // namespace hl::importexport

namespace hl::gui {

class SceneWidget;

class CartivoMapWidget : public QWidget {
    Q_OBJECT

public:
    explicit CartivoMapWidget(QWidget* parent = nullptr);

    // Rebuilds the scene with arrows of these hauls and shows them; an empty
    // set shows the default view.
    void ShowHauls(const std::unordered_set<const importexport::CartivoHaul*>& hauls);

    SceneWidget* GetSceneWidget() const { return m_sceneWidget; }
    QGraphicsScene* GetScene() const { return m_scene; }

private:
    void AddProjectItems();
    void UpdateDefaultView();

    QGraphicsScene* m_scene;
    SceneWidget* m_sceneWidget;
};

} // namespace hl::gui
