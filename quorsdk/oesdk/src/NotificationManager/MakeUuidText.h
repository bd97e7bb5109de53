#pragma once

#include <string>

namespace jov::cloud {

// A new random (version 4) uuid in its 36-character 8-4-4-4-12 form, lower
// case. Throws std::system_error when the system's random source fails.
std::u16string MakeUuidText();

} // namespace jov::cloud
