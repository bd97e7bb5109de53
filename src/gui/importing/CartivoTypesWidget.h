#pragma once

// The table of the truck-haul types page: one row per fetched material type
// and unit with the summed amount, the project material the type is imported
// as ("(Don't import)" for none) and the coefficient applied to its amounts.
// Edits store the mapping in the project's truck-haul import settings.

#include "gui/panels/KernelTableWidget.h"

namespace hl::importexport {
class CartivoImporter;
class CartivoImportSettings;
} // namespace hl::importexport

namespace hl::gui {

class CartivoTypesPage;

class CartivoTypesWidget : public KernelTableWidget {
    Q_OBJECT

public:
    // Where a row keeps its type (column 0) and unit (column 1).
    static constexpr int ExtraDataRole = Qt::UserRole + 2;

    CartivoTypesWidget(importexport::CartivoImporter& importer, CartivoTypesPage* page);

protected:
    void Update() override;
    void SetCellData(int row, int column) override;
    bool CanInsert() const override { return false; }
    bool CanDelete() const override { return false; }

private:
    importexport::CartivoImporter& m_importer;
    importexport::CartivoImportSettings& m_settings;
    CartivoTypesPage* m_page;
};

} // namespace hl::gui
