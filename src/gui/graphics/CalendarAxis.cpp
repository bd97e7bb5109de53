/*
 * Maps dates to positions on a scene axis that runs from 0 to 1, and draws the header rows, grid
 * lines and coloured spans of a calendar from that mapping. Update reads the view settings and
 * project dates, then UpdateLayout measures which intervals have room for their labels and settles
 * m_upper, m_middle and m_lower. Paint draws those rows and records their strips, which
 * UpdateHover uses to find the interval under the mouse. A drag across the rows changes
 * m_statusStart and m_statusFinish, DrawSceneBackground previews them, and the release writes them
 * to the project. Rows, layout and scene background all need a range from GetVisibleDates and are
 * skipped without one.
 */
#include "gui/graphics/CalendarAxis.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/PixelLine.h"
#include "gui/framework/TimeInterval.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/SceneWidget.h"

#include "date/Calendar.h"
#include "domain/Calendar.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Exception.h"

#include <QLine>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <utility>

namespace hl::gui {

namespace {

using Row = presentation::CalendarAxisInterval;

// Intervals for two automatic rows: coarser goes to the first automatic row in the order upper,
// middle, lower, and finer to the other.
struct CalendarPair {
    Row coarser;
    Row finer;
};

struct CalendarTriple {
    Row upper;
    Row middle;
    Row lower;
};

// UpdateLayout takes the first pair whose two intervals both fit, so the order is a priority: an
// entry placed too early hides later ones that fit as well. If hour labels have no room but
// WeekMonthYear and Weekday do, the second entry wins.
const CalendarPair kCalendarPairs[] = {
    {Row::DayMonthYear, Row::Hour},
    {Row::WeekMonthYear, Row::Weekday},
    {Row::WeekMonthYear, Row::WeekdayNarrow},
    {Row::MonthYear, Row::Day},
    {Row::MonthYear, Row::Week},
    {Row::QuarterYear, Row::Month},
    {Row::QuarterYear, Row::MonthNarrow},
    {Row::HalfYear, Row::Month},
    {Row::HalfYear, Row::MonthNarrow},
    {Row::Year, Row::Month},
    {Row::Year, Row::MonthNarrow},
    {Row::Year, Row::Quarter},
    {Row::Year, Row::Half},
    {Row::Decade, Row::Year},
};

// Searched like kCalendarPairs, but only when all three rows are automatic; one interval without
// room rules out its whole entry.
const CalendarTriple kCalendarTriples[] = {
    {Row::MonthYear, Row::Day, Row::Hour},
    {Row::MonthYear, Row::Week, Row::Weekday},
    {Row::MonthYear, Row::Week, Row::WeekdayNarrow},
    {Row::Year, Row::Month, Row::Day},
    {Row::Year, Row::Month, Row::Week},
    {Row::Year, Row::Quarter, Row::Month},
    {Row::Year, Row::Half, Row::Month},
    {Row::Year, Row::Quarter, Row::MonthNarrow},
    {Row::Year, Row::Half, Row::MonthNarrow},
    {Row::Decade, Row::Year, Row::Month},
    {Row::Decade, Row::Year, Row::MonthNarrow},
    {Row::Decade, Row::Year, Row::Quarter},
    {Row::Decade, Row::Year, Row::Half},
};

// Weeks start on Sunday while there is no project to ask.
date::WeekDay GetAxisFirstDayOfWeek()
{
    const domain::Project* project = GetProject();
    return project ? project->firstDayOfWeek() : date::SUN;
}

// For rows that must have an interval object. AddIntervalLines calls GetTimeInterval itself
// instead, as it accepts null and then adds no lines.
const TimeInterval& GetRowInterval(Row row)
{
    const TimeInterval* interval = GetTimeInterval(row);
    HL_ASSERT(interval);
    return *interval;
}

} // namespace

CalendarAxis::CalendarAxis(GraphicalView* view)
    : Axis(view)
{
    Update();
}

// The whole range from Date::Min to Date::Max maps to 0 to 1, so a position does not depend on the
// project or the zoom; GetViewStart and GetViewEnd tell which part is visible.
double CalendarAxis::MapToScene(const date::Date& date) const
{
    HL_ASSERT(date.IsValid());
    return date::MapDateToValue(date, date::Date::Min(), date::Date::Max(), 0.0, 1.0);
}

double CalendarAxis::MapToScene(const QVariant& value) const
{
    return MapToScene(ToDate(value.toDateTime()));
}

// Clamps first, unlike MapFromScene, so that a view or mouse position beyond the ends still yields
// a date: 1.2 gives Date::Max and -0.1 gives Date::Min.
date::Date CalendarAxis::DateAt(double coordinate) const
{
    return date::MapValueToDate(std::clamp(coordinate, 0.0, 1.0), 0.0, 1.0, date::Date::Min(), date::Date::Max());
}

QVariant CalendarAxis::MapFromScene(double coordinate) const
{
    return ToQDateTime(date::MapValueToDate(coordinate, 0.0, 1.0, date::Date::Min(), date::Date::Max()));
}

// The scene length of 24 hours, taken at the project start or, without a valid one, at 1 January
// 2000.
double CalendarAxis::GetMinimumSize() const
{
    const date::Date start = m_projectStart.IsValid() ? m_projectStart : date::Date(2000, 1, 1);
    return MapToScene(start + date::TimeDuration::FromHours(24.0)) - MapToScene(start);
}

// Rows, grid lines and spans all round through here, so the same date lands on the same pixel in
// each of them.
int CalendarAxis::DateToPixel(const date::Date& date) const
{
    return qRound(SceneToPixel(MapToScene(date)));
}

// Gives a range only where start lies before end. A view wholly outside the axis, say 1.1 to 1.3,
// has both ends clamped to Date::Max by DateAt and so counts as empty.
std::optional<CalendarAxis::VisibleDates> CalendarAxis::GetVisibleDates() const
{
    const double start = GetViewStart();
    const double end = GetViewEnd();
    // Checked before DateAt, because std::clamp lets a NaN through.
    if (!std::isfinite(start) || !std::isfinite(end)) {
        return std::nullopt;
    }
    VisibleDates dates {DateAt(start), DateAt(end)};
    if (!dates.start.IsValid() || !dates.end.IsValid() || !(dates.start < dates.end)) {
        return std::nullopt;
    }
    return dates;
}

// Brings all state taken from the settings and the project up to date, and ends any moving task
// colours. The rows are laid out last, since UpdateLayout reads the configured intervals set here.
void CalendarAxis::Update()
{
    const serialization::StateObject* settings = GetView()->GetViewSettings();
    m_calendar = nullptr;
    m_configuredUpper = m_configuredMiddle = m_configuredLower = Interval::Automatic;
    if (settings) {
        // Objects come as state objects, enumerations as their numbers.
        m_calendar = dynamic_cast<const date::Calendar*>(
            settings->GetProperty<serialization::StateObject*>("calendar", nullptr));
        // A stored number outside the enumeration, such as -1 or Interval::Max itself, becomes
        // Automatic, so that the later cast yields a usable row.
        const auto readRow = [settings](const char* name) {
            const auto automatic = static_cast<std::int32_t>(Interval::Automatic);
            const std::int32_t value = settings->GetProperty<std::int32_t>(name, automatic);
            return value >= 0 && value < static_cast<std::int32_t>(Interval::Max) ? static_cast<Interval>(value)
                                                                                  : Interval::Automatic;
        };
        m_configuredUpper = readRow("calendarAxisTopInterval");
        m_configuredMiddle = readRow("calendarAxisMidInterval");
        m_configuredLower = readRow("calendarAxisBottomInterval");
    }
    const domain::Project* project = GetProject();
    m_projectStart = project ? project->startTime() : date::Date();
    m_projectFinish = project ? project->finishTime() : date::Date();
    ReloadStatusDates();
    ClearMovingTask();
    // Each comparison adds 0 or 1, so three rows make the axis 60 pixels thick. Automatic rows
    // count too, even if UpdateLayout then finds no interval for them; DrawRows shares the space
    // among the rows that remain.
    const int rows = (m_configuredUpper != Interval::None) + (m_configuredMiddle != Interval::None)
        + (m_configuredLower != Interval::None);
    // Lifts the limits of an earlier call first. Otherwise an axis that changed its orientation
    // would keep the old fixed width beside the new fixed height.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (IsHorizontal()) {
        setFixedHeight(20 * rows);
    } else {
        setFixedWidth(20 * rows);
    }
    UpdateLayout();
    update();
}

