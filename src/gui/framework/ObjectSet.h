#pragma once

#include <QMetaType>

#include <unordered_set>

namespace hl::domain {
class Object;
}

namespace hl::gui {

// An unordered set of domain objects: a view's selection and copied objects.
// Where the first object of a set is meant, it is the first one that
// iterating the set yields.
using ObjectSet = std::unordered_set<domain::Object*>;

} // namespace hl::gui

Q_DECLARE_METATYPE(hl::gui::ObjectSet)
