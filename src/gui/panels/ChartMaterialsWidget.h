#pragma once

// The materials a chart counts, each with the coefficient that turns its
// amounts into the chart's unit. Changes go straight into the chart, inside
// the hosting dialog's transaction.

#include "gui/panels/KernelWidgetBase.h"
#include "gui/panels/MaterialFactorTable.h"

#include "presentation/Chart.h"

class QAction;

namespace hl::gui {

class ChartMaterialsWidget : public KernelWidgetBase<QWidget> {
    Q_OBJECT

public:
    class Impl : public MaterialFactorTable<presentation::Chart> {
    public:
        Impl(presentation::Chart& chart, QWidget* parent);
    };

    ChartMaterialsWidget(presentation::Chart& chart, QWidget* parent);

    // Refills the table.
    void Update() override;
    // Adds the chosen materials the chart does not count yet, at 1.
    void Add();
    void Remove();

    Impl* GetTable() const { return m_table; }
    QAction* GetAddAction() const { return m_add; }
    QAction* GetRemoveAction() const { return m_remove; }

private:
    presentation::Chart& m_chart;
    Impl* m_table;
    QAction* m_add = nullptr;
    QAction* m_remove = nullptr;
};

} // namespace hl::gui
