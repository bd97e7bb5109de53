#pragma once

// A month calendar that covers the days without work time of a work
// calendar in translucent red and shows each day's work periods in its tool
// tip. Interactive, it marks the range of days the mouse drags over;
// otherwise it highlights its selected date.

#include "date/Date.h"

#include <QCalendarWidget>
#include <QRect>

#include <map>

namespace hl::date {
class Calendar;
} // namespace hl::date

namespace hl::gui {

class CalendarWidget : public QCalendarWidget {
    Q_OBJECT

public:
    CalendarWidget(const date::Calendar* calendar, bool interactive, QWidget* parent = nullptr);

    // The earlier and the later end of the marked range, both included;
    // not-a-date-time while nothing was marked.
    date::Date GetRangeBegin() const;
    date::Date GetRangeEnd() const;

    // The day whose cell lies under the mouse cursor, or not-a-date-time.
    date::Date GetDateAtCursor() const;
    // The day whose cell holds the point of the month view's viewport.
    date::Date GetDateAt(const QPoint& viewportPosition) const;
    // The date, an empty line and the day's work periods, one a line, or
    // "Non-working day".
    static QString MakeDayToolTip(const date::Date& day, const date::Calendar& calendar);

    // The cell of the day as last painted, in the month view's viewport;
    // empty when the day was not painted on the page shown.
    QRect GetDayRect(const date::Date& day) const;
    // The month view's viewport, where the day cells lie.
    QWidget* GetDayViewport() const;

    const date::Calendar* GetCalendar() const { return m_calendar; }

protected:
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool IsWorking(const date::Date& day) const;

    const date::Calendar* m_calendar = nullptr;
    mutable std::map<date::Date, QRect> m_cells;
    bool m_interactive = false;
    bool m_dragging = false;
    QWidget* m_viewport = nullptr;
    date::Date m_anchor;
    date::Date m_current;
};

} // namespace hl::gui
