/*
 * Decides whether a haul between two tasks is possible and turns each obstacle into a problem code
 * with a text. Check asks the router for a distance and hands it to the long form of GetProblems,
 * which runs the checks. An existing haul takes the same path with its stored distance, so it
 * needs no router. Both helpers are built on first use and then shared by later calls. The tasks
 * passed in must have materials, because these are dereferenced.
 */
#include "domain/HaulChecker.h"

#include "domain/ExternalHaulChecker.h"
#include "domain/Haul.h"
#include "domain/HaulDistanceLimit.h"
#include "domain/Project.h"
#include "domain/Router.h"
#include "domain/Task.h"
#include "utils/Exception.h"

namespace hl::domain {

namespace {

// The material whose distance limit applies when none is given: a cut
// source's own material.
const Material* GetCutMaterial(const Task& source)
{
    const Material* material = source.material();
    // For another mass usage the null means that no source material sets a limit; the
    // destination's material can still set one in CheckHaulDistance.
    return material->massUsage() == MassUsage::Cut ? material : nullptr;
}

} // namespace

std::string_view GetHaulProblemText(HaulProblem problem)
{
    switch (problem) {
    case HaulProblem::OK: return "OK";
    case HaulProblem::TASK_HAS_NO_AMOUNT: return "Task has no amount";
    case HaulProblem::TASK_IS_A_SUM_TASK: return "Task is a sum task";
    case HaulProblem::TASK_AMOUNT_IS_ZERO: return "Task amount is zero";
    case HaulProblem::TASK_HAS_NO_LOCATION: return "Task has no location";
    case HaulProblem::INVALID_MASS_USAGE: return "Invalid mass usage";
    case HaulProblem::INVALID_SUITABILITIES: return "Not suitable";
    case HaulProblem::PRIORITY: return "Blocked by task haul priority";
    case HaulProblem::TASK_HAS_NO_TIMING: return "Task has no timing";
    case HaulProblem::TASK_HAS_ZERO_DURATION: return "Task duration is zero";
    case HaulProblem::NO_ROUTE: return "No route";
    case HaulProblem::SOURCE_LIMIT_EXCEEDED: return "Distance exceeds source task maximum haul distance";
    case HaulProblem::DESTINATION_LIMIT_EXCEEDED: return "Distance exceeds destination task maximum haul distance";
    case HaulProblem::PROJECT_LIMIT_EXCEEDED: return "Distance exceeds project maximum haul distance";
    case HaulProblem::MATERIAL_LIMIT_EXCEEDED: return "Distance exceeds material maximum haul distance";
    case HaulProblem::MANUALLY_BLOCKED_HAUL: return "Haul has been manually blocked";
    }
    // Reached only by a value outside the enumeration, such as a stray number cast to it.
    return "";
}

HaulChecker::HaulChecker(const Project& project)
    : m_project(project)
{
}

// Defined here because the unique_ptr members need the complete types of the router and the
// closure numbering to delete them; the header only declares those classes.
HaulChecker::~HaulChecker()
{
    // The closure numbering goes before the router.
    m_externalHaulChecker.reset();
    m_router.reset();
}

void HaulChecker::EnsureRouter()
{
    if (!m_router) {
        m_router = std::make_unique<Router>(m_project, false);
    }
    EnsureClosures();
}

// Separate from EnsureRouter, so judging a distance that is already known does not build a router.
void HaulChecker::EnsureClosures()
{
    if (!m_externalHaulChecker) {
        m_externalHaulChecker = std::make_unique<ExternalHaulChecker>(*m_project.rootTask());
    }
}

std::vector<HaulProblem> HaulChecker::GetProblems(const Task& source, const Task& destination,
    const Material* material, bool checkExceptions, const std::optional<double>& distance, bool checkDistance)
{
    // Judges a distance given; only the closure numbering is needed.
    EnsureClosures();
    // No check ends the search, and their order matters because Check reports the front entry. If
    // neither task has a location, TASK_HAS_NO_LOCATION is entered twice, for the source first.
    std::vector<HaulProblem> problems;
    if (const HaulProblem problem = source.GetHaulProblem(false); problem != HaulProblem::OK) {
        problems.push_back(problem);
    }
    if (const HaulProblem problem = destination.GetHaulProblem(false); problem != HaulProblem::OK) {
        problems.push_back(problem);
    }
    const Material& sourceMaterial = *source.material();
    const Material& destinationMaterial = *destination.material();
    if (!sourceMaterial.IsSource() || !destinationMaterial.IsDestination()) {
        problems.push_back(HaulProblem::INVALID_MASS_USAGE);
    }
    if (!sourceMaterial.CanBeHauledTo(destinationMaterial, true)) {
        problems.push_back(HaulProblem::INVALID_SUITABILITIES);
    }
    if (m_externalHaulChecker->IsHaulExternalBetween(source, destination)) {
        problems.push_back(HaulProblem::PRIORITY);
    }
    const Material* limitMaterial = material ? material : GetCutMaterial(source);
    if (checkDistance) {
        if (distance) {
            // At most one limit is reported, the smallest. With 500 on the source task, 800 on the
            // project and a distance of 1000, only SOURCE_LIMIT_EXCEEDED is added although both
            // are exceeded.
            switch (CheckHaulDistance(*distance, m_project, &source, &destination, limitMaterial)) {
            case HaulDistanceLimit::NONE: break;
            case HaulDistanceLimit::SOURCE_TASK: problems.push_back(HaulProblem::SOURCE_LIMIT_EXCEEDED); break;
            case HaulDistanceLimit::DESTINATION_TASK:
                problems.push_back(HaulProblem::DESTINATION_LIMIT_EXCEEDED);
                break;
            case HaulDistanceLimit::PROJECT: problems.push_back(HaulProblem::PROJECT_LIMIT_EXCEEDED); break;
            case HaulDistanceLimit::MATERIAL: problems.push_back(HaulProblem::MATERIAL_LIMIT_EXCEEDED); break;
            }
        } else {
            problems.push_back(HaulProblem::NO_ROUTE);
        }
    }
    if (checkExceptions && !source.CanHaulWith(destination)) {
        problems.push_back(HaulProblem::MANUALLY_BLOCKED_HAUL);
    }
    return problems;
}

HaulChecker::Result HaulChecker::Check(const Task& source, const Task& destination, const Material* material)
{
    EnsureRouter();
    // The same fallback as in GetProblems, so the route and the distance limit are judged for one
    // material.
    const Material* routeMaterial = material ? material : GetCutMaterial(source);
    Result result;
    if (const auto route = m_router->GetRouteBetween(source, destination, routeMaterial, true)) {
        result.distance = route->first;
    }
    // Without a route the distance is still empty and gives NO_ROUTE. That comes after the task,
    // material and priority problems, so one of those is reported in its place when both apply.
    const auto problems = GetProblems(source, destination, material, false, result.distance, true);
    if (!problems.empty()) {
        result.problem = problems.front();
    }
    return result;
}

std::vector<HaulProblem> HaulChecker::GetProblems(const Haul& haul)
{
    HL_ASSERT(haul.source() && haul.destination());
    // The material stored in the haul sets the limit here, and manual blocks are asked, unlike in
    // Check.
    return GetProblems(*haul.source(), *haul.destination(), haul.sourceMaterial(), true, haul.distance(), true);
}

std::vector<int> HaulChecker::GetProblemCodes(const Haul& haul)
{
    std::vector<int> codes;
    for (const HaulProblem problem : GetProblems(haul)) {
        codes.push_back(static_cast<int>(problem));
    }
    return codes;
}

} // namespace hl::domain