// Puts the project's values back over whatever a drag left in the two dates; a plain click relies
// on this in mouseReleaseEvent.
void CalendarAxis::ReloadStatusDates()
{
    const domain::Project* project = GetProject();
    m_statusStart = project ? project->statusStartTime() : date::Date();
    m_statusFinish = project ? project->statusFinishTime() : date::Date();
}

// Sets the limits of the black, yellow and red spans for a task being moved, with the project's
// dates in place of missing ones. A valid m_blackEnd is also the sign that a task is moving:
// DrawSceneBackground then shows these spans instead of the status period. Repainting is left to
// the caller.
void CalendarAxis::SetMovingTask(const domain::Task& task)
{
    const date::Date earliestFreeStart = task.GetProperty<date::Date>("earliestFreeStart", date::Date());
    const date::Date lateFinish = task.GetProperty<date::Date>("lateFinish", date::Date());
    const date::Date latestFreeFinish = task.GetProperty<date::Date>("latestFreeFinish", date::Date());
    m_blackEnd = earliestFreeStart.IsValid() ? earliestFreeStart : m_projectStart;
    m_redBegin = lateFinish.IsValid() ? lateFinish : m_projectFinish;
    m_yellowBegin = latestFreeFinish.IsValid() ? latestFreeFinish : m_redBegin;
    // Keeps black and yellow from overlapping: with an earliest free start on the 10th and a
    // latest free finish on the 8th, black ends on the 8th as well.
    if (m_yellowBegin < m_blackEnd) {
        m_blackEnd = m_yellowBegin;
    }
}

