// The commands of the Project tab and of the status dates: each changes the
// project in one undoable step, or chooses the object it needs first.

#include "gui/app/MainWindow.h"

#include "gui/app/CommandBinding.h"
#include "gui/dialogs/ChainTasksDialog.h"
#include "gui/dialogs/DependencyCreatorDialog.h"
#include "gui/dialogs/HaulCalculationDialog.h"
#include "gui/dialogs/SplitByPercentageDialog.h"
#include "gui/dialogs/SplitByStationDialog.h"
#include "gui/dialogs/SplitInIntervalsDialog.h"
#include "gui/dialogs/UpdateBaselineDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/InputRefusal.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/View.h"
#include "gui/views/MessageWidget.h"
#include "gui/widgets/DateSpanWidget.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "dock/DockWidget.h"
#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/DeleteHauls.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/TaskSplit.h"
#include "domain/TaskValidation.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"

#include <QInputDialog>
#include <QLineEdit>

namespace hl::gui {

namespace {

// The selected objects of exactly the class, in the selection's order.
template <class T>
std::vector<T*> GetSelectionOfClass(const ObjectSet& selection)
{
    std::vector<T*> result;
    for (domain::Object* object : selection) {
        // Comparing class ids leaves out objects of a derived class that carries its own id, and
        // it is what makes the static_cast below valid. A null entry in the selection is skipped.
        if (object && object->GetClassId() == T::ClassId()) {
            result.push_back(static_cast<T*>(object));
        }
    }
    return result;
}

// The object chosen in the dialog; null when it was cancelled or nothing
// was chosen.
template <class T>
T* ChosenObject(ObjectSelectionDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    const ObjectSet& chosen = dialog.GetSelectedObjects();
    // An empty choice has no first element, so it is tested before begin() is dereferenced. The
    // dynamic_cast turns an object of another class into null, so callers need a single null test
    // for cancelled, empty and mismatched choices.
    return chosen.empty() ? nullptr : dynamic_cast<T*>(*chosen.begin());
}

// One object of the class chosen by the user among the candidates; null
// when the dialog was cancelled or nothing was chosen.
template <class T, class Candidates>
T* AskForObject(const Candidates& candidates, QWidget* parent)
{
    // The candidates are copied into an ObjectSet because the dialog takes that type. With no
    // candidates the dialog still opens.
    ObjectSet objects;
    for (auto* candidate : candidates) {
        objects.insert(candidate);
    }
    ObjectSelectionDialog dialog(T::ClassId(), objects, ObjectSelectionDialog::AllowNew, parent);
    return ChosenObject<T>(dialog);
}

// One object of the class among those under the class's root object.
template <class T>
T* AskForObject(QWidget* parent)
{
    ObjectSelectionDialog dialog(T::ClassId(), ObjectSelectionDialog::AllowNew, parent);
    return ChosenObject<T>(dialog);
}

// The first selected object of the class, or else one the user chooses.
template <class T, class Candidates>
T* ChooseObject(const View* activeView, const Candidates& candidates, QWidget* parent)
{
    if (activeView) {
        for (domain::Object* object : activeView->GetSelection()) {
            // The dynamic_cast also accepts classes derived from T, unlike GetSelectionOfClass,
            // which compares ids. The object is returned without a test that it is among the
            // candidates; those matter just for the dialog.
            if (auto* typed = dynamic_cast<T*>(object)) {
                return typed;
            }
        }
    }
    return AskForObject<T>(candidates, parent);
}

// Sets the project's object of the class, the selected one or one the user
// chooses, in one step; nothing without a choice.
template <class T, class Candidates, class Setter>
void SetChosenProjectObject(const View* activeView, QWidget* parent, Candidates candidates, Setter setter,
                            const QString& description)
{
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    // The candidates are read from the project here, after the null test, even if the selection
    // already holds a match. The choice is made before the transaction starts, so a cancelled
    // dialog leaves nothing to commit.
    T* chosen = ChooseObject<T>(activeView, candidates(*project), parent);
    if (!chosen) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    setter(*project, chosen);
    transaction->Commit(description);
}

// The task, haul and baseline commands that run their dialogs over the
// main window.
void ConnectTaskDialogCommands(MainWindow& window)
{
    // The wrapper drops the bool that a command passes to its handler. This helper holds the
    // window by reference and is used within this function alone, while the handlers outlive it
    // and therefore copy the pointer below.
    const auto bind = [&window](const char* id, std::function<void()> handler) {
        RebindCommand(QString::fromLatin1(id), nullptr, &window, [handler](bool) { handler(); });
    };
    MainWindow* parent = &window;
    // The tasks of the active view's selection; empty without a project.
    const auto selectedTasks = [parent] {
        // The view is read when a command runs, so the tasks follow whichever view is active then.
        // The set is returned by value, so a dialog keeps its tasks even if the selection changes
        // later.
        const View* view = parent->GetActiveView();
        return view && GetProject() ? domain::GetTasksPresentIn(view->GetSelection()) : domain::TaskSet();
    };
    // The editing dialogs throw a user cancel out of exec, which the event
    // dispatch drops.
    bind("CalculateHauls", [parent] {
        if (GetProject()) {
            HaulCalculationDialog dialog(parent);
            dialog.exec();
        }
    });
    bind("SplitTasksByStation", [parent, selectedTasks] {
        // Without tasks no dialog opens. The test is needed although the command is registered for
        // the Object context, because the selected objects need not be tasks.
        const domain::TaskSet tasks = selectedTasks();
        if (!tasks.empty()) {
            SplitByStationDialog dialog(tasks, parent);
            dialog.exec();
        }
    });
    bind("SplitTasksInIntervals", [parent, selectedTasks] {
        const domain::TaskSet tasks = selectedTasks();
        if (!tasks.empty()) {
            SplitInIntervalsDialog dialog(tasks, parent);
            dialog.exec();
        }
    });
    bind("SplitTasksByPercentage", [parent, selectedTasks] {
        const domain::TaskSet tasks = selectedTasks();
        if (!tasks.empty()) {
            SplitByPercentageDialog dialog(tasks, parent);
            dialog.exec();
        }
    });
    bind("DependencyCreator", [parent] {
        if (GetProject()) {
            DependencyCreatorDialog dialog(parent);
            dialog.exec();
        }
    });
    bind("ChainTasks", [parent] {
        const View* view = parent->GetActiveView();
        if (view && GetProject()) {
            // Unlike the split commands, this one hands over the selection as it stands and opens
            // for an empty one too.
            ChainTasksDialog dialog(view->GetSelection(), parent, view);
            dialog.exec();
        }
    });
    bind("UpdateBaseline", [parent] {
        if (GetProject()) {
            // An active view is optional here: without one the dialog gets an empty ObjectSet.
            const View* view = parent->GetActiveView();
            UpdateBaselineDialog dialog(view ? view->GetSelection() : ObjectSet(), parent);
            dialog.exec();
        }
    });
}

} // namespace

// Gives the commands made by CreateProjectTab their work, matched by id, and connects the status
// date boxes. It must run after CreateRibbon, which makes those actions and m_dateSpanWidget. The
// handlers look up the project, the settings and the active view when they run, because a document
// can be opened or closed between two commands.
void MainWindow::ConnectProjectCommands()
{
    const auto bind = [this](const char* id, std::function<void()> handler) {
        RebindCommand(QString::fromLatin1(id), nullptr, this, [handler](bool) { handler(); });
    };
    bind("ProjectProperties", [this] {
        domain::Project* project = GetProject();
        if (!project) {
            return;
        }
        // Here the transaction starts before the dialog, unlike in the commands that ask for an
        // object first, so the edits made in the dialog fall into this one step. An exception
        // leaving RunObjectDialog skips Commit.
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        RunObjectDialog(*project, this);
        transaction->Commit(tr("Edit project properties"));
    });
    bind("Analyze", [this] {
        m_analysisDock->show();
        m_analysisPane->Analyze();
    });
    bind("SetDefaultCalendar", [this] {
        // A calendar selected in the active view is taken without asking; otherwise the dialog
        // offers the project's calendars. With two calendars selected, the first in the
        // selection's order is set.
        SetChosenProjectObject<domain::Calendar>(
            m_activeView, this, [](const domain::Project& project) { return project.GetCalendars(); },
            [](domain::Project& project, domain::Calendar* calendar) { project.SetDefaultCalendar(calendar); },
            tr("Set default calendar"));
    });
    bind("SetProjectBaseline", [this] {
        SetChosenProjectObject<domain::Baseline>(
            m_activeView, this, [](const domain::Project& project) { return project.GetBaselines(); },
            [](domain::Project& project, domain::Baseline* baseline) { project.SetProperty("baseline", baseline); },
            tr("Set project baseline"));
    });
    bind("CalculateTimings", [] {
        domain::Project* project = GetProject();
        if (!project) {
            return;
        }
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        project->UpdateTimings(true);
        transaction->Commit(tr("Calculate timings"));
    });
    bind("MergeTasks", [this] {
        if (!m_activeView || !GetProject()) {
            return;
        }
        const domain::TaskSet present = domain::GetTasksPresentIn(m_activeView->GetSelection());
        // MergeTasks takes a Task::Tasks container, so the set is copied into one and keeps its
        // order.
        const domain::Task::Tasks tasks(present.begin(), present.end());
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        domain::MergeTasks(tasks);
        transaction->Commit(tr("Merge tasks"));
    });
    bind("AddToSumTask", [this] {
        domain::Project* project = GetProject();
        if (!m_activeView || !project) {
            return;
        }
        // No candidates are given, so the dialog offers the tasks under the root object. It runs
        // before the transaction, so a cancel changes nothing.
        auto* summary = AskForObject<domain::Task>(this);
        if (!summary) {
            return;
        }
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        // GetSelectionOfClass returns its own vector, so the loop does not walk the view's
        // selection while SetParent changes the tasks. Selected objects of other classes are
        // passed over.
        for (domain::Task* task : GetSelectionOfClass<domain::Task>(m_activeView->GetSelection())) {
            task->SetParent(summary);
        }
        transaction->Commit(tr("Add to summary task"));
    });
    bind("AddToFilter", [this] {
        presentation::Settings* settings = GetSettings();
        if (!m_activeView || !settings) {
            return;
        }
        // Filters come from the settings, not from the project, which is why this handler tests
        // GetSettings where the task commands test GetProject.
        auto* filter = AskForObject<presentation::Filter>(settings->GetFilters(), this);
        if (!filter) {
            return;
        }
        const ObjectSet selection = m_activeView->GetSelection();
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        // An object is marked in the part of the filter that belongs to its own class id. Two
        // tasks and one material selected set two entries in the task part and one in the material
        // part. Selected objects that are neither tasks, locations nor materials are ignored.
        const auto include = [filter](const auto& objects) {
            for (const domain::Object* object : objects) {
                filter->GetOrCreateFilterForClass(object->GetClassId())->SetCherry(*object, true);
            }
        };
        include(GetSelectionOfClass<domain::Task>(selection));
        include(GetSelectionOfClass<domain::Location>(selection));
        include(GetSelectionOfClass<domain::Material>(selection));
        transaction->Commit(tr("Add to filter"));
    });
    // Within this member function the plain name means MainWindow::DeleteHauls, which asks for the
    // kind first; the domain function is reached by its qualified name there.
    bind("DeleteHauls", [this] { DeleteHauls(); });
    ConnectTaskDialogCommands(*this);
    bind("RemoveActuals", [this] { DeleteActuals(this); });
    bind("RemoveActualHauls", [this] { DeleteActualHauls(this); });
    ConnectCloudCommands();

    // A status date that does not read, or a span that ends before it
    // starts, changes nothing: the typed text stays marked and the status
    // bar says why.
    const auto refusesStatusSpan = [this](DateTimeEdit& edit, const QString& label) {
        const Reading<date::Date> read = edit.ReadDate();
        const date::Date start = m_dateSpanWidget->GetStart();
        const date::Date finish = m_dateSpanWidget->GetFinish();
        QString reason;
        // Text that does not read is reported with its own reason before the span is looked at.
        // The span is compared when both ends are valid, so an open start or finish passes. The
        // comparison asks for start < finish, so a start equal to the finish is refused as well.
        if (!read) {
            reason = read.GetReason();
        } else if (start.IsValid() && finish.IsValid() && !(start < finish)) {
            reason = tr("the status span ends before it starts");
        } else {
            return false;
        }
        if (QLineEdit* line = edit.lineEdit()) {
            line->selectAll();
        }
        // Giving both texts to one arg call fills the places in a single pass, so a percent sign
        // inside the reason stays as it is. The result reads like "Status start: the status span
        // ends before it starts".
        ReportRefusedInput(QStringLiteral("%1: %2").arg(label, reason), &edit);
        return true;
    };
    connect(m_dateSpanWidget, &DateSpanWidget::StartDateChanged, this, [this, refusesStatusSpan] {
        // The check reads both ends from the widget, so a new start can be refused because of the
        // finish beside it. It comes before the transaction, so refused input adds no undo step.
        if (refusesStatusSpan(*m_dateSpanWidget->GetStartEdit(), tr("Status start"))) {
            return;
        }
        if (domain::Project* project = GetProject()) {
            const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
            project->SetStatusStartTime(ToDate(m_dateSpanWidget->GetStartDate()));
            transaction->Commit(tr("Change status start date"));
        }
    });
    connect(m_dateSpanWidget, &DateSpanWidget::FinishDateChanged, this, [this, refusesStatusSpan] {
        if (refusesStatusSpan(*m_dateSpanWidget->GetFinishEdit(), tr("Status finish"))) {
            return;
        }
        if (domain::Project* project = GetProject()) {
            const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
            project->SetStatusFinishTime(ToDate(m_dateSpanWidget->GetFinishDate(), true));
            transaction->Commit(tr("Change status finish date"));
        }
    });
}

void MainWindow::DeleteHauls()
{
    if (!m_activeView || !GetProject()) {
        return;
    }
    // The tasks are collected before the question is asked, so the deletion works on the selection
    // as it was when the command started.
    const domain::TaskSet tasks = domain::GetTasksPresentIn(m_activeView->GetSelection());
    // The position in this list is the case number in the switch below, so both must change
    // together. Matching by position keeps the choice independent of the translation.
    const QStringList kinds {tr("All hauls"), tr("Manual hauls"), tr("Calculated hauls")};
    bool accepted = false;
    const QString kind = QInputDialog::getItem(this, tr("Delete Hauls"), tr("Delete:"), kinds, 0, false, &accepted);
    // On a cancel getItem returns the text of the initial item, so without this test a cancel
    // would count as "All hauls".
    if (!accepted) {
        return;
    }
    using Flag = domain::DeleteHaulsFlag;
    // RECURSIVE is part of every combination, while MANUAL and CALCULATED choose the hauls.
    // "Calculated hauls" is found at position 2 and gives CALCULATED | RECURSIVE. The box is not
    // editable, so the text comes from the list and the default case is not expected.
    domain::DeleteHaulsFlags flags(Flag::RECURSIVE);
    switch (kinds.indexOf(kind)) {
    case 0:
        flags = Flag::MANUAL | Flag::CALCULATED | Flag::RECURSIVE;
        break;
    case 1:
        flags = Flag::MANUAL | Flag::RECURSIVE;
        break;
    case 2:
        flags = Flag::CALCULATED | Flag::RECURSIVE;
        break;
    default:
        break;
    }
    // One transaction around the whole loop makes the deletion for several tasks a single step to
    // undo.
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (domain::Task* task : tasks) {
        domain::DeleteHauls(*task, flags);
    }
    transaction->Commit(tr("Delete hauls"));
}

} // namespace hl::gui
