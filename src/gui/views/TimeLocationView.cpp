#include "gui/views/TimeLocationView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/DateText.h"
#include "gui/framework/Document.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/graphics/AxisSceneWidget.h"
#include "gui/graphics/CalendarAxis.h"
#include "gui/graphics/GraphicalViewSupport.h"
#include "gui/graphics/HaulInputHandler.h"
#include "gui/graphics/HaulTarget.h"
#include "gui/graphics/LocationAxis.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/WorkPeriodCache.h"
#include "gui/views/DependencyGraphicsItem.h"
#include "gui/views/DependencyLayerItem.h"
#include "gui/views/KeptItemOrder.h"
#include "gui/views/LocationExtents.h"
#include "gui/views/MovableLabelItem.h"
#include "gui/views/TaskChanges.h"
#include "gui/views/TaskItemEnds.h"
#include "gui/views/TimeLocationActualTask.h"
#include "gui/views/TimeLocationTask.h"
#include "gui/views/TimeLocationTaskInputHandler.h"
#include "gui/views/TimeLocationTaskLayerItem.h"
#include "gui/views/TimeLocationTaskRecord.h"
#include "gui/views/TimeLocationTaskLine.h"

#include "date/Calendar.h"
#include "domain/Dependency.h"
#include "domain/Haul.h"
#include "domain/Location.h"
#include "domain/MaterialDependency.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/Settings.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/DiffStats.h"
#include "utils/Numeric.h"

#include <QGraphicsScene>
#include <QLayout>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace hl::gui {

namespace {

// A summary task's label on the time-location chart, an item of its own
// above the boxes; hauls drawn to it attach to the box it labels.
class TaskLabelItem : public MovableLabelItem, public HaulTarget {
public:
    TaskLabelItem(GraphicalView& view, TimeLocationTask& taskItem, const QString& text, bool defaultHinting,
        domain::Object& object, const QString& key, const QStringList& toolTipProperties)
        : MovableLabelItem(view, &taskItem, text, defaultHinting, object, key, toolTipProperties, 0.5)
    {
    }

    // The base item is the task line the label was made for.
    QPointF GetAnchorPoint() const override
    {
        return static_cast<const TimeLocationTask*>(GetBaseItem())->GetAnchorPoint();
    }
};

const QStringList SUM_TOOL_TIP = {"startTime", "finishTime", "duration"};
const QStringList ACTUAL_TOOL_TIP = {"actualStartTime", "actualFinishTime", "material", "actualQuantity_u"};

bool IsProjectRootLocation(const domain::Location& location)
{
    const domain::Object* parent = location.parent();
    return !parent || !parent->parent();
}

} // namespace

std::vector<domain::TaskSegment> GetActualSegments(const domain::Task& task)
{
    std::vector<domain::TaskSegment> segments;
    for (const auto& [startStation, endStation, amount, start, finish] : task.actuals()) {
        if (amount == 0.0) {
            continue;
        }
        domain::TaskSegment segment;
        segment.start.station = startStation;
        segment.finish.station = endStation;
        if (start.IsValid() && finish.IsValid()) {
            segment.start.time = start;
            segment.finish.time = finish;
        }
        segments.push_back(segment);
    }
    return segments;
}

TimeLocationView::TimeLocationView(DocumentViewManager& manager)
    : GraphicalView(manager, presentation::TimeLocationViewSettings::ClassId(), SceneFeature | LegendFeature)
    , m_arrowEnds(std::make_unique<TaskItemEnds>())
    , m_taskChanges(std::make_unique<TaskChanges>())
    , m_extents(std::make_unique<LocationExtents>())
    , m_order(std::make_unique<KeptItemOrder>())
{
    m_locationAxis = new LocationAxis(this);
    SetHorizontalAxis(m_locationAxis);
    m_calendarAxis = new CalendarAxis(this);
    SetVerticalAxis(m_calendarAxis);
    // Every zoom step changes the extent of every line and label; a spatial
    // index would be rebuilt item by item each time.
    GetScene().setItemIndexMethod(QGraphicsScene::NoIndex);
    // Ten thousand lines and labels change far less often than the frame:
    // the crosshair, the position text and every expose repaint it.
    GetSceneWidget()->SetKeepsSceneLayer(true);
    // The mouse reaches the lines the layer paints and the arrows through
    // their own items, made where it comes.
    GetSceneWidget()->SetHitPreparation([this](const QRectF& area) {
        if (TimeLocationTaskLayerItem* layer = m_taskLayer) {
            layer->RealizeAt(area);
        }
        if (m_arrowLayer) {
            m_arrowLayer->RealizeAt(area);
        }
    });
    // The legend never changes: shown from the start, it takes its height
    // before the first build, which then makes its items at the size they
    // keep.
    if (Legend* legend = GetLegend()) {
        legend->SetItems(MakeLegendItems());
    }
}