void CalendarAxis::ClearMovingTask()
{
    m_blackEnd = m_yellowBegin = m_redBegin = date::Date();
}

// Compares by enumeration value, wherever the row stands; Interval::Max serves as the mark for no
// row found, which gives Day.
CalendarAxis::Interval CalendarAxis::GetFinestInterval() const
{
    Interval finest = Interval::Max;
    for (Interval row : {m_upper, m_middle, m_lower}) {
        if (row != Interval::None && row < finest) {
            finest = row;
        }
    }
    return finest == Interval::Max ? Interval::Day : finest;
}

// Goes by position rather than by value: the lowest row that has an interval object decides, and
// Day stands in when none has one. The holiday shading uses this unit.
date::Interval CalendarAxis::GetFinestDateInterval() const
{
    for (Interval row : {m_lower, m_middle, m_upper}) {
        if (row != Interval::None && GetTimeInterval(row)) {
            return GetTimeInterval(row)->GetUnit();
        }
    }
    return date::Interval::Day;
}

// Works in two modes. Without a painter it only measures, ignoring rect, and returns false at the
// first label that does not fit its cell. With a painter it draws lines and labels, adds to
// m_labelRects and returns true, leaving out labels that would collide. Both modes walk the
// interval from the boundary at or before the visible start.
bool CalendarAxis::DrawRow(
    const TimeInterval& interval, QPainter* painter, const QRect& rect, const VisibleDates& dates) const
{
    const int b = DateToPixel(dates.start);
    const int e = DateToPixel(dates.end);
    const QFontMetrics metrics(font());
    // Spare room around a label, a third of the point size: 3 pixels at 9 points. A font sized in
    // pixels reports -1 points, which rounds to 0 here.
    const int extra = qRound(font().pointSizeF() / 3.0);
    const date::TimeDuration second = date::TimeDuration::FromSeconds(1);
    const bool horizontal = IsHorizontal();
    date::Date boundary = interval.RoundDown(dates.start);
    // Labels wider than their cells are thinned: a label is written only
    // where it keeps clear of the one written before it in this row.
    std::optional<std::pair<int, int>> lastLabel;
    while (boundary < dates.end) {
        // The added second steps off the current boundary, as rounding up a date that already lies
        // on one could return the same date and the loop would not advance.
        date::Date next = interval.RoundUp(boundary + second);
        const int f = DateToPixel(boundary);
        int l = DateToPixel(next);
        if (!painter) {
            const QString label = interval.GetString(boundary);
            // With 3 spare pixels, a label 40 pixels wide needs a cell of at least 43; one
            // narrower cell rejects the interval for the whole visible range.
            if (l - f < metrics.boundingRect(label).width() + extra) {
                return false;
            }
            boundary = next;
            continue;
        }
        painter->setPen(palette().color(QPalette::Mid));
        if (horizontal) {
            DrawPixelLine(*painter, f, rect.top(), f, rect.bottom());
        } else {
            DrawPixelLine(*painter, rect.left(), f, rect.right(), f);
        }
        if (l - f >= 1) {
            const QString label = interval.GetString(boundary);
            const int length = metrics.horizontalAdvance(label);
            const int centre = (f + l) / 2;
            // The room the label takes along the axis, which may exceed its cell. For 30-pixel
            // cells from 100, 40-pixel labels and 3 spare pixels, the spans are 94 to 136, 124 to
            // 166 and 154 to 196: the second overlaps the first and is dropped, the third is
            // written.
            const std::pair<int, int> span(centre - length / 2 - extra / 2, centre - length / 2 + length + extra / 2);
            if (!lastLabel || span.first > lastLabel->second || span.second < lastLabel->first) {
                lastLabel = span;
                painter->setPen(palette().color(QPalette::ButtonText));
                if (horizontal) {
                    painter->drawText(QRect(f, rect.top(), l - f, rect.height()), Qt::AlignCenter, label);
                    m_labelRects.emplace_back(centre - length / 2, rect.top(), length, rect.height());
                } else {
                    // Turned a quarter to the left about the cell's far end, so that text on a
                    // vertical axis reads upwards and the cell's length becomes the text's width.
                    // The saved state keeps the turn from the next cell.
                    painter->save();
                    painter->translate(rect.left(), l);
                    painter->rotate(-90.0);
                    painter->drawText(QRect(0, 0, l - f, rect.width()), Qt::AlignCenter, label);
                    painter->restore();
                    m_labelRects.emplace_back(rect.left(), centre - length / 2, rect.width(), length);
                }
            }
        } else {
            // Intervals narrower than a pixel share their pixel: the walk
            // goes on from the interval at the next pixel, so that a fine
            // row over a long range costs one step per pixel.
            const date::Date atNextPixel = DateAt(PixelToScene(f + 1));
            if (boundary < atNextPixel) {
                // The maximum keeps the walk from going back: rounding down the date at the next
                // pixel may give a boundary before next, or even the current one.
                next = std::max(next, interval.RoundDown(atNextPixel));
            }
        }
        boundary = next;
    }
    if (painter) {
        painter->setPen(palette().color(QPalette::Mid));
        if (horizontal) {
            DrawPixelLine(*painter, b, rect.bottom(), e, rect.bottom());
            DrawPixelLine(*painter, e, rect.top(), e, rect.bottom());
        } else {
            DrawPixelLine(*painter, rect.right(), b, rect.right(), e);
            DrawPixelLine(*painter, rect.left(), e, rect.right(), e);
        }
    }
    return true;
}

