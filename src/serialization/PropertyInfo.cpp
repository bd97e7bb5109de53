/*
 * Describes the properties of a class from its prototype in the object factory and, when a manager
 * is given, from the live objects too, since dynamic properties belong to single objects. One
 * function resolves a single dotted path, the other lists all paths down to a given depth. Both
 * follow a reference through the class id in its PropertyInfo, where nil ends the path.
 */
#include "serialization/PropertyInfo.h"

#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/Property.h"
#include "serialization/StateManager.h"
#include "serialization/StateObject.h"

#include <algorithm>
#include <map>

namespace hl::serialization {

namespace {

PropertyInfo MakeInfo(const std::string& name, const Property& property)
{
    return PropertyInfo {name, &property.GetType(), property.GetClassId(), property.IsEnum(), property.IsReadOnly()};
}

// Appends without looking for duplicates, which GetPropertyInfos removes at the end. For a class
// whose property "a" refers to the class itself, depth 2 gives "a" and "a.a"; the next call has
// depth 0 and returns.
void Collect(const boost::uuids::uuid& classId, const std::string& prefix, const StateManager* manager, int depth,
    std::vector<PropertyInfo>& infos)
{
    // A negative depth lists nothing as well: counting down from it would
    // never end for a class that refers to itself.
    if (depth <= 0) {
        return;
    }
    const StateObject* prototype = ObjectFactory::GetInstance().GetPrototype(classId);
    if (prototype == nullptr) {
        return;
    }
    std::map<std::string, const Property*> staticProperties;
    for (const auto& [name, property] : prototype->GetProperties()) {
        if (!property->IsDynamic()) {
            staticProperties.emplace(name, property);
        }
    }
    for (const auto& [name, property] : staticProperties) {
        PropertyInfo info = MakeInfo(prefix + name, *property);
        // Taken out before info is moved into the list, and kept as a copy because the recursion
        // below grows that list.
        const boost::uuids::uuid referencedClassId = info.classId;
        infos.push_back(std::move(info));
        if (!referencedClassId.is_nil()) {
            Collect(referencedClassId, prefix + name + ".", manager, depth - 1, infos);
        }
    }
    if (manager != nullptr) {
        for (const auto& entry : manager->GetObjectManager().GetObjects()) {
            // Objects of exactly this class count. Several may carry the same dynamic name, so it
            // can be appended more than once; references held by dynamic properties are not
            // followed.
            if (entry.second->GetClassId() != classId) {
                continue;
            }
            for (const auto& [name, property] : entry.second->GetProperties()) {
                if (property->IsDynamic()) {
                    infos.push_back(MakeInfo(prefix + std::string(name), *property));
                }
            }
        }
    }
}

} // namespace

std::optional<PropertyInfo> GetPropertyInfo(
    const boost::uuids::uuid& classId, const std::string& path, const StateManager* manager)
{
    // Splits at the first dot: "a.b.c" resolves "a" here, then "b.c" against the class that "a"
    // refers to. A head that is unknown or refers to no registered class ends the search.
    const auto dot = path.find('.');
    if (dot != std::string::npos) {
        const auto head = GetPropertyInfo(classId, path.substr(0, dot), manager);
        if (head && !head->classId.is_nil()) {
            return GetPropertyInfo(head->classId, path.substr(dot + 1), manager);
        }
        return std::nullopt;
    }
    const StateObject* prototype = ObjectFactory::GetInstance().GetPrototype(classId);
    if (prototype == nullptr) {
        return std::nullopt;
    }
    const Property* property = prototype->GetProperty(path);
    // The prototype answers first; live objects are searched only for a name it lacks, and the
    // first one that has it speaks for the class.
    if (property == nullptr && manager != nullptr) {
        for (const auto& entry : manager->GetObjectManager().GetObjects()) {
            if (entry.second->GetClassId() == classId) {
                property = entry.second->GetProperty(path);
                if (property != nullptr) {
                    break;
                }
            }
        }
    }
    if (property == nullptr) {
        return std::nullopt;
    }
    // Carries the property's own name, without the path leading to it, unlike the entries of
    // GetPropertyInfos.
    return MakeInfo(property->GetName(), *property);
}

std::vector<PropertyInfo> GetPropertyInfos(const boost::uuids::uuid& classId, const StateManager* manager, int depth)
{
    std::vector<PropertyInfo> infos;
    Collect(classId, std::string(), manager, depth, infos);
    // Sorting brings equal names together, as std::unique needs. Being stable, it leaves the entry
    // collected first in front, and that one is kept: a prototype's static property wins over a
    // live object's dynamic one of the same name.
    std::stable_sort(
        infos.begin(), infos.end(), [](const PropertyInfo& a, const PropertyInfo& b) { return a.name < b.name; });
    infos.erase(std::unique(infos.begin(), infos.end(),
                    [](const PropertyInfo& a, const PropertyInfo& b) { return a.name == b.name; }),
        infos.end());
    return infos;
}

} // namespace hl::serialization
