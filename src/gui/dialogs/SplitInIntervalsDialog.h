#pragma once

#include "gui/framework/KernelDialogBase.h"

#include "domain/TaskStatus.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <vector>

class QDialogButtonBox;
class QRadioButton;
class QSpinBox;

namespace hl::gui {

class ViewFreeze;

// "Split Tasks in Intervals": cuts each task at a grid of stations counted
// from station 0, or into pieces of a fixed quantity when all the tasks'
// materials share one unit. All the cuts are one undo step. A split that
// would make more pieces than the limit is refused; a large one runs under
// a progress dialog whose Cancel undoes it.
class SplitInIntervalsDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    // More pieces than this are refused.
    static constexpr double MaximumPieces = 100000;
    // More pieces than this are made under a progress dialog.
    static constexpr double ProgressPieces = 1000;

    // The set must not be empty: the first task's material gives the unit.
    SplitInIntervalsDialog(const domain::TaskSet& tasks, QWidget* parent);
    ~SplitInIntervalsDialog() override;

    void accept() override;

    // About how many pieces the chosen split makes of all the tasks.
    double EstimatePieces() const;

    QRadioButton* GetStationsButton() const { return m_stationsButton; }
    QRadioButton* GetQuantitiesButton() const { return m_quantitiesButton; }
    QSpinBox* GetIntervalBox() const { return m_intervalBox; }
    QSpinBox* GetQuantityBox() const { return m_quantityBox; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }

private:
    // Splits the tasks at multiples of the length or into pieces of the
    // amount; with a cancel flag, throws a user cancel between tasks once it
    // is set. Touches no widget: it may run on a worker thread.
    void Split(bool stations, double value, const std::atomic<bool>* cancelled);

    std::vector<domain::Task*> m_tasks;
    QRadioButton* m_stationsButton = nullptr;
    QSpinBox* m_intervalBox = nullptr;
    QRadioButton* m_quantitiesButton = nullptr;
    QSpinBox* m_quantityBox = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    // While a worker splits and until the dialog's transaction ends.
    std::unique_ptr<ViewFreeze> m_viewFreeze;
};

} // namespace hl::gui
