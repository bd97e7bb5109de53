#include "gui/framework/InputReading.h"

#include "gui/framework/DateText.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/NumberText.h"

#include "date/Exception.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <limits>

namespace hl::gui {

namespace {

QString TranslateReading(const char* text)
{
    return QCoreApplication::translate("hl::gui::ReadValue", text);
}

QString ReadingRefusal(const char* pattern, const QString& text)
{
    return TranslateReading(pattern).arg(text.trimmed());
}

// The plan's horizon runs a hundred years: no duration a planner types is
// longer, and anything longer would overflow the dates it is added to.
constexpr double MAX_DURATION_SECONDS = 100 * 366 * 86400.0;

bool IsUnitResolution(date::Interval resolution)
{
    return resolution >= date::Interval::Second && resolution <= date::Interval::Decade;
}

double SecondsOfResolution(date::Interval resolution, const DurationUnitLengths& lengths)
{
    switch (resolution) {
    case date::Interval::Second:
        return 1;
    case date::Interval::Minute:
        return 60;
    case date::Interval::Hour:
        return 3600;
    case date::Interval::Day:
        return lengths.dayHours * 3600;
    case date::Interval::Week:
        return lengths.weekHours * 3600;
    case date::Interval::Month:
        return lengths.monthHours * 3600;
    case date::Interval::Quarter:
        return lengths.yearHours * 900;
    case date::Interval::HalfYear:
        return lengths.yearHours * 1800;
    case date::Interval::Year:
        return lengths.yearHours * 3600;
    default:
        return lengths.yearHours * 36000;
    }
}

// The seconds of one unit word, 0 for a word that names no unit: the unit
// words of the duration texts by their beginnings, the compound form's
// minute, and the words the resolutions are written with ("quarters").
double UnitSeconds(const QString& word, const DurationUnitLengths& lengths)
{
    const auto unitWord = [](const char* text) { return QCoreApplication::translate("hl::gui::ToDuration", text); };
    const auto writtenWord = [](const char* pattern) {
        return QCoreApplication::translate("hl::gui::ToString", pattern).arg(QString()).trimmed();
    };
    const struct {
        const char* pattern;
        date::Interval resolution;
    } written[] = {
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 seconds"), date::Interval::Second},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 minutes"), date::Interval::Minute},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 hours"), date::Interval::Hour},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 days"), date::Interval::Day},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 weeks"), date::Interval::Week},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 months"), date::Interval::Month},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 quarters"), date::Interval::Quarter},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 half-years"), date::Interval::HalfYear},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 years"), date::Interval::Year},
        {QT_TRANSLATE_NOOP("hl::gui::ToString", "%1 decades"), date::Interval::Decade},
    };
    for (const auto& entry : written) {
        if (word == writtenWord(entry.pattern)) {
            return SecondsOfResolution(entry.resolution, lengths);
        }
    }
    if (word == writtenWord(QT_TRANSLATE_NOOP("hl::gui::ToString", "%1m"))) {
        return 60;
    }
    // First match wins: "mi" before "mo", as in ToDuration.
    const struct {
        const char* word;
        double seconds;
    } units[] = {
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "s"), 1},
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "mi"), 60},
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "h"), 3600},
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "d"), lengths.dayHours * 3600},
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "w"), lengths.weekHours * 3600},
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "mo"), lengths.monthHours * 3600},
        {QT_TRANSLATE_NOOP("hl::gui::ToDuration", "y"), lengths.yearHours * 3600},
    };
    for (const auto& unit : units) {
        if (word.startsWith(unitWord(unit.word))) {
            return unit.seconds;
        }
    }
    return 0;
}

Reading<date::TimeDuration> DurationOfSeconds(double seconds, const QString& text)
{
    if (!std::isfinite(seconds)) {
        return Reading<date::TimeDuration>::Refused(ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a duration"), text));
    }
    if (std::fabs(seconds) > MAX_DURATION_SECONDS) {
        return Reading<date::TimeDuration>::Refused(
            ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is longer than 100 years"), text));
    }
    return date::TimeDuration::FromSeconds(seconds);
}

} // namespace

QString NotANumberText(const QString& text)
{
    return ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a number"), text);
}

QString NegativeText(const QString& text)
{
    return ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' can't be negative"), text);
}

Reading<double> ReadNumber(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return Reading<double>::Refused(TranslateReading(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "A number is needed")));
    }
    bool ok = false;
    const double value = ToDouble(text, QLocale(), &ok);
    if (!ok || !std::isfinite(value)) {
        return Reading<double>::Refused(NotANumberText(text));
    }
    return value;
}

