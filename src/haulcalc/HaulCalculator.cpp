/*
 * Turns what the tasks of a subtree still have to haul into model tasks, offers the model
 * candidate hauls between them and stores the solved amounts as domain hauls. Calculate drives the
 * steps: model tasks are built once, then each haul group gets its own pass of candidates,
 * solving, applying and reset on those same tasks. The link between both sides is m_chunks, where
 * row j of a model task is chunk j of its list, so a list must keep its order once its task is
 * made. Slots are numbered by position in m_timeSlotDates, and m_tasksByTimeSlot names the tasks
 * that can meet in each slot.
 */
#include "haulcalc/HaulCalculator.h"

#include "domain/DeleteHauls.h"
#include "domain/ExternalHaulChecker.h"
#include "domain/Haul.h"
#include "domain/HaulRouteProvider.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "haulcalc/SimplexRunner.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"
#include "serialization/Transaction.h"
#include "serialization/TransactionManager.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/ProgressScope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace hl::haulcalc {

namespace {


// A facility passes both this test and IsDestination, since it takes material in and gives its
// outputs out.
bool IsSource(const Task& task)
{
    return dynamic_cast<const Cut*>(&task) || dynamic_cast<const Facility*>(&task);
}

bool IsDestination(const Task& task)
{
    return dynamic_cast<const Fill*>(&task) || dynamic_cast<const Facility*>(&task);
}

// The refined outputs of the facility material for the source, in a fixed order.
std::vector<domain::Material*> GetOutputs(const domain::Material& facility, const domain::Material& source)
{
    std::vector<domain::Material*> outputs;
    for (const auto& entry : facility.GetRefiningOutputs(source)) {
        outputs.push_back(entry.first);
    }
    std::sort(outputs.begin(), outputs.end(), domain::Object::Less());
    return outputs;
}

// What each row may still give or take: the chunk's amount less what its
// hauls take. Only a facility has chunks without amount; they stay open.
// An amount that the linear program cannot hold is refused with the task's name.
void SetRowMaxima(Task& task, const domain::Chunks& chunks, bool isFacility)
{
    for (int j = 0; j < static_cast<int>(chunks.size()); ++j) {
        const domain::Chunk& chunk = chunks[j];
        // A chunk without amount gets no row maximum at all, which differs from a maximum of zero:
        // the row stays open instead of closed.
        if (utils::AreEqual(chunk.amount, 0.0)) {
            HL_ASSERT(isFacility);
            continue;
        }
        const double remaining = chunk.amount - chunk.hauledAmount;
        // The comparison is negated so that NaN, for which each comparison is false, is refused
        // too. Taking the absolute value also refuses a hugely negative remainder.
        if (!(std::abs(remaining) < SimplexRunner::MaximumAmount)) {
            std::ostringstream text;
            text << "Task '" << chunk.task->GetName() << "' has an amount of " << remaining
                 << " to haul, more than the haul calculation can solve.";
            HL_THROW_MESSAGE(text.str());
        }
        task.SetRowMaximum(j, remaining);
    }
}

domain::Calendar& GetTaskCalendar(const domain::Task& task, const domain::Project& project)
{
    return task.calendar() ? *task.calendar() : *project.nullCalendar();
}

} // namespace

int GetTimeSlot(const date::Date& date, const std::set<date::Date>& boundaries)
{
    const auto it = boundaries.find(date);
    if (it == boundaries.end()) {
        HL_THROW_MESSAGE("Unknown timeslot");
    }
    // Boundary k begins slot k and ends slot k - 1. With the boundaries Min, d1, d2 and Max, the
    // date d2 gives 2: it begins the third slot and ends the second.
    return static_cast<int>(std::distance(boundaries.begin(), it));
}

