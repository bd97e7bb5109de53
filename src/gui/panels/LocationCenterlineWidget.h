#pragma once

// The panel of a location's centerline: a table of stations and points with
// an empty row for a new point, "Remap stations", which re-stations the line
// by distance between a start and an end station, and "Remove all".

#include "signals/Observer.h"

#include <QWidget>

class QAction;

namespace hl::domain {
class Location;
}

namespace hl::gui {

class KernelTableWidget;

class LocationCenterlineWidget : public QWidget, public signals::Observer {
    Q_OBJECT

public:
    LocationCenterlineWidget(domain::Location& location, QWidget* parent);
    ~LocationCenterlineWidget() override;

    KernelTableWidget* GetTable() const { return m_table; }
    QAction* GetRemapAction() const { return m_remapAction; }
    QAction* GetRemoveAllAction() const { return m_removeAllAction; }

private:
    void UpdateActions();
    void RemapStations();
    void RemoveAll();

    domain::Location& m_location;
    KernelTableWidget* m_table;
    QAction* m_remapAction;
    QAction* m_removeAllAction;
};

} // namespace hl::gui
