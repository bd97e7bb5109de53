#pragma once

// A work calendar's generators in their order: type, name, first and last
// day. Names and days are edited in place; rows are deleted with the
// calendar's generators.

#include "gui/panels/KernelTableWidget.h"

#include <map>

namespace hl::date {
class Generator;
} // namespace hl::date

namespace hl::domain {
class Calendar;
} // namespace hl::domain

namespace hl::gui {

class GeneratorsTableWidget : public KernelTableWidget {
    Q_OBJECT

public:
    // The calendar is not owned.
    explicit GeneratorsTableWidget(domain::Calendar* calendar, QWidget* parent = nullptr);

    // Row index to generator of every row with a selected cell.
    std::map<int, date::Generator*> GetSelectedGenerators() const;

    // Deletes the selected rows' generators as one step "Delete generator".
    void DeleteRows() override;

protected:
    void Update() override;
    void SetCellData(int row, int column) override;
    void SetRangeData(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
    bool CanInsert() const override { return false; }

private:
    date::Generator* GetRowGenerator(int row) const;

    domain::Calendar* m_calendar;
};

} // namespace hl::gui