HaulCalculator::HaulCalculator(domain::Project& project, domain::Task& rootTask)
    : m_project(project)
    , m_rootTask(rootTask)
    , m_useSchedule(project.useSchedule())
    , m_precision(0)
    , m_timeResolution(project.timeResolution())
    , m_model(std::make_unique<Model>())
{
    if (project.stationResolution() < 0) {
        HL_THROW_MESSAGE("HaulCalculator: negative precision");
    }
    // Pieces are whole stations long; a file may hold any number here.
    if (!(project.stationResolution() <= std::numeric_limits<int>::max())) {
        // NaN passes the check for negative values above and ends up here, because the comparison
        // is negated.
        HL_THROW_MESSAGE("HaulCalculator: station resolution out of range");
    }
    m_precision = utils::RoundToInt(project.stationResolution());
    m_routeProvider = std::make_unique<domain::HaulRouteProvider>(project, m_useSchedule, false, m_timeResolution);
}

HaulCalculator::~HaulCalculator() = default;

// The flag is null until Calculate sets it, so steps that are called on their own run without a
// cancel check.
void HaulCalculator::CheckCancel() const
{
    if (m_cancel && m_cancel->load()) {
        throw utils::UserCancelledException();
    }
}

date::Date HaulCalculator::GetTimeSlotBegin(int slot) const
{
    if (slot < 0 || slot >= m_timeSlots) {
        HL_THROW_MESSAGE("Invalid timeslot");
    }
    return m_timeSlotDates[slot];
}

date::Date HaulCalculator::GetTimeSlotEnd(int slot) const
{
    if (slot < 0 || slot >= m_timeSlots) {
        HL_THROW_MESSAGE("Invalid timeslot");
    }
    // The list of dates holds one entry more than there are slots, so slot + 1 is valid for the
    // last slot as well.
    return m_timeSlotDates[slot + 1];
}

// The lookup goes by the address of the model task, so it works just for tasks that the two
// Create...ModelTasks methods have entered in m_chunks.
domain::Chunk& HaulCalculator::GetChunk(const Task& task, int row)
{
    const auto it = m_chunks.find(&task);
    if (it == m_chunks.end()) {
        HL_THROW_MESSAGE("HaulCalculator::GetChunk: task not found");
    }
    if (row < 0 || row >= static_cast<int>(it->second.size())) {
        HL_THROW_MESSAGE("HaulCalculator::GetChunk: invalid row");
    }
    return it->second[row];
}

// The first chunk answers for the whole model task, which is why a task with an empty chunk list
// counts as not found.
domain::Task& HaulCalculator::GetDomainTask(const Task& task) const
{
    const auto it = m_chunks.find(&task);
    if (it == m_chunks.end() || it->second.empty()) {
        HL_THROW_MESSAGE("HaulCalculator::GetChunk: task not found");
    }
    // The calculator was given the project to change; chunks only look at their tasks.
    return const_cast<domain::Task&>(*it->second.front().task);
}

// Adds the model counterpart of a domain task, chosen by the mass usage of its material. The row
// count goes to cuts and fills only; AddFacility takes none. Callers still have to set the row and
// slot limits and enter the task in m_chunks and m_tasksByTimeSlot.
Task& HaulCalculator::AddModelTask(domain::Task& task, int rows, int firstSlot, int slotCount)
{
    const DomainMaterial& material = m_materials.Get(*task.material());
    Task* added = nullptr;
    switch (task.material()->massUsage()) {
    case domain::MassUsage::Cut: added = &m_model->AddCut(material, rows, firstSlot, slotCount); break;
    case domain::MassUsage::Fill: added = &m_model->AddFill(material, rows, firstSlot, slotCount); break;
    case domain::MassUsage::Facility: added = &m_model->AddFacility(material, firstSlot, slotCount); break;
    default: HL_ASSERT(false);
    }
    added->SetMustHaulAll(task.mustHaul());
    return *added;
}

