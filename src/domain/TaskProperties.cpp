// What each property of a task reads, what setting it does, and when the
// editor may offer it.

#include "domain/Baseline.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/HaulValues.h"
#include "domain/LengthQuantity.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/WeightedCompletion.h"
#include "utils/Exception.h"
#include "utils/Numeric.h"
#include "utils/Units.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hl::domain {

namespace {

// A function-local static is built on first use, so the value exists even when another unit's
// static initialisation asks for it.
const date::TimeDuration& ZeroSeconds()
{
    static const date::TimeDuration zero = date::TimeDuration::FromSeconds(0);
    return zero;
}

// An invalid duration counts as zero here, just as a negative one does, so the result is a valid
// duration of at least zero seconds.
date::TimeDuration NotNegative(const date::TimeDuration& duration)
{
    return duration.IsValid() && !duration.IsNegative() ? duration : ZeroSeconds();
}

// Both valid: a - b in calendar time; else not-a-date-time.
date::TimeDuration Difference(const date::Date& a, const date::Date& b)
{
    return a.IsValid() && b.IsValid() ? a - b : date::TimeDuration();
}

double GetWeightedCompletion(const std::vector<Task*>& tasks)
{
    return WeightedCompletion(tasks, [](const Task& task) { return task.completion(); });
}

} // namespace

// --- Reading ---------------------------------------------------------------

Task::Order Task::GetOrder() const
{
    // The stored order survives while the task need not be hauled; it only reads as NON_LINEAR
    // until hauling applies again.
    return GetMustHaul() ? m_order.GetValueRef() : Order::NON_LINEAR;
}

date::TimeDuration Task::GetActualDuration() const
{
    return Difference(actualFinishTime(), actualStartTime());
}

// A sum task takes the weighted completion of its children. A leaf with both intervals and actuals
// derives it from amounts, and one that lacks either returns the stored value. With a quantity of
// 200 and actuals of 50 the result is 0.25. IsCompletionEditable must follow the same cases.
double Task::GetCompletion() const
{
    if (IsSumTask()) {
        return GetWeightedCompletion(GetTasks());
    }
    if (!GetStoredIntervals().empty() && !m_actuals.GetValueRef().empty()) {
        const double total = GetQuantity().value_or(0.0);
        // Nothing to do is all done; never a division by zero.
        if (utils::AreEqual(total, 0.0)) {
            return 1.0;
        }
        // Actuals may add up to more than the planned quantity, so the ratio is capped: 250 done
        // of 200 reads as 1.0 and not 1.25.
        return std::min(GetActualQuantity().value_or(0.0) / total, 1.0);
    }
    return m_completion.GetValueRef();
}

// Prevent is inherited: the call climbs the parents recursively, and one ancestor set to Prevent
// overrides the value stored in each task below it. The other values are not passed down. The
// stored value stays untouched and shows again once no ancestor prevents.
TaskHaulConstraint Task::GetHaulConstraint() const
{
    if (const Task* parentTask = GetTaskParent();
        parentTask != nullptr && parentTask->GetHaulConstraint() == TaskHaulConstraint::Prevent) {
        return TaskHaulConstraint::Prevent;
    }
    return m_haulConstraint.GetValueRef();
}

Material* Task::GetMaterial() const
{
    // A sum task reads as having the project's null material whatever is stored in it. Without a
    // project there is no such object to return, so the stored pointer is used.
    if (IsSumTask()) {
        if (const Project* project = FindProject(this)) {
            return project->nullMaterial();
        }
    }
    return m_material.GetValueRef();
}

// Material with Facility usage is not hauled, whatever the stored flag says. This reads m_material
// directly, so the answer does not depend on whether the task is a sum task. IsMustHaulEditable
// applies the same Facility rule.
bool Task::GetMustHaul() const
{
    const Material* current = m_material.GetValueRef();
    if (current != nullptr && current->massUsage() == MassUsage::Facility) {
        return false;
    }
    return m_mustHaul.GetValueRef();
}

Task::Intervals Task::GetIntervals() const
{
    return IsSumTask() ? Intervals() : GetStoredIntervals();
}

Task::Actuals Task::GetActuals() const
{
    return IsSumTask() ? Actuals() : m_actuals.GetValueRef();
}

