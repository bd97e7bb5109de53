#pragma once

// The rows of a calendar axis: one constant object per time scale, which
// rounds dates to its unit and labels the interval that starts at a date.

#include "date/Date.h"
#include "date/Interval.h"
#include "presentation/CalendarAxisInterval.h"

#include <QString>

namespace hl::gui {

class TimeInterval {
public:
    explicit TimeInterval(date::Interval unit)
        : m_unit(unit)
    {
    }
    virtual ~TimeInterval() = default;

    date::Interval GetUnit() const { return m_unit; }

    // The boundary at or after the date (a date on a boundary stays), with
    // the open project's first day of week.
    virtual date::Date RoundUp(const date::Date& date) const;
    // The start of the interval that contains the date.
    virtual date::Date RoundDown(const date::Date& date) const;
    // The label of the interval that starts at the date.
    virtual QString GetString(const date::Date& date) const = 0;

private:
    date::Interval m_unit;
};

// A time scale with several label forms.
class VariantTimeInterval : public TimeInterval {
public:
    VariantTimeInterval(date::Interval unit, int variant, int variantCount);

    int GetVariant() const { return m_variant; }

private:
    int m_variant;
};

class HourInterval : public TimeInterval {
public:
    HourInterval();
    QString GetString(const date::Date& date) const override;
};

// 0 short, 1 narrow day name.
class WeekdayInterval : public VariantTimeInterval {
public:
    explicit WeekdayInterval(int variant);
    QString GetString(const date::Date& date) const override;
};

// 0 day of month, 1 the locale's short date.
class DayInterval : public VariantTimeInterval {
public:
    explicit DayInterval(int variant);
    QString GetString(const date::Date& date) const override;
};

// 0 "d", 1 "MMM d", 2 the short date, 3 the ISO week number, 4 ISO year and week.
class WeekInterval : public VariantTimeInterval {
public:
    explicit WeekInterval(int variant);
    QString GetString(const date::Date& date) const override;
};

// 0 short, 1 narrow month name, 2 "MMM yyyy".
class MonthInterval : public VariantTimeInterval {
public:
    explicit MonthInterval(int variant);
    QString GetString(const date::Date& date) const override;
};

// 0 "Q1", 1 "Q1 2024".
class QuarterInterval : public VariantTimeInterval {
public:
    explicit QuarterInterval(int variant);
    QString GetString(const date::Date& date) const override;
};

// 0 "H1", 1 "H1 2024".
class HalfYearInterval : public VariantTimeInterval {
public:
    explicit HalfYearInterval(int variant);
    QString GetString(const date::Date& date) const override;
};

class YearInterval : public TimeInterval {
public:
    YearInterval();
    QString GetString(const date::Date& date) const override;
};

class DecadeInterval : public TimeInterval {
public:
    DecadeInterval();
    QString GetString(const date::Date& date) const override;
};

// The object of a time scale; null for None, Automatic and values out of range.
const TimeInterval* GetTimeInterval(presentation::CalendarAxisInterval interval);

} // namespace hl::gui
