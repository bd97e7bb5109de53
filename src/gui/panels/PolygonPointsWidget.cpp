/*
 * Shows a polygon's points as table rows and writes edits straight back to the polygon. Row n
 * stands for point n, and the editing methods rely on this. Each of them makes its change inside
 * one transaction, so it is committed as one described step.
 */
#include "gui/panels/PolygonPointsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "presentation/Polygon.h"

#include <algorithm>
#include <functional>

namespace hl::gui {

PolygonPointsWidget::PolygonPointsWidget(presentation::Polygon& polygon, QWidget* parent)
    : KernelTableWidget({tr("Easting (X)"), tr("Northing (Y)")}, parent)
    , m_polygon(polygon)
{
    // The extra row has no point behind it; SetCellData takes its index, equal to the point count,
    // as a request to append.
    m_emptyLastRow = true;
}

void PolygonPointsWidget::Update()
{
    SetColumnType(0, QMetaType::Double);
    SetColumnType(1, QMetaType::Double);
    int row = 0;
    for (const geometry::Point& point : m_polygon.points()) {
        SetData(row, 0, point.x);
        SetData(row, 1, point.y);
        SetRowEditable(row, true);
        ++row;
    }
}

void PolygonPointsWidget::SetCellData(int row, int /*column*/)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // A coordinate not typed yet counts as 0, so typing 50 as easting in the empty row adds (50,
    // 0).
    const double x = GetOptionalDouble(row, 0).value_or(0.0);
    const double y = GetOptionalDouble(row, 1).value_or(0.0);
    if (row >= 0 && row < static_cast<int>(m_polygon.points().size())) {
        m_polygon.SetPoint(row, x, y);
    } else {
        m_polygon.AddPoint(x, y);
    }
    transaction->Commit(tr("Edit point"));
}

void PolygonPointsWidget::DeleteRows()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    std::vector<int> rows = GetSelectedRows();
    // Highest row first, since a removal shifts the later points down: removing 1 before 3 would
    // take the point that was at 4.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        if (row < static_cast<int>(m_polygon.points().size())) {
            m_polygon.RemovePoint(row);
        }
    }
    transaction->Commit(tr("Delete point"));
}

void PolygonPointsWidget::InsertRows(int row)
{
    const int count = static_cast<int>(m_polygon.points().size());
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_polygon.InsertPoint(row < 0 || row > count ? count : row, 0.0, 0.0);
    transaction->Commit(tr("Insert point"));
}

} // namespace hl::gui