TimeLocationView::~TimeLocationView()
{
    RemoveFromManager();
}

const presentation::TimeLocationViewSettings* TimeLocationView::GetTimeLocationSettings() const
{
    if (m_building) {
        return m_buildTimeLocationSettings;
    }
    return dynamic_cast<const presentation::TimeLocationViewSettings*>(GetViewSettings());
}

const serialization::StateObject* TimeLocationView::GetViewSettings() const
{
    if (m_building) {
        return m_buildSettings;
    }
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->timeLocationViewSettings() : nullptr;
}

serialization::StateObject* TimeLocationView::GetViewSettings()
{
    if (m_building) {
        return m_buildSettings;
    }
    presentation::Settings* settings = GetSettings();
    return settings ? settings->timeLocationViewSettings() : nullptr;
}

bool TimeLocationView::Insert(const boost::uuids::uuid& classId)
{
    if (classId == domain::Task::ClassId() && GetSceneWidget()) {
        SetInputHandler(std::make_unique<TimeLocationTaskInputHandler>(*this));
        return true;
    }
    // A haul is drawn between tasks' items, which it finds and lights.
    if (classId == domain::Haul::ClassId() && m_taskLayer) {
        m_taskLayer->RealizeAll();
    }
    return GraphicalView::Insert(classId);
}

bool TimeLocationView::IsModeAvailable(InputMode mode) const
{
    if (mode == InputMode::Split) {
        return GetSceneWidget() != nullptr;
    }
    return GraphicalView::IsModeAvailable(mode);
}

date::Date TimeLocationView::GetDateAtCoordinate(double coordinate) const
{
    return ToDate(m_calendarAxis->MapFromScene(coordinate).toDateTime());
}

bool TimeLocationView::IsInFilter(const domain::Task& task) const
{
    const presentation::Filter* filter = GetActiveFilter();
    return !filter || filter->IsPresent(task);
}

std::vector<domain::Task*> TimeLocationView::GetFilteredTasks() const
{
    std::vector<domain::Task*> tasks;
    const domain::Project* project = GetProject();
    if (!project) {
        return tasks;
    }
    if (const presentation::Filter* filter = GetActiveFilter()) {
        filter->Update(false);
    }
    const std::vector<domain::Task*> asked = m_building ? std::vector<domain::Task*>() : project->GetTasks(true);
    for (domain::Task* task : m_building ? GetBuildTasks() : asked) {
        if (IsInFilter(*task)) {
            tasks.push_back(task);
        }
    }
    return tasks;
}

const std::vector<domain::Task*>& TimeLocationView::GetBuildTasks() const
{
    if (!m_buildTasks) {
        const domain::Project* project = GetProject();
        m_buildTasks = project ? project->GetTasks(true) : std::vector<domain::Task*>();
    }
    return *m_buildTasks;
}

bool TimeLocationView::HasDrawableLocation(const domain::Task& task, bool actual) const
{
    const domain::Location* location = task.location();
    if (!location || IsProjectRootLocation(*location)) {
        return false;
    }
    if (!actual) {
        const std::optional<double> start = task.GetStartStation();
        const std::optional<double> end = task.GetEndStation();
        if (!start || !end || !(*start < *end) || utils::AreEqual(*start, *end)) {
            return false;
        }
    }
    return m_locationAxis->HasLocation(*location);
}

bool TimeLocationView::IsPlannedTaskShown(const domain::Task& task, bool ignoreVisibility) const
{
    return IsInFilter(task) && IsPlannedTaskDrawable(task, ignoreVisibility);
}

