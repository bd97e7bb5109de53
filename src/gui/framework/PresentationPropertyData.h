#pragma once

// A display setting that a class offers without having it as a field: its
// description and the value an object reads while it carries none.

#include "serialization/PropertyInfo.h"

#include <any>

namespace hl::gui {

struct PresentationPropertyData {
    // Path: the name; type: the registered value type; read-only.
    serialization::PropertyInfo info;
    // Holds exactly the registered value type.
    std::any defaultValue;
};

} // namespace hl::gui
