#pragma once

namespace hl::domain {
class Project;
}

namespace hl::gui {

// The project of the open document, or null when no document is open.
domain::Project* GetProject();

} // namespace hl::gui
