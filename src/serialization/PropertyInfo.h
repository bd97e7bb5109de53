#pragma once

// Descriptions of the property paths of a class, served by the class's
// prototype in the object factory (and, for dynamic properties, by the live
// objects of a document).

#include <boost/uuid/uuid.hpp>

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace hl::serialization {

class StateManager;

struct PropertyInfo {
    // The path, dotted for properties of referenced classes.
    std::string name;
    const std::type_info* type = nullptr;
    // Nil unless the property holds an object pointer.
    boost::uuids::uuid classId {};
    bool isEnum = false;
    bool isReadOnly = false;
};

// The property at that path of the class; nothing for unknown classes and
// paths. With a manager, dynamic properties of its objects of that class count.
std::optional<PropertyInfo> GetPropertyInfo(
    const boost::uuids::uuid& classId, const std::string& path, const StateManager* manager);

// The class's properties, and down to depth - 1 further levels those of the
// classes its pointer properties refer to, sorted by name without repeats.
std::vector<PropertyInfo> GetPropertyInfos(const boost::uuids::uuid& classId, const StateManager* manager, int depth);

} // namespace hl::serialization
