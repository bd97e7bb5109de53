#pragma once

// Pieces of a task's quantity over a station range, as the haul calculator
// and the views work on them: the amount, the part that existing hauls take,
// and once timed, when the piece is worked and when its material may move.

#include "date/Date.h"
#include "domain/Task.h"

#include <optional>
#include <vector>

namespace hl::domain {

struct Chunk {
    double begin = 0.0;       // first station that carries amount
    double center = 0.0;      // centre of mass
    double end = 0.0;         // last station that carries amount
    double rangeBegin = 0.0;  // the station range the chunk was cut from
    double rangeEnd = 0.0;
    double amount = 0.0;
    double hauledAmount = 0.0; // the part existing hauls take
    date::Date start;          // work on the chunk
    date::Date finish;
    date::Date windowStart; // when its material can be hauled
    date::Date windowFinish;
    const Task* task = nullptr; // not owned
    bool reserved = false;
    bool timed = false; // the four dates are set
};

using Chunks = std::vector<Chunk>;

// The map clipped to [station1, station2) as one chunk; none when nothing
// lies there, or when skipZero is set and the amount there is zero. Fails
// "station2 > station1" for an empty or reversed range.
std::optional<Chunk> GetChunk(
    const Task::Intervals& intervals, double station1, double station2, const Task* task, bool skipZero);
// One chunk per map entry.
Chunks MakeEntryChunks(const Task::Intervals& intervals, const Task* task, bool skipZero);
// The task cut per map entry (step 0) or per grid cell of the step; a task
// that need not haul gives one chunk over its stations. Hauled amounts set.
Chunks GetChunks(const Task& task, int step, bool skipZero);
// Assigns the amounts of the task's hauls to the chunks.
void CalculateHauledChunks(const Task& task, Chunks& chunks);
// The chunks not fully hauled, and those without amount.
Chunks GetUnhauledChunks(const Chunks& chunks);
// The task's quantity per work second from start to finish; fails "secs > 0"
// without a whole work second between them.
double MakeProductionRate(const Task& task, const date::Date& start, const date::Date& finish, const Calendar& calendar);
// The chunks with their work times and haul windows; none without timing.
Chunks GetTimedChunks(const Task& task, int step, bool skipZero);
// One chunk per recorded actual with an amount.
Chunks GetActualChunks(const Task& task);
// What the views draw for the task: its actuals, or its (timed) chunks.
Chunks GetDisplayChunks(const Task& task, bool actual);
// The tasks whose amounts the haul calculator balances together: preferring
// descendants (children first), then the task, skipping prevented ones.
std::vector<Task*> GetHaulGroupTasks(Task& task);

} // namespace hl::domain
