/*
 * Keeps the ordered column names of an object grid, supplies defaults by the class of the rows,
 * and brings stored names up to date. New settings copy their list from a static table. When a
 * memento validates, ManageState edits a copy of the columns and stores it only if something
 * changed. Whether "unit" survives that step depends on the settings' place under their parent,
 * which IsMaterialGrid checks.
 */
#include "presentation/ObjectGridViewSettings.h"

#include "domain/HaulResource.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "domain/UpdatePropertyName.h"
#include "domain/UsageBreak.h"
#include "presentation/Settings.h"
#include "serialization/Memento.h"
#include "serialization/StringConversion.h"

#include <algorithm>
#include <utility>

namespace hl::presentation {

namespace {

using Columns = ObjectGridViewSettings::Columns;

const std::vector<std::pair<boost::uuids::uuid, Columns>>& DefaultColumns()
{
    // Built once, on first use. The order inside a list is the order in which the columns appear.
    static const std::vector<std::pair<boost::uuids::uuid, Columns>> table {
        {domain::Task::ClassId(),
            {"name", "duration", "startTime", "finishTime", "quantity_u", "predecessors", "successors"}},
        {domain::Material::ClassId(),
            {"name", "unit", "massUsage", "sources", "destinations", "refiningSources"}},
        {domain::Resource::ClassId(),
            {"name", "resourceUnits", "haulResources", "productionRates", "maxUnits", "canLevel"}},
        {domain::HaulResource::ClassId(),
            {"name", "speedInUserUnit_u", "extraDuration", "maxDistance_u", "capacities", "suitable", "exceptions"}},
        {domain::Location::ClassId(),
            {"name", "haulDirection", "roadClass", "width", "customPolygon", "color", "polygon", "centerline"}},
        {domain::Intersection::ClassId(),
            {"name", "locationFrom", "stationFrom_u", "locationTo", "stationTo_u", "length_u", "twoWay",
                "timingTask"}},
        {domain::UsageBreak::ClassId(), {"name", "location", "startStation_u", "endStation_u", "timingTask"}},
    };
    return table;
}

} // namespace

const boost::uuids::uuid& ObjectGridViewSettings::ClassId()
{
    static const boost::uuids::uuid id = serialization::ParseUuid("6d0e21b5-2409-4284-a3e4-17b68fb4a852");
    return id;
}

ObjectGridViewSettings::ObjectGridViewSettings(domain::Object* parent)
    : ViewSettings(parent)
{
}

ObjectGridViewSettings::ObjectGridViewSettings(domain::Object* parent, const boost::uuids::uuid& rowClassId)
    : ViewSettings(parent)
{
    // A virtual call in a constructor runs this class's version, so an override of
    // GetDefaultColumns in a derived class has no effect here. Such a class sets its own defaults
    // through SetColumnsDirect.
    m_columns.SetValueDirect(GetDefaultColumns(rowClassId));
}

ObjectGridViewSettings::ObjectGridViewSettings(
    serialization::StateManager& manager, const boost::uuids::uuid& objectId)
    : ViewSettings(manager, objectId)
{
}

ObjectGridViewSettings::ObjectGridViewSettings(const ObjectGridViewSettings& other)
    : ViewSettings(other)
{
    m_columns.SetValueDirect(other.columns());
}

bool ObjectGridViewSettings::IsKindOf(const boost::uuids::uuid& classId) const
{
    return classId == ClassId() || ViewSettings::IsKindOf(classId);
}

domain::Object* ObjectGridViewSettings::Clone() const
{
    return serialization::Create<ObjectGridViewSettings>(*this);
}

Columns ObjectGridViewSettings::GetDefaultColumns(const boost::uuids::uuid& rowClassId) const
{
    for (const auto& [classId, columns] : DefaultColumns()) {
        // Compares for the exact class id, without IsKindOf: a class derived from a listed one
        // gets no columns unless it has its own row.
        if (classId == rowClassId) {
            return columns;
        }
    }
    return {};
}

bool ObjectGridViewSettings::IsMaterialGrid() const
{
    // Settings without a parent, or with a parent of another kind, give null here and count as not
    // being the material grid.
    const auto* root = dynamic_cast<const Settings*>(parent());
    // Identity decides, not content: another grid listing the same columns under the same root is
    // not the material grid.
    return root != nullptr && root->materialGridViewSettings() == this;
}

void ObjectGridViewSettings::ManageState(serialization::Memento& memento)
{
    ViewSettings::ManageState(memento);
    if (memento.GetOperation() != serialization::Memento::VALIDATE) {
        return;
    }
    // Units are shown with the "_u" columns of their quantities now; only a
    // material has a "unit" property of its own, so its grid keeps that column.
    Columns kept = columns();
    // For example, "name", "unit", "quantity_u" becomes "name", "quantity_u" in a task grid, while
    // the material grid keeps its three entries.
    if (!IsMaterialGrid()) {
        std::erase(kept, std::string("unit"));
    }
    for (std::string& column : kept) {
        // Works on the string inside the copied list, so a renamed column keeps its position.
        domain::UpdatePropertyName(column);
    }
    // Columns that are already current compare equal, so validating them marks nothing as changed.
    if (kept != columns()) {
        NotifyChange();
        m_columns.SetValueDirect(std::move(kept));
    }
}

} // namespace hl::presentation
