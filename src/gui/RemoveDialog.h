#pragma once

#include "gui/ObjectSet.h"

class QWidget;

namespace hl::gui {

// Removes objects from the project in one undo step "Remove"; asks first when
// any of them has children or objects that depend on it.
class RemoveDialog {
public:
    // Whether the objects were removed.
    static bool Remove(const ObjectSet& objects, QWidget* parent);
    // The objects without those that go with an ancestor in the set.
    static ObjectSet GetTopmost(const ObjectSet& objects);
    static bool HasChildrenOrDependents(const ObjectSet& objects);
};

} // namespace hl::gui
