/*
 * Keeps one vector of items per row and lays the items out at their size hints, without wrapping
 * or shrinking. Callers see one flat index that runs through the rows from top to bottom, and
 * Locate() turns it into row and column for itemAt() and takeAt(). DoLayout() both measures and
 * places, so sizeHint() and setGeometry() share one walk over the rows.
 */
#include "ribbon/RibbonGroupBoxLayout.h"

#include "utils/Exception.h"

#include <QWidget>

#include <algorithm>

namespace hl::ribbon {

RibbonGroupBoxLayout::RibbonGroupBoxLayout(int rows, QWidget* parent)
    : RibbonLayout(parent)
    , m_rowItems(static_cast<std::size_t>(std::max(rows, 1)))
{
}

RibbonGroupBoxLayout::~RibbonGroupBoxLayout() = default;

void RibbonGroupBoxLayout::addItem(QLayoutItem* item)
{
    AddItemToRow(item, 0);
}

void RibbonGroupBoxLayout::AddItemToRow(QLayoutItem* item, int row)
{
    // Owning the item from the start frees it if the function is left before the item is stored.
    std::unique_ptr<QLayoutItem> owned(item);
    HL_ASSERT(row >= 0 && row < GetRowCount());
    if (QWidget* widget = item->widget()) {
        KeepSizeWhenHidden(*widget);
    }
    m_rowItems[static_cast<std::size_t>(row)].push_back(std::move(owned));
    invalidate();
}

void RibbonGroupBoxLayout::AddWidgetToRow(QWidget* widget, int row)
{
    HL_ASSERT(row >= 0 && row < GetRowCount());
    // A QWidgetItem does not change its widget's parent, so that happens here first.
    addChildWidget(widget);
    AddItemToRow(new QWidgetItem(widget), row);
}

int RibbonGroupBoxLayout::count() const
{
    std::size_t items = 0;
    for (const auto& row : m_rowItems) {
        items += row.size();
    }
    return static_cast<int>(items);
}

std::pair<int, int> RibbonGroupBoxLayout::Locate(int index) const
{
    if (index < 0) {
        return {-1, 0};
    }
    for (std::size_t row = 0; row < m_rowItems.size(); ++row) {
        const int size = static_cast<int>(m_rowItems[row].size());
        if (index < size) {
            return {static_cast<int>(row), index};
        }
        // With rows of 3 and 2 items, index 4 becomes 1 and gives row 1, column 1. Index 5 runs
        // past both rows and gives row -1.
        index -= size;
    }
    return {-1, 0};
}

QLayoutItem* RibbonGroupBoxLayout::itemAt(int index) const
{
    const auto [row, column] = Locate(index);
    return row < 0 ? nullptr : m_rowItems[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].get();
}

QLayoutItem* RibbonGroupBoxLayout::takeAt(int index)
{
    const auto [row, column] = Locate(index);
    if (row < 0) {
        return nullptr;
    }
    auto& items = m_rowItems[static_cast<std::size_t>(row)];
    // Released before the erase, which would otherwise delete the item the caller is to own.
    QLayoutItem* item = items[static_cast<std::size_t>(column)].release();
    items.erase(items.begin() + column);
    invalidate();
    return item;
}

QSize RibbonGroupBoxLayout::sizeHint() const
{
    return DoLayout(QRect(), false);
}

QSize RibbonGroupBoxLayout::minimumSize() const
{
    return {};
}

void RibbonGroupBoxLayout::setGeometry(const QRect& rect)
{
    if (TakeGeometry(rect)) {
        DoLayout(rect.marginsRemoved(contentsMargins()), true);
    }
}

QSize RibbonGroupBoxLayout::DoLayout(const QRect& rect, bool place) const
{
    // QLayout reports a negative spacing when none is set, which would make items overlap.
    const int spacing = std::max(0, this->spacing());
    int y = rect.top();
    int widestRow = 0;
    int mostItems = 0;
    int height = 0;
    for (const auto& row : m_rowItems) {
        int x = rect.left();
        int rowWidth = 0;
        int rowHeight = 0;
        for (const auto& item : row) {
            const QSize size = item->sizeHint();
            if (place) {
                item->setGeometry(QRect(QPoint(x, y), size));
            }
            x += size.width() + spacing;
            rowWidth += size.width();
            rowHeight = std::max(rowHeight, size.height());
        }
        widestRow = std::max(widestRow, rowWidth);
        mostItems = std::max(mostItems, static_cast<int>(row.size()));
        height += rowHeight;
        y += rowHeight + spacing;
    }
    // The widest row and the largest item count may come from different rows. One item of 60 above
    // three items of 50 in all gives, with a spacing of 2, 60 + 2 * 2 = 64, which is enough for
    // both rows.
    QSize result(widestRow + spacing * std::max(0, mostItems - 1),
                 height + spacing * (static_cast<int>(m_rowItems.size()) - 1));
    // When placing, the caller has already taken the margins off `rect`.
    if (!place) {
        const QMargins margins = contentsMargins();
        result += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    return result;
}

} // namespace hl::ribbon
