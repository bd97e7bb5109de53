#pragma once

#include "gui/GraphicsObjectItem.h"

#include "presentation/Line.h"

#include <QBrush>
#include <QLineF>
#include <QPainterPath>
#include <QPen>

#include <vector>

namespace hl::gui {

// A line drawn as a filled band from a start width to an end width with a
// head at each end and optionally dashed; widths and heads are pixels, so
// the line looks the same at every zoom. Without an object it serves as a
// rubber band.
class LineGraphicsItem : public GraphicsObjectItem {
public:
    using HeadType = presentation::Line::HeadType;

    LineGraphicsItem(presentation::Line& line, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);
    LineGraphicsItem(const QLineF& line, const QPen& pen, const QBrush& brush, SceneWidget& sceneWidget,
        QGraphicsItem* parent = nullptr);
    explicit LineGraphicsItem(SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    void SetLine(const QLineF& line);
    void SetStartWidth(double width);
    void SetEndWidth(double width);
    void SetHeadLength(double length);
    void SetHeadThickness(double thickness);
    void SetStartType(HeadType type);
    void SetEndType(HeadType type);
    // Dash, dot and their mixes set their pattern; solid and other styles
    // keep the pattern.
    void SetLineStyle(Qt::PenStyle style);

    const QLineF& GetLine() const { return m_line; }
    // In scene units.
    QPainterPath GetPath() const override { return m_path; }
    const QPainterPath& GetShape() const { return m_shape; }

    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override;
    int GetPointCount() const override { return 2; }
    QPointF GetPoint(int index) const override;
    void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) override;
    void CommitMove() override;

    QPainterPath shape() const override { return m_shape; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void AddDashes(QPainterPath& path, const QTransform& viewTransform, const QPointF& a, const QPointF& b,
        double startWidth, double endWidth, double headLength, bool& closedLast) const;

    QLineF m_line;
    QPen m_pen;
    QBrush m_fillBrush;
    double m_startWidth = 1.0;
    double m_endWidth = 1.0;
    double m_headLength = 1.0;
    double m_headThickness = 1.0;
    HeadType m_startType = HeadType::FLAT;
    HeadType m_endType = HeadType::FLAT;
    QPainterPath m_path;
    // m_path in pixels at the last transform, for painting.
    QPainterPath m_pixelPath;
    QPainterPath m_shape;
    QRectF m_extent;
    presentation::Line* m_lineObject = nullptr;
    Qt::PenStyle m_lineStyle = Qt::SolidLine;
    std::vector<double> m_dashPattern;
};

} // namespace hl::gui
