/*
 * Edits the capacities of one truck as a table of material, amount and unit. Update writes the
 * entries sorted by material, and both SetCellData and DeleteRows copy the whole map, change the
 * copy and hand it back in one transaction.
 */
#include "gui/panels/HaulResourceCapacityWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"

#include "domain/HaulResource.h"
#include "domain/Material.h"

#include <algorithm>
#include <vector>

namespace hl::gui {

namespace {

// A new capacity left empty carries this much.
constexpr double DefaultCapacity = 10.0;

} // namespace

HaulResourceCapacityWidget::HaulResourceCapacityWidget(domain::HaulResource& haulResource, QWidget* parent)
    : KernelTableWidget({tr("Material"), tr("Capacity"), tr("Unit")}, parent)
    , m_haulResource(haulResource)
{
    m_emptyLastRow = true;
}

void HaulResourceCapacityWidget::Update()
{
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(0, {domain::Material::ClassId()});
    const domain::HaulResource* truck = &m_haulResource;
    // The choice offers only materials with the mass usage Cut that have no capacity yet, so a new
    // row cannot pick a material that is already listed. The lambda asks the truck on each call
    // and so must not outlive it.
    SetColumnObjectFilter(0, [truck](const domain::Object& object) {
        const auto* material = dynamic_cast<const domain::Material*>(&object);
        return material && material->massUsage() == domain::MassUsage::Cut && !truck->HasCapacity(*material);
    });
    SetColumnType(1, QMetaType::Double);
    SetColumnType(2, QMetaType::QString);

    // Copied into a vector so that the entries can be sorted by material for display.
    std::vector<std::pair<const domain::Material*, double>> entries(
        m_haulResource.capacities().begin(), m_haulResource.capacities().end());
    const Collator collator;
    std::sort(entries.begin(), entries.end(),
        [&](const auto& a, const auto& b) { return collator.Compare(a.first, b.first) < 0; });
    int row = 0;
    for (const auto& [material, capacity] : entries) {
        SetData(row, 0, material);
        SetData(row, 1, capacity);
        SetData(row, 2, QString::fromStdString(material->unit()));
        // In a filled row only the capacity can be edited; the material is the key of the entry,
        // and the unit belongs to the material.
        SetEditable(row, 0, false);
        SetEditable(row, 2, false);
        ++row;
    }
}

void HaulResourceCapacityWidget::SetCellData(int row, int /*column*/)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::HaulResource::Capacities capacities = m_haulResource.capacities();
    // The entry under ProgramValueRole is taken out first, then the cell's present material is put
    // in, so a row never leaves two entries behind.
    if (const auto* filled = dynamic_cast<const domain::Material*>(GetCellObject(*this, row, 0, ProgramValueRole))) {
        capacities.erase(filled);
    }
    if (const auto* material = dynamic_cast<const domain::Material*>(GetCellObject(*this, row, 0))) {
        // A new row with a material but no number gets 10.0; a row without a material adds no
        // entry.
        capacities[material] = GetCellNumber(*this, row, 1).value_or(DefaultCapacity);
    }
    m_haulResource.SetCapacities(capacities);
    transaction->Commit(tr("Set capacity"));
}

void HaulResourceCapacityWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // All selected rows are erased from one copy, so the removal is a single change.
    domain::HaulResource::Capacities capacities = m_haulResource.capacities();
    for (const int row : GetSelectedRows()) {
        if (const auto* material = dynamic_cast<const domain::Material*>(GetCellObject(*this, row, 0))) {
            capacities.erase(material);
        }
    }
    m_haulResource.SetCapacities(capacities);
    transaction->Commit(tr("Remove capacity"));
}

} // namespace hl::gui
