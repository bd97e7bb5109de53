/*
 * Runs one drag at a time as a small state machine fed by event filters. A left press on a
 * draggable arms it, and a move that the draggable accepts makes the floating window and grabs the
 * mouse. Later moves carry the window along and keep the overlay of the drop area under the cursor
 * current, and the release drops there. A press on a floating window's native caption starts a
 * drag at once, without a grab. Every way out, such as Escape, a deactivated application or the
 * window's destruction, goes through Reset.
 */
#include "dock/DragManager.h"

#include "dock/DockManager.h"
#include "dock/Draggable.h"
#include "dock/DropArea.h"
#include "dock/FloatingWindow.h"
#include "utils/Exception.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace hl::dock {

namespace {

// Escape, pressed anywhere in the application while a drag runs, cancels it.
class EscapeFilter : public QObject {
public:
    explicit EscapeFilter(DragManager& manager)
        : m_manager(manager)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt offers a key as ShortcutOverride before it looks for shortcuts, so taking Escape at
        // that stage cancels the drag even where Escape is bound to a shortcut.
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && m_manager.GetState() != DragManager::STATE_NONE) {
            m_manager.CancelDrag();
            event->accept();
            return true;
        }
        return false;
    }

private:
    DragManager& m_manager;
};

} // namespace

DragManager& DragManager::GetInstance()
{
    // Never deleted, so no destructor runs during static teardown, when the application object may
    // be gone.
    static DragManager* instance = new DragManager;
    return *instance;
}

DragManager::DragManager()
{
    // The first GetInstance call has to come after the application object is created, because the
    // filters below are installed on it.
    HL_ASSERT((static_cast<QApplication *>(QCoreApplication::instance())));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &DragManager::OnApplicationStateChanged);
    // Lives as long as the application, like the manager.
    static NativeEventFilter filter(*this);
    qApp->installNativeEventFilter(&filter);
    qApp->installEventFilter(new EscapeFilter(*this));
}

void DragManager::CancelDrag()
{
    Reset();
}

void DragManager::SetFloatingWindow(QWidget* window)
{
    m_floatingWindow = window;
    if (window) {
        // A dragged window that goes away ends the drag there and then.
        m_windowDestroyed = connect(window, &QObject::destroyed, this, [this] { Reset(); });
    }
}

void DragManager::Reset()
{
    // Disconnected first: a window that was dropped and is destroyed later must not reset a drag
    // started since then.
    disconnect(m_windowDestroyed);
    if (m_floatingWindow && QWidget::mouseGrabber() == m_floatingWindow) {
        m_floatingWindow->releaseMouse();
    }
    m_floatingWindow.clear();
    if (m_dropArea) {
        m_dropArea->ShowOverlay(false);
    }
    m_dropArea.clear();
    m_pressPosition = QPoint();
    m_dragOffset = QPoint();
    m_nonClientDrag = false;
    m_state = STATE_NONE;
}

void DragManager::SetState(State state)
{
    // Idle can be entered from any state, but a drag has to pass through STATE_PREDRAG; jumping
    // straight from idle to STATE_DRAGGING fails the assertion.
    if (state == STATE_NONE) {
        Reset();
        return;
    }
    if (state == STATE_PREDRAG) {
        HL_ASSERT(m_state == STATE_NONE);
    } else {
        HL_ASSERT(m_state == STATE_PREDRAG);
    }
    m_state = state;
}

void DragManager::OnApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        Reset();
    }
}

bool DragManager::eventFilter(QObject* watched, QEvent* event)
{
    auto* draggable = dynamic_cast<Draggable*>(watched);
    if (!draggable) {
        return false;
    }
    // In a caption drag the window is not moved from here, so its own Move events stand in for
    // mouse moves and the cursor position is asked for.
    if (m_nonClientDrag && event->type() == QEvent::Move) {
        return OnMouseMove(*draggable, QCursor::pos());
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton && OnMousePress(*draggable, false, mouse->globalPos());
    }
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || m_state == STATE_NONE) {
            return false;
        }
        // Copied because Reset clears both members. Resetting before the drop leaves the manager
        // idle while Drop rearranges widgets, and the guards notice if either object goes away
        // meanwhile.
        const QPointer<DropArea> dropArea = m_dropArea;
        const QPointer<QWidget> window = m_floatingWindow;
        Reset();
        // No window means the press never became a drag, so the release is passed on as part of a
        // plain click.
        if (!window) {
            return false;
        }
        if (dropArea) {
            dropArea->Drop(window, mouse->globalPos());
        }
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
        return OnMouseMove(*draggable, static_cast<QMouseEvent*>(event)->globalPos());
    default:
        return false;
    }
}

