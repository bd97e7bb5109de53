#pragma once

// The activity of a plan: work of one material over station intervals of one
// location, under one work calendar with resources, timed by the scheduler,
// linked to other tasks by dependencies. Tasks form a tree under the
// project's invisible root task; a task with child tasks is a sum task whose
// timing, calendar, location and status come from its children.
//
// The members are spread over several sources: Task.cpp (life cycle and
// stored form), TaskProperties.cpp (what each property reads and what
// setting it does), TaskQuantities.cpp (the quantity map), TaskTree.cpp (sum
// tasks and their roll-ups), TaskTiming.cpp (the timing triple).

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "domain/Calendar.h"
#include "domain/CheckedValueProperty.h"
#include "domain/DeferredReadValueProperty.h"
#include "domain/HaulProblem.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Object.h"
#include "domain/Properties.h"
#include "domain/Quantity.h"
#include "domain/Resource.h"
#include "domain/RollUpBatch.h"
#include "domain/TaskHaulConstraint.h"
#include "domain/TaskStatus.h"
#include "utils/EnumNames.h"

#include <boost/icl/split_interval_map.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <ostream>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::serialization {
class Memento;

// The stored form of a task's quantity map: (lower, upper, density) triples
// in station order. An element that is no proper right-open interval (a
// station that is not a number included) holds no amount and is skipped.
using TaskIntervals = boost::icl::split_interval_map<double, double, boost::icl::partial_enricher>;
void StoreCustomField(Memento& memento, const std::string& id, const TaskIntervals& value);
bool RestoreCustomField(const Memento& memento, const std::string& id, TaskIntervals& value);
} // namespace hl::serialization

namespace hl::domain {

class Dependency;
class Haul;
class Project;
struct Chunk;
class Message;

// The kind of precedence that Task::HasPredecessor asks about.
enum class DependencyHardness : int {
    Soft = 0,
    Material = 1,
    Hard = 2,
};

class Task : public Object, public HasResourceUnits {
public:
    // Right-open station intervals to a density (amount per unit of station
    // length). Densities of 0 are kept; overlapping adds sum up and split.
    using Intervals = serialization::TaskIntervals;
    using Interval = Intervals::interval_type;
    using MapValue = Intervals::value_type;
    using Dependencies = std::vector<Dependency*>;
    using Hauls = std::vector<Haul*>;
    // Start station, end station (in either order), amount, start time, finish time.
    using Actual = std::tuple<double, double, double, date::Date, date::Date>;
    using Actuals = std::vector<Actual>;
    using Tasks = std::unordered_set<Task*>;
    using Materials = std::vector<Material*>;

    enum class ConstraintType : int {
        NO_CONSTRAINT = -1,
        AS_SOON_AS_POSSIBLE = 0,
        AS_LATE_AS_POSSIBLE = 1,
        MUST_START_ON = 2,
        MUST_FINISH_ON = 3,
        START_NO_EARLIER_THAN = 4,
        START_NO_LATER_THAN = 5,
        FINISH_NO_EARLIER_THAN = 6,
        FINISH_NO_LATER_THAN = 7,
    };
    friend constexpr auto EnumNames(ConstraintType)
    {
        using enum ConstraintType;
        return std::to_array<utils::EnumName<ConstraintType>>({
            {NO_CONSTRAINT, "NO_CONSTRAINT"},
            {AS_SOON_AS_POSSIBLE, "AS_SOON_AS_POSSIBLE"},
            {AS_LATE_AS_POSSIBLE, "AS_LATE_AS_POSSIBLE"},
            {MUST_START_ON, "MUST_START_ON"},
            {MUST_FINISH_ON, "MUST_FINISH_ON"},
            {START_NO_EARLIER_THAN, "START_NO_EARLIER_THAN"},
            {START_NO_LATER_THAN, "START_NO_LATER_THAN"},
            {FINISH_NO_EARLIER_THAN, "FINISH_NO_EARLIER_THAN"},
            {FINISH_NO_LATER_THAN, "FINISH_NO_LATER_THAN"},
        });
    }

    // The order in which the task works through its stations.
    enum class Order : int {
        LOW = 0,
        HIGH = 1,
        NON_LINEAR = 2,
    };
    friend constexpr auto EnumNames(Order)
    {
        using enum Order;
        return std::to_array<utils::EnumName<Order>>({{LOW, "LOW"}, {HIGH, "HIGH"}, {NON_LINEAR, "NON_LINEAR"}});
    }

    static const boost::uuids::uuid& ClassId();

    // Under the parent, with the project's default calendar, null material
    // and root location; registers with the location, requests a timing update.
    explicit Task(Object* parent);
    // Under the parent task, which becomes a sum task.
    explicit Task(Task& parent);
    // Under the project's root task; directly under the project while it has
    // none (the root task itself).
    explicit Task(Project& project);
    // Under the parent task, with a material, a location (a root location or
    // none: the first location under the root location) and amounts.
    Task(Task& parent, Material* material, Location* location, const Intervals& intervals = Intervals());
    Task(serialization::StateManager& manager, const boost::uuids::uuid& objectId);
    // Timing, amounts and settings of the other; no dependencies, hauls,
    // actuals or outline code.
    Task(const Task& other);
    ~Task() override;