void HaulCalculator::CreatePlanModelTasks()
{
    m_timeSlots = 1;
    // Even the single slot needs a begin and an end, as GetTimeSlotEnd reads the entry after the
    // slot.
    m_timeSlotDates = {date::Date::Min(), date::Date::Max()};
    std::vector<domain::Task*> candidates;
    for (domain::Task* task : m_rootTask.GetTasks(true)) {
        if (task->GetHaulProblem(false) == domain::HaulProblem::OK) {
            candidates.push_back(task);
        }
    }
    if (m_rootTask.GetHaulProblem(false) == domain::HaulProblem::OK) {
        candidates.push_back(&m_rootTask);
    }
    for (domain::Task* domainTask : candidates) {
        CheckCancel();
        domain::Chunks chunks = domain::GetUnhauledChunks(domain::GetChunks(*domainTask, m_precision, true));
        if (chunks.empty()) {
            continue;
        }
        Task& task = AddModelTask(*domainTask, static_cast<int>(chunks.size()), 0, 1);
        SetRowMaxima(task, chunks, domainTask->material()->massUsage() == domain::MassUsage::Facility);
        m_tasksByTimeSlot[0].push_back(&task);
        // The chunks are moved last, because the row count and the row maxima above are still read
        // from them.
        m_chunks[&task] = std::move(chunks);
    }
}

// Works in two passes. Slot numbers depend on the windows of all chunks, so the first pass
// collects and rounds the chunks of each task that can haul, and model tasks are made only once
// the full set of boundaries is known.
void HaulCalculator::CreateScheduleModelTasks()
{
    const date::WeekDay firstDay = m_project.firstDayOfWeek();
    std::vector<std::pair<domain::Task*, domain::Chunks>> taskChunks;
    std::vector<domain::Task*> candidates {&m_rootTask};
    const auto below = m_rootTask.GetTasks(true);
    candidates.insert(candidates.end(), below.begin(), below.end());
    for (domain::Task* task : candidates) {
        if (task->GetHaulProblem(true) != domain::HaulProblem::OK) {
            continue;
        }
        domain::Chunks chunks = domain::GetUnhauledChunks(domain::GetTimedChunks(*task, m_precision, true));
        for (domain::Chunk& chunk : chunks) {
            // Rounding goes outwards, start down and finish up, so a window is never cut short.
            // Windows that round to the same dates share boundaries, which keeps down the number
            // of slots and with it the number of candidates.
            chunk.windowStart = date::RoundDown(chunk.windowStart, m_timeResolution, firstDay);
            chunk.windowFinish = date::RoundUp(chunk.windowFinish, m_timeResolution, firstDay, true);
        }
        if (!chunks.empty()) {
            taskChunks.emplace_back(task, std::move(chunks));
        }
    }

    std::set<date::Date> boundaries = m_routeProvider->GetDates();
    // Min and Max close the range at both ends, so time before the first window and after the last
    // one also belongs to a slot. The set drops dates that occur more than once.
    boundaries.insert(date::Date::Min());
    boundaries.insert(date::Date::Max());
    for (const auto& entry : taskChunks) {
        for (const domain::Chunk& chunk : entry.second) {
            boundaries.insert(chunk.windowStart);
            boundaries.insert(chunk.windowFinish);
        }
    }
    // Boundaries enclose the slots, so there is one slot fewer: Min, d1, d2, d3 and Max make four.
    m_timeSlots = static_cast<int>(boundaries.size()) - 1;
    m_timeSlotDates.assign(boundaries.begin(), boundaries.end());
    HL_ASSERT(m_timeSlots > 0);
    HL_ASSERT(static_cast<int>(m_timeSlotDates.size()) == m_timeSlots + 1);

    for (auto& [domainTask, chunks] : taskChunks) {
        CheckCancel();
        // Only a task that must haul everything may come in several chunks.
        if (!domainTask->mustHaul()) {
            HL_ASSERT(chunks.size() == 1);
        }
        // The span starts inverted, so the first chunk sets both ends and later ones can only
        // widen it.
        date::Date spanBegin = date::Date::Max();
        date::Date spanEnd = date::Date::Min();
        for (const domain::Chunk& chunk : chunks) {
            spanBegin = std::min(spanBegin, chunk.windowStart);
            spanEnd = std::max(spanEnd, chunk.windowFinish);
        }
        const int first = GetTimeSlot(spanBegin, boundaries);
        // This is the boundary where the span ends, one past its last slot. A span from boundary 1
        // to boundary 4 covers the slots 1, 2 and 3, and last - first gives the count of 3.
        const int last = GetTimeSlot(spanEnd, boundaries);
        const double rate = domainTask->GetProductionRate().value_or(0.0);
        Task& task = AddModelTask(*domainTask, static_cast<int>(chunks.size()), first, last - first);
        const domain::Material& ownMaterial = *domainTask->material();
        const bool isFacility = ownMaterial.massUsage() == domain::MassUsage::Facility;
        SetRowMaxima(task, chunks, isFacility);
        for (int j = 0; j < static_cast<int>(chunks.size()); ++j) {
            const domain::Chunk& chunk = chunks[j];
            task.SetRowFirstTimeSlot(j, GetTimeSlot(chunk.windowStart, boundaries));
            // The finish is the boundary that begins the next slot, hence the - 1: a window from
            // boundary 2 to boundary 5 allows the slots 2 to 4.
            task.SetRowLastTimeSlot(j, GetTimeSlot(chunk.windowFinish, boundaries) - 1);
        }
        const domain::Calendar& calendar = GetTaskCalendar(*domainTask, m_project);
        const auto rates = isFacility ? domainTask->GetProductionRates() : domain::ProductionRates();
        for (int s = first; s < last; ++s) {
            // Work time is in seconds, so rates count per second. Eight working hours in the slot
            // are 28800 seconds, and at a rate of 0.01 the slot holds at most 288.
            const double work = static_cast<double>(
                calendar.GetWorkTimeBetween(GetTimeSlotBegin(s), GetTimeSlotEnd(s)).GetTotalSeconds());
            // A missing rate was turned into 0 above, and 0 sets no maximum. With a rate, a slot
            // without working time gets a maximum of 0.
            if (rate != 0) {
                task.SetTimeSlotMaximum(s, work * rate);
            }
            if (auto* facility = dynamic_cast<Facility*>(&task)) {
                for (const auto& [material, outputRate] : rates) {
                    // The facility's own material is what it stores, not what it makes.
                    const double q = material == &ownMaterial ? 0.0 : outputRate;
                    // Unlike the task's own rate, a zero is passed on here and becomes a maximum
                    // of 0 for that output.
                    facility->SetOutputTimeSlotMaximum(
                        s, m_materials.Get(const_cast<domain::Material&>(*material)), work * q);
                }
            }
            // The task is entered in each slot of its span, even where some of its rows have no
            // window; AddCandidates tests the rows one by one.
            m_tasksByTimeSlot[s].push_back(&task);
        }
        m_chunks[&task] = std::move(chunks);
    }
}

