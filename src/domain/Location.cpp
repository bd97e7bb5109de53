/*
 * Keeps a location's place in the location tree, its outline, the set of tasks and arriving
 * intersections registered with it, and the status its tasks add up to. The geometry setters call
 * NotifyChange, store the value directly and then remake the polygon through UpdatePolygon, unless
 * it is a custom one. Tasks and intersections enter and leave through the Add and Remove methods,
 * which require that the object names this location at the time of the call. Status counts are
 * adjusted task by task while the shared epoch stands still and taken anew once it has moved;
 * UpdateStatus turns them into the status.
 */
#include "domain/Location.h"

#include "domain/Dependency.h"
#include "domain/Exception.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/LengthQuantity.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace hl::domain {

namespace {

// Moves on whenever the locations' counts of their tasks' statuses may no
// longer hold; restores may run on several threads.
std::atomic<std::uint64_t> s_statusEpoch {1};

// The statuses of the tasks among the objects as they were last set.
TaskStatusCounts CountTaskStatuses(const Location::Objects& objects)
{
    // The same set also holds intersections, which have no part in the counts. GetSetStatus is the
    // reading used wherever the counts are adjusted, so an adjusted count and a fresh one can be
    // compared.
    TaskStatusCounts counts;
    for (const Object* object : objects) {
        if (object->IsKindOf(Task::ClassId())) {
            counts.Add(static_cast<const Task*>(object)->GetSetStatus());
        }
    }
    return counts;
}

// A location made on a project goes below the root location; while the project has none, it stands
// directly under the project.
Object* PlaceInProject(Project& project)
{
    if (project.rootLocation() != nullptr) {
        return project.rootLocation();
    }
    return &project;
}

} // namespace

const boost::uuids::uuid& Location::ClassId()
{
    // Parsed once, on the first call; the initialization of a local static is thread-safe.
    static const boost::uuids::uuid id = serialization::ParseUuid("98b9545f-3b6d-54c0-8b79-a71796178b43");
    return id;
}

Location::Location(Object* parent)
    : Object(parent)
{
}

Location::Location(Project& project)
    : Object(PlaceInProject(project))
{
}

