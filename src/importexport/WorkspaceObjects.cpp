/*
 * Turns ids and names into objects of a project, so that an importer can mention one thing many
 * times and still get one object. The by-name functions derive an id with MakeNameId, hand it to
 * the shared lookup and write the name afterwards. Dependencies have no lookup and come out new on
 * each call. For named intersections the two steps are split: one function looks up, another
 * creates, and both must hash the same class name to meet.
 */
#include "importexport/WorkspaceObjects.h"

#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Image.h"
#include "presentation/ViewSettings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <boost/uuid/name_generator_sha1.hpp>

#include <functional>

namespace hl::importexport {
namespace {

// The object of that id when it is a T, else a new one from make that
// takes the id.
template <class T>
T& FindOrCreateWorkspaceObject(
    domain::Project& project, const boost::uuids::uuid& id, const std::function<T*()>& make)
{
    serialization::StateObject* found = project.GetStateManager().GetObjectManager().GetObject(id);
    // The kind check is what permits the cast below. An id held by an object of another class is
    // not returned but falls through to creation, where SetObjectId meets the taken id.
    if (found != nullptr && found->IsKindOf(T::ClassId())) {
        return static_cast<T&>(*found);
    }
    // make runs only after a failed lookup, so what its lambda captured (parent, material,
    // location, image bytes) has no effect on an object that already exists.
    T* created = make();
    created->SetObjectId(id);
    return *created;
}

} // namespace

boost::uuids::uuid MakeNameId(const domain::Project& project, const char* className, const std::string& name)
{
    // With the class name in front, a location and a material both called "A" hash
    // "hl::domain::LocationA" and "hl::domain::MaterialA" and so get different ids. Changing the
    // class name at one call site parts it from the others that look up the same objects.
    boost::uuids::name_generator_sha1 generator(project.GetIdNamespace());
    return generator(std::string(className) + name);
}

domain::Location& FindOrCreateLocationById(domain::Project& project, const boost::uuids::uuid& id)
{
    return FindOrCreateWorkspaceObject<domain::Location>(
        project, id, [&project] { return serialization::Create<domain::Location>(project); });
}

domain::Material& FindOrCreateMaterialById(domain::Project& project, const boost::uuids::uuid& id)
{
    return FindOrCreateWorkspaceObject<domain::Material>(
        project, id, [&project] { return serialization::Create<domain::Material>(&project); });
}

domain::Task& FindOrCreateTaskById(domain::Project& project, const boost::uuids::uuid& id, domain::Task& parent,
    domain::Material* material, domain::Location* location)
{
    return FindOrCreateWorkspaceObject<domain::Task>(project, id,
        [&] { return serialization::Create<domain::Task>(parent, material, location, domain::Task::Intervals()); });
}

domain::Location& FindOrCreateLocationByName(domain::Project& project, const std::string& name)
{
    domain::Location& location
        = FindOrCreateLocationById(project, MakeNameId(project, "hl::domain::Location", name));
    location.SetName(name);
    return location;
}

domain::Material& FindOrCreateMaterialByName(domain::Project& project, const std::string& name)
{
    domain::Material& material
        = FindOrCreateMaterialById(project, MakeNameId(project, "hl::domain::Material", name));
    material.SetName(name);
    return material;
}

domain::Task& FindOrCreateTaskByName(domain::Project& project, const std::string& name, domain::Task& parent,
    domain::Material* material, domain::Location* location)
{
    domain::Task& task
        = FindOrCreateTaskById(project, MakeNameId(project, "hl::domain::Task", name), parent, material, location);
    task.SetName(name);
    return task;
}

presentation::Image& FindOrCreateImageByName(domain::Project& project, const std::string& name,
    const std::uint8_t* bytes, std::size_t size, presentation::ViewSettings& parent)
{
    // Images have no by-id function, so the template is called directly here.
    presentation::Image& image = FindOrCreateWorkspaceObject<presentation::Image>(project,
        MakeNameId(project, "hl::presentation::Image", name),
        [&] { return serialization::Create<presentation::Image>(bytes, size, parent); });
    image.SetName(name);
    return image;
}

domain::Dependency& CreateImportDependency(domain::Task& predecessor, domain::Task& successor,
    domain::DependencyType type, const date::TimeDuration& delay, bool min)
{
    return *serialization::Create<domain::Dependency>(predecessor, successor, type, delay, min, true);
}

domain::Intersection& CreateImportIntersection(
    domain::Location& from, double stationFrom, domain::Location& to, double stationTo)
{
    return *serialization::Create<domain::Intersection>(from, stationFrom, to, stationTo, 0.0, true);
}

domain::Intersection* FindIntersectionByName(domain::Project& project, const std::string& name)
{
    serialization::StateObject* found = project.GetStateManager().GetObjectManager().GetObject(
        MakeNameId(project, "hl::domain::Intersection", name));
    // An object of another class under this id counts as none.
    return found != nullptr && found->IsKindOf(domain::Intersection::ClassId()) ? static_cast<domain::Intersection*>(found)
                                                                                 : nullptr;
}

domain::Intersection& CreateIntersectionByName(domain::Project& project, const std::string& name,
    domain::Location& from, double stationFrom, domain::Location& to, double stationTo)
{
    // No lookup happens first: a name that may come twice has to go through FindIntersectionByName
    // before, since a second object cannot take the same id.
    domain::Intersection& intersection = CreateImportIntersection(from, stationFrom, to, stationTo);
    intersection.SetObjectId(MakeNameId(project, "hl::domain::Intersection", name));
    intersection.SetName(name);
    return intersection;
}

} // namespace hl::importexport
