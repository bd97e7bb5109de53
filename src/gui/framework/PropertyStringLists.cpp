/*
 * Turns property values held in std::any into lists of display texts, and edited lists back into
 * property values. Each "to" function that reads its value probes it with the pointer form of
 * any_cast, which yields null unless the stored type matches exactly, so a wrong or empty value
 * ends in an empty list instead of an exception. Map and object collections are copied and sorted
 * with a Collator before they are formatted. The "from" functions build a complete new collection
 * and hand it to SetProperty, except for the filters, which change an ObjectFilter in place. Names
 * are resolved against the project that GetProject returns, so without a project no name is found.
 */
#include "gui/framework/PropertyStringLists.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/DurationText.h"
#include "gui/framework/Exception.h"
#include "gui/framework/InputReading.h"
#include "gui/framework/NumberText.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/Image.h"
#include "presentation/ObjectFilter.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTextDocument>

#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace hl::gui {

namespace {

QString ListedObjectName(const domain::Object& object)
{
    return QString::fromStdString(object.GetName());
}

QString ShortestListNumber(double value)
{
    // Uses the user's default locale with as few decimals as the value needs, unlike capacities
    // and distances, which use PROJECT_DECIMALS.
    return ToString(value, QLocale(), SHORTEST_DECIMALS);
}

QString ListCountText(std::size_t count)
{
    // numeric_cast throws when the count does not fit an int, where a plain cast would give a
    // wrong number.
    return ToString(boost::numeric_cast<int>(count), QLocale());
}

// The entries of a map keyed by objects, in natural order of the keys.
template <class Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> SortedByKeyName(const Map& map)
{
    // A map's own entries have const keys and cannot be moved around by a sort, so they are copied
    // into pairs with assignable keys. The keys are pointers, so the objects themselves are not
    // copied.
    std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> entries(map.begin(), map.end());
    const Collator collator;
    // Entries whose names compare equal end up in no particular order, because std::sort is not
    // stable.
    std::sort(entries.begin(), entries.end(),
        [&collator](const auto& a, const auto& b) { return collator.Compare(a.first, b.first) < 0; });
    return entries;
}

// The objects of a container in natural order.
template <class Container>
std::vector<const domain::Object*> SortedListObjects(const Container& objects)
{
    // The range constructor converts each element to a plain object pointer, which lets one sort
    // serve tasks, materials and dependencies alike.
    const std::vector<const domain::Object*> unsorted(objects.begin(), objects.end());
    return SortedByName(unsorted, Collator());
}

// "Name: amount" per material, shortest amounts.
template <class Map>
QStringList NamedAmountTexts(const std::any& value)
{
    QStringList texts;
    if (const auto* map = std::any_cast<Map>(&value)) {
        for (const auto& [material, amount] : SortedByKeyName(*map)) {
            // Passing both texts to a single arg() call fills the places in one pass, so a
            // material name that contains "%2" is not expanded itself. Two chained calls would
            // lose that.
            texts.append(QStringLiteral("%1: %2").arg(ListedObjectName(*material), ShortestListNumber(amount)));
        }
    }
    return texts;
}

QStringList ListedObjectNames(const std::vector<const domain::Object*>& objects)
{
    QStringList texts;
    for (const domain::Object* object : objects) {
        texts.append(ListedObjectName(*object));
    }
    return texts;
}

// The first object of the class in the open project whose name equals the
// text in natural comparison.
template <class Class>
Class* FindObjectOfClassByName(const QString& name)
{
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        return nullptr;
    }
    const Collator collator;
    const QCollator& compare = collator.GetCollator();
    // A linear walk over the project's objects for each call, so a list of n names costs n walks.
    // When several objects share a name, the first in the container's order wins.
    for (const auto& [id, object] : project->GetStateManager().GetObjectManager().GetObjects()) {
        // The class id must match exactly, so an object of a derived class with its own id is
        // passed over.
        if (object->GetClassId() != Class::ClassId()) {
            continue;
        }
        auto* typed = dynamic_cast<Class*>(object);
        // The text is compared as given. Callers that read user input trim it first, since a stray
        // blank would otherwise take part in the comparison.
        if (typed != nullptr && compare.compare(ListedObjectName(*typed), name) == 0) {
            return typed;
        }
    }
    return nullptr;
}