std::optional<double> Task::GetHauledQuantity() const
{
    const Material* own = GetMaterial();
    if (IsSumTask() || !GetQuantity() || own == nullptr || own->massUsage() == MassUsage::None) {
        return std::nullopt;
    }
    double total = 0.0;
    // A cut is measured by what leaves it. For the other usages the amount that arrives counts,
    // taken as destinationQuantity, the haul's figure at the receiving end.
    if (own->massUsage() == MassUsage::Cut) {
        for (const Haul* haul : GetOutgoingHauls()) {
            total += haul->quantity();
        }
    } else {
        for (const Haul* haul : incomingHauls()) {
            total += haul->destinationQuantity();
        }
    }
    return total;
}

std::optional<double> Task::GetUnhauledQuantity() const
{
    const std::optional<double> total = GetQuantity();
    const std::optional<double> hauled = GetHauledQuantity();
    if (IsSumTask() || !total || !hauled) {
        return std::nullopt;
    }
    // A task that need not be hauled has nothing outstanding, even when no haul touches it.
    if (!GetMustHaul()) {
        return 0.0;
    }
    // Hauls may exceed the quantity: 120 hauled of 100 leaves 0 and not -20.
    return std::max(*total - *hauled, 0.0);
}

std::optional<double> Task::GetActualQuantity() const
{
    if (IsSumTask()) {
        return std::nullopt;
    }
    double total = 0.0;
    for (const Actual& actual : m_actuals.GetValueRef()) {
        total += std::get<2>(actual);
    }
    return total;
}

// A leaf without intervals counts as having quantity zero, so its remainder is 0.0 and not an
// absent value. More done than planned also gives 0.0.
std::optional<double> Task::GetRemainingQuantity() const
{
    if (IsSumTask()) {
        return std::nullopt;
    }
    return std::max(GetQuantity().value_or(0.0) - GetActualQuantity().value_or(0.0), 0.0);
}

// The rate is per second. A task that need not be hauled gets the summed rate of its resources; a
// hauled one gets its quantity over its duration, so 7200 in 3600 seconds gives 2.0. There is no
// value when the quantity is absent or the duration is invalid or zero, which also keeps the
// division defined.
std::optional<double> Task::GetProductionRate() const
{
    if (!GetMustHaul()) {
        return GetResourceProductionRate(m_material.GetValueRef());
    }
    const std::optional<double> total = GetQuantity();
    if (total && duration().IsValid() && duration().GetTotalSeconds() != 0) {
        return *total / static_cast<double>(duration().GetTotalSeconds());
    }
    return std::nullopt;
}

std::optional<double> Task::GetProductionPerHour() const
{
    const std::optional<double> rate = GetProductionRate();
    return rate ? std::optional<double>(*rate * 3600.0) : std::nullopt;
}

// Builds the code recursively from the parent's code and the format part for this task's level.
// With the format "X1.a", child number 3 of the root scans to prefix "X" and code '1' and gets
// "X3"; its own children continue with "X3." and lower-case letters. The root task, which has no
// parent, gives an empty text, and a project that does not generate codes leaves the stored one in
// force.
std::string Task::GetWBS() const
{
    const Task* parentTask = GetTaskParent();
    if (parentTask == nullptr) {
        return {};
    }
    const Project* project = FindProject(this);
    if (project == nullptr || !project->generateWBS()) {
        return m_WBS.GetValueRef();
    }
    const int level = GetOutlineLevel();
    const std::string& format = project->WBSformat();
    int current = 1;
    char separator = '.';
    std::size_t prefixLength = 0;
    char code = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The character functions are only defined for values of unsigned char, so a plain char
        // that may be negative has to be converted first.
        const auto c = static_cast<unsigned char>(format[i]);
        if (c == ' ') {
            continue;
        }
        if (std::isalnum(c) != 0) {
            // Within a level the last letter or digit wins, and what stands before it in the first
            // level is the fixed prefix. In "X1" the prefix length therefore ends at 1 and the
            // code at '1'.
            if (current == 1) {
                prefixLength = i;
            }
            if (current == level) {
                code = static_cast<char>(c);
            }
            continue;
        }
        // Leaving before the separator is updated keeps the one in front of this level, which is
        // what joins the parent's code to this number.
        if (current == level) {
            break;
        }
        ++current;
        separator = static_cast<char>(c);
    }
    const std::string prefix = parentTask->GetTaskParent() == nullptr
        ? format.substr(0, std::min(prefixLength, format.size()))
        : parentTask->GetWBS() + separator;
    // Hauls and dependencies are children of a task too; only tasks count.
    const int number = parentTask->GetChildNumber(*this, ClassId());
    if (std::isupper(static_cast<unsigned char>(code)) != 0) {
        return prefix + utils::ToColumnLetters(number, true);
    }
    if (std::islower(static_cast<unsigned char>(code)) != 0) {
        return prefix + utils::ToColumnLetters(number, false);
    }
    // Digits end up here, and so do levels deeper than the format describes, where code is still
    // 0. With "1.A" a task on level 3 is numbered in digits and joined by the last separator seen,
    // the dot.
    return prefix + std::to_string(number);
}

