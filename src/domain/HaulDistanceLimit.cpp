/*
 * Finds the smallest maximum distance that applies to a haul and tells whose it is if the haul is
 * longer. The limits that are set go into a map sorted by distance, so its first entry decides.
 */
#include "domain/HaulDistanceLimit.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "utils/Numeric.h"

#include <map>
#include <optional>

namespace hl::domain {

namespace {

void Enter(std::map<double, HaulDistanceLimit>& limits, const std::optional<double>& limit, HaulDistanceLimit code)
{
    if (limit) {
        // A later entry of an equal limit takes its place.
        limits[*limit] = code;
    }
}

} // namespace

HaulDistanceLimit CheckHaulDistance(
    double distance, const Project& project, const Task* source, const Task* destination, const Material* material)
{
    // The order of the entries below settles ties, since a later one replaces the code of an equal
    // limit. With 500 on both source task and project, a distance of 600 gives PROJECT.
    std::map<double, HaulDistanceLimit> limits;
    if (source != nullptr) {
        Enter(limits, source->maximumHaulDistance(), HaulDistanceLimit::SOURCE_TASK);
    }
    if (destination != nullptr) {
        Enter(limits, destination->maximumHaulDistance(), HaulDistanceLimit::DESTINATION_TASK);
    }
    Enter(limits, project.maximumHaulDistance(), HaulDistanceLimit::PROJECT);
    if (material != nullptr) {
        Enter(limits, material->maximumHaulDistance(), HaulDistanceLimit::MATERIAL);
    }
    if (destination != nullptr && destination->material() != nullptr) {
        Enter(limits, destination->material()->maximumHaulDistance(), HaulDistanceLimit::MATERIAL);
    }
    if (limits.empty()) {
        return HaulDistanceLimit::NONE;
    }
    const auto& [smallest, code] = *limits.begin();
    // The comparison is tolerant, so a distance equal to the limit passes.
    return utils::IsLessOrEqual(distance, smallest) ? HaulDistanceLimit::NONE : code;
}

} // namespace hl::domain