bool DragManager::OnMousePress(Draggable& draggable, bool nonClient, const QPoint& globalPosition)
{
    // While a client drag runs every press reaches the grabbing window: it ends
    // the drag without a drop, as any further press does.
    if (m_state == STATE_DRAGGING && !m_nonClientDrag && dynamic_cast<QWidget*>(&draggable) == m_floatingWindow) {
        Reset();
        return false;
    }
    m_nonClientDrag = nonClient;
    auto* window = dynamic_cast<FloatingWindow*>(&draggable);
    // Floating windows start drags only from their native caption, other draggables only from
    // client presses; mixed cases are ignored.
    if (nonClient != (window != nullptr)) {
        return false;
    }
    if (m_state != STATE_NONE) {
        Reset();
        return false;
    }
    HL_ASSERT(!m_floatingWindow);
    SetState(STATE_PREDRAG);
    m_pressPosition = globalPosition;
    if (nonClient) {
        // Passes through both states in one go, as SetState demands, since a caption press needs
        // no distance check.
        SetState(STATE_DRAGGING);
        SetFloatingWindow(window);
    }
    return false;
}

bool DragManager::OnMouseMove(Draggable& draggable, const QPoint& globalPosition)
{
    if (!m_floatingWindow) {
        if (m_state == STATE_DRAGGING) {
            // The dragged window went away under the drag: nothing is left to move.
            Reset();
            return false;
        }
        if (m_state != STATE_PREDRAG) {
            return false;
        }
        auto* widget = dynamic_cast<QWidget*>(&draggable);
        if (!widget ||
            !draggable.CanStartDrag(widget->mapFromGlobal(m_pressPosition), widget->mapFromGlobal(globalPosition))) {
            return false;
        }
        SetState(STATE_DRAGGING);
        // Asked for before the floating window is made, while the draggable is still where it was
        // pressed.
        m_dragOffset = draggable.GetDragOffset(m_pressPosition);
        SetFloatingWindow(draggable.MakeFloatingWindow());
        HL_ASSERT(m_floatingWindow && m_floatingWindow->isWindow());
        HL_ASSERT(QWidget::mouseGrabber() == nullptr);
        // From here on moves and the release go to the floating window instead of the widget that
        // was pressed, which is why moves from any other draggable are turned away below.
        m_floatingWindow->grabMouse();
        HL_ASSERT(m_floatingWindow);
    } else if (dynamic_cast<QWidget*>(&draggable) != m_floatingWindow) {
        return false;
    }
    HL_ASSERT(m_state == STATE_DRAGGING);
    HL_ASSERT((m_nonClientDrag && QWidget::mouseGrabber() == nullptr) ||
              (!m_nonClientDrag && QWidget::mouseGrabber() == m_floatingWindow));
    if (!m_nonClientDrag) {
        // With an offset of (20, 10) and the cursor at (640, 380), the window's corner goes to
        // (620, 370).
        m_floatingWindow->move(globalPosition - m_dragOffset);
    }
    DropArea* area = DockManager::GetInstance().FindDropArea(globalPosition, m_floatingWindow);
    // Overlays are switched only when the area changes; the position within the same area is
    // handled by UpdateOverlay on every move.
    if (area != m_dropArea) {
        if (m_dropArea) {
            m_dropArea->ShowOverlay(false);
        }
        m_dropArea = area;
        if (area) {
            area->ShowOverlay(true);
            m_floatingWindow->raise();
        }
    }
    if (m_dropArea) {
        m_dropArea->UpdateOverlay(m_floatingWindow, globalPosition);
    }
    return true;
}

bool NativeEventFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
#ifdef Q_OS_WIN
    if (eventType != "windows_generic_MSG") {
        return false;
    }
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->message != 0xA1 || msg->wParam != 2) {
        return false;
    }
    auto* draggable = dynamic_cast<Draggable*>(QWidget::find(WId(msg->hwnd)));
    if (!draggable) {
        return false;
    }
    // Each half is a signed 16-bit coordinate, negative on screens left of or above the primary
    // one: 0xFF38 is -200, not 65336.
    const QPoint position(qint16(msg->lParam & 0xFFFF), qint16((msg->lParam >> 16) & 0xFFFF));
    m_manager->OnMousePress(*draggable, true, position);
#else
    // Other platforms tell of no caption presses: floating windows are dragged
    // by their frames' title bars.
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(m_manager);
#endif
    // The message is never consumed, so Windows still handles the press and moves the window
    // itself.
    return false;
}

} // namespace hl::dock