    const char* GetClassName() const override { return "hl::domain::Task"; }
    boost::uuids::uuid GetClassId() const override { return ClassId(); }
    void CheckObject() const override;
    bool IsKindOf(const boost::uuids::uuid& classId) const override;
    void ManageState(serialization::Memento& memento) override;
    void CheckRestoredReferences(const std::vector<std::string>& danglingFieldIds) override;
    void RestoreSubjects() override;
    bool KeepsConnectionsThroughRestore() const override { return m_connectedSubjects.has_value(); }
    Object* Clone() const override;
    // This task or an object under it.
    bool IsPresent(const Object& other) const override;
    // The root task, directly under the project.
    bool IsInvisible() const override;
    void AddChild(Object& child) override;
    void RemoveChild(Children::iterator position) override;
    void SetParent(Object* parent) override;
    bool ManageChildIndexes() const override { return true; }

    // --- Stored values ---------------------------------------------------

    Calendar* calendar() const
    {
        FlushRollUps();
        return m_calendar.GetValueRef();
    }
    const date::Date& startTime() const
    {
        FlushRollUps();
        return m_startTime.GetValueRef();
    }
    const date::TimeDuration& duration() const
    {
        FlushRollUps();
        return m_duration.GetValueRef();
    }
    const date::Date& finishTime() const
    {
        FlushRollUps();
        return m_finishTime.GetValueRef();
    }
    const date::TimeDuration& localStockPileBefore() const { return m_localStockPileBefore.GetValueRef(); }
    const date::TimeDuration& localStockPileAfter() const { return m_localStockPileAfter.GetValueRef(); }
    const Dependencies& predecessors() const { return m_predecessors.GetValueRef(); }
    const Dependencies& successors() const { return m_successors.GetValueRef(); }
    // Hauls whose destination is the task, in the order they were made.
    const Hauls& incomingHauls() const { return m_incomingHauls.GetValueRef(); }
    bool milestone() const { return m_milestone.GetValueRef(); }
    Order order() const { return GetOrder(); }
    const date::Date& actualStartTime() const
    {
        FlushRollUps();
        return m_actualStartTime.GetValueRef();
    }
    const date::Date& actualFinishTime() const
    {
        FlushRollUps();
        return m_actualFinishTime.GetValueRef();
    }
    double completion() const { return GetCompletion(); }
    TaskHaulConstraint haulConstraint() const { return GetHaulConstraint(); }
    // The project's null material for a sum task.
    Material* material() const { return GetMaterial(); }
    Location* location() const
    {
        FlushRollUps();
        return m_location.GetValueRef();
    }
    // The changed signal of the "location" property, without looking the
    // property up by its name: every haul connects to it on both its tasks.
    auto& GetLocationChangedSignal() const noexcept { return m_location.GetChangedSignal(); }
    bool mustHaul() const { return GetMustHaul(); }
    // Empty for a sum task.
    Intervals intervals() const { return GetIntervals(); }
    // The stored map, whatever the task is.
    const Intervals& GetStoredIntervals() const { return m_intervals.GetValueRef(); }
    Actuals actuals() const { return GetActuals(); }
    bool autoDuration() const { return IsAutomaticDuration(); }
    std::string WBS() const { return GetWBS(); }
    const date::Date& lateStart() const
    {
        FlushRollUps();
        return m_lateStart.GetValueRef();
    }
    const date::Date& earlyStart() const
    {
        FlushRollUps();
        return m_earlyStart.GetValueRef();
    }
    const date::Date& earliestFreeStart() const
    {
        FlushRollUps();
        return m_earliestFreeStart.GetValueRef();
    }
    const date::Date& latestFreeStart() const
    {
        FlushRollUps();
        return m_latestFreeStart.GetValueRef();
    }
    int materialBasedId() const { return m_materialBasedId.GetValueRef(); }
    ConstraintType constraintType() const { return m_constraintType.GetValueRef(); }
    const date::Date& constraintDate() const { return m_constraintDate.GetValueRef(); }
    int priority() const { return m_priority.GetValueRef(); }
    const ResourceUnits& resourceUnits() const { return m_resourceUnits.GetValueRef(); }
    const HaulResources& haulResources() const { return m_haulResources.GetValueRef(); }
    const Tasks& haulExceptions() const { return m_haulExceptions.GetValueRef(); }
    const std::optional<double>& maximumHaulDistance() const { return m_maximumHaulDistance.GetValueRef(); }
    double offset() const { return m_offset.GetValueRef(); }
    TaskStatus status() const
    {
        FlushRollUps();
        return m_status.GetValueRef();
    }
    // The status as last set, without the roll-ups that wait below: what
    // the locations count, which hear of every set.
    TaskStatus GetSetStatus() const { return m_status.GetValueRef(); }

    // --- Resources (TaskLinks.cpp) ---------------------------------------------

    std::optional<double> GetResourceUnits(const Resource& resource) const override;
    ResourceUnits GetAllResourceUnits(bool expand) const override;
    void SetResourceUnits(const Resource& resource, double units) override;
    bool HasResource(const Resource& resource, bool expand) const override;
    HaulResources GetHaulResources(bool expand) const override;
    void AddHaulResource(const HaulResource& haulResource) override;
    void RemoveHaulResource(const HaulResource& haulResource) override;
    bool HasHaulResource(const HaulResource& haulResource, bool expand) const override;
    // The setter of resourceUnits: NEGATIVE_OR_ZERO for units of 0 or less,
    // before anything changes.
    void SetResourceUnitsImpl(const ResourceUnits& units);
    void SetHaulResources(const HaulResources& haulResources);

    // --- Getters of the properties (TaskProperties.cpp) --------------------

