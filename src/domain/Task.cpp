#include "domain/Task.h"

#include "domain/Haul.h"
#include "domain/Project.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

namespace hl::domain {

namespace {

Object* PlaceInProject(Project& project)
{
    if (project.rootTask() != nullptr) {
        return project.rootTask();
    }
    return &project;
}

// The location a task takes when none (or the root location) is named: the
// first location directly under the root location, else the root location.
Location* GetDefaultLocation(Project& project)
{
    Location* root = project.rootLocation();
    for (Object* child : root->children()) {
        if (child->IsKindOf(Location::ClassId())) {
            return static_cast<Location*>(child);
        }
    }
    return root;
}

} // namespace

const boost::uuids::uuid& Task::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("5b3a000f-0674-57e0-8456-d15af1877117");
    return id;
}

Task::Task(Object* parent)
    : Object(parent)
{
    Project& project = GetProject();
    m_calendar.SetValueDirect(project.defaultCalendar());
    m_material.SetValueDirect(project.nullMaterial());
    m_location.SetValueDirect(project.rootLocation());
    if (location() != nullptr) {
        location()->AddTask(*this);
    }
    RequestTimingUpdate();
}

Task::Task(Project& project)
    : Task(PlaceInProject(project))
{
}

Task::Task(Task& parent, Material* material, Location* location, const Intervals& intervals)
    : Task(&parent)
{
    Project& project = GetProject();
    m_material.SetValueImpl(material != nullptr ? material : project.nullMaterial());
    if (location == nullptr || location == project.rootLocation()) {
        location = GetDefaultLocation(project);
    }
    m_location.SetValueImpl(location);
    m_intervals.SetValueImpl(intervals);
}

Task::Task(serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : Object(manager, objectId)
{
}

Task::Task(const Task& other)
    : Object(other)
{
    m_calendar.SetValueDirect(other.calendar());
    m_startTime.SetValueDirect(other.startTime());
    m_duration.SetValueDirect(other.duration());
    m_finishTime.SetValueDirect(other.finishTime());
    m_material.SetValueDirect(other.material());
    m_location.SetValueDirect(other.location());
    m_intervals.SetValueDirect(other.intervals());
    if (location() != nullptr) {
        location()->AddTask(*this);
    }
    RequestTimingUpdate();
}

Task::~Task()
{
    NotifyChange();
    if (location() != nullptr && !location()->IsDestroying()) {
        location()->RemoveTask(*this);
    }
    if (!IsRoot()) {
        RequestTimingUpdate();
    }
}

bool Task::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || Object::IsKindOf(classId);
}

Object* Task::Clone() const
{
    return serialization::Create<Task>(*this);
}

bool Task::IsInvisible() const
{
    return IsRoot();
}

void Task::RestoreSubjects()
{
    Object::RestoreSubjects();
    if (Calendar* current = calendar()) {
        current->GetDestroyedSignal().Connect(*this, [this] { m_calendar.SetValueImpl(nullptr); });
    }
    if (Material* current = material()) {
        current->GetDestroyedSignal().Connect(*this, [this] { m_material.SetValueImpl(nullptr); });
    }
    if (Location* current = location()) {
        current->GetDestroyedSignal().Connect(*this, [this] { m_location.SetValueImpl(nullptr); });
    }
    for (Object* haul : incomingHauls()) {
        haul->GetDestroyedSignal().Connect(*this, [this, haul] {
            NotifyChange();
            std::vector<Object*> hauls = incomingHauls();
            std::erase(hauls, haul);
            m_incomingHauls.SetValueDirect(hauls);
        });
    }
}

void Task::AddIncomingHaul(Haul& haul)
{
    NotifyChange();
    std::vector<Object*> hauls = incomingHauls();
    hauls.push_back(&haul);
    m_incomingHauls.SetValueDirect(hauls);
    RestoreSubjects();
}

void Task::RequestTimingUpdate() const
{
    if (Project* project = FindProject(this)) {
        project->UpdateTimings(false);
    }
}

std::optional<double> Task::GetQuantity() const
{
    if (intervals().empty()) {
        return std::nullopt;
    }
    double total = 0.0;
    for (const auto& [interval, density] : intervals()) {
        total += (interval.upper() - interval.lower()) * density;
    }
    return total;
}

std::optional<double> Task::GetStartStation() const
{
    return intervals().empty() ? std::nullopt : std::optional<double>(intervals().begin()->first.lower());
}

std::optional<double> Task::GetEndStation() const
{
    return intervals().empty() ? std::nullopt : std::optional<double>(intervals().rbegin()->first.upper());
}

void Task::SetCalendar(Calendar* const& newCalendar)
{
    NotifyChange();
    m_calendar.SetValueDirect(newCalendar != nullptr ? newCalendar : GetProject().nullCalendar());
    RequestTimingUpdate();
}

void Task::SetStartTime(const date::Date& time)
{
    NotifyChange();
    m_startTime.SetValueDirect(time);
    RequestTimingUpdate();
}

void Task::SetDuration(const date::TimeDuration& newDuration)
{
    NotifyChange();
    m_duration.SetValueDirect(newDuration);
    RequestTimingUpdate();
}

void Task::SetFinishTime(const date::Date& time)
{
    NotifyChange();
    m_finishTime.SetValueDirect(time);
    RequestTimingUpdate();
}

void Task::SetMaterial(Material* const& newMaterial)
{
    NotifyChange();
    m_material.SetValueDirect(newMaterial != nullptr ? newMaterial : GetProject().nullMaterial());
}

void Task::SetLocation(Location* const& newLocation)
{
    Location* target = newLocation != nullptr ? newLocation : GetProject().rootLocation();
    NotifyChange();
    if (location() != nullptr) {
        location()->RemoveTask(*this);
    }
    m_location.SetValueDirect(target);
    target->AddTask(*this);
}

void Task::SetIntervals(const Intervals& newIntervals)
{
    NotifyChange();
    m_intervals.SetValueDirect(newIntervals);
    RequestTimingUpdate();
}

void Task::ManageState(serialization::Memento& memento)
{
    Object::ManageState(memento);
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    Project* project = FindProject(this);
    if (project == nullptr) {
        return;
    }
    if (calendar() == nullptr) {
        m_calendar.SetValueImpl(project->nullCalendar());
    }
    if (material() == nullptr) {
        NotifyChange();
        m_material.SetValueDirect(project->nullMaterial());
    }
    if (location() == nullptr) {
        m_location.SetValueImpl(project->rootLocation());
    }
    if (location()->objects().count(this) == 0) {
        location()->AddTask(*this);
    }
}

void Task::CheckObject() const
{
    Object::CheckObject();
    HL_ASSERT(calendar());
    HL_ASSERT(material());
    HL_ASSERT(location());
    HL_ASSERT(location()->objects().count(const_cast<Task*>(this)) != 0);
}

} // namespace hl::domain
