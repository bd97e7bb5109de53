// Styles and locations of Haulora projects: the colour, line width and font
// of any drawable object, and the locations with their state colours, map
// opacity, centerline, corridor polygon and haul direction.

#include "importexport/HauloraInputArchive.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "geometry/Polygon.h"
#include "serialization/Memento.h"
#include "serialization/Property.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"

#include <any>
#include <iterator>
#include <map>
#include <tuple>

namespace hl::importexport {

namespace {

// The state colours of a location by their archived key, with the colour a
// location without that key gets.
struct HauloraStateColor {
    int key;
    const char* property;
    std::uint32_t fallback;
};

constexpr HauloraStateColor HauloraStateColors[] = {
    {6, "color", 0xFFFFFF},
    {0, "colorNotStarted", 0x646464},
    {1, "colorInProgress", 0x0000FF},
    {3, "colorFinished", 0x00FF00},
    {2, "colorDowntime", 0x808080},
};

// The Gantt name label of a task repeats its font.
constexpr std::pair<const char*, const char*> HauloraGanttNameFont[] = {
    {"fontSize", "GanttView/name/fontSize"},
    {"fontBold", "GanttView/name/bold"},
    {"fontItalic", "GanttView/name/italic"},
    {"fontUnderline", "GanttView/name/underline"},
    {"fontColor", "GanttView/name/foregroundColor"},
};

domain::Location::Direction ToHaulDirection(int value)
{
    using Direction = domain::Location::Direction;
    if (value < static_cast<int>(Direction::TWO_WAY) || value > static_cast<int>(Direction::HIGH_TO_LOW)) {
        HL_THROW_MESSAGE("field 319: " + std::to_string(value) + " is no haul direction");
    }
    return static_cast<Direction>(value);
}

} // namespace

void HauloraInputArchive::RestoreStyle(domain::Object* object, const serialization::Memento& style)
{
    object->SetProperty("color", ToColor(style.Get<unsigned int>("200")));
    object->SetProperty<int>("lineWidth", style.Get<int>("215"));
    RestoreFont(*object, ReadFont(style.Get<boost::uuids::uuid>("217")));
    if (dynamic_cast<domain::Task*>(object) == nullptr) {
        return;
    }
    // The font was just set: read it through its properties, not by name, so
    // that the roll-ups the conversion gathers are not run for each task.
    if (const serialization::Property* family = object->GetProperty("fontFamily")) {
        object->SetProperty<std::any>("GanttView/name/fontFamily", family->GetValue());
    }
    for (const auto& [from, to] : HauloraGanttNameFont) {
        const serialization::Property* font = object->GetProperty(from);
        object->SetProperty<std::any>(to, font != nullptr ? font->GetValue() : std::any());
    }
}

void HauloraInputArchive::RestoreLocationBase(domain::Location* location, const serialization::Memento& memento)
{
    // Only a change of parent moves the location: a move takes it out of its
    // parent's children, which costs in proportion to its siblings.
    domain::Location* parent = GetOrRestore<domain::Location>(memento, "217");
    const domain::Object* target = parent != nullptr ? parent : m_project->rootLocation();
    if (location->parent() != target) {
        location->SetProperty("parent", static_cast<domain::Object*>(parent));
    }
    const HauloraLocationStyle& style = ReadLocationStyle(memento.Get<boost::uuids::uuid>("216"));
    for (std::size_t i = 0; i < std::size(HauloraStateColors); ++i) {
        location->SetProperty(HauloraStateColors[i].property, ToColor(style.colors[i]));
    }
    location->SetProperty<double>("MapView/opacity", style.opacity);
    RestoreFont(*location, ReadFont(style.font));
}

const HauloraLocationStyle& HauloraInputArchive::ReadLocationStyle(const boost::uuids::uuid& styleId)
{
    if (const auto found = m_locationStyles.find(styleId); found != m_locationStyles.end()) {
        return found->second;
    }
    const std::unique_ptr<serialization::Memento> memento = MakeMemento(styleId);
    HauloraLocationStyle style;
    const auto colors = memento->Get<std::map<int, unsigned int>>("202");
    static_assert(std::size(HauloraStateColors) == std::tuple_size_v<decltype(style.colors)>);
    for (std::size_t i = 0; i < std::size(HauloraStateColors); ++i) {
        const auto found = colors.find(HauloraStateColors[i].key);
        style.colors[i] = found != colors.end() ? found->second : HauloraStateColors[i].fallback;
    }
    style.opacity = memento->Get<double>("206");
    style.font = memento->Get<boost::uuids::uuid>("201");
    // Kept only once read whole: a record that fails to read fails again.
    return m_locationStyles.emplace(styleId, style).first->second;
}

void HauloraInputArchive::RestoreLocation(const serialization::Memento& memento)
{
    domain::Location* location = GetOrRestore<domain::Location>(memento.GetSnapshotObject().GetObjectId());
    RestoreLocationBase(location, memento);
    location->SetProperty("width", memento.Get<double>("316"));

    using Entry = std::tuple<double, double, double, double>;
    domain::Location::Centerline centerline = location->centerline();
    std::vector<geometry::CorridorNode> corridor;
    for (const auto& [station, entry] : memento.Get<std::map<double, Entry>>("317")) {
        const auto& [x, y, third, fourth] = entry;
        centerline[station] = geometry::Point(x, y);
        // The third value lies to the left of the centerline, the fourth to the right.
        corridor.emplace_back(geometry::Point(x, y), third, fourth);
    }
    location->SetCenterlinePoints(centerline);
    if (memento.Get<bool>("318")) {
        location->SetPolygonPoints(geometry::MakeCorridorPolygon(corridor));
    }
    location->SetProperty("haulDirection", ToHaulDirection(memento.Get<int>("319")));
}

} // namespace hl::importexport
