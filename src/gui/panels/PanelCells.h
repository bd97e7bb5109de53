#pragma once

// Reading and writing the cells the object panels share: numbers typed by
// the user, the objects of object-item cells, and coefficient items.

#include "gui/framework/Collator.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <vector>

namespace hl::domain {
class Object;
}

namespace hl::gui {

class TableWidget;

// The number in the cell: a number item's value, or any value that converts
// to a number; none for an empty cell or a cleared number item.
std::optional<double> GetCellNumber(const TableWidget& table, int row, int column);

// A coefficient as typed: 1 for an empty cell, 0 for text that is no number.
double GetCellCoefficient(const TableWidget& table, int row, int column);

// The object an object-item cell names now, or names since the last refill
// (role TableWidget::ProgramValueRole).
domain::Object* GetCellObject(const TableWidget& table, int row, int column, int role = Qt::EditRole);

// A valid number item of the coefficient: signed, shortest exact text, no unit.
QVariant MakeCoefficientItem(double coefficient);

// Sorts objects by name in the gui's natural order.
template <class T>
void SortByName(std::vector<T*>& objects)
{
    const Collator collator;
    const auto less = [&](const domain::Object* a, const domain::Object* b) { return collator.Compare(a, b) < 0; };
    std::sort(objects.begin(), objects.end(), less);
}

// "%1 → %2" of the two units.
QString MakeUnitConversionText(const std::string& from, const std::string& to);

} // namespace hl::gui
