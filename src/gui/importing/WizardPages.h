#pragma once

class QWizard;

namespace hl::gui {

// Removes and deletes every page of the wizard now, for a wizard whose pages
// refer to members that go before the wizard's base does.
void DeleteWizardPages(QWizard& wizard);

} // namespace hl::gui
