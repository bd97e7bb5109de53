#pragma once

namespace hl::domain {

// Registers every persisted class of the domain with the object factory.
// The program calls it once at start-up; later calls do nothing.
void RegisterDomainClasses();

} // namespace hl::domain
