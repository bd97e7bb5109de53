/*
 * Splits the system clock's time into calendar date and time of day, with no time zone applied.
 */
#include "jovsys/utc_clock.h"

#include <chrono>

namespace jov::sys {

UtcTime utcNow()
{
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    // Rounds towards the past even before 1970, so now - day stays within one day.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{now - day};
    return UtcTime{int(date.year()),
                   int(unsigned(date.month())),
                   int(unsigned(date.day())),
                   int(time.hours().count()),
                   int(time.minutes().count()),
                   int(time.seconds().count()),
                   int(time.subseconds().count())};
}

} // namespace jov::sys
