#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/GraphicsItemPointer.h"
#include "gui/views/LabelItem.h"

#include <QBrush>
#include <QCoreApplication>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace hl::presentation {
class MassCurve;
}

namespace hl::gui {

class CrossItem;
class MassCurveView;

// The mass curve as a line over the area between it and the zero line,
// with a read-out of the value at the curve point nearest to the mouse.
class MassCurveItem : public GraphicsItem {
    Q_DECLARE_TR_FUNCTIONS(hl::gui::MassCurveItem)

public:
    // The points in scene units: x along the axis, y = -value / scale.
    MassCurveItem(MassCurveView& view, const presentation::MassCurve& curve, std::vector<QPointF> points);

    // Shows the label and the cross at the curve point nearest to the scene
    // point, or hides them when the curve is 100 pixels away or more.
    void ShowValueAt(const QPointF& scenePoint);
    void HideValue();
    // The curve point nearest to the scene point within 100 device pixels.
    std::optional<QPointF> FindNearestPoint(const QPointF& scenePoint) const;

    const std::vector<QPointF>& GetPoints() const { return m_points; }
    const QString& GetUnit() const { return m_unit; }
    const QPen& GetPen() const { return m_pen; }
    LabelItem* GetLabel() const { return m_label; }
    CrossItem* GetCross() const { return m_cross; }

    QPainterPath GetPath() const override { return m_linePath; }
    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return {0.0, -1.0, 1.0, 2.0}; }
    QPainterPath shape() const override { return m_areaPath; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QString MakeLocationText(double sceneX) const;

    MassCurveView* m_view;
    std::vector<QPointF> m_points;
    QPen m_pen;
    QBrush m_brush;
    QPainterPath m_curvePath;
    QPainterPath m_areaPath;
    QPainterPath m_linePath;
    // Both live in the scene, which deletes them when it is cleared.
    GraphicsItemPointer<LabelItem> m_label;
    CrossItem* m_cross = nullptr;
    QString m_unit;
};

} // namespace hl::gui
