#pragma once

// The precedence between materials as a directed graph, from each
// predecessor material to its successor material, for ordering the materials
// so that each comes after all its predecessors. Built for one computation
// from a set of materials together with every material related to them.

#include "domain/Object.h"

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hl::domain {

class Material;

class MaterialGraph {
public:
    using Materials = std::set<const Material*, Object::Less>;

    explicit MaterialGraph(const Materials& materials);
    ~MaterialGraph();
    MaterialGraph(const MaterialGraph&) = delete;
    MaterialGraph& operator=(const MaterialGraph&) = delete;

    // Every material after all its predecessors.
    std::vector<const Material*> GetTopologicalOrder() const;
    const Material* GetType(std::uint64_t id) const;
    // The given materials and those reached from them.
    Materials GetMaterials() const;
    // The material's vertex; a material not yet in the graph gets the next one.
    std::uint64_t GetId(const Material* material);

private:
    struct Graph;

    void AddMaterial(const Material* material, std::unordered_set<const Material*>& visited);

    std::unique_ptr<Graph> m_graph;
    std::vector<const Material*> m_materials;
    std::unordered_map<const Material*, std::uint64_t> m_ids;
};

} // namespace hl::domain
