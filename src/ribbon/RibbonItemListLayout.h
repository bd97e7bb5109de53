#pragma once

#include "ribbon/RibbonLayout.h"

#include <memory>
#include <vector>

namespace hl::ribbon {

// A ribbon layout that owns its items in the order of adding.
class RibbonItemListLayout : public RibbonLayout {
public:
    using RibbonLayout::RibbonLayout;
    ~RibbonItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    // The item at `index`; null when out of range.
    QLayoutItem* itemAt(int index) const override;
    // Hands the item at `index` to the caller; null when out of range.
    QLayoutItem* takeAt(int index) override;

protected:
    const std::vector<std::unique_ptr<QLayoutItem>>& GetItems() const { return m_items; }

private:
    std::vector<std::unique_ptr<QLayoutItem>> m_items;
};

} // namespace hl::ribbon
