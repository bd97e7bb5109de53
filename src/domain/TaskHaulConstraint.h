#pragma once

#include "utils/EnumNames.h"

#include <array>

namespace hl::domain {

// Limits on hauling to and from a task.
enum class TaskHaulConstraint : int {
    None = 0,
    Prevent = 1,
    PreferInternal = 2,
    OnlyInternal = 3,
};

constexpr auto EnumNames(TaskHaulConstraint)
{
    using enum TaskHaulConstraint;
    return std::to_array<utils::EnumName<TaskHaulConstraint>>({
        {None, "None"},
        {Prevent, "Prevent"},
        {PreferInternal, "PreferInternal"},
        {OnlyInternal, "OnlyInternal"},
    });
}

} // namespace hl::domain