// The root task is level 0 and its children are level 1, which is where the scan of the format in
// GetWBS starts counting.
int Task::GetOutlineLevel() const
{
    const Task* parentTask = GetTaskParent();
    return parentTask == nullptr ? 0 : parentTask->GetOutlineLevel() + 1;
}

// Measured in working time of the task's calendar, from the start, or from the finish when there
// is no valid start, to the latest free start. A sum task has no free float and gives an invalid
// duration.
date::TimeDuration Task::GetFreeFloat() const
{
    if (IsSumTask()) {
        return {};
    }
    const date::Date& from = startTime().IsValid() ? startTime() : finishTime();
    return calendar()->GetWorkTimeBetween(from, latestFreeStart());
}

// A sum task is as tight as its tightest child, found recursively: children with 3, 8 and an
// invalid float give 3. Invalid floats are passed over, so the result is invalid only if no child
// has a valid one.
date::TimeDuration Task::GetTotalFloat() const
{
    if (IsSumTask()) {
        date::TimeDuration shortest;
        for (const Task* task : GetTasks()) {
            const date::TimeDuration value = task->GetTotalFloat();
            if (value.IsValid() && (!shortest.IsValid() || value < shortest)) {
                shortest = value;
            }
        }
        return shortest;
    }
    const date::Date& from = startTime().IsValid() ? startTime() : finishTime();
    return calendar()->GetWorkTimeBetween(from, lateStart());
}

// Only a valid float above zero makes a task uncritical. An invalid one counts as critical, so a
// sum task without any valid child float is critical too.
bool Task::IsCritical() const
{
    const date::TimeDuration value = GetTotalFloat();
    return !(value.IsValid() && value > ZeroSeconds());
}

date::Date Task::GetLateFinish() const
{
    return GetFinishFromStart(lateStart());
}

date::Date Task::GetEarlyFinish() const
{
    return GetFinishFromStart(earlyStart());
}

date::Date Task::GetEarliestFreeFinish() const
{
    return GetFinishFromStart(earliestFreeStart());
}

date::Date Task::GetLatestFreeFinish() const
{
    return GetFinishFromStart(latestFreeStart());
}

// Reading never creates a baseline: without a project or a baseline the date is invalid. The
// variances below pass that on as an invalid duration.
date::Date Task::GetBaselineStart() const
{
    const Project* project = FindProject(this);
    const Baseline* baseline = project != nullptr ? project->GetBaseline() : nullptr;
    return baseline != nullptr ? baseline->GetTiming(*this).first : date::Date();
}

date::Date Task::GetBaselineFinish() const
{
    const Project* project = FindProject(this);
    const Baseline* baseline = project != nullptr ? project->GetBaseline() : nullptr;
    return baseline != nullptr ? baseline->GetTiming(*this).second : date::Date();
}

date::TimeDuration Task::GetBaselineDuration() const
{
    const Project* project = FindProject(this);
    const Baseline* baseline = project != nullptr ? project->GetBaseline() : nullptr;
    return baseline != nullptr ? baseline->GetDuration(*this) : date::TimeDuration();
}

// Positive when the task starts later than in the baseline, negative when earlier.
date::TimeDuration Task::GetStartVariance() const
{
    return Difference(startTime(), GetBaselineStart());
}

date::TimeDuration Task::GetFinishVariance() const
{
    return Difference(finishTime(), GetBaselineFinish());
}

