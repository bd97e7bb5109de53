#pragma once

#include <cstdint>

namespace hl::date {

// Numbered as boost.date_time numbers the days of the week; usable as an array index.
enum WeekDay : std::uint8_t {
    SUN = 0,
    MON = 1,
    TUE = 2,
    WED = 3,
    THU = 4,
    FRI = 5,
    SAT = 6,
    WEEKDAY_MAX = 7,
};

enum class Month : std::uint8_t {
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December,
};

} // namespace hl::date
