#include "charts/ToolTip.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace hl::charts {

namespace {

constexpr double toolTipOffset = 10.0;

} // namespace

ToolTip::ToolTip(QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_borderBrush(QApplication::palette().brush(QPalette::Text))
    , m_backgroundBrush(QApplication::palette().brush(QPalette::Base))
{
}

QRectF ToolTip::boundingRect() const
{
    return parentItem() ? parentItem()->boundingRect() : QRectF();
}

void ToolTip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_html.isEmpty()) {
        return;
    }
    const QTransform transform = painter->worldTransform();
    const QPointF anchor = transform.map(mapFromScene(m_anchor));
    const QRectF visible =
        painter->hasClipping() ? transform.mapRect(painter->clipBoundingRect()) : QRectF(painter->viewport());

    const QSizeF size = m_document.size();
    QPointF corner = anchor + QPointF(toolTipOffset, toolTipOffset);
    if (corner.x() + size.width() > visible.right()) {
        corner.setX(anchor.x() - toolTipOffset - size.width());
    }
    if (corner.y() + size.height() > visible.bottom()) {
        corner.setY(anchor.y() - toolTipOffset - size.height());
    }
    m_lastBox = QRectF(corner, size);

    painter->save();
    painter->resetTransform();
    painter->translate(corner);
    painter->setPen(QPen(m_borderBrush, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(m_backgroundBrush);
    painter->drawRect(QRectF(QPointF(0.0, 0.0), size));
    m_document.drawContents(painter);
    painter->restore();
}

void ToolTip::Show(const QPointF& anchor, const QString& html)
{
    if (anchor != m_anchor) {
        m_anchor = anchor;
        update();
    }
    SetHtml(html);
}

void ToolTip::SetHtml(const QString& html)
{
    if (html != m_html) {
        m_html = html;
        m_document.setHtml(html);
        update();
    }
}

void ToolTip::Clear()
{
    SetHtml(QString());
}

} // namespace hl::charts
