/*
 * Derived layouts ask TakeGeometry first and place their items only when it returns true;
 * invalidate clears the remembered rectangle, so the next one that differs from a null QRect is
 * laid out.
 */
#include "ribbon/RibbonLayout.h"

#include <QWidget>

namespace hl::ribbon {

void RibbonLayout::invalidate()
{
    ForgetGeometry();
    QLayout::invalidate();
}

bool RibbonLayout::TakeGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (rect == m_geometry) {
        return false;
    }
    m_geometry = rect;
    return true;
}

void RibbonLayout::KeepSizeWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

} // namespace hl::ribbon
