#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>

namespace hl::dock {

class Draggable;
class DropArea;

// Moves dock content with the mouse: turns a press on a title bar or tab bar
// into a floating window that follows the cursor, shows the drop indicators of
// the drop area under it and drops there on release. One per process.
class DragManager : public QObject {
public:
    enum State { STATE_NONE = 0, STATE_PREDRAG = 1, STATE_DRAGGING = 2 };

    static DragManager& GetInstance();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool OnMousePress(Draggable& draggable, bool nonClient, const QPoint& globalPosition);
    bool OnMouseMove(Draggable& draggable, const QPoint& globalPosition);
    void SetState(State state);
    void OnApplicationStateChanged(Qt::ApplicationState state);

    State GetState() const { return m_state; }
    // Ends a drag without a drop: the dragged window stays where it is.
    void CancelDrag();
    QWidget* GetFloatingWindow() const { return m_floatingWindow; }
    DropArea* GetDropArea() const { return m_dropArea; }

private:
    DragManager();
    void Reset();
    void SetFloatingWindow(QWidget* window);

    // Both are owned by the docking framework and may go away while a drag
    // runs; the guards turn them into null then.
    QPointer<QWidget> m_floatingWindow;
    QPointer<DropArea> m_dropArea;
    QPoint m_pressPosition;
    QPoint m_dragOffset;
    bool m_nonClientDrag = false;
    QMetaObject::Connection m_windowDestroyed;
    State m_state = STATE_NONE;
};

// Reports presses on the native caption of a floating window to the drag
// manager, where the platform tells of them.
class NativeEventFilter : public QAbstractNativeEventFilter {
public:
    explicit NativeEventFilter(DragManager& manager)
        : m_manager(&manager)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    DragManager* m_manager;
};

} // namespace hl::dock