// Indexed by the enumeration value, so every value from Hour to Decade must stay below 21. Entries
// outside that range remain false.
std::array<bool, 21> CalendarAxis::MeasureIntervals(const VisibleDates& dates) const
{
    std::array<bool, 21> fits {};
    for (int value = static_cast<int>(Interval::Hour); value <= static_cast<int>(Interval::Decade); ++value) {
        try {
            fits[static_cast<std::size_t>(value)] =
                DrawRow(GetRowInterval(static_cast<Interval>(value)), nullptr, rect(), dates);
        } catch (const std::exception&) {
            // An interval that throws while being measured counts as one that does not fit, and
            // the layout goes on with the others.
            fits[static_cast<std::size_t>(value)] = false;
        }
    }
    return fits;
}

// Replaces the automatic rows by intervals that fit; configured rows are taken as they are,
// without a check for room. With no visible range the rows of the last layout stay.
void CalendarAxis::UpdateLayout()
{
    const std::optional<VisibleDates> dates = GetVisibleDates();
    if (!dates) {
        return;
    }
    const std::array<bool, 21> fits = MeasureIntervals(*dates);
    const auto fit = [&fits](Interval row) { return fits[static_cast<std::size_t>(row)]; };
    std::array<Interval, 3> rows {m_configuredUpper, m_configuredMiddle, m_configuredLower};
    // Points into the local rows array, so the choices below reach the members only through the
    // assignments at the end.
    std::vector<Interval*> automatic;
    for (Interval& row : rows) {
        if (row == Interval::Automatic) {
            automatic.push_back(&row);
        }
    }
    // A single automatic row takes the lowest enumeration value that fits, without regard to the
    // configured rows. If none fits it stays Automatic and becomes None below.
    if (automatic.size() == 1) {
        for (int value = static_cast<int>(Interval::Hour); value <= static_cast<int>(Interval::Decade); ++value) {
            if (fit(static_cast<Interval>(value))) {
                *automatic[0] = static_cast<Interval>(value);
                break;
            }
        }
    } else if (automatic.size() == 2) {
        *automatic[0] = Interval::Decade;
        *automatic[1] = Interval::Year;
        for (const CalendarPair& pair : kCalendarPairs) {
            if (fit(pair.coarser) && fit(pair.finer)) {
                *automatic[0] = pair.coarser;
                *automatic[1] = pair.finer;
                break;
            }
        }
    } else if (automatic.size() == 3) {
        *automatic[0] = Interval::Decade;
        *automatic[1] = Interval::Year;
        *automatic[2] = Interval::Half;
        for (const CalendarTriple& triple : kCalendarTriples) {
            if (fit(triple.upper) && fit(triple.middle) && fit(triple.lower)) {
                *automatic[0] = triple.upper;
                *automatic[1] = triple.middle;
                *automatic[2] = triple.lower;
                break;
            }
        }
    }
    // No row leaves here as Automatic, so the drawing and hover code has only None to skip.
    for (Interval& row : rows) {
        if (row == Interval::Automatic) {
            row = Interval::None;
        }
    }
    m_upper = rows[0];
    m_middle = rows[1];
    m_lower = rows[2];
}