date::TimeDuration Task::GetDurationVariance() const
{
    const date::TimeDuration baseline = GetBaselineDuration();
    return duration().IsValid() && baseline.IsValid() ? duration() - baseline : date::TimeDuration();
}

// An actual may have been recorded towards falling stations, so both of its ends are compared.
// Actuals from 120 to 80 and from 90 to 140 give 80 here and 140 in GetActualEndStation.
std::optional<double> Task::GetActualStartStation() const
{
    if (IsSumTask() || m_actuals.GetValueRef().empty()) {
        return std::nullopt;
    }
    double lowest = std::get<0>(m_actuals.GetValueRef().front());
    for (const Actual& actual : m_actuals.GetValueRef()) {
        lowest = std::min({lowest, std::get<0>(actual), std::get<1>(actual)});
    }
    return lowest;
}

std::optional<double> Task::GetActualEndStation() const
{
    if (IsSumTask() || m_actuals.GetValueRef().empty()) {
        return std::nullopt;
    }
    double highest = std::get<0>(m_actuals.GetValueRef().front());
    for (const Actual& actual : m_actuals.GetValueRef()) {
        highest = std::max({highest, std::get<0>(actual), std::get<1>(actual)});
    }
    return highest;
}

// The flag has no storage of its own: it is the highest priority SetPriority lets through. Setting
// the priority to 1000, or to anything above it, therefore turns it on as well.
bool Task::IsDoNotLevel() const
{
    return priority() == 1000;
}

Task::Materials Task::GetPredecessorMaterials() const
{
    Materials result;
    if (const Material* current = m_material.GetValueRef()) {
        for (const auto& entry : current->predecessors()) {
            result.push_back(entry.first);
        }
    }
    return result;
}

Task::Materials Task::GetSuccessorMaterials() const
{
    Materials result;
    if (const Material* current = m_material.GetValueRef()) {
        result.assign(current->successors().begin(), current->successors().end());
    }
    return result;
}

// --- Editability -------------------------------------------------------------

bool Task::IsOrderEditable() const
{
    return GetMustHaul() && !IsSumTask();
}

// Once there are actuals, SetActuals has the actual times worked out from them, so they can only
// be typed in while the list is empty.
bool Task::IsActualTimeEditable() const
{
    return !IsSumTask() && m_actuals.GetValueRef().empty();
}

// True exactly where GetCompletion returns the stored value; elsewhere an entered value would not
// show.
bool Task::IsCompletionEditable() const
{
    return !IsSumTask() && (GetStoredIntervals().empty() || m_actuals.GetValueRef().empty());
}

// While the parent reads as Prevent, GetHaulConstraint ignores the value stored here, so changing
// it would have no visible effect.
bool Task::IsHaulConstraintEditable() const
{
    const Task* parentTask = GetTaskParent();
    return parentTask == nullptr || parentTask->GetHaulConstraint() != TaskHaulConstraint::Prevent;
}

bool Task::IsMustHaulEditable() const
{
    const Material* current = m_material.GetValueRef();
    return !IsSumTask() && (current == nullptr || current->massUsage() != MassUsage::Facility);
}

bool Task::IsAutoDurationEditable() const
{
    return CanUseAutoDuration();
}

bool Task::IsWBSEditable() const
{
    const Project* project = FindProject(this);
    return project == nullptr || !project->generateWBS();
}

bool Task::IsProductionRateEditable() const
{
    return !IsSumTask() && GetMustHaul() && GetQuantity().has_value();
}

// --- Setting -------------------------------------------------------------------

void Task::SetCalendar(Calendar* const& newCalendar)
{
    // Null never gets stored: it stands for the project's null calendar. The comparison comes
    // after this replacement, so passing null to a task that already has the null calendar changes
    // nothing.
    Calendar* target = newCalendar != nullptr ? newCalendar : GetProject().nullCalendar();
    if (target == calendar()) {
        return;
    }
    NotifyChange();
    m_calendar.SetValueDirect(target);
    RestoreSubjects();
    OnCalendarChanged();
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        RollUpBatch::CalendarOfChildren(*parentTask);
    }
}

void Task::SetLocalStockPileBefore(const date::TimeDuration& value)
{
    NotifyChange();
    m_localStockPileBefore.SetValueDirect(NotNegative(value));
}