// Replaces the picks for one class. The template argument selects both the object filter to change
// and the class in which names are searched. An owner that is not a Filter is left alone.
template <class Class>
void ObjectFilterFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    auto* filter = dynamic_cast<presentation::Filter*>(&owner);
    if (filter == nullptr) {
        return;
    }
    presentation::ObjectFilter* objectFilter = filter->GetFilterForClass(Class::ClassId());
    // Tells a list with something to pick from one that only clears. With no object filter yet and
    // only empty texts there is nothing to clear, so none is created.
    const bool anyName = std::any_of(texts.begin(), texts.end(), [](const QString& text) { return !text.isEmpty(); });
    if (objectFilter == nullptr) {
        if (!anyName) {
            return;
        }
        objectFilter = filter->GetOrCreateFilterForClass(Class::ClassId());
    }
    // Old picks go before the texts are read, so names that match no object leave the filter with
    // fewer picks or none.
    objectFilter->ClearCherries();
    for (const QString& text : texts) {
        if (text.isEmpty()) {
            continue;
        }
        bool include = true;
        QString name = text;
        // Only one leading sign is taken off: "-North" excludes "North", while "+-5 bench"
        // includes an object called "-5 bench". An object whose own name starts with a sign
        // therefore needs another sign in front.
        if (name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1Char('+'))) {
            include = name.startsWith(QLatin1Char('+'));
            name.remove(0, 1);
        }
        if (const Class* object = FindObjectOfClassByName<Class>(name.trimmed())) {
            objectFilter->SetCherry(*object, include);
        }
    }
}

} // namespace

domain::Material* FindMaterialByName(const QString& name)
{
    return FindObjectOfClassByName<domain::Material>(name);
}

domain::Task* FindTaskByName(const QString& name)
{
    return FindObjectOfClassByName<domain::Task>(name);
}

// Keeps order, duplicates and empty texts, so the result has exactly one entry per input text.
QStringList ToQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<int>(texts.size()));
    for (const std::string& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

QStringList ToQStringList(const std::unordered_set<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

QStringList CapacitiesToStringList(const serialization::StateObject*, const std::any& value)
{
    QStringList texts;
    if (const auto* capacities = std::any_cast<domain::HaulResource::Capacities>(&value)) {
        for (const auto& [material, capacity] : SortedByKeyName(*capacities)) {
            // The unit is for display only; CapacitiesFromStringList skips whatever follows the
            // number.
            texts.append(QStringLiteral("%1: %2 %3").arg(ListedObjectName(*material),
                ToString(capacity, QLocale(), PROJECT_DECIMALS), QString::fromStdString(material->unit())));
        }
    }
    return texts;
}

void CapacitiesFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    // The first group is greedy, so the name runs up to the last colon that still has a value
    // behind it: "Ore: fine: 12.5 t" gives the name "Ore: fine" and the number text "12.5". The
    // second group stops at the first space, which leaves the unit out.
    static const QRegularExpression pattern(QStringLiteral("^(.+):\\s*([^ ]+).*$"));
    domain::HaulResource::Capacities capacities;
    for (const QString& text : texts) {
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch()) {
            // A text without the "name: value" shape and a name with no material are skipped, but
            // a value that is no number throws below. The exception leaves before SetProperty, so
            // the owner keeps its old capacities.
            continue;
        }
        const domain::Material* material = FindMaterialByName(match.captured(1).trimmed());
        if (material == nullptr) {
            continue;
        }
        const Reading<double> amount = ReadNumber(match.captured(2));
        if (!amount) {
            throw Exception(QCoreApplication::translate("hl::gui::ReadValue", "%1: '%2' is not a number")
                                .arg(match.captured(1).trimmed(), match.captured(2)));
        }
        // When a material is listed twice, the later text wins: "Ore: 5" followed by "Ore: 7"
        // stores 7.
        capacities[material] = *amount;
    }
    // Written even when nothing was read, so an empty list clears the capacities.
    owner.SetProperty("capacities", capacities);
}

