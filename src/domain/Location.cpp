#include "domain/Location.h"

#include "domain/Exception.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <cmath>

namespace hl::domain {

namespace {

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

Location::Location(const Location& other)
    : Object(other)
{
    m_centerline.SetValueDirect(other.centerline());
    m_width.SetValueDirect(other.width());
    m_roadClass.SetValueDirect(other.roadClass());
    m_haulDirection.SetValueDirect(other.haulDirection());
    UpdateStatus();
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

Location* Location::GetLocationParent() const
{
    Object* owner = parent();
    return owner != nullptr && owner->IsKindOf(ClassId()) ? static_cast<Location*>(owner) : nullptr;
}

void Location::SetLocationParent(Location* location)
{
    const bool wasSetting = m_settingParent;
    m_settingParent = true;
    try {
        Object* target = location;
        if (target == nullptr) {
            target = GetProject().rootLocation();
        }
        GetProperty("parent")->SetValue(std::any(target));
    } catch (...) {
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
    SetLocationParent(newParent != nullptr && newParent->IsKindOf(ClassId()) ? static_cast<Location*>(newParent)
                                                                              : nullptr);
}

void Location::SetWidth(const double& newWidth)
{
    if (std::isnan(newWidth)) {
        return;
    }
    NotifyChange();
    if (newWidth < 0) {
        HL_THROW(Exception(ExceptionCode::NEGATIVE));
    }
    m_width.SetValueDirect(newWidth);
}

void Location::AddTask(Task& task)
{
    NotifyChange();
    if (task.location() != this) {
        HL_THROW_MESSAGE("GetInternal(task.location) == this");
    }
    NotifyChange();
    const_cast<Objects&>(objects()).insert(&task);
    RestoreSubjects();
    UpdateStatus();
}

void Location::RemoveTask(Task& task)
{
    NotifyChange();
    if (task.location() != this) {
        HL_THROW_MESSAGE("GetInternal(task.location) == this");
    }
    NotifyChange();
    const_cast<Objects&>(objects()).erase(&task);
    RestoreSubjects();
    UpdateStatus();
}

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

std::optional<double> Location::GetStartStation() const
{
    return centerline().empty() ? std::nullopt : std::optional<double>(centerline().begin()->first);
}

std::optional<double> Location::GetEndStation() const
{
    return centerline().empty() ? std::nullopt : std::optional<double>(centerline().rbegin()->first);
}

void Location::UpdateStatus()
{
    if (IsDestroying()) {
        return;
    }
    const std::vector<Task*> tasks = GetTasks();
    NotifyChange();
    m_status.SetValueDirect(GetStatusFromTasks(TaskSet(tasks.begin(), tasks.end())));
}

void Location::CheckObject() const
{
    Object::CheckObject();
    const std::vector<Task*> tasks = GetTasks();
    for (const Task* task : tasks) {
        if (task->location() != this) {
            HL_THROW_MESSAGE("GetInternal(task->location) == this");
        }
    }
    HL_ASSERT(!(width() < 0.0));
    if (status() != GetStatusFromTasks(TaskSet(tasks.begin(), tasks.end()))) {
        HL_THROW_MESSAGE("status() == GetStatusFromTasks(utils::MakeNonConst<TaskSet>(GetTasks()))");
    }
}

} // namespace hl::domain
