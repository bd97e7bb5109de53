/*
 * Builds the list of findings by passing one message vector through a chain of helpers, each of
 * which walks its part of the plan and appends to the end. The two-argument AddProjectMessages
 * wraps a haul checker as a finder and hands over to the three-argument one, which holds the order
 * of the steps. That one collects the task tree once and shares it, with a single duplicate filter
 * for haul messages, between its steps. Nothing already in the vector is cleared, so messages
 * added by a caller beforehand stay in front.
 */
#include "domain/ProjectAnalysis.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulChecker.h"
#include "domain/HaulProblem.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/TaskGraph.h"
#include "domain/UsedObjects.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "utils/Numeric.h"

#include <boost/functional/hash.hpp>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/strong_components.hpp>

#include <limits>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace hl::domain {

namespace {

using HaulFilter = std::unordered_set<std::tuple<const Task*, const Task*, int>, boost::hash<std::tuple<const Task*, const Task*, int>>>;

// Both bounds are inclusive. They guard the cast to HaulProblem, so a finder may return numbers
// outside the enum's range without harm.
constexpr int kFirstHaulProblem = 1;
constexpr int kLastHaulProblem = 15;

// The filter comes from the caller and must outlive the single task, since it is what suppresses
// repeats over the whole analysis.
void AddHaulMessages(
    const Task& task, std::vector<Message>& messages, const HaulProblemFinder& haulProblems, HaulFilter& filter)
{
    // An empty std::function throws when called. Without a finder the haul checks are skipped and
    // the other checks still run.
    if (!haulProblems) {
        return;
    }
    for (const Haul* haul : task.incomingHauls()) {
        for (const int problem : haulProblems(*haul)) {
            if (problem < kFirstHaulProblem || problem > kLastHaulProblem) {
                continue;
            }
            const int code = GetHaulProblemMessageCode(static_cast<HaulProblem>(problem));
            // emplace reports true only for a new key, so the message hangs on the first haul met.
            // Three hauls from A to B with one common problem give one message; a second problem
            // with another code adds one more. The key holds the message code, not the problem
            // number, so problems mapped to the same code also merge.
            if (filter.emplace(haul->source(), haul->destination(), code).second) {
                messages.emplace_back(*haul, static_cast<Code>(code));
            }
        }
    }
}

void AddResourceUnitMessages(const std::vector<Task*>& tasks, std::vector<Message>& messages)
{
    for (const Task* task : tasks) {
        // Each resource is judged by itself, so a task that exceeds two resources gets two
        // messages.
        for (const auto& [resource, units] : task->resourceUnits()) {
            // A resource without a maximum is compared with the largest 32-bit integer,
            // 2147483647. With a maximum of 3, units of 3.0 pass and 3.5 is reported.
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
    // Built once before the loop, since every object is looked up in the same set.
    const UsedObjectSet used = MakeUsedObjectSet(project);
    for (const auto& [id, stateObject] : project.GetStateManager().GetObjectManager().GetObjects()) {
        // The object manager holds state objects of any kind. This test has to come before the
        // static_cast below, which does no check of its own.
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
    // A lone location has nothing to be connected to, so the connection check starts at two.
    if (locations.size() < 2) {
        return;
    }
    // The first location without an intersection ends the check: the message names the project,
    // and one is enough however many are isolated. Having any intersection is sufficient here;
    // whether the whole network hangs together is not examined.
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
        // The coefficient check below concerns facility materials only; the source and destination
        // check above applies to every material.
        if (material->massUsage() != MassUsage::Facility) {
            continue;
        }
        for (const auto& [source, value] : material->sources()) {
            const double coefficient = material->GetRefiningCoeff(*source, *source);
            // The tolerant comparison comes first so that a coefficient which exceeds 1 only by
            // rounding is not reported. The message is added per source, so one material can
            // appear several times.
            if (!utils::AreEqual(coefficient, 1.0) && coefficient > 1.0) {
                messages.emplace_back(*material, Code::WARNING_STOCKPILING_COEFF_IS_GREATER_THAN_1);
            }
        }
    }
}

void AddIntersectionMessages(const Project& project, std::vector<Message>& messages)
{
    for (const Intersection* intersection : project.GetIntersections()) {
        // Compared with a tolerance, so a length that differs from zero only by rounding counts as
        // zero too.
        if (utils::AreEqual(intersection->length(), 0.0)) {
            messages.emplace_back(*intersection, Code::WARNING_INTERSECTION_HAS_ZERO_LENGTH);
        }
    }
}

// The leaf tasks on a loop of hard dependencies (also one through sum tasks),
// in tree order. The scheduler leaves out every leaf that waits for such a
// loop; of those, the ones on a loop form the strongly connected parts of
// the links between them.
std::vector<const Task*> FindTasksOnHardLoops(const Project& project)
{
    if (project.rootTask() == nullptr) {
        return {};
    }
    const TaskGraph graph(project);
    const std::vector<const Task*> order = graph.GetSchedulingOrder();
    // A set, because the loop below asks for every task of the graph whether the scheduling order
    // contains it.
    const std::unordered_set<const Task*> placed(order.begin(), order.end());
    std::vector<const Task*> waiting;
    std::unordered_map<const Task*, std::size_t> indexes;
    for (const Task* task : graph.GetTasks()) {
        // The root and sum tasks are left out because only leaves are reported; a sum task missing
        // from the order would otherwise look like a waiting one.
        if (task != project.rootTask() && !task->IsSumTask() && placed.count(task) == 0) {
            // The index is read before the push, so it equals the task's position in waiting. The
            // same number serves as its vertex in the link graph and as its slot in the component
            // list.
            indexes.emplace(task, waiting.size());
            waiting.push_back(task);
        }
    }
    if (waiting.empty()) {
        return {};
    }
    using LinkGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
    LinkGraph links(waiting.size());
    std::vector<bool> linkedToItself(waiting.size(), false);
    for (std::size_t from = 0; from < waiting.size(); ++from) {
        for (const Dependency* dependency : graph.GetSuccessorDependencies(waiting[from])) {
            for (const Task* origin : graph.GetTimingOrigins(dependency->successor())) {
                // Origins that were placed have no index and get no edge: a task the scheduler
                // could place is not on a loop.
                if (const auto found = indexes.find(origin); found != indexes.end()) {
                    boost::add_edge(from, found->second, links);
                    // A task linked to itself forms a component of size one, just like a task on
                    // no loop, so it has to be remembered separately.
                    linkedToItself[from] = linkedToItself[from] || found->second == from;
                }
            }
        }
    }
    std::vector<std::size_t> components(waiting.size());
    // Writes a component number from 0 to count - 1 for each vertex, which is why the sizes can be
    // kept in a plain vector.
    const std::size_t count = boost::strong_components(
        links, boost::make_iterator_property_map(components.begin(), boost::get(boost::vertex_index, links)));
    std::vector<std::size_t> sizes(count, 0);
    for (const std::size_t component : components) {
        ++sizes[component];
    }
    std::vector<const Task*> onLoops;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // With links A to B, B to A and B to C, the components are {A, B} and {C}. A and B are
        // reported; C merely waits for the loop and is not.
        if (sizes[components[i]] > 1 || linkedToItself[i]) {
            onLoops.push_back(waiting[i]);
        }
    }
    return onLoops;
}

// What keeps the plan from being scheduled: the failure of the last run and
// the tasks on loops of hard dependencies (which a file can hold, since
// links are only checked as they are made).
void AddSchedulingMessages(const Project& project, std::vector<Message>& messages)
{
    // The failure may concern no live task; the project then carries the message, so the failure
    // is never dropped.
    if (project.GetSchedulingFailure()) {
        if (const Task* task = project.GetSchedulingFailureTask()) {
            messages.emplace_back(*task, Code::ERROR_SCHEDULING_FAILED);
        } else {
            messages.emplace_back(project, Code::ERROR_SCHEDULING_FAILED);
        }
    }
    // Runs whether or not a failure is recorded, as the loops are found from the links themselves.
    for (const Task* task : FindTasksOnHardLoops(project)) {
        messages.emplace_back(*task, Code::ERROR_CIRCULAR_HARD_DEPENDENCY);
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
    // The lambda refers to the local checker, which is sound because the finder is only called
    // during this call and not kept. One checker serves all hauls.
    AddProjectMessages(project, messages, [&checker](const Haul& haul) { return checker.GetProblemCodes(haul); });
}

void AddProjectMessages(const Project& project, std::vector<Message>& messages, const HaulProblemFinder& haulProblems)
{
    const std::vector<Task*> tasks = project.GetTasks(true);
    // Lives for one call: repeats are suppressed across all tasks, but a second analysis into the
    // same vector reports everything again.
    HaulFilter filter;
    for (const Task* task : tasks) {
        task->AddMessages(messages);
        // One message per task, however many hauls were dropped.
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
    AddSchedulingMessages(project, messages);
}

} // namespace hl::domain
