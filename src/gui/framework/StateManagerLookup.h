#pragma once

#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

namespace hl::gui {

// The first object of the class that the manager holds, in its own order;
// null when it holds none.
template <class T>
T* FindFirstObject(const serialization::StateManager& manager)
{
    for (const auto& entry : manager.GetObjectManager().GetObjects()) {
        if (auto* object = dynamic_cast<T*>(entry.second)) {
            return object;
        }
    }
    return nullptr;
}

} // namespace hl::gui
