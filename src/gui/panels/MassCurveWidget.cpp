/*
 * Puts two material panels next to each other, one for each side of the same mass curve. Each half
 * has its own buttons and table, and its side decides which materials it lists and offers. Adding
 * and removing change the curve first and then schedule a refill of that half alone; no
 * transaction is opened here.
 */
#include "gui/panels/MassCurveWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/panels/PanelToolBar.h"
#include "gui/panels/SelectMaterials.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Project.h"
#include "presentation/MassCurve.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QVBoxLayout>

namespace hl::gui {

namespace {

QGroupBox* MakeSideBox(const QString& title, MassCurveWidget::Impl* side, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the side to this layout makes the box its Qt parent, replacing the one given at
    // construction.
    layout->addWidget(side);
    return box;
}

} // namespace

MassCurveWidget::MassCurveWidget(presentation::MassCurve& massCurve, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_source(new Impl(massCurve, MassCurveTableWidget::Source, this))
    , m_destination(new Impl(massCurve, MassCurveTableWidget::Destination, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakeSideBox(tr("Source materials"), m_source, this));
    layout->addWidget(MakeSideBox(tr("Destination materials"), m_destination, this));
}

void MassCurveWidget::Update()
{
    m_source->GetTable()->Refresh();
    m_destination->GetTable()->Refresh();
}

MassCurveWidget::Impl::Impl(presentation::MassCurve& massCurve, MassCurveTableWidget::Side side, QWidget* parent)
    : QWidget(parent)
    , m_massCurve(massCurve)
    , m_table(new MassCurveTableWidget(massCurve, side, this))
    , m_side(side)
{
    QToolBar* toolBar = MakePanelToolBar(this);
    m_add = AddPanelAction(*toolBar, QStringLiteral("add.png"), MassCurveWidget::tr("Add"), [this] { Add(); });
    m_remove = AddPanelAction(*toolBar, QStringLiteral("remove.png"), MassCurveWidget::tr("Remove"), [this] { Remove(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_table);
    // Nothing is selected yet and no signal has fired, so the action starts disabled; afterwards
    // it follows the selection.
    m_remove->setEnabled(false);
    connect(m_table, &TableWidget::SelectionChanged, this,
        [this] { m_remove->setEnabled(m_table->selectionModel()->hasSelection()); });
}

void MassCurveWidget::Impl::Add()
{
    std::unordered_set<domain::Material*> candidates;
    if (const domain::Project* project = GetProject()) {
        for (domain::Material* material : project->GetMaterials()) {
            // Materials already in the curve are left out, which also keeps their coefficients
            // from being reset to 1 below. Without a project the set stays empty, but the
            // selection is still opened.
            if (!m_massCurve.HasMaterial(*material)
                && material->massUsage() == MassCurveTableWidget::GetMassUsage(m_side)) {
                candidates.insert(material);
            }
        }
    }
    for (const domain::Material* material : SelectMaterials(this, candidates, ObjectSelectionDialog::AllowNew)) {
        m_massCurve.SetMaterialFactor(*material, 1.0);
    }
    m_table->ScheduleUpdate();
}

void MassCurveWidget::Impl::Remove()
{
    // This takes the selected materials out of the curve but leaves the rows standing; the refill
    // brings the table back in line.
    m_table->DeleteRows();
    m_table->ScheduleUpdate();
}

} // namespace hl::gui