    Task* GetTaskParent() const;
    // The children that are hauls, in child order.
    Hauls GetOutgoingHauls() const;
    Order GetOrder() const;
    date::TimeDuration GetActualDuration() const;
    double GetCompletion() const;
    TaskHaulConstraint GetHaulConstraint() const;
    Material* GetMaterial() const;
    bool GetMustHaul() const;
    Intervals GetIntervals() const;
    Actuals GetActuals() const;
    std::optional<double> GetQuantity() const;
    std::optional<double> GetStartStation() const;
    std::optional<double> GetEndStation() const;
    std::optional<double> GetCenterOfMass() const;
    std::optional<double> GetHauledQuantity() const;
    std::optional<double> GetUnhauledQuantity() const;
    std::optional<double> GetActualQuantity() const;
    std::optional<double> GetRemainingQuantity() const;
    std::optional<double> GetProductionRate() const;
    std::optional<double> GetProductionPerHour() const;
    // The unit of productionPerHour_u: the material's unit and "/h"; "-/h"
    // without a material of the task's own (none, or the null material).
    std::string GetProductionPerHourUnit() const;
    std::string GetWBS() const;
    int GetOutlineLevel() const;
    date::TimeDuration GetFreeFloat() const;
    date::TimeDuration GetTotalFloat() const;
    bool IsCritical() const;
    date::Date GetLateFinish() const;
    date::Date GetEarlyFinish() const;
    date::Date GetEarliestFreeFinish() const;
    date::Date GetLatestFreeFinish() const;
    date::Date GetBaselineStart() const;
    date::Date GetBaselineFinish() const;
    date::TimeDuration GetBaselineDuration() const;
    date::TimeDuration GetStartVariance() const;
    date::TimeDuration GetFinishVariance() const;
    date::TimeDuration GetDurationVariance() const;
    std::optional<double> GetActualStartStation() const;
    std::optional<double> GetActualEndStation() const;
    bool IsDoNotLevel() const;
    Materials GetPredecessorMaterials() const;
    Materials GetSuccessorMaterials() const;

    // --- Setters behind the properties; set them by name ---------------------

    // Null means the project's null calendar; re-applies the timing on it.
    void SetCalendar(Calendar* const& calendar);
    void SetLocalStockPileBefore(const date::TimeDuration& duration);
    void SetLocalStockPileAfter(const date::TimeDuration& duration);
    void SetMilestone(const bool& milestone);
    void SetOrder(const Order& order);
    void SetActualStartTime(const date::Date& time);
    void SetActualFinishTime(const date::Date& time);
    // Below 0 counts as 0.
    void SetCompletion(const double& completion);
    void SetHaulConstraint(const TaskHaulConstraint& constraint);
    // Null means the project's null material.
    void SetMaterial(Material* const& material);
    // Leaves the old location's registry and joins the new one's; null means
    // the project's root location. The root task takes only the root location.
    void SetLocation(Location* const& location);
    // For the root task of a project copy, which has no tasks: leaves the
    // fixed objects of the project it was copied from for those of its own
    // project (null calendar, null material, root location) and drops the
    // timing it had rolled up there. No scheduling or roll-up runs. Fails
    // unless the task is its project's root task.
    void TakeFixedObjectsOfProject();
    void SetMustHaul(const bool& mustHaul);
    // Refuses a negative density with NEGATIVE.
    void SetIntervals(const Intervals& intervals);
    // Amounts below 0 count as 0, a finish before the start as the start.
    void SetActuals(const Actuals& actuals);
    void SetAutoDuration(const bool& on);
    void SetWBS(const std::string& text);
    void SetConstraintType(const ConstraintType& type);
    void SetConstraintDate(const date::Date& date);
    // Clamped to 0 to 1000.
    void SetPriority(const int& priority);
    void SetHaulExceptions(const Tasks& tasks);
    // 0 or less means none.
    void SetMaximumHaulDistance(const std::optional<double>& distance);
    // Below 0 counts as 0.
    void SetOffset(const double& offset);
    void SetTaskParentValue(Task* const& parent);
    void SetQuantityValue(const std::optional<double>& quantity) { SetQuantity(quantity); }
    void SetStartStationValue(const std::optional<double>& station) { SetStartStation(station); }
    void SetEndStationValue(const std::optional<double>& station) { SetEndStation(station); }
    void SetCenterOfMass(const std::optional<double>& station);
    void SetProductionRateValue(const std::optional<double>& rate);
    void SetProductionPerHour(const std::optional<double>& rate);
    void SetBaselineStart(const date::Date& start);
    void SetBaselineFinish(const date::Date& finish);
    // True sets priority 1000, false 500.
    void SetDoNotLevel(const bool& on);

    // The unit-aware companions: stations and distances in the project's
    // length unit, amounts in the material's unit.
    Quantity get_quantity_u() const;
    void set_quantity_u(const Quantity& quantity);
    bool is_editable_quantity_u() const;
    Quantity get_startStation_u() const;
    void set_startStation_u(const Quantity& quantity);
    bool is_editable_startStation_u() const;
    Quantity get_endStation_u() const;
    void set_endStation_u(const Quantity& quantity);
    bool is_editable_endStation_u() const;
    Quantity get_centerOfMass_u() const;
    void set_centerOfMass_u(const Quantity& quantity);
    bool is_editable_centerOfMass_u() const;
    Quantity get_hauledQuantity_u() const;
    Quantity get_unhauledQuantity_u() const;
    Quantity get_actualQuantity_u() const;
    Quantity get_remainingQuantity_u() const;
    Quantity get_maximumHaulDistance_u() const;
    void set_maximumHaulDistance_u(const Quantity& quantity);
    bool is_editable_maximumHaulDistance_u() const;
    Quantity get_offset_u() const;
    void set_offset_u(const Quantity& quantity);
    bool is_editable_offset_u() const;
    Quantity get_productionPerHour_u() const;
    void set_productionPerHour_u(const Quantity& quantity);
    bool is_editable_productionPerHour_u() const;

