/*
 * Reads table cells into numbers and objects and builds the items and texts that go into them. The
 * readers fetch the cell's QVariant and test for the gui's own item type first, because those
 * items carry their value directly; other content is then converted as plain text or number. They
 * differ in what a blank or unreadable cell yields, so a caller picks the reader by the fallback
 * it needs.
 */
#include "gui/panels/PanelCells.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/TableWidget.h"

#include <QCoreApplication>

namespace hl::gui {

std::optional<double> GetCellNumber(const TableWidget& table, int row, int column)
{
    const QVariant value = table.GetData(row, column);
    if (value.userType() == qMetaTypeId<NumberItem>()) {
        return qvariant_cast<NumberItem>(value).value;
    }
    if (!value.isValid() || value.toString().trimmed().isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

double GetCellCoefficient(const TableWidget& table, int row, int column)
{
    const QVariant value = table.GetData(row, column);
    if (value.userType() == qMetaTypeId<NumberItem>()) {
        // A cleared number item counts as 1, like a blank cell; text such as "abc" ends in the 0
        // below.
        return qvariant_cast<NumberItem>(value).value.value_or(1.0);
    }
    if (!value.isValid() || value.toString().trimmed().isEmpty()) {
        return 1.0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

domain::Object* GetCellObject(const TableWidget& table, int row, int column, int role)
{
    const QVariant value = table.GetData(row, column, role);
    if (value.userType() != qMetaTypeId<ObjectItem>()) {
        return nullptr;
    }
    return ToObject(value);
}

QVariant MakeCoefficientItem(double coefficient)
{
    NumberItem item;
    item.value = coefficient;
    item.type = NumberItem::Number;
    item.decimals = -128;
    return QVariant::fromValue(item);
}

QString MakeUnitConversionText(const std::string& from, const std::string& to)
{
    return QCoreApplication::translate("hl::gui::PanelCells", "%1 → %2")
        .arg(QString::fromStdString(from), QString::fromStdString(to));
}

} // namespace hl::gui
