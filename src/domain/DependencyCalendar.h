/*
 * A new enumerator needs its row in the name table as well, because code such as FromEnumNumber
 * refuses a number for which no name is found.
 */
#pragma once

#include "utils/EnumNames.h"

#include <array>

namespace hl::domain {

// The calendar on which dependency delays are counted.
enum class DependencyCalendar : int {
    Predecessor = 0,
    Successor = 1,
    NullCalendar = 2,
    DefaultCalendar = 3,
};

constexpr auto EnumNames(DependencyCalendar)
{
    using enum DependencyCalendar;
    return std::to_array<utils::EnumName<DependencyCalendar>>({
        {Predecessor, "Predecessor"},
        {Successor, "Successor"},
        {NullCalendar, "NullCalendar"},
        {DefaultCalendar, "DefaultCalendar"},
    });
}

} // namespace hl::domain