void Task::SetLocalStockPileAfter(const date::TimeDuration& value)
{
    NotifyChange();
    m_localStockPileAfter.SetValueDirect(NotNegative(value));
}

void Task::SetMilestone(const bool& value)
{
    NotifyChange();
    m_milestone.SetValueDirect(value);
}

// The order bears on the timing of the material's tasks and not just on this one, hence the wider
// request than the one made for constraints and priority.
void Task::SetOrder(const Order& value)
{
    NotifyChange();
    m_order.SetValueDirect(value);
    RequestTimingUpdateForMaterial();
}

void Task::SetActualStartTime(const date::Date& time)
{
    NotifyChange();
    m_actualStartTime.SetValueDirect(time);
    // The new time must be stored before this, because the parent works out its own actual times
    // from those of its children.
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        parentTask->UpdateActualTimingFromChildren();
    }
}

void Task::SetActualFinishTime(const date::Date& time)
{
    NotifyChange();
    m_actualFinishTime.SetValueDirect(time);
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        parentTask->UpdateActualTimingFromChildren();
    }
}

void Task::SetCompletion(const double& value)
{
    NotifyChange();
    // Written as a test for greater than zero so that a value that is not a number also becomes 0.
    // There is no upper limit here.
    m_completion.SetValueDirect(value > 0 ? value : 0.0);
}

void Task::SetHaulConstraint(const TaskHaulConstraint& value)
{
    NotifyChange();
    m_haulConstraint.SetValueDirect(value);
}

// Keeps the task's pointer and the location's list of tasks in step. Null means the project's root
// location.
void Task::SetLocation(Location* const& newLocation)
{
    Project& project = GetProject();
    Location* target = newLocation != nullptr ? newLocation : project.rootLocation();
    // The root task may only sit in the root location; any other request for it is dropped without
    // an exception.
    if (target == location() || (GetTaskParent() == nullptr && target != project.rootLocation())) {
        return;
    }
    NotifyChange();
    // The old location has to let go of the task before the pointer to it is overwritten.
    if (location() != nullptr) {
        location()->RemoveTask(*this);
    }
    m_location.SetValueDirect(target);
    target->AddTask(*this);
    if (Task* parentTask = GetTaskParent(); parentTask != nullptr && parentTask->IsSumTask()) {
        RollUpBatch::LocationOfChildren(*parentTask);
    }
}

// Brings a root task in line with the project it now belongs to: the calendar, material and
// location must be that project's own fixed objects. The task must already be the project's root
// task, which the assertion checks.
void Task::TakeFixedObjectsOfProject()
{
    Project& project = GetProject();
    HL_ASSERT(project.rootTask() == this);
    NotifyChange();
    m_calendar.SetValueDirect(project.nullCalendar());
    m_material.SetValueDirect(project.nullMaterial());
    // The timing rolled up from the tasks of the other project: a root task
    // without tasks has none.
    m_startTime.SetValueDirect(date::Date());
    m_duration.SetValueDirect(date::TimeDuration());
    m_finishTime.SetValueDirect(date::Date());
    if (location() != project.rootLocation()) {
        if (location() != nullptr) {
            location()->RemoveTask(*this);
        }
        m_location.SetValueDirect(project.rootLocation());
        RegisterWithLocation();
    }
}

void Task::SetMustHaul(const bool& value)
{
    NotifyChange();
    m_mustHaul.SetValueDirect(value);
    // Whether the duration can be automatic depends on this flag, so it has to be updated after
    // the flag is stored.
    UpdateAutoDuration();
}

// Works on a copy, so the caller's list is left alone. Amounts that are negative or not a number
// become 0, and a finish before its start is moved to the start. An actual from 10:00 to 09:00
// thus ends at 10:00. The actual times of the task are then derived from the corrected list.
void Task::SetActuals(const Actuals& list)
{
    Actuals corrected = list;
    for (Actual& actual : corrected) {
        auto& [startStation, endStation, amount, start, finish] = actual;
        amount = amount > 0 ? amount : 0.0;
        if (start.IsValid() && finish.IsValid() && finish < start) {
            finish = start;
        }
    }
    NotifyChange();
    m_actuals.SetValueDirect(corrected);
    UpdateActualTimingFromActuals();
}

