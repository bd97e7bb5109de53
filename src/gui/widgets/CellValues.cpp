/*
 * Moves optional numbers in and out of cell values, with nullopt standing for an empty cell.
 */
#include "gui/widgets/CellValues.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"

#include "domain/Project.h"
#include "domain/Quantity.h"

namespace hl::gui {

std::optional<double> ToOptionalNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    if (value.userType() == qMetaTypeId<NumberItem>()) {
        return value.value<NumberItem>().value;
    }
    if (value.userType() == QMetaType::QString && value.toString().trimmed().isEmpty()) {
        return std::nullopt;
    }
    // A failed conversion also returns 0, so only ok tells text such as "abc" from a real "0".
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QVariant MakeLengthCell(std::optional<double> length)
{
    // With no project open the unit is empty text.
    const domain::Project* project = GetProject();
    const std::string unit = project != nullptr ? project->lengthUnit() : std::string();
    if (length) {
        return ToQVariant(domain::Value(domain::Quantity(*length, unit)));
    }
    // There is no quantity to convert here, so the item gets its kind and unit by hand.
    NumberItem item;
    item.type = NumberItem::Quantity;
    item.unit = QString::fromStdString(unit);
    return QVariant::fromValue(item);
}

} // namespace hl::gui
