/*
 * Turns durations into text and text back into durations, and reads clock times. How long a day,
 * week, month or year is comes from a calendar's working hours, through GetDurationUnitLengths,
 * which both directions share. The project's resolution then decides the form: either one amount
 * in a single unit or a compound text such as "3d 6h 30m". Formatting and parsing must agree on
 * units and patterns, so a change to one usually needs the matching change in the other.
 */
#include "gui/framework/DurationText.h"

#include "domain/Calendar.h"
#include "domain/Project.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/PropertyManager.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace hl::gui {

namespace {

// Patterns for output and unit words for input live in two translation contexts, this one and the
// one below.
QString TranslateDurationText(const char* text)
{
    return QCoreApplication::translate("hl::gui::ToString", text);
}

QString TranslateDurationUnit(const char* text)
{
    return QCoreApplication::translate("hl::gui::ToDuration", text);
}

// Resolutions from Second to Decade are written as one number with its unit; the others use the
// compound form. The test depends on the order of the enumeration.
bool HasUnitAmount(date::Interval resolution)
{
    return resolution >= date::Interval::Second && resolution <= date::Interval::Decade;
}

} // namespace

DurationUnitLengths GetDurationUnitLengths(const domain::Calendar* calendar)
{
    // The calendar is chosen in steps: the given one, else the project's default, else the fixed
    // lengths of a default-constructed DurationUnitLengths.
    if (calendar == nullptr) {
        if (const domain::Project* project = GetProject()) {
            calendar = project->defaultCalendar();
        }
    }
    const DurationUnitLengths fixed;
    if (calendar == nullptr) {
        return fixed;
    }
    DurationUnitLengths lengths;
    lengths.dayHours = calendar->hoursPerWorkDay();
    lengths.weekHours = calendar->hoursPerWorkWeek();
    lengths.monthHours = calendar->hoursPerWorkMonth();
    lengths.yearHours = calendar->hoursPerWorkYear();
    // Lengths are kept both in hours and in whole seconds: a day of 7.5 hours also has 27000
    // seconds. Formatting divides by the seconds, while parsing multiplies by the hours.
    lengths.daySeconds = utils::RoundToInt(lengths.dayHours * 3600);
    lengths.weekSeconds = utils::RoundToInt(lengths.weekHours * 3600);
    lengths.monthSeconds = utils::RoundToInt(lengths.monthHours * 3600);
    lengths.yearSeconds = utils::RoundToInt(lengths.yearHours * 3600);
    // A unit shorter than half a second would leave durations without a
    // divisor: such a calendar counts with the fixed lengths.
    if (lengths.daySeconds <= 0 || lengths.weekSeconds <= 0 || lengths.monthSeconds <= 0
        || lengths.yearSeconds <= 0) {
        return fixed;
    }
    return lengths;
}

date::Interval GetDurationResolution(const domain::Project* project)
{
    constexpr int day = static_cast<int>(date::Interval::Day);
    if (project == nullptr) {
        return static_cast<date::Interval>(day);
    }
    // A project without a stored value is treated like no project: the resolution is days.
    return static_cast<date::Interval>(
        PropertyManager::GetInstance().GetValue<int>(*project, QStringLiteral("durationResolution")).value_or(day));
}

date::Interval GetDurationResolution()
{
    return GetDurationResolution(GetProject());
}

QString ToString(const date::TimeDuration& duration, const domain::Calendar* calendar)
{
    if (!duration.IsValid()) {
        return {};
    }
    return FormatDuration(duration, calendar, GetDurationResolution(), PROJECT_DECIMALS);
}