bool TimeLocationView::IsPlannedTaskDrawable(const domain::Task& task, bool ignoreVisibility) const
{
    const domain::Location* location = task.location();
    return location && m_locationAxis->HasLocation(*location) && (ignoreVisibility || IsObjectVisible(task))
        && !task.IsSumTask() && (task.startTime().IsValid() || task.finishTime().IsValid() || task.duration().IsValid())
        && HasDrawableLocation(task, false);
}

bool TimeLocationView::IsActualTaskShown(const domain::Task& task) const
{
    if (!IsInFilter(task)) {
        return false;
    }
    bool drawable = false;
    for (const domain::TaskSegment& segment : GetActualSegments(task)) {
        if (segment.start.time.IsValid() && segment.finish.time.IsValid()
            && !utils::AreEqual(segment.start.station, segment.finish.station)) {
            drawable = true;
            break;
        }
    }
    const domain::Location* location = task.location();
    return drawable && task.mustHaul() && location && m_locationAxis->HasLocation(*location)
        && IsObjectVisible(task) && !task.IsSumTask() && task.actualStartTime().IsValid()
        && task.actualFinishTime().IsValid() && HasDrawableLocation(task, true) && !task.actuals().empty();
}

TimeLocationView::Tasks TimeLocationView::GetPlannedTasks() const
{
    Tasks tasks;
    // In the filter already.
    for (const domain::Task* task : GetFilteredTasks()) {
        if (IsPlannedTaskDrawable(*task, false)) {
            tasks.push_back(task);
        }
    }
    return tasks;
}

TimeLocationView::Tasks TimeLocationView::GetActualTasks() const
{
    Tasks tasks;
    for (const domain::Task* task : GetFilteredTasks()) {
        if (IsActualTaskShown(*task)) {
            tasks.push_back(task);
        }
    }
    return tasks;
}

std::shared_ptr<WorkPeriodCache> TimeLocationView::GetWorkPeriodCache(const date::Calendar* calendar)
{
    const auto makeCache = [calendar] {
        return std::make_shared<WorkPeriodCache>(
            calendar ? std::make_shared<date::Calendar>(*calendar) : std::make_shared<date::Calendar>());
    };
    if (!m_building) {
        return makeCache();
    }
    std::shared_ptr<WorkPeriodCache>& cache = m_workPeriodCaches[calendar];
    if (!m_buildCalendars.insert(calendar).second) {
        return cache;
    }
    // First asked in this build: the copy of the previous build serves while
    // the calendar has not changed its working times since.
    if (!cache || (calendar && !cache->HasSameWorkTime(*calendar))) {
        cache = makeCache();
    }
    cache->BeginGeneration();
    return cache;
}

void TimeLocationView::PrepareAxes()
{
    // Which tasks are shown is asked of every task at every build (the
    // filter's too): only the items of tasks shown before and after and
    // unchanged stay. Found before the axes: where no location and no
    // extent of one changed, the location axis keeps its spans.
    const Document* document = GetDocument();
    const serialization::DiffStats* changes = GetChangesSinceBuild();
    m_incremental = document && m_taskChanges->Find(changes, *document);
    m_locationAxis->KeepSpansOnNextUpdate(m_incremental && m_extentsVersion == m_locationAxis->GetSpansVersion()
        && m_extents->Keeps(m_taskChanges->GetChanged(), changes->destroyed));
}

