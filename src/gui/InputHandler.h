#pragma once

#include <QObject>

class QKeyEvent;
class QMouseEvent;

namespace hl::gui {

class GraphicalView;
class SceneWidget;

// What a graphical view does with the mouse and the keys over its scene: the
// view hands every such event of its scene widget to its one active handler.
// This base passes them on to the scene's items.
class InputHandler : public QObject {
    Q_OBJECT

public:
    explicit InputHandler(GraphicalView& view);

    GraphicalView& GetView() const { return m_view; }
    SceneWidget& GetSceneWidget() const;

    // Each returns whether the event was used.
    virtual bool OnMousePress(QMouseEvent& event);
    virtual bool OnMouseRelease(QMouseEvent& event);
    virtual bool OnMouseMove(QMouseEvent& event);
    virtual bool OnMouseDoubleClick(QMouseEvent& event);
    virtual bool OnKeyPress(QKeyEvent& event);
    virtual bool OnKeyRelease(QKeyEvent& event);

private:
    GraphicalView& m_view;
};

} // namespace hl::gui
