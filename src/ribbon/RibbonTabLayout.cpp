#include "ribbon/RibbonTabLayout.h"

#include "ribbon/RibbonGroup.h"

#include <QWidget>

#include <algorithm>

namespace hl::ribbon {

RibbonTabLayout::RibbonTabLayout(QWidget* parent)
    : QLayout(parent)
{
}

RibbonTabLayout::~RibbonTabLayout() = default;

void RibbonTabLayout::addItem(QLayoutItem* item)
{
    m_items.emplace_back(item);
    invalidate();
}

int RibbonTabLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* RibbonTabLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

QLayoutItem* RibbonTabLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    QLayoutItem* item = m_items[static_cast<std::size_t>(index)].release();
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

QSize RibbonTabLayout::Sum(QSize (QLayoutItem::*size)() const) const
{
    int width = 0;
    int height = 0;
    for (const auto& item : m_items) {
        const QSize itemSize = ((*item).*size)();
        width += itemSize.width();
        height = std::max(height, itemSize.height());
    }
    const QMargins margins = contentsMargins();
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

void RibbonTabLayout::invalidate()
{
    m_geometry = QRect();
    QLayout::invalidate();
}

void RibbonTabLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (rect == m_geometry) {
        return;
    }
    m_geometry = rect;

    const QRect area = rect.marginsRemoved(contentsMargins());
    const int spacing = std::max(0, this->spacing());
    std::vector<int> widths;
    widths.reserve(m_items.size());
    int total = spacing * std::max(0, count() - 1);
    int height = 0;
    for (const auto& item : m_items) {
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
            QLayoutItem* item = m_items[static_cast<std::size_t>(index)].get();
            int& width = widths[static_cast<std::size_t>(index)];
            int fitted = area.width() - (total - width);
            if (auto* group = qobject_cast<RibbonGroup*>(item->widget())) {
                fitted = group->FitToWidth(fitted);
            }
            fitted = std::max(fitted, item->minimumSize().width());
            total += fitted - width;
            width = fitted;
        }
        expandFrom = total <= area.width() ? index + 1 : 0;
    }
    for (int index = 0; index < expandFrom; ++index) {
        if (auto* group = qobject_cast<RibbonGroup*>(m_items[static_cast<std::size_t>(index)]->widget())) {
            group->SetCollapsed(false);
        }
    }

    const int itemHeight = std::max(height, parentWidget() ? parentWidget()->height() : area.height());
    int x = area.left();
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        m_items[index]->setGeometry(QRect(x, area.top(), widths[index], itemHeight));
        x += widths[index] + spacing;
    }
}

} // namespace hl::ribbon
