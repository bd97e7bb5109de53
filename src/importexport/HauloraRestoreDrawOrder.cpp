// Orders that need every object of a Haulora project: the draw list of the
// map view, and the order of materials that follows their dependencies.

#include "importexport/HauloraInputArchive.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "serialization/Memento.h"
#include "utils/Exception.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/topological_sort.hpp>

#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace hl::importexport {

void HauloraInputArchive::RestoreMaterialDependency(const serialization::Memento& memento)
{
    domain::Material* predecessor = GetOrRestore<domain::Material>(memento, "200");
    domain::Material* successor = GetOrRestore<domain::Material>(memento, "201");
    m_materialDependencies.emplace_back(memento.Get<int>("202"), successor, predecessor);
}

void HauloraInputArchive::SetMaterialDrawOrder()
{
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
    const std::vector<domain::Material*> materials = m_project->GetMaterials();
    std::unordered_map<const domain::Material*, Graph::vertex_descriptor> numbers;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        numbers.emplace(materials[i], i);
    }
    Graph graph(materials.size());
    for (const auto& [days, successor, predecessor] : m_materialDependencies) {
        const auto it1 = numbers.find(predecessor);
        const auto it2 = numbers.find(successor);
        if (it1 == numbers.end() || it2 == numbers.end()) {
            HL_THROW_MESSAGE("a material dependency links a material that the archive does not hold");
        }
        predecessor->SetSuccessor(*successor, date::TimeDuration::FromHours(24) * days);
        boost::add_edge(it1->second, it2->second, graph);
    }
    // Depth first from the lowest number, each material emitted once it is
    // finished: after every material that follows it.
    std::vector<Graph::vertex_descriptor> order;
    try {
        boost::topological_sort(graph, std::back_inserter(order));
    } catch (const boost::not_a_dag& error) {
        HL_THROW_MESSAGE(error.what());
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        materials[order[i]]->SetProperty<int>("MassHaulView/drawOrder", static_cast<int>(i));
    }
}

void HauloraInputArchive::SetMapViewDrawOrder()
{
    // Every object once: the view refuses a list that names one twice.
    presentation::ViewSettings::GraphicsObjects drawList {nullptr};
    std::unordered_set<const domain::Object*> listed;
    const auto append = [&](domain::Object* object) {
        if (listed.insert(object).second) {
            drawList.push_back(object);
        }
    };
    // A polygon whose points went to a location is drawn as that location.
    const auto find = [&](const boost::uuids::uuid& id) -> domain::Object* {
        const auto location = m_polygonLocations.find(id);
        if (location != m_polygonLocations.end()) {
            return location->second;
        }
        domain::Object* object = GetObject(id);
        if (object == nullptr) {
            const std::uint64_t number = ReferencedNumber(id);
            HL_THROW_MESSAGE("the map view draws object "
                + (number != 0 ? std::to_string(number) : std::string("(unknown)"))
                + ", which the archive does not hold");
        }
        return object;
    };
    for (const boost::uuids::uuid& id : m_mapObjects) {
        append(find(id));
    }
    for (const boost::uuids::uuid& id : m_mapOrder) {
        append(find(id));
    }
    for (domain::Location* location : m_project->GetLocations(true)) {
        append(location);
    }
    for (const boost::uuids::uuid& id : m_textBoxes) {
        if (auto* textBox = dynamic_cast<presentation::TextBox*>(GetObject(id))) {
            append(textBox);
        }
    }
    // The view draws every drawing it holds: those the lists leave out keep
    // their places after the others.
    presentation::MapViewSettings& mapView = *m_settings->mapViewSettings();
    for (domain::Object* object : mapView.graphicsObjects()) {
        if (object != nullptr) {
            append(object);
        }
    }
    mapView.SetProperty("graphicsObjects", drawList);
}

} // namespace hl::importexport
