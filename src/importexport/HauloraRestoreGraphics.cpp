// Drawings and layouts of Haulora projects: basic materials, background
// images (optionally with a task for their date window), polygons (a
// location's outline when it has none yet, a map polygon otherwise), mass
// curves and location layouts.

#include "importexport/HauloraInputArchive.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Image.h"
#include "presentation/LocationLayout.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassCurve.h"
#include "presentation/Polygon.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace hl::importexport {

namespace {

// The archived fields of an image's corners and the properties they become.
constexpr std::pair<const char*, const char*> HauloraImageCorners[] = {
    {"201", "imageX1"},
    {"203", "imageY1"},
    {"202", "imageX2"},
    {"204", "imageY2"},
    {"205", "worldX1"},
    {"206", "worldY1"},
    {"207", "worldX2"},
    {"208", "worldY2"},
};

} // namespace

// The unit and the style are records of their own: field 210 leads to the unit, whose name is its
// field 100, and field 201 leads to the style that RestoreStyle applies.
void HauloraInputArchive::RestoreBasicMaterial(const serialization::Memento& memento)
{
    domain::Material* material = GetOrRestore<domain::Material>(memento.GetSnapshotObject().GetObjectId());
    material->SetProperty("unit", MakeReferencedMemento(memento, "210")->Get<std::string>("100"));
    RestoreStyle(material, *MakeReferencedMemento(memento, "201"));
}

// Builds the image from its archived bytes in the map view settings, places it by its corner
// fields and, if both its dates are bounded, links it to a new task that carries them.
void HauloraInputArchive::RestoreImage(const serialization::Memento& memento)
{
    const auto bytes = memento.Get<std::vector<std::uint8_t>>("200");
    auto* image = serialization::Create<presentation::Image>(bytes.data(), bytes.size(), *m_settings->mapViewSettings());
    // The id must be set before RestoreObject, which is handed the memento alone and not the new
    // image.
    image->SetObjectId(memento.GetSnapshotObject().GetObjectId());
    RestoreObject(memento);
    // The image corners are archived as X1, X2, Y1, Y2 in fields 201 to 204, but the world corners
    // as X1, Y1, X2, Y2 in 205 to 208. The table pairs each field with its property, so keep that
    // difference when editing it.
    for (const auto& [field, property] : HauloraImageCorners) {
        image->SetProperty(property, memento.Get<double>(field));
    }
    image->SetProperty("visible", memento.Get<bool>("210"));
    image->SetProperty("invertY", true);
    image->SetProperty("locked", true);
    image->SetProperty("maintainAspectRatio", true);

    const auto start = memento.Get<date::Date>("211");
    const auto finish = memento.Get<date::Date>("212");
    // Date::Min and Date::Max stand for an open end. Both ends have to be bounded: an image with a
    // start but no finish gets no task and no link.
    if (start > date::Date::Min() && finish < date::Date::Max()) {
        auto* task = serialization::Create<domain::Task>(*m_imagesGroup);
        task->SetName(image->GetName());
        task->SetProperty("startTime", start);
        task->SetProperty("finishTime", finish);
        image->SetProperty("link", static_cast<domain::Object*>(task));
    }
}

// A polygon record ends in one of two ways: its points become the outline of its location, with no
// polygon object created, or they become a map polygon, linked to the location if there is one.
void HauloraInputArchive::RestorePolygon(const serialization::Memento& memento)
{
    domain::Location* location = GetOrRestore<domain::Location>(memento.Get<boost::uuids::uuid>("200"));
    const auto points = memento.Get<std::vector<std::pair<double, double>>>("300");
    const boost::uuids::uuid& id = memento.GetSnapshotObject().GetObjectId();
    // The first polygon read for a location without an outline supplies it. With two records for
    // one location, the second finds the outline filled and becomes a map polygon, so the result
    // depends on the reading order.
    if (location != nullptr && location->polygon().empty()) {
        for (const auto& [x, y] : points) {
            location->AddPolygonPoint(x, y);
        }
        // No object carries this record's id in this branch, so the map keeps which location took
        // the points.
        m_polygonLocations[id] = location;
        return;
    }
    presentation::Polygon::Points outline;
    outline.reserve(points.size());
    for (const auto& [x, y] : points) {
        outline.emplace_back(x, y);
    }
    auto* polygon = serialization::Create<presentation::Polygon>(outline, *m_settings->mapViewSettings());
    polygon->SetObjectId(id);
    RestoreObject(memento);
    // A polygon without a location is complete here: it has nothing to link to and no opacity to
    // take over.
    if (location == nullptr) {
        return;
    }
    polygon->SetProperty("link", static_cast<domain::Object*>(location));
    // The location's own record may come later and give it its map opacity.
    m_deferredActions.emplace_back([polygon, location] {
        // A location's own "opacity" property wins over "MapView/opacity", and 1 applies if
        // neither is set. The action holds plain pointers to the polygon and the location, so both
        // must still exist when the deferred actions run.
        const double opacity = location->GetProperty("opacity") != nullptr
            ? location->GetProperty<double>("opacity", 1)
            : location->GetProperty<double>("MapView/opacity", 1);
        polygon->SetProperty("opacity", opacity);
    });
}

