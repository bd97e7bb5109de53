#include "domain/RollUpBatch.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"

namespace hl::domain {

namespace {

int GetDepth(const Task& task)
{
    int depth = 0;
    for (const Object* up = task.parent(); up != nullptr; up = up->parent()) {
        ++depth;
    }
    return depth;
}

} // namespace

RollUpBatch*& RollUpBatch::Active()
{
    static thread_local RollUpBatch* active = nullptr;
    return active;
}

RollUpBatch::RollUpBatch()
    : m_previous(Active())
{
    Active() = this;
}

RollUpBatch::~RollUpBatch()
{
    Active() = m_previous;
    try {
        Flush();
    } catch (...) {
        // Only reached while an earlier failure unwinds; that one is reported.
    }
}

void RollUpBatch::Add(Task& task, unsigned kind)
{
    m_tasks[GetDepth(task)][&task] |= kind;
}

void RollUpBatch::Flush()
{
    if (m_flushing) {
        return;
    }
    m_flushing = true;
    // A roll-up gathers its parent's into the batch, one level up, which
    // this loop reaches after the deeper levels.
    while (!m_tasks.empty()) {
        const auto level = m_tasks.begin();
        const std::map<Task*, unsigned> tasks = std::move(level->second);
        m_tasks.erase(level);
        for (const auto& [task, kinds] : tasks) {
            if (task->IsDestroying()) {
                continue;
            }
            if ((kinds & TimingKind) != 0 && task->IsSumTask()) {
                task->UpdateTimingFromChildren();
            }
            if ((kinds & FloatsKind) != 0 && task->IsSumTask()) {
                task->UpdateFloatFromChildren();
            }
            if ((kinds & StatusKind) != 0) {
                task->UpdateStatus();
            }
        }
    }
    const std::unordered_set<Location*> locations = std::move(m_locations);
    m_locations.clear();
    for (Location* location : locations) {
        if (!location->IsDestroying()) {
            location->UpdateStatus();
        }
    }
    if (Project* project = std::exchange(m_project, nullptr); project != nullptr && !project->IsDestroying()) {
        project->UpdateStatus();
    }
    m_flushing = false;
}

void RollUpBatch::Timing(Task& sumTask)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(sumTask, TimingKind);
    } else {
        sumTask.UpdateTimingFromChildren();
    }
}

void RollUpBatch::Floats(Task& sumTask)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(sumTask, FloatsKind);
    } else {
        sumTask.UpdateFloatFromChildren();
    }
}

void RollUpBatch::Status(Task& task)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(task, StatusKind);
    } else {
        task.UpdateStatus();
    }
}

void RollUpBatch::Status(Location& location)
{
    if (RollUpBatch* batch = Active()) {
        batch->m_locations.insert(&location);
    } else {
        location.UpdateStatus();
    }
}

void RollUpBatch::Status(Project& project)
{
    if (RollUpBatch* batch = Active()) {
        batch->m_project = &project;
    } else {
        project.UpdateStatus();
    }
}

} // namespace hl::domain
