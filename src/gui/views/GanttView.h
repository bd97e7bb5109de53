#pragma once

#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/views/ObjectGridView.h"

#include "date/Date.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

namespace hl::domain {
class Dependency;
class Task;
}
namespace hl::presentation {
class GanttViewSettings;
}

namespace hl::gui {

class CalendarAxis;
class DependencyLayerItem;
class GanttBarLayerItem;
class GanttViewTask;
class KeptItemOrder;
class TaskChanges;
class TaskItem;

// The Gantt chart: the task grid on the left and, in line with every row, a
// bar over a calendar axis on the right, with dependency and material
// arrows between the bars and a legend of the arrow styles. Tasks are
// moved, resized and linked by their bars and drawn in a row with the mouse.
class GanttView : public ObjectGridView {
    Q_OBJECT

public:
    explicit GanttView(DocumentViewManager& manager);
    ~GanttView() override;

    CalendarAxis& GetCalendarAxis() const { return *m_calendarAxis; }
    const presentation::GanttViewSettings* GetGanttSettings() const;
    // The horizontal scene coordinate of the date.
    double GetCoordinateAtDate(const date::Date& date) const;
    // Where the rows begin and end in the scene: at the first and last
    // dates. Found once for each build's bars, which all span it.
    std::pair<double, double> GetRowSpan() const;

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    bool SupportsActiveLocation() const override { return true; }
    // Drawing a haul makes an item of every bar: the haul's ends are found
    // and lit among items.
    bool Insert(const boost::uuids::uuid& classId) override;
    void OnObjectsPasted(const ObjectSet& objects) override;
    date::Date GetDateAtCoordinate(double coordinate) const override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    Legend::Items MakeLegendItems() const override;
    QRectF GetDefaultViewRect() const override;
    void UpdateScene(QGraphicsScene& scene) override;
    // The task's bar item, made where the bar layer paints the bar; null
    // for a task without a bar.
    GanttViewTask* FindBar(const domain::Task& task) const;
    GanttBarLayerItem* GetBarLayer() const;
    // A task's bar as its item, made where the bar layer paints it.
    QGraphicsItem* FindItem(const domain::Object* object) const override;

protected:
    const TaskChanges* GetTaskChangesOfBuild() const override;
    void KeepItemsForRebuild(std::vector<const QGraphicsItem*>& items) override;
    void ForgetKeptItems() override;
    void EndItemReuse() override;
    // The arrows of the selected links are shown by their own items.
    void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous) override;

private:
    // Deletes the kept items the build did not take back.
    void DropKeptItems();

    CalendarAxis* m_calendarAxis = nullptr;
    // While only tasks and links changed since the last build, the bars and
    // arrows of those that did not stay as they are; the others are made
    // again. The last build's, and during a build those it may take back.
    std::unique_ptr<TaskChanges> m_taskChanges;
    bool m_incremental = false;
    // The bars and the dependency arrows, each painted by one item; the
    // last build's while a build may take them back.
    GraphicsItemPointer<GanttBarLayerItem> m_barLayer;
    GanttBarLayerItem* m_keptBarLayer = nullptr;
    GraphicsItemPointer<DependencyLayerItem> m_arrowLayer;
    DependencyLayerItem* m_keptArrowLayer = nullptr;
    // Where the build stands in the order of the kept items.
    std::unique_ptr<KeptItemOrder> m_order;
    // The settings found once while the bars are made: each bar asks for
    // them, and nothing changes them meanwhile.
    presentation::GanttViewSettings* m_pinnedSettings = nullptr;
    mutable std::optional<std::pair<double, double>> m_rowSpan;
};

} // namespace hl::gui
