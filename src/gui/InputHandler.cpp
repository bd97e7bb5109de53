/*
 * Forwards mouse and key events from a graphical view to its scene widget, which is looked up
 * through the view on each call rather than stored. Mouse events count as used whatever the scene
 * does with them; for key events the scene's own answer is returned.
 */
#include "gui/InputHandler.h"

#include "gui/AxisSceneWidget.h"
#include "gui/GraphicalView.h"
#include "gui/SceneWidget.h"

#include <QMouseEvent>

namespace hl::gui {

InputHandler::InputHandler(GraphicalView& view)
    : m_view(view)
{
}

// The view must have its axis scene widget by the time an event arrives, since both pointers are
// followed unchecked.
SceneWidget& InputHandler::GetSceneWidget() const
{
    return *m_view.GetAxisSceneWidget()->GetSceneWidget();
}

bool InputHandler::OnMousePress(QMouseEvent& event)
{
    GetSceneWidget().SendMousePress(&event);
    return true;
}

bool InputHandler::OnMouseRelease(QMouseEvent& event)
{
    GetSceneWidget().SendMouseRelease(&event);
    return true;
}

bool InputHandler::OnMouseMove(QMouseEvent& event)
{
    GetSceneWidget().SendMouseMove(&event);
    return true;
}

bool InputHandler::OnMouseDoubleClick(QMouseEvent& event)
{
    GetSceneWidget().SendMouseDoubleClick(&event);
    return true;
}

bool InputHandler::OnKeyPress(QKeyEvent& event)
{
    return GetSceneWidget().SendEvent(&event);
}

bool InputHandler::OnKeyRelease(QKeyEvent& event)
{
    return GetSceneWidget().SendEvent(&event);
}

} // namespace hl::gui
