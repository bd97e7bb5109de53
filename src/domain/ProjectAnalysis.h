#pragma once

// The project analysis: what is suspicious or incomplete in a plan, as
// messages about single objects. It only reads the plan.

#include "domain/Message.h"

#include <functional>
#include <vector>

namespace hl::domain {

class Haul;
class Project;

// The problems (1 to 15) that the haul checker finds with a planned haul;
// other values are ignored.
using HaulProblemFinder = std::function<std::vector<int>(const Haul&)>;

// A new list, filled by AddProjectMessages.
std::vector<Message> AnalyzeProject(const Project& project);
// Appends the findings in this order: each task's own checks followed by
// its incoming hauls' problems, resource units above a resource's maximum,
// unused objects, first-level locations without coordinates or connections,
// materials, intersections of zero length, then what keeps the plan from
// being scheduled (the last run's failure, tasks on loops of hard links).
void AddProjectMessages(const Project& project, std::vector<Message>& messages);
// The same with the haul problems taken from the finder; one message stands
// for all hauls between the same two tasks with the same problem.
void AddProjectMessages(const Project& project, std::vector<Message>& messages, const HaulProblemFinder& haulProblems);

} // namespace hl::domain
