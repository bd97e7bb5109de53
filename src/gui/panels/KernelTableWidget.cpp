/*
 * Runs the edit cycle of a table that mirrors one object. Signals of the base table lead through
 * RunOperation to the virtual operations by which the concrete table changes its object; a
 * zero-delay timer then calls Refresh, which drops the rows and has Update fill them from the
 * object again. The cells are thus a copy that lasts until the next refill: an entry that no
 * operation writes to the object is gone after it.
 */
#include "gui/panels/KernelTableWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/EventDispatchGuard.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/RunGuarded.h"
#include "gui/framework/Transaction.h"
#include "gui/widgets/TableExcelExport.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <set>

namespace hl::gui {

KernelTableWidget::KernelTableWidget(const QStringList& headers, QWidget* parent)
    : TableWidget(parent)
    , m_updateTimer(new QTimer(this))
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    SetHorizontalHeaderLabels(headers);
    connect(this, &TableWidget::ItemChanged, this, [this](int row, int column) {
        // A paste hands its whole block to SetRangeData.
        if (!m_pasting) {
            RunOperation([&] { SetCellData(row, column); });
        }
    });
    connect(this, &TableWidget::ItemRangeChanged, this, [this](int firstRow, int lastRow, int firstColumn, int lastColumn) {
        RunOperation([&] { SetRangeData(firstRow, lastRow, firstColumn, lastColumn); });
    });
    connect(this, &TableWidget::DeletePressed, this, [this] { RunOperation([&] { DeleteRows(); }); });
    connect(this, &TableWidget::InsertPressed, this, [this] {
        // Without a current cell the operation gets -1 in place of a row.
        const QModelIndex current = currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        RunOperation([&] { InsertRows(row); });
    });
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(0);
    connect(m_updateTimer, &QTimer::timeout, this, &KernelTableWidget::Refresh);
    // The first fill has to wait for the event loop: Update is pure virtual here, and the derived
    // table is not constructed yet.
    m_updateTimer->start(0);
}

KernelTableWidget::~KernelTableWidget() = default;

template <class Operation>
void KernelTableWidget::RunOperation(Operation&& operation)
{
    try {
        operation();
    } catch (...) {
        // A user cancel and the program's own exceptions end here; anything
        // else goes on to the event dispatch, after the refill is scheduled.
        try {
            HandleProgramException(std::current_exception());
        } catch (...) {
            // The call after the outer try is not reached when the exception goes on, so the
            // refill is scheduled here as well.
            ScheduleUpdate();
            throw;
        }
    }
    ScheduleUpdate();
}

void KernelTableWidget::ScheduleUpdate()
{
    m_updateTimer->start(0);
}

void KernelTableWidget::Refresh()
{
    // A direct call replaces a refill that is still pending, so the rows are not built twice. With
    // auto update off the pending refill is dropped, not postponed.
    m_updateTimer->stop();
    if (!m_autoUpdate) {
        return;
    }
    BeginReset();
    // The rows are made again from the object; columns and headers stay.
    Clear();
    Update();
    // The entry row comes after Update, which may set the row count itself. Three content rows
    // then give a row count of 4, with the entry row at index 3.
    if (m_emptyLastRow) {
        InsertRow(-1);
        SetRowEditable(GetRowCount() - 1, true);
    }
    EndReset();
}

void KernelTableWidget::MoveAfterEdit(int hint)
{
    // Leaving the entry row downwards needs a row to arrive at, so one is appended before the base
    // class moves. With 4 rows and the current row 3, row 4 exists by the time of the move.
    if (hint == ItemDelegate::MoveDown && m_emptyLastRow && GetRowCount() > 0
        && GetCurrentRow() == GetRowCount() - 1) {
        // A new row is no edit of the user's.
        const QScopedValueRollback<bool> updating(m_updating, true);
        InsertRow(-1);
        SetRowEditable(GetRowCount() - 1, true);
    }
    TableWidget::MoveAfterEdit(hint);
}

void KernelTableWidget::PasteFromClipboard()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    {
        m_pasting = true;
        // The destructor clears the flag even when the paste throws. If it stayed set, the
        // ItemChanged handler would ignore every later single edit.
        struct PastingReset {
            bool& pasting;
            ~PastingReset() { pasting = false; }
        } reset {m_pasting};
        TableWidget::PasteFromClipboard();
    }
    transaction->Commit(tr("Paste"));
}

std::vector<int> KernelTableWidget::GetSelectedRows() const
{
    // The set merges cells of one row and sorts: selected cells (2,0), (2,1) and (0,1) give rows 0
    // and 2.
    std::set<int> rows;
    // Selected indexes have rows from 0 up, so -1 excludes nothing when there is no entry row.
    const int emptyRow = m_emptyLastRow ? GetRowCount() - 1 : -1;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (index.row() != emptyRow) {
            rows.insert(index.row());
        }
    }
    return {rows.begin(), rows.end()};
}

std::unique_ptr<QMenu> KernelTableWidget::MakeContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool canInsert = CanInsert();
    const bool canDelete = CanDelete();
    if (canInsert) {
        QAction* insert = menu->addAction(MakeIcon(QStringLiteral("table-insert-row.png")), tr("Insert"));
        insert->setShortcut(QKeySequence(Qt::Key_Insert));
        // The entry emits the same signal the constructor connects, so the menu command also runs
        // under RunOperation and ends in a refill.
        connect(insert, &QAction::triggered, this, &TableWidget::InsertPressed);
    }
    if (canDelete) {
        QAction* remove = menu->addAction(MakeIcon(QStringLiteral("table-delete-row.png")), tr("Delete"));
        remove->setShortcut(QKeySequence(Qt::Key_Delete));
        connect(remove, &QAction::triggered, this, &TableWidget::DeletePressed);
    }
    if (canInsert || canDelete) {
        menu->addSeparator();
    }
    QAction* exportAction = menu->addAction(MakeIcon(QStringLiteral("excel_exports.png")), tr("Export to Excel"));
    connect(exportAction, &QAction::triggered, this, &KernelTableWidget::ExportToExcelFile);
    return menu;
}

void KernelTableWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    // exec returns once the menu is closed, so the menu can be destroyed right after it.
    menu->exec(event->globalPos());
}

QString KernelTableWidget::AskExportFileName(const QString& caption, const QString& proposed, const QString& filter)
{
    return QFileDialog::getSaveFileName(this, caption, proposed, filter);
}

void KernelTableWidget::OpenExportedFile(const QString& fileName)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void KernelTableWidget::ExportToExcelFile()
{
    const QString fileName = AskExportFileName(tr("Export"), GetWorkingDirectory() + QStringLiteral("/") + tr("data.xlsx"),
        FormatManager::GetFilter(FormatManager::Format::Excel));
    if (fileName.isEmpty()) {
        return;
    }
    const int decimals = GetDecimalPlaces(GetProject());
    const bool written = RunGuarded(tr("Unable to export Excel file"), [&] {
        // Headers, the last row and column, and whatever flags come later.
        ExportToExcel(fileName, 255, decimals);
    });
    if (written) {
        OpenExportedFile(fileName);
    }
}

} // namespace hl::gui