void TimeLocationView::UpdateScene(QGraphicsScene& scene)
{
    // The axes took their sizes for this build: the scene widget takes its
    // own before the items are made at its transform, not at the next turn
    // of the event loop, which would make every item's geometry again.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(GetAxisSceneWidget())}) {
        if (QLayout* layout = widget ? widget->layout() : nullptr; layout && widget->isVisible()) {
            layout->activate();
        }
    }
    // Nothing a build does changes the settings; they are looked up once.
    m_buildSettings = GetViewSettings();
    m_buildTimeLocationSettings = GetTimeLocationSettings();
    m_building = true;
    // The changes were looked at before the axes.
    if (m_incremental) {
        SetBuildIncremental();
    }
    if (m_extentsVersion != m_locationAxis->GetSpansVersion()) {
        m_extents->Take(*m_locationAxis);
        m_extentsVersion = m_locationAxis->GetSpansVersion();
    }
    const struct BuildScope {
        TimeLocationView& view;
        ~BuildScope()
        {
            view.m_incremental = false;
            view.m_taskChanges->Clear();
            // Its buckets go too: a table of ten thousand tasks kept them
            // between builds.
            decltype(view.m_drawnTasks)().swap(view.m_drawnTasks);
            view.m_buildTasks.reset();
            view.m_building = false;
            view.m_buildSettings = nullptr;
            view.m_buildTimeLocationSettings = nullptr;
            // Calendars this build did not use may be gone before the next.
            const auto& used = view.m_buildCalendars;
            std::erase_if(view.m_workPeriodCaches, [&used](const auto& entry) { return used.count(entry.first) == 0; });
            view.m_buildCalendars.clear();
        }
    } scope {*this};
    const presentation::TimeLocationViewSettings* settings = GetTimeLocationSettings();
    using Mode = presentation::ViewSettings::DisplayMode;
    const Mode mode = settings ? settings->displayMode() : Mode::PLAN;
    const Tasks planned = GetPlannedTasks();
    if (mode != Mode::ACTUALS) {
        AddTaskItems(scene, planned);
        if (settings && settings->showSumTaskRectangles()) {
            AddSumTaskItems(scene);
        }
    }
    AddDependencyItems(scene);
    if (mode != Mode::PLAN) {
        AddActualItems(scene, GetActualTasks());
    }
    if (m_incremental) {
        m_taskChanges->NoteIncrementalBuild(*GetChangesSinceBuild());
    } else {
        m_taskChanges->NoteFullBuild(GetDocument());
    }
}

TimeLocationTaskLayerItem* TimeLocationView::GetTaskLayer() const
{
    return m_taskLayer;
}

QGraphicsItem* TimeLocationView::FindItem(const domain::Object* object) const
{
    QGraphicsItem* found = GraphicalView::FindItem(object);
    // Found by the view's maps: the task or link is one of this build's.
    if (found && found == m_taskLayer.get()) {
        return m_taskLayer->Realize(static_cast<const domain::Task&>(*object));
    }
    if (found && found == m_arrowLayer.get()) {
        return m_arrowLayer->Realize(static_cast<const domain::Dependency&>(*object));
    }
    return found;
}

void TimeLocationView::OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous)
{
    if (TimeLocationTaskLayerItem* layer = m_taskLayer) {
        layer->RealizeSelected(selection);
    }
    if (m_arrowLayer) {
        m_arrowLayer->RealizeSelected(selection);
    }
    GraphicalView::OnSelectionChanged(selection, previous);
}

void TimeLocationView::SetObjectOpacity(const ObjectSet& objects, double inside, double outside)
{
    TimeLocationTaskLayerItem* layer = m_taskLayer;
    if (layer) {
        for (std::uint32_t index = 0; index < layer->GetRecordCount(); ++index) {
            auto* task = const_cast<domain::Task*>(layer->GetRecord(index).task);
            if ((objects.count(task) ? inside : outside) != 1.0) {
                layer->Realize(index);
            }
        }
    }
    GraphicalView::SetObjectOpacity(objects, inside, outside);
    // The layer stands for all its tasks: it dims none of them itself.
    if (layer) {
        layer->SetOpacity(1.0);
    }
}

void TimeLocationView::KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items)
{
    // The arrows' own items that nothing holds go first, while the view's
    // maps are empty and none of them can point to them: the lines they
    // joined may go then.
    if (m_arrowLayer) {
        m_arrowLayer->DropRealized();
    }
    m_keptTaskLayer = m_taskLayer;
    m_taskLayer = nullptr;
    if (TimeLocationTaskLayerItem* layer = m_keptTaskLayer) {
        // The items of lines nothing holds go while none of the view's maps
        // points to them; the layer paints them as before.
        layer->DropRealized();
        items.push_back(layer);
        layer->ForEachRealized([&items](const TimeLocationTask& item) { items.push_back(&item); });
    }
    m_keptItems = std::move(m_plannedItems);
    m_plannedItems.clear();
    m_keptIndex.clear();
    m_keptIndex.reserve(m_keptItems.size());
    for (std::size_t index = 0; index < m_keptItems.size(); ++index) {
        const PlannedItems& kept = m_keptItems[index];
        m_keptIndex.emplace_back(kept.task, index);
        items.push_back(kept.item);
    }
    std::sort(m_keptIndex.begin(), m_keptIndex.end());
    m_nextKept = 0;
    // Its place comes after those of the planned items; its own items that
    // nothing holds went first of all.
    m_keptArrowLayer = m_arrowLayer.get();
    m_arrowLayer = nullptr;
    if (m_keptArrowLayer) {
        items.push_back(m_keptArrowLayer);
    }
}

