#include "gui/graphics/ZoomInputHandler.h"

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include <QGraphicsRectItem>
#include <QPixmap>

static void InitCursorResources()
{
    // The cursor pictures live in a static library: registered on first use
    // rather than by a static initialiser the linker may drop.
    static const bool initialised = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)initialised;
}

namespace hl::gui {

ZoomInputHandler::ZoomInputHandler(GraphicalView& view)
    : InputHandler(view)
{
}

ZoomInputHandler::~ZoomInputHandler() = default;

bool ZoomInputHandler::LButtonDown(const Event& event)
{
    m_pressScenePosition = event.scenePosition;
    m_rubberBand.reset(MakeRubberBand(event.scenePosition));
    return true;
}

bool ZoomInputHandler::MouseMove(const Event& event)
{
    if (m_rubberBand) {
        m_rubberBand->setRect(QRectF(m_pressScenePosition, event.scenePosition).normalized());
        GetSceneWidget().update();
    }
    return true;
}

bool ZoomInputHandler::LButtonUp(const Event& event)
{
    const bool pressed = m_rubberBand != nullptr;
    m_rubberBand.reset();
    GetSceneWidget().update();
    if (!pressed) {
        return true;
    }
    if (event.scenePosition == m_pressScenePosition) {
        GetSceneWidget().Zoom(event.scenePosition, true, kZoomFactor, true, true);
    } else {
        // A band without width or height is left alone by the scene widget.
        GetSceneWidget().FitViewRect(QRectF(m_pressScenePosition, event.scenePosition).normalized());
    }
    return true;
}

bool ZoomInputHandler::RButtonUp(const Event& event)
{
    GetSceneWidget().Zoom(event.scenePosition, false, kZoomFactor, true, true);
    return true;
}

bool ZoomInputHandler::KeyDown(const Event& event)
{
    return event.key != Qt::Key_Escape;
}

std::optional<QCursor> ZoomInputHandler::GetCursor() const
{
    InitCursorResources();
    return QCursor(QPixmap(QStringLiteral(":/resources/cursors/zoom.png")), 13, 11);
}

} // namespace hl::gui
