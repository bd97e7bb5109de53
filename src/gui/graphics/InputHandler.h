#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <optional>

class QEvent;
class QGraphicsRectItem;

namespace hl::gui {

class GraphicalView;
class SceneWidget;

// What a graphical view does with the mouse and the keys over its scene:
// the view hands the events of its scene widget to its one active handler.
// Each event operation returns whether the handler stays; false ends the
// mode and the view falls back to selecting. This base does nothing.
class InputHandler : public QObject {
    Q_OBJECT

public:
    // One gesture step, made fresh for every call.
    struct Event {
        QPoint widgetPosition;
        QPointF scenePosition;
        bool ctrl = false;
        bool shift = false;
        // The Qt key of a key event, -1 otherwise.
        int key = -1;
        bool rightButton = false;
        // Null for the move made up after a zoom or scroll.
        const QEvent* event = nullptr;
    };

    // The action of the id, when there is one, shows this mode as checked
    // while the handler lives.
    explicit InputHandler(GraphicalView& view, const QString& actionId = {});
    ~InputHandler() override;

    GraphicalView& GetView() const { return m_view; }
    SceneWidget& GetSceneWidget() const;

    virtual bool LButtonDown(const Event& event);
    virtual bool LButtonUp(const Event& event);
    virtual bool RButtonDown(const Event& event);
    virtual bool RButtonUp(const Event& event);
    virtual bool MButtonDown(const Event& event);
    virtual bool MButtonUp(const Event& event);
    virtual bool LButtonDoubleClick(const Event& event);
    virtual bool RButtonDoubleClick(const Event& event);
    virtual bool MouseMove(const Event& event);
    virtual bool KeyDown(const Event& event);
    virtual bool KeyUp(const Event& event);
    virtual std::optional<QCursor> GetCursor() const;
    // Deletes what the handler put into the scene, before the view clears it.
    virtual void ClearSceneItems() {}

    // Unchecks the action of the mode; the view calls it as soon as the
    // mode ends, even when the handler itself is deleted later.
    void ReleaseAction();

    // Gives the cursor to the scene widget and the crosshair to the view.
    void UpdateCursor();

    // Turns a Qt event of the scene widget into the call of its operation;
    // events without one count as handled.
    bool Dispatch(QEvent& event);

    // The record of a mouse or key event over the scene widget, or of the
    // made-up move when the event is null.
    Event MakeEvent(const QEvent* event) const;

    // Whether a mouse move is being handled anywhere just now.
    static bool IsDispatchingMove();

protected:
    // A band on the scene, deleted by the caller.
    QGraphicsRectItem* MakeRubberBand(const QPointF& scenePosition) const;

private:
    void OnTransformationChanged();

    GraphicalView& m_view;
    QString m_actionId;
    bool m_actionWasCheckable = false;
    bool m_actionReleased = false;
};

} // namespace hl::gui
