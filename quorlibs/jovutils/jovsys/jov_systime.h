#pragma once

// The platform's calendar conversions behind CTime: broken-down system time,
// file times, and the process's local time zone as the C library applies it.

#include <cstdint>
#include <ctime>

namespace jov::sys {

// Broken-down time in the platform's SYSTEMTIME layout.
struct SystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;     // 1 to 12
    std::uint16_t wDayOfWeek = 0; // 0 = Sunday
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

// A platform file time: 100-nanosecond ticks since 1601-01-01 00:00 UTC.
using FileTime = std::uint64_t;

// The UTC calendar reading of `seconds` since 1970 (no time zone involved).
// False when the year does not fit the calendar.
bool UtcToTm(std::int64_t seconds, std::tm& utc);

// Seconds since 1970 of a UTC calendar reading (the inverse of UtcToTm;
// tm_isdst, tm_wday and tm_yday are ignored). Fields out of range carry over.
std::int64_t TmToUtcSeconds(const std::tm& utc);

// The local calendar reading of `seconds` in the process's time zone.
bool UtcToLocalTm(std::int64_t seconds, std::tm& local);

// Seconds since 1970 of a local calendar reading; tm_isdst -1 lets the time
// zone decide. False when the C library refuses the reading.
bool LocalTmToUtc(const std::tm& local, std::int64_t& seconds);

bool FileTimeToSystemTime(FileTime fileTime, SystemTime& utc);

// The local reading of a UTC system time, and back.
bool SystemTimeToLocal(const SystemTime& utc, SystemTime& local);
bool LocalToSystemTime(const SystemTime& local, SystemTime& utc);

// A calendar reading as system time; false when its year does not fit.
bool TmToSystemTime(const std::tm& tm, std::uint16_t milliseconds, SystemTime& out);
std::tm SystemTimeToTm(const SystemTime& time);

} // namespace jov::sys
