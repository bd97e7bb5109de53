#pragma once

// The materials of a mass curve: the source materials beside the
// destination materials, each side with its tool bar and table. Changes go
// straight into the mass curve, inside the hosting dialog's transaction.

#include "gui/panels/KernelWidgetBase.h"
#include "gui/panels/MassCurveTableWidget.h"

class QAction;

namespace hl::presentation {
class MassCurve;
}

namespace hl::gui {

class MassCurveWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    class Impl;

    MassCurveWidget(presentation::MassCurve& massCurve, QWidget* parent);

    // Refills both tables.
    void Update() override;

    Impl* GetSourceSide() const { return m_source; }
    Impl* GetDestinationSide() const { return m_destination; }

private:
    Impl* m_source;
    Impl* m_destination;
};

class MassCurveWidget::Impl : public QWidget {
public:
    Impl(presentation::MassCurve& massCurve, MassCurveTableWidget::Side side, QWidget* parent);

    MassCurveTableWidget* GetTable() const { return m_table; }
    QAction* GetAddAction() const { return m_add; }
    QAction* GetRemoveAction() const { return m_remove; }

    // Adds the chosen materials of the side, each with the coefficient 1.
    void Add();
    void Remove();

private:
    presentation::MassCurve& m_massCurve;
    MassCurveTableWidget* m_table;
    QAction* m_add = nullptr;
    QAction* m_remove = nullptr;
    MassCurveTableWidget::Side m_side;
};

} // namespace hl::gui
