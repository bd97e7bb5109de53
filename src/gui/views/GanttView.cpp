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
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/GanttBarLooks.h"
#include "gui/views/GanttTaskInputHandler.h"
#include "gui/views/GanttViewTask.h"
#include "gui/views/KeptItemOrder.h"
#include "gui/views/TaskChanges.h"

#include "domain/Dependency.h"
#include "domain/MaterialDependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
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

// More bars moving than this repaint the whole chart.
constexpr std::size_t ManyMovingBars = 256;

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

void GanttView::KeptLookup::Clear()
{
    next = 0;
    misses = 0;
    index.clear();
}

template <class Entry, class Key, class KeyOf>
std::optional<std::size_t> GanttView::KeptLookup::Find(const std::vector<Entry>& kept, const Key* key, KeyOf keyOf)
{
    // A few entries ahead: those of items that went are passed over.
    constexpr std::size_t ahead = 8;
    constexpr std::size_t missesBeforeIndex = 8;
    if (index.empty()) {
        for (std::size_t at = next; at < kept.size() && at < next + ahead; ++at) {
            if (keyOf(kept[at]) == key) {
                next = at + 1;
                return at;
            }
        }
        // An item that came, one out of order, or one after a run of items
        // the build does not ask for (the arrows of bars made again): after a
        // few, all are indexed.
        if (++misses < missesBeforeIndex) {
            return std::nullopt;
        }
        index.reserve(kept.size());
        for (std::size_t at = 0; at < kept.size(); ++at) {
            index.emplace(keyOf(kept[at]), at);
        }
    }
    const auto found = index.find(key);
    if (found == index.end()) {
        return std::nullopt;
    }
    return found->second;
}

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
    m_keptBars.clear();
    m_keptArrowLayer = nullptr;
    m_keptBarLookup.Clear();
    if (!m_incremental) {
        m_bars.clear();
        m_arrowLayer = nullptr;
        return;
    }
    m_keptBars = std::move(m_bars);
    m_bars.clear();
    m_keptArrowLayer = m_arrowLayer.get();
    m_arrowLayer = nullptr;
    items.reserve(items.size() + m_keptBars.size() + 1);
    for (const Bar& kept : m_keptBars) {
        items.push_back(kept.item);
    }
    if (m_keptArrowLayer) {
        // The view's maps are empty now: the arrows' own items that nothing
        // holds go while none of them can point to them.
        m_keptArrowLayer->DropRealized();
        items.push_back(m_keptArrowLayer);
    }
}

void GanttView::ForgetKeptItems()
{
    m_keptBars.clear();
    m_keptArrowLayer = nullptr;
    m_keptBarLookup.Clear();
}