// Pairs each source with each destination of the same slot, so no haul spans two slots. It runs
// once per haul group on the same model tasks; the closure task passed down limits which rows take
// part.
void HaulCalculator::CreateHauls(domain::Task& closureTask)
{
    const domain::ExternalHaulChecker external(closureTask);
    for (const auto& [slot, tasks] : m_tasksByTimeSlot) {
        const date::Date routeDate = m_useSchedule ? GetTimeSlotBegin(slot) : date::Date();
        for (Task* source : tasks) {
            if (!IsSource(*source)) {
                continue;
            }
            CheckCancel();
            for (Task* destination : tasks) {
                if (IsDestination(*destination)) {
                    AddCandidates(*source, *destination, slot, routeDate, closureTask, external);
                }
            }
        }
    }
}

// Adds the candidates between two tasks in one slot. Tests that hold for the whole pair come
// before the row loops, because each remaining pair of rows asks for a route: 10 source rows and
// 20 destination rows can mean 200 requests.
void HaulCalculator::AddCandidates(Task& source, Task& destination, int slot, const date::Date& routeDate,
    domain::Task& closureTask, const domain::ExternalHaulChecker& external)
{
    domain::Task& sourceTask = GetDomainTask(source);
    domain::Task& destinationTask = GetDomainTask(destination);
    // A haul from a task to itself moves nothing and cannot be stored.
    if (&sourceTask == &destinationTask || !sourceTask.CanHaulWith(destinationTask)) {
        return;
    }
    domain::Material& a = ToDomain(source.GetMaterial());
    domain::Material& b = ToDomain(destination.GetMaterial());
    auto* cut = dynamic_cast<Cut*>(&source);
    auto* sourceFacility = dynamic_cast<Facility*>(&source);
    auto* fill = dynamic_cast<Fill*>(&destination);
    auto* destinationFacility = dynamic_cast<Facility*>(&destination);
    std::vector<const domain::Material*> outs;
    if (cut) {
        // A facility must also refine the material into something, since a haul into it is offered
        // once per refined output.
        if (!a.CanBeHauledTo(b, false) || (destinationFacility && b.GetRefiningOutputs(a).empty())) {
            return;
        }
    } else {
        // A facility hands on its outputs, not its own material, so each output is tested against
        // the destination by itself.
        for (const domain::Material* output : domain::GetFacilityOutputs(a)) {
            if (output->CanBeHauledTo(b, false)) {
                outs.push_back(output);
            }
        }
        if (outs.empty()) {
            return;
        }
    }
    // Model::Reset has already subtracted what earlier haul groups took, so a slot that they used
    // up ends the search here.
    if (!source.HasTimeSlotCapacity(slot) || !destination.HasTimeSlotCapacity(slot)) {
        return;
    }
    // What a candidate carries is the same for every pair of rows: the
    // materials are adapted once here, with the outputs that a destination
    // facility refines each into.
    const auto outputsAt = [&](const domain::Material& hauled) {
        std::vector<const DomainMaterial*> adapted;
        if (destinationFacility) {
            for (domain::Material* output : GetOutputs(b, hauled)) {
                adapted.push_back(&m_materials.Get(*output));
            }
        }
        return adapted;
    };
    const std::vector<const DomainMaterial*> cutOutputs = cut ? outputsAt(a) : std::vector<const DomainMaterial*>();
    std::vector<std::pair<const DomainMaterial*, std::vector<const DomainMaterial*>>> facilityOutputs;
    for (const domain::Material* g : outs) {
        facilityOutputs.emplace_back(&m_materials.Get(const_cast<domain::Material&>(*g)), outputsAt(*g));
    }
    for (int i = 0; i < source.GetRowCount(); ++i) {
        if (!source.IsRowInTimeSlot(i, slot) || !source.HasRowCapacity(i)) {
            continue;
        }
        const domain::Chunk& from = GetChunk(source, i);
        // Model tasks cover the whole subtree, so rows outside the current haul group have to be
        // dropped here and, for the destination, below.
        if (!closureTask.IsSelfOrAncestorOf(*from.task)) {
            continue;
        }
        for (int j = 0; j < destination.GetRowCount(); ++j) {
            CheckCancel();
            if (!destination.IsRowInTimeSlot(j, slot) || !destination.HasRowCapacity(j)) {
                continue;
            }
            const domain::Chunk& to = GetChunk(destination, j);
            if (!closureTask.IsSelfOrAncestorOf(*to.task) || external.IsHaulExternalBetween(*from.task, *to.task)) {
                continue;
            }
            // One route between the chunk centers serves all candidates of this pair of rows. It
            // is requested with the source's own material, also when a facility sends out one of
            // its outputs.
            const auto route = m_routeProvider->GetRoute(*from.task->location(), from.center,
                *to.task->location(), to.center, routeDate, from.task, to.task, &a);
            if (!route) {
                continue;
            }
            // A cost equal to the maximum passes, while NaN is refused.
            if (!(route->cost <= SimplexRunner::MaximumCost)) {
                std::ostringstream text;
                text << "The route from '" << from.task->GetName() << "' to '" << to.task->GetName() << "' costs "
                     << route->cost << ", more than the haul calculation can solve.";
                HL_THROW_MESSAGE(text.str());
            }
            const Route& path = route->route;
            // The number of candidates depends on the pair. Cut to fill gives one, cut to facility
            // one per refined output. A facility with two fitting outputs, each refined into three
            // materials by the next facility, gives six; an output that the next facility does not
            // refine gives none.
            if (cut && fill) {
                cut->AddHaul(i, slot, *fill, j, route->cost, route->distance, path);
            } else if (cut) {
                for (const DomainMaterial* output : cutOutputs) {
                    cut->AddHaul(i, slot, *destinationFacility, *output, route->cost, route->distance, path);
                }
            } else {
                for (const auto& [hauled, outputs] : facilityOutputs) {
                    if (fill) {
                        sourceFacility->AddHaul(slot, *fill, j, *hauled, route->cost, route->distance, path);
                        continue;
                    }
                    for (const DomainMaterial* output : outputs) {
                        sourceFacility->AddHaul(
                            slot, *destinationFacility, *hauled, *output, route->cost, route->distance, path);
                    }
                }
            }
        }
    }
}

