/*
 * Base of the input modes of a graphical view: it turns Qt events into its own Event with scene
 * position and modifiers and hands them to one method per kind of input. Dispatch is the entry for
 * real events; OnTransformationChanged adds a move when the scene shifts under a resting cursor. A
 * flag shared by all handlers links the two, so that a move which scrolls the view does not start
 * another. While it is in use, the handler also keeps its command's action checked.
 */
#include "gui/graphics/InputHandler.h"

#include "gui/framework/ActionManager.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace hl::gui {

namespace {

// One for the whole program: a zoom or scroll caused while a move is handled
// must not hand that move in again.
bool g_dispatchingMove = false;

// Restores the former value instead of clearing the flag, so when one move is dispatched inside
// another, the end of the inner one leaves the flag set for the outer. As a scope object it also
// does so when a handler throws.
class MoveDispatchScope {
public:
    MoveDispatchScope()
        : m_previous(g_dispatchingMove)
    {
        g_dispatchingMove = true;
    }
    ~MoveDispatchScope() { g_dispatchingMove = m_previous; }
    MoveDispatchScope(const MoveDispatchScope&) = delete;
    MoveDispatchScope& operator=(const MoveDispatchScope&) = delete;

private:
    bool m_previous;
};

} // namespace

InputHandler::InputHandler(GraphicalView& view, const QString& actionId)
    : m_view(view)
    , m_actionId(actionId)
{
    if (SceneWidget* sceneWidget = view.GetSceneWidget()) {
        connect(sceneWidget, &SceneWidget::TransformationChanged, this, &InputHandler::OnTransformationChanged);
    }
    if (!m_actionId.isEmpty()) {
        if (QAction* action = ActionManager::GetInstance().GetAction(m_actionId)) {
            // The former state has to be read before it is overwritten, since ReleaseAction puts
            // it back. Checkable is set before checked because only a checkable action can show a
            // check.
            m_actionWasCheckable = action->isCheckable();
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

InputHandler::~InputHandler()
{
    // Does nothing if the action was released earlier.
    ReleaseAction();
}

void InputHandler::ReleaseAction()
{
    if (m_actionReleased || m_actionId.isEmpty()) {
        return;
    }
    // Set before the test below, so a handler that leaves the action to its successor cannot
    // uncheck it later.
    m_actionReleased = true;
    // A new mode of the same command keeps it checked.
    const InputHandler* active = m_view.GetInputHandler();
    if (active && active != this && active->m_actionId == m_actionId) {
        return;
    }
    if (QAction* action = ActionManager::GetInstance().GetAction(m_actionId)) {
        // Unchecked while still checkable, so that the change is signalled to whatever shows the
        // action.
        action->setChecked(false);
        action->setCheckable(m_actionWasCheckable);
    }
}

SceneWidget& InputHandler::GetSceneWidget() const
{
    // Needs both the axis widget and its scene widget to exist; unlike the constructor, it does
    // not test for a missing one.
    return *m_view.GetAxisSceneWidget()->GetSceneWidget();
}

// The base methods from here to KeyUp accept the input without acting on it. Their true is also
// what Dispatch returns for buttons and event types that have no method.
bool InputHandler::LButtonDown(const Event& /*event*/)
{
    return true;
}

bool InputHandler::LButtonUp(const Event& /*event*/)
{
    return true;
}

bool InputHandler::RButtonDown(const Event& /*event*/)
{
    return true;
}

bool InputHandler::RButtonUp(const Event& /*event*/)
{
    return true;
}

bool InputHandler::MButtonDown(const Event& /*event*/)
{
    return true;
}

bool InputHandler::MButtonUp(const Event& /*event*/)
{
    return true;
}

bool InputHandler::LButtonDoubleClick(const Event& /*event*/)
{
    return true;
}

bool InputHandler::RButtonDoubleClick(const Event& /*event*/)
{
    return true;
}

bool InputHandler::MouseMove(const Event& /*event*/)
{
    return true;
}

bool InputHandler::KeyDown(const Event& /*event*/)
{
    return true;
}

bool InputHandler::KeyUp(const Event& /*event*/)
{
    return true;
}

std::optional<QCursor> InputHandler::GetCursor() const
{
    return std::nullopt;
}

void InputHandler::UpdateCursor()
{
    const std::optional<QCursor> cursor = GetCursor();
    GetSceneWidget().SetCursor(cursor);
    int crosshair = 0;
    if (cursor && cursor->shape() == Qt::CrossCursor) {
        // Bit 1 stands for the vertical axis and bit 2 for the horizontal one, so a view with both
        // gets 3. With any cursor but the cross the value stays 0, which clears what an earlier
        // cursor had set.
        crosshair = (m_view.GetVerticalAxis() ? 1 : 0) | (m_view.GetHorizontalAxis() ? 2 : 0);
    }
    m_view.SetCrosshair(crosshair);
}

// Accepts null for a move without an event: both casts then give null and the last branch asks Qt
// for the current cursor, modifiers and buttons. The Event keeps the bare pointer, so it must not
// outlive the call it is made for.
InputHandler::Event InputHandler::MakeEvent(const QEvent* qtEvent) const
{
    const SceneWidget& sceneWidget = GetSceneWidget();
    Event event;
    event.event = qtEvent;
    Qt::KeyboardModifiers modifiers;
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(qtEvent)) {
        event.widgetPosition = mouse->pos();
        modifiers = mouse->modifiers();
        // Here rightButton names the button that caused the event; in the last branch it means the
        // button is being held.
        event.rightButton = mouse->button() == Qt::RightButton;
    } else if (const auto* key = dynamic_cast<const QKeyEvent*>(qtEvent)) {
        // A key event carries no position, so the cursor's is used, which can lie outside the
        // widget.
        event.widgetPosition = sceneWidget.mapFromGlobal(QCursor::pos());
        modifiers = key->modifiers();
        event.key = key->key();
    } else {
        event.widgetPosition = sceneWidget.mapFromGlobal(QCursor::pos());
        modifiers = QGuiApplication::keyboardModifiers();
        event.rightButton = (QGuiApplication::mouseButtons() & Qt::RightButton) != 0;
    }
    event.scenePosition = sceneWidget.MapToScene(event.widgetPosition);
    event.ctrl = (modifiers & Qt::ControlModifier) != 0;
    event.shift = (modifiers & Qt::ShiftModifier) != 0;
    return event;
}

bool InputHandler::Dispatch(QEvent& qtEvent)
{
    switch (qtEvent.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent&>(qtEvent).button();
        const Event event = MakeEvent(&qtEvent);
        if (qtEvent.type() == QEvent::MouseButtonPress) {
            switch (button) {
            case Qt::LeftButton:
                return LButtonDown(event);
            case Qt::RightButton:
                return RButtonDown(event);
            case Qt::MiddleButton:
                return MButtonDown(event);
            default:
                return true;
            }
        }
        if (qtEvent.type() == QEvent::MouseButtonRelease) {
            switch (button) {
            case Qt::LeftButton:
                return LButtonUp(event);
            case Qt::RightButton:
                return RButtonUp(event);
            case Qt::MiddleButton:
                return MButtonUp(event);
            default:
                return true;
            }
        }
        // Qt sends a double click in place of the second press, and a release still follows, so a
        // handler gets two button-up calls for one double click. The middle button has no
        // double-click method.
        switch (button) {
        case Qt::LeftButton:
            return LButtonDoubleClick(event);
        case Qt::RightButton:
            return RButtonDoubleClick(event);
        default:
            return true;
        }
    }
    case QEvent::MouseMove: {
        // Lives until MouseMove has returned, so view changes made inside it find the flag set.
        const MoveDispatchScope scope;
        return MouseMove(MakeEvent(&qtEvent));
    }
    case QEvent::KeyPress:
        return KeyDown(MakeEvent(&qtEvent));
    case QEvent::KeyRelease:
        return KeyUp(MakeEvent(&qtEvent));
    default:
        return true;
    }
}

bool InputHandler::IsDispatchingMove()
{
    return g_dispatchingMove;
}

QGraphicsRectItem* InputHandler::MakeRubberBand(const QPointF& scenePosition) const
{
    // Starts with no size at the given point. The scene owns the band once it is added; the caller
    // gets a plain pointer for resizing it.
    QGraphicsRectItem* band = MakeRubberBandItem(QRectF(scenePosition, scenePosition));
    m_view.GetScene().addItem(band);
    return band;
}

void InputHandler::OnTransformationChanged()
{
    // A move handler that scrolls or zooms the view arrives here in the middle of its own call;
    // going on would call MouseMove from within MouseMove.
    if (g_dispatchingMove) {
        return;
    }
    // The cursor stands still while the scene moves under it: the handler
    // sees a move without an event of its own.
    MouseMove(MakeEvent(nullptr));
}

} // namespace hl::gui
