#pragma once

// Highlight colours of the Excel quantity import page.

#include <QColor>

#include <array>

namespace hl::gui {

struct ExcelImportColors {
    QColor amount;     // the first and last amount rows
    QColor material;   // the material row
    QColor unit;       // the unit row
    QColor name;       // the name row
    QColor connect;    // the "Connect areas to:" setting
    QColor gray;
    QColor lightBlue;
    // By the importer's cell role.
    std::array<QColor, 8> cellRoles;
    // By the column type plus one; 0 for a column without type.
    std::array<QColor, 7> columnTypes;
};

const ExcelImportColors& GetExcelImportColors();

} // namespace hl::gui