    // Editability rules.
    bool IsNotSumTask() const { return !IsSumTask(); }
    bool IsOrderEditable() const;
    bool IsActualTimeEditable() const;
    bool IsCompletionEditable() const;
    bool IsHaulConstraintEditable() const;
    bool IsMustHaulEditable() const;
    bool IsAutoDurationEditable() const;
    bool IsWBSEditable() const;
    bool IsProductionRateEditable() const;

    // --- Quantity map (TaskQuantities.cpp) -----------------------------------

    // [start, end); BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION unless
    // start < end (so also for a station that is not a number).
    static Interval MakeInterval(double start, double end);
    // The amount spread over [start, end) as a density; NEGATIVE for an
    // amount that is not at least 0.
    static MapValue MakeMapValue(double start, double end, double amount);
    static double GetMapValueAmount(const MapValue& value);
    // NEGATIVE at the first density that is not at least 0,
    // BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION at an interval that
    // is not a proper one.
    static void CheckIntervals(const Intervals& intervals);
    // Adds the amount over [start, end). Without overlap allowed, a stored
    // entry meeting the stretch throws QUANTITIES_INTERSECT; with it the
    // densities add up where they meet.
    void Add(double start, double end, double amount, bool allowOverlap);
    // Removes everything over [start, end); entries sticking out are cut back.
    void Remove(double start, double end);
    // (amount before, amount after) the station.
    std::pair<double, double> GetAmountsAroundStation(double station) const;
    // (amount after, amount before, station) of the point where the amount is reached.
    std::tuple<double, double, double> GetAmountPosition(double amount) const;
    bool HasZeroQuantity() const;
    bool CanUseAutoDuration() const;
    // The work the resources need for the quantity, in whole seconds;
    // not-a-date-time when there is none.
    date::TimeDuration MakeDurationFromResources() const;
    // The stored flag, while an automatic duration applies.
    bool IsAutomaticDuration() const;
    void UpdateAutoDuration();
    // Amount per second of the task's resources for the material.
    double GetResourceProductionRate(const Material* material) const;
    ProductionRates GetProductionRates() const;

    // No value empties the map; NEGATIVE for a negative one; otherwise scales
    // the map to the total (a task without amounts first gets an interval of
    // amount 0 over its location's default range).
    void SetQuantity(std::optional<double> quantity);
    // Re-stations the map to start (or end) at the station; no value empties it.
    void SetStartStation(std::optional<double> station);
    void SetEndStation(std::optional<double> station);

    // --- Tree and sum tasks (TaskTree.cpp) -----------------------------------

    // Has at least one child task.
    bool IsSumTask() const;
    // The child tasks in child order; with all levels, each followed by its
    // own tree.
    std::vector<Task*> GetTasks(bool allLevels = false) const;
    // Null means the project's root task; CIRCULAR_DEPENDENCY when the
    // dependencies do not allow the new parent.
    void SetTaskParent(Task* parent);
    void OnBecameSumTask();
    // Whether at least two of the children are tasks; stops at the second.
    bool HasSecondTaskChild() const;
    void UpdateTimingFromChildren();
    void UpdateCalendarFromChildren();
    void UpdateLocationFromChildren();
    void UpdateActualTimingFromChildren();
    void UpdateFloatFromChildren();
    void UpdateActualTimingFromActuals();
    void UpdateStatus();
    // Gives the task the next running number among its material's tasks.
    void AssignMaterialBasedId();

    // --- Timing (TaskTiming.cpp) ---------------------------------------------

    void SetStartTime(const date::Date& time);
    void SetFinishTime(const date::Date& time);
    // NEGATIVE for a valid negative duration.
    void SetDuration(const date::TimeDuration& duration);
    void SetEarlyStart(const date::Date& time);
    void SetLateStart(const date::Date& time);
    void SetEarliestFreeStart(const date::Date& time);
    void SetLatestFreeStart(const date::Date& time);
    // Amount per second; turns the quantity into a duration.
    void SetProductionRate(std::optional<double> rate);
    // Re-applies the timing after the calendar changed.
    void OnCalendarChanged();
    // The start plus the duration of work on the task's calendar, or the
    // start itself when either is not valid.
    date::Date GetFinishFromStart(const date::Date& start) const;

    // --- Scheduling (TaskScheduling.cpp) ---------------------------------------

    // Moves the task so that it starts (finishes) at the date, keeping the
    // duration.
    void MoveStartTime(const date::Date& time);
    void MoveFinishTime(const date::Date& time);
    // Moves every leaf task below a sum task by the same absolute time.
    void MoveSumTaskStart(const date::Date& time);
    // An unset start (finish) becomes the finish (start), or the project's
    // start when that is unset too.
    void InitStartTime();
    void InitFinishTime();
    // Puts back a start, finish and duration the task held before, as they
    // were: a scheduling run that tried a placement takes it back.
    void RestoreTiming(const date::Date& start, const date::Date& finish, const date::TimeDuration& duration);
    // Whether the scheduler places the task by its constraint.
    bool HasActiveConstraint() const;
    // The same for a task known not to be a sum task, without asking: that
    // walks all its children, its hauls among them.
    bool HasActiveLeafConstraint() const;
    // Whether the other task precedes this one by the kind of relation.
    bool HasPredecessor(const Task& other, DependencyHardness hardness, bool recursive) const;

