#pragma once

#include "gui/framework/KernelDialogBase.h"
#include "gui/framework/ObjectSet.h"

#include "domain/TaskStatus.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QRadioButton;

namespace hl::domain {
class Baseline;
}

namespace hl::gui {

class ObjectComboBox;

// "Update Baseline": stores the current start and finish of all tasks, of
// the tasks the baseline already holds, or of the selected tasks (then
// optionally dropping every other task from it) as one undo step. Opens on
// the last selected baseline, else the project's, else a new one that
// Cancel removes again.
class UpdateBaselineDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    UpdateBaselineDialog(const ObjectSet& selection, QWidget* parent);

    void Update() override;
    void accept() override;

    ObjectComboBox* GetBaselineBox() const { return m_baselineBox; }
    QRadioButton* GetAllTasksButton() const { return m_allTasks; }
    QRadioButton* GetExistingTasksButton() const { return m_existingTasks; }
    QRadioButton* GetSelectedTasksButton() const { return m_onlySelected; }
    QCheckBox* GetRemoveOthersBox() const { return m_removeOthers; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }

private:
    domain::Baseline& GetChosenBaseline() const;

    // The tasks among the selected objects.
    domain::TaskSet m_selectedTasks;
    ObjectComboBox* m_baselineBox = nullptr;
    QRadioButton* m_allTasks = nullptr;
    QRadioButton* m_existingTasks = nullptr;
    QRadioButton* m_onlySelected = nullptr;
    QCheckBox* m_removeOthers = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace hl::gui
