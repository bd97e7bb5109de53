#pragma once

// The "Work times" of a work calendar: its generators in the order they
// apply, a month preview of the work days, the generators added, edited,
// moved and removed each as one step, and the hours of a work day, week,
// month and year, shown, edited and calculated from the first work week.

#include <QWidget>

#include <array>

class QPushButton;

namespace hl::date {
class Generator;
} // namespace hl::date

namespace hl::domain {
class Calendar;
} // namespace hl::domain

namespace hl::gui {

class CalendarWidget;
class GeneratorsTableWidget;
class NumberEdit;

class CalendarGeneratorsWidget : public QWidget {
    Q_OBJECT

public:
    // The calendar is not owned.
    CalendarGeneratorsWidget(domain::Calendar* calendar, QWidget* parent);

    // Refills the table on the next turn and the hours at once.
    void Update();

    void AddWorkWeek();
    void AddException();
    void EditGenerator();
    void MoveUp();
    void MoveDown();
    void Remove();
    void Calculate();

    GeneratorsTableWidget* GetTable() const { return m_table; }
    CalendarWidget* GetPreview() const { return m_preview; }
    // Day, week, month and year.
    NumberEdit* GetHoursEdit(int period) const { return m_hours.at(period); }

private:
    // Gives the generator a name and the marked days, or this week, and
    // adds it when its dialog is accepted.
    template <class Dialog>
    void AddGenerator(std::unique_ptr<date::Generator> generator, const QString& name, const QString& description);
    void Move(int offset, const QString& description);
    void ApplyHours(int period);

    domain::Calendar* m_calendar;
    GeneratorsTableWidget* m_table;
    CalendarWidget* m_preview;
    std::array<NumberEdit*, 4> m_hours {};
};

} // namespace hl::gui
