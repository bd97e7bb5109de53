#pragma once

// Properties chosen among the open project's objects or names: the choices
// as multi-option items and back, and the option texts computed from the
// project or the unit table. The "to" functions take the owner (may be null)
// and the value and give the options with nothing chosen for a value of
// another type; the "from" functions write the owner's property as a whole
// inside the caller's transaction and skip choices whose object is gone.

#include "gui/framework/ValueTypes.h"

#include <any>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {
class StateObject;
} // namespace hl::serialization

namespace hl::gui {

// Road class names of the haul resource's exceptions.
MultiOptionItem ExceptionsToMultiOption(const serialization::StateObject* owner, const std::any& value);
void ExceptionsFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item);
// Materials with "Name: rate unit/h".
MultiOptionItem ProductionRatesToMultiOption(const serialization::StateObject* owner, const std::any& value);
void ProductionRatesFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item);
// Resources with "Name: units"; a resource is never offered the resources
// that would make a cycle.
MultiOptionItem ResourceUnitsToMultiOption(const serialization::StateObject* owner, const std::any& value);
void ResourceUnitsFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item);
MultiOptionItem HaulResourcesToMultiOption(const serialization::StateObject* owner, const std::any& value);
void HaulResourcesFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item);

// The open project's road class names numbered 0, 1, 2 ...
OptionMap RoadClassOptionTexts(const serialization::StateObject* owner, const std::any& value);
// The unit names of the dimension (0 length, 1 area, 2 volume, 3 mass, -1
// all) in byte order, numbered 0, 1, 2 ...
OptionMap MakeUnitOptionTexts(int dimension);
// The entries sorted by the predicate on their texts.
std::vector<std::pair<std::string, int>> ToSortedPairs(const std::unordered_map<std::string, int>& map,
    const std::function<bool(const std::string&, const std::string&)>& less);

} // namespace hl::gui
