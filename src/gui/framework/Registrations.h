#pragma once

namespace hl::gui {

// Registers every persisted class with the object factory, through each
// layer's registration function. First thing the program does after the
// crash handler; later calls do nothing.
void RegisterClasses();

} // namespace hl::gui
