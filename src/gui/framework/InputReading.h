#pragma once

// Strict reading of what a user types or pastes into a field: the text reads
// as a value of the field's type, or it is refused with the reason the user
// is shown ("'abc' is not a duration"). A text is never guessed as 0;
// numbers that overflow, NaN and infinities do not read. Saved files have
// readers of their own and never come through here.

#include "gui/framework/ValueTypes.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Quantity.h"

#include <QString>

#include <optional>
#include <utility>

namespace hl::domain {
class Calendar;
} // namespace hl::domain

namespace hl::gui {

// The value read, or none and the reason it was refused.
template <class T>
class Reading {
public:
    Reading(T value)
        : m_value(std::move(value))
    {
    }
    static Reading Refused(QString reason)
    {
        Reading reading;
        reading.m_reason = std::move(reason);
        return reading;
    }

    explicit operator bool() const { return m_value.has_value(); }
    bool IsRefused() const { return !m_value.has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    const std::optional<T>& GetValue() const { return m_value; }
    const QString& GetReason() const { return m_reason; }

private:
    Reading() = default;

    std::optional<T> m_value;
    QString m_reason;
};

// A finite number; an empty text is refused.
Reading<double> ReadNumber(const QString& text);
// A whole number within the range of int.
Reading<int> ReadInteger(const QString& text);
// A percentage ("12,5 %") as a ratio (0.125).
Reading<double> ReadPercentage(const QString& text);
// A finite amount with an optional unit ("12.5 m3").
Reading<domain::Quantity> ReadQuantity(const QString& text);

// Not-a-date-time for an empty text. A plain number counts in the open
// project's duration resolution; any other text must be made of numbers
// with units ("2 d 4 h", "1h 30mi"), every part read, the sum within 64 bits
// of seconds.
Reading<date::TimeDuration> ReadDuration(const QString& text, const domain::Calendar* calendar);
// Not-a-date-time for an empty text; otherwise a clock time from 00:00:00 to
// 23:59:59 ("7.30", "7:30:15"), given as the time since midnight.
Reading<date::TimeDuration> ReadTimeOfDay(const QString& text);
// Not-a-date-time for an empty text; otherwise a date of the plan's horizon,
// completed as ToDate does.
Reading<date::Date> ReadDate(
    const QString& text, WorkDateItem::Type type, const domain::Calendar* calendar, const QString& format = {});

// The reason texts, for callers that check a range of their own.
QString NotANumberText(const QString& text);
QString NegativeText(const QString& text);

} // namespace hl::gui
