#include "gui/views/GanttView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/Document.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/GraphicalViewTable.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/GanttBarLayerItem.h"
#include "gui/views/GanttBarLooks.h"
#include "gui/views/GanttTaskInputHandler.h"
#include "gui/views/GanttViewTask.h"
#include "gui/views/KeptItemOrder.h"
#include "gui/views/TaskChanges.h"

#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/MaterialDependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/Settings.h"
#include "serialization/DiffStats.h"
#include "serialization/StatePrefetch.h"

#include <QGraphicsScene>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <optional>
#include <unordered_map>
#include <utility>

namespace hl::gui {

namespace {

// Every dependency of the project's tasks, in the order of
// Project::GetDependencies, without the lists it builds of all tasks and
// links at every rebuild.
template <class Visit>
void ForEachDependency(const domain::Task& parent, Visit& visit)
{
    for (domain::Object* child : parent.children()) {
        if (child->GetClassId() == domain::Task::ClassId()) {
            const auto& task = static_cast<const domain::Task&>(*child);
            for (domain::Dependency* dependency : task.predecessors()) {
                visit(*dependency);
            }
            ForEachDependency(task, visit);
        }
    }
}

} // namespace

GanttView::GanttView(DocumentViewManager& manager)
    : ObjectGridView(manager, presentation::GanttViewSettings::ClassId(), SceneFeature | GridFeature | LegendFeature)
    , m_taskChanges(std::make_unique<TaskChanges>())
    , m_order(std::make_unique<KeptItemOrder>())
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

std::pair<double, double> GanttView::GetRowSpan() const
{
    if (!m_rowSpan) {
        m_rowSpan.emplace(GetCoordinateAtDate(date::Date::Min()), GetCoordinateAtDate(date::Date::Max()));
    }
    return *m_rowSpan;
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
    if (classId == domain::Haul::ClassId() && m_barLayer) {
        m_barLayer->RealizeAll();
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

const TaskChanges* GanttView::GetTaskChangesOfBuild() const
{
    // Found as the build began, before the grid is filled.
    return m_incremental ? m_taskChanges.get() : nullptr;
}

void GanttView::KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items)
{
    const Document* document = GetDocument();
    m_incremental = document
        && m_taskChanges->Find(GetChangesSinceBuild(), *document);
    ForgetKeptItems();
    if (!m_incremental) {
        m_barLayer = nullptr;
        m_arrowLayer = nullptr;
        return;
    }
    m_keptBarLayer = m_barLayer.get();
    m_keptArrowLayer = m_arrowLayer.get();
    m_barLayer = nullptr;
    m_arrowLayer = nullptr;
    // The view's maps are empty now: the arrows' and bars' own items that
    // nothing holds go while none of them can point to them, the arrows
    // first, which hold the bars they join.
    if (m_keptArrowLayer) {
        m_keptArrowLayer->DropRealized();
        items.push_back(m_keptArrowLayer);
    }
    if (m_keptBarLayer) {
        m_keptBarLayer->DropRealized();
        items.push_back(m_keptBarLayer);
        // Kept, they start the build unselected as the layer does.
        for (const QGraphicsItem* item : m_keptBarLayer->childItems()) {
            items.push_back(item);
        }
    }
}

void GanttView::ForgetKeptItems()
{
    m_keptBarLayer = nullptr;
    m_keptArrowLayer = nullptr;
}

void GanttView::DropKeptItems()
{
    // What no build took back; arrows go before the bars they join.
    std::vector<QGraphicsItem*> left;
    if (m_keptArrowLayer) {
        left.push_back(m_keptArrowLayer);
    }
    if (m_keptBarLayer) {
        left.push_back(m_keptBarLayer);
    }
    DeleteItems(left);
    ForgetKeptItems();
}

void GanttView::EndItemReuse()
{
    DropKeptItems();
    const serialization::DiffStats* changes = GetChangesSinceBuild();
    if (m_incremental && changes) {
        m_taskChanges->NoteIncrementalBuild(*changes);
    } else {
        m_taskChanges->NoteFullBuild(GetDocument());
    }
    m_incremental = false;
    m_order->End();
}

GanttBarLayerItem* GanttView::GetBarLayer() const
{
    return m_barLayer;
}

GanttViewTask* GanttView::FindBar(const domain::Task& task) const
{
    return dynamic_cast<GanttViewTask*>(FindItem(&task));
}

QGraphicsItem* GanttView::FindItem(const domain::Object* object) const
{
    QGraphicsItem* found = ObjectGridView::FindItem(object);
    if (found && found == m_barLayer.get()) {
        // Found by the view's maps: the task is one of this build's.
        return m_barLayer->Realize(static_cast<const domain::Task&>(*object));
    }
    return found;
}

void GanttView::UpdateScene(QGraphicsScene& scene)
{
    // Found again with the first bar made.
    m_rowSpan.reset();
    // Drawings made before the bars stand below them: kept items would stay
    // under those, so the build makes everything.
    if (m_incremental && HasItemsBeforeViewItems()) {
        DropKeptItems();
    }
    // Most of the scene went after all: nothing was kept.
    if (!m_keptBarLayer && !m_keptArrowLayer) {
        m_incremental = false;
    }
    m_order->Begin(false);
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
    const TaskItem::TimingFrame timingFrame = TaskItem::MakeTimingFrame(*this, true);
    // A bar's item paints above the layer: the critical highlight, which
    // reaches into the rows around, stacks as the bars do only with all bars
    // as items. While a haul is drawn, its ends are found and lit among items.
    const bool allItems = timingFrame.showCriticalPath || dynamic_cast<HaulInputHandler*>(GetInputHandler());
    // The highlight outlines the items of the tasks it holds.
    const presentation::Filter* highlight = GetActiveHighlight();
    const auto ownItem = [allItems, highlight](const domain::Task& task) {
        return allItems || (highlight && highlight->IsPresent(task));
    };
    const Table& grid = *GetGrid();
    // The rows that show a bar, with where they stand.
    struct Row {
        domain::Task* task = nullptr;
        int row = 0;
        int top = 0;
        int height = 0;
        int number = 0;
    };
    std::vector<Row> shown;
    const int rows = grid.GetRowCount();
    int y = 0;
    for (int row = 0; row < rows; ++row) {
        const bool hidden = grid.isRowHidden(row);
        const int height = hidden ? 0 : grid.rowHeight(row);
        // The grid was just built: its rows are those the build noted.
        auto* task = dynamic_cast<domain::Task*>(hidden ? nullptr : GetBuiltRowObject(row));
        if (task
            && ((planned && (task->startTime().IsValid() || task->finishTime().IsValid() || task->duration().IsValid()))
                || (actual && (task->actualStartTime().IsValid() || task->actualFinishTime().IsValid())))) {
            shown.push_back(Row {task, row, y, height, GetBuiltRowNumber(row)});
        }
        y += height;
    }
    if (m_incremental) {
        SetBuildIncremental();
    }
    // One item paints the bars, below the arrows as the last build's did.
    GanttBarLayerItem* bars = m_incremental ? std::exchange(m_keptBarLayer, nullptr) : nullptr;
    if (bars) {
        m_order->Place(scene, *bars, 0);
    } else {
        bars = new GanttBarLayerItem(*this);
        m_order->Place(scene, *bars, std::nullopt);
    }
    m_barLayer = bars;
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->SetHitPreparation([this](const QRectF& area) {
            if (m_barLayer) {
                m_barLayer->RealizeAt(area);
            }
            if (m_arrowLayer) {
                m_arrowLayer->RealizeAt(area);
            }
        });
    }
    // Each task's bar and, for a bar kept from the last build, whether its
    // row moved: an arrow between two kept bars stays too, and follows one
    // that moved. One look-up for both, at each end of thousands of links.
    struct Drawn {
        std::uint32_t bar = 0;
        std::optional<bool> moved;
    };
    std::unordered_map<const domain::Task*, Drawn> drawn;
    drawn.reserve(shown.size());
    const std::string labelKey = MakeObjectLabelKey(*this);
    GanttBarLooks looks;
    bars->BeginRecords(flags, timingFrame);
    // A new bar reads a dozen properties of its task, whose lists lie apart
    // on the heap: they are asked for a few bars ahead.
    constexpr std::size_t ahead = 8;
    const auto isNew = [this](const domain::Task& task) { return !m_incremental || m_taskChanges->IsChanged(task); };
    for (std::size_t step = 0; step < shown.size(); ++step) {
        if (step + ahead < shown.size() && isNew(*shown[step + ahead].task)) {
            serialization::PrefetchObjectHeads(shown[step + ahead].task, nullptr);
        }
        if (step + ahead / 2 < shown.size() && isNew(*shown[step + ahead / 2].task)) {
            serialization::PrefetchObjectLists(shown[step + ahead / 2].task, nullptr);
        }
        const Row& entry = shown[step];
        domain::Task* task = entry.task;
        std::optional<std::uint32_t> bar;
        std::optional<bool> keptMoved;
        if (!isNew(*task)) {
            bool moved = false;
            bar = bars->AddKeptRecord(*task, entry.top, entry.height, entry.number, moved);
            if (bar) {
                keptMoved = moved;
                if (ownItem(*task)) {
                    bars->Pin(*bar);
                }
            }
        }
        if (!bar) {
            // A label that shows the name the grid shows shares its text;
            // texts built bit by bit keep the room they grew into, and
            // ten thousand bars keep them.
            QString label = MakeObjectLabel(*task, *this, labelKey);
            if (const QString* name = FindRowNameText(entry.row); name && *name == label) {
                label = *name;
            } else {
                label.squeeze();
            }
            const GanttBarLook& look = looks.Find(*task);
            bar = bars->AddRecord(*task, entry.top, entry.height, entry.number, std::move(label), look.color,
                look.fontColor, look.font, ownItem(*task));
        }
        drawn.emplace(task, Drawn {*bar, keptMoved});
    }
    bars->EndRecords();
    // The arrows' items at bars gone went with the arrows' layer, or go
    // with its records.
    struct DeleteGone {
        GanttBarLayerItem* bars;
        ~DeleteGone() { bars->DeleteGone(); }
    } deleteGone {bars};
    domain::Project* project = planned ? GetProject() : nullptr;
    if (!project) {
        // No arrows: the last build's go before the bars they join.
        DropKeptItems();
        bars->SetArrowLayer(nullptr);
        return;
    }
    const auto drawnOf = [&drawn](const domain::Task* task) -> const Drawn* {
        const auto found = task ? drawn.find(task) : drawn.end();
        return found == drawn.end() ? nullptr : &found->second;
    };
    // One item paints the arrows, above the bars as the last build's did.
    DependencyLayerItem* layer = m_incremental ? std::exchange(m_keptArrowLayer, nullptr) : nullptr;
    if (layer) {
        m_order->Place(scene, *layer, 1);
    } else {
        layer = new DependencyLayerItem(*this);
        m_order->Place(scene, *layer, std::nullopt);
    }
    m_arrowLayer = layer;
    layer->BeginRecords(*bars);
    const auto drawArrow = [&](domain::Dependency& link) {
        domain::Dependency* dependency = &link;
        const Drawn* predecessor = drawnOf(dependency->GetPredecessor());
        const Drawn* successor = predecessor ? drawnOf(dependency->successor()) : nullptr;
        if (!predecessor || !successor) {
            return;
        }
        // Between two bars the last build made, a link that did not change
        // keeps its record; its filter passed it then.
        const bool mayKeep = m_incremental && predecessor->moved && successor->moved
            && !m_taskChanges->IsChanged(*dependency);
        if (mayKeep
            && layer->AddKeptRecord(
                *dependency, predecessor->bar, successor->bar, *predecessor->moved || *successor->moved)) {
            return;
        }
        if (IsObjectVisible(*dependency)) {
            layer->AddRecord(*dependency, predecessor->bar, successor->bar);
        }
    };
    if (const domain::Task* root = project->rootTask()) {
        ForEachDependency(*root, drawArrow);
    }
    layer->EndRecords();
    bars->SetArrowLayer(layer);
    if (settings && settings->showMaterialDependencies()) {
        for (const domain::MaterialDependency& link : domain::GetMaterialDependencies(*project)) {
            const Drawn* predecessor = drawnOf(link.predecessor);
            const Drawn* successor = drawnOf(link.successor);
            if (predecessor && successor) {
                // Their own items at both ends, kept as long as the bars.
                bars->Pin(predecessor->bar);
                bars->Pin(successor->bar);
                scene.addItem(new DependencyGraphicsItem(*this, bars->GetRealized(predecessor->bar),
                    bars->GetRealized(successor->bar), domain::DependencyType::FinishStart,
                    domain::DependencyHardness::Material, nullptr));
            }
        }
    }
}

void GanttView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    if (m_barLayer) {
        m_barLayer->RealizeSelected(selection);
    }
    if (m_arrowLayer) {
        m_arrowLayer->RealizeSelected(selection);
    }
    ObjectGridView::OnSelectionChanged(selection, previous);
}

} // namespace hl::gui
