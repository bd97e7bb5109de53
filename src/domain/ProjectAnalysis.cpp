#include "domain/ProjectAnalysis.h"

#include "domain/Haul.h"
#include "domain/HaulChecker.h"
#include "domain/HaulProblem.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UsedObjects.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Numeric.h"

#include <boost/functional/hash.hpp>

#include <limits>
#include <tuple>
#include <unordered_set>

namespace hl::domain {

namespace {

using HaulFilter = std::unordered_set<std::tuple<const Task*, const Task*, int>, boost::hash<std::tuple<const Task*, const Task*, int>>>;

constexpr int kFirstHaulProblem = 1;
constexpr int kLastHaulProblem = 15;

void AddHaulMessages(
    const Task& task, std::vector<Message>& messages, const HaulProblemFinder& haulProblems, HaulFilter& filter)
{
    if (!haulProblems) {
        return;
    }
    for (const Haul* haul : task.incomingHauls()) {
        for (const int problem : haulProblems(*haul)) {
            if (problem < kFirstHaulProblem || problem > kLastHaulProblem) {
                continue;
            }
            const int code = GetHaulProblemMessageCode(static_cast<HaulProblem>(problem));
            if (filter.emplace(haul->source(), haul->destination(), code).second) {
                messages.emplace_back(*haul, static_cast<Code>(code));
            }
        }
    }
}

void AddResourceUnitMessages(const std::vector<Task*>& tasks, std::vector<Message>& messages)
{
    for (const Task* task : tasks) {
        for (const auto& [resource, units] : task->resourceUnits()) {
            const double limit = resource->maxUnits() ? static_cast<double>(*resource->maxUnits())
                                                      : static_cast<double>(std::numeric_limits<std::int32_t>::max());
            // Units that are not a number are above any limit.
            if (!(limit >= units)) {
                messages.emplace_back(*task, Code::WARNING_RESOURCE_CONSTRAINT_BROKEN_IN_SINGLE_TASK);
            }
        }
    }
}

void AddUnusedObjectMessages(const Project& project, std::vector<Message>& messages)
{
    const UsedObjectSet used = MakeUsedObjectSet(project);
    for (const auto& [id, stateObject] : project.GetStateManager().GetObjectManager().GetObjects()) {
        if (!stateObject->IsKindOf(Object::ClassId())) {
            continue;
        }
        const auto* object = static_cast<const Object*>(stateObject);
        if (!object->IsInvisible() && !IsUsedObject(*object, used)) {
            messages.emplace_back(*object, Code::INFO_OBJECT_UNUSED);
        }
    }
}

void AddLocationMessages(const Project& project, std::vector<Message>& messages)
{
    const std::vector<Location*> locations = project.GetLocations(false);
    for (const Location* location : locations) {
        if (location->centerline().empty() && location->polygon().empty()) {
            messages.emplace_back(*location, Code::INFO_LOCATION_HAS_NO_COORDINATES);
        }
    }
    if (locations.size() < 2) {
        return;
    }
    for (const Location* location : locations) {
        if (location->GetIntersections(true, true).empty()) {
            messages.emplace_back(project, Code::INFO_LOCATION_UNREACHABLE);
            return;
        }
    }
}

void AddMaterialMessages(const Project& project, std::vector<Message>& messages)
{
    for (const Material* material : project.GetMaterials()) {
        if (!material->sources().empty() && !material->destinations().empty()) {
            messages.emplace_back(*material, Code::WARNING_MATERIAL_BOTH_SOURCE_AND_DESTINATION);
        }
        if (material->massUsage() != MassUsage::Facility) {
            continue;
        }
        for (const auto& [source, value] : material->sources()) {
            const double coefficient = material->GetRefiningCoeff(*source, *source);
            if (!utils::AreEqual(coefficient, 1.0) && coefficient > 1.0) {
                messages.emplace_back(*material, Code::WARNING_STOCKPILING_COEFF_IS_GREATER_THAN_1);
            }
        }
    }
}

void AddIntersectionMessages(const Project& project, std::vector<Message>& messages)
{
    for (const Intersection* intersection : project.GetIntersections()) {
        if (utils::AreEqual(intersection->length(), 0.0)) {
            messages.emplace_back(*intersection, Code::WARNING_INTERSECTION_HAS_ZERO_LENGTH);
        }
    }
}

} // namespace

std::vector<Message> AnalyzeProject(const Project& project)
{
    std::vector<Message> messages;
    AddProjectMessages(project, messages);
    return messages;
}

void AddProjectMessages(const Project& project, std::vector<Message>& messages)
{
    HaulChecker checker(project);
    AddProjectMessages(project, messages, [&checker](const Haul& haul) { return checker.GetProblemCodes(haul); });
}

void AddProjectMessages(const Project& project, std::vector<Message>& messages, const HaulProblemFinder& haulProblems)
{
    const std::vector<Task*> tasks = project.GetTasks(true);
    HaulFilter filter;
    for (const Task* task : tasks) {
        task->AddMessages(messages);
        if (task->GetHaulsDroppedAtOpen() > 0) {
            messages.emplace_back(*task, Code::WARNING_HAUL_WITHOUT_ROUTE_REMOVED);
        }
        AddHaulMessages(*task, messages, haulProblems, filter);
    }
    AddResourceUnitMessages(tasks, messages);
    AddUnusedObjectMessages(project, messages);
    AddLocationMessages(project, messages);
    AddMaterialMessages(project, messages);
    AddIntersectionMessages(project, messages);
}

} // namespace hl::domain
