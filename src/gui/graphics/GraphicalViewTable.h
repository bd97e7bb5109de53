#pragma once

#include "gui/graphics/GraphicalView.h"
#include "gui/panels/KernelTableWidget.h"

namespace hl::gui {

// The grid beside a graphical view's scene: a kernel table that the view
// fills in its own update cycle and whose edits, insertions, deletions,
// selection, header drags and resizes go to the view's grid hooks.
class GraphicalView::Table : public KernelTableWidget {
    Q_OBJECT

public:
    explicit Table(GraphicalView* view);

    GraphicalView& GetView() const { return *m_view; }
    // Lays out the rows changed outside a reset now rather than from the
    // event loop: the scene beside follows the grid's geometry.
    void LayOutRows() { executeDelayedItemsLayout(); }
    // Whether the last row and the last column hold content (printing and
    // export take them) rather than room for new entries.
    void SetContentEdges(bool lastRow, bool lastColumn)
    {
        m_emptyLastRow = !lastRow;
        m_lastColumnContent = lastColumn;
    }

protected:
    void Update() override {}
    void DeleteRows() override;
    void SetCellData(int row, int column) override;
    void SetRangeData(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
    void InsertRows(int row) override;

    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    GraphicalView* m_view;
};

} // namespace hl::gui
