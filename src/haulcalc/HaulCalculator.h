#pragma once

// Plans hauls automatically: takes what the cut, fill and facility tasks of
// a task subtree still have to haul, offers every admissible haul between
// them as a candidate with its route and distance, lets the model choose the
// amounts at the least total of distance times amount, and writes them back
// as calculated hauls.
//
// The plan model ignores time (one time slot); the schedule model cuts time
// into slots at the haul windows of the pieces and at the changes of the
// route network, caps each task by its production rate per slot, and routes
// over the network in effect at the start of each slot.
//
// A calculator runs Calculate once, on a worker thread, inside the caller's
// open transaction. Everything it changes is undone when it fails or is
// cancelled, so the project is then as before the call.

#include "date/Date.h"
#include "date/Interval.h"
#include "domain/Chunk.h"
#include "haulcalc/DomainMaterial.h"
#include "haulcalc/Model.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::domain {
class ExternalHaulChecker;
class HaulRouteProvider;
class Project;
class Task;
} // namespace hl::domain

namespace hl::haulcalc {

// The position of the date among the ordered boundaries; a date that is no
// boundary fails with "Unknown timeslot".
int GetTimeSlot(const date::Date& date, const std::set<date::Date>& boundaries);

class HaulCalculator {
public:
    // Reads the project's calculation settings; a negative station resolution
    // fails with "HaulCalculator: negative precision", one that is no whole
    // number of stations an int can hold with "HaulCalculator: station
    // resolution out of range".
    HaulCalculator(domain::Project& project, domain::Task& rootTask);
    ~HaulCalculator();
    HaulCalculator(const HaulCalculator&) = delete;
    HaulCalculator& operator=(const HaulCalculator&) = delete;

    // Replaces the subtree's calculated hauls by a new optimal plan and
    // returns (total of distance times amount, number of hauls made). An
    // amount or route too large for the linear program fails with an error
    // that names the task or the route.
    // Throws UserCancelledException once the flag is set.
    std::pair<double, int> Calculate(const std::atomic<bool>& cancel);

    date::Date GetTimeSlotBegin(int slot) const;
    date::Date GetTimeSlotEnd(int slot) const;
    int GetTimeSlotCount() const { return m_timeSlots; }
    Model& GetModel() { return *m_model; }
    domain::Chunk& GetChunk(const Task& task, int row);
    domain::Task& GetDomainTask(const Task& task) const;
    void CheckCancel() const;

    // The steps of Calculate.
    void CreatePlanModelTasks();
    void CreateScheduleModelTasks();
    void CreateHauls(domain::Task& closureTask);
    // Returns the number of hauls made.
    int ApplyResults(const std::vector<Haul*>& hauls);

private:
    Task& AddModelTask(domain::Task& task, int rows, int firstSlot, int slotCount);
    void AddCandidates(Task& source, Task& destination, int slot, const date::Date& routeDate,
        domain::Task& closureTask, const domain::ExternalHaulChecker& external);

    domain::Project& m_project;
    domain::Task& m_rootTask;
    bool m_useSchedule;
    int m_precision;
    date::Interval m_timeResolution;
    // Before the model, whose tasks refer to them.
    DomainMaterials m_materials;
    std::unique_ptr<Model> m_model;
    std::map<int, std::vector<Task*>> m_tasksByTimeSlot;
    std::unordered_map<const Task*, domain::Chunks> m_chunks;
    std::unique_ptr<domain::HaulRouteProvider> m_routeProvider;
    std::vector<date::Date> m_timeSlotDates;
    int m_timeSlots = 0;
    const std::atomic<bool>* m_cancel = nullptr;
};

} // namespace hl::haulcalc
