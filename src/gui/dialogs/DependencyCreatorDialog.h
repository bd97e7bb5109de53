#pragma once

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>


class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;

namespace hl::domain {
class Object;
class Task;
}

namespace hl::gui {

class DurationEdit;
class ObjectComboBox;

// "Dependency Creator": links every task of one group (the tasks of a
// material or of a location) to every task of another, with one type,
// delay and pair of flags, optionally only within one location or over
// overlapping stations. The line under the options tells how many
// dependencies OK will make. Pairs that would close a loop ("Minimum"), and
// pairs already linked by a dependency of the chosen type, are left out.
class DependencyCreatorDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    enum Restriction : int { NoRestriction = 0, SameLocation = 1, OverlappingStations = 2 };

    explicit DependencyCreatorDialog(QWidget* parent);

    void accept() override;

    // Lists the tasks of the chosen material or location, by name.
    void FillTaskList(QListWidget& list, const domain::Object* chosen);
    // Whether the pair gets a dependency under the current options.
    bool CanCreate(const domain::Task& predecessor, const domain::Task& successor) const;
    // Counts the pairs of the two lists that get one.
    void UpdateCount();
    // The number UpdateCount showed last.
    int GetCount() const { return m_count; }

    ObjectComboBox* GetPredecessorBox() const { return m_predecessorBox; }
    ObjectComboBox* GetSuccessorBox() const { return m_successorBox; }
    QListWidget* GetPredecessorList() const { return m_predecessorList; }
    QListWidget* GetSuccessorList() const { return m_successorList; }
    QComboBox* GetTypeBox() const { return m_typeBox; }
    DurationEdit* GetDelayEdit() const { return m_delayEdit; }
    QCheckBox* GetMinimumBox() const { return m_minimumBox; }
    QCheckBox* GetHardBox() const { return m_hardBox; }
    QComboBox* GetRestrictionBox() const { return m_restrictionBox; }
    QLabel* GetCountLabel() const { return m_countLabel; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }

private:
    // CanCreate without the loop check, which the callers make their way.
    bool PassesRules(const domain::Task& predecessor, const domain::Task& successor) const;

    ObjectComboBox* m_predecessorBox = nullptr;
    QListWidget* m_predecessorList = nullptr;
    ObjectComboBox* m_successorBox = nullptr;
    QListWidget* m_successorList = nullptr;
    QComboBox* m_typeBox = nullptr;
    DurationEdit* m_delayEdit = nullptr;
    QCheckBox* m_minimumBox = nullptr;
    QCheckBox* m_hardBox = nullptr;
    QComboBox* m_restrictionBox = nullptr;
    QLabel* m_countLabel = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    int m_count = 0;
};

} // namespace hl::gui