// Stores the solved hauls in the project. It must run before Model::Reset, because the pointers
// refer to hauls that the model's tasks own.
int HaulCalculator::ApplyResults(const std::vector<Haul*>& hauls)
{
    int made = 0;
    for (const Haul* haul : hauls) {
        CheckCancel();
        const domain::Chunk& from = GetChunk(haul->GetSource(), haul->GetSourceRow());
        const domain::Chunk& to = GetChunk(haul->GetDestination(), haul->GetDestinationRow());
        if (from.task == to.task) {
            continue;
        }
        // Without a schedule the haul gets default dates, not the Min and Max of the single slot.
        const date::Date start = m_useSchedule ? GetTimeSlotBegin(haul->GetTimeSlot()) : date::Date();
        const date::Date finish = m_useSchedule ? GetTimeSlotEnd(haul->GetTimeSlot()) : date::Date();
        domain::Material* refined
            = haul->GetOutputMaterial() ? &ToDomain(*haul->GetOutputMaterial()) : nullptr;
        serialization::Create<domain::Haul>(GetDomainTask(haul->GetSource()), from.begin, from.center, from.end,
            GetDomainTask(haul->GetDestination()), to.begin, to.center, to.end, haul->GetAmount(),
            ToDomain(*haul->GetMaterial()), refined, haul->GetDistance(), haul->GetRoute(), start, finish, true);
        ++made;
    }
    return made;
}

