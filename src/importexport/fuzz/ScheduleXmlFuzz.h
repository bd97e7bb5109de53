#pragma once

// The schedule interchange XML reader under fuzzing: what the fuzz target
// and the seed-corpus test both run on each input.

#include <memory>
#include <string>

namespace hl::domain {
class Project;
}
namespace hl::serialization {
class StateManager;
}

namespace hl::importexport::fuzz {

// The file name that inputs go by in the reader's errors.
inline constexpr const char* ScheduleFuzzFileName = "fuzz.xml";

// Opens the text as the document's open does: a new plan, one committed
// step, its objects checked. Throws what the reader throws.
std::unique_ptr<serialization::StateManager> OpenScheduleText(const std::string& text);

// The plan written as a schedule file.
std::string ExportScheduleText(const domain::Project& project);

// The calendars, the task outline and the links of a plan, as text that two
// plans read from the same schedule share.
std::string DescribeSchedulePlan(const domain::Project& project);

// The project of a state manager.
domain::Project& ScheduleProject(serialization::StateManager& manager);

// The property every input keeps: refused with an error that names the file,
// or opened into a plan whose export is well-formed and opens again with the
// same calendars, tasks and links. Throws std::logic_error on a finding.
void CheckScheduleInput(const std::string& input);

} // namespace hl::importexport::fuzz
