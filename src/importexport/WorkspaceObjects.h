#pragma once

// Objects of an import workspace found or created by object id, or by a name
// from which the id is derived, so that every mention of one name within one
// workspace yields one object. Name-derived ids hash the class name and the
// name in the project's id namespace, which every project object draws anew:
// they are stable only while that project object lives.

#include "date/TimeDuration.h"
#include "domain/Dependency.h"

#include <boost/uuid/uuid.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace hl::domain {
class Intersection;
class Location;
class Material;
class Project;
class Task;
} // namespace hl::domain

namespace hl::presentation {
class Image;
class ViewSettings;
} // namespace hl::presentation

namespace hl::importexport {

// The id a name stands for in the project: the SHA-1 name-based uuid of the
// class name followed directly by the name.
boost::uuids::uuid MakeNameId(const domain::Project& project, const char* className, const std::string& name);

// The object of that id when it exists and is of the class; otherwise a new
// one that takes the id (an id held by an object of another class fails
// "object cannot have duplicate uuid").
domain::Location& FindOrCreateLocationById(domain::Project& project, const boost::uuids::uuid& id);
domain::Material& FindOrCreateMaterialById(domain::Project& project, const boost::uuids::uuid& id);
// A new task has no quantity; an existing one keeps its parent, material and
// location.
domain::Task& FindOrCreateTaskById(domain::Project& project, const boost::uuids::uuid& id, domain::Task& parent,
    domain::Material* material, domain::Location* location);

// As above under the name-derived id; the object's name is then set to the
// name, also when it existed.
domain::Location& FindOrCreateLocationByName(domain::Project& project, const std::string& name);
domain::Material& FindOrCreateMaterialByName(domain::Project& project, const std::string& name);
domain::Task& FindOrCreateTaskByName(domain::Project& project, const std::string& name, domain::Task& parent,
    domain::Material* material, domain::Location* location);
// A new image holds the bytes under the parent; an existing one keeps its own.
presentation::Image& FindOrCreateImageByName(domain::Project& project, const std::string& name,
    const std::uint8_t* bytes, std::size_t size, presentation::ViewSettings& parent);

// A hard dependency with these values.
domain::Dependency& CreateImportDependency(domain::Task& predecessor, domain::Task& successor,
    domain::DependencyType type, const date::TimeDuration& delay, bool min);
// A two-way intersection of length 0.
domain::Intersection& CreateImportIntersection(
    domain::Location& from, double stationFrom, domain::Location& to, double stationTo);
// The intersection under the name-derived id of the name; null when there is
// none.
domain::Intersection* FindIntersectionByName(domain::Project& project, const std::string& name);
// A new two-way intersection of length 0 under the name-derived id of the
// name, named so.
domain::Intersection& CreateIntersectionByName(domain::Project& project, const std::string& name,
    domain::Location& from, double stationFrom, domain::Location& to, double stationTo);

} // namespace hl::importexport