Location::Location(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

// The values are stored directly, so no setter runs and the polygon is taken over as it is, custom
// or not. The status is not copied: it is worked out from the tasks the copy itself has.
Location::Location(const Location& other)
    : Object(other)
{
    m_centerline.SetValueDirect(other.centerline());
    m_polygon.SetValueDirect(other.polygon());
    m_width.SetValueDirect(other.width());
    m_customPolygon.SetValueDirect(other.customPolygon());
    m_roadClass.SetValueDirect(other.roadClass());
    m_haulDirection.SetValueDirect(other.haulDirection());
    UpdateStatus();
}

Location::~Location()
{
    // AddTask and RemoveTask hand the location to the batch, which must not come back to it once
    // it is gone.
    RollUpBatch::Forget(*this);
}

bool Location::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Location::Clone() const
{
    return serialization::Create<Location>(*this);
}

bool Location::IsInvisible() const
{
    return IsRoot();
}

void Location::ManageState(serialization::Memento& memento)
{
    const RecountScope recount(!memento.IsStoring());
    Object::ManageState(memento);
    if (memento.GetOperation() == serialization::Memento::VALIDATE) {
        // Tasks and intersections are listed where they stand; one whose
        // location was lost in the file goes elsewhere when it validates.
        std::vector<Object*> elsewhere;
        {
            // The places as read: a task's location read otherwise runs the
            // roll-ups gathered so far, and a sum task's roll-up moves it
            // from one location's list to another's, this one's among them,
            // under the walk. It moves itself when they run.
            const RollUpBatch::ReadHold hold;
            for (Object* object : objects()) {
                if ((object->IsKindOf(Task::ClassId()) && static_cast<Task*>(object)->location() != this)
                    || (object->IsKindOf(Intersection::ClassId())
                        && static_cast<Intersection*>(object)->locationTo() != this)) {
                    elsewhere.push_back(object);
                }
            }
        }
        // Erased after the walk, as erasing from the set under the loop above would invalidate its
        // iterator.
        for (Object* object : elsewhere) {
            NotifyChange();
            MutableObjects().erase(object);
        }
        // The polygon follows from the centerline, so it is made again after a read; a custom one
        // stays as read.
        UpdatePolygon();
    }
}

// Whether the object touches this location: a task by standing here, a haul by its source,
// destination or a route over one of the intersections here, a dependency by either of its tasks,
// an intersection by either side. Other kinds never do. At the root location ContainsTask accepts
// every task, so a dependency with one task set is present there too, while an intersection still
// has to name the location itself.
bool Location::IsPresent(const Object& other) const
{
    if (other.IsKindOf(Task::ClassId())) {
        return ContainsTask(static_cast<const Task&>(other));
    }
    if (other.IsKindOf(Haul::ClassId())) {
        const auto& haul = static_cast<const Haul&>(other);
        if ((haul.source() != nullptr && ContainsTask(*haul.source()))
            || (haul.destination() != nullptr && ContainsTask(*haul.destination()))) {
            return true;
        }
        // Reached when neither end of the haul stands here: a haul that merely passes through
        // counts as well. Route entries without an intersection are skipped.
        return std::any_of(haul.route().begin(), haul.route().end(), [this](const Haul::RouteEntry& entry) {
            return entry.first != nullptr && (entry.first->GetLocationFrom() == this || entry.first->locationTo() == this);
        });
    }
    if (other.IsKindOf(Dependency::ClassId())) {
        const auto& dependency = static_cast<const Dependency&>(other);
        const Task* predecessor = dependency.GetPredecessor();
        const Task* successor = dependency.successor();
        return (predecessor != nullptr && ContainsTask(*predecessor))
            || (successor != nullptr && ContainsTask(*successor));
    }
    if (other.IsKindOf(Intersection::ClassId())) {
        const auto& intersection = static_cast<const Intersection&>(other);
        return intersection.GetLocationFrom() == this || intersection.locationTo() == this;
    }
    return false;
}

// Null when the parent is no location, as for one standing directly under the project.
Location* Location::GetLocationParent() const
{
    Object* owner = parent();
    return owner != nullptr && owner->IsKindOf(ClassId()) ? static_cast<Location*>(owner) : nullptr;
}

// Works together with SetParent: the flag tells SetParent that the parent has already been chosen
// here, so that it passes it on to Object instead of calling back. A null location stands for the
// project's root location.
void Location::SetLocationParent(Location* location)
{
    const bool wasSetting = m_settingParent;
    m_settingParent = true;
    try {
        // Held as an Object pointer because std::any keeps the exact type it is given; a Location
        // pointer would be another type to whoever reads it.
        Object* target = location;
        if (target == nullptr) {
            target = GetProject().rootLocation();
        }
        GetProperty("parent")->SetValue(std::any(target));
    } catch (...) {
        // The flag goes back to what it was, not to false, so that a nested call leaves the outer
        // one's in place. Left set after a throw, it would let the next SetParent skip the choice
        // of a location.
        m_settingParent = wasSetting;
        throw;
    }
    m_settingParent = wasSetting;
}

void Location::SetParent(Object* newParent)
{
    if (m_settingParent) {
        Object::SetParent(newParent);
        return;
    }
    // A parent that is no location is turned into null here, and so into the root location.
    SetLocationParent(newParent != nullptr && newParent->IsKindOf(ClassId()) ? static_cast<Location*>(newParent)
                                                                              : nullptr);
}

void Location::SetWidth(const double& newWidth)
{
    // Comparisons with a NaN are false, so it would pass the check for negatives below. It is
    // ignored without a change being noted; 0 is accepted, and -1 throws with the old width kept.
    if (std::isnan(newWidth)) {
        return;
    }
    NotifyChange();
    if (newWidth < 0) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    m_width.SetValueDirect(newWidth);
    UpdatePolygon();
}

// Turning the flag off replaces the custom points at once by a polygon made from the centerline;
// turning it on keeps the present polygon, which then no longer follows the centerline or the
// width.
void Location::SetCustomPolygon(const bool& custom)
{
    NotifyChange();
    m_customPolygon.SetValueDirect(custom);
    UpdatePolygon();
}

void Location::SetCenterlinePoints(const Centerline& points)
{
    // A station that is not a number would break the map's order.
    if (std::any_of(points.begin(), points.end(), [](const auto& entry) { return std::isnan(entry.first); })) {
        HL_THROW(Exception(ExceptionCode::INVALID_GEOMETRY));
    }
    // Reached with valid stations only, so a refused centerline leaves no change behind.
    NotifyChange();
    m_centerline.SetValueDirect(points);
    UpdatePolygon();
}

void Location::SetPolygonPoints(const Polygon& points)
{
    // The flag comes first: without it the next change of the width or the centerline would
    // overwrite the points stored below.
    m_customPolygon.SetValueImpl(true);
    NotifyChange();
    m_polygon.SetValueDirect(points);
}

void Location::UpdatePolygon()
{
    if (customPolygon()) {
        return;
    }
    NotifyChange();
    m_polygon.SetValueDirect(MakePolygon(centerline()));
    // The polygon changes here as a consequence of another value, and the direct store above is
    // followed by its changed signal by hand.
    m_polygon.GetChangedSignal()();
}

// The task must name this location before it is added, otherwise this throws. The status is not
// worked out here but left to the roll-up batch.
void Location::AddTask(Task& task)
{
    NotifyChange();
    if (task.location() != this) {
        HL_THROW_MESSAGE("GetInternal(task.location) == this");
    }
    // A task already listed is not counted twice. Counts that no longer hold are left alone, as
    // GetStatusCounts will take them from the whole set.
    if (MutableObjects().insert(&task).second && HasStatusCounts()) {
        m_statusCounts.Add(task.GetSetStatus());
    }
    RestoreSubjects();
    RollUpBatch::Status(*this);
}

// The counterpart of AddTask, to be called while the task still names this location: first remove,
// then change the task's location, then add it to the new one.
void Location::RemoveTask(Task& task)
{
    NotifyChange();
    if (task.location() != this) {
        HL_THROW_MESSAGE("GetInternal(task.location) == this");
    }
    if (MutableObjects().erase(&task) != 0 && HasStatusCounts()) {
        m_statusCounts.Remove(task.GetSetStatus());
    }
    RestoreSubjects();
    RollUpBatch::Status(*this);
}

// The root location contains every task, wherever it stands. GetTasks goes by the registered
// objects instead, so at the root the two can differ.
bool Location::ContainsTask(const Task& task) const
{
    return IsRoot() || task.location() == this;
}

// The result is a copy, so tasks may be added to or removed from the location while a caller walks
// it.
std::vector<Task*> Location::GetTasks() const
{
    std::vector<Task*> tasks;
    for (Object* object : objects()) {
        if (object->IsKindOf(Task::ClassId())) {
            tasks.push_back(static_cast<Task*>(object));
        }
    }
    return tasks;
}

// Registers the intersection on its to-side; the from-side finds it among its children. As with
// tasks, the to-location must be set before the call, and RemoveIntersection must come before it
// changes.
void Location::AddIntersection(Intersection& intersection)
{
    if (intersection.locationTo() != this) {
        HL_THROW_MESSAGE("intersection.locationTo() == this");
    }
    NotifyChange();
    MutableObjects().insert(&intersection);
    RestoreSubjects();
}

void Location::RemoveIntersection(Intersection& intersection)
{
    if (intersection.locationTo() != this) {
        HL_THROW_MESSAGE("intersection.locationTo() == this");
    }
    NotifyChange();
    MutableObjects().erase(&intersection);
    RestoreSubjects();
}

std::vector<Intersection*> Location::GetIntersections(bool owned, bool referencing) const
{
    std::vector<Intersection*> result;
    if (owned) {
        for (Object* child : children()) {
            if (child->IsKindOf(Intersection::ClassId())) {
                result.push_back(static_cast<Intersection*>(child));
            }
        }
    }
    if (referencing) {
        for (Object* object : objects()) {
            if (!object->IsKindOf(Intersection::ClassId())) {
                continue;
            }
            auto* p = static_cast<Intersection*>(object);
            if (p->locationTo() != this) {
                HL_THROW_MESSAGE("p->locationTo() == this");
            }
            // An intersection from the location to itself is both a child and a registered object.
            // It was listed above as a child, so it is left out here; when only the referencing
            // ones are asked for, it is listed.
            if (owned && p->GetLocationFrom() == this) {
                continue;
            }
            result.push_back(p);
        }
    }
    return result;
}

std::vector<UsageBreak*> Location::GetUsageBreaks() const
{
    std::vector<UsageBreak*> result;
    for (Object* child : children()) {
        if (child->IsKindOf(UsageBreak::ClassId())) {
            result.push_back(static_cast<UsageBreak*>(child));
        }
    }
    return result;
}

std::optional<double> Location::GetStartStation(bool includeCenterline) const
{
    return FoldStationRange(includeCenterline, true, false).first;
}

std::optional<double> Location::GetEndStation(bool includeCenterline) const
{
    return FoldStationRange(includeCenterline, false, true).second;
}

std::pair<std::optional<double>, std::optional<double>> Location::GetStationRange(bool includeCenterline) const
{
    return FoldStationRange(includeCenterline, true, true);
}

// Gathers the stations of the centerline, the tasks (planned and actual), the intersections on
// this side and the usage breaks. With a centerline from 0 to 500 and one task from 450 to 620 the
// range is 0 to 620; without the centerline it is 450 to 620. An end that was not asked for, or
// for which nothing has a station, comes back empty.
std::pair<std::optional<double>, std::optional<double>> Location::FoldStationRange(
    bool includeCenterline, bool lower, bool upper) const
{
    // A present value replaces an empty result, else the start keeps the
    // lower and the end the higher of the two; each in the same order of
    // stations whether asked alone or with the other.
    std::optional<double> start;
    std::optional<double> end;
    const auto foldStart = [&start, lower](const std::optional<double>& station) {
        if (lower && station && (!start || *station < *start)) {
            start = station;
        }
    };
    const auto foldEnd = [&end, upper](const std::optional<double>& station) {
        if (upper && station && (!end || *station > *end)) {
            end = station;
        }
    };
    const auto foldBoth = [&](const std::optional<double>& station) {
        foldStart(station);
        foldEnd(station);
    };
    // The centerline is ordered by station, so its first and last entries are its lowest and
    // highest.
    if (includeCenterline && !centerline().empty()) {
        foldStart(centerline().begin()->first);
        foldEnd(centerline().rbegin()->first);
    }
    // A task's stations are read only for the end asked: they are looked up.
    for (const Task* task : GetTasks()) {
        if (lower) {
            foldStart(task->GetStartStation());
            foldStart(task->GetActualStartStation());
        }
        if (upper) {
            foldEnd(task->GetEndStation());
            foldEnd(task->GetActualEndStation());
        }
    }
    // An intersection from the location to itself comes once and adds both its stations; one
    // shared with another location adds just the station on this side.
    for (const Intersection* intersection : GetIntersections(true, true)) {
        if (intersection->GetLocationFrom() == this) {
            foldBoth(intersection->stationFrom());
        }
        if (intersection->locationTo() == this) {
            foldBoth(intersection->stationTo());
        }
    }
    for (const UsageBreak* usageBreak : GetUsageBreaks()) {
        // Both stations go to both ends, so a break whose start lies above its end still widens
        // the range correctly.
        foldBoth(usageBreak->startStation());
        foldBoth(usageBreak->endStation());
    }
    return {start, end};
}

double Location::GetDistance(double station1, double station2) const
{
    return std::abs(station1 - station2);
}

// One step of the shared epoch makes the counts of all locations outdated without visiting them;
// each counts again when it is next asked.
void Location::ForgetStatusCounts()
{
    s_statusEpoch.fetch_add(1, std::memory_order_relaxed);
}

bool Location::HasStatusCounts() const
{
    return m_countedEpoch == s_statusEpoch.load(std::memory_order_relaxed);
}

// Walks the objects only when the epoch has moved since the last count; otherwise the counts kept
// up by AddTask, RemoveTask and ChangeTaskStatus are returned as they are.
const TaskStatusCounts& Location::GetStatusCounts()
{
    if (!HasStatusCounts()) {
        m_statusCounts = CountTaskStatuses(objects());
        m_countedEpoch = s_statusEpoch.load(std::memory_order_relaxed);
    }
    return m_statusCounts;
}

// Moves one task from one status to the other in the counts. The status before must be the one it
// was counted with. A task not listed here was never counted, and outdated counts need no
// correction, since the recount reads the new status.
void Location::ChangeTaskStatus(const Task& task, TaskStatus before, TaskStatus after)
{
    if (before != after && HasStatusCounts() && objects().count(const_cast<Task*>(&task)) != 0) {
        m_statusCounts.Remove(before);
        m_statusCounts.Add(after);
    }
}

void Location::UpdateStatus()
{
    // A location being destroyed gets no new status, as its tasks may be leaving it one after the
    // other.
    if (IsDestroying()) {
        return;
    }
    const TaskStatus status = GetStatusCounts().GetStatus();
    if (status == this->status()) {
        // Nothing for the history to store again at the commit; the rule
        // holds all the same.
        CheckTransaction();
        return;
    }
    NotifyChange();
    m_status.SetValueDirect(status);
}

Quantity Location::get_width_u() const
{
    return ToLengthQuantity(*this, width());
}

void Location::set_width_u(const Quantity& quantity)
{
    // A quantity without a value leaves the width alone, and one in a unit that does not convert
    // throws.
    SetFromLengthQuantity(*this, m_width, quantity);
}

bool Location::is_editable_width_u() const
{
    return m_width.IsEditable();
}

Quantity Location::get_startStation_u() const
{
    const std::optional<double> station = GetStartStation();
    // Without any station the quantity is empty rather than 0, because 0 is a station in its own
    // right.
    return station ? ToLengthQuantity(*this, *station) : Quantity();
}

Quantity Location::get_endStation_u() const
{
    const std::optional<double> station = GetEndStation();
    return station ? ToLengthQuantity(*this, *station) : Quantity();
}

void Location::CheckObject() const
{
    Object::CheckObject();
    // Read first: it runs what waits. The walks below then read the tasks as
    // they are, and a roll-up cannot move one of them under a walk.
    const TaskStatus own = status();
    const RollUpBatch::ReadHold hold;
    // Unless the polygon is a custom one, it and the centerline are either both empty or both
    // filled, as UpdatePolygon leaves them.
    if (!customPolygon() && centerline().empty()) {
        HL_ASSERT(polygon().empty());
    }
    if (!customPolygon() && !centerline().empty()) {
        HL_ASSERT(!polygon().empty());
    }
    for (const Object* object : objects()) {
        if (object->IsKindOf(Task::ClassId()) && static_cast<const Task*>(object)->location() != this) {
            HL_THROW_MESSAGE("GetInternal(task->location) == this");
        }
    }
    for (const Intersection* intersection : GetIntersections(true, true)) {
        HL_ASSERT(intersection->locationTo() == this || intersection->locationFrom() == this);
    }
    HL_ASSERT(!(width() < 0.0));
    // Counts that no longer hold are not compared, since they are taken anew before they are used.
    // Those that hold must equal a fresh count, which shows up a task added, removed or changed
    // past the adjusting methods.
    if (HasStatusCounts()) {
        HL_ASSERT(CountTaskStatuses(objects()) == m_statusCounts);
    }
    // Compares the stored status with one worked out from the tasks directly, without the kept
    // counts, so that a change which never reached UpdateStatus is found.
    if (own != GetStatusOfTasksAmong(objects())) {
        HL_THROW_MESSAGE("status() == GetStatusFromTasks(utils::MakeNonConst<TaskSet>(GetTasks()))");
    }
}

} // namespace hl::domain
