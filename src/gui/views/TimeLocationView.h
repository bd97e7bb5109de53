#pragma once

#include "gui/graphics/GraphicalView.h"

#include "domain/TaskSegment.h"

#include <cstddef>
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
class Task;
}
namespace hl::presentation {
class TimeLocationViewSettings;
}

namespace hl::gui {

class CalendarAxis;
class LocationAxis;
class MovableLabelItem;
class TimeLocationTask;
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
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;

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

protected:
    void KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items) override;
    void ForgetKeptItems() override;
    void EndItemReuse() override;

private:
    // The line or box of a planned task and its label (null for none).
    struct PlannedItems {
        const domain::Task* task = nullptr;
        TimeLocationTask* item = nullptr;
        MovableLabelItem* label = nullptr;
    };
    // Puts a planned item of the build where a new one would stand in the
    // scene's stacking order: a kept item stays in place while the kept
    // items come in their last order; new items and kept ones out of that
    // order go below the next kept item that stays. Null slot for a new item.
    void PlaceItem(QGraphicsScene& scene, GraphicsItem& item, std::optional<std::size_t> slot);
    void AddTaskItems(QGraphicsScene& scene, const Tasks& tasks);
    void AddSumTaskItems(QGraphicsScene& scene);
    void AddDependencyItems(QGraphicsScene& scene);
    void AddActualItems(QGraphicsScene& scene, const Tasks& tasks);
    bool IsInFilter(const domain::Task& task) const;
    std::vector<domain::Task*> GetFilteredTasks() const;

    LocationAxis* m_locationAxis = nullptr;
    CalendarAxis* m_calendarAxis = nullptr;
    std::unordered_map<const date::Calendar*, std::shared_ptr<WorkPeriodCache>> m_workPeriodCaches;
    // The calendars the build in progress has asked for.
    std::unordered_set<const date::Calendar*> m_buildCalendars;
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
    // By task, for a binary search: the place in m_keptItems.
    std::vector<std::pair<const domain::Task*, std::size_t>> m_keptIndex;
    // Where the build stands in the order of the kept items: whether every
    // item goes on top of the others (drawings stand below them), the last
    // slot kept in place
    // and the items placed above the others since that slot, in order.
    std::optional<std::size_t> m_lastPlacedSlot;
    std::vector<GraphicsItem*> m_itemsOnTop;
    bool m_appending = false;
};

// The recorded progress of the task as segments: one per record with an
// amount, with its station span and, when both are valid, its dates.
std::vector<domain::TaskSegment> GetActualSegments(const domain::Task& task);

} // namespace hl::gui
