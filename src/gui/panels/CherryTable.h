#pragma once

// The tasks that one task could exchange material with, grouped by their
// material, each with a check box that allows or blocks the pair.

#include "gui/panels/KernelTableWidget.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace hl::domain {
class Material;
class Task;
} // namespace hl::domain

namespace hl::gui {

class ItemViewStateManager;

class CherryTable : public KernelTableWidget {
    Q_OBJECT

public:
    // The result of checking a haul between the edited task and another.
    struct CheckRecord {
        // 0 when the haul is possible, else the code of its first problem.
        int status = 0;
        // Present when a route was found.
        std::optional<double> distance;
    };
    using Records = std::unordered_map<domain::Task*, CheckRecord>;
    using Candidates = std::unordered_map<domain::Material*, Records>;
    using TaskSet = std::unordered_set<domain::Task*>;

    CherryTable(domain::Task& task, QWidget* parent);
    ~CherryTable() override;

    // Checks every task of the project at the other end of a haul from or
    // to the edited task.
    void MakeTasks();
    // Forgets the candidates; the next refill checks them again.
    void ClearCandidates();

    const Candidates& GetCandidates() const { return m_candidates; }
    // The candidates whose haul is possible.
    const TaskSet& GetPossibleTasks() const { return m_possibleTasks; }

    void BeginReset() override;
    void EndReset() override;

protected:
    void Update() override;
    void SetCellData(int row, int column) override;

private:
    void ShowProblem(int problem);
    void AddRecord(domain::Material& material, domain::Task& other, const CheckRecord& record);

    domain::Task& m_task;
    ItemViewStateManager* m_viewState;
    Candidates m_candidates;
    TaskSet m_possibleTasks;
};

} // namespace hl::gui
