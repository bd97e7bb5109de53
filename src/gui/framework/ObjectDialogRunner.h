#pragma once

// The one way the gui opens the object dialog for an object: modal over the
// parent, accepted by returning, cancelled by throwing
// hl::utils::UserCancelledException. The object dialog lies in the dialogs
// library above the views, which installs it as the runner
// (hl::gui::InstallDialogs); tests install runners of their own that answer
// without a modal loop.

#include <functional>

class QWidget;

namespace hl::domain {
class Object;
} // namespace hl::domain

namespace hl::gui {

using ObjectDialogRunner = std::function<void(domain::Object& object, QWidget* parent)>;

// Installs the runner (empty: none) and returns the one it replaces.
ObjectDialogRunner SetObjectDialogRunner(ObjectDialogRunner runner);

// Shows the object dialog for the object; throws
// hl::utils::UserCancelledException when the user cancels it. A runner must
// be installed.
void RunObjectDialog(domain::Object& object, QWidget* parent);

} // namespace hl::gui