void Task::SetAutoDuration(const bool& on)
{
    NotifyChange();
    m_autoDuration.SetValueDirect(on);
    // The choice is kept even when the resources give no rate yet; IsAutomaticDuration asks for
    // both. Switching it off leaves the last duration in place.
    if (on && CanUseAutoDuration()) {
        m_duration.SetValueImpl(MakeDurationFromResources());
    }
}

void Task::SetWBS(const std::string& text)
{
    NotifyChange();
    m_WBS.SetValueDirect(text);
}

void Task::SetConstraintType(const ConstraintType& type)
{
    NotifyChange();
    m_constraintType.SetValueDirect(type);
    RequestTimingUpdate();
}

void Task::SetConstraintDate(const date::Date& date)
{
    NotifyChange();
    m_constraintDate.SetValueDirect(date);
    RequestTimingUpdate();
}

void Task::SetPriority(const int& value)
{
    // Compared only after clamping, so asking for 1200 on a task at 1000 is no change and requests
    // no timing update.
    const int clamped = std::clamp(value, 0, 1000);
    if (clamped == priority()) {
        return;
    }
    NotifyChange();
    m_priority.SetValueDirect(clamped);
    RequestTimingUpdate();
}

void Task::SetHaulExceptions(const Tasks& tasks)
{
    NotifyChange();
    m_haulExceptions.SetValueDirect(tasks);
}

void Task::SetMaximumHaulDistance(const std::optional<double>& distance)
{
    CheckHaulLength(distance);
    // Zero or less means no limit and is stored as an absent value, which makes 0 and an empty
    // input equal in the comparison that follows.
    const std::optional<double> stored = distance && *distance > 0 ? distance : std::nullopt;
    if (stored == maximumHaulDistance()) {
        return;
    }
    NotifyChange();
    m_maximumHaulDistance.SetValueDirect(stored);
}

void Task::SetOffset(const double& value)
{
    CheckHaulLength(value);
    const double stored = value >= 0 ? value : 0.0;
    if (stored == offset()) {
        return;
    }
    NotifyChange();
    m_offset.SetValueDirect(stored);
}

// Moves the quantities as a whole so that their centre lands on the station; without a station the
// intervals are removed. With intervals from 0 to 20 centred at 5, a new centre of 15 shifts by 10
// and asks for the range 10 to 30.
void Task::SetCenterOfMass(const std::optional<double>& station)
{
    if (!station) {
        m_intervals.SetValueImpl(Intervals());
        return;
    }
    if (GetStoredIntervals().empty()) {
        // There is nothing to move yet, so an empty amount is placed around the station. For
        // station 100 it runs from 95 to 105, and because the total is zero GetTotalAndCenter
        // takes the middle, again 100.
        Add(*station - 5.0, *station + 5.0, 0.0, true);
        return;
    }
    const double shift = *station - *GetCenterOfMass();
    m_intervals.SetValueImpl(Transform(GetStoredIntervals(), *GetStartStation() + shift, *GetEndStation() + shift));
}

void Task::SetProductionRateValue(const std::optional<double>& rate)
{
    SetProductionRate(rate);
}

// The inverse of GetProductionPerHour: 36 per hour is passed on as 0.01 per second.
void Task::SetProductionPerHour(const std::optional<double>& rate)
{
    SetProductionRate(rate ? std::optional<double>(*rate / 3600.0) : std::nullopt);
}

// Unlike the getter, setting a date makes a baseline when the project has none.
void Task::SetBaselineStart(const date::Date& start)
{
    GetProject().GetOrCreateBaseline()->SetStart(*this, start);
}

void Task::SetBaselineFinish(const date::Date& finish)
{
    GetProject().GetOrCreateBaseline()->SetFinish(*this, finish);
}

// Turning the flag off sets 500, not the priority the task had before it was turned on.
void Task::SetDoNotLevel(const bool& on)
{
    m_priority.SetValueImpl(on ? 1000 : 500);
}

// --- Unit-aware companions -------------------------------------------------------

namespace {

Quantity MakeAmount(const std::optional<double>& value, const Material* material)
{
    return value ? Quantity(*value, material) : Quantity();
}

} // namespace

