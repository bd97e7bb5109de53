// The ribbon's commands that hand their work to a view: the active view, the
// active document view, and the insert commands that fall back to creating
// the object.

#include "gui/MainWindow.h"

#include "gui/ActionManager.h"
#include "gui/CommandBinding.h"
#include "gui/DocumentView.h"
#include "gui/View.h"

#include <QAction>

namespace hl::gui {

// Binds command ids to member functions of the views. The view is looked up when a command is
// triggered, not when it is bound, so one binding keeps working as the active view changes.
void MainWindow::ConnectEditCommands()
{
    const auto forward = [this](const char* id, void (View::*command)()) {
        // The inner function captures the member pointer by value because it is called long after
        // this method has returned.
        RebindCommand(QString::fromLatin1(id), nullptr, this,
                      [this, command](bool) { ForwardToActiveView([command](View& view) { (view.*command)(); }); });
    };
    forward("ExpandAll", &View::ExpandAll);
    forward("CollapseAll", &View::CollapseAll);
    forward("Expand", &View::Expand);
    forward("Collapse", &View::Collapse);

    // Differs from the binding above in asking for the active document view; without one the
    // command does nothing.
    const auto forwardDocument = [this](const char* id, void (DocumentView::*command)()) {
        RebindCommand(QString::fromLatin1(id), nullptr, this, [this, command](bool) {
            if (DocumentView* view = GetActiveDocumentView()) {
                (view->*command)();
            }
        });
    };
    forwardDocument("InsertRow", &DocumentView::InsertRow);
    forwardDocument("DeleteRow", &DocumentView::DeleteRow);
    forwardDocument("InsertColumn", &DocumentView::InsertColumn);
    forwardDocument("DeleteColumn", &DocumentView::DeleteColumn);
    forwardDocument("SortAscending", &DocumentView::SortAscending);
    forwardDocument("SortDescending", &DocumentView::SortDescending);
    forwardDocument("ClearSort", &DocumentView::ClearSort);
    forwardDocument("Indent", &DocumentView::Indent);
    forwardDocument("Outdent", &DocumentView::Outdent);
    forwardDocument("WrapText", &DocumentView::WrapText);
}

// Starts or cancels an insertion, depending on the command's kind. A checkable command starts it
// when it becomes checked and cancels it when it is unchecked.
void MainWindow::Insert(const QString& commandId, const boost::uuids::uuid& classId, bool checked)
{
    const QAction* action = ActionManager::GetInstance().GetAction(commandId);
    // A command that cannot be checked arrives with checked false, so the flag alone would be read
    // as a cancel. An id without an action is treated as a start as well.
    if (!action || !action->isCheckable() || checked) {
        // The document view is asked first, even when it is the active view.
        if (DocumentView* view = GetActiveDocumentView(); view && view->Insert(classId)) {
            return;
        }
        if (m_activeView && m_activeView->Insert(classId)) {
            return;
        }
        // Reached when no view took the class, either because there is none or because Insert
        // returned false.
        NewObject(classId, false);
        return;
    }
    // Cancelling goes to one view: the document view if there is one, otherwise the active view.
    if (DocumentView* view = GetActiveDocumentView()) {
        view->CancelInsert();
    } else if (m_activeView) {
        m_activeView->CancelInsert();
    }
}

} // namespace hl::gui
