#pragma once

// The SDK's point in time and duration. Local readings use the process's
// time zone as the C library applies it.

#include "jovsys/jov_systime.h"
#include "jovtext/JovString.h"

#include <compare>
#include <cstdint>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::int64_t seconds) : m_span(seconds) {}
    CTimeSpan(std::int64_t days, int hours, int minutes, int seconds)
        : m_span(((days * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    std::int64_t GetTotalSeconds() const { return m_span; }
    double GetFraction() const { return m_fraction; }

    // Days, hours, minutes and seconds of the whole seconds, each truncated
    // toward zero: all of them are zero or negative for a negative span.
    std::int64_t GetDays() const { return m_span / 86400; }
    int GetHours() const { return static_cast<int>(m_span / 3600 - GetDays() * 24); }
    int GetMinutes() const { return static_cast<int>(m_span / 60 - (m_span / 3600) * 60); }
    int GetSeconds() const { return static_cast<int>(m_span % 60); }

    CTimeSpan operator-() const { return CTimeSpan(-m_span); }
    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
    bool operator==(const CTimeSpan& other) const { return m_span == other.m_span; }
    auto operator<=>(const CTimeSpan& other) const { return m_span <=> other.m_span; }

private:
    std::int64_t m_span = 0;
    double m_fraction = 0.0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::int64_t seconds, double fraction = 0.0) : m_time(seconds), m_fraction(fraction) {}

    // A platform file time read as the local clock shows it and taken back
    // to UTC; milliseconds are dropped. Local years before 1900 give 0, and
    // a file time the platform refuses gives 0 and a failed check.
    // `daylightSaving` is accepted for the platform's signature; it changes
    // nothing.
    static CTime FromFileTime(jov::sys::FileTime fileTime, int daylightSaving = -1);

    // Reads the first of "%Y-%m-%d %H:%M:%S", "%m/%d/%Y %H:%M:%S",
    // "%Y/%m/%d %H:%M:%S" and "%d.%m.%Y %H:%M:%S" that fits. The date
    // separators must be the pattern's; date and time are separated by a
    // blank or "T". The time may be missing (midnight). Sub-second digits
    // are ignored; a trailing "Z" or no zone reads the clock as UTC, and
    // "+hh:mm" / "-hh:mm" (or "+hhmm") is taken off to give UTC. False, with
    // `time` untouched, when no pattern fits.
    static bool Parse(const char* text, CTime& time);

    std::int64_t GetTime() const { return m_time; }
    double GetFraction() const { return m_fraction; }
    void SetFraction(double fraction) { m_fraction = fraction; }

    // wcsftime patterns on the local or the UTC reading; the empty string
    // when the pattern is null, the reading fails or the text exceeds 127
    // characters.
    jov_text::CJovStringW Format(const char16_t* pattern) const;
    jov_text::CJovStringW FormatUtc(const char16_t* pattern) const;

    // "2020-03-05T10:00:00Z" (UTC, or local time in a zone at UTC), else the
    // local reading followed by its offset, "+01:00".
    jov_text::CJovStringW FormatIso8601(bool utc = true) const;

    // Milliseconds come from the fraction. False, writing nothing, when the
    // reading fails.
    bool GetAsSystemTime(jov::sys::SystemTime& time, bool local = true) const;

    // Local reading; 0 when it fails.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;

    CTimeSpan operator-(const CTime& other) const { return CTimeSpan(m_time - other.m_time); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTotalSeconds()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTotalSeconds()); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTotalSeconds();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTotalSeconds();
        return *this;
    }
    bool operator==(const CTime& other) const { return m_time == other.m_time && m_fraction == other.m_fraction; }
    std::partial_ordering operator<=>(const CTime& other) const
    {
        if (m_time != other.m_time)
            return m_time <=> other.m_time;
        return m_fraction <=> other.m_fraction;
    }

private:
    std::int64_t m_time = 0;
    double m_fraction = 0.0;
};
