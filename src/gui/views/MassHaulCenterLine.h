#pragma once

#include "gui/graphics/GraphicsItem.h"

#include <QPainterPath>

namespace hl::gui {

class GraphicalView;

// The black band along scene y 0 of the mass-haul diagram and the mass
// curve, 4 pixels thick at every zoom.
class MassHaulCenterLine : public GraphicsItem {
public:
    explicit MassHaulCenterLine(GraphicalView& view);

    QPainterPath GetPath() const override { return m_path; }
    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return m_path.boundingRect(); }
    QPainterPath shape() const override { return m_path; }
    // Painting a path leaves its conversion in the path: one thread at a
    // time.
    WorkerPaint GetWorkerPaint() const override { return WorkerPaint::OneAtATime; }
    // Without children, and no opacity of its own.
    bool DimsByItsOpacity() const override { return true; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPainterPath m_path;
};

} // namespace hl::gui