// Splits rect evenly among the rows that are not None and forgets the strips and labels of the
// last paint. The integer division can leave a rest: 50 pixels for three rows give 16 each and 2
// unused.
void CalendarAxis::DrawRows(QPainter& painter, const QRect& rect, const VisibleDates& dates)
{
    m_firstRowRect = m_secondRowRect = m_thirdRowRect = QRect();
    m_labelRects.clear();
    std::vector<Interval> shown;
    for (Interval row : {m_upper, m_middle, m_lower}) {
        if (row != Interval::None) {
            shown.push_back(row);
        }
    }
    if (shown.empty()) {
        return;
    }
    const int count = static_cast<int>(shown.size());
    // Strips go by place among the shown rows, not by name: with the middle row None, the lower
    // row's strip is m_secondRowRect. UpdateHover skips None rows in the same order and must stay
    // in step with this.
    QRect* rowRects[] = {&m_firstRowRect, &m_secondRowRect, &m_thirdRowRect};
    for (int index = 0; index < count; ++index) {
        QRect strip;
        if (IsHorizontal()) {
            const int size = rect.height() / count;
            strip = QRect(rect.left(), rect.top() + index * size, rect.width(), size);
        } else {
            const int size = rect.width() / count;
            strip = QRect(rect.left() + index * size, rect.top(), size, rect.height());
        }
        *rowRects[index] = strip;
        DrawRow(GetRowInterval(shown[static_cast<std::size_t>(index)]), &painter, strip, dates);
    }
}

