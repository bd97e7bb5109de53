/*
 * Shows project map layers and locations in a graphics scene and lays haul arrows over them. The
 * constructor adds the project items and measures them once, before any arrow exists, to get the
 * default view. After that, ShowHauls rebuilds the whole scene on each call and zooms either to
 * the hauls or back to that default view. The scene owns its items and deletes them on clear, so
 * no item pointer is kept between calls.
 */
#include "gui/importing/CartivoMapWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/graphics/ImageGraphicsItem.h"
#include "gui/graphics/LineGraphicsItem.h"
#include "gui/graphics/SceneWidget.h"
#include "gui/graphics/TileMapGraphicsItem.h"
#include "gui/graphics/WmsMapGraphicsItem.h"
#include "gui/importing/CartivoLocationItem.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "importexport/VeyraObject.h"
#include "presentation/Image.h"
#include "presentation/MapViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TileMap.h"
#include "presentation/WmsMap.h"
#include "utils/Numeric.h"

#include <QGraphicsScene>
#include <QVBoxLayout>

namespace hl::gui {

CartivoMapWidget::CartivoMapWidget(QWidget* parent)
    : QWidget(parent)
    , m_scene(new QGraphicsScene(this))
    , m_sceneWidget(new SceneWidget(*m_scene, this))
{
    m_sceneWidget->setMinimumSize(100, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sceneWidget);
    // The default view is measured from the items in the scene, so they have to be added first.
    AddProjectItems();
    UpdateDefaultView();
    m_sceneWidget->SetVerticallyReversed(true);
    m_sceneWidget->SetKeepAspectRatio(true);
}

// Adds the background that ShowHauls draws on. Without a project the scene stays empty; without
// map settings the locations are still added. Graphics objects other than images, WMS maps and
// tile maps are passed over, as are locations without coordinates.
void CartivoMapWidget::AddProjectItems()
{
    const domain::Project* project = GetProject();
    if (!project) {
        return;
    }
    if (const presentation::Settings* settings = GetSettings(project)) {
        if (const presentation::MapViewSettings* map = settings->mapViewSettings()) {
            for (domain::Object* object : map->graphicsObjects()) {
                if (auto* image = dynamic_cast<presentation::Image*>(object)) {
                    m_scene->addItem(new ImageGraphicsItem(*image, *m_sceneWidget, false));
                } else if (const auto* wms = dynamic_cast<const presentation::WmsMap*>(object)) {
                    m_scene->addItem(new WmsMapGraphicsItem(*wms, *m_sceneWidget));
                } else if (const auto* tiles = dynamic_cast<const presentation::TileMap*>(object)) {
                    m_scene->addItem(new TileMapGraphicsItem(*tiles, *m_sceneWidget));
                }
            }
        }
    }
    for (const domain::Location* location : project->GetLocations(true)) {
        if (location->HasCoordinates()) {
            m_scene->addItem(new CartivoLocationItem(*location));
        }
    }
}

// Frames the images and locations only: WMS and tile layers do not count, and neither do child
// items. When nothing is left to frame, the view falls back to a 100 by 100 square at the origin.
void CartivoMapWidget::UpdateDefaultView()
{
    QRectF united;
    for (const QGraphicsItem* item : m_scene->items()) {
        if (dynamic_cast<const WmsMapGraphicsItem*>(item) || dynamic_cast<const TileMapGraphicsItem*>(item)
            || item->parentItem()) {
            continue;
        }
        united = united.united(item->sceneBoundingRect());
    }
    m_sceneWidget->SetDefaultViewRect(united.isValid() ? united : QRectF(0, 0, 100, 100));
}

void CartivoMapWidget::ShowHauls(const std::unordered_set<const importexport::CartivoHaul*>& hauls)
{
    // Deletes the old arrows together with the project items, which is why the project items are
    // added again right away.
    m_scene->clear();
    AddProjectItems();
    // An empty set starts from the default view, which the loop then leaves alone; otherwise the
    // first haul's box replaces the empty rectangle.
    QRectF target = hauls.empty() ? m_sceneWidget->GetDefaultViewRect() : QRectF();
    bool first = true;
    for (const importexport::CartivoHaul* haul : hauls) {
        const QPointF from(haul->loadPosition.first, haul->loadPosition.second);
        const QPointF to(haul->dumpPosition.first, haul->dumpPosition.second);
        auto* arrow = new LineGraphicsItem(QLineF(from, to), QPen(Qt::black), QBrush(MakeColor(Qt::white, 0.7)),
            *m_sceneWidget);
        arrow->SetStartType(LineGraphicsItem::HeadType::FLAT);
        arrow->SetEndType(LineGraphicsItem::HeadType::ARROW);
        arrow->SetStartWidth(3);
        arrow->SetEndWidth(3);
        arrow->SetHeadLength(10);
        arrow->SetHeadThickness(5);
        arrow->setAcceptHoverEvents(false);
        arrow->setOpacity(1.0);
        // Location items keep Qt's default of 0, so the arrows lie on top of them.
        arrow->setZValue(20);
        m_scene->addItem(arrow);
        // A haul that runs towards smaller coordinates gives negative sides: from (10, 0) to (4,
        // 8) the width is -6, and normalizing makes it a box at x = 4 with width 6.
        const QRectF box = QRectF(from, to).normalized();
        // QRectF::united drops a side of zero length: the box of one
        // vertical or horizontal haul stays as it is.
        target = first ? box : target.united(box);
        first = false;
    }
    if (!target.isValid() || m_sceneWidget->width() == 0 || m_sceneWidget->height() == 0) {
        return;
    }
    const QPointF centre = target.center();
    double width = utils::AreEqual(target.width(), 0.0) ? 10.0 : target.width();
    double height = utils::AreEqual(target.height(), 0.0) ? 10.0 : target.height();
    const double aspect = double(m_sceneWidget->width()) / double(m_sceneWidget->height());
    // Widens the side that is too short for the widget's shape and never cuts the other. In a 400
    // by 200 widget the aspect is 2: a 100 by 100 target becomes 200 by 100, and a 300 by 100
    // target becomes 300 by 150.
    if (width / height < aspect) {
        width = height * aspect;
    } else {
        height = width / aspect;
    }
    QRectF view(0, 0, width, height);
    // The centre was taken before the sides grew, so the added space is shared evenly around the
    // hauls.
    view.moveCenter(centre);
    m_sceneWidget->SetViewRect(view);
}

} // namespace hl::gui
