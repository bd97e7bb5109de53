/*
 * Runs a press, drag and release over a preview that derived classes supply, then has them make
 * the object. A set m_item means a drag is under way: LButtonDown fills it, MouseMove reshapes it
 * and Finish reads it. Event methods return true to stay in the mode and false to make the view go
 * back to selecting.
 */
#include "gui/graphics/DualPointInputHandler.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/DrawingSettings.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsObjectItem.h"

#include "domain/Object.h"

#include <QGraphicsScene>

namespace hl::gui {

namespace {

QString MakePrompt(const QString& statusText)
{
    if (!statusText.isEmpty()) {
        return statusText;
    }
    return DualPointInputHandler::tr("Left click to add points. Right click or Esc to cancel. Enter to finish.");
}

} // namespace

DualPointInputHandler::DualPointInputHandler(GraphicalView& view, const QString& actionId, const QString& statusText)
    : InputHandler(view, actionId)
    , m_statusMessage(MakePrompt(statusText))
{
}

DualPointInputHandler::~DualPointInputHandler() = default;

bool DualPointInputHandler::LButtonDown(const Event& event)
{
    if (m_item) {
        return true;
    }
    m_firstPoint = event.scenePosition;
    // Enter pressed before any movement then finishes with both points equal.
    m_currentPoint = m_firstPoint;
    m_item = MakeItem(GetSceneWidget(), m_firstPoint);
    if (!m_item) {
        return false;
    }
    // Qt sends no mouse events to a disabled item, so the preview does not react to the pointer.
    m_item->setEnabled(false);
    GetView().GetScene().addItem(m_item.get());
    return true;
}

bool DualPointInputHandler::LButtonUp(const Event& event)
{
    m_secondPoint = event.scenePosition;
    Finish();
    return false;
}

bool DualPointInputHandler::RButtonDown(const Event& /*event*/)
{
    return false;
}

bool DualPointInputHandler::MouseMove(const Event& event)
{
    if (m_item) {
        m_currentPoint = event.scenePosition;
        MoveItem(*m_item, m_firstPoint, m_currentPoint);
    }
    return true;
}

bool DualPointInputHandler::KeyDown(const Event& event)
{
    switch (event.key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The button may still be down: the drag ends where the pointer was
        // last seen.
        m_secondPoint = m_currentPoint;
        Finish();
        return false;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return false;
    default:
        return true;
    }
}

std::optional<QCursor> DualPointInputHandler::GetCursor() const
{
    return QCursor(Qt::CrossCursor);
}

void DualPointInputHandler::ClearSceneItems()
{
    // Deleting the item also takes it out of the scene. This must come before the scene is
    // cleared, which would delete the item a second time.
    m_item.reset();
}

void DualPointInputHandler::Finish()
{
    if (!m_item) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Object* object = MakeObject(*m_item, m_firstPoint, m_secondPoint);
    if (!object) {
        // The transaction is left without a commit.
        return;
    }
    // Keep this last: the commit can rebuild the view, which releases this handler and deletes the
    // preview.
    CommitNewObject(*transaction, tr("New %1"), *object, GetView());
}

} // namespace hl::gui
