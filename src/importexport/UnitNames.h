#pragma once

// The distance units of the exchange documents by code, with the names the
// project's length unit uses for them.

#include <string>

namespace hl::importexport {

// The unit's name for codes 0 to 26 ("m", "us-ft", "ft", ...); "N/A" otherwise.
std::string UnitName(int code);
// The first code whose name equals the name exactly; the default otherwise.
int UnitCode(const std::string& name, int defaultCode);

} // namespace hl::importexport
