#pragma once

// Why material may not be hauled from one task to another. The codes 1 to 15
// follow the order of the validation message codes of haul warnings, so that
// problem n is reported as message code 1017 + n.

#include "utils/EnumNames.h"

#include <array>
#include <string_view>

namespace hl::domain {

enum class HaulProblem : int {
    OK = 0,
    TASK_HAS_NO_AMOUNT = 1,
    TASK_IS_A_SUM_TASK = 2,
    TASK_AMOUNT_IS_ZERO = 3,
    TASK_HAS_NO_LOCATION = 4,
    INVALID_MASS_USAGE = 5,
    INVALID_SUITABILITIES = 6,
    PRIORITY = 7,
    TASK_HAS_NO_TIMING = 8,
    TASK_HAS_ZERO_DURATION = 9,
    NO_ROUTE = 10,
    SOURCE_LIMIT_EXCEEDED = 11,
    DESTINATION_LIMIT_EXCEEDED = 12,
    PROJECT_LIMIT_EXCEEDED = 13,
    MATERIAL_LIMIT_EXCEEDED = 14,
    MANUALLY_BLOCKED_HAUL = 15,
};

constexpr auto EnumNames(HaulProblem)
{
    using enum HaulProblem;
    return std::to_array<utils::EnumName<HaulProblem>>({
        {OK, "OK"},
        {TASK_HAS_NO_AMOUNT, "TASK_HAS_NO_AMOUNT"},
        {TASK_IS_A_SUM_TASK, "TASK_IS_A_SUM_TASK"},
        {TASK_AMOUNT_IS_ZERO, "TASK_AMOUNT_IS_ZERO"},
        {TASK_HAS_NO_LOCATION, "TASK_HAS_NO_LOCATION"},
        {INVALID_MASS_USAGE, "INVALID_MASS_USAGE"},
        {INVALID_SUITABILITIES, "INVALID_SUITABILITIES"},
        {PRIORITY, "PRIORITY"},
        {TASK_HAS_NO_TIMING, "TASK_HAS_NO_TIMING"},
        {TASK_HAS_ZERO_DURATION, "TASK_HAS_ZERO_DURATION"},
        {NO_ROUTE, "NO_ROUTE"},
        {SOURCE_LIMIT_EXCEEDED, "SOURCE_LIMIT_EXCEEDED"},
        {DESTINATION_LIMIT_EXCEEDED, "DESTINATION_LIMIT_EXCEEDED"},
        {PROJECT_LIMIT_EXCEEDED, "PROJECT_LIMIT_EXCEEDED"},
        {MATERIAL_LIMIT_EXCEEDED, "MATERIAL_LIMIT_EXCEEDED"},
        {MANUALLY_BLOCKED_HAUL, "MANUALLY_BLOCKED_HAUL"},
    });
}

// The text the user sees for the problem ("OK" for none).
std::string_view GetHaulProblemText(HaulProblem problem);

// The validation message code that reports the problem; 0 for OK.
constexpr int GetHaulProblemMessageCode(HaulProblem problem)
{
    return problem == HaulProblem::OK ? 0 : 1017 + static_cast<int>(problem);
}

} // namespace hl::domain
