#pragma once

#include <string>

namespace hl::domain {

// Rewrites a property name, or each part of a '.'-separated property path,
// written by an older version into today's name ("total_u" becomes
// "quantity_u", "resourceTypes.map" becomes "resourceUnits.productionRates").
// Names without an old form stay as they are.
void UpdatePropertyName(std::string& name);

} // namespace hl::domain