QStringList MaterialAmountsToStringList(const serialization::StateObject*, const std::any& value)
{
    return NamedAmountTexts<std::unordered_map<const domain::Material*, double>>(value);
}

QStringList DestinationsToStringList(const serialization::StateObject*, const std::any& value)
{
    return NamedAmountTexts<domain::Material::Destinations>(value);
}

QStringList SourcesToStringList(const serialization::StateObject*, const std::any& value)
{
    QStringList texts;
    if (const auto* sources = std::any_cast<domain::Material::Sources>(&value)) {
        for (const auto& [material, source] : SortedByKeyName(*sources)) {
            // A source's value is a pair; only its first part is shown.
            texts.append(QStringLiteral("%1: %2").arg(ListedObjectName(*material), ShortestListNumber(source.first)));
        }
    }
    return texts;
}

QStringList RefiningSourcesToStringList(const serialization::StateObject*, const std::any& value)
{
    QStringList texts;
    if (const auto* sources = std::any_cast<domain::Material::RefiningSources>(&value)) {
        std::vector<std::pair<std::pair<domain::Material*, domain::Material*>, double>> entries(
            sources->begin(), sources->end());
        const Collator collator;
        // Orders by the first material and uses the second only to break ties, so entries with the
        // same first material stand together. Both steps need the same collator for the order to
        // be consistent.
        std::sort(entries.begin(), entries.end(), [&collator](const auto& a, const auto& b) {
            const int first = collator.Compare(a.first.first, b.first.first);
            return first != 0 ? first < 0 : collator.Compare(a.first.second, b.first.second) < 0;
        });
        for (const auto& [pair, amount] : entries) {
            texts.append(QStringLiteral("(%1, %2): %3").arg(ListedObjectName(*pair.first), ListedObjectName(*pair.second),
                ShortestListNumber(amount)));
        }
    }
    return texts;
}

QStringList MaterialListToStringList(const serialization::StateObject*, const std::any& value)
{
    if (const auto* materials = std::any_cast<domain::Task::Materials>(&value)) {
        return ListedObjectNames(SortedListObjects(*materials));
    }
    return {};
}

QStringList PredecessorsToStringList(const serialization::StateObject*, const std::any& value)
{
    QStringList texts;
    if (const auto* dependencies = std::any_cast<domain::Task::Dependencies>(&value)) {
        for (const domain::Object* object : SortedListObjects(*dependencies)) {
            // The cast down is valid because every pointer in this list came from the Dependencies
            // container. The dependencies themselves are sorted, not the tasks they lead to.
            const domain::Task* task = static_cast<const domain::Dependency*>(object)->GetPredecessor();
            // A dependency without a predecessor yields an empty text, so the list still has one
            // entry per dependency.
            texts.append(task ? ListedObjectName(*task) : QString());
        }
    } else if (const auto* delays = std::any_cast<domain::Material::Predecessors>(&value)) {
        for (const auto& [material, delay] : SortedByKeyName(*delays)) {
            texts.append(QStringLiteral("%1: %2").arg(ListedObjectName(*material), ToString(delay, nullptr)));
        }
    }
    return texts;
}

QStringList SuccessorsToStringList(const serialization::StateObject*, const std::any& value)
{
    // Mirrors PredecessorsToStringList: the same property name can hold a task's dependencies or a
    // material's successors, and the stored type decides which. Successors carry no delay here, so
    // plain names are enough.
    QStringList texts;
    if (const auto* dependencies = std::any_cast<domain::Task::Dependencies>(&value)) {
        for (const domain::Object* object : SortedListObjects(*dependencies)) {
            const domain::Task* task = static_cast<const domain::Dependency*>(object)->successor();
            texts.append(task ? ListedObjectName(*task) : QString());
        }
    } else if (const auto* materials = std::any_cast<domain::Material::Successors>(&value)) {
        texts = ListedObjectNames(SortedListObjects(*materials));
    }
    return texts;
}

