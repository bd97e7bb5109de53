/*
 * Builds a directed graph of materials and puts it in an order where predecessors come first. The
 * constructor starts from the given materials and follows links both ways, so connected materials
 * join even if they were not passed in. A material's id is at once its index in m_materials and
 * its vertex number, which lets the sorted vertices be turned back into materials.
 */
#include "domain/MaterialGraph.h"

#include "domain/Material.h"
#include "utils/Exception.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <iterator>

namespace hl::domain {

// With vecS as vertex storage the vertices are numbered from 0 without gaps, which the ids depend
// on.
struct MaterialGraph::Graph {
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS> adjacency;
};

MaterialGraph::MaterialGraph(const Materials& materials)
    : m_graph(std::make_unique<Graph>())
{
    std::unordered_set<const Material*> visited;
    for (const Material* material : materials) {
        AddMaterial(material, visited);
    }
}

// Defined here, where Graph is complete, because the unique_ptr must be able to delete it.
MaterialGraph::~MaterialGraph() = default;

void MaterialGraph::AddMaterial(const Material* material, std::unordered_set<const Material*>& visited)
{
    // An explicit stack: a long chain of materials must not exhaust the call stack.
    std::vector<const Material*> pending {material};
    while (!pending.empty()) {
        const Material* current = pending.back();
        pending.pop_back();
        // The test is made on taking a material off the stack, so one pushed by several neighbours
        // is still expanded once.
        if (!visited.insert(current).second) {
            continue;
        }
        const std::uint64_t id = GetId(current);
        for (const Material* successor : current->successors()) {
            boost::add_edge(id, GetId(successor), m_graph->adjacency);
            pending.push_back(successor);
        }
        for (const auto& [predecessor, delay] : current->predecessors()) {
            // A link between two visited materials is met from both ends and gives two parallel
            // edges, which do not affect the sorting.
            boost::add_edge(GetId(predecessor), id, m_graph->adjacency);
            pending.push_back(predecessor);
        }
    }
}

std::uint64_t MaterialGraph::GetId(const Material* material)
{
    // The current size is the next free id; emplace ignores it when the material is already known.
    const auto [found, added] = m_ids.emplace(material, m_materials.size());
    if (added) {
        m_materials.push_back(material);
        boost::add_vertex(m_graph->adjacency);
    }
    return found->second;
}

const Material* MaterialGraph::GetType(std::uint64_t id) const
{
    if (id >= m_materials.size()) {
        HL_THROW_MESSAGE("MaterialGraph::GetType: Invalid type id");
    }
    return m_materials[id];
}

MaterialGraph::Materials MaterialGraph::GetMaterials() const
{
    return Materials(m_materials.begin(), m_materials.end());
}

std::vector<const Material*> MaterialGraph::GetTopologicalOrder() const
{
    std::vector<std::size_t> sorted;
    sorted.reserve(m_materials.size());
    try {
        boost::topological_sort(m_graph->adjacency, std::back_inserter(sorted));
    } catch (const boost::not_a_dag&) {
        HL_THROW_MESSAGE("MaterialGraph::GetTopologicalOrder: type graph has cycles");
    }
    std::vector<const Material*> result;
    result.reserve(sorted.size());
    // Boost writes the vertices in reverse topological order: for A before B before C it gives C,
    // B, A. Reading backwards puts predecessors first.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        result.push_back(GetType(*it));
    }
    return result;
}

} // namespace hl::domain