void TimeLocationView::ForgetKeptItems()
{
    m_keptTaskLayer = nullptr;
    m_keptItems.clear();
    m_keptIndex.clear();
    m_keptArrowLayer = nullptr;
}

void TimeLocationView::EndItemReuse()
{
    // What no build took back: tasks gone, hidden or no longer lines, and
    // items the mouse held. Arrows go before the items they join.
    std::vector<QGraphicsItem*> left;
    if (m_keptArrowLayer) {
        left.push_back(std::exchange(m_keptArrowLayer, nullptr));
    }
    for (const PlannedItems& kept : m_keptItems) {
        left.push_back(kept.item);
    }
    // A layer no build took back goes with the items it made.
    if (TimeLocationTaskLayerItem* layer = std::exchange(m_keptTaskLayer, nullptr)) {
        left.push_back(layer);
    }
    DeleteItems(left);
    if (TimeLocationTaskLayerItem* layer = m_taskLayer) {
        layer->DeleteGone();
    }
    m_keptItems.clear();
    m_keptIndex.clear();
    m_order->End();
}

std::optional<std::size_t> TimeLocationView::FindKept(const domain::Task& task)
{
    std::optional<std::size_t> found;
    if (m_nextKept < m_keptItems.size() && m_keptItems[m_nextKept].task == &task) {
        found = m_nextKept;
    } else if (const auto at = std::lower_bound(m_keptIndex.begin(), m_keptIndex.end(), std::make_pair(&task, std::size_t {0}));
               at != m_keptIndex.end() && at->first == &task) {
        found = at->second;
    }
    if (found) {
        m_nextKept = *found + 1;
    }
    return found;
}

void TimeLocationView::PlaceItem(QGraphicsScene& scene, GraphicsItem& item, std::optional<std::size_t> slot)
{
    if (m_order->Place(scene, item, slot)) {
        item.Update();
    }
}

const QString& TimeLocationView::GetLabelKey() const
{
    if (m_labelKey.isEmpty()) {
        m_labelKey = MakeSettingsKey(QStringLiteral("labelPosition"));
    }
    return m_labelKey;
}

bool TimeLocationView::UsesTaskLayer(const Tasks& tasks, bool criticalPath) const
{
    if (tasks.size() < m_taskLayerThreshold || !GetSceneWidget() || criticalPath
        || dynamic_cast<HaulInputHandler*>(GetInputHandler())) {
        return false;
    }
    return std::all_of(tasks.begin(), tasks.end(), [](const domain::Task* task) {
        return TaskItem::FindTiming(*task, false) == TaskItem::ALL && task->order() != domain::Task::Order::NON_LINEAR;
    });
}

void TimeLocationView::AddTaskRecords(QGraphicsScene& scene, const Tasks& tasks)
{
    const presentation::TimeLocationViewSettings* settings = GetTimeLocationSettings();
    const bool labels = !settings || settings->showTaskLabels();
    const std::string labelKey = MakeObjectLabelKey(*this);
    TimeLocationTaskLayerItem* layer = std::exchange(m_keptTaskLayer, nullptr);
    if (layer) {
        m_order->Place(scene, *layer, m_keptItems.size());
    } else {
        layer = new TimeLocationTaskLayerItem(*this);
        m_order->Place(scene, *layer, std::nullopt);
    }
    m_taskLayer = layer;
    m_drawnTasks.reserve(tasks.size());
    layer->BeginRecords(TaskItem::MakeTimingFrame(*this, false), tasks.size());
    // The highlight outlines the items of the tasks it holds.
    const presentation::Filter* highlight = GetActiveHighlight();
    std::optional<const domain::Calendar*> keptCalendar;
    for (const domain::Task* task : tasks) {
        std::optional<std::uint32_t> record;
        std::optional<bool> carried;
        if (m_incremental && !m_taskChanges->IsChanged(*task)) {
            record = layer->AddKeptRecord(*task);
            if (record) {
                carried = false;
                // The calendar's copy stays in use; told once for a run of
                // tasks on one calendar.
                if (!keptCalendar || *keptCalendar != task->calendar()) {
                    GetWorkPeriodCache(task->calendar());
                    keptCalendar = task->calendar();
                }
            }
        }
        if (!record) {
            const std::vector<domain::TaskSegment> segments =
                domain::GetTaskSegments(*task, domain::TaskSegmentMode::Span);
            QString text;
            if (labels) {
                text = MakeObjectLabel(*task, *this, labelKey);
                text.squeeze();
            }
            bool remade = false;
            record = layer->AddRecord(*task, segments, GetWorkPeriodCache(task->calendar()), text, remade);
            // The last build had a record of it, made again.
            if (m_incremental && remade) {
                carried = true;
            }
        }
        if (highlight && highlight->IsPresent(*task)) {
            layer->Pin(*record);
        }
        m_drawnTasks.emplace(task, DrawnTask {nullptr, carried, record});
    }
    layer->EndRecords();
    // The selection shows on the items of its tasks.
    layer->RealizeSelected(GetSelection());
}

