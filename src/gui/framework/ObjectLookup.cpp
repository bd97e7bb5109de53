/*
 * Looks up an object by its id through the project's state manager.
 */
#include "gui/framework/ObjectLookup.h"

#include "domain/Project.h"
#include "gui/framework/Accessors.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

namespace hl::gui {

domain::Object* FindObject(const boost::uuids::uuid& objectId, const domain::Project* project)
{
    if (project == nullptr) {
        project = GetProject();
        if (project == nullptr) {
            return nullptr;
        }
    }
    serialization::StateObject* object = project->GetStateManager().GetObjectManager().GetObject(objectId);
    // The cast gives null both for an unknown id and for a state object that is not a domain
    // object, so callers cannot tell the two apart.
    return dynamic_cast<domain::Object*>(object);
}

} // namespace hl::gui
