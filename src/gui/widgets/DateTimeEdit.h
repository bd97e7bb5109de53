#pragma once

// The editors of time values: a date or date-time typed in one fixed format
// with a calendar that drops down from the edit, a time of day, and a
// duration read in a work calendar.

#include "gui/framework/InputReading.h"
#include "gui/framework/ValueTypes.h"
#include "date/Date.h"
#include "date/TimeDuration.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace hl::domain {
class Calendar;
} // namespace hl::domain

namespace hl::gui {

class CalendarWidget;

// An editable combo box without list items whose drop-down is a calendar.
class DateTimeEdit : public QComboBox {
    Q_OBJECT

public:
    // The text in Qt's date-time format.
    explicit DateTimeEdit(const QString& format, QWidget* parent = nullptr);
    // The locale's short date-time format.
    explicit DateTimeEdit(QWidget* parent = nullptr);

    // Completes dates without a time and marks the non-working days of the
    // drop-down; not owned, may be null.
    void SetCalendar(const domain::Calendar* calendar);
    // Whether a bare date stands for a start or a finish.
    void SetDateType(WorkDateItem::Type type);
    // The day the drop-down opens at while the text holds no date.
    void SetDefaultDate(const date::Date& date);
    const QString& GetFormat() const { return m_format; }

    // Not-a-date-time for an empty or unreadable text.
    date::Date GetDate() const;
    // The text as typed: not-a-date-time when empty, refused when it is no
    // date of the plan's horizon.
    Reading<date::Date> ReadDate() const;
    QDate GetQDate() const;
    QDateTime GetQDateTime() const;
    // Emits DateChanged only when the date read back changes.
    void SetDate(const date::Date& date);
    void SetQDate(const QDate& date);
    void SetQDateTime(const QDateTime& dateTime);

    void showPopup() override;
    void hidePopup() override;
    // The drop-down while it is shown.
    CalendarWidget* GetPopup() const;

Q_SIGNALS:
    void DateChanged();
    void DatePicked();

private:
    void Pick(const QDate& day);

    QPointer<CalendarWidget> m_popup;
    const domain::Calendar* m_calendar = nullptr;
    QString m_format;
    WorkDateItem::Type m_dateType = WorkDateItem::None;
    date::Date m_defaultDate;
};

// A date edit in the locale's short date format.
DateTimeEdit* CreateDateEdit(QWidget* parent);

// A time of day, counted from midnight.
class TimeEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TimeEdit(QWidget* parent = nullptr);
    // Not-a-date-time when unreadable.
    date::TimeDuration GetTime() const;
    // Not-a-date-time when empty; refused when it is no time of day.
    Reading<date::TimeDuration> ReadTime() const;
    void SetTime(const date::TimeDuration& time);
};

// A duration typed as numbers with units, days to years being work time of
// the calendar.
class DurationEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DurationEdit(QWidget* parent = nullptr);
    void SetCalendar(const domain::Calendar* calendar);
    date::TimeDuration GetDuration() const;
    // Not-a-date-time when empty; refused when it is no duration.
    Reading<date::TimeDuration> ReadDuration() const;
    void SetDuration(const date::TimeDuration& duration);

private:
    const domain::Calendar* m_calendar = nullptr;
};

} // namespace hl::gui