    // --- Links ----------------------------------------------------------------

    // Called by the dependencies: the lists at both ends.
    void AddPredecessor(Dependency& dependency);
    void AddSuccessor(Dependency& dependency);
    void RemovePredecessor(Dependency& dependency);
    void RemoveSuccessor(Dependency& dependency);
    // Appends a record as it is and recomputes the actual timing.
    void AddActual(double startStation, double endStation, double amount, const date::Date& start,
        const date::Date& finish);
    // Called by a new haul with this task as its destination.
    void AddIncomingHaul(Haul& haul);
    // False when the other task is among this task's haul exceptions.
    bool CanHaulWith(const Task& other) const;
    // Takes the other task out of this task's haul exceptions, or puts it in;
    // the other task's exceptions stay as they are.
    void SetCanHaulWith(const Task& other, bool allowed);

    // Quantity interval edits, splitting and merging (TaskQuantityEdits.cpp, TaskSplit.cpp, MergeTasks.cpp)

    // Replaces the amounts over [oldStart, oldEnd) by the amount over
    // [newStart, newEnd). NEGATIVE for an amount that is not at least 0,
    // BEGIN_STATION_GREATER_THAN_OR_EQUAL_TO_END_STATION for a range that is
    // not proper, and without overlap allowed QUANTITIES_INTERSECT when other
    // amounts lie over the new range; a refused edit changes nothing.
    void Replace(double oldStart, double oldEnd, double newStart, double newEnd, double amount, bool allowOverlap);
    // Cuts the task at the station: it keeps the amounts below it, a copy
    // under the same parent takes those from it on, with the hauls, actuals,
    // duration and dependencies that belong to that part. Null, with nothing
    // changed, for a sum task, a task without amounts, or a station not
    // strictly inside the task's stations.
    Task* SplitByStation(double station);
    // Divides every interval's amount: the copy takes the fraction, this task
    // the rest; both keep the stations, the dates, and this task the hauls
    // and dependencies. Null for a fraction not strictly between 0 and 1.
    Task* SplitByPercentage(double fraction);
    // After a split by station: the dependencies that constrain the end of
    // the work which the part now does move to the part.
    void MoveDependenciesToSplitPart(Task& part);

    // --- Validation and status, chunks, derived values, analysis --------------

    // The intervals value is not empty.
    bool HasIntervals() const;
    // Not for a sum task; a date constraint needs its date.
    bool HasValidConstraint() const;
    // Not the root task; valid start and finish, the finish not before the start.
    bool HasValidTiming() const;
    // The amounts that the task's hauls take (outgoing for a cut material,
    // else incoming), summed where they overlap; only positive entries.
    Intervals GetHauledIntervals() const;
    // Spreads the work from start to finish over the chunks at the task's
    // average rate, in the task's order (the list is reversed unless LOW).
    void ScheduleChunks(std::vector<Chunk>& chunks, const date::Date& start, const date::Date& finish) const;
    // An unset finish (start) becomes the start (finish), or the project's start.
    void EnsureFinishTime();
    void EnsureStartTime();
    // Moves the other task's amounts, hauls, actuals and links into this one
    // and destroys it; nothing for itself or another location or material.
    void Merge(Task& other);
    // The task's own findings for the project analysis, in check order.
    void AddMessages(std::vector<Message>& messages) const;
    // How many incoming hauls reading the task removed: they had no route
    // between the two tasks.
    int GetHaulsDroppedAtOpen() const { return m_haulsDroppedAtOpen; }

    // Haul checks (TaskHaulProblem.cpp)
    // The first reason that keeps the task itself out of hauling, OK when
    // there is none; the timing checks only when asked.
    HaulProblem GetHaulProblem(bool checkTiming) const;

private:
    friend class RollUpBatch;

    // Brings the rolled-up values up to date when roll-ups below wait.
    void FlushRollUps() const
    {
        if (m_rollUpPending) {
            RollUpBatch::FlushPendingBelow(*this);
        }
    }
    void RequestTimingUpdate() const;
    // Timing request when the material has material dependencies.
    void RequestTimingUpdateForMaterial() const;
    void RegisterWithLocation();
    // Takes the haul out of the incoming hauls when it is destroyed.
    void ConnectIncomingHaul(Haul& haul);
    void FinishConstruction();
    void RunSumTaskRollUps();
    // The completion of the object read from a file, in the order older files need.
    void ValidateRestored(serialization::Memento& memento);
    // Destroys the incoming hauls whose location spans cannot be worked out.
    void DropIncomingHaulsWithoutRoute();
    // After a timing change: the parent's roll-up, the status, a timing request.
    void FinishTimingChange();
    // NotifyChange for new values of these properties alone, which nothing
    // else of the task keeps: the history stores just their fields.
    template <class... P>
    void NotifyValuesChange(P&... properties)
    {
        (NotifyStaticValueChange(properties), ...);
    }
    template <class P>
    void SetSchedulerDate(P& property, const date::Date& time);

    bool m_settingTaskParent = false;
    // The task child being destroyed: once its own destructor has run it no
    // longer tells it is a task when the base destructor takes it out.
    const Object* m_leavingTask = nullptr;
    // Whether this task or one below it waits in a transaction's roll-ups.
    mutable bool m_rollUpPending = false;
    // Incoming hauls removed when the task was read, for lack of a route
    // between the two tasks; the project analysis reports them.
    int m_haulsDroppedAtOpen = 0;

