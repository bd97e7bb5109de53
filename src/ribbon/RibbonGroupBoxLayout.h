#pragma once

#include "ribbon/RibbonLayout.h"

#include <memory>
#include <vector>

namespace hl::ribbon {

// The layout of a compact ribbon group: rows of small icon-only buttons and
// widgets, each row filled from the left, top row first. It never shrinks.
class RibbonGroupBoxLayout : public RibbonLayout {
public:
    explicit RibbonGroupBoxLayout(int rows, QWidget* parent = nullptr);
    ~RibbonGroupBoxLayout() override;

    // Appends to the first row.
    void addItem(QLayoutItem* item) override;
    // Appends to `row`, which must be one of the layout's rows.
    void AddItemToRow(QLayoutItem* item, int row);
    // Makes `widget` a child of the layout's widget and appends it to `row`.
    void AddWidgetToRow(QWidget* widget, int row);

    int GetRowCount() const { return static_cast<int>(m_rowItems.size()); }

    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Measures the rows and, when `place` is set, places their items in `rect`.
    QSize DoLayout(const QRect& rect, bool place) const;
    // The row and the index within it of the item at `index`; row -1 when out of range.
    std::pair<int, int> Locate(int index) const;

    std::vector<std::vector<std::unique_ptr<QLayoutItem>>> m_rowItems;
};

} // namespace hl::ribbon
