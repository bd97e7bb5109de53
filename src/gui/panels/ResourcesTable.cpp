/*
 * Lists the project's resources in collated order, with whether each may be levelled and its
 * maximum units, and writes edits into the resource's properties. Update rebuilds the rows from
 * the open project and heeds its autoLevelResources switch; SetCellData finds the resource through
 * the row's first cell and stores just the changed column.
 */
#include "gui/panels/ResourcesTable.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/CellValues.h"

#include "domain/Project.h"
#include "domain/Resource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hl::gui {

ResourcesTable::ResourcesTable(QWidget* parent)
    : KernelTableWidget({tr("Resource"), tr("Can Level"), tr("Max Units")}, parent)
{
}

void ResourcesTable::Update()
{
    SetColumnType(ResourceColumn, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(ResourceColumn, {domain::Resource::ClassId()});
    SetColumnType(CanLevelColumn, QMetaType::Bool);
    SetColumnType(MaxUnitsColumn, qMetaTypeId<NumberItem>());
    const domain::Project* project = GetProject();
    if (project == nullptr) {
        // Without a project no row may stay, as its cells would still refer to a resource.
        SetRowCount(0);
        return;
    }
    const bool autoLevel = project->autoLevelResources();
    std::vector<domain::Resource*> resources = project->GetResources();
    const Collator collator;
    std::sort(resources.begin(), resources.end(),
        [&](const domain::Resource* a, const domain::Resource* b) { return collator.Compare(a, b) < 0; });
    SetRowCount(static_cast<int>(resources.size()));
    int row = 0;
    for (const domain::Resource* resource : resources) {
        SetData(row, ResourceColumn, resource);
        // With automatic levelling off the box is unticked and locked whatever the resource holds;
        // its own canLevel is left alone and shows again once levelling is on.
        SetData(row, CanLevelColumn, autoLevel && resource->canLevel());
        const bool canLevelEditable = autoLevel && resource->GetProperty("canLevel")->IsEditable();
        SetEditable(row, CanLevelColumn, canLevelEditable);
        SetEnabled(row, CanLevelColumn, canLevelEditable);
        NumberItem maxUnits;
        // An unset maximum is a blank cell, not 0, and a blank cell is stored as unset again by
        // SetCellData.
        maxUnits.nullable = true;
        if (resource->maxUnits()) {
            maxUnits.value = *resource->maxUnits();
        }
        SetData(row, MaxUnitsColumn, QVariant::fromValue(maxUnits));
        ++row;
    }
}

void ResourcesTable::SetCellData(int row, int column)
{
    auto* resource = dynamic_cast<domain::Resource*>(ToObject(GetData(row, ResourceColumn, ProgramValueRole)));
    if (resource == nullptr) {
        return;
    }
    switch (column) {
    case CanLevelColumn:
        resource->GetProperty("canLevel")->SetValue(std::any(GetData(row, column).toBool()));
        break;
    case MaxUnitsColumn: {
        const std::optional<double> value = ToOptionalNumber(GetData(row, column));
        if (!value) {
            // The any holds a std::optional<int> here as well as below, so the property receives
            // the same type for a cleared cell as for a number.
            resource->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>()));
            break;
        }
        // Whole units of a 32-bit count; anything else is refused before it
        // is converted.
        const double units = std::trunc(*value);
        // isfinite is needed for NaN, which would pass both comparisons. The upper bound stops
        // values such as 3000000000, whose cast to int would be undefined. The throw comes before
        // SetValue, so the stored maximum stays as it was.
        if (!std::isfinite(units) || units < 0.0 || units > double(std::numeric_limits<int>::max())) {
            throw Exception(tr("Max Units must be a whole number from 0 to %1.").arg(std::numeric_limits<int>::max()));
        }
        resource->GetProperty("maxUnits")->SetValue(std::any(std::optional<int>(static_cast<int>(units))));
        break;
    }
    default:
        break;
    }
}

} // namespace hl::gui
