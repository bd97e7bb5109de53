/*
 * Shows the points of one location's polygon as an editable coordinate table with a button that
 * clears them. The outer widget owns the button and listens to the polygon property; a change
 * notice sets the button's state and schedules a refill of the table. The inner table reads its
 * rows from the location on each refill, and an edit, insertion or deletion goes back there in a
 * transaction of its own. Row numbers double as point indexes, which the editing methods depend
 * on.
 */
#include "gui/panels/LocationPolygonWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/Transaction.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/widgets/CellValues.h"

#include "domain/Location.h"

#include <QAction>
#include <QMessageBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace hl::gui {

namespace {

// Through the property, so that watchers of the polygon hear of it.
void ClearPolygon(domain::Location& location)
{
    location.GetProperty("polygon")->SetValue(std::any(domain::Location::Polygon()));
}

} // namespace

LocationPolygonWidget::LocationPolygonWidget(domain::Location& location, QWidget* parent)
    : KernelWidgetBase<QWidget>(parent)
    , m_location(location)
    , m_table(new Impl(location, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_removeAllAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("remove_all.png")), tr("Remove all"), this, [this] { Reset(); });
    layout->addWidget(toolBar);
    layout->addWidget(m_table);
    // The widget itself is the observer, so a polygon change made outside this panel also reaches
    // Update().
    m_location.GetProperty("polygon")->GetChangedSignal().Connect(*this, [this] { Update(); });
    // The signal reports later changes only, so the button's first state has to be set here.
    m_removeAllAction->setEnabled(!m_location.polygon().empty());
}

LocationPolygonWidget::~LocationPolygonWidget() = default;

KernelTableWidget* LocationPolygonWidget::GetTable() const
{
    return m_table;
}

void LocationPolygonWidget::Update()
{
    m_removeAllAction->setEnabled(!m_location.polygon().empty());
    m_table->ScheduleUpdate();
}

void LocationPolygonWidget::Reset()
{
    // The question is asked only when there is a choice to make: the polygon is a custom one and a
    // centerline exists to generate another from. In the other cases the points are cleared at
    // once.
    if (!m_location.customPolygon() || m_location.centerline().empty()) {
        ClearPolygon(m_location);
        m_table->ScheduleUpdate();
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), tr("Do you want to use polygon generated from the centerline?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Yes);
    const int answer = box.exec();
    // Yes drops the custom flag and leaves the points untouched here, No empties the polygon, and
    // Cancel changes nothing.
    if (answer == QMessageBox::Yes) {
        m_location.GetProperty("customPolygon")->SetValue(std::any(false));
    } else if (answer == QMessageBox::No) {
        ClearPolygon(m_location);
    }
    m_table->ScheduleUpdate();
}

LocationPolygonWidget::Impl::Impl(domain::Location& location, QWidget* parent)
    : KernelTableWidget({tr("Easting (X)"), tr("Northing (Y)")}, parent)
    , m_location(location)
{
    // The extra row sits at index points.size(), which SetCellData() takes as a request to append.
    m_emptyLastRow = true;
}

void LocationPolygonWidget::Impl::Update()
{
    SetColumnType(0, QMetaType::Double);
    SetColumnType(1, QMetaType::Double);
    const domain::Location::Polygon& points = m_location.polygon();
    SetRowCount(static_cast<int>(points.size()));
    for (std::size_t index = 0; index < points.size(); ++index) {
        const int row = static_cast<int>(index);
        SetData(row, 0, points[index].x);
        SetData(row, 1, points[index].y);
    }
}

void LocationPolygonWidget::Impl::SetCellData(int row, int /*column*/)
{
    // A point is written as a whole, so both cells are read whichever one was edited. A cell that
    // yields no number counts as 0: typing 5 as X in the empty row creates the point (5, 0).
    const double x = ToOptionalNumber(GetData(row, 0)).value_or(0.0);
    const double y = ToOptionalNumber(GetData(row, 1)).value_or(0.0);
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // With three points, rows 0 to 2 change an existing point and row 3 appends a fourth.
    if (row < static_cast<int>(m_location.polygon().size())) {
        m_location.SetPolygonPoint(row, x, y);
    } else {
        m_location.AddPolygonPoint(x, y);
    }
    transaction->Commit(tr("Edit location polygon point"));
}

void LocationPolygonWidget::Impl::InsertRows(int row)
{
    // Without a current row, or on the empty row, the point goes last.
    const int count = static_cast<int>(m_location.polygon().size());
    // With four points, row 2 stays 2, while -1 and 5 both become 4, the end of the list.
    const int index = row < 0 || row > count ? count : row;
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    m_location.InsertPolygonPoint(index, 0.0, 0.0);
    transaction->Commit(tr("Insert location polygon point"));
}

void LocationPolygonWidget::Impl::DeleteRows()
{
    std::vector<int> rows = GetSelectedRows();
    // From the highest row down, so the lower indexes stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    for (const int row : rows) {
        // The empty last row has no point behind it and is skipped. The size is read again on each
        // pass because removals shrink the polygon.
        if (row >= 0 && row < static_cast<int>(m_location.polygon().size())) {
            m_location.RemovePolygonPoint(row);
        }
    }
    transaction->Commit(tr("Delete location polygon point"));
}

} // namespace hl::gui
