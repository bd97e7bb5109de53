// The property copy of the project-to-project import: a generic layer that
// copies every editable scalar by name, then one step per class that carries
// references, lists and maps over to the target project, translating every
// referenced source object into its imported target.

#include "importexport/OstrelProjectImporter.h"

#include "domain/Calendar.h"
#include "domain/HaulResource.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/Value.h"
#include "presentation/Chart.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/Image.h"
#include "presentation/MassCurve.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Report.h"
#include "presentation/RouteCriterion.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Property.h"
#include "utils/Exception.h"

#include <string_view>
#include <variant>

namespace hl::importexport {
namespace {

// Read from single objects with a default of false, so an object that lacks the property is
// copied. CopyProperties tests it on both sides of a pair, and CopyTaskProperties tests it again
// on calendars.
constexpr const char* IMPORT_DONT_COPY_MARKER = "OstrelProjectImporter/DontCopy";
constexpr const char* IMPORT_USE_DEFAULT_CALENDAR_MARKER = "import/useDefaultCalendar";

// Either side of a pair may carry the marker; one is enough to leave the target as it is.
bool IsMarkedDontCopy(const domain::Object& object)
{
    return object.GetProperty<bool>(IMPORT_DONT_COPY_MARKER, false);
}

// Plain values: booleans, numbers, texts, times, durations, colours and
// quantities; never object references, lists or maps.
bool IsGenericValue(const std::any& value)
{
    // The empty alternative stands for a value with no plain form here. An object pointer is
    // refused because it would tie the target to an object of the source project; the class steps
    // translate those.
    const domain::Value converted = domain::ToValue(value);
    return !std::holds_alternative<std::monostate>(converted) && !std::holds_alternative<domain::Object*>(converted);
}

// A value shown in the document's units beside the plain property that
// stores it ("quantity_u" beside "quantity"): the plain one carries it, and
// its units would be read against target objects not yet copied.
bool IsUnitCompanion(const domain::Object& object, std::string_view name)
{
    // For "quantity_u" the last two characters are cut and "quantity" is looked up: found, so the
    // name is a companion. A name ending in "_u" without such a partner is an ordinary property
    // and is copied. The size test keeps the bare suffix from being looked up as an empty name.
    constexpr std::string_view suffix = "_u";
    return name.size() > suffix.size() && name.ends_with(suffix)
        && object.GetProperties().Find(name.substr(0, name.size() - suffix.size())) != nullptr;
}

} // namespace

// Runs the generic layer, then offers the pair to each class step; a step whose class does not fit
// returns at once. References are translated through the objects imported so far, so the objects a
// pair refers to must be imported before this call, or the links to them are dropped.
void OstrelProjectImporter::CopyProperties(const domain::Object& source, domain::Object& target)
{
    // The check is by target, not by source: when two source objects are merged onto one target,
    // the first pair copied decides its properties and the second changes nothing.
    if (m_copied.contains(&target)) {
        return;
    }
    // Source and target are the same object when a task was answered by itself instead of being
    // created, as happens under the update policies.
    if (&source == &target || IsMarkedDontCopy(source) || IsMarkedDontCopy(target)) {
        return;
    }
    // The generic values come first so that the class steps can overwrite them, as the task step
    // does with the times.
    CopyGenericProperties(source, target);
    CopyClassProperties<domain::Location>(source, target);
    CopyClassProperties<presentation::Image>(source, target);
    CopyClassProperties<domain::Material>(source, target);
    CopyClassProperties<domain::Calendar>(source, target);
    CopyClassProperties<domain::Resource>(source, target);
    CopyClassProperties<domain::HaulResource>(source, target);
    CopyClassProperties<presentation::Report>(source, target);
    CopyClassProperties<presentation::Filter>(source, target);
    CopyClassProperties<domain::Task>(source, target);
    CopyClassProperties<presentation::MassCurve>(source, target);
    CopyClassProperties<presentation::Chart>(source, target);
    // The generic layer skips the name, so only the flag crosses over here.
    target.SetAutoname(source.autoname());
    // Entered last: if a step throws, the target does not count as copied.
    m_copied.insert(&target);
}

void OstrelProjectImporter::CopyGenericProperties(const domain::Object& source, domain::Object& target)
{
    // The cast is valid only after the class test to its left, so the order of the two conditions
    // matters.
    const bool sumTask = source.IsKindOf(domain::Task::ClassId())
        && static_cast<const domain::Task&>(source).IsSumTask();
    for (const auto& [name, property] : source.GetProperties()) {
        if (name == "name") {
            continue;
        }
        // A summary task's times are not written as values of its own; CopyTaskProperties likewise
        // leaves them alone when the target is a summary task.
        if (sumTask && (name == "startTime" || name == "finishTime" || name == "duration")) {
            continue;
        }
        // This tests the source's property; the target's counterpart is tested separately below,
        // because the same name can be editable on one side and not on the other.
        if (!property->IsEditable() || IsUnitCompanion(source, name)) {
            continue;
        }
        const std::any value = property->GetValue();
        if (!IsGenericValue(value)) {
            continue;
        }
        // A target that cannot take the value now (a summary task's
        // stations, say) keeps its own.
        const std::string field(name);
        // Only a property that is found and not editable stops the copy. A name the target does
        // not list still goes on to SetProperty.
        if (const serialization::Property* own = target.GetProperties().Find(name);
            own != nullptr && !own->IsEditable()) {
            continue;
        }
        target.SetProperty(field, value);
    }
}

// One template holds all class steps, and if constexpr keeps just the branch for T. A reference is
// replaced by its imported target, and an entry whose object was not imported is left out. Entries
// set one by one are added to those a merged target already has, while sets and maps built locally
// are handed over whole.
template <class T>
void OstrelProjectImporter::CopyClassProperties(const domain::Object& source, domain::Object& target)
{
    const bool p1 = source.IsKindOf(T::ClassId());
    const bool p2 = target.IsKindOf(T::ClassId());
    // A pair must agree on every class: both of it or neither. A mapping that joins, say, a
    // location with a material stops here before the casts below.
    HL_ASSERT((p1 && p2) || (!p1 && !p2));
    if (!p1) {
        return;
    }
    const auto& from = static_cast<const T&>(source);
    auto& to = static_cast<T&>(target);
    if constexpr (std::is_same_v<T, domain::Location>) {
        // Without a custom polygon the target keeps its own outline; the centerline is copied in
        // either case, even when empty.
        if (from.customPolygon()) {
            to.SetPolygonPoints(from.polygon());
        }
        to.SetCenterlinePoints(from.centerline());
    } else if constexpr (std::is_same_v<T, presentation::Image>) {
        to.SetData(from.data().data(), from.data().size());
    } else if constexpr (std::is_same_v<T, domain::Material>) {
        // The first half of an entry belongs to the source material itself; the second maps output
        // materials to coefficients. If the source material was not imported, its refinings go
        // with it.
        for (const auto& [material, entry] : from.sources()) {
            domain::Material* sourceMaterial = TargetOf<domain::Material>(material);
            if (sourceMaterial == nullptr) {
                continue;
            }
            // Entered before the refinings, which name the same source material.
            to.AddOrUpdateSource(*sourceMaterial, entry.first);
            for (const auto& [output, coefficient] : entry.second) {
                if (domain::Material* refined = TargetOf<domain::Material>(output)) {
                    // The try stands inside the loop, so a refusal costs one refining and the next
                    // output is still tried.
                    try {
                        to.AddOrUpdateRefining(*sourceMaterial, *refined, coefficient);
                    } catch (const std::exception&) {
                        // A refining the target refuses is left out.
                    }
                }
            }
        }
        // Each predecessor is tried by itself as well, so which precedences survive a loop can
        // depend on the order they are met in.
        for (const auto& [material, delay] : from.predecessors()) {
            if (domain::Material* predecessor = TargetOf<domain::Material>(material)) {
                try {
                    to.SetPredecessor(*predecessor, delay);
                } catch (const std::exception&) {
                    // A precedence the target refuses (a loop) is left out.
                }
            }
        }
    } else if constexpr (std::is_same_v<T, domain::Calendar>) {
        to.CopyGenerators(from);
    } else if constexpr (std::is_same_v<T, domain::Resource>) {
        for (const auto& [material, rate] : from.productionRates()) {
            if (const domain::Material* material2 = TargetOf<domain::Material>(material)) {
                to.SetProductionRate(*material2, rate);
            }
        }
        for (const auto& [resource, units] : from.resourceUnits()) {
            if (const domain::Resource* resource2 = TargetOf<domain::Resource>(resource)) {
                to.SetResourceUnits(*resource2, units);
            }
        }
        domain::HaulResources haulResources;
        for (const domain::HaulResource* haulResource : from.haulResources()) {
            if (const domain::HaulResource* haulResource2 = TargetOf<domain::HaulResource>(haulResource)) {
                haulResources.insert(haulResource2);
            }
        }
        // Written even when empty, so a source without imported haul resources passes on an empty
        // set.
        to.SetProperty("haulResources", haulResources);
    } else if constexpr (std::is_same_v<T, domain::HaulResource>) {
        domain::HaulResource::Capacities capacities;
        for (const auto& [material, capacity] : from.capacities()) {
            if (const domain::Material* material2 = TargetOf<domain::Material>(material)) {
                // If two source materials were merged onto one target material, the capacity met
                // last stays.
                capacities[material2] = capacity;
            }
        }
        to.SetCapacities(capacities);
        to.SetProperty("exceptions", from.exceptions());
    } else if constexpr (std::is_same_v<T, presentation::Report>) {
        // Columns, functions and intervals are passed on as they stand; of the values set here,
        // only the filter is an object that needs translating.
        to.SetProperty("classId", from.classId());
        to.SetProperty("columns", from.columns());
        to.SetProperty("sortBy", from.sortBy());
        to.SetProperty("groupBy", from.groupBy());
        for (const auto& [column, function] : from.aggregates()) {
            to.SetAggregate(column, function);
        }
        for (const auto& [column, order] : from.sortOrders()) {
            to.SetSortOrder(column, order);
        }
        for (const auto& [column, values] : from.groupIntervals()) {
            to.SetGroupIntervals(column, values);
        }
        // A report without a filter leaves the target's filter alone, while a filter that was not
        // imported is written as null.
        if (from.filter() != nullptr) {
            to.SetProperty("filter", TargetOf<presentation::Filter>(from.filter()));
        }
        for (const auto& [column, weightColumn] : from.aggregateWeightColumns()) {
            to.SetAggregateWeightColumn(column, weightColumn);
        }
    } else if constexpr (std::is_same_v<T, presentation::Filter>) {
        // A null part comes back as null and is set too, so the target ends up with the same parts
        // as the source.
        to.SetTaskFilter(CopyObjectFilter(to, from.taskFilter()));
        to.SetLocationFilter(CopyObjectFilter(to, from.locationFilter()));
        to.SetMaterialFilter(CopyObjectFilter(to, from.materialFilter()));
        to.SetHaulFilter(CopyObjectFilter(to, from.haulFilter()));
    } else if constexpr (std::is_same_v<T, domain::Task>) {
        CopyTaskProperties(from, to);
    } else if constexpr (std::is_same_v<T, presentation::MassCurve>) {
        if (domain::Location* location = TargetOf<domain::Location>(from.groundZeroLocation())) {
            to.SetProperty("groundZeroLocation", location);
        } else {
            // A station has meaning only along its location. When there is none, or it was not
            // imported, the station goes back to zero, overriding what the generic layer may have
            // set.
            to.SetProperty("groundZeroStation", 0.0);
        }
        for (const auto& [material, factor] : from.materials()) {
            if (const domain::Material* material2 = TargetOf<domain::Material>(material)) {
                to.SetMaterialFactor(*material2, factor);
            }
        }
    } else if constexpr (std::is_same_v<T, presentation::Chart>) {
        for (const domain::Object* location : from.locations()) {
            // GetImported takes a reference, so a null entry has to be passed over first. The list
            // holds plain objects, hence no lookup by class.
            if (location != nullptr) {
                if (const domain::Object* location2 = GetImported(*location)) {
                    to.AddLocation(*location2);
                }
            }
        }
        for (const auto& [material, factor] : from.materials()) {
            if (const domain::Material* material2 = TargetOf<domain::Material>(material)) {
                to.SetMaterialFactor(*material2, factor);
            }
        }
    }
}

// Carries over what the generic layer cannot: calendar, times, references and parent. The order
// counts, since the calendar is in place before the times and the automatic duration is decided
// last.
void OstrelProjectImporter::CopyTaskProperties(const domain::Task& source, domain::Task& target)
{
    domain::Calendar* sourceCalendar = source.calendar();
    // A target found here implies a source calendar that is not null, which is why the test below
    // may dereference both.
    domain::Calendar* calendar = TargetOf<domain::Calendar>(sourceCalendar);
    // A calendar marked not to be copied keeps its own rules.
    if (calendar != nullptr && !IsMarkedDontCopy(*calendar) && !IsMarkedDontCopy(*sourceCalendar)) {
        calendar->CopyGenerators(*sourceCalendar);
    }
    const bool useDefaultCalendar = source.GetProject().GetProperty<bool>(IMPORT_USE_DEFAULT_CALENDAR_MARKER, false);
    // Top level means no calendar, no parent, or a parent that has no parent itself. A calendar
    // nested one step deeper does not count.
    const bool topLevelCalendar = sourceCalendar == nullptr || sourceCalendar->parent() == nullptr
        || sourceCalendar->parent()->parent() == nullptr;
    // With the project's marker set, a task on a top-level calendar keeps the calendar the target
    // already has; a nested one is still assigned. Without the marker, a calendar that was not
    // imported is written as null.
    if (!(useDefaultCalendar && topLevelCalendar)) {
        target.SetCalendar(calendar);
    }
    if (!target.IsSumTask()) {
        // The generic layer may have written these under the target's former calendar, so they are
        // set again now that the calendar is settled.
        for (const char* timing : {"startTime", "finishTime", "duration"}) {
            target.SetProperty(timing, source.GetPropertyValue(timing));
        }
        target.SetLocation(TargetOf<domain::Location>(source.location()));
        target.SetMaterial(TargetOf<domain::Material>(source.material()));
        target.SetIntervals(source.intervals());
        target.SetActuals(source.actuals());
        // Clears the target's own units so that only the source's remain: a target with A at 1
        // merged with a source of B at 2 ends with B alone. A source without units leaves the
        // target's in place.
        if (!source.resourceUnits().empty()) {
            target.SetResourceUnitsImpl({});
        }
    }
    for (const auto& [resource, units] : source.resourceUnits()) {
        if (const domain::Resource* resource2 = TargetOf<domain::Resource>(resource)) {
            target.SetResourceUnits(*resource2, units);
        }
    }
    domain::HaulResources haulResources;
    for (const domain::HaulResource* haulResource : source.haulResources()) {
        if (const domain::HaulResource* haulResource2 = TargetOf<domain::HaulResource>(haulResource)) {
            haulResources.insert(haulResource2);
        }
    }
    target.SetHaulResources(haulResources);
    try {
        // Null when the source has no parent or the parent was not imported.
        target.SetTaskParent(TargetOf<domain::Task>(source.GetTaskParent()));
    } catch (const std::exception&) {
        // A parent the dependencies do not allow: the task stays where it is.
    }
    // The one place where a summary task gets its location, as the branch above passes it by; for
    // other tasks it is set again after the change of parent.
    target.SetLocation(TargetOf<domain::Location>(source.location()));
    const serialization::Property* autoDuration = target.GetProperty("autoDuration");
    // A start and a quantity but no duration: the duration is then left to the target to work out.
    // The flag is only ever switched on here, never off.
    if (source.startTime().IsValid() && !source.duration().IsValid() && source.GetQuantity().has_value()
        && autoDuration != nullptr && autoDuration->IsEditable()) {
        target.SetAutoDuration(true);
    }
}

presentation::ObjectFilter* OstrelProjectImporter::CopyObjectFilter(
    presentation::Filter& target, const presentation::ObjectFilter* source)
{
    if (source == nullptr) {
        return nullptr;
    }
    // Created under the target filter, so a second copy makes a second object filter instead of
    // changing the first.
    auto* filter = serialization::Create<presentation::ObjectFilter>(static_cast<domain::Object*>(&target));
    for (const auto& [object, pick] : source->cherries()) {
        if (object == nullptr) {
            continue;
        }
        // A pick whose object was not imported is dropped; the other picks and the criterion still
        // apply.
        if (const domain::Object* object2 = GetImported(*object)) {
            filter->SetCherry(*object2, pick);
        }
    }
    if (const presentation::Criterion* criterion = source->criterion()) {
        // Nothing is returned because the new criterion joins the filter through its parent.
        CopyCriterion(*filter, *criterion);
    }
    return filter;
}

// Copies a criterion tree depth first, each copy being the parent of its children's copies.
void OstrelProjectImporter::CopyCriterion(domain::Object& parent, const presentation::Criterion& source)
{
    const bool criterionParent = parent.IsKindOf(presentation::Criterion::ClassId());
    const bool objectFilterParent = parent.IsKindOf(presentation::ObjectFilter::ClassId());
    HL_ASSERT(criterionParent || objectFilterParent);
    // Tested before the plain case, which would also accept a route criterion but lose its
    // station, direction and road classes. A route criterion is copied without its children.
    if (source.IsKindOf(presentation::RouteCriterion::ClassId())) {
        const auto& route = static_cast<const presentation::RouteCriterion&>(source);
        // Set by name through the base: the criterion's own SetProperty sets
        // the compared property's path.
        serialization::StateObject& copy = *serialization::Create<presentation::RouteCriterion>(&parent);
        // A route without an object leaves the copy's property untouched, while an object that was
        // not imported is written as null.
        if (route.object() != nullptr) {
            copy.SetProperty("object", GetImported(*route.object()));
        }
        copy.SetProperty("station", route.station());
        copy.SetProperty("direction", route.direction());
        copy.SetProperty("roadClasses", route.roadClasses());
        copy.SetProperty("roadClassAllow", route.roadClassAllow());
        copy.SetProperty("useRoadClasses", route.useRoadClasses());
        return;
    }
    auto* copy = serialization::Create<presentation::Criterion>(&parent, source.op());
    copy->SetProperty(source.property());
    // A local copy, so swapping the pointer below leaves the source criterion unchanged. An object
    // that was not imported turns into null and the criterion itself is kept.
    domain::Value value = source.value();
    if (auto* object = std::get_if<domain::Object*>(&value)) {
        *object = *object != nullptr ? GetImported(**object) : nullptr;
    }
    copy->SetValue(value);
    for (const domain::Object* child : source.children()) {
        if (child->IsKindOf(presentation::Criterion::ClassId())) {
            CopyCriterion(*copy, static_cast<const presentation::Criterion&>(*child));
        }
    }
}

} // namespace hl::importexport
