#pragma once

// Dependencies between tasks that follow from the precedence of their
// materials: a task of a material waits for each task of a predecessor
// material working on the same location over an overlapping station range.
// Computed on demand and never stored.

#include "date/TimeDuration.h"

#include <vector>

namespace hl::domain {

class Project;
class Task;

struct MaterialDependency {
    const Task* predecessor = nullptr;
    const Task* successor = nullptr;
    date::TimeDuration delay;
};

// The pairs of the project, the successor materials in precedence order.
std::vector<MaterialDependency> GetMaterialDependencies(const Project& project);

} // namespace hl::domain
