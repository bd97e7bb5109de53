#pragma once

// The quantities of tasks: the station intervals of one leaf task, edited
// row by row, or for anything else a read-only table of the planned and
// actual amounts summed by location and material.

#include "gui/framework/ObjectSet.h"
#include "gui/panels/KernelTableWidget.h"

#include <vector>

namespace hl::domain {
class Task;
} // namespace hl::domain

namespace hl::presentation {
class Filter;
} // namespace hl::presentation

namespace hl::gui {

class QuantityWidget : public KernelTableWidget {
    Q_OBJECT

public:
    // With refresh, every refill recomputes the filter's cached sets.
    QuantityWidget(domain::Task* task, bool refresh, QWidget* parent);
    // The main window's pane: no task, no forced recomputation.
    explicit QuantityWidget(QWidget* parent = nullptr);

    // Shows the tasks of the objects that pass the filter (null: the
    // project's default filter); refills on the next turn.
    void SetSelection(const ObjectSet& objects, presentation::Filter* filter);

    // The task when the objects are exactly one task.
    domain::Task* GetTask() const;
    // The task whose intervals the rows show and edit; null in summary mode.
    domain::Task* GetShownTask() const { return m_shownTask; }

protected:
    void Update() override;
    void SetCellData(int row, int column) override;
    void DeleteRows() override;
    bool CanInsert() const override { return false; }
    bool CanDelete() const override;

private:
    void FillSummary(const std::vector<domain::Task*>& tasks);
    void FillIntervals(const domain::Task& task);
    void ShowNoQuantities();

    ObjectSet m_objects;
    presentation::Filter* m_filter = nullptr;
    bool m_refresh = false;
    domain::Task* m_shownTask = nullptr;
};

} // namespace hl::gui
