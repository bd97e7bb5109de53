#pragma once

// "Exception Properties": a recurring exception's name, period, number of
// occurrences, repeat rule and the work time of the days it occurs on.

#include "gui/dialogs/GeneratorDialogBase.h"

#include <QStringList>

#include <array>

class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace hl::date {
class ExceptionGenerator;
} // namespace hl::date

namespace hl::gui {

class WorkTimesWidget;

class ExceptionGeneratorDialog : public GeneratorDialogBase {
    Q_OBJECT

public:
    // An exception generator, owned by the dialog until taken.
    ExceptionGeneratorDialog(std::unique_ptr<date::Generator> generator, QWidget* parent);

    void Update() override;

    void SetDailyRule();
    void SetWeeklyRule();
    void SetMonthlyDayRule();
    void SetMonthlyWeekdayRule();
    void SetYearlyDayRule();
    void SetYearlyWeekdayRule();

    QSpinBox* GetOccurrencesBox() const { return m_occurrences; }
    QRadioButton* GetRuleButton(int repeatType) const { return m_ruleButtons.at(repeatType); }
    QStackedWidget* GetPages() const { return m_pages; }
    WorkTimesWidget* GetWorkTimes() const { return m_workTimes; }

private:
    // A page with the controls named, in this order: "step", "ordinal",
    // "weekdays", "weekday", "day", "month" as the page needs them.
    QWidget* MakeRecurrencePage(const QStringList& controls, const QString& stepLabel);
    // Shows the rule's page and returns it.
    QWidget* ShowPage(int repeatType);
    void ApplyRecurrence();
    void ApplyOccurrences();
    void RunRuleSetter(int repeatType);
    date::ExceptionGenerator& GetException();

    QSpinBox* m_occurrences;
    WorkTimesWidget* m_workTimes;
    std::array<QRadioButton*, 6> m_ruleButtons {};
    QStackedWidget* m_pages;
    bool m_updating = false;
};

} // namespace hl::gui
