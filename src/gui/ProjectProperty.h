#pragma once

// Reading a presentation setting that the project keeps as a property of
// its own, with the registered default.

#include "domain/Project.h"
#include "serialization/Property.h"

#include <any>
#include <string>

namespace hl::gui {

// The property's int value; the default when the project or the property is
// missing. A value of another type raises std::bad_any_cast (a damaged project).
inline int ReadProjectIntSetting(const domain::Project* project, const std::string& name, int defaultValue)
{
    if (project == nullptr) {
        return defaultValue;
    }
    const serialization::Property* property = project->GetProperty(name);
    if (property == nullptr) {
        return defaultValue;
    }
    const std::any value = property->GetValue();
    if (!value.has_value()) {
        return defaultValue;
    }
    return std::any_cast<int>(value);
}

} // namespace hl::gui
