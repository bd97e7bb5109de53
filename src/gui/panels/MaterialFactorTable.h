/*
 * Lists an owner's materials by name and writes edits and deletions straight back to that owner.
 * The material object in the first column is the key for both, so the rows may be sorted and
 * filtered freely.
 */
#pragma once

// The table of materials with their coefficients that mass curves and
// charts share: one row per material of the owner's factors (those the
// filter accepts), the coefficient editable, the unit conversion shown.
// Edits change the owner directly, inside the hosting dialog's transaction.

#include "gui/framework/ValueTypes.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/PanelCells.h"

#include "domain/Material.h"

#include <QCoreApplication>

#include <functional>
#include <vector>

namespace hl::gui {

// The owner type must offer materials(), a map keyed by material pointer, as well as unit(),
// SetMaterialFactor() and RemoveMaterial().
template <class Owner>
class MaterialFactorTable : public KernelTableWidget {
public:
    using Filter = std::function<bool(const domain::Material&)>;

    // Qt's meta-object compiler does not support class templates, so the headings are translated
    // in the base class's context.
    MaterialFactorTable(Owner& owner, Filter filter, QWidget* parent)
        : KernelTableWidget({QCoreApplication::translate("hl::gui::KernelTableWidget", "Material"),
                                QCoreApplication::translate("hl::gui::KernelTableWidget", "Coefficient"),
                                QCoreApplication::translate("hl::gui::KernelTableWidget", "Units")},
              parent)
        , m_owner(owner)
        , m_filter(std::move(filter))
    {
    }

    void Update() override
    {
        SetColumnType(0, qMetaTypeId<ObjectItem>());
        SetColumnClassIds(0, {domain::Material::ClassId()});
        SetColumnType(2, QMetaType::QString);
        std::vector<const domain::Material*> materials;
        for (const auto& entry : m_owner.materials()) {
            // An empty filter accepts every material.
            if (!m_filter || m_filter(*entry.first)) {
                materials.push_back(entry.first);
            }
        }
        SortByName(materials);
        int row = 0;
        for (const domain::Material* material : materials) {
            SetData(row, 0, material);
            // The material stays locked because SetCellData() uses it to find the factor to
            // change; another choice here would write the coefficient to a different material.
            SetEditable(row, 0, false);
            SetData(row, 1, MakeCoefficientItem(m_owner.materials().at(material)));
            SetData(row, 2, MakeUnitConversionText(material->unit(), m_owner.unit()));
            SetEditable(row, 2, false);
            ++row;
        }
    }

    void SetCellData(int row, int /*column*/) override
    {
        if (const auto* material = dynamic_cast<const domain::Material*>(GetCellObject(*this, row, 0))) {
            m_owner.SetMaterialFactor(*material, GetCellCoefficient(*this, row, 1));
        }
    }

    void DeleteRows() override
    {
        // Removal goes by material, so the order of the selected rows does not matter. The table
        // is not refilled here; that is left to the caller.
        for (const int row : GetSelectedRows()) {
            if (const auto* material = dynamic_cast<const domain::Material*>(GetCellObject(*this, row, 0))) {
                m_owner.RemoveMaterial(*material);
            }
        }
    }

    bool CanInsert() const override { return false; }

protected:
    // Held by reference, so the owner must outlive the table.
    Owner& m_owner;

private:
    Filter m_filter;
};

} // namespace hl::gui
