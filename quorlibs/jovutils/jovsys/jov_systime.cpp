/*
 * Converts between seconds since 1970, std::tm, SystemTime and file times. UTC conversions are
 * pure calendar arithmetic on days and seconds within the day, while local ones go through the C
 * library's localtime and mktime. The SystemTime functions are chains of these steps with std::tm
 * in the middle, and they write their result only in the last step, so a failure leaves the
 * caller's object untouched.
 */
#include "jovsys/jov_systime.h"

#include <chrono>
#include <limits>

namespace jov::sys {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kFileTimeEpochOffset = 11644473600;
constexpr std::uint64_t kTicksPerSecond = 10000000;

// Division that rounds down instead of toward zero; b must not be 0. FloorDiv(-1, 86400) is -1,
// where plain division gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

bool UtcToTm(std::int64_t seconds, std::tm& utc)
{
    using namespace std::chrono;
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    // std::chrono::year covers -32767 to 32767: about +-12.7 million days.
    if (days < -12'687'000 || days > 11'248'000)
        return false;
    // Lies in 0 to 86399 even before 1970, because the days were rounded down. Second -1 is day -1
    // with 86399 left, which reads 1969-12-31 23:59:59.
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    const sys_days day{std::chrono::days{days}};
    const year_month_day date{day};
    utc = std::tm{};
    utc.tm_year = static_cast<int>(date.year()) - 1900;
    utc.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    utc.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    utc.tm_hour = static_cast<int>(inDay / 3600);
    utc.tm_min = static_cast<int>(inDay / 60 % 60);
    utc.tm_sec = static_cast<int>(inDay % 60);
    utc.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    // Counts from 0, so 1 February gives 31.
    utc.tm_yday = static_cast<int>((day - sys_days{date.year() / January / 1}).count());
    utc.tm_isdst = 0;
    return true;
}

std::int64_t TmToUtcSeconds(const std::tm& utc)
{
    using namespace std::chrono;
    // Months beyond 0..11 carry into the year, as timegm does.
    const std::int64_t months = std::int64_t(utc.tm_year) * 12 + utc.tm_mon;
    const int yearValue = static_cast<int>(FloorDiv(months, 12)) + 1900;
    // The remainder after FloorDiv is 0 to 11 for negative months too. Year 120 with month -1
    // makes 1439 months: year 119 and remainder 11, which is December 2019.
    const unsigned monthValue = static_cast<unsigned>(months - FloorDiv(months, 12) * 12) + 1;
    const sys_days first{year{yearValue} / month{monthValue} / 1};
    // The day is added as a count and not put into the date, so day 0 is the last day of the month
    // before and day 32 runs on into the next.
    const std::int64_t days = first.time_since_epoch().count() + (utc.tm_mday - 1);
    return days * kSecondsPerDay + std::int64_t(utc.tm_hour) * 3600 + std::int64_t(utc.tm_min) * 60 + utc.tm_sec;
}

bool UtcToLocalTm(std::int64_t seconds, std::tm& local)
{
    // Matters where time_t is narrower than 64 bits: the cast below would otherwise change the
    // value.
    if (seconds < std::numeric_limits<std::time_t>::min() || seconds > std::numeric_limits<std::time_t>::max())
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
#ifdef _WIN32
    return localtime_s(&local, &t) == 0;
#else
    return localtime_r(&t, &local) != nullptr;
#endif
}

bool LocalTmToUtc(const std::tm& local, std::int64_t& seconds)
{
    // mktime normalizes the structure it is given, and the check below needs the reading as it
    // came in.
    std::tm copy = local;
    const std::time_t t = std::mktime(&copy);
    if (t == static_cast<std::time_t>(-1)) {
        // -1 is also the valid second before 1970: check it by reading it back.
        std::tm back{};
        // In a zone one hour ahead of UTC, 1970-01-01 00:59:59 is second -1. It reads back with
        // the same fields and is accepted.
        if (!UtcToLocalTm(-1, back) || back.tm_year != local.tm_year || back.tm_mon != local.tm_mon ||
            back.tm_mday != local.tm_mday || back.tm_hour != local.tm_hour || back.tm_min != local.tm_min ||
            back.tm_sec != local.tm_sec)
            return false;
    }
    seconds = static_cast<std::int64_t>(t);
    return true;
}

bool TmToSystemTime(const std::tm& tm, std::uint16_t milliseconds, SystemTime& out)
{
    // Computed in long long so that adding 1900 cannot overflow an int. The range test precedes
    // the first write to out.
    const long long year = 1900LL + tm.tm_year;
    if (year < 0 || year > std::numeric_limits<std::uint16_t>::max())
        return false;
    out.wYear = static_cast<std::uint16_t>(year);
    out.wMonth = static_cast<std::uint16_t>(tm.tm_mon + 1);
    out.wDayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    out.wDay = static_cast<std::uint16_t>(tm.tm_mday);
    out.wHour = static_cast<std::uint16_t>(tm.tm_hour);
    out.wMinute = static_cast<std::uint16_t>(tm.tm_min);
    out.wSecond = static_cast<std::uint16_t>(tm.tm_sec);
    out.wMilliseconds = milliseconds;
    return true;
}

std::tm SystemTimeToTm(const SystemTime& time)
{
    std::tm tm{};
    tm.tm_year = int(time.wYear) - 1900;
    tm.tm_mon = int(time.wMonth) - 1;
    tm.tm_mday = time.wDay;
    tm.tm_hour = time.wHour;
    tm.tm_min = time.wMinute;
    tm.tm_sec = time.wSecond;
    // A SystemTime does not say whether daylight saving applies, so mktime has to decide. The
    // weekday and day of the year stay 0, as the conversions from std::tm do not read them.
    tm.tm_isdst = -1;
    return tm;
}

bool FileTimeToSystemTime(FileTime fileTime, SystemTime& utc)
{
    // The platform refuses file times with the top bit set.
    if (fileTime > static_cast<FileTime>(std::numeric_limits<std::int64_t>::max()))
        return false;
    // The cast comes before the subtraction because times before 1970 must go negative. File time
    // 116444736005000000 gives second 0, and its remaining 5000000 ticks give 500 milliseconds.
    const std::int64_t seconds = static_cast<std::int64_t>(fileTime / kTicksPerSecond) - kFileTimeEpochOffset;
    const auto milliseconds = static_cast<std::uint16_t>(fileTime % kTicksPerSecond / 10000);
    std::tm tm{};
    return UtcToTm(seconds, tm) && TmToSystemTime(tm, milliseconds, utc);
}

bool SystemTimeToLocal(const SystemTime& utc, SystemTime& local)
{
    std::tm tm{};
    // Only whole seconds pass through the conversion, so the milliseconds are carried over from
    // the input.
    return UtcToLocalTm(TmToUtcSeconds(SystemTimeToTm(utc)), tm) && TmToSystemTime(tm, utc.wMilliseconds, local);
}

bool LocalToSystemTime(const SystemTime& local, SystemTime& utc)
{
    std::int64_t seconds = 0;
    std::tm tm{};
    return LocalTmToUtc(SystemTimeToTm(local), seconds) && UtcToTm(seconds, tm) &&
           TmToSystemTime(tm, local.wMilliseconds, utc);
}

} // namespace jov::sys
