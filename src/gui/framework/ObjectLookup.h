#pragma once

#include <boost/uuid/uuid.hpp>

namespace hl::domain {
class Object;
class Project;
} // namespace hl::domain

namespace hl::gui {

// The domain object with the id in the project (null: the open project);
// null when there is none or no project.
domain::Object* FindObject(const boost::uuids::uuid& objectId, const domain::Project* project = nullptr);

} // namespace hl::gui
