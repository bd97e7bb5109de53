#pragma once

// The framed HTML table that the chart's cursor shows beside the pointer.

#include <QBrush>
#include <QGraphicsItem>
#include <QTextDocument>

namespace hl::charts {

class ToolTip : public QGraphicsItem {
public:
    explicit ToolTip(QGraphicsItem* parent);

    // The parent's bounding rectangle.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // To be called when the parent's bounds change.
    void UpdateBounds() { prepareGeometryChange(); }

    // Shows the HTML beside the anchor (scene coordinates).
    void Show(const QPointF& anchor, const QString& html);
    void SetHtml(const QString& html);
    void Clear();

    const QPointF& GetAnchor() const { return m_anchor; }
    const QString& GetHtml() const { return m_html; }
    // Where the box was drawn last, in device coordinates.
    const QRectF& GetLastBox() const { return m_lastBox; }

private:
    QPointF m_anchor;
    QString m_html;
    QTextDocument m_document;
    QBrush m_borderBrush;
    QBrush m_backgroundBrush;
    QRectF m_lastBox;
};

} // namespace hl::charts
