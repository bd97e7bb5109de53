#include "domain/RollUpBatch.h"

#include "domain/ChildTaskScope.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/HistoryManager.h"
#include "serialization/StateManager.h"
#include "serialization/TransactionManager.h"

#include <vector>

namespace hl::domain {

namespace {

int GetRollUpDepth(const Task& task)
{
    int depth = 0;
    for (const Object* up = task.parent(); up != nullptr; up = up->parent()) {
        ++depth;
    }
    return depth;
}

// Whether the task at the given depth lies under top (or is top), at topDepth.
bool IsBelow(const Task& task, int depth, const Task& top, int topDepth)
{
    const Object* up = &task;
    for (; depth > topDepth && up != nullptr; --depth) {
        up = up->parent();
    }
    return up == &top;
}

} // namespace

RollUpBatch*& RollUpBatch::Active()
{
    static thread_local RollUpBatch* active = nullptr;
    return active;
}

RollUpBatch::PendingBatches& RollUpBatch::Pending()
{
    static thread_local PendingBatches pending;
    return pending;
}

RollUpBatch::RollUpBatch()
    : m_previous(Active())
{
    Active() = this;
}

RollUpBatch::RollUpBatch(DetachedTag)
    : m_detached(true)
{
}

RollUpBatch::~RollUpBatch()
{
    if (m_detached) {
        return;
    }
    Active() = m_previous;
    try {
        Flush();
    } catch (...) {
        // Only reached while an earlier failure unwinds; that one is reported.
    }
}

RollUpBatch* RollUpBatch::Gathering(const Object& object)
{
    const serialization::StateManager& manager = object.GetStateManager();
    // While a file is read, each validated task would add up its whole sum
    // task and location again: the roll-ups wait for the project's own
    // validation instead.
    const bool inTransaction = manager.GetTransactionManager().GetDepth() >= 1;
    const Project* read = nullptr;
    if (!inTransaction) {
        read = Object::FindProject(&object);
        if (read == nullptr || read->IsCreated()) {
            return nullptr;
        }
    }
    std::unique_ptr<RollUpBatch>& batch = Pending()[&manager];
    if (batch == nullptr) {
        batch.reset(new RollUpBatch(DetachedTag {}));
        s_pendingCount = Pending().size();
    }
    batch->m_readProject = read;
    return batch.get();
}

void RollUpBatch::FlushAllPending(bool withLocations)
{
    std::vector<const serialization::StateManager*> managers;
    for (const auto& [manager, batch] : Pending()) {
        if (!batch->m_flushing && !batch->IsHeldByRollback()) {
            managers.push_back(manager);
        }
    }
    for (const serialization::StateManager* manager : managers) {
        const auto found = Pending().find(manager);
        if (found == Pending().end()) {
            continue;
        }
        // The locations' roll-ups go over all their tasks: inside a
        // transaction they wait for a read of a location or the commit.
        const Project* read = found->second->m_readProject;
        // Stays registered while it runs, so that the roll-ups it causes
        // join it.
        found->second->Flush(withLocations || (read != nullptr && read->IsCreated()));
        if (const auto done = Pending().find(manager); done != Pending().end() && done->second->IsEmpty()) {
            Pending().erase(done);
        }
    }
    s_pendingCount = Pending().size();
}

void RollUpBatch::FlushPendingFor(const Task& task)
{
    const serialization::StateManager& manager = task.GetStateManager();
    const auto found = Pending().find(&manager);
    if (found != Pending().end()) {
        RollUpBatch& batch = *found->second;
        const Project* read = batch.m_readProject;
        if (read != nullptr && !read->IsCreated() && !batch.m_flushing
            && manager.GetTransactionManager().GetDepth() == 0 && !batch.IsHeldByRollback()) {
            // The roll-ups only climb: nothing above the task or beside it
            // changes what it reads.
            batch.FlushBelow(task);
            return;
        }
    }
    FlushAllPending(false);
}

void RollUpBatch::FlushBelow(const Task& top)
{
    const int topDepth = GetRollUpDepth(top);
    m_flushing = true;
    try {
        bool ran = true;
        while (ran) {
            ran = false;
            for (auto level = m_tasks.begin(); level != m_tasks.end() && level->first >= topDepth;) {
                std::map<Task*, unsigned> below;
                for (auto entry = level->second.begin(); entry != level->second.end();) {
                    if (IsBelow(*entry->first, level->first, top, topDepth)) {
                        below.insert(below.end(), *entry);
                        entry = level->second.erase(entry);
                    } else {
                        ++entry;
                    }
                }
                level = level->second.empty() ? m_tasks.erase(level) : std::next(level);
                if (below.empty()) {
                    continue;
                }
                for (const auto& [task, kinds] : below) {
                    if (!task->IsDestroying()) {
                        Run(*task, kinds);
                    }
                }
                // Their roll-ups gathered one level up: start again from the deepest.
                ran = true;
                break;
            }
        }
    } catch (...) {
        m_flushing = false;
        throw;
    }
    m_flushing = false;
    for (auto marked = m_marked.begin(); marked != m_marked.end();) {
        Task* task = *marked;
        if (IsBelow(*task, GetRollUpDepth(*task), top, topDepth)) {
            task->m_rollUpPending = false;
            marked = m_marked.erase(marked);
        } else {
            ++marked;
        }
    }
    // What the run gathered climbed above the task, whose sum tasks stay
    // marked: they wait as gathered roll-ups do.
    if (Task* parentTask = top.GetTaskParent(); parentTask != nullptr && !m_tasks.empty()) {
        Mark(*parentTask);
    }
}

void RollUpBatch::DropPending(const serialization::StateManager& manager)
{
    if (const auto found = Pending().find(&manager); found != Pending().end() && !found->second->m_flushing) {
        found->second->Unmark();
        Pending().erase(found);
        s_pendingCount = Pending().size();
    }
}

template <typename Remove>
void RollUpBatch::ForEachBatch(const Remove& remove)
{
    for (RollUpBatch* batch = Active(); batch != nullptr; batch = batch->m_previous) {
        remove(*batch);
    }
    if (s_pendingCount != 0) {
        for (auto& [manager, batch] : Pending()) {
            remove(*batch);
        }
    }
}

void RollUpBatch::Forget(Task& task)
{
    ForEachBatch([&task](RollUpBatch& batch) {
        for (auto& [depth, tasks] : batch.m_tasks) {
            tasks.erase(&task);
        }
        batch.m_marked.erase(&task);
    });
}

void RollUpBatch::Forget(Location& location)
{
    ForEachBatch([&location](RollUpBatch& batch) { batch.m_locations.erase(&location); });
}

void RollUpBatch::Forget(Project& project)
{
    ForEachBatch([&project](RollUpBatch& batch) {
        if (batch.m_project == &project) {
            batch.m_project = nullptr;
        }
        if (batch.m_readProject == &project) {
            batch.m_readProject = nullptr;
        }
    });
}

bool RollUpBatch::IsHeldByRollback() const
{
    // Asked of an object in the batch, which is live: the document of a
    // batch left behind may be gone.
    const Object* any = m_project;
    for (const auto& [depth, tasks] : m_tasks) {
        if (!tasks.empty()) {
            any = tasks.begin()->first;
            break;
        }
    }
    if (any == nullptr && !m_locations.empty()) {
        any = *m_locations.begin();
    }
    return any != nullptr && any->GetStateManager().GetHistoryManager().IsResetting();
}

bool RollUpBatch::IsEmpty() const
{
    return m_tasks.empty() && m_locations.empty() && m_project == nullptr;
}

void RollUpBatch::Add(Task& task, unsigned kind)
{
    m_tasks[GetRollUpDepth(task)][&task] |= kind;
    if (m_detached && !m_flushing) {
        Mark(task);
    }
}

void RollUpBatch::Mark(Task& task)
{
    // A marked task's sum tasks are marked already.
    for (Task* up = &task; up != nullptr && !up->m_rollUpPending; up = up->GetTaskParent()) {
        up->m_rollUpPending = true;
        m_marked.insert(up);
    }
}

void RollUpBatch::Unmark()
{
    for (Task* task : m_marked) {
        task->m_rollUpPending = false;
    }
    m_marked.clear();
}

unsigned RollUpBatch::Run(Task& task, unsigned kinds, unsigned waiting)
{
    if (!task.IsSumTask()) {
        if ((kinds & StatusKind) != 0) {
            task.UpdateStatus();
        }
        return 0;
    }
    const ChildTaskScope children(task);
    if ((kinds & CalendarKind) != 0) {
        task.UpdateCalendarFromChildren();
    }
    if ((kinds & TimingKind) != 0) {
        task.UpdateTimingFromChildren();
        // The float dates count from the sum task's start to each child's:
        // they follow the timing, whatever order the children's changes
        // came in.
        kinds |= FloatsKind;
    }
    const unsigned waited = kinds & waiting;
    kinds &= ~waiting;
    if ((kinds & LocationKind) != 0) {
        task.UpdateLocationFromChildren();
    }
    if ((kinds & ActualKind) != 0) {
        task.UpdateActualTimingFromChildren();
    }
    if ((kinds & FloatsKind) != 0) {
        task.UpdateFloatFromChildren();
    }
    if ((kinds & StatusKind) != 0) {
        task.UpdateStatus();
    }
    return waited;
}

void RollUpBatch::Flush()
{
    Flush(true, true);
}

void RollUpBatch::Flush(bool withLocations)
{
    Flush(withLocations, true);
}

void RollUpBatch::FlushTimings()
{
    Flush(false, false);
}

void RollUpBatch::Flush(bool withLocations, bool withFloats)
{
    if (m_flushing) {
        return;
    }
    m_flushing = true;
    // Reads while the batch runs see what it has done so far, as they would
    // if every roll-up ran at once.
    Unmark();
    decltype(m_tasks) waiting;
    try {
        // A roll-up gathers its parent's into the batch, one level up, which
        // this loop reaches after the deeper levels. The float dates that
        // wait count from the sum tasks' timing as the next flush finds it.
        const unsigned waitingKinds = withFloats ? 0u : static_cast<unsigned>(FloatsKind);
        while (!m_tasks.empty()) {
            const auto level = m_tasks.begin();
            const int depth = level->first;
            const std::map<Task*, unsigned> tasks = std::move(level->second);
            m_tasks.erase(level);
            for (const auto& [task, kinds] : tasks) {
                if (!task->IsDestroying()) {
                    if (const unsigned waited = Run(*task, kinds, waitingKinds); waited != 0) {
                        waiting[depth][task] |= waited;
                    }
                }
            }
        }
        m_tasks.swap(waiting);
        const std::unordered_set<Location*> locations = withLocations ? std::move(m_locations) : decltype(m_locations)();
        if (withLocations) {
            m_locations.clear();
        }
        for (Location* location : locations) {
            if (!location->IsDestroying()) {
                location->UpdateStatus();
            }
        }
        if (Project* project = std::exchange(m_project, nullptr); project != nullptr && !project->IsDestroying()) {
            project->UpdateStatus();
        }
    } catch (...) {
        // What waited still waits.
        for (auto& [depth, tasks] : waiting) {
            for (const auto& [task, kinds] : tasks) {
                m_tasks[depth][task] |= kinds;
            }
        }
        m_flushing = false;
        throw;
    }
    m_flushing = false;
}

void RollUpBatch::Timing(Task& sumTask)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(sumTask, TimingKind);
    } else if (RollUpBatch* pending = Gathering(sumTask)) {
        pending->Add(sumTask, TimingKind);
    } else {
        Run(sumTask, TimingKind);
    }
}

