// Filters of Haulora projects: a named selection of materials, locations and
// tasks becomes a filter of the views with one object filter of picks for
// each kind of object it selects.

#include "importexport/HauloraInputArchive.h"

#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/SnapshotObject.h"

#include <utility>

namespace hl::importexport {

namespace {

// Creates the object filter with the filter as its constructor argument and then stores it in the
// filter under the given property name, so a caller has only to add picks to the pointer it gets
// back.
presentation::ObjectFilter* MakeObjectFilter(presentation::Filter& filter, const char* property)
{
    auto* objectFilter = serialization::Create<presentation::ObjectFilter>(static_cast<domain::Object*>(&filter));
    filter.SetProperty(property, objectFilter);
    return objectFilter;
}

// A pick of no object means nothing: a nil reference is passed over.
void HauloraPick(presentation::ObjectFilter& objectFilter, const domain::Object* object, bool include)
{
    if (object != nullptr) {
        objectFilter.SetCherry(*object, include);
    }
}

} // namespace

// Sets the archived id on the new filter before RestoreObject runs: that call gets only the
// memento, not the filter, so the id is what ties the two together.
presentation::Filter* HauloraInputArchive::RestoreFilter(const serialization::Memento& memento)
{
    auto* filter = serialization::Create<presentation::Filter>(static_cast<domain::Object*>(m_settings));
    filter->SetObjectId(memento.GetSnapshotObject().GetObjectId());
    RestoreObject(memento);

    // The flag decides whether there is a material filter at all. A set flag with an empty list
    // still creates one, without picks; a cleared flag leaves the property unset and the list
    // unread.
    if (memento.Get<bool>("210")) {
        presentation::ObjectFilter* materials = MakeObjectFilter(*filter, "materialFilter");
        for (const boost::uuids::uuid& id : memento.Get<std::vector<boost::uuids::uuid>>("202")) {
            HauloraPick(*materials, GetOrRestore<domain::Material>(id), true);
        }
    }
    if (memento.Get<bool>("212")) {
        presentation::ObjectFilter* locations = MakeObjectFilter(*filter, "locationFilter");
        using Places = std::map<boost::uuids::uuid, std::pair<double, double>>;
        for (const auto& entry : memento.Get<Places>("204")) {
            // Only the keys of the map, the location ids, become picks; the pair of numbers stored
            // with each is not used.
            HauloraPick(*locations, GetOrRestore<domain::Location>(entry.first), true);
        }
    }
    // Tasks have no flag of their own: one id in either list is enough to create the task filter,
    // and two empty lists leave it out.
    const auto excluded = memento.Get<std::vector<boost::uuids::uuid>>("206");
    const auto included = memento.Get<std::vector<boost::uuids::uuid>>("207");
    if (!excluded.empty() || !included.empty()) {
        presentation::ObjectFilter* tasks = MakeObjectFilter(*filter, "taskFilter");
        for (const boost::uuids::uuid& id : included) {
            HauloraPick(*tasks, GetOrRestore<domain::Task>(id), true);
        }
        // Exclusions come after inclusions, so for a task named in both lists the exclusion is the
        // last pick set.
        for (const boost::uuids::uuid& id : excluded) {
            HauloraPick(*tasks, GetOrRestore<domain::Task>(id), false);
        }
    }
    return filter;
}

} // namespace hl::importexport
