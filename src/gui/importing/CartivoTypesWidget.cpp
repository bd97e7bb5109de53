/*
 * Sums the importer's hauls into one row per type and unit and edits how each type maps to a
 * project material. Update builds the rows from the hauls and the import settings and tells the
 * page whether anything is mapped. SetCellData writes an edit to the settings, not to the row, and
 * schedules an update that shows the result. The settings therefore hold the mapping, and the
 * table can be rebuilt at any time.
 */
#include "gui/importing/CartivoTypesWidget.h"

#include "gui/framework/NumberText.h"
#include "gui/framework/ValueTypes.h"
#include "gui/importing/CartivoTypesPage.h"
#include "gui/panels/PanelCells.h"

#include "domain/Material.h"
#include "importexport/CartivoImportSettings.h"
#include "importexport/CartivoImporter.h"
#include "utils/Numeric.h"

#include <map>
#include <string>
#include <utility>

namespace hl::gui {
namespace {

const QString DontImport = QStringLiteral("(Don't import)");

// The order must match the header texts passed in the constructor, and Update loops from the first
// to the last of these.
enum Column { TypeColumn, AmountColumn, MaterialColumn, ProjectAmountColumn, CoefficientColumn, UnitsColumn };

QString AmountText(double amount, const std::string& unit)
{
    return QStringLiteral("%1 %2").arg(ToString(amount, QLocale()), QString::fromStdString(unit));
}

} // namespace

CartivoTypesWidget::CartivoTypesWidget(importexport::CartivoImporter& importer, CartivoTypesPage* page)
    : KernelTableWidget({tr("Imported type"), tr("Imported amount"), tr("Project type"), tr("Project amount"),
                            tr("Coefficient"), tr("Units")},
          page)
    , m_importer(importer)
    , m_settings(importer.GetSettings())
    , m_page(page)
{
}

void CartivoTypesWidget::Update()
{
    const QSignalBlocker blocker(this);
    SetColumnType(MaterialColumn, qMetaTypeId<ObjectItem>());
    SetColumnClassIds(MaterialColumn, {domain::Material::ClassId()});
    SetColumnNoneText(MaterialColumn, DontImport.toStdString());
    SetColumnType(CoefficientColumn, QMetaType::Double);

    struct Group {
        std::string name;
        double amount = 0.0;
    };
    // Amounts in different units cannot be added, so the unit is part of the key: hauls of one
    // type with 10 t, 5 t and 3 m3 give two rows, 15 t and 3 m3. The map's ordering keeps rows
    // sorted by type and then unit, so they hold their places between updates.
    std::map<std::pair<std::string, std::string>, Group> groups;
    for (const importexport::CartivoHaul& haul : m_importer.GetHauls()) {
        Group& group = groups[{haul.materialId, haul.unit}];
        group.amount += haul.amount;
        // Hauls are grouped by material id, so if their names differ the last one read is shown.
        group.name = haul.materialName;
    }
    bool anyMapped = false;
    int row = 0;
    for (const auto& [key, group] : groups) {
        const auto& [type, unit] = key;
        // The mapping is looked up by type alone, so rows that differ only in unit share one
        // material and coefficient.
        const auto [material, coefficient] = m_settings.GetMaterial(type);
        SetData(row, TypeColumn, QString::fromStdString(group.name));
        // The cell shows the name, while the id behind it is what SetCellData needs to store the
        // mapping.
        SetData(row, TypeColumn, QString::fromStdString(type), ExtraDataRole);
        SetData(row, AmountColumn, AmountText(group.amount, unit));
        SetData(row, AmountColumn, QString::fromStdString(unit), ExtraDataRole);
        ObjectItem value;
        value.classId = domain::Material::ClassId();
        value.flags = ObjectItem::AllowNone;
        value.noneText = DontImport;
        // Only mapped rows get a project amount, for example 15 t with coefficient 2 gives 30 in
        // the material's unit. One such row is enough to make the page complete.
        if (material) {
            value.objectId = material->GetObjectId();
            SetData(row, ProjectAmountColumn, AmountText(coefficient * group.amount, material->unit()));
            SetData(row, CoefficientColumn, coefficient);
            SetData(row, UnitsColumn, MakeUnitConversionText(unit, material->unit()));
            anyMapped = true;
        }
        SetData(row, MaterialColumn, QVariant::fromValue(value));
        for (int column = TypeColumn; column <= UnitsColumn; ++column) {
            // The material can be chosen in any row, but a coefficient only makes sense once there
            // is a material to convert to.
            SetEditable(row, column, column == MaterialColumn || (column == CoefficientColumn && material));
        }
        ++row;
    }
    if (m_page) {
        m_page->SetTypesSelected(anyMapped);
    }
}

// Edits of either column store the whole mapping, material and coefficient together, for the row's
// type.
void CartivoTypesWidget::SetCellData(int row, int column)
{
    if (column != MaterialColumn && column != CoefficientColumn) {
        return;
    }
    const std::string type = GetData(row, TypeColumn, ExtraDataRole).toString().toStdString();
    double coefficient = GetDouble(row, CoefficientColumn, 0.0);
    // A coefficient belongs to the material it was entered for, so choosing another material
    // starts again at 1. An entry of zero or less also becomes 1, while 1.6 typed into the
    // coefficient cell is kept.
    if (utils::IsLessOrEqual(coefficient, 0.0) || column == MaterialColumn) {
        coefficient = 1.0;
    }
    // Choosing "(Don't import)" leaves no object in the cell, and the type is then stored with a
    // null material.
    const auto* material = dynamic_cast<const domain::Material*>(GetCellObject(*this, row, MaterialColumn));
    m_settings.SetMaterial(type, material, coefficient);
    // The project amount and unit texts depend on the mapping just stored, so the rows are built
    // anew from it.
    ScheduleUpdate();
}

} // namespace hl::gui
