/*
 * Derives task links from material precedence by pairing the tasks of each material with those of
 * its direct predecessors. Tasks are first grouped by material, then the materials are visited in
 * the order given by MaterialGraph, and two checks on the tasks decide which pairs are kept. A
 * cycle among the materials makes the graph throw instead of giving a partial result.
 */
#include "domain/MaterialDependency.h"

#include "domain/Material.h"
#include "domain/MaterialGraph.h"
#include "domain/Project.h"
#include "domain/Task.h"

#include <unordered_map>

namespace hl::domain {

std::vector<MaterialDependency> GetMaterialDependencies(const Project& project)
{
    std::vector<MaterialDependency> result;
    MaterialGraph::Materials related;
    for (const Material* material : project.GetMaterials()) {
        if (material->HasPredecessorsOrSuccessors()) {
            related.insert(material);
        }
    }
    // Without any precedence the graph and the grouping of tasks are skipped.
    if (related.empty()) {
        return result;
    }
    const MaterialGraph graph(related);
    std::unordered_map<const Material*, std::vector<const Task*>> tasksOf;
    for (const Task* task : project.GetTasks(true)) {
        tasksOf[task->material()].push_back(task);
    }
    const auto tasksOfMaterial = [&tasksOf](const Material* material) -> const std::vector<const Task*>& {
        // Materials without tasks share this empty list, so the lambda can return a reference and
        // the loops below simply do nothing.
        static const std::vector<const Task*> none;
        const auto found = tasksOf.find(material);
        return found == tasksOf.end() ? none : found->second;
    };
    for (const Material* material : graph.GetTopologicalOrder()) {
        // Only direct predecessors are read. With A before B before C and no tasks on B, tasks of
        // A and C are not linked.
        for (const auto& [predecessor, delay] : material->predecessors()) {
            for (const Task* successorTask : tasksOfMaterial(material)) {
                for (const Task* predecessorTask : tasksOfMaterial(predecessor)) {
                    if (!successorTask->HasPredecessor(*predecessorTask, DependencyHardness::Material, false)) {
                        continue;
                    }
                    // A link against an existing chain of hard dependencies would close a loop.
                    if (predecessorTask->HasPredecessor(*successorTask, DependencyHardness::Hard, true)) {
                        continue;
                    }
                    result.push_back({predecessorTask, successorTask, delay});
                }
            }
        }
    }
    return result;
}

} // namespace hl::domain
