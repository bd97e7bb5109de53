#pragma once

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsItemPointer.h"

#include "domain/TaskSegment.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace hl::date {
class Calendar;
}
namespace hl::domain {
class Dependency;
class Task;
}
namespace hl::presentation {
class TimeLocationViewSettings;
}

namespace hl::gui {

class CalendarAxis;
class DependencyLayerItem;
class KeptItemOrder;
class LocationAxis;
class LocationExtents;
class TaskChanges;
class TaskItem;
class TaskItemEnds;
class TimeLocationTask;
class TimeLocationTaskLayerItem;
class WorkPeriodCache;

// The time-location chart: stations of the active locations across, dates
// down. Tasks are sloped lines (or boxes, or translucent rectangles), summary
// tasks shaded rectangles, actual progress dotted lines, dependencies red
// arrows; lines carry labels that slide along them. Tasks are moved,
// resized, linked and drawn in with the mouse.
class TimeLocationView : public GraphicalView {
    Q_OBJECT

public:
    using Tasks = std::vector<const domain::Task*>;

    explicit TimeLocationView(DocumentViewManager& manager);
    ~TimeLocationView() override;

    LocationAxis& GetLocationAxis() const { return *m_locationAxis; }
    CalendarAxis& GetCalendarAxis() const { return *m_calendarAxis; }
    const presentation::TimeLocationViewSettings* GetTimeLocationSettings() const;

    bool Insert(const boost::uuids::uuid& classId) override;
    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    bool SupportsActiveLocation() const override { return true; }
    bool SupportsActiveFilter() const override { return true; }
    bool IsModeAvailable(InputMode mode) const override;
    date::Date GetDateAtCoordinate(double coordinate) const override;
    void PrepareAxes() override;
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;
    // A link's item is that of its arrow, made where the arrows' layer
    // paints it; a task's that of its line, made where the task layer
    // paints it.
    QGraphicsItem* FindItem(const domain::Object* object) const override;
    // The layer that paints the arrows of links; null while none is shown.
    DependencyLayerItem* GetArrowLayer() const;

    // The tasks in the active filter that are drawn as planned lines or
    // boxes, and those drawn as actual lines, in project order.
    Tasks GetPlannedTasks() const;
    Tasks GetActualTasks() const;
    bool IsPlannedTaskShown(const domain::Task& task, bool ignoreVisibility) const;
    bool IsActualTaskShown(const domain::Task& task) const;
    bool HasDrawableLocation(const domain::Task& task, bool actual) const;
    // The copy of the calendar that the items of a build share, with the work
    // periods asked of it; the all-day calendar for none. It is kept from
    // one build to the next while the calendar works at the same times.
    std::shared_ptr<WorkPeriodCache> GetWorkPeriodCache(const date::Calendar* calendar);
    // The name of the tasks' property that holds the place of their line's
    // label, as the last build gave it to all of them.
    const QString& GetLabelKey() const;
    // The layer that paints the planned lines of the last build; null
    // where they are items of their own.
    TimeLocationTaskLayerItem* GetTaskLayer() const;
    // The fewest planned lines the layer paints from the next build on: a
    // plan of fewer keeps an item for each, which costs little there.
    void SetTaskLayerThreshold(std::size_t lines) { m_taskLayerThreshold = lines; }

protected:
    void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous) override;
    void KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items) override;
    void ForgetKeptItems() override;
    void EndItemReuse() override;
    // The lines the layer paints are dimmed through their items.
    void SetObjectOpacity(const ObjectSet& objects, double inside, double outside) override;

