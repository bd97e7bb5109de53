/*
 * Shows one row per resource whose production rate for the material is not zero, and turns edits
 * of those rows into rate changes on the resources. Update fills the table from the project;
 * SetCellData and DeleteRows write back, each in a transaction of its own. A rate of zero is the
 * only mark of "does not produce", so removing a row means setting zero.
 */
#include "gui/panels/MaterialResourceWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Quantity.h"
#include "domain/Resource.h"

#include <vector>

namespace hl::gui {

namespace {

// Rates are stored per second and shown per hour.
constexpr double SecondsPerHour = 3600.0;

} // namespace

MaterialResourceWidget::MaterialResourceWidget(domain::Material& material, QWidget* parent)
    : KernelTableWidget({tr("Resource"), tr("Production rate")}, parent)
    , m_material(material)
{
    m_emptyLastRow = true;
}

void MaterialResourceWidget::Update()
{
    const domain::Material* material = &m_material;
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(0, {domain::Resource::ClassId()});
    // Offers only resources with a zero rate, so one already listed cannot be picked for a second
    // row.
    SetColumnObjectFilter(0, [material](const domain::Object& object) {
        const auto* resource = dynamic_cast<const domain::Resource*>(&object);
        return resource && resource->GetProductionRate(*material) == 0.0;
    });
    SetColumnType(1, QMetaType::Double);

    std::vector<const domain::Resource*> resources;
    if (const domain::Project* project = GetProject()) {
        for (const domain::Resource* resource : project->GetResources()) {
            if (resource->GetProductionRate(m_material) != 0.0) {
                resources.push_back(resource);
            }
        }
    }
    SortByName(resources);
    const std::string unit = m_material.unit() + "/h";
    int row = 0;
    for (const domain::Resource* resource : resources) {
        SetData(row, 0, resource);
        // A stored rate of 0.5 per second is shown as 0.5 * 3600 = 1800 per hour.
        const domain::Quantity rate(resource->GetProductionRate(m_material) * SecondsPerHour, unit);
        SetData(row, 1, ToQVariant(domain::Value(rate)));
        ++row;
    }
}

void MaterialResourceWidget::SetCellData(int row, int /*column*/)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Zeroing comes first: if the row now names another resource, the former one leaves the table;
    // if it is the same, the new rate below overwrites the zero.
    if (auto* filled = dynamic_cast<domain::Resource*>(GetCellObject(*this, row, 0, ProgramValueRole))) {
        filled->SetProductionRate(m_material, 0.0);
    }
    auto* resource = dynamic_cast<domain::Resource*>(GetCellObject(*this, row, 0));
    if (!resource) {
        // A cleared resource cell changes nothing: the removal above rolls back.
        return;
    }
    // A row without a number gets 1 per hour, stored as 1 / 3600 per second.
    const double perHour = GetCellNumber(*this, row, 1).value_or(1.0);
    resource->SetProductionRate(m_material, perHour / SecondsPerHour);
    transaction->Commit(tr("Edit resources"));
}

void MaterialResourceWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const int row : GetSelectedRows()) {
        // Selected rows that hold no resource are skipped.
        if (auto* resource = dynamic_cast<domain::Resource*>(GetCellObject(*this, row, 0))) {
            resource->SetProductionRate(m_material, 0.0);
        }
    }
    transaction->Commit(tr("Remove resource"));
}

} // namespace hl::gui
