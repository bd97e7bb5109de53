/*
 * Rounds dates to the units of a calendar axis and writes the label of the interval that starts at
 * a date. GetTimeInterval picks a shared, constant object for an axis scale from a table built at
 * its first call; that object rounds dates and labels them. The variants of one class share a
 * unit, so they round alike and differ only in their labels. Locale and first day of week are read
 * at each call, never stored in the objects, so the table stays valid when either changes.
 */
#include "gui/framework/TimeInterval.h"

#include "gui/framework/Accessors.h"

#include "domain/Project.h"
#include "utils/Exception.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <memory>

namespace hl::gui {

namespace {

// Falls back to Sunday when no project is open, so weeks can be rounded without one.
date::WeekDay GetProjectFirstDayOfWeek()
{
    const domain::Project* project = GetProject();
    return project ? project->firstDayOfWeek() : date::SUN;
}

// The date's wall clock, as the axis shows it.
QDateTime ToAxisDateTime(const date::Date& date)
{
    // UTC serves only as a zone without daylight saving: in local time an hour such as 02:30 may
    // not exist on the day the clocks change, and Qt would then show another one. No conversion is
    // meant.
    return QDateTime(QDate(date.GetYear(), date.GetMonth(), date.GetDay()),
        QTime(date.GetHour(), date.GetMinute(), date.GetSecond()), Qt::UTC);
}

QString FormatAxisDate(const date::Date& date, const QString& format)
{
    // QLocale() is the default locale at the moment of the call, which gives the month names their
    // language.
    return QLocale().toString(ToAxisDateTime(date), format);
}

QString FormatAxisShortDate(const date::Date& date)
{
    // Only the date part is passed on, as the short format of a QDateTime would add the time.
    return QLocale().toString(ToAxisDateTime(date).date(), QLocale::ShortFormat);
}

using TimeScaleTable = std::array<std::unique_ptr<TimeInterval>, 21>;

// Nineteen scales are entered by their enumerator's value, so the order of the lines below does
// not matter. The number given to a constructor selects the label form that its GetString tests
// for.
TimeScaleTable MakeTimeScaleTable()
{
    using enum presentation::CalendarAxisInterval;
    // The pointers start out null, and the two places that no line below fills stay so;
    // GetTimeInterval hands that null on.
    TimeScaleTable table;
    auto put = [&table](presentation::CalendarAxisInterval index, std::unique_ptr<TimeInterval> interval) {
        // The index is not checked here: a new enumerator with a value of 21 or more needs a
        // larger TimeScaleTable first.
        table[static_cast<std::size_t>(index)] = std::move(interval);
    };
    put(Hour, std::make_unique<HourInterval>());
    put(WeekdayNarrow, std::make_unique<WeekdayInterval>(1));
    put(Weekday, std::make_unique<WeekdayInterval>(0));
    put(Day, std::make_unique<DayInterval>(0));
    put(DayMonthYear, std::make_unique<DayInterval>(1));
    put(Week, std::make_unique<WeekInterval>(0));
    put(WeekMonth, std::make_unique<WeekInterval>(1));
    put(WeekMonthYear, std::make_unique<WeekInterval>(2));
    put(WeekNumber, std::make_unique<WeekInterval>(3));
    put(WeekNumberYear, std::make_unique<WeekInterval>(4));
    put(MonthNarrow, std::make_unique<MonthInterval>(1));
    put(Month, std::make_unique<MonthInterval>(0));
    put(MonthYear, std::make_unique<MonthInterval>(2));
    put(Quarter, std::make_unique<QuarterInterval>(0));
    put(QuarterYear, std::make_unique<QuarterInterval>(1));
    put(Half, std::make_unique<HalfYearInterval>(0));
    put(HalfYear, std::make_unique<HalfYearInterval>(1));
    put(Year, std::make_unique<YearInterval>());
    put(Decade, std::make_unique<DecadeInterval>());
    return table;
}

} // namespace

// Has to use the same first day of week as RoundDown, or the two ends of a week would not match.
// With Sunday first, Wednesday 15 May 2024 goes up to the 19th and down to the 12th.
date::Date TimeInterval::RoundUp(const date::Date& date) const
{
    return date::RoundUp(date, m_unit, GetProjectFirstDayOfWeek(), true);
}

date::Date TimeInterval::RoundDown(const date::Date& date) const
{
    return date::RoundDown(date, m_unit, GetProjectFirstDayOfWeek());
}

VariantTimeInterval::VariantTimeInterval(date::Interval unit, int variant, int variantCount)
    : TimeInterval(unit)
    , m_variant(variant)
{
    // The switches in the GetString methods rely on this range: their default branch stands for
    // the last variant and would also take in a number that is too large.
    HL_ASSERT(variant >= 0 && variant < variantCount);
}

HourInterval::HourInterval()
    : TimeInterval(date::Interval::Hour)
{
}

QString HourInterval::GetString(const date::Date& date) const
{
    // Without an AM/PM mark in the format, "h" counts from 0 to 23, so one in the afternoon is
    // "13".
    return FormatAxisDate(date, QStringLiteral("h"));
}

WeekdayInterval::WeekdayInterval(int variant)
    : VariantTimeInterval(date::Interval::Day, variant, 2)
{
}

QString WeekdayInterval::GetString(const date::Date& date) const
{
    const auto day = static_cast<std::uint8_t>(date.GetDayOfWeek());
    return GetVariant() == 1 ? GetNarrowWeekDayName(day) : GetShortWeekDayName(day);
}

DayInterval::DayInterval(int variant)
    : VariantTimeInterval(date::Interval::Day, variant, 2)
{
}

QString DayInterval::GetString(const date::Date& date) const
{
    return GetVariant() == 1 ? FormatAxisShortDate(date) : FormatAxisDate(date, QStringLiteral("d"));
}

WeekInterval::WeekInterval(int variant)
    : VariantTimeInterval(date::Interval::Week, variant, 5)
{
}

QString WeekInterval::GetString(const date::Date& date) const
{
    // The ISO year can differ from the calendar year near New Year: 30 December 2024 lies in week
    // 1 of 2025, so variant 4 gives "2025-1". Pairing the week with the date's own year would name
    // the wrong week.
    int weekYear = 0;
    const int week = ToAxisDateTime(date).date().weekNumber(&weekYear);
    switch (GetVariant()) {
    case 0:
        return FormatAxisDate(date, QStringLiteral("d"));
    case 1:
        return FormatAxisDate(date, QStringLiteral("MMM d"));
    case 2:
        return FormatAxisShortDate(date);
    case 3:
        return QStringLiteral("%1").arg(week);
    default:
        return QStringLiteral("%1-%2").arg(weekYear).arg(week);
    }
}

MonthInterval::MonthInterval(int variant)
    : VariantTimeInterval(date::Interval::Month, variant, 3)
{
}

QString MonthInterval::GetString(const date::Date& date) const
{
    const auto month = static_cast<std::uint8_t>(date.GetMonth());
    switch (GetVariant()) {
    case 0:
        return GetShortMonthName(month);
    case 1:
        return GetNarrowMonthName(month);
    default:
        return FormatAxisDate(date, QStringLiteral("MMM yyyy"));
    }
}

QuarterInterval::QuarterInterval(int variant)
    : VariantTimeInterval(date::Interval::Quarter, variant, 2)
{
}

QString QuarterInterval::GetString(const date::Date& date) const
{
    // Integer division groups the months by three: August gives (8 - 1) / 3 + 1 = 3, hence "Q3".
    // The locale writes the digit.
    const QString quarter = QStringLiteral("Q") + QLocale().toString((date.GetMonth() - 1) / 3 + 1);
    return GetVariant() == 1 ? quarter + QStringLiteral(" ") + FormatAxisDate(date, QStringLiteral("yyyy")) : quarter;
}

HalfYearInterval::HalfYearInterval(int variant)
    : VariantTimeInterval(date::Interval::HalfYear, variant, 2)
{
}

QString HalfYearInterval::GetString(const date::Date& date) const
{
    // June gives (6 - 1) / 6 + 1 = 1 and July (7 - 1) / 6 + 1 = 2.
    const QString half = QStringLiteral("H") + QLocale().toString((date.GetMonth() - 1) / 6 + 1);
    return GetVariant() == 1 ? half + QStringLiteral(" ") + FormatAxisDate(date, QStringLiteral("yyyy")) : half;
}

YearInterval::YearInterval()
    : TimeInterval(date::Interval::Year)
{
}

QString YearInterval::GetString(const date::Date& date) const
{
    return FormatAxisDate(date, QStringLiteral("yyyy"));
}

DecadeInterval::DecadeInterval()
    : TimeInterval(date::Interval::Decade)
{
}

QString DecadeInterval::GetString(const date::Date& date) const
{
    // A decade is named by the year of the date passed in, so callers give its start, not a date
    // within it.
    return FormatAxisDate(date, QStringLiteral("yyyy"));
}

const TimeInterval* GetTimeInterval(presentation::CalendarAxisInterval interval)
{
    // Built once, even when several threads ask first at the same time. The table owns the objects
    // until the program ends, so callers may keep the pointer but must not delete it.
    static const TimeScaleTable table = MakeTimeScaleTable();
    const auto index = static_cast<std::size_t>(interval);
    return index < table.size() ? table[index].get() : nullptr;
}

} // namespace hl::gui
