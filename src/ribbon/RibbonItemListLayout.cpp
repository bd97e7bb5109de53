/*
 * Keeps a layout's items in a vector of owning pointers; adding and taking both invalidate the
 * layout, so the next pass works from the changed list.
 */
#include "ribbon/RibbonItemListLayout.h"

namespace hl::ribbon {

RibbonItemListLayout::~RibbonItemListLayout() = default;

void RibbonItemListLayout::addItem(QLayoutItem* item)
{
    m_items.emplace_back(item);
    invalidate();
}

int RibbonItemListLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* RibbonItemListLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

QLayoutItem* RibbonItemListLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    // Released before the erase, which would otherwise delete the item that goes to the caller.
    QLayoutItem* item = m_items[static_cast<std::size_t>(index)].release();
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

} // namespace hl::ribbon