void TimeLocationView::AddTaskItems(QGraphicsScene& scene, const Tasks& tasks)
{
    const presentation::TimeLocationViewSettings* settings = GetTimeLocationSettings();
    const bool labels = !settings || settings->showTaskLabels();
    m_labelKey = MakeSettingsKey(QStringLiteral("labelPosition"));
    const QString& key = m_labelKey;
    const std::string labelKey = MakeObjectLabelKey(*this);
    // Drawings made before the view's items stand below them: kept items go
    // on top of those again.
    m_order->Begin(HasItemsBeforeViewItems());
    if (UsesTaskLayer(tasks, TaskItem::MakeTimingFrame(*this, false).showCriticalPath)) {
        AddTaskRecords(scene, tasks);
        return;
    }
    m_plannedItems.reserve(tasks.size());
    m_drawnTasks.reserve(tasks.size());
    // The same for every line of the build.
    const TaskItem::TimingFrame timingFrame = TaskItem::MakeTimingFrame(*this, false);
    std::optional<const domain::Calendar*> keptCalendar;
    for (const domain::Task* task : tasks) {
        auto& object = const_cast<domain::Task&>(*task);
        PlannedItems* kept = nullptr;
        std::size_t keptIndex = 0;
        if (const std::optional<std::size_t> found = FindKept(*task)) {
            keptIndex = *found;
            kept = &m_keptItems[keptIndex];
        }
        // An unchanged task keeps its line and label as they are: they
        // follow the view's transform by themselves. A line dragged or a
        // label slid since may show what the task no longer holds (the drag
        // undone).
        if (m_incremental && kept && kept->item && !kept->item->GetDragState() && !kept->item->IsDraggedSinceBuild()
            && !kept->item->HasSlidLabel() && !m_taskChanges->IsChanged(*task)) {
            TimeLocationTask* item = std::exchange(kept->item, nullptr);
            m_order->Place(scene, *item, keptIndex);
            AddItem(item, &object);
            m_drawnTasks.emplace(task, DrawnTask {item, false, std::nullopt});
            m_plannedItems.emplace_back(PlannedItems {task, item});
            // The calendar's copy stays in use; told once for a run of
            // tasks on one calendar.
            if (!keptCalendar || *keptCalendar != task->calendar()) {
                GetWorkPeriodCache(task->calendar());
                keptCalendar = task->calendar();
            }
            continue;
        }
        const domain::Calendar* calendar = task->calendar();
        std::vector<domain::TaskSegment> segments = domain::GetTaskSegments(*task, domain::TaskSegmentMode::Span);
        std::shared_ptr<WorkPeriodCache> workPeriods = GetWorkPeriodCache(calendar);
        TimeLocationTask* item = nullptr;
        std::optional<bool> carried;
        std::optional<std::size_t> slot;
        if (kept && kept->item && kept->item->Reuse(*task, segments, workPeriods, &timingFrame)) {
            item = std::exchange(kept->item, nullptr);
            slot = keptIndex;
            if (m_incremental) {
                carried = true;
            }
        } else {
            item = new TimeLocationTask(*this, *task, segments, std::move(workPeriods), &timingFrame);
        }
        // The label goes with the line before the item takes its place: a
        // kept line's label is made again in place.
        QString text;
        if (labels && item->GetLine() && !item->GetLine()->IsNonLinear()) {
            text = MakeObjectLabel(*task, *this, labelKey);
        }
        if (text.isEmpty()) {
            item->RemoveLabel();
        } else {
            // Built piece by piece, it keeps the room it grew into; ten
            // thousand labels keep it.
            text.squeeze();
            item->SetLabel(text, object, key);
        }
        PlaceItem(scene, *item, slot);
        AddItem(item, &object);
        m_drawnTasks.emplace(task, DrawnTask {item, carried, std::nullopt});
        m_plannedItems.emplace_back(PlannedItems {task, item});
    }
}

