// Removing all recorded progress of the project: the actual hauls and the
// actuals of every task, each in one undoable step.

#include "gui/app/MainWindow.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "domain/ActualHaul.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <QMessageBox>

namespace hl::gui {

void MainWindow::DeleteActualHauls(QWidget* parent)
{
    if (!GetProject()) {
        return;
    }
    if (QMessageBox::information(parent, tr("Delete actual hauls"), tr("All actual hauls in the project will be deleted"),
                                 QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        return;
    }
    // The truck-haul import keeps no paging cursor of its own yet, so there
    // is no import state to offer for a reset.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Project* project = GetProject();
    const std::vector<domain::Object*> hauls = project->GetChildrenOfClass(domain::ActualHaul::ClassId());
    for (domain::Object* haul : hauls) {
        haul->Destroy();
    }
    transaction->Commit(tr("Delete actual hauls"));
}

void MainWindow::DeleteActuals(QWidget* parent)
{
    if (!GetProject()) {
        return;
    }
    if (QMessageBox::information(parent, tr("Delete actuals"), tr("All actuals in the project will be deleted"),
                                 QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (domain::Task* task : GetProject()->GetTasks(true)) {
        task->SetActuals({});
    }
    transaction->Commit(tr("Delete actuals"));
}

} // namespace hl::gui
