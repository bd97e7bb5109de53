#pragma once

namespace hl::gui {

// Commands of the developer tab that fill the open project with random test
// data or repair it, each in one step. The random numbers come from the
// program's generator, so a seeded start repeats them. Without a project
// they fail as a transaction without a project does.

// That many random tasks with random timing, constraints, actuals and
// dependencies, under random tasks; the step "add tasks".
void AddTasks(int count);
// That many tasks under the root task with random quantities of a random
// (or new) material at a random location; the step "add quantities".
void AddQuantities(int count);
// Writes every material's sources and refining entries again, which
// restores the mirrored destinations; the step "Fix suitabilities".
void FixSuitabilities();

} // namespace hl::gui
