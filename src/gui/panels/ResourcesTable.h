#pragma once

// The table of the project's resources with their levelling switch and
// their maximum units. It has no row for new entries and deletes and
// inserts nothing.

#include "gui/panels/KernelTableWidget.h"

namespace hl::gui {

class ResourcesTable : public KernelTableWidget {
    Q_OBJECT

public:
    enum Column : int {
        ResourceColumn = 0,
        CanLevelColumn = 1,
        MaxUnitsColumn = 2,
    };

    explicit ResourcesTable(QWidget* parent);

protected:
    void Update() override;
    void SetCellData(int row, int column) override;
    void DeleteRows() override {}
};

} // namespace hl::gui
