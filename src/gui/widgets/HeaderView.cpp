/*
 * Notes the last section resized during a mouse drag and emits ResizeEnded for it once, when the
 * button is released.
 */
#include "gui/widgets/HeaderView.h"

namespace hl::gui {

HeaderView::HeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    connect(this, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int) {
        m_resizingSection = logicalIndex;
    });
}

void HeaderView::PaintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    paintSection(painter, rect, logicalIndex);
}

void HeaderView::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    // Forgets sections resized before the press, such as by code, so that a plain click reports
    // none of them.
    m_resizingSection = -1;
}

void HeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (m_resizingSection != -1) {
        const int section = m_resizingSection;
        m_resizingSection = -1;
        Q_EMIT ResizeEnded(section);
    }
}

} // namespace hl::gui
