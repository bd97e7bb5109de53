#pragma once

#include "ribbon/RibbonItemListLayout.h"

#include <vector>

namespace hl::ribbon {

class LabeledWidget;
class RibbonGroup;
class ToolButton;

// The layout of an ordinary ribbon group: columns of one large button or of
// up to three small items stacked, labelled widgets in columns of their own.
// Given less room than it wants, it shrinks from its last item backwards:
// large buttons become small, then whole columns of small buttons lose their
// text and columns of labelled widgets their labels.
class RibbonGroupGridLayout : public RibbonItemListLayout {
public:
    enum Mode {
        SIZE_HINT = 0, // the original arrangement, from the buttons' original sizes
        MEASURE = 1,   // the current arrangement, nothing moved
        APPLY = 2      // the current arrangement, items placed
    };

    struct Position {
        int row = 0;
        int column = 0;
    };

    // `group` is the group whose content the layout arranges; may be null.
    RibbonGroupGridLayout(RibbonGroup* group, int rows, QWidget* parent = nullptr);

    void addItem(QLayoutItem* item) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    // Fitting's own changes of the buttons invalidate nothing.
    void invalidate() override;

    QSize DoLayout(Mode mode, const QRect& rect);
    Position GetPosition(int index) const;

    // Shrinks the items until the arrangement is at most `width` wide, or
    // nothing is left to shrink; returns the width reached.
    int Fit(int width);
    // Gives every button its original style and every labelled widget its label.
    void ResetButtons();
    // Fits and places the items again in the last rectangle, after the
    // buttons were changed from outside, as the group's own fitting does.
    void Refit();

    void SetColumnShowLabel(int index, bool show);
    void SetColumnButtonStyle(int index, Qt::ToolButtonStyle style);

private:
    // Marks the layout as fitting for its lifetime.
    class FittingScope;

    bool IsLarge(int index, Mode mode) const;
    bool IsLabeled(int index) const;
    bool EndsColumn(int index, int row, Mode mode) const;
    std::vector<Position> GetPositions() const;
    // Calls `change` for every item in the column of the item at `index`.
    template <class Change>
    void ForEachInColumn(int index, Change change);
    bool ContentHoldsLayout() const;
    ToolButton* ButtonAt(int index) const;
    LabeledWidget* LabeledAt(int index) const;

    int m_rows;
    RibbonGroup* m_group;
    // Fitting changes the buttons' styles; the invalidations this causes are
    // the layout's own and must not start another layout pass.
    int m_fitting = 0;
};

} // namespace hl::ribbon