// Gives each material in fields 200 and 201 the factor 1 for now. SetMassCurveFactors later
// replaces it for the cut materials, once the unit factors are known; the other materials keep the
// 1.
void HauloraInputArchive::RestoreMassCurve(const serialization::Memento& memento)
{
    auto* massCurve = serialization::Create<presentation::MassCurve>(static_cast<domain::Object*>(m_settings));
    massCurve->SetObjectId(memento.GetSnapshotObject().GetObjectId());
    RestoreObject(memento);
    RestoreStyle(massCurve, *MakeReferencedMemento(memento, "202"));
    for (const char* field : {"200", "201"}) {
        for (const boost::uuids::uuid& id : memento.Get<std::vector<boost::uuids::uuid>>(field)) {
            if (const domain::Material* material = GetOrRestore<domain::Material>(id)) {
                massCurve->SetMaterialFactor(*material, 1);
            }
        }
    }
}

// Builds one tree for each main location: a layout named after it under the settings, a node for
// the location itself inside that, and below this node one child node for each entry.
void HauloraInputArchive::RestoreLocationLayout(const serialization::Memento& memento)
{
    using Layouts = std::map<boost::uuids::uuid, std::vector<boost::uuids::uuid>>;
    for (const auto& [mainId, entries] : memento.Get<Layouts>("201")) {
        // A nil main location or an empty list of entries yields no layout at all, rather than one
        // with a lone main node.
        if (mainId.is_nil() || entries.empty()) {
            continue;
        }
        domain::Location* main = GetOrRestore<domain::Location>(mainId);
        auto* layout = serialization::Create<presentation::LocationLayout>(static_cast<domain::Object*>(m_settings));
        layout->SetName(main->GetName());
        auto* mainNode = serialization::Create<presentation::LocationLayout>(*layout, *main);
        for (const boost::uuids::uuid& entryId : entries) {
            const std::unique_ptr<serialization::Memento> entry = MakeMemento(entryId);
            const auto childId = entry->Get<boost::uuids::uuid>("201");
            domain::Location* child = GetOrRestore<domain::Location>(childId);
            // A node is constructed from a location, so an entry that leads to none stops the
            // restore with an exception instead of being passed over.
            if (child == nullptr) {
                HL_THROW_MESSAGE("a layout entry without a location");
            }
            const auto station = entry->Get<int>("202");
            const auto scale = entry->Get<double>("203");
            const auto stacked = entry->Get<bool>("204");
            auto* node = serialization::Create<presentation::LocationLayout>(*mainNode, *child);
            // The station is archived as an int; the cast makes the property hold a double.
            node->SetProperty("stationParent", static_cast<double>(station));
            std::optional<double> stackStation;
            // The stack station has three outcomes: unset for an entry that is not stacked, field
            // 300 of the child's own record if that is of class 23, and 0 for a stacked child of
            // another class. Unset and 0 are therefore different states, and the property is
            // written in both cases.
            if (stacked) {
                stackStation = FindClassNumberOf(childId) == 23 ? MakeMemento(childId)->Get<double>("300") : 0.0;
            }
            node->SetProperty("stackStation", stackStation);
            node->SetProperty("scale", scale);
        }
    }
}

} // namespace hl::importexport
