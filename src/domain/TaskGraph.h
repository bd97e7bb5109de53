#pragma once

// Whether a dependency can join the task graph of the project.
//
// Stand-in: until the task graph lands, a reachability check over the hard
// dependencies with min set and the task tree.

namespace hl::domain {

class Project;
class Task;

// False for the same task at both ends, and when a link from the
// predecessor to the successor would close a loop of hard dependencies.
bool CanAddDependency(const Project& project, const Task& predecessor, const Task& successor);

} // namespace hl::domain