void TimeLocationView::AddSumTaskItems(QGraphicsScene& scene)
{
    const presentation::TimeLocationViewSettings* settings = GetTimeLocationSettings();
    const bool labels = !settings || settings->showTaskLabels();
    const QString key = MakeSettingsKey(QStringLiteral("labelPosition"));
    for (domain::Task* task : GetFilteredTasks()) {
        if (!IsObjectVisible(*task) || !task->IsSumTask() || !task->startTime().IsValid()
            || !task->finishTime().IsValid()) {
            continue;
        }
        std::vector<const domain::Task*> children;
        for (const domain::Task* child : task->GetTasks(true)) {
            if (IsPlannedTaskShown(*child, true)) {
                children.push_back(child);
            }
        }
        if (children.empty()) {
            continue;
        }
        auto* item = new TimeLocationTask(*this, *task, children);
        item->setZValue(-10.0);
        scene.addItem(item);
        AddItem(item, task);
        m_drawnTasks.emplace(task, DrawnTask {item, std::nullopt, std::nullopt});
        const QString text = labels ? MakeObjectLabel(*task, *this) : QString();
        if (!text.isEmpty() && !item->GetPath().isEmpty()) {
            auto* label = new TaskLabelItem(*this, *item, text, true, *task, key, SUM_TOOL_TIP);
            scene.addItem(label);
            AddItem(label, task);
        }
    }
}

void TimeLocationView::AddDependencyItems(QGraphicsScene& scene)
{
    const domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    // A task shown has one task item, its line or box; only the ends of
    // links are looked up, not every item of the scene.
    const auto drawnOf = [this](const domain::Task* task) -> DrawnTask* {
        const auto found = task ? m_drawnTasks.find(task) : m_drawnTasks.end();
        if (found == m_drawnTasks.end()) {
            return nullptr;
        }
        return &found->second;
    };
    // The material links' arrows are items of their own, which join the
    // items of the lines.
    const auto itemOf = [this, &drawnOf](const domain::Task* task) -> TaskItem* {
        DrawnTask* drawn = drawnOf(task);
        if (drawn && !drawn->item && drawn->record && m_taskLayer) {
            drawn->item = m_taskLayer->Pin(*drawn->record);
        }
        return drawn ? drawn->item : nullptr;
    };
    // One item paints the arrows, from the ends the build gives it: the
    // task items. A build that makes every arrow again makes a new one,
    // which stands on top as new arrows did; the last build's goes.
    DependencyLayerItem* kept = m_incremental ? std::exchange(m_keptArrowLayer, nullptr) : nullptr;
    DependencyLayerItem* layer = kept ? kept : new DependencyLayerItem(*this, false);
    m_arrowEnds->Clear();
    // Where the task layer paints the lines, its records are the ends.
    TimeLocationTaskLayerItem* lines = m_taskLayer;
    const auto endOf = [this, lines](DrawnTask& drawn) {
        if (drawn.end == NO_END) {
            if (lines) {
                drawn.end = drawn.record ? *drawn.record : lines->AddItemEnd(*drawn.item);
            } else {
                drawn.end = m_arrowEnds->Add(*drawn.item);
            }
        }
        return drawn.end;
    };
    layer->BeginRecords(lines ? static_cast<DependencyEnds&>(*lines) : *m_arrowEnds);
    // Those of every task, as the project lists them: the links into each
    // task in the order of the tasks.
    for (const domain::Task* task : GetBuildTasks()) {
        for (domain::Dependency* dependency : task->predecessors()) {
            DrawnTask* predecessor = drawnOf(dependency->GetPredecessor());
            DrawnTask* successor = predecessor ? drawnOf(dependency->successor()) : nullptr;
            if (!successor || !IsObjectVisible(*dependency)) {
                continue;
            }
            const std::uint32_t from = endOf(*predecessor);
            const std::uint32_t to = endOf(*successor);
            // An unchanged link between two items that came over from the
            // last build keeps its record; it follows an end whose task
            // changed.
            if (kept && predecessor->changed && successor->changed
                && !m_taskChanges->IsChanged(*dependency)
                && layer->AddKeptRecord(*dependency, from, to, *predecessor->changed || *successor->changed)) {
                continue;
            }
            layer->AddRecord(*dependency, from, to);
        }
    }
    layer->EndRecords();
    if (layer->GetRecordCount() == 0) {
        // No arrows: no item either.
        DeleteItems({layer});
    } else {
        // Where the arrows' items stood: above the planned items.
        m_order->Place(scene, *layer, kept ? std::optional<std::size_t>(m_keptItems.size() + 1) : std::nullopt);
        m_arrowLayer = layer;
        // It makes the items of a dragged item's arrows.
        if (lines) {
            lines->SetArrowLayer(layer);
        }
        for (std::size_t end = 0; end < m_arrowEnds->GetCount(); ++end) {
            m_arrowEnds->RealizeEnd(static_cast<std::uint32_t>(end))->AddFollower(*layer);
        }
        // The highlight outlines the arrows' own items.
        if (const presentation::Filter* highlight = GetActiveHighlight()) {
            ObjectSet lit;
            for (const DependencyLayerItem::ArrowView& arrow : layer->GetArrows()) {
                if (highlight->IsPresent(*arrow.dependency)) {
                    lit.insert(const_cast<domain::Dependency*>(arrow.dependency));
                }
            }
            layer->RealizeSelected(lit);
        }
    }
    const presentation::TimeLocationViewSettings* settings = GetTimeLocationSettings();
    if (settings && settings->showMaterialDependencies()) {
        for (const domain::MaterialDependency& link : domain::GetMaterialDependencies(*project)) {
            TaskItem* predecessor = itemOf(link.predecessor);
            TaskItem* successor = predecessor ? itemOf(link.successor) : nullptr;
            if (successor) {
                auto* arrow = new DependencyGraphicsItem(*this, predecessor, successor,
                    domain::DependencyType::FinishStart, domain::DependencyHardness::Material, nullptr);
                scene.addItem(arrow);
            }
        }
    }
}