std::pair<double, int> HaulCalculator::Calculate(const std::atomic<bool>& cancel)
{
    // Set before any step runs, since CheckCancel reads the flag through this member.
    m_cancel = &cancel;
    // Everything below is one change: a failure or a cancel rolls it all back.
    serialization::Transaction transaction(m_project.GetStateManager().GetTransactionManager());
    double totalCost = 0;
    int haulCount = 0;
    {
        // Ends before the commit, which reports progress of its own.
        utils::ProgressScope progress(2);
        // Old calculated hauls must go before the chunks are read, because SetRowMaxima subtracts
        // hauledAmount and would count them as taken. Other hauls stay and keep their share: of
        // 100 with 40 hauled by hand, 60 remain to plan.
        domain::DeleteHauls(m_rootTask, domain::DeleteHaulsFlag::CALCULATED | domain::DeleteHaulsFlag::RECURSIVE);
        if (m_useSchedule) {
            CreateScheduleModelTasks();
        } else {
            CreatePlanModelTasks();
        }
        progress.Advance(1);
        const std::vector<domain::Task*> closures = domain::GetHaulGroupTasks(m_rootTask);
        // Each pass subdivides the remaining steps: candidates, solving, applying.
        utils::ProgressScope passes(3 * closures.size());
        // The groups share the model tasks, so their order matters: a row with 100 left that gives
        // 30 in one pass enters the next with 70.
        for (domain::Task* closure : closures) {
            CheckCancel();
            CreateHauls(*closure);
            passes.Advance(1);
            const std::vector<Haul*> solved = m_model->Solve(m_cancel);
            const double cost = m_model->GetTotalCost();
            passes.Advance(1);
            CheckCancel();
            haulCount += ApplyResults(solved);
            // Comes after the cost is summed and the results are applied, as both read the hauls
            // that this clears.
            m_model->Reset();
            totalCost += cost;
            passes.Advance(1);
        }
    }
    // Leaving before this line by an exception keeps nothing. Without any haul group the commit
    // still removes the old calculated hauls, and the result is zero cost and zero hauls.
    transaction.Commit("Calculate Hauls");
    return {totalCost, haulCount};
}

} // namespace hl::haulcalc
