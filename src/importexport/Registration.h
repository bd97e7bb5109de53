#pragma once

namespace hl::importexport {

// Registers every persisted class of the import and export layer with the
// object factory. The program calls it once at start-up, after the
// presentation's registration; later calls do nothing.
void RegisterImportExportClasses();

} // namespace hl::importexport
