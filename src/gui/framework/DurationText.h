#pragma once

// Durations as texts and back, in the open project's duration resolution or
// in the compound form ("1d 1h 30m"). Days, weeks, months and years are
// working-time lengths of a work calendar.

#include "date/Interval.h"
#include "date/TimeDuration.h"

#include <QString>
#include <QTime>

#include <cstdint>

namespace hl::domain {
class Calendar;
class Project;
} // namespace hl::domain

namespace hl::gui {

// The working-time lengths of the units: hours as the calendar gives them,
// and whole seconds, rounded.
struct DurationUnitLengths {
    double dayHours = 24;
    double weekHours = 168;
    double monthHours = 720;
    double yearHours = 8760;
    std::int64_t daySeconds = 86400;
    std::int64_t weekSeconds = 604800;
    std::int64_t monthSeconds = 2592000;
    std::int64_t yearSeconds = 31536000;
};

// Of the calendar, or of the open project's default calendar when none is
// given; the fixed lengths without either, and for a calendar whose unit
// comes to less than one whole second.
DurationUnitLengths GetDurationUnitLengths(const domain::Calendar* calendar);

// The project's "durationResolution" (Day for a project without one, or no
// project); Invalid stands for the compound form.
date::Interval GetDurationResolution(const domain::Project* project);
// Of the open project.
date::Interval GetDurationResolution();

// Empty for a special duration.
QString ToString(const date::TimeDuration& duration, const domain::Calendar* calendar = nullptr);
// The same in the given resolution, numbers with the given decimals.
QString FormatDuration(
    const date::TimeDuration& duration, const domain::Calendar* calendar, date::Interval resolution, int decimals);

// Not-a-date-time for an empty text. A plain number counts in the
// resolution's unit; otherwise numbers with units are summed ("1h 30mi").
date::TimeDuration ToDuration(const QString& text, const domain::Calendar* calendar = nullptr);
date::TimeDuration ParseDuration(const QString& text, const domain::Calendar* calendar, date::Interval resolution);

// A clock time ("7.30", "7:30:15"); invalid when unreadable.
QTime ToQTime(const QString& text);
// The time since midnight of ToQTime; not-a-date-time when unreadable.
date::TimeDuration ToTimeOfDay(const QString& text);

} // namespace hl::gui