    RolledUpProperty<CheckedValueProperty<Calendar*, "calendar", &Task::SetCalendar,
        serialization::CustomEditable<&Task::IsNotSumTask>>>
        m_calendar {this, nullptr};
    RolledUpProperty<CheckedValueProperty<date::Date, "startTime", &Task::SetStartTime>> m_startTime {this};
    RolledUpProperty<CheckedValueProperty<date::TimeDuration, "duration", &Task::SetDuration,
        serialization::CustomEditable<&Task::IsNotSumTask>>>
        m_duration {this};
    RolledUpProperty<CheckedValueProperty<date::Date, "finishTime", &Task::SetFinishTime,
        serialization::CustomEditable<&Task::IsNotSumTask>>>
        m_finishTime {this};
    CheckedValueProperty<date::TimeDuration, "localStockPileBefore", &Task::SetLocalStockPileBefore,
        serialization::CustomEditable<&Task::IsNotSumTask>>
        m_localStockPileBefore {this, date::TimeDuration::FromSeconds(0)};
    CheckedValueProperty<date::TimeDuration, "localStockPileAfter", &Task::SetLocalStockPileAfter,
        serialization::CustomEditable<&Task::IsNotSumTask>>
        m_localStockPileAfter {this, date::TimeDuration::FromSeconds(0)};
    DeferredReadValueProperty<Dependencies, "predecessors"> m_predecessors {this};
    DeferredReadValueProperty<Dependencies, "successors"> m_successors {this};
    CheckedProxyProperty<Task*, "taskParent", &Task::GetTaskParent, &Task::SetTaskParentValue> m_taskParent {this};
    CheckedValueProperty<bool, "milestone", &Task::SetMilestone, serialization::CustomEditable<&Task::IsNotSumTask>>
        m_milestone {this, false};
    CheckedValueProperty<Order, "order", &Task::SetOrder, serialization::CustomEditable<&Task::IsOrderEditable>,
        &Task::GetOrder>
        m_order {this, Order::LOW};
    RolledUpProperty<CheckedValueProperty<date::Date, "actualStartTime", &Task::SetActualStartTime,
        serialization::CustomEditable<&Task::IsActualTimeEditable>>>
        m_actualStartTime {this};
    RolledUpProperty<CheckedValueProperty<date::Date, "actualFinishTime", &Task::SetActualFinishTime,
        serialization::CustomEditable<&Task::IsActualTimeEditable>>>
        m_actualFinishTime {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "actualDuration",
        serialization::CustomGet<&Task::GetActualDuration>>
        m_actualDuration {this};
    CheckedValueProperty<double, "completion", &Task::SetCompletion,
        serialization::CustomEditable<&Task::IsCompletionEditable>, &Task::GetCompletion>
        m_completion {this, 0.0};
    CheckedValueProperty<TaskHaulConstraint, "haulConstraint", &Task::SetHaulConstraint,
        serialization::CustomEditable<&Task::IsHaulConstraintEditable>, &Task::GetHaulConstraint>
        m_haulConstraint {this, TaskHaulConstraint::None};
    CheckedValueProperty<Material*, "material", &Task::SetMaterial,
        serialization::CustomEditable<&Task::IsNotSumTask>, &Task::GetMaterial>
        m_material {this, nullptr};
    RolledUpProperty<CheckedValueProperty<Location*, "location", &Task::SetLocation,
        serialization::CustomEditable<&Task::IsNotSumTask>>>
        m_location {this, nullptr};
    CheckedValueProperty<bool, "mustHaul", &Task::SetMustHaul, serialization::CustomEditable<&Task::IsMustHaulEditable>,
        &Task::GetMustHaul>
        m_mustHaul {this, true};
    using IntervalsField = CheckedValueProperty<Intervals, "intervals", &Task::SetIntervals,
        serialization::DefaultEditable, &Task::GetIntervals>;
    // Writes the entries into the change log as "([lower,upper)->density)".
    class IntervalsProperty : public IntervalsField {
    public:
        using IntervalsField::IntervalsField;

    protected:
        void PrintChangedValue(std::ostream& stream) const override;
    };
    IntervalsProperty m_intervals {this};
    DeferredReadValueProperty<Hauls, "incomingHauls"> m_incomingHauls {this};
    serialization::StaticReadProxyProperty<Hauls, "outgoingHauls", serialization::CustomGet<&Task::GetOutgoingHauls>>
        m_outgoingHauls {this};
    CheckedProxyProperty<std::optional<double>, "quantity", &Task::GetQuantity, &Task::SetQuantityValue,
        serialization::CustomEditable<&Task::IsNotSumTask>>
        m_quantity {this};
    CheckedProxyProperty<std::optional<double>, "startStation", &Task::GetStartStation, &Task::SetStartStationValue,
        serialization::CustomEditable<&Task::IsNotSumTask>>
        m_startStation {this};
    CheckedProxyProperty<std::optional<double>, "endStation", &Task::GetEndStation, &Task::SetEndStationValue,
        serialization::CustomEditable<&Task::IsNotSumTask>>
        m_endStation {this};
    CheckedProxyProperty<std::optional<double>, "centerOfMass", &Task::GetCenterOfMass, &Task::SetCenterOfMass,
        serialization::CustomEditable<&Task::IsNotSumTask>>
        m_centerOfMass {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "hauledQuantity",
        serialization::CustomGet<&Task::GetHauledQuantity>>
        m_hauledQuantity {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "unhauledQuantity",
        serialization::CustomGet<&Task::GetUnhauledQuantity>>
        m_unhauledQuantity {this};
    CheckedValueProperty<Actuals, "actuals", &Task::SetActuals, serialization::DefaultEditable, &Task::GetActuals>
        m_actuals {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "actualQuantity",
        serialization::CustomGet<&Task::GetActualQuantity>>
        m_actualQuantity {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "remainingQuantity",
        serialization::CustomGet<&Task::GetRemainingQuantity>>
        m_remainingQuantity {this};
    CheckedValueProperty<ResourceUnits, "resourceUnits", &Task::SetResourceUnitsImpl> m_resourceUnits {this};
    CheckedValueProperty<bool, "autoDuration", &Task::SetAutoDuration,
        serialization::CustomEditable<&Task::IsAutoDurationEditable>, &Task::IsAutomaticDuration>
        m_autoDuration {this, true};
    CheckedProxyProperty<std::optional<double>, "productionRate", &Task::GetProductionRate,
        &Task::SetProductionRateValue, serialization::CustomEditable<&Task::IsProductionRateEditable>>
        m_productionRate {this};
    CheckedProxyProperty<std::optional<double>, "productionPerHour", &Task::GetProductionPerHour,
        &Task::SetProductionPerHour, serialization::CustomEditable<&Task::IsProductionRateEditable>>
        m_productionPerHour {this};
    CheckedValueProperty<std::string, "WBS", &Task::SetWBS, serialization::CustomEditable<&Task::IsWBSEditable>,
        &Task::GetWBS>
        m_WBS {this};
    serialization::StaticReadProxyProperty<int, "outlineLevel", serialization::CustomGet<&Task::GetOutlineLevel>>
        m_outlineLevel {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "freeFloat", serialization::CustomGet<&Task::GetFreeFloat>>
        m_freeFloat {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "totalFloat",
        serialization::CustomGet<&Task::GetTotalFloat>>
        m_totalFloat {this};
    serialization::StaticReadProxyProperty<bool, "critical", serialization::CustomGet<&Task::IsCritical>> m_critical {
        this};
    RolledUpProperty<serialization::StaticReadValueProperty<date::Date, "lateStart">> m_lateStart {this};
    serialization::StaticReadProxyProperty<date::Date, "lateFinish", serialization::CustomGet<&Task::GetLateFinish>>
        m_lateFinish {this};
    RolledUpProperty<serialization::StaticReadValueProperty<date::Date, "earlyStart">> m_earlyStart {this};
    serialization::StaticReadProxyProperty<date::Date, "earlyFinish", serialization::CustomGet<&Task::GetEarlyFinish>>
        m_earlyFinish {this};
    RolledUpProperty<serialization::StaticReadValueProperty<date::Date, "earliestFreeStart">> m_earliestFreeStart {this};
    serialization::StaticReadProxyProperty<date::Date, "earliestFreeFinish",
        serialization::CustomGet<&Task::GetEarliestFreeFinish>>
        m_earliestFreeFinish {this};
    RolledUpProperty<serialization::StaticReadValueProperty<date::Date, "latestFreeStart">> m_latestFreeStart {this};
    serialization::StaticReadProxyProperty<date::Date, "latestFreeFinish",
        serialization::CustomGet<&Task::GetLatestFreeFinish>>
        m_latestFreeFinish {this};
    serialization::StaticReadValueProperty<int, "materialBasedId"> m_materialBasedId {this, 0};
    CheckedProxyProperty<date::Date, "baselineStart", &Task::GetBaselineStart, &Task::SetBaselineStart>
        m_baselineStart {this};
    CheckedProxyProperty<date::Date, "baselineFinish", &Task::GetBaselineFinish, &Task::SetBaselineFinish>
        m_baselineFinish {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "baselineDuration",
        serialization::CustomGet<&Task::GetBaselineDuration>>
        m_baselineDuration {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "startVariance",
        serialization::CustomGet<&Task::GetStartVariance>>
        m_startVariance {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "finishVariance",
        serialization::CustomGet<&Task::GetFinishVariance>>
        m_finishVariance {this};
    serialization::StaticReadProxyProperty<date::TimeDuration, "durationVariance",
        serialization::CustomGet<&Task::GetDurationVariance>>
        m_durationVariance {this};
    CheckedValueProperty<ConstraintType, "constraintType", &Task::SetConstraintType> m_constraintType {
        this, ConstraintType::NO_CONSTRAINT};
    CheckedValueProperty<date::Date, "constraintDate", &Task::SetConstraintDate> m_constraintDate {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "actualStartStation",
        serialization::CustomGet<&Task::GetActualStartStation>>
        m_actualStartStation {this};
    serialization::StaticReadProxyProperty<std::optional<double>, "actualEndStation",
        serialization::CustomGet<&Task::GetActualEndStation>>
        m_actualEndStation {this};
    CheckedValueProperty<int, "priority", &Task::SetPriority> m_priority {this, 500};
    CheckedProxyProperty<bool, "doNotLevel", &Task::IsDoNotLevel, &Task::SetDoNotLevel> m_doNotLevel {this};
    CheckedValueProperty<Tasks, "haulExceptions", &Task::SetHaulExceptions> m_haulExceptions {this};
    CheckedValueProperty<std::optional<double>, "maximumHaulDistance", &Task::SetMaximumHaulDistance>
        m_maximumHaulDistance {this};
    CheckedValueProperty<double, "offset", &Task::SetOffset> m_offset {this, 0.0};
    CheckedProxyProperty<Quantity, "quantity_u", &Task::get_quantity_u, &Task::set_quantity_u,
        serialization::CustomEditable<&Task::is_editable_quantity_u>>
        m_quantity_u {this};
    CheckedProxyProperty<Quantity, "startStation_u", &Task::get_startStation_u, &Task::set_startStation_u,
        serialization::CustomEditable<&Task::is_editable_startStation_u>>
        m_startStation_u {this};
    CheckedProxyProperty<Quantity, "endStation_u", &Task::get_endStation_u, &Task::set_endStation_u,
        serialization::CustomEditable<&Task::is_editable_endStation_u>>
        m_endStation_u {this};
    CheckedProxyProperty<Quantity, "centerOfMass_u", &Task::get_centerOfMass_u, &Task::set_centerOfMass_u,
        serialization::CustomEditable<&Task::is_editable_centerOfMass_u>>
        m_centerOfMass_u {this};
    serialization::StaticReadProxyProperty<Quantity, "hauledQuantity_u",
        serialization::CustomGet<&Task::get_hauledQuantity_u>>
        m_hauledQuantity_u {this};
    serialization::StaticReadProxyProperty<Quantity, "unhauledQuantity_u",
        serialization::CustomGet<&Task::get_unhauledQuantity_u>>
        m_unhauledQuantity_u {this};
    serialization::StaticReadProxyProperty<Quantity, "actualQuantity_u",
        serialization::CustomGet<&Task::get_actualQuantity_u>>
        m_actualQuantity_u {this};
    serialization::StaticReadProxyProperty<Quantity, "remainingQuantity_u",
        serialization::CustomGet<&Task::get_remainingQuantity_u>>
        m_remainingQuantity_u {this};
    CheckedProxyProperty<Quantity, "maximumHaulDistance_u", &Task::get_maximumHaulDistance_u,
        &Task::set_maximumHaulDistance_u, serialization::CustomEditable<&Task::is_editable_maximumHaulDistance_u>>
        m_maximumHaulDistance_u {this};
    CheckedProxyProperty<Quantity, "offset_u", &Task::get_offset_u, &Task::set_offset_u,
        serialization::CustomEditable<&Task::is_editable_offset_u>>
        m_offset_u {this};
    CheckedProxyProperty<Quantity, "productionPerHour_u", &Task::get_productionPerHour_u,
        &Task::set_productionPerHour_u, serialization::CustomEditable<&Task::is_editable_productionPerHour_u>>
        m_productionPerHour_u {this};
    RolledUpProperty<serialization::StaticReadValueProperty<TaskStatus, "status">> m_status {this, TaskStatus::Unknown};
    CheckedValueProperty<HaulResources, "haulResources", &Task::SetHaulResources> m_haulResources {this};
    serialization::StaticReadProxyProperty<Materials, "predecessorMaterials",
        serialization::CustomGet<&Task::GetPredecessorMaterials>>
        m_predecessorMaterials {this};
    serialization::StaticReadProxyProperty<Materials, "successorMaterials",
        serialization::CustomGet<&Task::GetSuccessorMaterials>>
        m_successorMaterials {this};

    // What RestoreSubjects connected the task to last, while those
    // connections stand: a change that leaves every one of them as it was
    // finds nothing to connect anew. Dropped where a restore disconnects
    // the task; kept through a restore that restores none of them, whose
    // RestoreSubjects then finds them as they were (an undo of edits of the
    // task itself), so that the task is not disconnected and connected again.
    struct ConnectedSubjects {
        const Calendar* calendar = nullptr;
        const Material* material = nullptr;
        const Location* location = nullptr;
        std::vector<const Resource*> resources;
        std::vector<const HaulResource*> trucks;
        Hauls hauls;
        std::vector<const Task*> exceptions;
        // The signals the task was connected to then: one that went away
        // since, even if an object was made again at its address, leaves
        // fewer.
        std::size_t signals = 0;
    };
    bool IsConnectedTo(const ConnectedSubjects& subjects) const;
    // The connections stand as RestoreSubjects made them.
    bool IsStillConnected() const;
    // Before a restore from source: the connections stand, and source
    // stores none of the objects whose signals tell of changes.
    bool KeepsConnectionsThrough(const serialization::Snapshot& source) const;
    // After the restore of the fields: the stored members name the objects
    // the connections were made to.
    bool NamesConnectedSubjects() const;
    std::optional<ConnectedSubjects> m_connectedSubjects;
};

// The station at which the running amount reaches the amount; fails
// "false" when it never does.
double GetAmountStation(const Task::Intervals& intervals, double amount);
// The lower end of the first and the upper end of the last entry whose
// density is not zero.
double GetBeginOfNonZero(const Task::Intervals& intervals);
double GetEndOfNonZero(const Task::Intervals& intervals);
// (total amount, centre station); (0, 0) for an empty map.
std::pair<double, double> GetTotalAndCenter(const Task::Intervals& intervals);
// The station range for amounts given without stations.
std::pair<double, double> GetDefaultStationRange(const Location& location);
// The map re-stationed linearly onto [start, end), amounts kept.
Task::Intervals Transform(const Task::Intervals& intervals, double start, double end);
// The stations both tasks cover on one location other than the root
// location: (larger start, smaller end); none without a real overlap.
std::optional<std::pair<double, double>> GetCommonStationRange(const Task& a, const Task& b);
// Earliest and latest valid dates of the tasks' timing (actual timing);
// both not-a-date-time when there is none.
std::pair<date::Date, date::Date> GetTimeSpan(const std::vector<Task*>& tasks);
std::pair<date::Date, date::Date> GetActualTimeSpan(const std::vector<Task*>& tasks);

} // namespace hl::domain

// Declares the shared property code of the plan model's types as compiled
// elsewhere, for every includer of the task.
#include "domain/PropertyTypes.h"
