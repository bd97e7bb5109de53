/*
 * Turns typed text into a plan date and writes dates back as text. Reading tries one parser after
 * another until a QDateTime is valid, keeps in a flag whether that parser saw a time of day,
 * relabels the fields as UTC and converts them to seconds; a day without a time then goes through
 * MakeDefaultTime and the calendar. Writing runs the other way, the date::Date overload handing
 * its seconds to the QDateTime one.
 */
#include "gui/framework/DateText.h"

#include "date/Exception.h"
#include "domain/Calendar.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace hl::gui {

namespace {

// The date of the seconds since 1970; not-a-date-time beyond the horizon.
date::Date DateOfSeconds(qint64 seconds)
{
    try {
        return date::Date::FromAbsoluteSeconds(seconds);
    } catch (const date::Exception&) {
        return {};
    }
}

} // namespace

date::Date ToDate(const QString& text, WorkDateItem::Type type, const domain::Calendar* calendar, const QString& format)
{
    QDateTime read;
    bool hasTimeOfDay = false;
    if (!format.isEmpty()) {
        // The class matches h, H, m and s but not the month's capital M, so "dd.MM.yyyy" counts as
        // a format without a time and "dd.MM.yyyy hh:mm" as one with it.
        static const QRegularExpression timeFields(QStringLiteral("[hHms]"));
        read = QDateTime::fromString(text, format);
        hasTimeOfDay = format.contains(timeFields);
    }
    const QLocale locale;
    const QLocale::FormatType formats[] = {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat};
    // Date-time formats come before the date-only ones so that a time in the text is not lost.
    // Each attempt overwrites the flag, so in the end it describes the parser that succeeded.
    for (const QLocale::FormatType f : formats) {
        if (read.isValid()) {
            break;
        }
        read = locale.toDateTime(text, f);
        hasTimeOfDay = true;
    }
    for (const QLocale::FormatType f : formats) {
        if (read.isValid()) {
            break;
        }
        read = QDateTime(locale.toDate(text, f), QTime(0, 0));
        hasTimeOfDay = false;
    }
    // An ISO day such as 2024-03-05 has exactly ten characters; longer text is tried as an ISO
    // date-time below.
    if (!read.isValid() && text.size() == 10) {
        read = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        hasTimeOfDay = false;
    }
    if (!read.isValid() && text.size() > 10) {
        read = QDateTime::fromString(text, Qt::ISODate);
        hasTimeOfDay = true;
    }
    if (!read.isValid()) {
        return {};
    }
    // The wall-clock values as read, without a time-zone conversion.
    read = QDateTime(read.date(), read.time(), Qt::UTC);
    // Two-digit years: the plan's dates lie in this century.
    if (read.date().year() >= 1900 && read.date().year() <= 1999) {
        // A two-digit 24 that was read as 1924 becomes 2024.
        read = read.addYears(100);
    }
    const date::Date result = DateOfSeconds(read.toSecsSinceEpoch());
    // A date beyond the horizon is invalid here and is returned without asking the calendar.
    if (result.IsValid() && !hasTimeOfDay) {
        return MakeDefaultTime(result, type, calendar);
    }
    return result;
}

QString ToString(const date::Date& date, const QString& format, bool localTime)
{
    if (!date.IsValid()) {
        return {};
    }
    return ToString(QDateTime::fromSecsSinceEpoch(date.GetAbsoluteSeconds(), localTime ? Qt::LocalTime : Qt::UTC),
        format);
}

QString ToString(const QDate& date, const QString& format)
{
    return format.isEmpty() ? QLocale().toString(date, QLocale::ShortFormat) : QLocale().toString(date, format);
}

QString ToString(const QDateTime& dateTime, const QString& format)
{
    return format.isEmpty() ? QLocale().toString(dateTime, QLocale::ShortFormat)
                            : QLocale().toString(dateTime, format);
}

QString ToString(const QTime& time, const QString& format)
{
    return format.isEmpty() ? QLocale().toString(time, QLocale::ShortFormat) : QLocale().toString(time, format);
}

QString ToString(const boost::posix_time::ptime& time)
{
    if (time.is_special()) {
        return {};
    }
    try {
        return ToString(date::Date(time), QString(), false);
    } catch (const date::Exception&) {
        // Beyond the plan's horizon: written by Qt alone.
        const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
        return ToString(QDateTime::fromSecsSinceEpoch((time - epoch).total_seconds(), Qt::UTC), QString());
    }
}

date::Date MakeDefaultTime(const date::Date& date, WorkDateItem::Type type, const domain::Calendar* calendar)
{
    if (!date.IsValid() || (type != WorkDateItem::Start && type != WorkDateItem::Finish)) {
        return date;
    }
    date::Date candidate;
    try {
        const date::Date dayStart = date.GetDayStart();
        if (type == WorkDateItem::Start) {
            candidate = calendar != nullptr ? calendar->GetNextBeginOfWorkIfHoliday(dayStart) : dayStart;
        } else {
            // A finish is searched backwards from the following midnight: for 5 March the search
            // starts at 6 March 00:00 and may give 5 March 17:00.
            const date::Date nextDayStart = date.GetNextDayStart();
            candidate = calendar != nullptr ? calendar->GetPreviousEndOfWorkIfHoliday(nextDayStart) : nextDayStart;
        }
    } catch (const date::Exception&) {
        // The next day lies beyond the horizon.
        return date;
    }
    // The calendar may answer with another day, for example Monday morning for a start on a
    // Saturday; the given date then stays as it is. A finish without a calendar ends the same way,
    // as the next midnight belongs to the next day.
    if (candidate.IsValid() && candidate.GetYear() == date.GetYear() && candidate.GetMonth() == date.GetMonth()
        && candidate.GetDay() == date.GetDay()) {
        return candidate;
    }
    return date;
}

} // namespace hl::gui
