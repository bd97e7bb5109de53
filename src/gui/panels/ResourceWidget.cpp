/*
 * Edits how much of each material a resource produces, converting between the stored rate per
 * second and the hourly rate in the cell. Update reads the rates from the resource; SetCellData
 * and DeleteRows write them back through SetProductionRate inside a transaction. A rate of 0
 * stands for no rate: removing a row stores 0, and Update skips such entries.
 */
#include "gui/panels/ResourceWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/Exception.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Material.h"
#include "domain/Quantity.h"
#include "domain/Resource.h"

#include <algorithm>
#include <vector>

namespace hl::gui {

namespace {

// Rates are stored per second and shown per hour.
constexpr double SecondsPerHour = 3600.0;
// The reciprocal of SecondsPerHour, for the way back into the resource: 36 per hour is stored as
// 0.01 per second.
constexpr double HoursPerSecond = 0.0002777777777777778;

// Null for an empty cell or an object of another class; the class id check is what makes the
// static_cast valid.
domain::Material* ToMaterial(const QVariant& value)
{
    domain::Object* object = ToObject(value);
    return object && object->GetClassId() == domain::Material::ClassId() ? static_cast<domain::Material*>(object)
                                                                          : nullptr;
}

} // namespace

ResourceWidget::ResourceWidget(domain::Resource& resource, QWidget* parent)
    : KernelTableWidget({tr("Material"), tr("Production rate")}, parent)
    , m_resource(resource)
{
    m_emptyLastRow = true;
}

void ResourceWidget::Update()
{
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(0, {domain::Material::ClassId()});
    SetColumnType(1, qMetaTypeId<NumberItem>());

    std::vector<std::pair<const domain::Material*, double>> rates(
        m_resource.productionRates().begin(), m_resource.productionRates().end());
    const Collator collator;
    std::sort(rates.begin(), rates.end(),
        [&collator](const auto& a, const auto& b) { return collator.Compare(a.first, b.first) < 0; });
    int row = 0;
    for (const auto& [material, rate] : rates) {
        if (rate == 0.0) {
            continue;
        }
        SetData(row, 0, material);
        // A stored 0.01 of a material with unit t appears as 36 t/h.
        SetData(row, 1, ToQVariant(domain::Value(domain::Quantity(rate * SecondsPerHour, material->unit() + "/h"))));
        SetRowEditable(row, true);
        ++row;
    }
}

void ResourceWidget::SetCellData(int row, int /*column*/)
{
    // A shown rate is removed with Delete or 0; an emptied cell is no rate
    // of 1 per hour.
    if (GetOptionalDouble(row, 1, ProgramValueRole) && !GetOptionalDouble(row, 1)) {
        throw Exception(tr("Production rate is needed: enter 0 or delete the row to remove it"));
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // The old material is cleared before the new one is set: if only the rate changed, both are
    // the same material, and the reverse order would wipe the new rate. When the material changes
    // from A to B, A drops to 0 and B takes the rate, replacing one it already had.
    if (const domain::Material* old = ToMaterial(GetData(row, 0, ProgramValueRole))) {
        m_resource.SetProductionRate(*old, 0.0);
    }
    const domain::Material* material = ToMaterial(GetData(row, 0));
    if (material == nullptr) {
        return;
    }
    // A new row with a material but no number yet starts at 1 per hour.
    const double rate = GetOptionalDouble(row, 1).value_or(1.0);
    m_resource.SetProductionRate(*material, rate * HoursPerSecond);
    transaction->Commit(tr("Set unit price"));
}

void ResourceWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const int row : GetSelectedRows()) {
        if (const domain::Material* material = ToMaterial(GetData(row, 0))) {
            m_resource.SetProductionRate(*material, 0.0);
        }
    }
    transaction->Commit(tr("Remove unit price"));
}

} // namespace hl::gui