void CalendarAxis::Paint(QPainter& painter, const QRect& rect)
{
    // DrawRow takes cell lengths as the later pixel minus the earlier one, which would be negative
    // on a reversed axis.
    HL_ASSERT(!IsReversed());
    // The highlight goes first so that the lines and labels of the rows are drawn over it.
    if (m_hoverStart.IsValid() && m_hoverFinish.IsValid()) {
        const int from = DateToPixel(m_hoverStart);
        const int to = DateToPixel(m_hoverFinish);
        const QColor color = MakeHighlightColor(palette(), 0.2);
        if (IsHorizontal()) {
            painter.fillRect(QRect(QPoint(from, rect.top()), QPoint(to, rect.bottom())), color);
        } else {
            painter.fillRect(QRect(QPoint(rect.left(), from), QPoint(rect.right(), to)), color);
        }
    }
    if (const std::optional<VisibleDates> dates = GetVisibleDates()) {
        DrawRows(painter, rect, *dates);
    }
}

// Fills the pixels from one date up to, but not including, that of the other, in either order. A
// QRect made from two points includes both, hence the - 1: dates at 100 and 110 fill 100 to 109,
// so translucent spans that meet do not darken a shared pixel. Dates on the same pixel fill
// nothing.
void CalendarAxis::FillSpan(
    QPainter& painter, const QRect& rect, const date::Date& from, const date::Date& to, const QColor& color) const
{
    const int a = DateToPixel(from);
    const int b = DateToPixel(to);
    if (IsHorizontal()) {
        painter.fillRect(QRect(QPoint(std::min(a, b), rect.top()), QPoint(std::max(a, b) - 1, rect.bottom())), color);
    } else {
        painter.fillRect(QRect(QPoint(rect.left(), std::min(a, b)), QPoint(rect.right(), std::max(a, b) - 1)), color);
    }
}

// Collects the lines without drawing them, so that DrawSceneBackground can paint those of all rows
// in one call. An interval without an interval object adds none.
void CalendarAxis::AddIntervalLines(
    QVector<QLine>& lines, const QRect& rect, const VisibleDates& dates, Interval interval) const
{
    const TimeInterval* timeInterval = GetTimeInterval(interval);
    if (!timeInterval) {
        return;
    }
    // One line per pixel is all a screen can show.
    const int pixels = std::abs(DateToPixel(dates.end) - DateToPixel(dates.start));
    const date::Date first = date::RoundUp(dates.start, timeInterval->GetUnit(), GetAxisFirstDayOfWeek(), true);
    const date::Date second = date::RoundUp(
        first + date::TimeDuration::FromSeconds(1), timeInterval->GetUnit(), GetAxisFirstDayOfWeek(), true);
    // If the first two boundaries share a pixel, as at 200.0 and 200.4, the interval is taken as
    // too dense and adds no lines at all.
    if (second.IsValid() && first.IsValid() && DateToPixel(second) == DateToPixel(first) && pixels > 0) {
        return;
    }
    for (const date::Date& boundary :
        date::GetIntervalBoundaries(dates.start, dates.end, timeInterval->GetUnit(), GetAxisFirstDayOfWeek())) {
        // The end of the range is left out, except where it is Date::Max, the end of the axis
        // itself.
        if (boundary < dates.start || (!(boundary < dates.end) && boundary != date::Date::Max())) {
            continue;
        }
        // A line beside the painted rectangle would paint over what is
        // already there.
        const int pixel = DateToPixel(boundary);
        if (IsHorizontal()) {
            if (pixel >= rect.left() && pixel <= rect.right()) {
                lines.append(QLine(pixel, rect.top(), pixel, rect.bottom()));
            }
        } else if (pixel >= rect.top() && pixel <= rect.bottom()) {
            lines.append(QLine(rect.left(), pixel, rect.right(), pixel));
        }
    }
}

// Expects the dates set by SetMovingTask. The stretch between m_blackEnd and m_yellowBegin is left
// without colour.
void CalendarAxis::DrawMovingTaskColors(QPainter& painter, const QRect& rect) const
{
    HL_ASSERT(m_redBegin.IsValid());
    HL_ASSERT(m_yellowBegin.IsValid());
    FillSpan(painter, rect, date::Date::Min(), m_blackEnd, MakeColor(Qt::black, 0.2));
    if (DateToPixel(m_yellowBegin) != DateToPixel(m_redBegin)) {
        FillSpan(painter, rect, m_yellowBegin, m_redBegin, MakeColor(Qt::yellow, 0.2));
    }
    FillSpan(painter, rect, m_redBegin, date::Date::Max(), MakeColor(Qt::red, 0.2));
}