// Writes the duration in the given resolution; an invalid one gives an empty text. With a day of
// 7.5 hours, 54000 seconds at day resolution are 54000 / 27000, so 2 days.
QString FormatDuration(
    const date::TimeDuration& duration, const domain::Calendar* calendar, date::Interval resolution, int decimals)
{
    if (!duration.IsValid()) {
        return {};
    }
    HL_ASSERT(resolution != date::Interval::Max);
    const DurationUnitLengths lengths = GetDurationUnitLengths(calendar);
    const std::int64_t seconds = duration.GetTotalSeconds();
    if (HasUnitAmount(resolution)) {
        const double s = static_cast<double>(seconds);
        const double year = static_cast<double>(lengths.yearSeconds);
        double amount = 0;
        const char* pattern = nullptr;
        switch (resolution) {
        case date::Interval::Second:
            amount = s;
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 seconds");
            break;
        case date::Interval::Minute:
            amount = s * (1.0 / 60);
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 minutes");
            break;
        case date::Interval::Hour:
            amount = s * (1.0 / 3600);
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 hours");
            break;
        case date::Interval::Day:
            amount = s / static_cast<double>(lengths.daySeconds);
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 days");
            break;
        case date::Interval::Week:
            amount = s / static_cast<double>(lengths.weekSeconds);
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 weeks");
            break;
        case date::Interval::Month:
            amount = s / static_cast<double>(lengths.monthSeconds);
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 months");
            break;
        case date::Interval::Quarter:
            // A quarter is a fourth of the calendar's working year, not three of its months. With
            // a year of 2000 hours, or 7200000 seconds, 1800000 seconds make 1 quarter.
            amount = 4 / year * s;
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 quarters");
            break;
        case date::Interval::HalfYear:
            amount = 2 / year * s;
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 half-years");
            break;
        case date::Interval::Year:
            amount = s / year;
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 years");
            break;
        // Only Decade is left here, because HasUnitAmount has already limited the range.
        default:
            amount = 0.1 / year * s;
            pattern = QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 decades");
            break;
        }
        return TranslateDurationText(pattern).arg(ToString(amount, QLocale(), decimals, false));
    }

    // The compound form: whole years, months, weeks, days, hours, minutes and
    // seconds; ParseDuration reads it back.
    struct Part {
        std::int64_t length;
        const char* pattern;
    };
    // Runs from the longest unit down, each taking what fits from the rest. With a day of 8 hours
    // and a week of 40, 109800 seconds give 3 days (86400), 6 hours (21600) and 30 minutes (1800):
    // "3d 6h 30m".
    const Part parts[] = {
        {lengths.yearSeconds, QT_TRANSLATE_NOOP("hl::gui::ToString", "%1y")},
        {lengths.monthSeconds, QT_TRANSLATE_NOOP("hl::gui::ToString", "%1mo")},
        {lengths.weekSeconds, QT_TRANSLATE_NOOP("hl::gui::ToString", "%1w")},
        {lengths.daySeconds, QT_TRANSLATE_NOOP("hl::gui::ToString", "%1d")},
        {3600, QT_TRANSLATE_NOOP("hl::gui::ToString", "%1h")},
        {60, QT_TRANSLATE_NOOP("hl::gui::ToString", "%1m")},
    };
    QStringList texts;
    std::int64_t rest = seconds;
    for (const Part& part : parts) {
        // Integer division rounds toward zero, so every part of a negative duration keeps its
        // sign: -5400 seconds become "-1h -30m", which adds up again when parsed.
        const std::int64_t count = rest / part.length;
        rest %= part.length;
        if (count != 0) {
            texts << TranslateDurationText(part.pattern).arg(QString::number(count));
        }
    }
    // A zero duration has no other part, so it is written as "0s" and not as an empty text.
    if (rest != 0 || texts.isEmpty()) {
        texts << TranslateDurationText(QT_TRANSLATE_NOOP("hl::gui::ToString", "%1s")).arg(QString::number(rest));
    }
    return texts.join(QLatin1Char(' '));
}

date::TimeDuration ToDuration(const QString& text, const domain::Calendar* calendar)
{
    return ParseDuration(text, calendar, GetDurationResolution());
}

