/*
 * Draws a tool button turned by a quarter on vertical bars, with the size hint transposed to
 * match.
 */
#include "dock/ToolButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace hl::dock {

ToolButton::ToolButton(Qt::Orientation orientation, QWidget* parent)
    : QToolButton(parent)
    , m_orientation(orientation)
{
}

QSize ToolButton::sizeHint() const
{
    const QSize size = QToolButton::sizeHint();
    return m_orientation == Qt::Horizontal ? size : size.transposed();
}

void ToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (m_orientation == Qt::Vertical) {
        // The style draws a lying button and the painter stands it up. For a 24 by 100 button it
        // draws 100 by 24, and its point (0, 0) lands at (24, 0), so the text runs downwards.
        painter.rotate(90);
        painter.translate(0, -width());
        option.rect = option.rect.transposed();
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace hl::dock