Quantity Task::get_quantity_u() const
{
    return MakeAmount(GetQuantity(), material());
}

// The entered quantity is converted to the unit of the current material before it reaches the
// plain property, which works in that unit.
void Task::set_quantity_u(const Quantity& quantity)
{
    m_quantity.SetValueImpl(ConvertCompanionValue(quantity, GetMaterialUnit(material()), material()));
}

bool Task::is_editable_quantity_u() const
{
    return m_quantity.IsEditable();
}

Quantity Task::get_startStation_u() const
{
    const std::optional<double> value = GetStartStation();
    return value ? Quantity(*value, GetLengthUnit(this)) : Quantity();
}

void Task::set_startStation_u(const Quantity& quantity)
{
    m_startStation.SetValueImpl(ConvertCompanionValue(quantity, GetLengthUnit(this), nullptr));
}

bool Task::is_editable_startStation_u() const
{
    return m_startStation.IsEditable();
}

Quantity Task::get_endStation_u() const
{
    const std::optional<double> value = GetEndStation();
    return value ? Quantity(*value, GetLengthUnit(this)) : Quantity();
}

void Task::set_endStation_u(const Quantity& quantity)
{
    m_endStation.SetValueImpl(ConvertCompanionValue(quantity, GetLengthUnit(this), nullptr));
}

bool Task::is_editable_endStation_u() const
{
    return m_endStation.IsEditable();
}

Quantity Task::get_centerOfMass_u() const
{
    const std::optional<double> value = GetCenterOfMass();
    return value ? Quantity(*value, GetLengthUnit(this)) : Quantity();
}

void Task::set_centerOfMass_u(const Quantity& quantity)
{
    m_centerOfMass.SetValueImpl(ConvertCompanionValue(quantity, GetLengthUnit(this), nullptr));
}

bool Task::is_editable_centerOfMass_u() const
{
    return m_centerOfMass.IsEditable();
}

Quantity Task::get_hauledQuantity_u() const
{
    return MakeAmount(GetHauledQuantity(), material());
}

Quantity Task::get_unhauledQuantity_u() const
{
    return MakeAmount(GetUnhauledQuantity(), material());
}

Quantity Task::get_actualQuantity_u() const
{
    return MakeAmount(GetActualQuantity(), material());
}

Quantity Task::get_remainingQuantity_u() const
{
    return MakeAmount(GetRemainingQuantity(), material());
}

Quantity Task::get_maximumHaulDistance_u() const
{
    return maximumHaulDistance() ? Quantity(*maximumHaulDistance(), GetLengthUnit(this)) : Quantity();
}

void Task::set_maximumHaulDistance_u(const Quantity& quantity)
{
    m_maximumHaulDistance.SetValueImpl(ConvertCompanionValue(quantity, GetLengthUnit(this), nullptr));
}

bool Task::is_editable_maximumHaulDistance_u() const
{
    return m_maximumHaulDistance.IsEditable();
}

Quantity Task::get_offset_u() const
{
    return Quantity(offset(), GetLengthUnit(this));
}

void Task::set_offset_u(const Quantity& quantity)
{
    SetFromLengthQuantity(*this, m_offset, quantity);
}

bool Task::is_editable_offset_u() const
{
    return m_offset.IsEditable();
}

// A missing material and the project's null material both lack a meaningful unit, so a dash takes
// its place. Getter and setter below share this text, so that a value is read back in the unit it
// was shown in.
std::string Task::GetProductionPerHourUnit() const
{
    const Material* current = material();
    const Project* project = FindProject(this);
    if (current == nullptr || (project != nullptr && current == project->nullMaterial())) {
        return "-/h";
    }
    return GetMaterialUnit(current) + "/h";
}

Quantity Task::get_productionPerHour_u() const
{
    const std::optional<double> value = GetProductionPerHour();
    return value ? Quantity(*value, material(), GetProductionPerHourUnit()) : Quantity();
}

void Task::set_productionPerHour_u(const Quantity& quantity)
{
    m_productionPerHour.SetValueImpl(ConvertCompanionValue(quantity, GetProductionPerHourUnit(), material()));
}

bool Task::is_editable_productionPerHour_u() const
{
    return m_productionPerHour.IsEditable();
}

} // namespace hl::domain
