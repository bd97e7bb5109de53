#pragma once

// The current UTC time broken down to the millisecond, for log stamps.

namespace jov::sys {

struct UtcTime {
    int year;
    int month; // 1 to 12
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
};

UtcTime utcNow();

} // namespace jov::sys
