/*
 * Turns mouse and key events of a graphical view into input for scene items, selections, a context
 * menu or an object dialog. A press is offered to the scene's items first; if none takes it, a
 * rubber band is made. Whether m_rubberBand exists then decides where the rest of the gesture
 * goes: the band follows the mouse and ends with the release, or else the items get both. The
 * positions and the selection stored at the press are what later moves measure from.
 */
#include "gui/graphics/SelectInputHandler.h"

#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/SelectFlag.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMouseEvent>

namespace hl::gui {

namespace {

// The scene's items take events that Qt made; a made-up move has none.
QMouseEvent* AsMouseEvent(const InputHandler::Event& event)
{
    // The cast gives null for a missing event and for one of another kind, so callers test the
    // result before passing it on.
    return const_cast<QMouseEvent*>(dynamic_cast<const QMouseEvent*>(event.event));
}

} // namespace

SelectInputHandler::SelectInputHandler(GraphicalView& view)
    : InputHandler(view)
{
}

SelectInputHandler::~SelectInputHandler() = default;

bool SelectInputHandler::Press(const Event& event, bool right)
{
    m_pressScenePosition = event.scenePosition;
    m_pressWidgetPosition = event.widgetPosition;
    // Copied before the items see the press, so whatever they do to the selection leaves this base
    // unchanged.
    m_pressSelection = GetView().GetSelection();
    const SelectFlags modifiers = MakeModifierSelectFlags(event.ctrl, event.shift);
    QMouseEvent* mouse = AsMouseEvent(event);
    SelectFlags flags;
    if (mouse && GetSceneWidget().SendMousePress(mouse)) {
        flags = SelectFlags(SelectFlag::KeepSelected) | modifiers;
        // Drops a band that a press of the other button may have left, else moves would go on
        // stretching it instead of reaching the item.
        m_rubberBand.reset();
    } else {
        m_rubberBand.reset(MakeRubberBand(event.scenePosition));
        flags = modifiers;
        if (right) {
            flags |= SelectFlag::KeepSelected;
        }
    }
    GetView().SelectObjectAt(m_pressWidgetPosition, flags, &m_pressSelection);
    return true;
}

bool SelectInputHandler::LButtonDown(const Event& event)
{
    return Press(event, false);
}

bool SelectInputHandler::RButtonDown(const Event& event)
{
    return Press(event, true);
}

bool SelectInputHandler::MouseMove(const Event& event)
{
    if (!m_rubberBand || event.widgetPosition == m_pressWidgetPosition) {
        if (QMouseEvent* mouse = AsMouseEvent(event)) {
            GetSceneWidget().SendMouseMove(mouse);
        }
        return true;
    }
    m_rubberBand->setRect(QRectF(m_pressScenePosition, event.scenePosition).normalized());
    // Each move hands over the base from the press, not the result of the move before, so the
    // steps of one drag do not build on each other.
    GetView().SelectObjects(QRect(m_pressWidgetPosition, event.widgetPosition).normalized(),
        MakeModifierSelectFlags(event.ctrl, event.shift), &m_pressSelection);
    GetSceneWidget().update();
    return true;
}

bool SelectInputHandler::LButtonUp(const Event& event)
{
    if (m_rubberBand) {
        m_rubberBand.reset();
        GetSceneWidget().update();
    } else if (QMouseEvent* mouse = AsMouseEvent(event)) {
        GetSceneWidget().SendMouseRelease(mouse);
    }
    return true;
}

bool SelectInputHandler::RButtonUp(const Event& event)
{
    if (m_rubberBand) {
        m_rubberBand.reset();
        GetSceneWidget().update();
        // A band means that no item took the press, so a right drag of an item ends without a
        // menu.
        GetView().ShowContextMenu(GetSceneWidget().mapToGlobal(event.widgetPosition), &GetSceneWidget());
    } else if (QMouseEvent* mouse = AsMouseEvent(event)) {
        GetSceneWidget().SendMouseRelease(mouse);
    }
    return true;
}

bool SelectInputHandler::LButtonDoubleClick(const Event& event)
{
    QMouseEvent* mouse = AsMouseEvent(event);
    if (mouse && GetSceneWidget().SendMouseDoubleClick(mouse)) {
        return true;
    }
    OpenDialogOfSelection();
    return true;
}

bool SelectInputHandler::KeyDown(const Event& event)
{
    if (auto* key = const_cast<QKeyEvent*>(dynamic_cast<const QKeyEvent*>(event.event));
        key && GetSceneWidget().SendEvent(key)) {
        return true;
    }
    switch (event.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenDialogOfSelection();
        break;
    case Qt::Key_Delete:
        if (!GetView().GetSelection().empty()) {
            GetView().Delete();
        }
        break;
    default:
        break;
    }
    return true;
}

bool SelectInputHandler::KeyUp(const Event& event)
{
    if (auto* key = const_cast<QKeyEvent*>(dynamic_cast<const QKeyEvent*>(event.event))) {
        GetSceneWidget().SendEvent(key);
    }
    return true;
}

void SelectInputHandler::OpenDialogOfSelection()
{
    const ObjectSet& selection = GetView().GetSelection();
    if (selection.empty()) {
        return;
    }
    // Of several selected objects, the first in the set's order gets the dialog.
    RunObjectDialog(**selection.begin(), &GetView());
}

} // namespace hl::gui
