#pragma once

// The pieces of the domain tasks' quantities that the haul calculation
// plans, and the haul closures of a task tree.
//
// Stand-in: the task layer is to provide these as hl::domain::Chunk,
// GetChunks, GetScheduledChunks, RemoveHauledChunks and GetHaulClosureTasks;
// until it does, the calculator keeps its own with the same behaviour here.
// Replace this file by those once they exist.

#include "date/Date.h"

#include <vector>

namespace hl::domain {
class Task;
}

namespace hl::haulcalc {

struct Chunk {
    domain::Task* task = nullptr;
    double startStation = 0;
    double centerStation = 0;
    double endStation = 0;
    double amount = 0;
    // What existing hauls have already taken of the chunk.
    double hauledAmount = 0;
    // When the chunk may be hauled (the schedule model only).
    date::Date haulBegin;
    date::Date haulEnd;
};

// A must-haul task's quantity in pieces: per quantity interval for a
// precision of 0, else cut at the multiples of the precision; any other task
// as one piece. With skipEmpty pieces without amount are left out (except
// the one piece of a facility). The hauled amounts come from the task's hauls.
std::vector<Chunk> GetChunks(domain::Task& task, int precision, bool skipEmpty);
// The chunks with their haul windows; none for a task without a valid timing.
std::vector<Chunk> GetScheduledChunks(domain::Task& task, int precision, bool skipEmpty);
// Drops the chunks that are hauled in full; chunks of amount 0 stay.
std::vector<Chunk> RemoveHauledChunks(const std::vector<Chunk>& chunks);
// The PreferInternal tasks of the tree in post-order, not entering Prevent
// tasks, then the root itself unless it is Prevent or already listed.
std::vector<domain::Task*> GetHaulClosureTasks(domain::Task& root);

} // namespace hl::haulcalc
