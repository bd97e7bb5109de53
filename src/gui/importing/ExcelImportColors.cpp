/*
 * Builds the highlight palette on the first call of GetExcelImportColors and returns that same
 * constant object on later calls.
 */
#include "gui/importing/ExcelImportColors.h"

namespace hl::gui {

namespace {

ExcelImportColors MakeExcelImportColors()
{
    ExcelImportColors colors;
    colors.amount = QColor(Qt::green).lighter(150);
    colors.material = QColor(Qt::magenta);
    colors.unit = QColor(Qt::yellow);
    colors.name = QColor(Qt::red);
    colors.connect = QColor(Qt::cyan).lighter(150);
    colors.gray = QColor(Qt::gray);
    colors.lightBlue = QColor(Qt::blue).lighter(150);
    colors.cellRoles = {colors.amount, colors.gray, colors.material, colors.lightBlue, colors.unit, colors.name,
        colors.lightBlue, colors.connect};
    // Entry 0 belongs to column type -1, so the index is the type plus one: type 2 takes entry 3,
    // the amount colour.
    colors.columnTypes = {QColor(Qt::lightGray), colors.lightBlue, colors.gray, colors.amount, colors.lightBlue,
        colors.connect, colors.connect};
    return colors;
}

} // namespace

const ExcelImportColors& GetExcelImportColors()
{
    static const ExcelImportColors colors = MakeExcelImportColors();
    return colors;
}

} // namespace hl::gui
