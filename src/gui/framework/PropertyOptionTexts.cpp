/*
 * Converts property values that refer to project objects or names into multi-option items, and
 * edited items back into property values. On the way out the options come from the open project
 * and the selection from the value, with amounts written into the text as "Name: number". On the
 * way back ids are looked up in the project again, amounts are read out of the text, and the
 * owner's property is set as a whole. The two directions share no state but the item, so a text
 * format written by one has to stay readable by the other.
 */
#include "gui/framework/PropertyOptionTexts.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Exception.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/SortedTexts.h"

#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "utils/Units.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <set>

namespace hl::gui {

namespace {

// Both directions use this text: it is written before the colon and compared with the typed text
// on the way back, so a change here changes what counts as a bare name.
QString ObjectOptionText(const domain::Object& object)
{
    return QString::fromStdString(object.GetName());
}

// The number typed after the name's colon ("Rock: 12 m3/h" gives 12, the
// whole rest when it must be a number alone); none for a bare name. A rest
// that does not read is refused, never taken as 0.
std::optional<double> ReadAmountAfterName(const QString& text, const domain::Object& object, bool numberOnly)
{
    // The whole text is compared with the name before the colon is looked at, and the last colon
    // is the one that splits. Both matter for names that hold a colon themselves: for an object
    // "Rock: hard", the text "Rock: hard" is a bare name, and "Rock: hard: 12" gives 12.
    const QString name = ObjectOptionText(object);
    const QString trimmed = text.trimmed();
    const int colon = trimmed.lastIndexOf(QLatin1Char(':'));
    if (trimmed.compare(name, Qt::CaseInsensitive) == 0 || colon < 0) {
        return std::nullopt;
    }
    const QString rest = trimmed.mid(colon + 1).trimmed();
    // Cuts the unit off behind the number: "12 m3/h" gives "12", and the digit in the unit is not
    // reached. Points and commas are both let through, so ReadNumber decides what they mean. With
    // numberOnly nothing is cut, and "2 pcs" goes to ReadNumber as it stands.
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?[0-9.,]+(?:[eE][+-]?[0-9]+)?"));
    const QString number = numberOnly ? rest : leadingNumber.match(rest).captured(0);
    const Reading<double> read = ReadNumber(number);
    if (!read) {
        // The message shows the whole rest, not just the part matched as a number. Passing both
        // texts to one arg call replaces them in a single pass, so a "%2" inside an object's name
        // stays as it is.
        throw Exception(QCoreApplication::translate("hl::gui::ReadValue", "%1: '%2' is not a number")
                            .arg(name, rest));
    }
    return *read;
}

// The road class names of the project: the locations' own and those the
// haul resources except, in byte order.
std::set<std::string> CollectRoadClassNames(const domain::Project& project)
{
    std::set<std::string> names;
    for (const domain::Location* location : project.GetLocations(true)) {
        if (!location->roadClass().empty()) {
            names.insert(location->roadClass());
        }
    }
    // An excepted class that no location uses any more still gets into the set, so it can be
    // offered and shown as selected. The set also merges names that occur on several objects.
    for (const domain::HaulResource* resource : project.GetHaulResources()) {
        names.insert(resource->exceptions().begin(), resource->exceptions().end());
    }
    return names;
}

// Keyed by the running id, by which FindOptionObject finds the object again on the way back.
// Invisible objects are not offered.
template <class Objects>
OptionMap MakeObjectOptionTexts(const Objects& objects)
{
    OptionMap options;
    for (const domain::Object* object : objects) {
        if (!object->IsInvisible()) {
            options[object->id()] = ObjectOptionText(*object);
        }
    }
    return options;
}

// The object among the candidates whose running id is the option value.
template <class Objects>
auto FindOptionObject(const Objects& objects, int id) -> typename Objects::value_type
{
    // A linear search; an id that no candidate has gives null, which the callers take as a choice
    // to skip.
    const auto found = std::find_if(objects.begin(), objects.end(), [id](const auto* object) { return object->id() == id; });
    return found == objects.end() ? nullptr : *found;
}

// Chosen entries in natural order of their objects.
template <class Map, class Text>
OptionMap ChosenOptionsInNaturalOrder(const Map& map, const Text& text)
{
    // Goes by the value, not by the offered options, so an object that is chosen but invisible
    // still appears among the selected entries.
    std::vector<const domain::Object*> objects;
    for (const auto& entry : map) {
        objects.push_back(entry.first);
    }
    OptionMap chosen;
    for (const domain::Object* object : SortedByName(objects, Collator())) {
        chosen[object->id()] = text(*object);
    }
    return chosen;
}

} // namespace

MultiOptionItem ExceptionsToMultiOption(const serialization::StateObject*, const std::any& value)
{
    MultiOptionItem item;
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return item;
    }
    QStringList names;
    for (const std::string& name : CollectRoadClassNames(*project)) {
        names.append(QString::fromStdString(name));
    }
    item.options = ToOptionMap(names);
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing, so such a value leaves the selection empty while the options stay filled.
    if (const auto* exceptions = std::any_cast<domain::HaulResource::Exceptions>(&value)) {
        for (const auto& [key, text] : item.options) {
            if (exceptions->contains(text.toStdString())) {
                item.selected[key] = text;
            }
        }
    }
    return item;
}

void ExceptionsFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item)
{
    domain::HaulResource::Exceptions exceptions;
    // Works from the texts and ignores the keys. The keys merely number the names found when the
    // item was made, and the same number can mean another name once road classes come or go. An
    // empty selection writes an empty set.
    for (const QString& text : MakeSortedTexts(item.selected)) {
        exceptions.insert(text.toStdString());
    }
    owner.SetProperty("exceptions", exceptions);
}

MultiOptionItem ProductionRatesToMultiOption(const serialization::StateObject*, const std::any& value)
{
    MultiOptionItem item;
    // Set ahead of the project check, so the item carries its class even when no project is open.
    item.classId = domain::Material::ClassId();
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return item;
    }
    item.options = MakeObjectOptionTexts(project->GetMaterials());
    if (const auto* rates = std::any_cast<domain::ProductionRates>(&value)) {
        item.selected = ChosenOptionsInNaturalOrder(*rates, [rates](const domain::Object& object) {
            const auto& material = static_cast<const domain::Material&>(object);
            // Rates are held per second and shown per hour: a stored 0.005 becomes "Rock: 18
            // m3/h", and 18 / 3600 gives 0.005 on the way back. The cast holds because the keys of
            // the rates are materials, and at() finds its key because the objects were taken from
            // the same map.
            return QStringLiteral("%1: %2 %3/h").arg(ObjectOptionText(material),
                ToString(rates->at(&material) * 3600, QLocale(), SHORTEST_DECIMALS),
                QString::fromStdString(material.unit()));
        });
    }
    return item;
}

void ProductionRatesFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return;
    }
    const std::vector<domain::Material*> materials = project->GetMaterials();
    // Built from empty, so a material no longer selected loses its rate. A text that cannot be
    // read throws before SetProperty is reached, which leaves the owner's old rates in place.
    domain::ProductionRates rates;
    for (const auto& [id, text] : item.selected) {
        const domain::Material* material = FindOptionObject(materials, id);
        if (material == nullptr) {
            continue;
        }
        // A colon and a number give that rate per hour; a bare name one per
        // second.
        const std::optional<double> perHour = ReadAmountAfterName(text, *material, false);
        // "Rock: 12 m3/h" is stored as 12 / 3600, about 0.0033. A bare "Rock" is stored as 1.0 and
        // is therefore shown as 3600 per hour next time. The unit behind the number is not
        // compared with the material's own.
        rates[material] = perHour ? *perHour / 3600 : 1.0;
    }
    owner.SetProperty("productionRates", rates);
}

MultiOptionItem ResourceUnitsToMultiOption(const serialization::StateObject* owner, const std::any& value)
{
    MultiOptionItem item;
    item.classId = domain::Resource::ClassId();
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return item;
    }
    // Null for a missing owner and also for an owner that is no resource, such as a task; no
    // resource is then left out for the sake of cycles.
    const auto* ownResource = dynamic_cast<const domain::Resource*>(owner);
    for (const domain::Resource* resource : project->GetResources()) {
        if (resource->IsInvisible()) {
            continue;
        }
        // No resource may contain itself, directly or through others.
        if (ownResource != nullptr && (resource == ownResource || resource->HasResource(*ownResource, true))) {
            // If A contains B and B contains C, editing C leaves out C itself, B and A, since each
            // of the latter two already reaches C.
            continue;
        }
        item.options[resource->id()] = ObjectOptionText(*resource);
    }
    if (const auto* units = std::any_cast<domain::ResourceUnits>(&value)) {
        item.selected = ChosenOptionsInNaturalOrder(*units, [units](const domain::Object& object) {
            const auto& resource = static_cast<const domain::Resource&>(object);
            return QStringLiteral("%1: %2").arg(
                ObjectOptionText(resource), ToString(units->at(&resource), QLocale(), SHORTEST_DECIMALS));
        });
    }
    return item;
}

void ResourceUnitsFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return;
    }
    // Owners of other types are left untouched, without an error.
    if (dynamic_cast<domain::Task*>(&owner) == nullptr && dynamic_cast<domain::Resource*>(&owner) == nullptr) {
        return;
    }
    const std::vector<domain::Resource*> resources = project->GetResources();
    // The amounts are read with numberOnly set, as the texts carry no unit: "Truck: 2" gives 2,
    // while anything behind the number is handed to the reader too and not cut off.
    domain::ResourceUnits units;
    for (const auto& [id, text] : item.selected) {
        const domain::Resource* resource = FindOptionObject(resources, id);
        if (resource == nullptr) {
            continue;
        }
        // A bare name is one unit.
        units[resource] = ReadAmountAfterName(text, *resource, true).value_or(1.0);
    }
    owner.SetProperty("resourceUnits", units);
}

MultiOptionItem HaulResourcesToMultiOption(const serialization::StateObject*, const std::any& value)
{
    MultiOptionItem item;
    item.classId = domain::HaulResource::ClassId();
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return item;
    }
    item.options = MakeObjectOptionTexts(project->GetHaulResources());
    if (const auto* haulResources = std::any_cast<domain::HaulResources>(&value)) {
        // Copied into a vector of base pointers, the form that ChosenOptionsInNaturalOrder also
        // passes to SortedByName. There is no amount here, so the selected text is the bare name.
        std::vector<const domain::Object*> objects(haulResources->begin(), haulResources->end());
        for (const domain::Object* object : SortedByName(objects, Collator())) {
            item.selected[object->id()] = ObjectOptionText(*object);
        }
    }
    return item;
}

void HaulResourcesFromMultiOption(serialization::StateObject& owner, const MultiOptionItem& item)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return;
    }
    if (dynamic_cast<domain::Task*>(&owner) == nullptr && dynamic_cast<domain::Resource*>(&owner) == nullptr) {
        return;
    }
    const std::vector<domain::HaulResource*> candidates = project->GetHaulResources();
    domain::HaulResources haulResources;
    for (const auto& entry : item.selected) {
        // Only the id counts; the text of the entry is not read, so this way back cannot fail on a
        // number.
        if (const domain::HaulResource* resource = FindOptionObject(candidates, entry.first)) {
            haulResources.insert(resource);
        }
    }
    owner.SetProperty("haulResources", haulResources);
}

OptionMap RoadClassOptionTexts(const serialization::StateObject*, const std::any&)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return {};
    }
    QStringList names;
    for (const std::string& name : CollectRoadClassNames(*project)) {
        names.append(QString::fromStdString(name));
    }
    return ToOptionMap(names);
}

OptionMap MakeUnitOptionTexts(int dimension)
{
    // emplace keeps the first unit when a name comes up twice. The map has no order of its own,
    // which is why the pairs are sorted before they are numbered.
    std::unordered_map<std::string, int> units;
    for (const auto& [name, unit] : utils::GetUnitNames()) {
        units.emplace(name, static_cast<int>(unit));
    }
    OptionMap texts;
    int key = 0;
    for (const auto& [name, unit] : ToSortedPairs(units, std::less<std::string>())) {
        // The key rises only for units that pass, so the numbering has no gaps and is not the
        // value of the unit: if the second of three names is filtered out, the third gets key 1.
        // Code that needs the unit has to go by the text.
        if (dimension == -1
            || static_cast<int>(utils::GetUnitInfo(static_cast<utils::Unit>(unit)).dimension) == dimension) {
            texts[key++] = QString::fromStdString(name);
        }
    }
    return texts;
}

std::vector<std::pair<std::string, int>> ToSortedPairs(const std::unordered_map<std::string, int>& map,
    const std::function<bool(const std::string&, const std::string&)>& less)
{
    // The texts are unique, being map keys, but std::sort is not stable: texts that the predicate
    // holds equal, say when it ignores case, come out in no fixed order.
    std::vector<std::pair<std::string, int>> pairs(map.begin(), map.end());
    std::sort(pairs.begin(), pairs.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    return pairs;
}

} // namespace hl::gui
