/*
 * Arranges a group's items in columns of up to m_rows and shrinks them when room is short. Fit()
 * restores the original look, then goes from the last item to the first, once to make large
 * buttons small and once to drop texts column by column, and stops as soon as the width is met.
 * DoLayout() measures the original look (SIZE_HINT), measures the current one (MEASURE) or places
 * it (APPLY). EndsColumn() decides the column breaks for both DoLayout() and GetPositions(), so
 * the two must keep using it to agree.
 */
#include "ribbon/RibbonGroupGridLayout.h"

#include "ribbon/LabeledWidget.h"
#include "ribbon/RibbonGroup.h"
#include "ribbon/ToolButton.h"

#include "utils/Exception.h"

#include <QWidget>

#include <algorithm>

namespace hl::ribbon {

// Silences invalidate() while it lives. Restyling a button makes Qt invalidate the parent's
// layout, which must not happen in the middle of fitting. A counter is used because scopes nest:
// setGeometry() opens one, Fit() a second and SetColumnButtonStyle() a third.
class RibbonGroupGridLayout::FittingScope {
public:
    explicit FittingScope(RibbonGroupGridLayout& layout)
        : m_layout(layout)
    {
        ++m_layout.m_fitting;
    }
    ~FittingScope() { --m_layout.m_fitting; }
    FittingScope(const FittingScope&) = delete;
    FittingScope& operator=(const FittingScope&) = delete;

private:
    RibbonGroupGridLayout& m_layout;
};

RibbonGroupGridLayout::RibbonGroupGridLayout(RibbonGroup* group, int rows, QWidget* parent)
    : RibbonItemListLayout(parent)
    , m_rows(rows)
    , m_group(group)
{
}

void RibbonGroupGridLayout::addItem(QLayoutItem* item)
{
    if (QWidget* widget = item->widget()) {
        KeepSizeWhenHidden(*widget);
        // A button that its owner styled goes back to that style after fitting.
        if (auto* button = dynamic_cast<ToolButton*>(widget)) {
            button->KeepCurrentAsOriginal();
        }
    }
    RibbonItemListLayout::addItem(item);
}

QSize RibbonGroupGridLayout::sizeHint() const
{
    // Measuring in the original arrangement changes nothing.
    return const_cast<RibbonGroupGridLayout*>(this)->DoLayout(SIZE_HINT, QRect());
}

QSize RibbonGroupGridLayout::minimumSize() const
{
    return {};
}

void RibbonGroupGridLayout::setGeometry(const QRect& rect)
{
    if (!TakeGeometry(rect)) {
        return;
    }
    FittingScope fitting(*this);
    // Fit() gets the whole width because its measurements include the margins, while the placing
    // below works inside them. It must come first, as the button styles it picks decide the sizes
    // that are placed.
    Fit(rect.width());
    DoLayout(APPLY, rect.marginsRemoved(contentsMargins()));
}

void RibbonGroupGridLayout::invalidate()
{
    if (m_fitting == 0) {
        RibbonLayout::invalidate();
    }
}

void RibbonGroupGridLayout::Refit()
{
    // Copied before the remembered geometry is dropped. Without a valid one there is nothing to
    // fit yet.
    const QRect rect = GetRememberedGeometry();
    if (rect.isValid()) {
        ForgetGeometry();
        setGeometry(rect);
    }
}

ToolButton* RibbonGroupGridLayout::ButtonAt(int index) const
{
    // Gives null for another kind of widget and for an item without one. The index must be in
    // range.
    return dynamic_cast<ToolButton*>(GetItems()[static_cast<std::size_t>(index)]->widget());
}

LabeledWidget* RibbonGroupGridLayout::LabeledAt(int index) const
{
    return dynamic_cast<LabeledWidget*>(GetItems()[static_cast<std::size_t>(index)]->widget());
}

bool RibbonGroupGridLayout::IsLarge(int index, Mode mode) const
{
    // EndsColumn() also asks about the item after the last, which counts as not large.
    const ToolButton* button = index < count() ? ButtonAt(index) : nullptr;
    if (!button) {
        return false;
    }
    return mode == SIZE_HINT ? button->IsOriginallyLarge() : button->IsCurrentlyLarge();
}

bool RibbonGroupGridLayout::IsLabeled(int index) const
{
    return index < count() && LabeledAt(index) != nullptr;
}

bool RibbonGroupGridLayout::EndsColumn(int index, int row, Mode mode) const
{
    // A column ends when it is full, around a large button, and where labelled widgets meet other
    // items. With three rows, the items small, small, large, small form the columns {0, 1}, {2}
    // and {3}.
    return row + 1 == m_rows || IsLarge(index, mode) || IsLarge(index + 1, mode)
        || IsLabeled(index) != IsLabeled(index + 1);
}

QSize RibbonGroupGridLayout::DoLayout(Mode mode, const QRect& rect)
{
    struct PlacedLabeled {
        LabeledWidget* widget;
        QPoint position;
        QSize size;
    };
    const int spacing = std::max(0, this->spacing());
    int x = rect.left();
    int y = rect.top();
    int widest = 0;        // e: the widest item of the column
    int widestWidget = 0;  // d: the widest labelled widget without its label part
    int widestLabel = 0;   // f: the widest label of the column
    int columnHeight = 0;
    int row = 0;
    std::vector<PlacedLabeled> labeled;
    int totalWidth = 0;
    int columns = 0;
    int tallestColumn = 0;
    bool columnOpen = false;

    for (int index = 0; index < count(); ++index) {
        QLayoutItem* item = GetItems()[static_cast<std::size_t>(index)].get();
        ToolButton* button = ButtonAt(index);
        LabeledWidget* labeledWidget = LabeledAt(index);
        QSize size;
        if (mode == SIZE_HINT) {
            if (button) {
                // The recorded size is used so that the hint stays that of the original look even
                // while the button is shrunk.
                size = button->HasOriginalSize() ? button->GetOriginalSize() : item->sizeHint();
            } else if (labeledWidget) {
                size = labeledWidget->GetFullSizeHint();
                widestWidget = std::max(widestWidget, size.width() - labeledWidget->GetLabelWidth());
                widestLabel = std::max(widestLabel, labeledWidget->GetLabelWidth());
            } else {
                size = item->sizeHint();
            }
        } else {
            size = item->sizeHint();
            if (labeledWidget) {
                labeled.push_back({labeledWidget, QPoint(x, y), size});
                const int label = labeledWidget->IsLabelShown() ? labeledWidget->GetAlignedLabelWidth() : 0;
                widestLabel = std::max(widestLabel, label);
                widestWidget = std::max(widestWidget, size.width() - label);
            }
            if (mode == APPLY) {
                // A labelled widget is placed again when its column ends, once the common label
                // width is known.
                item->setGeometry(QRect(QPoint(x, y), size));
            }
        }
        widest = std::max(widest, size.width());
        columnHeight += size.height();
        columnOpen = true;

        if (!EndsColumn(index, row, mode == SIZE_HINT ? SIZE_HINT : MEASURE)) {
            y += item->sizeHint().height() + spacing;
            ++row;
            continue;
        }
        // Labels and widgets are maximised apart, since they line up in two sub-columns. Labels of
        // 30 and 50 before widgets of 100 and 60 need 100 + 50 = 150, more than either row alone.
        const int columnWidth = std::max(widest, widestWidget + widestLabel);
        if (mode == APPLY) {
            for (const PlacedLabeled& placed : labeled) {
                // One label still shown brings back the labels of the whole column at the common
                // width; with none shown, all stay hidden.
                if (widestLabel > 0) {
                    placed.widget->SetShowLabel(true);
                    placed.widget->SetAlignedLabelWidth(widestLabel);
                } else {
                    placed.widget->SetShowLabel(false);
                }
                // Each row gets the full column width, so the widgets, which keep to the right
                // edge, end at the same x.
                placed.widget->setGeometry(QRect(placed.position, QSize(columnWidth, placed.size.height())));
            }
        }
        x += columnWidth + spacing;
        y = rect.top();
        totalWidth += columnWidth;
        tallestColumn = std::max(tallestColumn, columnHeight);
        ++columns;
        widest = widestWidget = widestLabel = columnHeight = row = 0;
        labeled.clear();
        columnOpen = false;
    }
    // A last column that is not full is still to be counted. It holds plain small items, because a
    // large button or a labelled widget at the end closes its own column, so the widest item is
    // its width.
    if (columnOpen && widest > 0) {
        totalWidth += widest;
        ++columns;
        tallestColumn = std::max(tallestColumn, columnHeight);
    }

    QSize result(totalWidth + spacing * std::max(0, columns - 1),
                 tallestColumn + spacing * std::max(0, std::min(m_rows, count()) - 1));
    if (mode != APPLY) {
        const QMargins margins = contentsMargins();
        result += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    return result;
}

// Follows the current look of the buttons. A change of one button's size can move the columns
// after it, so the result must not be kept across such a change.
std::vector<RibbonGroupGridLayout::Position> RibbonGroupGridLayout::GetPositions() const
{
    std::vector<Position> positions;
    positions.reserve(GetItems().size());
    Position position;
    for (int index = 0; index < count(); ++index) {
        positions.push_back(position);
        if (EndsColumn(index, position.row, MEASURE)) {
            position.row = 0;
            ++position.column;
        } else {
            ++position.row;
        }
    }
    return positions;
}

RibbonGroupGridLayout::Position RibbonGroupGridLayout::GetPosition(int index) const
{
    HL_ASSERT(index >= 0 && index < count());
    return GetPositions()[static_cast<std::size_t>(index)];
}

template <class Change>
void RibbonGroupGridLayout::ForEachInColumn(int index, Change change)
{
    // Read once before the first change, so the members of the column stay the same while `change`
    // alters them.
    const std::vector<Position> positions = GetPositions();
    const int column = positions[static_cast<std::size_t>(index)].column;
    for (int before = index; before >= 0 && positions[static_cast<std::size_t>(before)].column == column; --before) {
        change(before);
    }
    for (int after = index + 1; after < count() && positions[static_cast<std::size_t>(after)].column == column; ++after) {
        change(after);
    }
}

void RibbonGroupGridLayout::SetColumnShowLabel(int index, bool show)
{
    FittingScope fitting(*this);
    ForEachInColumn(index, [&](int member) {
        if (LabeledWidget* labeled = LabeledAt(member)) {
            labeled->SetShowLabel(show);
        }
    });
}

void RibbonGroupGridLayout::SetColumnButtonStyle(int index, Qt::ToolButtonStyle style)
{
    FittingScope fitting(*this);
    ForEachInColumn(index, [&](int member) {
        if (ToolButton* button = ButtonAt(member)) {
            button->setToolButtonStyle(style);
        }
    });
}

void RibbonGroupGridLayout::ResetButtons()
{
    FittingScope fitting(*this);
    for (int index = 0; index < count(); ++index) {
        if (ToolButton* button = ButtonAt(index)) {
            button->ResetToOriginal();
        } else if (LabeledWidget* labeled = LabeledAt(index)) {
            labeled->SetShowLabel(true);
        }
    }
}

bool RibbonGroupGridLayout::ContentHoldsLayout() const
{
    // A layout without a group counts as in place. With a group, this is false while the group's
    // menu holds the layout.
    return !m_group || m_group->GetContent()->layout() == this;
}

int RibbonGroupGridLayout::Fit(int width)
{
    FittingScope fitting(*this);
    ResetButtons();
    int reached = DoLayout(SIZE_HINT, QRect()).width();
    // Inside the menu there is room for the original look, so nothing is shrunk.
    if (!ContentHoldsLayout()) {
        return reached;
    }
    // Shrinking can widen the group for a moment. Take three rows, no spacing, a width of 120 and
    // three large buttons 50 wide that need 70 when small. The last one turned small gives 50 + 50
    // + 70 = 170; the second then shares its column, which gives 50 + 70 = 120 and ends the loop.
    for (int index = count() - 1; index >= 0 && reached > width; --index) {
        ToolButton* button = ButtonAt(index);
        if (button && button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
            HL_ASSERT(button->IsOriginallyLarge() && button->IsCurrentlyLarge());
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setIconSize(ToolButton::SmallIconSize());
        }
        reached = DoLayout(MEASURE, QRect()).width();
    }
    for (int index = count() - 1; index >= 0 && reached > width; --index) {
        ToolButton* button = ButtonAt(index);
        if (button && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
            HL_ASSERT(!button->IsCurrentlyLarge());
            // The whole column loses its text at once, because a single button with text would
            // keep the column wide. Its other buttons are then icon-only and are passed over when
            // the loop gets to them.
            SetColumnButtonStyle(index, Qt::ToolButtonIconOnly);
        } else if (LabeledAt(index)) {
            SetColumnShowLabel(index, false);
        }
        reached = DoLayout(MEASURE, QRect()).width();
    }
    // This can still exceed `width` when nothing is left to shrink, and RibbonGroup then collapses
    // the group.
    return reached;
}

} // namespace hl::ribbon
