/*
 * Keeps each time value as the text of its edit: getters parse that text at every call and setters
 * format into it, so there is no stored value to fall out of step. In the date edit, typed text
 * and calendar clicks join the setters in reporting through DateChanged, and the drop-down
 * calendar is made anew each time it opens.
 */
#include "gui/widgets/DateTimeEdit.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/CalendarWidget.h"
#include "date/Exception.h"
#include "domain/Calendar.h"

#include <QLocale>

namespace hl::gui {

DateTimeEdit::DateTimeEdit(const QString& format, QWidget* parent)
    : QComboBox(parent)
    , m_format(format)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(ToString(date::Date::Max(), m_format).size());
    // Return and a later loss of focus can both end the same edit; clearing the modified flag
    // makes typed text report once. Text set by code leaves the flag clear and is not reported
    // here.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (lineEdit()->isModified()) {
            lineEdit()->setModified(false);
            Q_EMIT DateChanged();
        }
    });
}

DateTimeEdit::DateTimeEdit(QWidget* parent)
    : DateTimeEdit(QLocale().dateTimeFormat(QLocale::ShortFormat), parent)
{
}

DateTimeEdit* CreateDateEdit(QWidget* parent)
{
    return new DateTimeEdit(QLocale().dateFormat(QLocale::ShortFormat), parent);
}

void DateTimeEdit::SetCalendar(const domain::Calendar* calendar)
{
    // No signal is sent, though a bare date in the text may now be completed to another time.
    m_calendar = calendar;
}

void DateTimeEdit::SetDateType(WorkDateItem::Type type)
{
    m_dateType = type;
}

void DateTimeEdit::SetDefaultDate(const date::Date& date)
{
    m_defaultDate = date;
}

Reading<date::Date> DateTimeEdit::ReadDate() const
{
    // Qualified because the member's own name hides the free function.
    return hl::gui::ReadDate(currentText(), m_dateType, m_calendar, m_format);
}

date::Date DateTimeEdit::GetDate() const
{
    try {
        const date::Date date = ToDate(currentText(), m_dateType, m_calendar, m_format);
        // Dates before or after the time model are no dates.
        if (date.IsValid() && (date < date::Date::Min() || date::Date::Max() < date)) {
            return {};
        }
        return date;
    } catch (const date::Exception&) {
        return {};
    }
}

QDate DateTimeEdit::GetQDate() const
{
    return ToQDate(GetDate(), false);
}

QDateTime DateTimeEdit::GetQDateTime() const
{
    return ToQDateTime(GetDate(), false);
}

void DateTimeEdit::SetDate(const date::Date& date)
{
    // The text keeps only what the format shows: with a date-only format a time of 14:30 is
    // dropped, and reading back supplies one from the date type and calendar. The change test
    // below therefore compares two dates read from the text, not the argument.
    const QString text = ToString(date, m_format, false);
    if (text == currentText()) {
        return;
    }
    const date::Date before = GetDate();
    setEditText(text);
    if (!(GetDate() == before)) {
        Q_EMIT DateChanged();
    }
}

void DateTimeEdit::SetQDate(const QDate& date)
{
    SetDate(ToDate(date, false));
}

void DateTimeEdit::SetQDateTime(const QDateTime& dateTime)
{
    SetDate(ToDate(dateTime));
}

void DateTimeEdit::showPopup()
{
    // Without list items the base call opens no list of its own.
    QComboBox::showPopup();
    date::Date shown = GetDate();
    if (!shown.IsValid()) {
        shown = m_defaultDate.IsValid() ? m_defaultDate : date::Date::Now();
    }
    auto* popup = new CalendarWidget(m_calendar, false, this);
    popup->setSelectedDate(ToQDate(shown, false));
    connect(popup, &QCalendarWidget::clicked, this, &DateTimeEdit::Pick);
    m_popup = popup;
    ShowDropDown(*this, *popup);
}

void DateTimeEdit::hidePopup()
{
    QComboBox::hidePopup();
    m_popup = nullptr;
}

void DateTimeEdit::Pick(const QDate& day)
{
    // A click gives only a day, so the time comes from the date type and calendar. DateChanged
    // goes out first, if the date differs; DatePicked follows even when the day shown is picked
    // again.
    SetDate(MakeDefaultTime(ToDate(day, false), m_dateType, m_calendar));
    if (m_popup) {
        m_popup->close();
    }
    m_popup = nullptr;
    Q_EMIT DatePicked();
}

TimeEdit::TimeEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

date::TimeDuration TimeEdit::GetTime() const
{
    return ToTimeOfDay(text());
}

Reading<date::TimeDuration> TimeEdit::ReadTime() const
{
    return ReadTimeOfDay(text());
}

void TimeEdit::SetTime(const date::TimeDuration& time)
{
    setText(ToString(ToQTime(time), QString()));
}

DurationEdit::DurationEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void DurationEdit::SetCalendar(const domain::Calendar* calendar)
{
    // The text stays and is read in the new calendar from now on: two days are 16 hours at 8 hours
    // a day, but 20 at 10. Set the calendar before calling SetDuration.
    m_calendar = calendar;
}

date::TimeDuration DurationEdit::GetDuration() const
{
    return ToDuration(text(), m_calendar);
}

Reading<date::TimeDuration> DurationEdit::ReadDuration() const
{
    return hl::gui::ReadDuration(text(), m_calendar);
}

void DurationEdit::SetDuration(const date::TimeDuration& duration)
{
    setText(ToString(duration, m_calendar));
}

} // namespace hl::gui

namespace hl::gui {

CalendarWidget* DateTimeEdit::GetPopup() const
{
    return m_popup.data();
}

} // namespace hl::gui
