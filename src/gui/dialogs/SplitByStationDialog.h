#pragma once

#include "gui/framework/DialogBase.h"

#include "domain/TaskStatus.h"

#include <QDialog>
#include <QPointF>

#include <unordered_map>
#include <utility>
#include <vector>

class QDialogButtonBox;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Location;
}

namespace hl::gui {

class GraphicalView;
class LocationAxis;
class NumberEdit;
class ObjectComboBox;

// "Split Tasks by Station": cuts each ticked task at a station of its
// location. The planner chooses a location and a station; every task whose
// range holds it shows its quantity and the amounts before and after the
// cut, and the cut of each task can be moved by station or by either
// amount. OK splits the ticked tasks in one undo step. Opened from a view
// whose axis is a location axis, a station chosen on one location also
// cuts the locations the axis shows at the same place.
class SplitByStationDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    enum Column : int { NameColumn = 0, QuantityColumn = 1, StationColumn = 2, LeftColumn = 3, RightColumn = 4 };

    // The axis may be null.
    SplitByStationDialog(const domain::TaskSet& tasks, LocationAxis* axis, QWidget* parent);
    // Preset to the location and the center of mass of the first task.
    SplitByStationDialog(const domain::TaskSet& tasks, QWidget* parent);
    // The tasks the view shows that must be hauled, preset to the location
    // and station under the scene point on the view's location axis.
    SplitByStationDialog(GraphicalView& view, const QPointF& scenePosition);
    ~SplitByStationDialog() override;

    void Update() override;
    void accept() override;

    ObjectComboBox* GetLocationBox() const { return m_locationBox; }
    NumberEdit* GetStationEdit() const { return m_stationEdit; }
    QTreeWidget* GetTree() const { return m_tree; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QDialogButtonBox* GetButtonBox() const { return m_buttons; }
    // The row of the task; null when it is not listed.
    QTreeWidgetItem* FindTaskRow(const domain::Task& task) const;

private:
    using TaskMap = std::unordered_map<const domain::Location*, std::vector<domain::Task*>>;

    void BuildTree();
    void SetAllChecked(bool checked);
    void CheckSelected(const domain::TaskSet& selected);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnItemDoubleClicked(QTreeWidgetItem* item, int column);
    // Writes the station and the amounts around it to the task's row.
    void WriteCut(QTreeWidgetItem& row, const domain::Task& task, double station, double left, double right);
    void UpdateOkButton();
    // The checked, visible and enabled task rows with their stations in
    // the project's length unit, in row order.
    std::vector<std::pair<domain::Task*, double>> GetSplitStations() const;

    TaskMap m_taskMap;
    LocationAxis* m_axis = nullptr;
    // Set while the dialog writes cells itself.
    bool m_updating = false;
    ObjectComboBox* m_locationBox = nullptr;
    NumberEdit* m_stationEdit = nullptr;
    QToolBar* m_toolBar = nullptr;
    QTreeWidget* m_tree = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace hl::gui