Reading<int> ReadInteger(const QString& text)
{
    const Reading<double> number = ReadNumber(text);
    if (!number) {
        return Reading<int>::Refused(number.GetReason());
    }
    if (std::trunc(*number) != *number) {
        return Reading<int>::Refused(ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a whole number"), text));
    }
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        return Reading<int>::Refused(ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is out of range"), text));
    }
    return static_cast<int>(*number);
}

Reading<double> ReadPercentage(const QString& text)
{
    QString number = text;
    number.remove(QLocale().percent());
    number.remove(QLatin1Char('%'));
    if (number.trimmed().isEmpty()) {
        return Reading<double>::Refused(ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a percentage"), text));
    }
    bool ok = false;
    const double value = ToDouble(number, QLocale(), &ok);
    if (!ok || !std::isfinite(value)) {
        return Reading<double>::Refused(ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a percentage"), text));
    }
    return value * 0.01;
}

Reading<domain::Quantity> ReadQuantity(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return Reading<domain::Quantity>::Refused(TranslateReading(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "A number is needed")));
    }
    const domain::Quantity quantity = ToQuantity(text);
    if (!quantity.IsValid() || !std::isfinite(quantity.GetAmount())) {
        return Reading<domain::Quantity>::Refused(NotANumberText(text));
    }
    return quantity;
}

Reading<date::TimeDuration> ReadDuration(const QString& text, const domain::Calendar* calendar)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return date::TimeDuration();
    }
    const DurationUnitLengths lengths = GetDurationUnitLengths(calendar);
    const QString refused = ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a duration"), text);
    bool isNumber = false;
    const double number = ToDouble(trimmed, QLocale(), &isNumber);
    if (isNumber) {
        const date::Interval resolution = GetDurationResolution();
        // Without a resolution's unit a bare number says nothing.
        if (!IsUnitResolution(resolution)) {
            return Reading<date::TimeDuration>::Refused(refused);
        }
        return DurationOfSeconds(number * SecondsOfResolution(resolution, lengths), text);
    }
    // Every part a number and a unit, nothing left over.
    static const QRegularExpression part(QStringLiteral(
        "\\s*([+-]?(?:\\d[\\d.,]*|[.,]\\d+)(?:[eE][+-]?\\d+)?)\\s*([^\\d\\s.,+\\-]+(?:-[^\\d\\s.,+\\-]+)*)\\s*"));
    double seconds = 0;
    int position = 0;
    while (position < trimmed.size()) {
        const QRegularExpressionMatch match
            = part.match(trimmed, position, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption);
        if (!match.hasMatch() || match.capturedLength() == 0) {
            return Reading<date::TimeDuration>::Refused(refused);
        }
        bool ok = false;
        const double amount = ToDouble(match.captured(1), QLocale(), &ok);
        const double perUnit = UnitSeconds(match.captured(2), lengths);
        if (!ok || perUnit == 0) {
            return Reading<date::TimeDuration>::Refused(refused);
        }
        seconds += std::trunc(amount * perUnit);
        position = match.capturedEnd();
    }
    return DurationOfSeconds(seconds, text);
}

Reading<date::TimeDuration> ReadTimeOfDay(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return date::TimeDuration();
    }
    const auto since = [](const QTime& time) {
        return date::TimeDuration::FromSeconds(time.hour() * 3600 + time.minute() * 60 + time.second());
    };
    const QLocale locale;
    for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
        const QTime time = locale.toTime(trimmed, format);
        if (time.isValid()) {
            return since(time);
        }
    }
    const QString refused = ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a time of day"), text);
    static const QRegularExpression separators(QStringLiteral("[.:]"));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
    const QStringList pieces = trimmed.split(separators);
    if (pieces.size() > 3) {
        return Reading<date::TimeDuration>::Refused(refused);
    }
    const int limits[] = {23, 59, 59};
    int parts[] = {0, 0, 0};
    for (int k = 0; k < pieces.size(); ++k) {
        if (!digits.match(pieces[k]).hasMatch()) {
            return Reading<date::TimeDuration>::Refused(refused);
        }
        parts[k] = pieces[k].toInt();
        if (parts[k] > limits[k]) {
            return Reading<date::TimeDuration>::Refused(refused);
        }
    }
    return since(QTime(parts[0], parts[1], parts[2]));
}

Reading<date::Date> ReadDate(
    const QString& text, WorkDateItem::Type type, const domain::Calendar* calendar, const QString& format)
{
    if (text.trimmed().isEmpty()) {
        return date::Date();
    }
    date::Date read;
    try {
        read = ToDate(text, type, calendar, format);
    } catch (const date::Exception&) {
        read = date::Date();
    }
    // Dates before or after the time model are no dates.
    if (!read.IsValid() || read < date::Date::Min() || date::Date::Max() < read) {
        return Reading<date::Date>::Refused(
            ReadingRefusal(QT_TRANSLATE_NOOP("hl::gui::ReadValue", "'%1' is not a date from 2000 to 2099"), text));
    }
    return read;
}

} // namespace hl::gui
