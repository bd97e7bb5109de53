#pragma once

#include "gui/graphics/GraphicalView.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

namespace hl::domain {
class Location;
class Task;
}

namespace hl::gui {

class CoordinateAxis;

// The plan map in project coordinates (x easting, y northing, drawn upwards
// at one scale in both directions): map layers and drawings, locations
// filled by the progress of their tasks, intersections as dashed arrows and
// a box for every task in progress. Locations, intersections and map layers
// are drawn or inserted here.
class MapView : public GraphicalView {
    Q_OBJECT

public:
    using LocationTasks = std::unordered_map<domain::Location*, std::unordered_set<domain::Task*>>;
    using TaskStations = std::unordered_map<domain::Task*, std::set<double>>;

    explicit MapView(DocumentViewManager& manager);
    ~MapView() override;

    bool Insert(const boost::uuids::uuid& classId) override;
    void UpdateContents() override;
    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    bool SupportsActiveLocation() const override { return false; }
    bool SupportsActiveFilter() const override { return true; }
    void UpdateScene(QGraphicsScene& scene) override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    void AddObjectItems(QGraphicsScene& scene, domain::Object& object) override;
    QRectF GetDefaultViewRect() const override;
    QRectF GetSceneRect() const override;

    const TaskStations& GetTaskStations() const { return m_taskStations; }

private:
    void AddIntersectionItems();
    void AddTaskItems();
    void InsertMap(const boost::uuids::uuid& classId);

    LocationTasks m_locationTasks;
    TaskStations m_taskStations;
};

} // namespace hl::gui
