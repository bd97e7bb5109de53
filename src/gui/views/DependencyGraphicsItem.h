#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/KeptTransform.h"

#include "domain/Dependency.h"
#include "domain/MaterialDependency.h"

#include <QPainterPath>
#include <QTransform>

#include <cstdint>
#include <vector>

class QPainter;

namespace hl::gui {

class GraphicalView;
class TaskItem;

// A dependency drawn as an arrow from the predecessor's task item to the
// successor's: hard ones solid, soft ones dotted, material links dashed. The
// predecessor's item gives the route; the arrow rounds its corners, adds the
// head and follows both items while they are dragged.
class DependencyGraphicsItem : public GraphicsItem {
public:
    // The view must hold task items for both tasks.
    DependencyGraphicsItem(GraphicalView& view, domain::Dependency& dependency, QGraphicsItem* parent = nullptr);
    DependencyGraphicsItem(
        GraphicalView& view, const domain::MaterialDependency& link, QGraphicsItem* parent = nullptr);
    // A null successor draws the arrow to the predecessor's last drag point.
    DependencyGraphicsItem(GraphicalView& view, TaskItem* predecessor, TaskItem* successor,
        domain::DependencyType type, domain::DependencyHardness hardness, domain::Dependency* dependency,
        QGraphicsItem* parent = nullptr);

    // How every arrow is drawn: the pen's style by the hardness; of a route
    // in device pixels, the box of the route, the head and the outline
    // around, the outline that takes the mouse, the arrow painted in the
    // painter's transform.
    static Qt::PenStyle GetPenStyle(domain::DependencyHardness hardness);
    static QRectF MakePixelBox(const std::vector<QPointF>& points);
    static QPainterPath MakePixelOutline(const std::vector<QPointF>& points);
    static void PaintArrow(QPainter& painter, const std::vector<QPointF>& points, domain::DependencyHardness hardness);

    domain::DependencyType GetType() const { return static_cast<domain::DependencyType>(m_type); }
    // Without a redraw.
    void SetType(domain::DependencyType type) { m_type = static_cast<std::uint8_t>(type); }
    void SetSuccessor(TaskItem* successor);
    domain::DependencyHardness GetHardness() const { return static_cast<domain::DependencyHardness>(m_hardness); }
    domain::Dependency* GetDependency() const { return m_dependency; }
    TaskItem* GetPredecessor() const { return m_predecessor; }
    TaskItem* GetSuccessor() const { return m_successor; }
    // Device pixels at the view's transform.
    QPainterPath GetLinePath() const;
    QPainterPath GetArrowHead() const;
    Qt::PenStyle GetPenStyle() const;
    QString MakeToolTipText() const;

    void UpdateGeometry(const QTransform& viewTransform) override;
    // The route follows the ends' points mapped to pixels: a scroll moves
    // it as a whole, and the paint moves it along.
    bool IsScrollInvariant() const override;
    bool SnapsToPixels() const override;
    QRectF GetRect() const override
    {
        EnsureGeometry();
        return m_rect;
    }
    // Between its ends, where both can tell.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    // The outline that takes the mouse, made when first asked after a
    // change: a zoom step re-routes thousands of arrows that the mouse
    // never reaches.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // By the boxes of the route's segments and of the head.
    bool MayPaintOver(const QRectF& sceneRect) const override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* /*event*/) override {}
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/) override {}
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // How far the view scrolled from the transform of the pixel paths to
    // the one given; none at another scale.
    QPointF GetScrollOffset(const QTransform& transform) const;

    // Thousands of arrows: the view is the predecessor's, the type and
    // hardness are small numbers and the head's box is made from the route
    // where asked.
    domain::Dependency* m_dependency = nullptr;
    TaskItem* m_predecessor;
    TaskItem* m_successor = nullptr;
    std::uint8_t m_type;
    std::uint8_t m_hardness;
    mutable bool m_shapeMade = false;
    // The rounded route, made from the route's points where asked and not
    // kept: a few corners cost less to make at each paint than the path's
    // room in thousands of arrows, which a zoom step places anew anyway.
    QPainterPath MakeRoute() const;
    // The head, made from the route's points where asked and not kept:
    // three corners cost less to make at each paint than the path's room
    // in thousands of arrows.
    QPainterPath MakeHead() const;

    std::vector<QPointF> m_points;
    mutable QPainterPath m_shape;
    // Scene units: the route and head with the outline's width around.
    QRectF m_rect;
    // The view transform the pixel paths were made at.
    KeptTransform m_pathTransform;
};

} // namespace hl::gui
