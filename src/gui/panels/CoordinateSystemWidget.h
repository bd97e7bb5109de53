#pragma once

#include <QStringList>

// The panel that chooses the project's coordinate reference system from the
// systems the coordinate-system service knows, filtered by a typed text, and
// stores the chosen system's authority id ("EPSG:3067"); an empty id
// switches the coordinate system off.

#include "gui/panels/KernelWidgetBase.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace hl::domain {
class Project;
}

namespace hl::gui {

class CoordinateSystemWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    CoordinateSystemWidget(domain::Project& project, QWidget* parent);

    void Update() override;

    QGroupBox* GetGroupBox() const { return m_groupBox; }
    QLineEdit* GetFilterEdit() const { return m_filterEdit; }
    QTreeWidget* GetTree() const { return m_tree; }
    QLineEdit* GetSelectedEdit() const { return m_selectedEdit; }
    // Shown while the stored id names no system of the service.
    QLabel* GetWarningLabel() const { return m_warningLabel; }

private:
    void FillTree();
    void ApplyFilter();
    void UpdateWarning();
    void OnGroupBoxClicked(bool on);
    void OnItemClicked(QTreeWidgetItem* item);
    void StoreSelected();

    domain::Project& m_project;
    QLineEdit* m_filterEdit;
    QTreeWidget* m_tree;
    QLineEdit* m_selectedEdit;
    QGroupBox* m_groupBox;
    QLabel* m_warningLabel;
};

// The ids of the service's coordinate systems ("EPSG:3857"), authority by
// authority in natural order.
QStringList GetSortedCoordinateSystemIds();

} // namespace hl::gui
