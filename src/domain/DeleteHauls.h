#pragma once

// Deleting a task's hauls by kind: the hauls made by hand, those the haul
// calculation made, and optionally those of every task below.

#include "utils/Flags.h"

namespace hl::domain {

class Task;

enum class DeleteHaulsFlag : unsigned {
    // Hauls entered by hand.
    MANUAL = 1,
    // Hauls the haul calculation made.
    CALCULATED = 2,
    // The hauls of every task below as well.
    RECURSIVE = 4,
};

using DeleteHaulsFlags = utils::Flags<DeleteHaulsFlag>;

constexpr DeleteHaulsFlags operator|(DeleteHaulsFlag a, DeleteHaulsFlag b)
{
    return DeleteHaulsFlags(a) | b;
}

// Destroys the task's incoming and outgoing hauls of the chosen kinds, each
// once, then does the same for every child task when asked.
void DeleteHauls(Task& task, DeleteHaulsFlags flags);

} // namespace hl::domain
