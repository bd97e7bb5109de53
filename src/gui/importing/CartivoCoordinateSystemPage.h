#pragma once

// The first truck-haul import page, shown when the project has no
// coordinate system: the hauls' positions can only be placed in one. Next
// is enabled as soon as one is chosen.

#include "signals/Observer.h"

#include <QWizardPage>

namespace hl::gui {

class CoordinateSystemWidget;

class CartivoCoordinateSystemPage : public QWizardPage, public signals::Observer {
    Q_OBJECT

public:
    explicit CartivoCoordinateSystemPage(QWidget* parent = nullptr);

    bool isComplete() const override;

    CoordinateSystemWidget* GetCoordinateSystemWidget() const { return m_widget; }

private:
    CoordinateSystemWidget* m_widget;
};

} // namespace hl::gui
