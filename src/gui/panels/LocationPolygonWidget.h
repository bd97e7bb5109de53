#pragma once

// The panel of a location's polygon: a point table with an empty row for a
// new point, and "Remove all", which clears the points or lets the area
// follow the centerline again.

#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/KernelWidgetBase.h"

#include "signals/Observer.h"

#include <QWidget>

class QAction;

namespace hl::domain {
class Location;
}

namespace hl::gui {

class LocationPolygonWidget : public KernelWidgetBase<QWidget>, public signals::Observer {
    Q_OBJECT

public:
    class Impl;

    LocationPolygonWidget(domain::Location& location, QWidget* parent);
    ~LocationPolygonWidget() override;

    void Update() override;
    // "Remove all".
    void Reset();

    QAction* GetRemoveAllAction() const { return m_removeAllAction; }
    KernelTableWidget* GetTable() const;

private:
    QAction* m_removeAllAction;
    domain::Location& m_location;
    Impl* m_table;
};

// The point table: one row per polygon point, x and y.
class LocationPolygonWidget::Impl : public KernelTableWidget {
    Q_OBJECT

public:
    Impl(domain::Location& location, QWidget* parent);

protected:
    void Update() override;
    void DeleteRows() override;
    void SetCellData(int row, int column) override;
    void InsertRows(int row) override;

private:
    domain::Location& m_location;
};

} // namespace hl::gui
