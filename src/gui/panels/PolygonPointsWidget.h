#pragma once

// The corner points of a polygon drawing, easting and northing per row.

#include "gui/panels/KernelTableWidget.h"

namespace hl::presentation {
class Polygon;
} // namespace hl::presentation

namespace hl::gui {

class PolygonPointsWidget : public KernelTableWidget {
    Q_OBJECT

public:
    PolygonPointsWidget(presentation::Polygon& polygon, QWidget* parent);

protected:
    void Update() override;
    // Moves the row's point, or appends one from the empty row.
    void SetCellData(int row, int column) override;
    // Removes the selected points; a polygon keeps at least three.
    void DeleteRows() override;
    // A point at (0, 0) before the row; without a row (or on the empty
    // row) after the last point.
    void InsertRows(int row) override;

private:
    presentation::Polygon& m_polygon;
};

} // namespace hl::gui
