#pragma once

// Stored int fields that give an object's place among the entries of a
// container of the object that lists it, as a child's number among its
// parent's children. The live objects keep such numbers up to date as the
// list changes without storing every later entry again, so a stored state
// may hold an older number: a file written takes the number from the list.
// A stored -1 (not numbered) is written as it is.

#include <string>
#include <vector>

namespace hl::serialization {

struct PositionField {
    std::string fieldId;
    std::string containerId;
};

// Registers the rule once, at start-up; registering it again changes nothing.
void RegisterPositionField(const std::string& fieldId, const std::string& containerId);
std::vector<PositionField> GetPositionFields();

} // namespace hl::serialization
