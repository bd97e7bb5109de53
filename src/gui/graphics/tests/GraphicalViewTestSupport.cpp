/*
 * Implements a view, two kinds of drawing items and some helpers for tests of graphical views. The
 * view leaves its scene to a callback, and makers registered per class turn images and polygons
 * into items. A polygon item works on its own copy of the vertices: MovePoint changes only that
 * copy, and CommitMove writes it to the polygon in a transaction. The makers are registered with
 * GraphicalView itself and not with one view, so a SampleItemMakers object has to live for as long
 * as views are to make these items.
 */
#include "GraphicalViewTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/SceneWidget.h"

#include "presentation/Image.h"
#include "presentation/Settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QWidget>

namespace hl::gui::test {

SampleGraphicalView::SampleGraphicalView(
    DocumentViewManager& manager, const boost::uuids::uuid& classId, int features, SceneFiller filler)
    : GraphicalView(manager, classId, features)
    , m_filler(std::move(filler))
{
}

SampleGraphicalView::~SampleGraphicalView()
{
    // Done here and not left to a base destructor: at this point virtual calls still reach the
    // overrides of this class.
    RemoveFromManager();
}

const serialization::StateObject* SampleGraphicalView::GetViewSettings() const
{
    // The cast picks the non-const overload, which does the lookup; without it this function would
    // call itself without end.
    return const_cast<SampleGraphicalView*>(this)->GetViewSettings();
}

serialization::StateObject* SampleGraphicalView::GetViewSettings()
{
    presentation::Settings* settings = GetSettings();
    if (!settings) {
        return nullptr;
    }
    // The settings are found by the view's own id among the children, and the first match is used.
    // Callers get null when there are no settings or no such child.
    const std::vector<domain::Object*> children = settings->GetChildrenOfClass(GetId());
    return children.empty() ? nullptr : children.front();
}

void SampleGraphicalView::UpdateScene(QGraphicsScene& scene)
{
    // Counted before the filler is looked at, so a view without one counts its updates too.
    ++sceneUpdates;
    if (m_filler) {
        m_filler(*this, scene);
    }
}

void SampleGraphicalView::AddObjectItems(QGraphicsScene& scene, domain::Object& object)
{
    AddItem(scene.addRect(QRectF(0.8, 0.8, 0.1, 0.1), QPen(Qt::NoPen), QBrush(Qt::lightGray)), &object);
}

// Copies the vertices, so later changes to the polygon do not reach this item. A null polygon
// gives an item without points.
SamplePolygonItem::SamplePolygonItem(presentation::Polygon* polygon, SceneWidget& sceneWidget)
    : GraphicsObjectItem(polygon, sceneWidget)
{
    if (polygon) {
        for (const geometry::Point& point : polygon->points()) {
            m_points.emplace_back(point.x, point.y);
        }
    }
}

void SamplePolygonItem::MovePoint(int index, const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    // Offsets add up over successive calls. An index out of range throws std::out_of_range, a
    // negative one too, since the cast turns it into a huge number.
    m_points.at(static_cast<std::size_t>(index)) += sceneOffset;
}

// Writes all vertices with one SetPoints call, so a move of several handles ends up in a single
// transaction. The item must have been made for a polygon, not for null.
void SamplePolygonItem::CommitMove()
{
    auto* polygon = static_cast<presentation::Polygon*>(GetObject());
    const auto transaction = StartTransaction();
    presentation::Polygon::Points points;
    for (const QPointF& point : m_points) {
        points.push_back({point.x(), point.y()});
    }
    polygon->SetPoints(points);
    transaction->Commit(QStringLiteral("Move polygon"));
}

void SamplePolygonItem::RemovePoint(int index)
{
    auto* polygon = static_cast<presentation::Polygon*>(GetObject());
    const auto transaction = StartTransaction();
    polygon->RemovePoint(index);
    transaction->Commit(QStringLiteral("Delete polygon point"));
}

QRectF SamplePolygonItem::GetRect() const
{
    QPolygonF outline;
    for (const QPointF& point : m_points) {
        outline << point;
    }
    // Without points the outline's rectangle is null, and united() then returns the base class's
    // rectangle unchanged.
    return outline.boundingRect().united(GraphicsObjectItem::GetRect());
}

QPainterPath SamplePolygonItem::shape() const
{
    QPainterPath path;
    QPolygonF outline;
    for (const QPointF& point : m_points) {
        outline << point;
    }
    path.addPolygon(outline);
    // addPolygon leaves the outline open; this adds the edge from the last vertex back to the
    // first, which paint() draws as well.
    path.closeSubpath();
    return path;
}

void SamplePolygonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The saved state keeps what PreparePainter sets from reaching the base class, which paints
    // last and so on top of the outline.
    painter->save();
    PreparePainter(*painter);
    painter->drawPath(shape());
    painter->restore();
    GraphicsObjectItem::paint(painter, option, widget);
}

