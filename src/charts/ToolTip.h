#pragma once

// The framed HTML table that the chart's cursor shows beside the pointer.

#include <QBrush>
#include <QGraphicsItem>
#include <QHash>
#include <QTextDocument>

#include <vector>

class QImage;

namespace hl::charts {

class ToolTip : public QGraphicsItem {
public:
    explicit ToolTip(QGraphicsItem* parent);
    ~ToolTip() override;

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
    // The style the table is read with: cells keep space between them, so
    // that "Truck 10" and its value 1 do not read as "Truck 101".
    static QString GetStyleSheet();
    // Where the box was drawn last, in device coordinates.
    const QRectF& GetLastBox() const { return m_lastBox; }

private:
    // The HTML with each PNG data URL named by a short resource name, and
    // the names used; an image that does not decode keeps its URL.
    QString NameImages(const QString& html, std::vector<int>& used);

    QPointF m_anchor;
    QString m_html;
    QTextDocument m_document;
    // The images of the data URLs met so far, by their base64 text. A tool
    // tip lists hundreds of swatches as data URLs of a kilobyte or more:
    // given whole to the document at every pointer step, they make up most
    // of the text it reads, and each is decoded again.
    QHash<QString, int> m_imageIndex;
    std::vector<QImage> m_images;
    QBrush m_borderBrush;
    QBrush m_backgroundBrush;
    QRectF m_lastBox;
};

} // namespace hl::charts
