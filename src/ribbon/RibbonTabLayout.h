#pragma once

#include "ribbon/RibbonItemListLayout.h"

namespace hl::ribbon {

// The row of groups and separators of a ribbon tab. When the row is wider
// than the tab, the items give way from the right: the last group shrinks and,
// if need be, collapses before the group to its left is asked.
class RibbonTabLayout : public RibbonItemListLayout {
public:
    using RibbonItemListLayout::RibbonItemListLayout;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize Sum(QSize (QLayoutItem::*size)() const) const;
};

} // namespace hl::ribbon
