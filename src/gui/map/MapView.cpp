/*
 * Fills the map with items for locations, intersections and tasks, and starts the insertion of
 * locations, intersections and background maps. UpdateContents drives a refresh: AddObjectItems
 * makes the location items and gathers the stations at which their tasks are to appear, and
 * intersections and finally task items are added after the base class has done its part.
 * m_locationTasks and m_taskStations carry data between these steps and are valid for one refresh.
 * The active filter and the visibility checks decide what is shown.
 */
#include "gui/map/MapView.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ObjectDialogRunner.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/CoordinateAxis.h"
#include "gui/graphics/MapGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/map/IntersectionInputHandler.h"
#include "gui/map/LocationInputHandler.h"
#include "gui/map/MapViewIntersection.h"
#include "gui/map/MapViewLocation.h"
#include "gui/map/MapViewTask.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QLocale>

namespace hl::gui {

namespace {

QString MapViewText(const char* text)
{
    return QCoreApplication::translate("hl::gui::MapView", text);
}

} // namespace

MapView::MapView(DocumentViewManager& manager)
    : GraphicalView(manager, presentation::MapViewSettings::ClassId(), SceneFeature)
{
    SetHorizontalAxis(new CoordinateAxis(this));
    SetVerticalAxis(new CoordinateAxis(this));
    SceneWidget* sceneWidget = GetSceneWidget();
    // Northing grows upwards while y in a Qt scene grows downwards.
    sceneWidget->SetVerticallyReversed(true);
    sceneWidget->SetKeepAspectRatio(true);
}

MapView::~MapView()
{
    // Called here because virtual calls still reach this class's overrides; once the base
    // destructor runs they no longer do.
    RemoveFromManager();
}

const serialization::StateObject* MapView::GetViewSettings() const
{
    const presentation::Settings* settings = GetSettings();
    return settings ? settings->mapViewSettings() : nullptr;
}

serialization::StateObject* MapView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    return settings ? settings->mapViewSettings() : nullptr;
}

void MapView::UpdateContents()
{
    // Cleared first: a leftover grouping would keep AddObjectItems from reading the tasks again,
    // and old stations would bring back task items.
    m_locationTasks.clear();
    m_taskStations.clear();
    GraphicalView::UpdateContents();
    AddIntersectionItems();
    AddTaskItems();
}

void MapView::UpdateScene(QGraphicsScene& /*scene*/)
{
}

void MapView::AddObjectItems(QGraphicsScene& scene, domain::Object& object)
{
    // Grouping by location is done at the first object and reused for the rest; an empty map means
    // it is still to do. The filter is updated before it is asked about a task.
    if (m_locationTasks.empty()) {
        if (const presentation::Filter* filter = GetActiveFilter()) {
            filter->Update(false);
        }
        if (const domain::Project* project = GetProject()) {
            const presentation::Filter* filter = GetActiveFilter();
            for (domain::Task* task : project->GetTasks(true)) {
                if (!filter || filter->IsPresent(*task)) {
                    // Tasks without a location fall under the null key, which the lookup below
                    // never asks for.
                    m_locationTasks[task->location()].insert(task);
                }
            }
        }
    }
    auto* location = dynamic_cast<domain::Location*>(&object);
    if (!location || location->polygon().empty()) {
        return;
    }
    const auto found = m_locationTasks.find(location);
    static const std::unordered_set<domain::Task*> none;
    auto* item = new MapViewLocation(*location, found == m_locationTasks.end() ? none : found->second, *this);
    for (const auto& [task, stations] : item->GetTaskStations()) {
        // Stations are known once the location item exists, so they are collected here for
        // AddTaskItems.
        m_taskStations[task].insert(stations.begin(), stations.end());
    }
    scene.addItem(item);
    AddItem(item, location);
}

