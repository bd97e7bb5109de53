#pragma once

// "Work Week Properties": a work week's name, first and last day, and the
// work time of each week day; several days are edited together.

#include "gui/dialogs/GeneratorDialogBase.h"

class QListWidget;

namespace hl::gui {

class WorkTimesWidget;

class WorkWeekGeneratorDialog : public GeneratorDialogBase {
    Q_OBJECT

public:
    // A work week generator, owned by the dialog until taken.
    WorkWeekGeneratorDialog(std::unique_ptr<date::Generator> generator, QWidget* parent);

    QListWidget* GetDayList() const { return m_days; }
    WorkTimesWidget* GetWorkTimes() const { return m_workTimes; }

private:
    void OnDaySelectionChanged();

    QListWidget* m_days;
    WorkTimesWidget* m_workTimes;
};

} // namespace hl::gui