SampleImageItem::SampleImageItem(presentation::GraphicsObject* image, SceneWidget& sceneWidget)
    : GraphicsObjectItem(image, sceneWidget)
{
}

void SampleImageItem::MovePoint(int index, const QPointF& sceneOffset, const QPoint& /*pixelOffset*/)
{
    // Index 0 is the top left corner and any other index the bottom right. The opposite corner
    // stays put: moving point 0 of the unit square by (0.2, 0.1) leaves a rectangle of 0.8 by 0.9.
    if (index == 0) {
        m_rect.setTopLeft(m_rect.topLeft() + sceneOffset);
    } else {
        m_rect.setBottomRight(m_rect.bottomRight() + sceneOffset);
    }
}

QPainterPath SampleImageItem::shape() const
{
    QPainterPath path;
    path.addRect(m_rect);
    return path;
}

void SampleImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->fillRect(m_rect, Qt::gray);
    GraphicsObjectItem::paint(painter, option, widget);
}

SampleItemMakers::SampleItemMakers()
{
    GraphicalView::RegisterItemMaker(presentation::Image::ClassId(),
        [](presentation::GraphicsObject& object, SceneWidget& sceneWidget) -> QGraphicsItem* {
            return new SampleImageItem(&object, sceneWidget);
        });
    // The static_cast in this maker relies on being registered under the polygon's class id, so it
    // must not be reused for another class.
    GraphicalView::RegisterItemMaker(presentation::Polygon::ClassId(),
        [](presentation::GraphicsObject& object, SceneWidget& sceneWidget) -> QGraphicsItem* {
            return new SamplePolygonItem(static_cast<presentation::Polygon*>(&object), sceneWidget);
        });
}

// Unregisters by class id alone, with no regard to who registered, so keep only one such object
// alive at a time.
SampleItemMakers::~SampleItemMakers()
{
    GraphicalView::UnregisterItemMaker(presentation::Image::ClassId());
    GraphicalView::UnregisterItemMaker(presentation::Polygon::ClassId());
}

void AddSampleRowBars(QGraphicsScene& scene, const QTableView* grid)
{
    if (!grid) {
        // Steps of two give eight squares, two per row. Odd rows shift by one column: index 2 is
        // row 0, column 2, and index 4 is row 1, column 1.
        for (int index = 0; index < 16; index += 2) {
            const int row = index / 4;
            const int column = index % 4 + row % 2;
            scene.addRect(QRectF(column * 0.25, row * 0.25, 0.25, 0.25), QPen(Qt::NoPen), QBrush(Qt::darkCyan));
        }
        return;
    }
    double top = 0.0;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const double height = grid->rowHeight(row);
        // Each bar leaves 3 pixels free above and below, so a row of 30 pixels gets a bar of 24.
        // The left edge moves by 0.02 per row and starts over after 20 rows: row 19 is at 0.43,
        // row 20 at 0.05 again.
        scene.addRect(QRectF(0.05 + 0.02 * (row % 20), top + 3.0, 0.3, height - 6.0), QPen(Qt::NoPen),
            QBrush(Qt::darkCyan));
        top += height;
    }
}

int CountPdfPages(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // Page objects are written as plain dictionaries, one "/Type /Page" each.
    const QByteArray bytes = file.readAll();
    int pages = 0;
    // The search text is 11 characters long, so the byte at + 11 is the one after it. An "s" there
    // means "/Type /Pages", a node of the page tree, which adds nothing to the count.
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1)) {
        pages += bytes.mid(at + 11, 1) == "s" ? 0 : 1;
    }
    return pages;
}

QString SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString path = QDir(GetTestArtifactsFolder()).filePath(name + QStringLiteral(".png"));
    // grab() renders the widget itself, so other windows covering it do not show. A picture saved
    // earlier under the same name is overwritten.
    widget.grab().save(path);
    return path;
}

} // namespace hl::gui::test