QStringList CenterlineToStringList(const serialization::StateObject*, const std::any& value)
{
    if (const auto* centerline = std::any_cast<domain::Location::Centerline>(&value)) {
        return {ListCountText(centerline->size())};
    }
    return {};
}

QStringList PolygonToStringList(const serialization::StateObject*, const std::any& value)
{
    if (const auto* polygon = std::any_cast<domain::Location::Polygon>(&value)) {
        return {ListCountText(polygon->size())};
    }
    return {};
}

QStringList DataToStringList(const serialization::StateObject*, const std::any& value)
{
    if (const auto* data = std::any_cast<presentation::Image::Bytes>(&value)) {
        // No decimals and units of 1024, so 12288 bytes are shown as 12 kilobytes.
        return {QLocale().formattedDataSize(
            boost::numeric_cast<qint64>(data->size()), 0, QLocale::DataSizeTraditionalFormat)};
    }
    return {};
}

QStringList SubdomainsToStringList(const serialization::StateObject*, const std::any& value)
{
    if (const auto* subdomains = std::any_cast<std::vector<std::string>>(&value)) {
        return ToQStringList(*subdomains);
    }
    return {};
}

void SubdomainsFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    std::vector<std::string> subdomains;
    subdomains.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        // Empty texts and duplicates are kept, so what SubdomainsToStringList gives is written
        // back unchanged.
        subdomains.push_back(text.toStdString());
    }
    owner.SetProperty("subdomains", subdomains);
}

QStringList CommentToStringList(const serialization::StateObject*, const std::any& value)
{
    if (const auto* comment = std::any_cast<std::string>(&value)) {
        // The document parses the HTML and drops the markup: "<b>Wet</b> ore" becomes "Wet ore".
        // Line breaks stay inside the single entry.
        QTextDocument document;
        document.setHtml(QString::fromStdString(*comment));
        return {document.toPlainText()};
    }
    return {};
}

void CommentFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    const QString joined = texts.join(QStringLiteral("; "));
    // The list shows the comment as plain text: unless the user changed
    // it, writing it back would throw away the comment's formatting and
    // embedded images.
    const QStringList shown = CommentToStringList(&owner, owner.GetPropertyValue("comment"));
    // The comparison needs exactly one shown text. If the property holds no string, the shown list
    // is empty and the joined text is written.
    if (shown.size() == 1 && shown.front() == joined) {
        return;
    }
    owner.SetProperty("comment", joined.toStdString());
}

QStringList DistanceIntervalsToStringList(const serialization::StateObject*, const std::any& value)
{
    QStringList texts;
    if (const auto* intervals = std::any_cast<std::vector<std::any>>(&value)) {
        for (const std::any& element : *intervals) {
            const auto* number = std::any_cast<double>(&element);
            if (number == nullptr) {
                continue;
            }
            // NaN and +infinity both mean an open end in the display.
            // DistanceIntervalsFromStringList turns a closing "..." into +infinity, so a NaN at
            // the end does not survive a round trip as NaN.
            const bool open = std::isnan(*number) || *number == std::numeric_limits<double>::infinity();
            texts.append(open ? QStringLiteral("...") : ToString(*number, QLocale(), PROJECT_DECIMALS));
        }
    }
    return texts;
}

void DistanceIntervalsFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    // The elements are wrapped in std::any because DistanceIntervalsToStringList casts to exactly
    // this vector type and then each element to double. The texts "100", "", "250", "..." give
    // 100, 250 and +infinity.
    std::vector<std::any> intervals;
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        // Empty entries are dropped and the open end closes the list.
        if (text.trimmed().isEmpty() || (i + 1 == texts.size() && text == QStringLiteral("..."))) {
            continue;
        }
        const Reading<double> number = ReadNumber(text);
        if (!number) {
            // Leaves before SetProperty, so one unreadable number keeps the whole old list in
            // place.
            throw Exception(number.GetReason());
        }
        intervals.emplace_back(*number);
    }
    if (!texts.isEmpty() && texts.back() == QStringLiteral("...")) {
        intervals.emplace_back(std::numeric_limits<double>::infinity());
    }
    owner.SetProperty("haulDistanceCombinationIntervals", intervals);
}

QStringList ObjectFilterToStringList(const serialization::StateObject*, const std::any& value)
{
    QStringList texts;
    // Object properties hand out their objects as state objects.
    const presentation::ObjectFilter* objectFilter = nullptr;
    // The cast must name the pointer type that was stored, so both forms are tried. A null pointer
    // in either form ends in the empty list below.
    if (const auto* held = std::any_cast<serialization::StateObject*>(&value)) {
        objectFilter = dynamic_cast<const presentation::ObjectFilter*>(*held);
    } else if (const auto* typed = std::any_cast<presentation::ObjectFilter*>(&value)) {
        objectFilter = *typed;
    }
    if (objectFilter == nullptr) {
        return texts;
    }
    const presentation::ObjectFilter::Cherries& cherries = objectFilter->cherries();
    // Only the objects are sorted; the sign is looked up again afterwards. at() cannot miss, since
    // every object in the list is a key of the same map.
    std::vector<const domain::Object*> objects;
    objects.reserve(cherries.size());
    for (const auto& [object, included] : cherries) {
        objects.push_back(object);
    }
    for (const domain::Object* object : SortedByName(objects, Collator())) {
        const QString sign = cherries.at(object) ? QStringLiteral("+") : QStringLiteral("-");
        texts.append(sign + (object->IsInvisible() ? QStringLiteral("(None)") : ListedObjectName(*object)));
    }
    return texts;
}

void TaskFilterFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    ObjectFilterFromStringList<domain::Task>(owner, texts);
}

void LocationFilterFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    ObjectFilterFromStringList<domain::Location>(owner, texts);
}

void MaterialFilterFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    ObjectFilterFromStringList<domain::Material>(owner, texts);
}

void HaulFilterFromStringList(serialization::StateObject& owner, const QStringList& texts)
{
    ObjectFilterFromStringList<domain::Haul>(owner, texts);
}

QStringList HaulExceptionsToStringList(const serialization::StateObject* object, const std::any&)
{
    // Works from the owner, not the value, because the task's own material decides which
    // exceptions are shown. A null owner, an owner that is no task and a task without a material
    // all give an empty list.
    const auto* task = dynamic_cast<const domain::Task*>(object);
    if (task == nullptr || task->material() == nullptr) {
        return {};
    }
    const domain::Material& material = *task->material();
    const bool source = material.IsSource();
    const bool destination = material.IsDestination();
    if (!source && !destination) {
        return {};
    }
    // Haulage pairs a source with a destination. For a task whose material is only a source,
    // exceptions with a destination material are kept and those with a pure source are left out. A
    // material that is both accepts either kind.
    std::vector<const domain::Object*> kept;
    for (const domain::Task* other : task->haulExceptions()) {
        const domain::Material* otherMaterial = other->material();
        if (otherMaterial != nullptr
            && ((source && otherMaterial->IsDestination()) || (destination && otherMaterial->IsSource()))) {
            kept.push_back(other);
        }
    }
    return ListedObjectNames(SortedByName(kept, Collator()));
}

void HaulExceptionsFromStringList(serialization::StateObject& task, const QStringList& names)
{
    domain::Task::Tasks tasks;
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) {
            continue;
        }
        // Blank entries and names without a task are skipped; the tasks that were found replace
        // the old set as a whole.
        if (domain::Task* found = FindTaskByName(trimmed)) {
            tasks.insert(found);
        }
    }
    task.SetProperty("haulExceptions", tasks);
}

} // namespace hl::gui
