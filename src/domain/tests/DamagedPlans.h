#pragma once

// Hand edits of a saved plan that damage it the way a broken disk, a bad
// transfer or another program's mistake would, each with what opening it
// must give.

#include <string>
#include <vector>

namespace hl::serialization {
class StateObject;
}

namespace hl::domain::test {

// An object id that no object of the plans has.
inline const std::string UnknownObjectId = "0badf00d-dead-4bad-8bad-f00ddeadbeef";

// Points the one-line uuid field of the object in the saved plan at the id.
std::string PointReferenceField(
    const std::string& xml, const serialization::StateObject& object, const std::string& field, const std::string& id);

struct DamagedPlan {
    std::string name;
    std::string xml;
    // Empty when the open repairs the plan; otherwise a part of the error
    // message that refuses it.
    std::string error;
};

// The full plan of FullPlan.h as saved, undamaged.
std::string SaveFullPlan();

// The damaged variants of the full plan.
std::vector<DamagedPlan> MakeDamagedPlans();

} // namespace hl::domain::test