// Paints from back to front: holidays, grid lines, status period, project limits, then the moving
// task's colours. With the upper row set to None nothing is painted, not even the project limits.
void CalendarAxis::DrawSceneBackground(QPainter& painter, const QRect& rect)
{
    const std::optional<VisibleDates> dates = GetVisibleDates();
    if (m_upper == Interval::None || !dates) {
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    if (m_calendar) {
        const QColor shade(0, 0, 0, 30);
        for (const date::Period& holiday : date::GetHolidays(
                 *m_calendar, dates->start, dates->end, GetFinestDateInterval(), GetAxisFirstDayOfWeek())) {
            FillSpan(painter, rect, holiday.first, holiday.second, shade);
        }
    }
    // The lines of all rows at once, in one colour: how they overlap does
    // not depend on their order.
    QVector<QLine> lines;
    AddIntervalLines(lines, rect, *dates, m_upper);
    // The upper row gives lines even when its interval was chosen automatically, the middle and
    // lower rows only when configured explicitly.
    if (m_configuredMiddle != Interval::None && m_configuredMiddle != Interval::Automatic) {
        AddIntervalLines(lines, rect, *dates, m_middle);
    }
    if (m_configuredLower != Interval::None && m_configuredLower != Interval::Automatic) {
        AddIntervalLines(lines, rect, *dates, m_lower);
    }
    painter.setPen(GetGridColor());
    DrawPixelLines(painter, lines);
    // A status period with one end missing is completed by the project's start or finish, and is
    // shown only if both ends are then valid.
    if ((m_statusStart.IsValid() || m_statusFinish.IsValid()) && !m_blackEnd.IsValid()) {
        const date::Date start = m_statusStart.IsValid() ? m_statusStart : m_projectStart;
        const date::Date finish = m_statusFinish.IsValid() ? m_statusFinish : m_projectFinish;
        if (start.IsValid() && finish.IsValid()) {
            painter.setPen(Qt::NoPen);
            FillSpan(painter, rect, start, finish, QColor(0, 255, 0, 63));
        }
    }
    painter.setPen(QPen(Qt::red, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    for (const date::Date& date : {m_projectStart, m_projectFinish}) {
        if (!date.IsValid()) {
            continue;
        }
        const int pixel = DateToPixel(date);
        if (IsHorizontal()) {
            DrawPixelLine(painter, pixel, rect.top(), pixel, rect.bottom());
        } else {
            DrawPixelLine(painter, rect.left(), pixel, rect.right(), pixel);
        }
    }
    if (m_blackEnd.IsValid()) {
        painter.setPen(Qt::NoPen);
        DrawMovingTaskColors(painter, rect);
    }
    painter.restore();
}

// Sets the hovered interval from a mouse position and, during a drag, lets the end of the status
// period follow it. The strips come from the last paint.
void CalendarAxis::UpdateHover(const QPoint& position)
{
    const date::Date previousStart = m_hoverStart;
    const date::Date previousFinish = m_hoverFinish;
    Interval row = Interval::None;
    const Interval shown[] = {m_upper, m_middle, m_lower};
    std::vector<Interval> drawn;
    for (Interval interval : shown) {
        if (interval != Interval::None) {
            drawn.push_back(interval);
        }
    }
    const QRect* rowRects[] = {&m_firstRowRect, &m_secondRowRect, &m_thirdRowRect};
    for (std::size_t index = 0; index < drawn.size() && index < 3; ++index) {
        if (rowRects[index]->contains(position)) {
            row = drawn[index];
        }
    }
    // Positions outside all strips, as before the first paint or when a drag leaves the widget,
    // use the lowest row there is, so the hover still follows the mouse.
    if (row == Interval::None) {
        for (Interval interval : {m_lower, m_middle, m_upper}) {
            if (interval != Interval::None) {
                row = interval;
                break;
            }
        }
    }
    if (row == Interval::None) {
        m_hoverStart = m_hoverFinish = date::Date();
    } else {
        const TimeInterval& interval = GetRowInterval(row);
        const date::Date at = DateAt(PixelToScene(IsHorizontal() ? position.x() : position.y()));
        m_hoverStart = interval.RoundDown(at);
        m_hoverFinish = interval.RoundUp(at);
    }
    if (m_dragging) {
        m_statusFinish = m_hoverFinish;
    }
    // Mouse moves within the same interval cause no repaint unless a drag is under way.
    if (m_dragging || previousStart != m_hoverStart || previousFinish != m_hoverFinish) {
        GetView()->update();
        update();
        GetSceneWidget().update();
    }
}

void CalendarAxis::mouseMoveEvent(QMouseEvent* event)
{
    Axis::mouseMoveEvent(event);
    if (m_dragging && event->pos() != m_pressPosition) {
        m_dragMoved = true;
    }
    UpdateHover(event->pos());
}

void CalendarAxis::leaveEvent(QEvent* event)
{
    Axis::leaveEvent(event);
    m_hoverStart = m_hoverFinish = date::Date();
    update();
}

// The hover is updated first, because the drag starts from m_hoverStart, which may still belong to
// an earlier position. From here until the release, m_statusStart no longer holds the project's
// value.
void CalendarAxis::mousePressEvent(QMouseEvent* event)
{
    UpdateHover(event->pos());
    m_dragging = true;
    m_dragMoved = false;
    m_pressPosition = event->pos();
    m_statusStart = m_hoverStart;
}

void CalendarAxis::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so the release after it arrives with
    // no drag begun and ends here.
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    // A release away from the press counts as a drag even if no move event came before it. A drag
    // that returns to its starting point counts too, as mouseMoveEvent has already set
    // m_dragMoved.
    if (event->pos() != m_pressPosition) {
        m_dragMoved = true;
        UpdateHover(event->pos());
        m_statusFinish = m_hoverFinish;
    }
    // A click (or the first half of a double click) is no drag: the status
    // period stays as it is.
    if (!m_dragMoved) {
        ReloadStatusDates();
        GetSceneWidget().update();
        return;
    }
    m_dragMoved = false;
    if (m_statusStart.IsValid() && m_statusFinish.IsValid()) {
        // Equal dates clear the period. With day cells, a press on Wednesday and a release on
        // Tuesday make both dates Wednesday 00:00, since the start is the pressed cell's beginning
        // and the finish the released cell's end.
        if (m_statusStart == m_statusFinish) {
            m_statusStart = m_statusFinish = date::Date();
        }
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        domain::Project* project = GetProject();
        // Puts a backward drag in order: pressed on Wednesday and released on Monday, the finish
        // is Tuesday 00:00 and the start Wednesday 00:00, so they are swapped. Two invalid dates
        // count as ordered and are written as they are, which removes the period.
        const bool ordered = !m_statusStart.IsValid() || m_statusStart < m_statusFinish;
        project->SetStatusStartTime(ordered ? m_statusStart : m_statusFinish);
        project->SetStatusFinishTime(ordered ? m_statusFinish : m_statusStart);
        m_statusStart = m_statusFinish = date::Date();
        transaction->Commit(tr("Change status dates"));
        return;
    }
    m_statusStart = m_statusFinish = date::Date();
}

// Zooms the scene to the hovered interval along the axis and leaves the view's extent in the other
// direction as it is.
void CalendarAxis::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    if (!m_hoverStart.IsValid() || !m_hoverFinish.IsValid()) {
        return;
    }
    SceneWidget& sceneWidget = GetSceneWidget();
    QRectF view = sceneWidget.GetViewRect();
    const double from = MapToScene(m_hoverStart);
    const double to = MapToScene(m_hoverFinish);
    if (IsHorizontal()) {
        view.setLeft(from);
        view.setRight(to);
    } else {
        view.setTop(from);
        view.setBottom(to);
    }
    sceneWidget.SetViewRect(view);
}

} // namespace hl::gui
