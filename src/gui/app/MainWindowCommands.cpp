// The insert commands: the active document view, then the active view, may
// enter an insert mode; otherwise the object is made at once.

#include "gui/app/MainWindow.h"

#include "gui/framework/ActionManager.h"
#include "gui/framework/DocumentView.h"
#include "gui/framework/View.h"

#include <QAction>

namespace hl::gui {

void MainWindow::Insert(const QString& commandId, const boost::uuids::uuid& classId, bool checked)
{
    const QAction* action = ActionManager::GetInstance().GetAction(commandId);
    if (!action || !action->isCheckable() || checked) {
        // The document view is asked first, even when it is the active view.
        if (DocumentView* view = GetActiveDocumentView(); view && view->Insert(classId)) {
            return;
        }
        if (m_activeView && m_activeView->Insert(classId)) {
            return;
        }
        NewObject(classId, false);
        return;
    }
    if (DocumentView* view = GetActiveDocumentView()) {
        view->CancelInsert();
    } else if (m_activeView) {
        m_activeView->CancelInsert();
    }
}

} // namespace hl::gui
