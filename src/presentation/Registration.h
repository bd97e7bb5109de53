#pragma once

namespace hl::presentation {

// Registers every persisted class of the presentation model with the object
// factory. The program calls it once at start-up, after the domain's
// registration; later calls do nothing.
void RegisterPresentationClasses();

} // namespace hl::presentation