void RollUpBatch::Floats(Task& sumTask)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(sumTask, FloatsKind);
    } else if (RollUpBatch* pending = Gathering(sumTask)) {
        pending->Add(sumTask, FloatsKind);
    } else {
        sumTask.UpdateFloatFromChildren();
    }
}

void RollUpBatch::Gather(Task& task, unsigned kinds)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(task, kinds);
    } else if (RollUpBatch* pending = Gathering(task)) {
        pending->Add(task, kinds);
    } else {
        Run(task, kinds);
    }
}

void RollUpBatch::CalendarOfChildren(Task& sumTask)
{
    Gather(sumTask, CalendarKind);
}

void RollUpBatch::LocationOfChildren(Task& sumTask)
{
    Gather(sumTask, LocationKind);
}

void RollUpBatch::SumTask(Task& sumTask)
{
    Gather(sumTask, CalendarKind | TimingKind | LocationKind | ActualKind | FloatsKind | StatusKind);
}

void RollUpBatch::Status(Task& task)
{
    if (RollUpBatch* batch = Active()) {
        batch->Add(task, StatusKind);
    } else if (RollUpBatch* pending = Gathering(task)) {
        pending->Add(task, StatusKind);
    } else {
        task.UpdateStatus();
    }
}

void RollUpBatch::Status(Location& location)
{
    if (RollUpBatch* batch = Active()) {
        batch->m_locations.insert(&location);
    } else if (RollUpBatch* pending = Gathering(location)) {
        pending->m_locations.insert(&location);
    } else {
        location.UpdateStatus();
    }
}

void RollUpBatch::Status(Project& project)
{
    if (RollUpBatch* batch = Active()) {
        batch->m_project = &project;
    } else if (RollUpBatch* pending = Gathering(project)) {
        pending->m_project = &project;
    } else {
        project.UpdateStatus();
    }
}

} // namespace hl::domain