void MapView::AddIntersectionItems()
{
    const presentation::Filter* filter = GetActiveFilter();
    SceneWidget* sceneWidget = GetSceneWidget();
    // No filter means no intersections, whereas the task grouping lets every task through without
    // one.
    if (!filter || !sceneWidget) {
        return;
    }
    for (const domain::Intersection* constIntersection : filter->GetIntersections()) {
        auto* intersection = const_cast<domain::Intersection*>(constIntersection);
        const domain::Location* from = intersection->locationFrom();
        const domain::Location* to = intersection->locationTo();
        if (!from || !to || !IsObjectVisible(*intersection) || !IsObjectVisible(*from) || !IsObjectVisible(*to)
            || !from->HasCoordinates() || !to->HasCoordinates()) {
            continue;
        }
        auto* item = new MapViewIntersection(intersection, *sceneWidget);
        GetScene().addItem(item);
        AddItem(item, intersection);
    }
}

void MapView::AddTaskItems()
{
    for (const auto& [task, stations] : m_taskStations) {
        if (!IsObjectVisible(*task)) {
            continue;
        }
        // A task gets one item per station, so several items can stand for the same object.
        for (const double station : stations) {
            auto* item = new MapViewTask(*task, station, *this);
            GetScene().addItem(item);
            AddItem(item, task);
        }
    }
}

QString MapView::MakePositionIndicatorText(const QPointF& scenePoint) const
{
    const QLocale locale;
    return MapViewText("Easting (X): %1").arg(ToString(scenePoint.x(), locale, PROJECT_DECIMALS, false)) + QLatin1Char('\t')
        + MapViewText("Northing (Y): %1").arg(ToString(scenePoint.y(), locale, PROJECT_DECIMALS, false));
}

QRectF MapView::GetDefaultViewRect() const
{
    QRectF rect;
    QRectF layers;
    for (QGraphicsItem* item : GetScene().items()) {
        if (item->parentItem()) {
            continue;
        }
        if (dynamic_cast<const MapGraphicsItem*>(item)) {
            layers = layers.united(item->boundingRect());
        } else if (const auto* own = dynamic_cast<const GraphicsItem*>(item)) {
            rect = rect.united(own->GetSceneRect());
        } else {
            rect = rect.united(item->sceneBoundingRect());
        }
    }
    // Map layers set the view just when the other items span no area, so a large background does
    // not shrink the plan to a speck. isEmpty() also holds for a rectangle without width or
    // height.
    if (rect.isEmpty()) {
        rect = layers;
    }
    if (rect.isEmpty()) {
        return QRectF(QPointF(-1000.0, -1000.0), QPointF(1000.0, 1000.0));
    }
    // Half the margin goes to each side: a width of 1000 with a ratio of 0.1 gives dx = 50 and a
    // view 1100 wide.
    const double dx = rect.width() * GetHorizontalAxis()->GetMarginRatio() * 0.5;
    const double dy = rect.height() * GetVerticalAxis()->GetMarginRatio() * 0.5;
    return rect.adjusted(-dx, -dy, dx, dy);
}

QRectF MapView::GetSceneRect() const
{
    // Centred on the origin, since -1073741823.5 + 2147483647 = 1073741823.5.
    return QRectF(-1073741823.5, -1073741823.5, 2147483647.0, 2147483647.0);
}

bool MapView::Insert(const boost::uuids::uuid& classId)
{
    if (classId == domain::Location::ClassId()) {
        SetInputHandler(std::make_unique<LocationInputHandler>(*this));
        return true;
    }
    if (classId == domain::Intersection::ClassId()) {
        SetInputHandler(std::make_unique<IntersectionInputHandler>(*this));
        return true;
    }
    // Maps need no clicks in the scene, so they are created at once and no input handler is set.
    if (classId == presentation::WmsMap::ClassId() || classId == presentation::TileMap::ClassId()) {
        InsertMap(classId);
        return true;
    }
    return GraphicalView::Insert(classId);
}

void MapView::InsertMap(const boost::uuids::uuid& classId)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    domain::Object* map = CreateObjectFromClassId(classId, ObjectSet());
    // The dialog runs inside the transaction, so the new map and what is entered for it are
    // committed as one step.
    RunObjectDialog(*map, this);
    transaction->Commit(MapViewText("New map"));
    Select(ObjectSet {map});
    SetZoomToSelectionPending();
}

} // namespace hl::gui