void TimeLocationView::AddActualItems(QGraphicsScene& scene, const Tasks& tasks)
{
    const presentation::TimeLocationViewSettings* settings = GetTimeLocationSettings();
    const bool labels = !settings || settings->showTaskLabels();
    const QString key = MakeSettingsKey(QStringLiteral("actualLabelPosition"));
    for (const domain::Task* task : tasks) {
        auto& object = const_cast<domain::Task&>(*task);
        const domain::Calendar* calendar = task->calendar();
        auto* item = new TimeLocationActualTask(*this, *task, GetActualSegments(*task), GetWorkPeriodCache(calendar));
        scene.addItem(item);
        AddItem(item, &object);
        const QString text = labels ? MakeObjectLabel(*task, *this) : QString();
        if (!text.isEmpty()) {
            auto* label = new MovableLabelItem(*this, item, text, false, object, key, ACTUAL_TOOL_TIP, 0.5);
            scene.addItem(label);
            AddItem(label, &object);
        }
    }
}

QString TimeLocationView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    QStringList parts;
    for (const auto& [location, station] : m_locationAxis->GetStationsAt(scenePoint.x())) {
        parts.append(QStringLiteral("%1: %2").arg(
            QString::fromStdString(location->GetName()), ToString(station, QLocale(), -1, false)));
    }
    parts.append(ToString(m_calendarAxis->MapFromScene(scenePoint.y()).toDateTime(), QString()));
    return parts.join(QStringLiteral("; "));
}

Legend::Items TimeLocationView::MakeLegendItems() const
{
    return MakeDependencyLegendItems();
}

DependencyLayerItem* TimeLocationView::GetArrowLayer() const
{
    return m_arrowLayer;
}

QRectF TimeLocationView::GetDefaultViewRect() const
{
    const double margin = m_locationAxis->GetMarginRatio();
    return MakeDefaultTimeRect(*m_calendarAxis, -margin, 1.0 + margin);
}

} // namespace hl::gui
