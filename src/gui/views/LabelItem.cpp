/*
 * Lays out and paints rich text whose size is fixed in device pixels while its anchor is a scene
 * point. UpdateGeometry measures the text, chooses the pixel rectangle and derives its scene
 * outline; paint then draws into that same rectangle, so the geometry has to be current before
 * painting.
 */
#include "gui/views/LabelItem.h"

#include "gui/graphics/SceneWidget.h"

#include <QPainter>
#include <QTextDocument>

namespace hl::gui {

namespace {

constexpr double LABEL_OFFSET = 5.0;

void SetUpDocument(QTextDocument& document, const QString& text)
{
    document.setHtml(text);
}

} // namespace

LabelItem::LabelItem(const QString& text, const QPointF& anchor, SceneWidget& widget, bool framed, bool centred)
    : GraphicsItem(widget)
    , m_anchor(anchor)
    , m_text(text)
    , m_framed(framed)
    , m_centred(centred)
{
    SetPixelMargin(static_cast<int>(LABEL_OFFSET));
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    Update();
}

void LabelItem::SetPosition(const QPointF& anchor, bool centred)
{
    m_anchor = anchor;
    m_centred = centred;
    Update();
}

void LabelItem::SetText(const QString& text)
{
    m_text = text;
    Update();
}

void LabelItem::UpdateGeometry(const QTransform& viewTransform)
{
    QTextDocument document;
    SetUpDocument(document, m_text);
    const QSizeF size = document.size();
    m_width = size.width();
    m_height = size.height();
    const QPointF p = viewTransform.map(m_anchor);
    if (m_centred) {
        m_pixelRect = QRectF(p.x() - m_width / 2.0, p.y() - m_height / 2.0, m_width, m_height);
    } else {
        const QWidget& widget = GetSceneWidget();
        // An anchor at or right of the middle gets the label on its left, otherwise on its right;
        // the vertical choice works likewise. In a widget 800 wide, a label 100 wide starts at 495
        // for an anchor at 600 and at 105 for one at 100.
        const double left = p.x() >= widget.width() / 2.0 ? p.x() - (m_width + LABEL_OFFSET) : p.x() + LABEL_OFFSET;
        const double top =
            p.y() <= widget.height() / 2.0 ? p.y() + LABEL_OFFSET : p.y() - (m_height + LABEL_OFFSET);
        m_pixelRect = QRectF(left, top, m_width, m_height);
    }
    m_path = QPainterPath();
    // GetRect answers in scene units, so the pixel rectangle goes back through the inverse view.
    m_path.addRect(viewTransform.inverted().mapRect(m_pixelRect));
}

void LabelItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    painter->save();
    // m_pixelRect is already in device pixels; the scene transform would map it a second time.
    painter->resetTransform();
    if (m_framed) {
        painter->setPen(QPen(Qt::black, 1.0));
        painter->setBrush(QColor(255, 255, 255, 188));
        painter->drawRect(m_pixelRect);
    }
    QTextDocument document;
    SetUpDocument(document, m_text);
    painter->translate(m_pixelRect.topLeft());
    document.drawContents(painter);
    painter->restore();
}

} // namespace hl::gui
