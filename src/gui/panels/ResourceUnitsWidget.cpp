/*
 * Edits the resources and trucks of an owner as one table, resources with their units first, then
 * trucks without. Update fills the rows from the owner; SetCellData and DeleteRows write back,
 * each in one transaction. A changed row is stored as the removal of its former object followed by
 * the insertion of the current one.
 */
#include "gui/panels/ResourceUnitsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"

#include "domain/HasResourceUnits.h"
#include "domain/HaulResource.h"
#include "domain/Resource.h"

#include <vector>

namespace hl::gui {

namespace {

// Takes the object of a row out of the owner: a resource by units 0, a
// truck by removal.
void RemoveFromOwner(domain::HasResourceUnits& owner, const domain::Object* object)
{
    if (const auto* resource = dynamic_cast<const domain::Resource*>(object)) {
        owner.SetResourceUnits(*resource, 0.0);
    } else if (const auto* truck = dynamic_cast<const domain::HaulResource*>(object)) {
        owner.RemoveHaulResource(*truck);
    }
}

} // namespace

// The owner is held by reference and must outlive the table.
ResourceUnitsWidget::ResourceUnitsWidget(domain::HasResourceUnits& owner, QWidget* parent)
    : KernelTableWidget({tr("Resource"), tr("Units")}, parent)
    , m_owner(owner)
{
    m_emptyLastRow = true;
}

bool ResourceUnitsWidget::IsOffered(const domain::Object& object) const
{
    if (const auto* resource = dynamic_cast<const domain::Resource*>(&object)) {
        // Null when the owner is no resource, such as a task; then only the check for duplicates
        // applies.
        const auto* self = dynamic_cast<const domain::Resource*>(&m_owner);
        if (resource == self || m_owner.HasResource(*resource, false)) {
            return false;
        }
        // Refuses a candidate that contains the owner: if group A contains B, the table of B does
        // not offer A.
        return !self || !resource->HasResource(*self, true);
    }
    if (const auto* truck = dynamic_cast<const domain::HaulResource*>(&object)) {
        return !m_owner.HasHaulResource(*truck, false);
    }
    return false;
}

void ResourceUnitsWidget::Update()
{
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(0, {domain::Resource::ClassId(), domain::HaulResource::ClassId()});
    SetColumnObjectFilter(0, [this](const domain::Object& object) { return IsOffered(object); });
    SetColumnType(1, qMetaTypeId<NumberItem>());

    const domain::ResourceUnits units = m_owner.GetAllResourceUnits(false);
    std::vector<const domain::Resource*> resources;
    for (const auto& entry : units) {
        resources.push_back(entry.first);
    }
    SortByName(resources);
    int row = 0;
    for (const domain::Resource* resource : resources) {
        SetData(row, 0, resource);
        NumberItem item;
        item.value = units.at(resource);
        SetData(row, 1, QVariant::fromValue(item));
        ++row;
    }
    const domain::HaulResources usedTrucks = m_owner.GetHaulResources(false);
    std::vector<const domain::HaulResource*> trucks(usedTrucks.begin(), usedTrucks.end());
    SortByName(trucks);
    for (const domain::HaulResource* truck : trucks) {
        SetData(row, 0, truck);
        SetData(row, 1, tr("N/A"));
        // Trucks carry no amount, so the cell holds plain text and takes no edit.
        SetEditable(row, 1, false);
        ++row;
    }
}

void ResourceUnitsWidget::SetCellData(int row, int /*column*/)
{
    const domain::Object* object = GetCellObject(*this, row, 0);
    if (!object) {
        // A cleared resource cell is no removal: Delete removes.
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // ProgramValueRole gives the object the row showed before the edit; a new row has none, and
    // nothing is removed. The removal must come first: when only the units changed, old and new
    // object are the same, and removing it afterwards would drop the units just stored.
    RemoveFromOwner(m_owner, GetCellObject(*this, row, 0, ProgramValueRole));
    if (const auto* resource = dynamic_cast<const domain::Resource*>(object)) {
        const QVariant units = GetData(row, 1);
        const NumberItem item = qvariant_cast<NumberItem>(units);
        // Anything but a valid number counts as 1 unit: a resource picked in the last row without
        // units, or one that replaces a truck, whose cell still holds N/A.
        const bool valid = units.userType() == qMetaTypeId<NumberItem>() && item.IsValid();
        m_owner.SetResourceUnits(*resource, valid ? *item.value : 1.0);
    } else if (const auto* truck = dynamic_cast<const domain::HaulResource*>(object)) {
        m_owner.AddHaulResource(*truck);
    }
    transaction->Commit(tr("Set resource units"));
}

void ResourceUnitsWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const int row : GetSelectedRows()) {
        // A row without an object changes nothing, since both casts of a null pointer give null.
        RemoveFromOwner(m_owner, GetCellObject(*this, row, 0));
    }
    transaction->Commit(tr("Remove resource"));
}

} // namespace hl::gui
