/*
 * Collects the used objects of a project in one set, starting from what its tasks refer to and
 * widening from there. Task materials lead to cut materials, and task locations lead to all
 * locations connected by intersections. Intersections and usage breaks are judged last, because
 * they count as used through their locations. IsUsedObject then reads the set, treating classes
 * outside the judged ones as used.
 */
#include "domain/UsedObjects.h"

#include "domain/Calendar.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsageBreak.h"
#include "utils/Exception.h"

#include <unordered_map>
#include <vector>

namespace hl::domain {

namespace {

// Has to agree with what MakeUsedObjectSet inserts: a class listed here but never inserted there
// would have all its objects reported as unused.
bool IsJudgedClass(const Object& object)
{
    return object.IsKindOf(Calendar::ClassId()) || object.IsKindOf(Location::ClassId())
        || object.IsKindOf(Material::ClassId()) || object.IsKindOf(Resource::ClassId())
        || object.IsKindOf(Intersection::ClassId()) || object.IsKindOf(UsageBreak::ClassId());
}

// A cut material needs both a used destination and a refining source whose two members are both
// used. With a used destination but only one member of each pair in use, it stays out.
void AddUsedCutMaterials(const Project& project, UsedObjectSet& used)
{
    for (const Object* child : project.children()) {
        if (!child->IsKindOf(Material::ClassId())) {
            continue;
        }
        const auto* material = static_cast<const Material*>(child);
        if (material->massUsage() != MassUsage::Cut || used.count(material) != 0) {
            continue;
        }
        bool destinationUsed = false;
        for (const auto& [destination, coefficient] : material->destinations()) {
            if (used.count(destination) != 0) {
                destinationUsed = true;
                break;
            }
        }
        bool refiningUsed = false;
        for (const auto& [pair, coefficient] : material->refiningSources()) {
            if (used.count(pair.first) != 0 && used.count(pair.second) != 0) {
                refiningUsed = true;
                break;
            }
        }
        if (destinationUsed && refiningUsed) {
            used.insert(material);
        }
    }
}

// Depth-first walk over intersections taken as two-way links. Each location on the stack must
// already be in the set. With links A-B and B-C and a task at A, popping A adds B, and popping B
// adds C.
void AddReachableLocations(
    const std::vector<Intersection*>& intersections, std::vector<const Location*>& stack, UsedObjectSet& used)
{
    std::unordered_map<const Location*, std::vector<const Location*>> neighbours;
    for (const Intersection* intersection : intersections) {
        const Location* from = intersection->locationFrom();
        const Location* to = intersection->locationTo();
        // An intersection of a location with itself leads nowhere new, and one with both ends null
        // is dropped here too.
        if (from != to) {
            neighbours[from].push_back(to);
            neighbours[to].push_back(from);
        }
    }
    while (!stack.empty()) {
        const Location* location = stack.back();
        stack.pop_back();
        HL_ASSERT(used.find(location) != used.end());
        const auto it = neighbours.find(location);
        if (it == neighbours.end()) {
            continue;
        }
        for (const Location* neighbour : it->second) {
            // Only a newly inserted location is pushed, which ends the walk on cycles. The null
            // test keeps null out of the set when an intersection lacks one end.
            if (neighbour != nullptr && used.insert(neighbour).second) {
                stack.push_back(neighbour);
            }
        }
    }
}

} // namespace

UsedObjectSet MakeUsedObjectSet(const Project& project)
{
    UsedObjectSet used;
    const std::vector<Task*> tasks = project.GetTasks(true);
    std::vector<const Location*> stack;
    for (const Task* task : tasks) {
        if (const Material* material = task->material()) {
            used.insert(material);
        }
        if (const Location* location = task->location()) {
            used.insert(location);
            // Pushed once per task, so a location may be on the stack twice; the second visit
            // finds its neighbours already inserted and adds nothing.
            stack.push_back(location);
        }
    }
    // Runs after the loop above because it judges cut materials by what is already in the set.
    AddUsedCutMaterials(project, used);
    const std::vector<Intersection*> intersections = project.GetIntersections();
    AddReachableLocations(intersections, stack, used);
    for (const Task* task : tasks) {
        if (const Calendar* calendar = task->calendar()) {
            used.insert(calendar);
        }
        for (const auto& [resource, units] : task->resourceUnits()) {
            used.insert(resource);
        }
    }
    for (const Intersection* intersection : intersections) {
        // Testing one end is enough: the walk goes both ways, so two linked locations are either
        // both used or both unused.
        if (used.count(intersection->locationFrom()) != 0) {
            used.insert(intersection);
        }
    }
    for (const UsageBreak* usageBreak : project.GetUsageBreaks()) {
        if (used.count(usageBreak->location()) != 0) {
            used.insert(usageBreak);
        }
    }
    return used;
}

bool IsUsedObject(const Object& object, const UsedObjectSet& usedObjects)
{
    return !IsJudgedClass(object) || usedObjects.count(&object) != 0;
}

} // namespace hl::domain
