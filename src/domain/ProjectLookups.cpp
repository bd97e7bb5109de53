// The project's lookups of tasks, dependencies, calendars, materials and
// baselines, and of the objects present in a selection.

#include "domain/Dependency.h"
#include "domain/Project.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

namespace hl::domain {

namespace {

// Compares the exact class id, whereas the location walk accepts derived classes too. A child of
// any other class is passed over with its subtree. A task is added before its children, so a
// parent always precedes its descendants.
void CollectTasks(const Task& parent, bool allLevels, std::vector<Task*>& result)
{
    for (Object* child : parent.children()) {
        if (child->GetClassId() == Task::ClassId()) {
            auto* task = static_cast<Task*>(child);
            result.push_back(task);
            if (allLevels) {
                CollectTasks(*task, true, result);
            }
        }
    }
}

// Looks at direct children of the project only and keeps their order. Derived classes are
// included, which also makes the static_cast valid.
template <class T>
std::vector<T*> GetChildrenOf(const Project& project)
{
    std::vector<T*> result;
    for (Object* child : project.children()) {
        if (child->IsKindOf(T::ClassId())) {
            result.push_back(static_cast<T*>(child));
        }
    }
    return result;
}

// Shared by both overloads of GetObjectsPresentIn, whose sets differ only in type. The result
// follows the order of the object manager, not that of the selection.
template <class Set>
std::vector<Object*> CollectPresent(const Project& project, const Set& objects, const boost::uuids::uuid& classId)
{
    std::vector<Object*> result;
    // An empty selection can match nothing, so the walk over all objects is spared.
    if (objects.empty()) {
        return result;
    }
    for (const auto& [id, stateObject] : project.GetStateManager().GetObjectManager().GetObjects()) {
        // The class id must match exactly; the kind test then ensures that the cast below is
        // valid.
        if (stateObject->GetClassId() != classId || !stateObject->IsKindOf(Object::ClassId())) {
            continue;
        }
        auto* object = static_cast<Object*>(stateObject);
        for (const Object* member : objects) {
            if (member->IsPresent(*object)) {
                result.push_back(object);
                // One match is enough. Without the break, an object that lies in two selected
                // objects would be listed twice.
                break;
            }
        }
    }
    return result;
}

} // namespace

std::vector<Task*> Project::GetTasks(bool allLevels) const
{
    std::vector<Task*> result;
    if (rootTask() != nullptr) {
        CollectTasks(*rootTask(), allLevels, result);
    }
    return result;
}

std::vector<Dependency*> Project::GetDependencies(bool hardOnly) const
{
    std::vector<Dependency*> result;
    // The root task is not in this list, so links stored as its predecessors would not be
    // returned.
    for (const Task* task : GetTasks(true)) {
        for (Dependency* dependency : task->predecessors()) {
            if (!hardOnly || dependency->hard()) {
                result.push_back(dependency);
            }
        }
    }
    return result;
}

std::vector<Material*> Project::GetMaterials() const
{
    return GetChildrenOf<Material>(*this);
}

std::vector<Calendar*> Project::GetCalendars() const
{
    return GetChildrenOf<Calendar>(*this);
}

std::vector<Baseline*> Project::GetBaselines() const
{
    return GetChildrenOf<Baseline>(*this);
}

// Compares exact class ids, so the id of a derived class leads to the project. For locations and
// tasks the result is null while the fixed objects are missing.
Object* Project::GetRootObject(const boost::uuids::uuid& classId) const
{
    if (classId == Location::ClassId()) {
        return rootLocation();
    }
    if (classId == Task::ClassId()) {
        return rootTask();
    }
    // The method is const but returns a mutable object like the other lookups, hence the cast.
    return const_cast<Project*>(this);
}

std::vector<Object*> Project::GetObjectsPresentIn(
    const std::unordered_set<Object*>& objects, const boost::uuids::uuid& classId) const
{
    return CollectPresent(*this, objects, classId);
}

std::vector<Object*> Project::GetObjectsPresentIn(
    const std::set<Object*, Object::Less>& objects, const boost::uuids::uuid& classId) const
{
    return CollectPresent(*this, objects, classId);
}

} // namespace hl::domain
