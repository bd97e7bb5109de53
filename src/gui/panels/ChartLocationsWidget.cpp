/*
 * Edits the set of locations held by a chart, using a read-only table under three buttons. A
 * refill runs Impl::Update, which lists the chart's locations by name and ends with the callback
 * to OnRefilled. There the outer widget enables or disables the controls and, for an empty chart,
 * puts a hint into the table. The commands change the chart first and refill from it afterwards,
 * so the chart stays the one source of what is shown.
 */
#include "gui/panels/ChartLocationsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/PanelCells.h"
#include "gui/panels/PanelToolBar.h"
#include "gui/widgets/ObjectSelectionDialog.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "presentation/Chart.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Polygon.h"
#include "presentation/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

namespace hl::gui {

std::unordered_set<domain::Object*> PickChartObjects(
    QWidget* parent, const std::unordered_set<domain::Object*>& candidates, int flags)
{
    return PickObjects(parent, candidates, flags);
}

ChartLocationsWidget::Impl::Impl(presentation::Chart& chart, std::function<void()> refilled, QWidget* parent)
    : KernelTableWidget({QCoreApplication::translate("hl::gui::KernelTableWidget", "Location")}, parent)
    , m_chart(chart)
    , m_refilled(std::move(refilled))
{
    // Locations are added through the dialog alone, so the table does without an empty row at its
    // end.
    m_emptyLastRow = false;
}

void ChartLocationsWidget::Impl::Update()
{
    // Has to be set on each refill, because OnRefilled turns the column into plain text when the
    // chart is empty.
    SetColumnType(0, qMetaTypeId<ObjectItem>());
    std::vector<const domain::Object*> locations(m_chart.locations().begin(), m_chart.locations().end());
    SortByName(locations);
    int row = 0;
    for (const domain::Object* location : locations) {
        SetData(row, 0, location);
        SetEditable(row, 0, false);
        ++row;
    }
    // Calling an empty std::function would throw, so a table without a callback is allowed for.
    if (m_refilled) {
        m_refilled();
    }
}

void ChartLocationsWidget::Impl::DeleteRows()
{
    // Only the chart changes in this loop. The rows stay in place, which keeps the collected row
    // numbers valid, and the caller refills afterwards.
    for (const int row : GetSelectedRows()) {
        if (const domain::Object* location = GetCellObject(*this, row, 0)) {
            m_chart.RemoveLocation(*location);
        }
    }
}

ChartLocationsWidget::ChartLocationsWidget(presentation::Chart& chart, QWidget* parent)
    : QWidget(parent)
    , m_chart(chart)
    , m_table(new Impl(chart, [this] { OnRefilled(); }, this))
{
    QToolBar* toolBar = MakePanelToolBar(this);
    m_add = AddPanelAction(*toolBar, QStringLiteral("add.png"), tr("Add"), [this] { Add(); });
    m_remove = AddPanelAction(*toolBar, QStringLiteral("remove.png"), tr("Remove"), [this] { Remove(); });
    // OnRefilled dereferences this action, so it must exist before the first refill.
    m_removeAll = AddPanelAction(*toolBar, QStringLiteral("remove_all.png"), tr("Remove all"), [this] { RemoveAll(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(m_table);
    connect(m_table, &TableWidget::SelectionChanged, this,
        [this] { m_remove->setEnabled(m_table->selectionModel()->hasSelection()); });
}

void ChartLocationsWidget::Update()
{
    m_table->Refresh();
}

void ChartLocationsWidget::OnRefilled()
{
    const bool any = !m_chart.locations().empty();
    if (!any) {
        // The hint borrows row 0 of the location column, which needs the text type for it.
        m_table->SetColumnType(0, QMetaType::QString);
        m_table->SetData(0, 0, tr("No locations selected. All locations will be included."));
        m_table->SetData(0, 0, style()->standardIcon(QStyle::SP_MessageBoxInformation), Qt::DecorationRole);
        m_table->SetRowEditable(0, false);
    }
    // Disabling the table also keeps the hint from being selected like a location.
    m_table->setEnabled(any);
    m_removeAll->setEnabled(any);
}

void ChartLocationsWidget::Add()
{
    // Stays empty without a project; the dialog then opens with nothing to choose from.
    std::unordered_set<domain::Object*> candidates;
    if (domain::Project* project = GetProject()) {
        for (domain::Location* location : project->GetLocations(false)) {
            if (!m_chart.HasLocation(*location)) {
                candidates.insert(location);
            }
        }
        const presentation::Settings* settings = GetSettings(project);
        // Either the settings or their map part may be null, in which case no polygons are
        // offered.
        if (const presentation::MapViewSettings* map = settings ? settings->mapViewSettings() : nullptr) {
            for (domain::Object* polygon : map->GetChildrenOfClass(presentation::Polygon::ClassId())) {
                if (!m_chart.HasLocation(*polygon)) {
                    candidates.insert(polygon);
                }
            }
        }
    }
    // Locations and polygons arrive mixed in one set, and a cancelled dialog gives an empty one,
    // so nothing is added.
    for (const domain::Object* location : PickChartObjects(this, candidates, ObjectSelectionDialog::AllowNew)) {
        m_chart.AddLocation(*location);
    }
    m_table->ScheduleUpdate();
}

void ChartLocationsWidget::Remove()
{
    m_table->DeleteRows();
    // DeleteRows leaves the old rows standing, so the refill is what makes them disappear.
    m_table->Refresh();
}

void ChartLocationsWidget::RemoveAll()
{
    m_chart.ClearLocations();
    m_table->Refresh();
}

} // namespace hl::gui