void GanttView::DropKeptItems()
{
    // What no build took back; arrows go before the bars they join.
    std::vector<QGraphicsItem*> left;
    left.reserve(1 + m_keptBars.size());
    if (m_keptArrowLayer) {
        left.push_back(m_keptArrowLayer);
    }
    for (const Bar& kept : m_keptBars) {
        left.push_back(kept.item);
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

std::optional<std::size_t> GanttView::TakeKeptBar(const domain::Task& task)
{
    // A bar taken back already is found no more; no task is asked twice.
    const std::optional<std::size_t> found = m_keptBarLookup.Find(m_keptBars, &task,
        [](const Bar& bar) { return bar.item ? &bar.item->GetTask() : nullptr; });
    if (!found) {
        return std::nullopt;
    }
    const Bar& kept = m_keptBars[*found];
    // A bar dragged since the build may show a timing its task no longer
    // holds (the drag undone before the views updated).
    if (!kept.item || kept.item->GetDragState() || kept.item->IsDraggedSinceBuild() || m_taskChanges->IsChanged(task)) {
        return std::nullopt;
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
    if (m_keptBars.empty() && !m_keptArrowLayer) {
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
    const Table& grid = *GetGrid();
    // The rows that show a bar, with where they stand.
    struct Row {
        domain::Task* task = nullptr;
        int row = 0;
        int top = 0;
        int height = 0;
        int number = 0;
        std::optional<std::size_t> kept;
    };
    std::vector<Row> shown;
    std::size_t keptCount = 0;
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
            const int number = GetBuiltRowNumber(row);
            Row& entry = shown.emplace_back(Row {task, row, y, height, number, std::nullopt});
            if (m_incremental) {
                entry.kept = TakeKeptBar(*task);
                keptCount += entry.kept ? 1 : 0;
            }
        }
        y += height;
    }
    // When most bars are made again (an early task's change moves the
    // dates of those after it), each new one put in its place among
    // thousands of kept ones costs a walk over the scene: the scene, which
    // holds only the kept items now, is emptied at once and built anew.
    if (m_incremental && keptCount * 4 < shown.size() * 3) {
        ForgetKeptItems();
        scene.clear();
        m_incremental = false;
        for (Row& entry : shown) {
            entry.kept.reset();
        }
    }
    if (m_incremental) {
        SetBuildIncremental();
        // When a row near the top came or went, thousands of kept bars and
        // their arrows move. Each would tell the scene its old and new
        // bounds, which it gathers and hands on one by one; told at once
        // that everything changed, the scene takes no note of each.
        std::size_t moving = 0;
        for (const Row& entry : shown) {
            const Bar* kept = entry.kept ? &m_keptBars[*entry.kept] : nullptr;
            moving += kept && (kept->top != entry.top || kept->height != entry.height) ? 1 : 0;
        }
        if (moving > ManyMovingBars) {
            scene.update();
        }
    }
    // Each task's bar and, for a bar kept from the last build, whether its
    // row moved: an arrow between two kept bars stays too, and follows one
    // that moved. One look-up for both, at each end of thousands of links.
    struct Drawn {
        GanttViewTask* bar = nullptr;
        std::optional<bool> moved;
    };
    std::unordered_map<const domain::Task*, Drawn> bars;
    bars.reserve(shown.size());
    m_bars.reserve(shown.size());
    const std::string labelKey = MakeObjectLabelKey(*this);
    const TaskItem::TimingFrame timingFrame = TaskItem::MakeTimingFrame(*this, true);
    GanttBarLooks looks;
    // A new bar reads a dozen properties of its task, whose lists lie apart
    // on the heap: they are asked for a few bars ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t step = 0; step < shown.size(); ++step) {
        if (step + ahead < shown.size() && !shown[step + ahead].kept) {
            serialization::PrefetchObjectHeads(shown[step + ahead].task, nullptr);
        }
        if (step + ahead / 2 < shown.size() && !shown[step + ahead / 2].kept) {
            serialization::PrefetchObjectLists(shown[step + ahead / 2].task, nullptr);
        }
        const Row& entry = shown[step];
        domain::Task* task = entry.task;
        GanttViewTask* bar = nullptr;
        std::optional<bool> keptMoved;
        if (entry.kept) {
            Bar& kept = m_keptBars[*entry.kept];
            bar = std::exchange(kept.item, nullptr);
            m_order->Place(scene, *bar, *entry.kept);
            // The rows below one that came or went move by its height.
            const bool moved = kept.top != entry.top || kept.height != entry.height || bar->GetNumber() != entry.number;
            if (moved) {
                bar->MoveToRow(entry.top, entry.height, entry.number);
            }
            keptMoved = moved;
        } else {
            // A label that shows the name the grid shows shares its text;
            // texts built piece by piece keep the room they grew into, and
            // ten thousand bars keep them.
            QString label = MakeObjectLabel(*task, *this, labelKey);
            if (const QString* name = FindRowNameText(entry.row); name && *name == label) {
                label = *name;
            } else {
                label.squeeze();
            }
            bar = new GanttViewTask(*this, *task, entry.top, entry.height, entry.number, label, nullptr, flags, &timingFrame,
                &looks.Find(*task));
            m_order->Place(scene, *bar, std::nullopt);
        }
        AddItem(bar, task);
        bars.emplace(task, Drawn {bar, keptMoved});
        m_bars.push_back(Bar {bar, entry.top, entry.height});
    }
    if (!planned) {
        return;
    }
    domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    const auto drawnOf = [&bars](const domain::Task* task) -> const Drawn* {
        const auto found = task ? bars.find(task) : bars.end();
        return found == bars.end() ? nullptr : &found->second;
    };
    // One item paints the arrows, above the bars as the last build's did.
    DependencyLayerItem* layer = m_incremental ? std::exchange(m_keptArrowLayer, nullptr) : nullptr;
    if (layer) {
        m_order->Place(scene, *layer, m_keptBars.size());
    } else {
        layer = new DependencyLayerItem(*this);
        m_order->Place(scene, *layer, std::nullopt);
    }
    m_arrowLayer = layer;
    layer->BeginRecords();
    const auto drawArrow = [&](domain::Dependency& link) {
        domain::Dependency* dependency = &link;
        const Drawn* predecessorDrawn = drawnOf(dependency->GetPredecessor());
        const Drawn* successorDrawn = predecessorDrawn ? drawnOf(dependency->successor()) : nullptr;
        GanttViewTask* predecessor = predecessorDrawn ? predecessorDrawn->bar : nullptr;
        GanttViewTask* successor = successorDrawn ? successorDrawn->bar : nullptr;
        if (!predecessor || !successor) {
            return;
        }
        // Between two bars the last build made, a link that did not change
        // keeps its record; its filter passed it then.
        const bool mayKeep = m_incremental && predecessorDrawn->moved && successorDrawn->moved
            && !m_taskChanges->IsChanged(*dependency);
        if (mayKeep
            && layer->AddKeptRecord(
                *dependency, *predecessor, *successor, *predecessorDrawn->moved || *successorDrawn->moved)) {
            return;
        }
        if (IsObjectVisible(*dependency)) {
            layer->AddRecord(*dependency, *predecessor, *successor);
        }
    };
    if (const domain::Task* root = project->rootTask()) {
        ForEachDependency(*root, drawArrow);
    }
    layer->EndRecords();
    if (SceneWidget* sceneWidget = GetSceneWidget()) {
        sceneWidget->SetHitPreparation([this](const QRectF& area) {
            if (m_arrowLayer) {
                m_arrowLayer->RealizeAt(area);
            }
        });
    }
    if (settings && settings->showMaterialDependencies()) {
        for (const domain::MaterialDependency& link : domain::GetMaterialDependencies(*project)) {
            const Drawn* predecessor = drawnOf(link.predecessor);
            const Drawn* successor = drawnOf(link.successor);
            if (predecessor && successor) {
                scene.addItem(new DependencyGraphicsItem(*this, predecessor->bar, successor->bar,
                    domain::DependencyType::FinishStart, domain::DependencyHardness::Material, nullptr));
            }
        }
    }
}

void GanttView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    if (m_arrowLayer) {
        m_arrowLayer->RealizeSelected(selection);
    }
    ObjectGridView::OnSelectionChanged(selection, previous);
}

} // namespace hl::gui
