#pragma once

// The editable table of the object panels: rows rebuilt from one object on
// the next event-loop turn, every edit, insertion, deletion or paste handed
// to an operation of the concrete table that applies it to the object in one
// transaction, an optional empty row for new entries, a context menu and the
// export to Excel.

#include "gui/widgets/TableWidget.h"

#include <QStringList>

#include <memory>
#include <vector>

class QMenu;
class QTimer;

namespace hl::gui {

class KernelTableWidget : public TableWidget {
    Q_OBJECT

public:
    KernelTableWidget(const QStringList& headers, QWidget* parent);
    ~KernelTableWidget() override;

    // Refills the rows on the next event-loop turn; restarts merge.
    void ScheduleUpdate();
    // The refill itself: nothing without auto update.
    void Refresh();

    // The command of the menu entry "Export to Excel".
    void ExportToExcelFile();

    bool IsLastRowContent() const override { return !m_emptyLastRow; }
    void MoveAfterEdit(int hint) override;
    void PasteFromClipboard() override;

protected:
    // Refills the rows from the object between BeginReset and EndReset.
    virtual void Update() = 0;
    // Deletes what the selected cells stand for; nothing by default.
    virtual void DeleteRows() {}
    virtual void SetCellData(int row, int column) = 0;
    virtual void SetRangeData(int /*firstRow*/, int /*lastRow*/, int /*firstColumn*/, int /*lastColumn*/) {}
    virtual void InsertRows(int /*row*/) {}
    virtual bool CanInsert() const { return true; }
    virtual bool CanDelete() const { return true; }

    // The questions of the export; a derived class may answer otherwise.
    // An empty name cancels.
    virtual QString AskExportFileName(const QString& caption, const QString& proposed, const QString& filter);
    virtual void OpenExportedFile(const QString& fileName);

    // The menu the context menu event opens, made on demand.
    std::unique_ptr<QMenu> MakeContextMenu();
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The rows of the selected cells, each once, without the empty last row.
    std::vector<int> GetSelectedRows() const;

    QTimer* m_updateTimer;
    bool m_emptyLastRow = false;
    bool m_autoUpdate = true;
    // Set while a paste writes its cells.
    bool m_pasting = false;

private:
    // Runs the operation under the panels' exception handling, then
    // schedules the refill whatever happened.
    template <class Operation>
    void RunOperation(Operation&& operation);
};

} // namespace hl::gui
