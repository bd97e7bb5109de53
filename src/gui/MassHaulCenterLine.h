#pragma once

#include "gui/GraphicsItem.h"

#include <QPainterPath>

namespace hl::gui {

class MassHaulView;

// The black band along the middle of the mass-haul diagram, 4 pixels thick
// at every zoom.
class MassHaulCenterLine : public GraphicsItem {
public:
    explicit MassHaulCenterLine(MassHaulView& view);

    QPainterPath GetPath() const override { return m_path; }
    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return m_path.boundingRect(); }
    QPainterPath shape() const override { return m_path; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPainterPath m_path;
};

} // namespace hl::gui
