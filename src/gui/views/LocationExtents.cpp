/*
 * Remembers how far locations reach and which tasks stand at their ends, to tell whether an edit
 * can have moved an end. Take builds this record from the axis; Keeps tests later edits against it
 * and answers false whenever it cannot be sure. After a false answer the record is stale until
 * Take runs again.
 */
#include "gui/views/LocationExtents.h"

#include "gui/graphics/LocationAxis.h"

#include "domain/Location.h"
#include "domain/Task.h"

#include <array>
#include <tuple>

namespace hl::gui {

namespace {

// What a task adds to its location's extent: its planned and actual ends.
std::array<std::optional<double>, 4> GetStations(const domain::Task& task)
{
    return {task.GetStartStation(), task.GetEndStation(), task.GetActualStartStation(), task.GetActualEndStation()};
}

} // namespace

void LocationExtents::Take(const LocationAxis& axis)
{
    Clear();
    for (const presentation::LocationSpan& span : axis.GetSpans()) {
        for (const auto& [location, start, end] : span.parts) {
            // A location in several spans is read once. Null gets no entry, so Keeps passes over a
            // task without a location.
            if (!location || m_extents.count(location) != 0) {
                continue;
            }
            Extent& extent = m_extents[location];
            std::tie(extent.start, extent.end) = location->GetStationRange();
            for (const domain::Task* task : location->GetTasks()) {
                for (const std::optional<double>& station : GetStations(*task)) {
                    // One station at an end is enough. An extent without ends matches no station.
                    if (station && (station == extent.start || station == extent.end)) {
                        m_endTasks.insert(task->GetObjectId());
                        break;
                    }
                }
            }
        }
    }
    m_taken = true;
}

bool LocationExtents::Keeps(
    const std::unordered_set<const domain::Object*>& changed, const serialization::DiffStats::IdSet& destroyed)
{
    if (!m_taken) {
        return false;
    }
    // Destroyed tasks are matched by id alone, without touching the objects.
    for (const boost::uuids::uuid& id : destroyed) {
        if (m_endTasks.count(id) != 0) {
            return false;
        }
    }
    std::vector<const domain::Task*> atEnds;
    for (const domain::Object* object : changed) {
        const auto* task = dynamic_cast<const domain::Task*>(object);
        if (!task) {
            continue;
        }
        // One that stood at an end may have left it, from this location or
        // another.
        if (m_endTasks.count(task->GetObjectId()) != 0) {
            return false;
        }
        const auto found = m_extents.find(task->location());
        if (found == m_extents.end()) {
            continue;
        }
        const Extent& extent = found->second;
        // Without known ends there is nothing to compare with, so the extent may change.
        if (!extent.start || !extent.end) {
            return false;
        }
        for (const std::optional<double>& station : GetStations(*task)) {
            if (!station) {
                continue;
            }
            // With an extent of 100 to 500, a task moved to 90 fails here, while one moved to 100
            // passes and is noted as an end task.
            if (*station < *extent.start || *station > *extent.end) {
                return false;
            }
            if (*station == *extent.start || *station == *extent.end) {
                atEnds.push_back(task);
            }
        }
    }
    // Noted only after the whole edit has passed, so a false answer leaves the set as it was.
    for (const domain::Task* task : atEnds) {
        m_endTasks.insert(task->GetObjectId());
    }
    return true;
}

void LocationExtents::Clear()
{
    m_taken = false;
    m_extents.clear();
    m_endTasks.clear();
}

} // namespace hl::gui
