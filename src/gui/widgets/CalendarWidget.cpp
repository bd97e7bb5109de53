/*
 * Paints a month page and answers mouse and tool tip questions from what it painted. paintCell
 * records each day's rectangle in m_cells, and GetDateAt, GetDayRect and the tool tip look days up
 * there, so they know only the days painted since the last page change. In interactive mode an
 * event filter on the month view's viewport turns presses and moves into m_anchor and m_current,
 * and the next paint shades the days between them.
 */
#include "gui/widgets/CalendarWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "date/Calendar.h"
#include "date/Exception.h"
#include "date/WorkIterator.h"
#include "domain/Calendar.h"
#include "domain/Project.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>
#include <QTime>
#include <QToolTip>

namespace hl::gui {

namespace {

// The day as a date at 00:00; not-a-date-time outside the time model.
date::Date CalendarDay(const QDate& day)
{
    try {
        return date::Date(day.year(), day.month(), day.day());
    } catch (const std::exception&) {
        return {};
    }
}

QString ShortTime(const date::Date& moment)
{
    const QDateTime time = ToQDateTime(moment);
    return QLocale().toString(time.time(), QLocale::ShortFormat);
}

} // namespace

CalendarWidget::CalendarWidget(const date::Calendar* calendar, bool interactive, QWidget* parent)
    : QCalendarWidget(parent)
    , m_calendar(calendar)
    , m_interactive(interactive)
{
    const domain::Project* project = GetProject();
    // Without a project the week starts on Sunday.
    setFirstDayOfWeek(ToQtDayOfWeek(project ? project->firstDayOfWeek() : date::SUN));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    // The last selectable day is the one before the time model's maximum, in step with paintCell,
    // which draws no day at or past it.
    setDateRange(ToQDate(date::Date::Min()), ToQDate(date::Date::Max()).addDays(-1));
    // Another page puts other days in the same places, so rectangles kept from the old page would
    // make GetDateAt return a wrong day.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { m_cells.clear(); });
    if (m_interactive) {
        // The view is found by the object name Qt gives it. If there is none, m_viewport stays
        // null, the filter is not installed and no range can be marked.
        if (auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
            m_viewport = view->viewport();
            m_viewport->installEventFilter(this);
        }
    }
}

date::Date CalendarWidget::GetRangeBegin() const
{
    if (!m_anchor.IsValid() || !m_current.IsValid()) {
        return {};
    }
    // The anchor stays where the press was, so a drag may run backwards: pressed on the 12th and
    // moved to the 9th, the range is 9 to 12.
    return std::min(m_anchor, m_current);
}

date::Date CalendarWidget::GetRangeEnd() const
{
    if (!m_anchor.IsValid() || !m_current.IsValid()) {
        return {};
    }
    return std::max(m_anchor, m_current);
}

// The widget's own calendar comes first, then the project's null calendar. With neither, every day
// counts as non-working and is painted red.
bool CalendarWidget::IsWorking(const date::Date& day) const
{
    if (m_calendar) {
        return m_calendar->IsWorkDay(day);
    }
    const domain::Project* project = GetProject();
    if (project && project->nullCalendar()) {
        return project->nullCalendar()->IsWorkDay(day);
    }
    return false;
}

void CalendarWidget::paintCell(QPainter* painter, const QRect& rect, const QDate& qdate) const
{
    const date::Date day = CalendarDay(qdate);
    if (!day.IsValid()) {
        return;
    }
    // Recorded before the range check, so a day that is left undrawn can still be found under the
    // mouse. The map is mutable because Qt calls this as a const method.
    m_cells[day] = rect;
    if (day < date::Date::Min() || !(day < date::Date::Max())) {
        return;
    }
    painter->save();
    const bool working = IsWorking(day);
    bool highlighted = false;
    if (m_interactive) {
        const date::Date begin = GetRangeBegin();
        const date::Date end = GetRangeEnd();
        // Both ends are included, so a single click shades one day.
        highlighted = begin.IsValid() && end.IsValid() && !(day < begin) && !(end < day);
    } else {
        highlighted = qdate == selectedDate();
    }
    painter->fillRect(rect, highlighted ? Qt::lightGray : Qt::white);
    if (!working) {
        // Half-transparent and laid over the first fill, so a highlighted day off still differs
        // from a plain one.
        painter->fillRect(rect, QColor(255, 0, 0, 128));
    }
    // The page also shows days of the neighbouring months; these get grey numbers.
    const bool inMonth = qdate.month() == monthShown() && qdate.year() == yearShown();
    painter->setPen(inMonth ? Qt::black : Qt::lightGray);
    painter->drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(qdate.day()));
    if (qdate == QDate::currentDate()) {
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height, so it is shrunk to stay inside the cell.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

date::Date CalendarWidget::GetDateAt(const QPoint& viewportPosition) const
{
    for (const auto& [day, rect] : m_cells) {
        if (rect.contains(viewportPosition)) {
            return day;
        }
    }
    return {};
}

QRect CalendarWidget::GetDayRect(const date::Date& day) const
{
    const auto found = m_cells.find(day);
    return found != m_cells.end() ? found->second : QRect();
}

QWidget* CalendarWidget::GetDayViewport() const
{
    const auto* view = findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    return view ? view->viewport() : nullptr;
}

date::Date CalendarWidget::GetDateAtCursor() const
{
    QPoint position = QCursor::pos();
    if (const auto* bar = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        // The cells are measured from the viewport's top, which lies below the navigation bar,
        // while mapFromGlobal measures from the widget's top. Taking off the bar's height brings
        // the two together.
        position.ry() -= bar->height();
    }
    return GetDateAt(mapFromGlobal(position));
}

bool CalendarWidget::event(QEvent* event)
{
    // Only a calendar given to the widget yields a tip; days coloured by the project's null
    // calendar fall through to the base class.
    if (m_calendar && event->type() == QEvent::ToolTip) {
        const date::Date day = GetDateAtCursor();
        if (day.IsValid()) {
            QToolTip::showText(QCursor::pos(), MakeDayToolTip(day, *m_calendar).trimmed(), this);
            return true;
        }
    }
    return QCalendarWidget::event(event);
}

bool CalendarWidget::eventFilter(QObject* object, QEvent* event)
{
    const QEvent::Type type = event->type();
    // These events end here, so the base calendar's own selection by mouse does not run in
    // interactive mode.
    if (m_interactive && object == m_viewport
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)) {
        const date::Date day = GetDateAt(static_cast<QMouseEvent*>(event)->pos());
        if (!day.IsValid()) {
            return true;
        }
        if (type == QEvent::MouseButtonPress) {
            // A press drops the earlier range and starts one of a single day; moves then shift
            // only m_current.
            m_anchor = day;
            m_current = day;
            m_dragging = true;
        } else if (type == QEvent::MouseMove) {
            if (m_dragging) {
                m_current = day;
            }
        } else {
            m_dragging = false;
        }
        m_viewport->update();
        return true;
    }
    return QCalendarWidget::eventFilter(object, event);
}

QString CalendarWidget::MakeDayToolTip(const date::Date& day, const date::Calendar& calendar)
{
    QString text = ToString(day, QLocale().dateFormat(QLocale::ShortFormat)) + QStringLiteral("\n\n");
    if (!calendar.IsWorkDay(day)) {
        return text + QCoreApplication::translate("hl::gui::CalendarWidget", "Non-working day");
    }
    const QDate qday = ToQDate(day);
    try {
        // The iterator steps from one change between work and rest to the next. Each round first
        // skips to the start of work if needed, then reads a start and an end, so 8 to 12 and 13
        // to 17 give two lines.
        date::WorkIterator it(day, calendar);
        while (true) {
            if (!it.IsAtWork()) {
                if (it.IsMax()) {
                    break;
                }
                ++it;
                if (it.IsMax()) {
                    break;
                }
            }
            const date::Date begin = *it;
            // The next work starts on a later day, so this day's list is complete.
            if (ToQDate(begin) != qday) {
                break;
            }
            text += ShortTime(begin);
            ++it;
            const date::Date end = *it;
            if (it.IsMax()) {
                text += QStringLiteral("-") + ShortTime(day.GetNextDayStart()) + QStringLiteral("\n");
                break;
            }
            // Work running past the day is cut at midnight: a shift from 22:00 to 06:00 is listed
            // as 22:00 to 00:00, and the list ends there.
            text += QStringLiteral("-") + (ToQDate(end) == qday ? ShortTime(end) : ShortTime(day.GetDayStart()))
                + QStringLiteral("\n");
            if (ToQDate(end) != qday) {
                break;
            }
        }
    } catch (const date::Exception&) {
        // The end of the time model ends the list.
    }
    return text;
}

} // namespace hl::gui
