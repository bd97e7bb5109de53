#pragma once

// What the graphical view tests share: a small plan view on the sample
// document whose scene a test fills, drawing items for polygons and images
// that the tests register, and a place for screenshots.

#include "ViewTestSupport.h"

#include "gui/graphics/GraphicalView.h"
#include "gui/graphics/GraphicsObjectItem.h"

#include "presentation/Polygon.h"

#include <QString>

#include <functional>
#include <vector>

class QTableView;
class QWidget;

namespace hl::gui::test {

// A plan view that fills its scene through a callback and shows every
// object it gets items for.
class SampleGraphicalView : public GraphicalView {
public:
    using SceneFiller = std::function<void(SampleGraphicalView&, QGraphicsScene&)>;

    SampleGraphicalView(DocumentViewManager& manager, const boost::uuids::uuid& classId, int features,
        SceneFiller filler = {});
    ~SampleGraphicalView() override;

    using GraphicalView::RestoreViewState;
    using GraphicalView::SaveViewState;

    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    bool SupportsActiveLocation() const override { return true; }
    bool SupportsActiveFilter() const override { return true; }
    void UpdateScene(QGraphicsScene& scene) override;
    void UpdateGridHeaders() override {}
    void UpdateGridContents() override {}
    // A grey square near the lower right corner for every other object in
    // the drawing order.
    void AddObjectItems(QGraphicsScene& scene, domain::Object& object) override;

    int sceneUpdates = 0;

private:
    SceneFiller m_filler;
};

// A polygon outline with a handle per vertex: moves write the vertices back
// as "Move polygon", a click on a handle deletes the vertex.
class SamplePolygonItem : public GraphicsObjectItem {
public:
    SamplePolygonItem(presentation::Polygon* polygon, SceneWidget& sceneWidget);

    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    QPointF GetPoint(int index) const override { return m_points.at(static_cast<std::size_t>(index)); }
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;
    void RemovePoint(int index) override;
    QRectF GetRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<QPointF> m_points;
};

// The item of an image: a grey square of one scene unit at the origin.
class SampleImageItem : public GraphicsObjectItem {
public:
    SampleImageItem(presentation::GraphicsObject* image, SceneWidget& sceneWidget);

    int GetPointCount() const override { return 2; }
    QPointF GetPoint(int index) const override { return index == 0 ? m_rect.topLeft() : m_rect.bottomRight(); }
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override {}
    QRectF GetRect() const override { return m_rect.united(GraphicsObjectItem::GetRect()); }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_rect {0.0, 0.0, 1.0, 1.0};
};

// Registers the sample items for polygons and images while it lives.
class SampleItemMakers {
public:
    SampleItemMakers();
    ~SampleItemMakers();
};

// A bar in the band of each grid row (a grid view's scene y is the row
// position in pixels); without a grid, a checkerboard over the unit square.
void AddSampleRowBars(QGraphicsScene& scene, const QTableView* grid);

// The number of pages of a PDF file written by QPrinter; -1 when it cannot
// be read.
int CountPdfPages(const QString& fileName);

// Saves the widget's picture as test-artifacts/<name>.png under the working
// folder; returns the file's path.
QString SaveScreenshot(QWidget& widget, const QString& name);

} // namespace hl::gui::test
