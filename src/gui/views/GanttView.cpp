#include "gui/views/GanttView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/GanttTaskInputHandler.h"
#include "gui/views/GanttViewTask.h"

#include "domain/Dependency.h"
#include "domain/MaterialDependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"

#include <QGraphicsScene>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <unordered_map>

namespace hl::gui {

GanttView::GanttView(DocumentViewManager& manager)
    : ObjectGridView(manager, presentation::GanttViewSettings::ClassId(), SceneFeature | GridFeature | LegendFeature)
{
    m_calendarAxis = new CalendarAxis(this);
    SetHorizontalAxis(m_calendarAxis);
    // Every zoom step changes every bar; a spatial index would be rebuilt
    // item by item each time.
    GetScene().setItemIndexMethod(QGraphicsScene::NoIndex);
}

GanttView::~GanttView()
{
    RemoveFromManager();
}

const presentation::GanttViewSettings* GanttView::GetGanttSettings() const
{
    if (m_pinnedSettings) {
        return m_pinnedSettings;
    }
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->ganttViewSettings() : nullptr;
}

const serialization::StateObject* GanttView::GetViewSettings() const
{
    return GetGanttSettings();
}

serialization::StateObject* GanttView::GetViewSettings()
{
    if (m_pinnedSettings) {
        return m_pinnedSettings;
    }
    presentation::Settings* settings = GetSettings();
    return settings ? settings->ganttViewSettings() : nullptr;
}

double GanttView::GetCoordinateAtDate(const date::Date& date) const
{
    return m_calendarAxis->MapToScene(date);
}

date::Date GanttView::GetDateAtCoordinate(double coordinate) const
{
    const QVariant value = m_calendarAxis->MapFromScene(coordinate);
    return value.isValid() ? ToDate(value.toDateTime()) : date::Date();
}

QString GanttView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    const date::Date date = GetDateAtCoordinate(scenePoint.x());
    return date.IsValid() ? ToString(date, QString()) : QString();
}

Legend::Items GanttView::MakeLegendItems() const
{
    return MakeDependencyLegendItems();
}

bool GanttView::Insert(const boost::uuids::uuid& classId)
{
    if (classId == domain::Task::ClassId()) {
        SetInputHandler(std::make_unique<GanttTaskInputHandler>(*this));
        return true;
    }
    return ObjectGridView::Insert(classId);
}

void GanttView::OnObjectsPasted(const ObjectSet& objects)
{
    const std::string key = MakeSettingsKey(QStringLiteral("row")).toStdString();
    for (domain::Object* object : objects) {
        object->RemoveDynamicProperty(key);
    }
    ObjectGridView::OnObjectsPasted(objects);
}

QRectF GanttView::GetDefaultViewRect() const
{
    const QRectF base = ObjectGridView::GetDefaultViewRect();
    double bottom = base.bottom();
    if (const Table* grid = GetGrid()) {
        bottom = std::max(grid->verticalHeader()->length(),
            grid->height() - grid->horizontalScrollBar()->height() - grid->horizontalHeader()->height());
    }
    const QRectF time = MakeDefaultTimeRect(*m_calendarAxis, 0.0, bottom);
    return QRectF(QPointF(time.left(), 0.0), QPointF(time.right(), bottom));
}

void GanttView::UpdateScene(QGraphicsScene& scene)
{
    presentation::Settings* allSettings = GetSettings();
    const QScopedValueRollback<presentation::GanttViewSettings*> pin(
        m_pinnedSettings, allSettings ? allSettings->ganttViewSettings() : nullptr);
    const presentation::GanttViewSettings* settings = GetGanttSettings();
    using Mode = presentation::ViewSettings::DisplayMode;
    const Mode mode = settings ? settings->displayMode() : Mode::PLAN;
    const bool planned = mode != Mode::ACTUALS;
    const bool actual = mode != Mode::PLAN;
    const bool baseline = settings ? settings->showBaseline() : true;
    const int flags = (planned ? GanttViewTask::ShowPlanned : 0) | (actual ? GanttViewTask::ShowActual : 0)
        | (baseline ? GanttViewTask::ShowBaseline : 0);
    const Table& grid = *GetGrid();
    std::unordered_map<const domain::Task*, GanttViewTask*> bars;
    const std::string labelKey = MakeObjectLabelKey(*this);
    const int rows = grid.GetRowCount();
    int y = 0;
    for (int row = 0; row < rows; ++row) {
        const bool hidden = grid.isRowHidden(row);
        const int height = hidden ? 0 : grid.rowHeight(row);
        auto* task = dynamic_cast<domain::Task*>(hidden ? nullptr : GetRowObject(row));
        if (task
            && ((planned && (task->startTime().IsValid() || task->finishTime().IsValid() || task->duration().IsValid()))
                || (actual && (task->actualStartTime().IsValid() || task->actualFinishTime().IsValid())))) {
            const int number = grid.GetData(row, 0, NumberRole).toInt();
            auto* bar = new GanttViewTask(
                *this, *task, y, height, QString::number(number), MakeObjectLabel(*task, *this, labelKey), nullptr, flags);
            scene.addItem(bar);
            AddItem(bar, task);
            bars.emplace(task, bar);
        }
        y += height;
    }
    if (!planned) {
        return;
    }
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    const auto barOf = [&bars](const domain::Task* task) -> GanttViewTask* {
        const auto found = task ? bars.find(task) : bars.end();
        return found == bars.end() ? nullptr : found->second;
    };
    for (domain::Dependency* dependency : project->GetDependencies()) {
        GanttViewTask* predecessor = barOf(dependency->GetPredecessor());
        GanttViewTask* successor = barOf(dependency->successor());
        if (predecessor && successor && IsObjectVisible(*dependency)) {
            auto* arrow = new DependencyGraphicsItem(*this, predecessor, successor, dependency->type(),
                dependency->hard() ? domain::DependencyHardness::Hard : domain::DependencyHardness::Soft, dependency);
            scene.addItem(arrow);
            AddItem(arrow, dependency);
        }
    }
    if (settings && settings->showMaterialDependencies()) {
        for (const domain::MaterialDependency& link : domain::GetMaterialDependencies(*project)) {
            GanttViewTask* predecessor = barOf(link.predecessor);
            GanttViewTask* successor = barOf(link.successor);
            if (predecessor && successor) {
                scene.addItem(new DependencyGraphicsItem(*this, predecessor, successor,
                    domain::DependencyType::FinishStart, domain::DependencyHardness::Material, nullptr));
            }
        }
    }
}

} // namespace hl::gui
