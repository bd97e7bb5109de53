#pragma once

// The maximum haul distances that may limit a haul: set on its source task,
// on its destination task, on the project or on a material. Only the
// smallest limit that is set counts.

#include "utils/EnumNames.h"

#include <array>

namespace hl::domain {

class Material;
class Project;
class Task;

// Which limit a haul distance breaks; NONE when it breaks none.
enum class HaulDistanceLimit : int {
    NONE = 0,
    SOURCE_TASK = 1,
    DESTINATION_TASK = 2,
    PROJECT = 3,
    MATERIAL = 4,
};

constexpr auto EnumNames(HaulDistanceLimit)
{
    using enum HaulDistanceLimit;
    return std::to_array<utils::EnumName<HaulDistanceLimit>>({{NONE, "NONE"}, {SOURCE_TASK, "SOURCE_TASK"},
        {DESTINATION_TASK, "DESTINATION_TASK"}, {PROJECT, "PROJECT"}, {MATERIAL, "MATERIAL"}});
}

// Compares the distance with the smallest of the limits of the source task,
// the destination task, the project, the given material and the destination
// task's material, with the usual tolerance. Among equal limits the material
// wins over the project, the project over the destination task and that over
// the source task. Null tasks and a null material set no limit.
HaulDistanceLimit CheckHaulDistance(
    double distance, const Project& project, const Task* source, const Task* destination, const Material* material);

} // namespace hl::domain
