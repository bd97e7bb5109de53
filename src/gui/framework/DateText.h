#pragma once

// Dates as texts and back, through the default locale. Dates are UTC wall
// clock values unless local time is asked for.

#include "date/Date.h"
#include "gui/framework/ValueTypes.h"

#include <QString>

class QDate;
class QDateTime;
class QTime;

namespace hl::domain {
class Calendar;
} // namespace hl::domain

namespace hl::gui {

// Reads the text in the format, else in the locale's and the ISO formats.
// A text without a time of day gets the default time of the type
// (MakeDefaultTime); not-a-date-time when unreadable or beyond the horizon.
date::Date ToDate(const QString& text, WorkDateItem::Type type, const domain::Calendar* calendar,
    const QString& format = {});

// Empty for a special date; the locale's short format when the format is empty.
QString ToString(const date::Date& date, const QString& format = {}, bool localTime = false);
QString ToString(const QDate& date, const QString& format = {});
QString ToString(const QDateTime& dateTime, const QString& format = {});
QString ToString(const QTime& time, const QString& format = {});
QString ToString(const boost::posix_time::ptime& time);

// The time of day a date gets when only its day is known: a start the day's
// first working moment, a finish its last; the date itself when the day has
// no such moment or the type is None.
date::Date MakeDefaultTime(const date::Date& date, WorkDateItem::Type type, const domain::Calendar* calendar);

} // namespace hl::gui
