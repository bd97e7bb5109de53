#pragma once

// Which calendars, locations, materials, resources, intersections and usage
// breaks of a plan are in use. The analysis reports the others; the project
// explorer shows them apart.

#include <unordered_set>

namespace hl::domain {

class Object;
class Project;

using UsedObjectSet = std::unordered_set<const Object*>;

// Built anew on every call: the tasks' materials, locations, calendars and
// resources, cut materials whose destinations and refining sources are in
// use, every location reachable over intersections from a task's location,
// and the intersections and usage breaks of used locations.
UsedObjectSet MakeUsedObjectSet(const Project& project);

// True for every object of a class the set does not judge; else membership.
bool IsUsedObject(const Object& object, const UsedObjectSet& usedObjects);

} // namespace hl::domain
