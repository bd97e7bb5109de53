/*
 * Edits a location's centerline, a map from station to point, as a table with one row per point.
 * An edit reads the table back into a new map and sets it as the "centerline" property; deletion
 * removes points by station, and the two tool bar commands change the line through a dialog or
 * empty it. The property's changed signal keeps the commands' enabled state in step, while the
 * rows follow by a scheduled refill. Table and panel hold the location by reference, so it must
 * outlive both.
 */
#include "gui/panels/LocationCenterlineWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/properties/PropertyWidget.h"
#include "gui/widgets/CellValues.h"
#include "gui/widgets/CoordinateSpanDialog.h"

#include "domain/Location.h"
#include "utils/Exception.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>

namespace hl::gui {

namespace {

// The point table: one row per centerline point, ascending station.
class Table : public KernelTableWidget {
public:
    Table(domain::Location& location, QWidget* parent)
        : KernelTableWidget({LocationCenterlineWidget::tr("Station"), LocationCenterlineWidget::tr("Easting (X)"),
                                LocationCenterlineWidget::tr("Northing (Y)")},
              parent)
        , m_location(location)
    {
        // Setting this in the constructor body is early enough, as the first refill runs from the
        // event loop.
        m_emptyLastRow = true;
    }

protected:
    void Update() override
    {
        SetColumnType(0, qMetaTypeId<NumberItem>());
        SetColumnType(1, QMetaType::Double);
        SetColumnType(2, QMetaType::Double);
        const domain::Location::Centerline& line = m_location.centerline();
        // Only the points are counted here; Refresh appends the entry row afterwards.
        SetRowCount(static_cast<int>(line.size()));
        int row = 0;
        for (const auto& [station, point] : line) {
            SetData(row, 0, MakeLengthCell(station));
            SetData(row, 1, point.x);
            SetData(row, 2, point.y);
            ++row;
        }
    }

    // Single edits arrive as one-cell ranges.
    void SetCellData(int /*row*/, int /*column*/) override {}

    // The whole table is read back into a new centerline.
    void SetRangeData(int /*firstRow*/, int lastRow, int /*firstColumn*/, int /*lastColumn*/) override
    {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        const int rowCount = GetRowCount();
        // The entry row counts as a point only when the edit reaches it. With 3 points there are 4
        // rows: an edit in row 1 reads 3 rows, an edit in row 3 reads all 4. Read without having
        // been edited, the blank row would add a point at (0, 0).
        const int rows = lastRow >= rowCount - 1 ? rowCount : rowCount - 1;
        const domain::Location::Centerline& old = m_location.centerline();
        // Rows without a station follow the line one station apart, each
        // keeping a place of its own.
        double nextStation = old.empty() ? 0.0 : old.rbegin()->first + 1.0;
        // Starting from an empty map lets a changed station move its point, since the old key is
        // not carried over.
        domain::Location::Centerline line;
        for (int row = 0; row < rows; ++row) {
            double station = 0.0;
            if (const std::optional<double> given = ToOptionalNumber(GetData(row, 0))) {
                station = *given;
            } else {
                station = nextStation;
                nextStation += 1.0;
            }
            // A coordinate that is missing or cannot be read as a number becomes 0.
            const double x = ToOptionalNumber(GetData(row, 1)).value_or(0.0);
            const double y = ToOptionalNumber(GetData(row, 2)).value_or(0.0);
            // Of two rows with the same station the lower one wins, and the line keeps a single
            // point there.
            line.insert_or_assign(station, geometry::Point(x, y));
        }
        m_location.GetProperty("centerline")->SetValue(std::any(line));
        transaction->Commit(LocationCenterlineWidget::tr("Edit location centerline point"));
        // The refill puts the rows back in station order: with stations 0, 10 and 25, changing 0
        // to 30 moves that point from the first row to the last.
        ScheduleUpdate();
    }

    void DeleteRows() override
    {
        // Points are identified by station, not by row, so removing one does not shift the others
        // still to be removed. Rows without a station are skipped.
        std::set<double> stations;
        for (const int row : GetSelectedRows()) {
            if (const std::optional<double> station = ToOptionalNumber(GetData(row, 0))) {
                stations.insert(*station);
            }
        }
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        for (const double station : stations) {
            m_location.RemoveCenterlinePoint(station);
        }
        transaction->Commit(LocationCenterlineWidget::tr("Delete location centerline point"));
    }

    // Points are placed by their station, never inserted between rows.
    bool CanInsert() const override { return false; }

private:
    domain::Location& m_location;
};

} // namespace

LocationCenterlineWidget::LocationCenterlineWidget(domain::Location& location, QWidget* parent)
    : QWidget(parent)
    , m_location(location)
    , m_table(new Table(location, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_remapAction = PropertyWidget::AddToolBarAction(toolBar, MakeIcon(QStringLiteral("location_configuration.png")),
        tr("Remap stations"), this, [this] { RemapStations(); });
    m_removeAllAction = PropertyWidget::AddToolBarAction(
        toolBar, MakeIcon(QStringLiteral("remove_all.png")), tr("Remove all"), this, [this] { RemoveAll(); });
    layout->addWidget(toolBar);
    layout->addWidget(m_table);
    // Both actions must exist by now, as UpdateActions uses them unchecked.
    UpdateActions();
    m_location.GetProperty("centerline")->GetChangedSignal().Connect(*this, [this] { UpdateActions(); });
}

LocationCenterlineWidget::~LocationCenterlineWidget() = default;

void LocationCenterlineWidget::UpdateActions()
{
    // Distances along the line need at least two points, whereas removing works from one point on.
    m_remapAction->setEnabled(m_location.centerline().size() > 1);
    m_removeAllAction->setEnabled(!m_location.centerline().empty());
}

void LocationCenterlineWidget::RemapStations()
{
    try {
        CoordinateSpanDialog dialog(m_location, this);
        dialog.exec();
    } catch (const utils::UserCancelledException&) {
        // Cancelled: nothing changed.
    }
    // The refill is scheduled however the dialog ended, so its result need not be looked at.
    m_table->ScheduleUpdate();
}

void LocationCenterlineWidget::RemoveAll()
{
    // The property takes a Centerline inside the std::any, as in SetRangeData, so clearing passes
    // an empty map and not an empty std::any.
    m_location.GetProperty("centerline")->SetValue(std::any(domain::Location::Centerline()));
    m_table->ScheduleUpdate();
}

} // namespace hl::gui
