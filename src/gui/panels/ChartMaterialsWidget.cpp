/*
 * Edits which materials a chart counts and with what factor, in a table under two buttons. Add
 * offers the project's materials that the chart lacks, and Remove leaves the deletion to the
 * table. Both have the table refilled afterwards.
 */
#include "gui/panels/ChartMaterialsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/panels/PanelToolBar.h"
#include "gui/panels/SelectMaterials.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Project.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QVBoxLayout>

namespace hl::gui {

ChartMaterialsWidget::Impl::Impl(presentation::Chart& chart, QWidget* parent)
    : MaterialFactorTable(chart, {}, parent)
{
    // Materials come in through Add, so the table has no empty row at its end.
    m_emptyLastRow = false;
}

ChartMaterialsWidget::ChartMaterialsWidget(presentation::Chart& chart, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_chart(chart)
    , m_table(new Impl(chart, this))
{
    QToolBar* toolBar = MakePanelToolBar(this);
    m_add = AddPanelAction(*toolBar, QStringLiteral("add.png"), tr("Add"), [this] { Add(); });
    m_remove = AddPanelAction(*toolBar, QStringLiteral("remove.png"), tr("Remove"), [this] { Remove(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_table);
    connect(m_table, &TableWidget::SelectionChanged, this,
        [this] { m_remove->setEnabled(m_table->selectionModel()->hasSelection()); });
}

void ChartMaterialsWidget::Update()
{
    m_table->Refresh();
}

void ChartMaterialsWidget::Add()
{
    std::unordered_set<domain::Material*> candidates;
    if (const domain::Project* project = GetProject()) {
        for (domain::Material* material : project->GetMaterials()) {
            // Leaving out counted materials also protects their factors: the loop below would set
            // a factor of 2.5 back to 1.0.
            if (!m_chart.HasMaterial(*material)) {
                candidates.insert(material);
            }
        }
    }
    for (const domain::Material* material : SelectMaterials(this, candidates, ObjectSelectionDialog::AllowNew)) {
        m_chart.SetMaterialFactor(*material, 1.0);
    }
    // Asks for a refill through the table's scheduling, whereas Remove refreshes directly.
    m_table->ScheduleUpdate();
}

void ChartMaterialsWidget::Remove()
{
    m_table->DeleteRows();
    m_table->Refresh();
}

} // namespace hl::gui