// Reads a bare number in the resolution's unit and anything else as a sum of number and unit
// pairs. With a day of 8 hours, "3d 6h 30m" gives 86400 + 21600 + 1800 = 109800 seconds.
date::TimeDuration ParseDuration(const QString& text, const domain::Calendar* calendar, date::Interval resolution)
{
    if (text.isEmpty()) {
        return {};
    }
    HL_ASSERT(resolution != date::Interval::Max);
    const DurationUnitLengths lengths = GetDurationUnitLengths(calendar);
    bool isNumber = false;
    const double number = ToDouble(text, QLocale(), &isNumber);
    // At day resolution and 7.5 hours a day, "2" means 15 hours. In the compound resolutions a
    // bare number has no unit to go with, so it falls through to the pattern below.
    if (isNumber && HasUnitAmount(resolution)) {
        // A number too large for a duration gives none, not an infinity.
        const date::TimeDuration read = [&] {
            switch (resolution) {
            case date::Interval::Second:
                return date::TimeDuration::FromSeconds(number);
            case date::Interval::Minute:
                return date::TimeDuration::FromMinutes(number);
            case date::Interval::Hour:
                return date::TimeDuration::FromHours(number);
            case date::Interval::Day:
                return date::TimeDuration::FromHours(number * lengths.dayHours);
            case date::Interval::Week:
                return date::TimeDuration::FromHours(number * lengths.weekHours);
            case date::Interval::Month:
                return date::TimeDuration::FromHours(number * lengths.monthHours);
            case date::Interval::Quarter:
                return date::TimeDuration::FromHours(number * lengths.yearHours / 4);
            case date::Interval::HalfYear:
                return date::TimeDuration::FromHours(number * lengths.yearHours / 2);
            case date::Interval::Year:
                return date::TimeDuration::FromHours(number * lengths.yearHours);
            default:
                return date::TimeDuration::FromHours(number * lengths.yearHours * 10);
            }
        }();
        return read.IsValid() ? read : date::TimeDuration();
    }

    struct Unit {
        QString word;
        double seconds;
    };
    // First match wins: "mi" before "mo", so both keep their meaning.
    const Unit units[] = {
        {TranslateDurationUnit("s"), 1},
        {TranslateDurationUnit("mi"), 60},
        {TranslateDurationUnit("h"), 3600},
        {TranslateDurationUnit("d"), lengths.dayHours * 3600},
        {TranslateDurationUnit("w"), lengths.weekHours * 3600},
        {TranslateDurationUnit("mo"), lengths.monthHours * 3600},
        {TranslateDurationUnit("y"), lengths.yearHours * 3600},
    };
    // The minute part of the compound form ("30m"), taken whole so that a
    // text written by FormatDuration reads back in full.
    const QString compoundMinute
        = TranslateDurationText(QT_TRANSLATE_NOOP("hl::gui::ToString", "%1m")).arg(QString()).trimmed();

    // An exponent belongs to its number ("1e308h"), so that it is not read
    // as the unit "e" and a smaller number.
    static const QRegularExpression pattern(
        QStringLiteral("((?:[^A-Za-z ]|(?<=\\d)[eE](?=[+-]?\\d))+) *([^0-9 ]+)"));
    double total = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        bool ok = false;
        const double amount = ToDouble(match.captured(1), QLocale(), &ok);
        // A piece whose number cannot be read is left out, and the remaining pieces still count.
        if (!ok) {
            continue;
        }
        const QString word = match.captured(2);
        double perUnit = 0;
        // Must match the whole word, since "m" also begins "minutes" and "months"; these are told
        // apart by the list, which compares only the beginning of a word.
        if (!compoundMinute.isEmpty() && word == compoundMinute) {
            perUnit = 60;
        } else {
            for (const Unit& unit : units) {
                if (word.startsWith(unit.word)) {
                    perUnit = unit.seconds;
                    break;
                }
            }
        }
        // The lengths taken from a calendar are above zero, so zero here means that no unit
        // matched; the piece is skipped.
        if (perUnit == 0) {
            continue;
        }
        // Fractions of a second are dropped piece by piece: "1.5h" gives 5400 seconds, but "1.5s"
        // gives 1.
        const double seconds = std::trunc(amount * perUnit);
        // Beyond 64 bits of microseconds (or NaN) the whole text has no
        // duration.
        total += seconds;
        // 9.2e12 seconds are 9.2e18 microseconds, just under the signed 64-bit limit of about
        // 9.22e18. The condition is negated as a whole because comparisons with NaN are false, so
        // NaN is caught as well.
        if (!(total > -9.2e12 && total < 9.2e12)) {
            return {};
        }
    }
    return date::TimeDuration::FromSeconds(static_cast<std::int64_t>(total));
}

QTime ToQTime(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const QLocale locale;
    // The locale's own formats go first; only a text that none of them accepts is split into
    // numbers below.
    for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid()) {
            return time;
        }
    }
    static const QRegularExpression separators(QStringLiteral("[.:]"));
    const QStringList pieces = text.split(separators);
    QTime time;
    for (int k = 0; k < pieces.size(); ++k) {
        bool ok = false;
        const qlonglong piece = pieces[k].toLongLong(&ok, 10);
        // Reading stops at the first piece that is not a whole number, but what came before is
        // kept: "8:" gives 08:00.
        if (!ok) {
            break;
        }
        // The first piece counts as hours (3600), the second as minutes (60), the third as seconds
        // (1): "8:30" gives 28800 + 1800 seconds, which is 08:30.
        const double amount = std::trunc(static_cast<double>(piece) * std::pow(60.0, 2 - k));
        // A piece beyond the range of a day's seconds makes no clock time.
        if (!(amount <= std::numeric_limits<int>::max())) {
            return {};
        }
        const int seconds = static_cast<int>(amount);
        if (seconds < 0) {
            continue;
        }
        // The time starts at midnight only with the first usable piece, so a text without one
        // returns an invalid time.
        if (!time.isValid()) {
            time = QTime(0, 0, 0);
        }
        time = time.addSecs(seconds);
    }
    return time;
}

date::TimeDuration ToTimeOfDay(const QString& text)
{
    const QTime time = ToQTime(text);
    if (!time.isValid()) {
        return {};
    }
    // Counts from midnight in whole seconds: 08:30 gives 30600. Midnight itself gives zero
    // seconds, distinct from the default-constructed duration returned for unreadable text.
    return date::TimeDuration::FromSeconds(time.hour() * 3600 + time.minute() * 60 + time.second());
}

} // namespace hl::gui
