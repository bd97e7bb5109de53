/*
 * Pans the view by dragging with the left or middle button: both presses go through Grab and both
 * releases through Release, and moves scroll only in between.
 */
#include "gui/graphics/PanInputHandler.h"

#include "gui/graphics/SceneWidget.h"

#include "utils/Numeric.h"

namespace hl::gui {

PanInputHandler::PanInputHandler(GraphicalView& view)
    : InputHandler(view)
{
}

bool PanInputHandler::Grab(const Event& event)
{
    m_pressScenePosition = event.scenePosition;
    // GetCursor chooses the closed or open hand by this flag, so it is set before the cursor is
    // updated.
    m_dragging = true;
    UpdateCursor();
    return true;
}

bool PanInputHandler::Release()
{
    m_dragging = false;
    UpdateCursor();
    return true;
}

bool PanInputHandler::LButtonDown(const Event& event)
{
    return Grab(event);
}

bool PanInputHandler::MButtonDown(const Event& event)
{
    return Grab(event);
}

bool PanInputHandler::LButtonUp(const Event& /*event*/)
{
    return Release();
}

bool PanInputHandler::MButtonUp(const Event& /*event*/)
{
    return Release();
}

bool PanInputHandler::MouseMove(const Event& event)
{
    if (!m_dragging) {
        return true;
    }
    // Grabbed at scene x 100 with the cursor now over 90, the offset is 10, and scrolling by it
    // brings 100 back under the cursor.
    const QPointF offset = m_pressScenePosition - event.scenePosition;
    if (!utils::AreEqual(offset.manhattanLength(), 0.0, 1e-9, 1e-9)) {
        // The press point stays: after the scroll it is under the cursor again.
        GetSceneWidget().Scroll(offset);
    }
    return true;
}

bool PanInputHandler::KeyDown(const Event& event)
{
    return event.key != Qt::Key_Escape;
}

std::optional<QCursor> PanInputHandler::GetCursor() const
{
    return QCursor(m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

} // namespace hl::gui