private:
    // The line or box of a planned task, with its label.
    struct PlannedItems {
        const domain::Task* task = nullptr;
        TimeLocationTask* item = nullptr;
    };
    // Puts a planned item of the build where a new one would stand in the
    // scene's stacking order (KeptItemOrder); null slot for a new item. A
    // kept item left in place is updated: its pixel parts and its label's
    // place follow the scene around it.
    void PlaceItem(QGraphicsScene& scene, GraphicsItem& item, std::optional<std::size_t> slot);
    void AddTaskItems(QGraphicsScene& scene, const Tasks& tasks);
    // Whether the build's planned tasks are painted by the task layer: all
    // of them plain lines, and no critical path or haul drawn, whose lines
    // stack among items.
    bool UsesTaskLayer(const Tasks& tasks, bool criticalPath) const;
    void AddTaskRecords(QGraphicsScene& scene, const Tasks& tasks);
    void AddSumTaskItems(QGraphicsScene& scene);
    void AddDependencyItems(QGraphicsScene& scene);
    void AddActualItems(QGraphicsScene& scene, const Tasks& tasks);
    bool IsInFilter(const domain::Task& task) const;
    // IsPlannedTaskShown but for the filter.
    bool IsPlannedTaskDrawable(const domain::Task& task, bool ignoreVisibility) const;
    std::vector<domain::Task*> GetFilteredTasks() const;
    // During a build: the project's tasks at every level, in order, asked
    // of it once.
    const std::vector<domain::Task*>& GetBuildTasks() const;
    // The place in m_keptItems of the task's items, if any.
    std::optional<std::size_t> FindKept(const domain::Task& task);

    LocationAxis* m_locationAxis = nullptr;
    CalendarAxis* m_calendarAxis = nullptr;
    std::unordered_map<const date::Calendar*, std::shared_ptr<WorkPeriodCache>> m_workPeriodCaches;
    // The calendars the build in progress has asked for.
    std::unordered_set<const date::Calendar*> m_buildCalendars;
    // See GetLabelKey; the lines' labels read it here.
    mutable QString m_labelKey;
    // The view's settings while a scene is built: every item asks for them,
    // and looking them up goes through the project's children.
    bool m_building = false;
    serialization::StateObject* m_buildSettings = nullptr;
    const presentation::TimeLocationViewSettings* m_buildTimeLocationSettings = nullptr;
    // Ten thousand lines and labels are updated in place from one build to
    // the next rather than deleted and made again: the planned items of the
    // last build in the order they were added, and during a build those
    // that it may take back (taken ones are nulled), found by task.
    std::vector<PlannedItems> m_plannedItems;
    std::vector<PlannedItems> m_keptItems;
    // The arrows of links, painted by one item from a record each, between
    // the task items; the last build's layer while a build may take it back.
    GraphicsItemPointer<DependencyLayerItem> m_arrowLayer;
    DependencyLayerItem* m_keptArrowLayer = nullptr;
    std::unique_ptr<TaskItemEnds> m_arrowEnds;
    // While a build makes again only the items of changed tasks and links:
    // those.
    bool m_incremental = false;
    std::unique_ptr<TaskChanges> m_taskChanges;
    // What the location axis' spans were made from, and their version.
    std::unique_ptr<LocationExtents> m_extents;
    std::uint64_t m_extentsVersion = 0;
    // During a build, the task item of each task it drew, the ends the
    // arrows look up: for one carried over from the last build also whether
    // its task changed (an arrow between two unchanged ones stays as it is),
    // and its number among the arrows' ends once an arrow reaches it.
    static constexpr std::uint32_t NO_END = UINT32_MAX;
    struct DrawnTask {
        TaskItem* item = nullptr;
        std::optional<bool> changed;
        // The task layer's record where the layer paints the line.
        std::optional<std::uint32_t> record;
        std::uint32_t end = NO_END;
    };
    std::unordered_map<const domain::Task*, DrawnTask> m_drawnTasks;
    // By task, for a binary search: the place in m_keptItems. The tasks
    // come in the order they were kept in, but for those that came or went:
    // the one after the last found is tried first.
    std::vector<std::pair<const domain::Task*, std::size_t>> m_keptIndex;
    std::size_t m_nextKept = 0;
    // During a build: the project's tasks.
    mutable std::optional<std::vector<domain::Task*>> m_buildTasks;
    // Where the build stands in the order of the kept items.
    std::unique_ptr<KeptItemOrder> m_order;
    // The planned lines of the last build, and during a build the last
    // one's, which it may take back.
    GraphicsItemPointer<TimeLocationTaskLayerItem> m_taskLayer;
    GraphicsItemPointer<TimeLocationTaskLayerItem> m_keptTaskLayer;
    std::size_t m_taskLayerThreshold = 1000;
};

// The recorded progress of the task as segments: one per record with an
// amount, with its station span and, when both are valid, its dates.
std::vector<domain::TaskSegment> GetActualSegments(const domain::Task& task);

} // namespace hl::gui
