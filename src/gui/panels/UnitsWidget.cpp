/*
 * Shows a material's unit conversions as rows of name and factor, and writes edits back by
 * replacing the whole conversion map. Update stores each name a second time under FilledNameRole;
 * after the visible text was edited, that copy still tells SetCellData and DeleteRows which entry
 * the row stands for. A row without the copy is the one for a new entry.
 */
#include "gui/panels/UnitsWidget.h"

#include "gui/framework/Collator.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"
#include "gui/widgets/UnitItemDelegate.h"
#include "gui/widgets/UnitTranslator.h"

#include "domain/Material.h"
#include "utils/Units.h"

#include <algorithm>
#include <vector>

namespace hl::gui {

UnitsWidget::UnitsWidget(domain::Material& material, QWidget* parent)
    : KernelTableWidget({}, parent)
    , m_material(material)
{
    m_emptyLastRow = true;
    auto* delegate = new UnitItemDelegate(this);
    delegate->SetType(QMetaType::QString);
    connect(delegate, &ItemDelegate::EditorClosed, this, [this](int hint) { MoveAfterEdit(hint); });
    connect(delegate, &ItemDelegate::Toggled, this, &TableWidget::SetChecked, Qt::DirectConnection);
    setItemDelegateForColumn(0, delegate);
}

void UnitsWidget::Update()
{
    const std::string& unit = m_material.unit();
    const domain::Material::UnitConversions& conversions = m_material.unitConversions();
    SetColumnCount(2);
    SetHorizontalHeaderLabels(
        {tr("Unit name"), tr("%1 (→ %2)").arg(tr("Coefficient"), QString::fromStdString(unit))});
    SetColumnType(1, QMetaType::Double);

    std::vector<QString> names;
    for (const auto& entry : conversions) {
        names.push_back(QString::fromStdString(entry.first));
    }
    // The material's own unit needs no entry in the map, yet it must have a row to be shown and
    // renamed.
    if (!conversions.contains(unit)) {
        names.push_back(QString::fromStdString(unit));
    }
    const Collator collator;
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.Compare(a, b) < 0; });

    const UnitTranslator translator;
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        const QString& name = names[static_cast<std::size_t>(row)];
        const std::string key = name.toStdString();
        if (const utils::Unit parsed = utils::ParseUnit(key); parsed != utils::Unit::Invalid) {
            SetData(row, 0, tr(" (%1)").arg(translator.GetString(parsed)), UnitItemDelegate::SuffixRole);
        }
        SetData(row, 0, name);
        if (name.isEmpty()) {
            SetData(row, 0, tr("(None)"), UnitItemDelegate::SuffixRole);
        }
        SetData(row, 0, name, FilledNameRole);
        SetEditable(row, 0, true);
        SetBold(row, 0, key == unit);

        // Only a factor of the material's own entries is the user's to edit.
        const utils::UnitFactor factor = utils::GetUnitFactor(key, unit, conversions);
        // The second part of the factor decides whether the cell can be edited and is enabled; the
        // first is the number shown.
        SetData(row, 1, MakeCoefficientItem(factor.first));
        SetEditable(row, 1, factor.second);
        SetEnabled(row, 1, factor.second);
    }
}

void UnitsWidget::EndReset()
{
    // A new unit row takes a name first.
    if (m_emptyLastRow && GetRowCount() > 0) {
        SetEditable(GetRowCount() - 1, 1, false);
    }
    KernelTableWidget::EndReset();
}

void UnitsWidget::SetCellData(int row, int column)
{
    if (column == 0) {
        SetUnitName(row);
        return;
    }
    // A factor typed before the row has a name belongs to no entry and is dropped.
    const QVariant filled = GetData(row, 0, FilledNameRole);
    if (!filled.isValid()) {
        return;
    }
    domain::Material::UnitConversions conversions = m_material.unitConversions();
    // The map is a copy, changed and then set as a whole. An emptied factor cell counts as 1.0.
    conversions[filled.toString().toStdString()] = GetCellNumber(*this, row, 1).value_or(1.0);
    m_material.SetUnitConversions(conversions);
}

// Handles three cases: a new row adds an entry, the row of the material's unit renames that unit,
// and another row moves its entry to the typed name. A name that is already an entry changes
// nothing, which also covers a name left as it was.
void UnitsWidget::SetUnitName(int row)
{
    const QVariant filledValue = GetData(row, 0, FilledNameRole);
    // Validity is tested, not emptiness: a filled row may carry an empty name and is then still no
    // new row.
    const bool newRow = !filledValue.isValid();
    const std::string filled = filledValue.toString().toStdString();
    const std::string typed = GetString(row, 0).toStdString();
    const domain::Material::UnitConversions& current = m_material.unitConversions();
    if (newRow && typed.empty()) {
        return;
    }
    if (!newRow && filled == m_material.unit()) {
        // A conversion of that name would contradict the unit's factor 1.
        if (typed != filled && current.contains(typed)) {
            return;
        }
        m_material.SetUnit(typed);
        return;
    }
    if (current.contains(typed)) {
        return;
    }
    domain::Material::UnitConversions conversions = current;
    if (!newRow) {
        // The old entry goes first, so that it has no part in the factor looked up for the new
        // name.
        conversions.erase(filled);
    }
    const auto factor = utils::TryGetUnitFactor(typed, m_material.unit(), conversions);
    // A factor that can be derived wins over the cell. If "t" with 0.5 in its cell is renamed to
    // "load" and no factor is found for "load", it keeps 0.5.
    conversions[typed] = factor ? factor->first : GetCellNumber(*this, row, 1).value_or(1.0);
    m_material.SetUnitConversions(conversions);
}

void UnitsWidget::DeleteRows()
{
    domain::Material::UnitConversions conversions = m_material.unitConversions();
    for (const int row : GetSelectedRows()) {
        const QString name = GetString(row, 0, {}, FilledNameRole);
        // Skips the new row and an empty name. The row of the material's unit may be selected too;
        // erasing a name that has no entry does nothing.
        if (!name.isEmpty()) {
            conversions.erase(name.toStdString());
        }
    }
    m_material.SetUnitConversions(conversions);
}

} // namespace hl::gui
