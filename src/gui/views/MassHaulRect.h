#pragma once

#include "gui/views/MassHaulItem.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <memory>

namespace hl::gui {

class MassHaulView;

// A small rectangle in the upper or lower band of the mass-haul diagram:
// an intersection (split into the colours of its two locations) or a task
// whose amounts are not drawn.
class MassHaulRect : public MassHaulItem {
public:
    MassHaulRect(MassHaulView& view, const domain::Object& object, const domain::Location* location,
        const QRectF& rect, bool lower);
    ~MassHaulRect() override;

    bool IsLower() const { return m_lower; }
    const QRectF& GetRectangle() const { return m_rect; }
    const QColor& GetFromColor() const { return m_fromColor; }
    const QColor& GetToColor() const { return m_toColor; }
    const QString& GetToolTip() const { return m_toolTip; }
    // The location on whose band the rectangle stands.
    const domain::Location* GetBandLocation() const { return m_location; }

    QPointF GetHaulPoint(double x, bool upper) const override;
    bool IsRect() const override { return true; }
    const domain::Object* GetObject() const override { return m_object; }
    bool IsIntersection() const override { return m_isIntersection; }
    bool IsTaskRect() const override { return !m_isIntersection; }
    QPointF GetAnchorPoint() const override { return m_rect.center(); }

    QPainterPath GetPath() const override { return m_path; }
    void UpdateGeometry(const QTransform& /*viewTransform*/) override {}
    QRectF GetRect() const override { return m_path.boundingRect(); }
    // Nothing of it is sized in pixels but the margin.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    QPainterPath shape() const override { return m_path; }
    // Its pen and brush painted on one thread at a time; its label fitted
    // before the bands and its text laid out by each thread.
    WorkerPaint GetWorkerPaint() const override { return WorkerPaint::OneAtATime; }
    void PrepareWorkerPaint(QPainter& painter) override;
    void PaintOnWorker(QPainter* painter, const QStyleOptionGraphicsItem* option) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // onWorker: in a band, from what PrepareWorkerPaint made.
    void PaintRect(QPainter& painter, bool onWorker) const;

    // The label's fit for the painter's transform of the frame's bands.
    struct PreparedLabel;
    const domain::Object* m_object;
    QRectF m_rect;
    QPainterPath m_path;
    QBrush m_brush;
    QPen m_pen;
    QString m_label;
    QFont m_font;
    QColor m_fromColor;
    QColor m_toColor;
    QPolygonF m_fromTriangle;
    QPolygonF m_toTriangle;
    QString m_toolTip;
    bool m_isIntersection = false;
    MassHaulView* m_view;
    const domain::Location* m_location;
    QColor m_fontColor;
    std::unique_ptr<PreparedLabel> m_prepared;
    bool m_lower;
};

} // namespace hl::gui
