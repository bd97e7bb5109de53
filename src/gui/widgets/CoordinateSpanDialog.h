#pragma once

// "Change Coordinate Station Span": re-stations a location's centerline so
// that its first point gets the start station and its last point the end
// station, the points between spaced by their distance along the line.

#include "gui/framework/KernelDialogBase.h"

#include <QDialog>

namespace hl::domain {
class Location;
}

namespace hl::gui {

class NumberEdit;

class CoordinateSpanDialog : public KernelDialogBase<QDialog> {
    Q_OBJECT

public:
    CoordinateSpanDialog(domain::Location& location, QWidget* parent);

    // Re-stations the centerline and closes the dialog; a refusal is shown
    // and the dialog stays open with the entered values.
    void accept() override;

    NumberEdit* GetStartEdit() const { return m_startEdit; }
    NumberEdit* GetEndEdit() const { return m_endEdit; }

private:
    void Remap();

    domain::Location& m_location;
    NumberEdit* m_startEdit;
    NumberEdit* m_endEdit;
};

} // namespace hl::gui
