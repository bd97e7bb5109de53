/*
 * Sizes and places a row of groups and separators. The size queries add up widths and take the
 * greatest height. setGeometry starts from the size hints, takes the excess away from the right,
 * expands the groups that were not asked to shrink, and then places the row from left to right.
 * The widths are settled before the first item is placed.
 */
#include "ribbon/RibbonTabLayout.h"

#include "ribbon/RibbonGroup.h"

#include <QWidget>

#include <algorithm>

namespace hl::ribbon {

QSize RibbonTabLayout::Sum(QSize (QLayoutItem::*size)() const) const
{
    int width = 0;
    int height = 0;
    for (const auto& item : GetItems()) {
        const QSize itemSize = ((*item).*size)();
        width += itemSize.width();
        height = std::max(height, itemSize.height());
    }
    const QMargins margins = contentsMargins();
    // n items have n - 1 gaps; the inner max keeps an empty row from counting -1 gaps, the outer
    // one treats a negative spacing as none.
    width += std::max(0, spacing()) * std::max(0, count() - 1) + margins.left() + margins.right();
    return {width, height + margins.top() + margins.bottom()};
}

QSize RibbonTabLayout::sizeHint() const
{
    return Sum(&QLayoutItem::sizeHint);
}

QSize RibbonTabLayout::minimumSize() const
{
    return Sum(&QLayoutItem::minimumSize);
}

void RibbonTabLayout::setGeometry(const QRect& rect)
{
    if (!TakeGeometry(rect)) {
        return;
    }

    const QRect area = rect.marginsRemoved(contentsMargins());
    const int spacing = std::max(0, this->spacing());
    std::vector<int> widths;
    widths.reserve(GetItems().size());
    int total = spacing * std::max(0, count() - 1);
    int height = 0;
    for (const auto& item : GetItems()) {
        const QSize hint = item->sizeHint();
        widths.push_back(hint.width());
        total += hint.width();
        height = std::max(height, hint.height());
    }

    // The items left of `expandFrom` keep their size hints and are expanded.
    int expandFrom = count();
    if (total > area.width()) {
        int index = count() - 1;
        for (; index >= 0 && total > area.width(); --index) {
            QLayoutItem* item = GetItems()[static_cast<std::size_t>(index)].get();
            int& width = widths[static_cast<std::size_t>(index)];
            // The room left for this item when the others keep their widths: with 300 available
            // and widths 200 and 150, the last item is offered 300 - (350 - 150) = 100. The offer
            // can be negative, so the minimum width below bounds it.
            int fitted = area.width() - (total - width);
            if (auto* group = qobject_cast<RibbonGroup*>(item->widget())) {
                fitted = group->FitToWidth(fitted);
            }
            fitted = std::max(fitted, item->minimumSize().width());
            total += fitted - width;
            width = fitted;
        }
        // The loop has already stepped past the last item asked, so `index + 1` is that item and
        // those before it kept their hints. If the row is still too wide, every item was asked and
        // none is expanded.
        expandFrom = total <= area.width() ? index + 1 : 0;
    }
    for (int index = 0; index < expandFrom; ++index) {
        if (auto* group = qobject_cast<RibbonGroup*>(GetItems()[static_cast<std::size_t>(index)]->widget())) {
            group->SetCollapsed(false);
        }
    }

    const int itemHeight = std::max(height, parentWidget() ? parentWidget()->height() : area.height());
    int x = area.left();
    for (std::size_t index = 0; index < GetItems().size(); ++index) {
        GetItems()[index]->setGeometry(QRect(x, area.top(), widths[index], itemHeight));
        x += widths[index] + spacing;
    }
}

} // namespace hl::ribbon
