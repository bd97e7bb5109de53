#pragma once

#include "gui/graphics/GraphicsItem.h"

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace hl::gui {

// A rich-text label beside a scene point, on the side of the point that
// faces the middle of the widget so that it stays visible, or centred on
// it. Its size is in pixels at every zoom; it never takes the mouse.
class LabelItem : public GraphicsItem {
public:
    LabelItem(const QString& text, const QPointF& anchor, SceneWidget& widget, bool framed, bool centred);

    void SetPosition(const QPointF& anchor, bool centred);
    void SetText(const QString& text);

    const QString& GetText() const { return m_text; }
    const QPointF& GetAnchor() const { return m_anchor; }
    bool IsCentred() const { return m_centred; }
    // Where the label is drawn, in device pixels.
    const QRectF& GetPixelRect() const { return m_pixelRect; }

    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return m_path.boundingRect(); }
    QPainterPath shape() const override { return {}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont m_font;
    QPointF m_anchor;
    double m_width = 0.0;
    double m_height = 0.0;
    QRectF m_pixelRect;
    QPainterPath m_path;
    QString m_text;
    bool m_framed = false;
    bool m_centred = false;
};

} // namespace hl::gui
