/*
 * Passes what the user does in the grid on to the graphical view, which decides what it means.
 * Header and resize actions arrive as signals connected in the constructor, while edits,
 * insertions, deletions and selection changes arrive through overridden methods. Both ways need a
 * view that is not null, since the pointer is used unchecked.
 */
#include "gui/graphics/GraphicalViewTable.h"

#include "gui/framework/ContextManager.h"

#include <QContextMenuEvent>
#include <QHeaderView>

namespace hl::gui {

GraphicalView::Table::Table(GraphicalView* view)
    : KernelTableWidget({}, view)
    , m_view(view)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    // Starts with the last row and column as room for new entries, until SetContentEdges says
    // otherwise.
    m_emptyLastRow = true;
    m_autoUpdate = false;
    m_lastColumnContent = false;
    // The headers emit customContextMenuRequested only under this policy; the menu connections
    // below depend on it.
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Bars that come and go would change the size of the viewport, and the scene beside follows
    // the grid's geometry.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The view is the context object of these connections, so they end with whichever of view and
    // table goes first.
    connect(this, &TableWidget::Expanded, view, [view](int row) { view->OnGridRowExpanded(row); });
    connect(this, &TableWidget::Collapsed, view, [view](int row) { view->OnGridRowCollapsed(row); });
    connect(this, &TableWidget::RowResizeEnded, view, [view](int row) { view->OnGridRowResized(row); });
    connect(this, &TableWidget::ColumnResizeEnded, view, [view](int column) { view->OnGridColumnResized(column); });
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, view,
        [view](const QPoint& point) { view->ShowColumnHeaderMenu(point); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, view,
        [view](int, int oldVisual, int newVisual) { view->MoveGridColumn(oldVisual, newVisual); });
    connect(verticalHeader(), &QHeaderView::customContextMenuRequested, view,
        [view](const QPoint& point) { view->ShowRowHeaderMenu(point); });
    connect(verticalHeader(), &QHeaderView::sectionMoved, view,
        [view](int, int oldVisual, int newVisual) { view->MoveGridRow(oldVisual, newVisual); });
}

void GraphicalView::Table::DeleteRows()
{
    m_view->OnGridDeletePressed();
}

void GraphicalView::Table::SetCellData(int row, int column)
{
    m_view->OnGridItemChanged(row, column);
}

void GraphicalView::Table::SetRangeData(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    m_view->OnGridItemRangeChanged(firstRow, lastRow, firstColumn, lastColumn);
}

void GraphicalView::Table::InsertRows(int row)
{
    m_view->OnGridInsertPressed(row);
}

void GraphicalView::Table::focusInEvent(QFocusEvent* event)
{
    ContextManager::GetInstance().AddContext(QStringLiteral("Grid"));
    KernelTableWidget::focusInEvent(event);
}

void GraphicalView::Table::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no useful mouse position, so the view supplies one in
    // its own coordinates. Both cases end in global coordinates.
    const QPoint position = event->reason() == QContextMenuEvent::Mouse
        ? event->globalPos()
        : m_view->mapToGlobal(m_view->GetContextMenuPosition());
    m_view->ShowContextMenu(position, this);
}

void GraphicalView::Table::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class goes first, so that the view finds the new selection in place. Changes made
    // while the table is being updated or pasted into are not reported.
    KernelTableWidget::selectionChanged(selected, deselected);
    if (!m_updating && !m_pasting) {
        m_view->OnGridSelectionChanged();
    }
}

} // namespace hl::gui
