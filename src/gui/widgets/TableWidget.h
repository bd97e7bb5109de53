#pragma once

// The table every grid, object panel, editable list and import page is
// built on: a table view over its own StandardItemModel with a cell API by
// row and column (row -1 the column header, column -1 the row header),
// editor types per column or row, spreadsheet-like editing, one summary
// signal per change, a reset protocol that keeps the current cell, the
// selection and the scroll positions, find and replace, a row hierarchy,
// clipboard copy and paste, printing by pages and export to Excel.

#include "gui/framework/Renderable.h"
#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/TablePages.h"

#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace hl::domain {
class Object;
} // namespace hl::domain

namespace hl::gui {

class StandardItem;
class StandardItemModel;
struct ExcelTableSource;

class TableWidget : public QTableView, public Renderable {
    Q_OBJECT

public:
    explicit TableWidget(QWidget* parent = nullptr);
    ~TableWidget() override;

    StandardItemModel* GetModel() const { return m_model; }

    int GetRowCount() const;
    // The height rows have before anything fits them: a line of the row
    // header's font as it was when the table was made.
    int GetBaseRowHeight() const { return m_baseRowHeight; }
    int GetColumnCount() const;
    void SetRowCount(int count);
    void SetColumnCount(int count);
    // -1 appends a row.
    void InsertRow(int row);
    void RemoveRows(int row, int count);
    // Rows go; columns and their headers stay.
    void Clear();
    void SetHorizontalHeaderLabels(const QStringList& labels);
    // Row headers 1, 2, 3 ... from first to end - 1 (-1: the row count).
    void NumberRows(int first, int end = -1);
    // Column headers A, B, C ... from first to end - 1 (-1: the column count).
    void NumberColumns(int first, int end = -1);
    void SetInteractiveColumns(bool interactive);

    // Created on demand; for a cell the table grows to hold it.
    StandardItem* GetItem(int row, int column);
    // Invalid when there is no item; creates nothing.
    QVariant GetData(int row, int column, int role = Qt::EditRole) const;
    // With the edit role the value is also kept under ProgramValueRole.
    void SetData(int row, int column, const QVariant& value, int role = Qt::EditRole);
    void SetData(int row, int column, const domain::Object* object, int role = Qt::EditRole);
    QString GetString(int row, int column, const QString& defaultValue = {}, int role = Qt::EditRole) const;
    double GetDouble(int row, int column, double defaultValue = 0, int role = Qt::EditRole) const;
    std::optional<double> GetOptionalDouble(int row, int column, int role = Qt::EditRole) const;
    // The default when the value has no such form; false or not-a-date-time
    // when it claims one but fails to convert.
    bool GetBool(int row, int column, bool defaultValue = false, int role = Qt::EditRole) const;
    date::Date GetDate(int row, int column, const date::Date& defaultValue = {}, int role = Qt::EditRole) const;
    void SetEditable(int row, int column, bool on);
    void SetCheckable(int row, int column, bool on);
    void SetEnabled(int row, int column, bool on);
    bool IsEditable(int row, int column) const;
    bool IsEnabled(int row, int column) const;
    void SetColumnEditable(int column, bool on);
    void SetRowEditable(int row, bool on);
    void SetAllEditable(bool on);
    void SetBold(int row, int column, bool on);
    void SetItalic(int row, int column, bool on);
    void SetUnderline(int row, int column, bool on);
    void SetFontFamily(int row, int column, const QString& family);
    void SetFontSize(int row, int column, int size);
    bool IsBold(int row, int column) const;
    bool IsItalic(int row, int column) const;
    bool IsUnderline(int row, int column) const;
    QString GetFontFamily(int row, int column) const;
    int GetFontSize(int row, int column) const;
    void SetBackground(int row, int column, const QBrush& brush);
    void SetForeground(int row, int column, const QBrush& brush);
    QBrush GetBackground(int row, int column) const;
    QBrush GetForeground(int row, int column) const;

    // Editor types by column and row; each setting makes a new delegate.
    ItemDelegate* MakeDelegate(int type);
    void SetColumnType(int column, int type);
    void SetRowType(int row, int type);
    void SetColumnOptionList(int column, const OptionMap& options);
    void SetRowOptions(int row, const QStringList& options);
    // These need the delegate SetColumnType or SetColumnOptionList made.
    void SetColumnClassIds(int column, const ClassIdSet& classIds);
    void SetColumnObjectFilter(int column, std::function<bool(const domain::Object&)> filter);
    void SetColumnNoneText(int column, const std::string& text);
    void SetColumnWrapText(int column, bool wrap);
    bool GetColumnWrapText(int column) const;

    int GetCurrentRow() const;
    int GetCurrentColumn() const;
    QModelIndexList GetSelectedIndexes() const;
    void Select(int firstRow, int firstColumn, int lastRow, int lastColumn, bool select = true);

    // The row hierarchy, kept in the column-0 items.
    void SetRowParent(int row, int parentRow);
    int GetRowParent(int row) const;
    int GetRowLevel(int row) const;
    void ExpandRow(int row);
    void CollapseRow(int row);
    void SetRowExpanded(int row, bool expanded);
    bool IsRowExpanded(int row) const;
    // The rows visited; -1 without a hierarchy column.
    int UpdateRowVisibility(int row);
    void UpdateHierarchyItems();
    int GetHierarchyColumn() const { return m_hierarchyColumn; }

    // Printing and export.
    int GetRowsHeight(int firstRow, int lastRow) const;
    int GetColumnsWidth(int firstColumn, int lastColumn) const;
    PageList MakeColumnPages(double pageWidth) const;
    PageList MakeRowPages(double pageHeight) const;
    void RenderRange(QPainter& painter, int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    void Render(QPainter& painter) override;
    // Flags: ExcelExportFlag bits; decimals of plain numbers, -128 "General".
    void ExportToExcel(const QString& fileName, int flags, int decimals);
    // What the export reads, copied now: a worker may write it while the
    // table is rebuilt on the gui thread.
    ExcelTableSource MakeExcelSnapshot() const;

    void Sort(const std::function<bool(int, int)>& less, const std::vector<int>& rows = {});
    void SortRows(int column, Qt::SortOrder order, const std::vector<int>& rows = {});

    void FindNext(const QString& text, int flags);
    void FindPrevious(const QString& text, int flags);
    void Replace(const QString& find, const QString& replacement, int flags);
    void ReplaceAll(const QString& find, const QString& replacement, int flags);

    virtual void BeginReset();
    virtual void EndReset();
    // Rows resized by the thousand, as a grid fitted to its contents
    // resizes them: between the two the table takes no note of each row,
    // and at the end it lays itself out and repaints once, as the notes
    // would have had it do. Not nested.
    void BeginRowResizes();
    void EndRowResizes();
    virtual void Copy();
    virtual void Cut();
    // Cells whose field does not read as their type keep their values and
    // are named to the user afterwards.
    virtual void PasteFromClipboard();
    virtual bool IsLastRowContent() const { return true; }
    virtual void MoveAfterEdit(int hint);
    virtual bool SetChecked(const QModelIndex& index, bool on);

    // Derived tables whose last column is a filler clear it.
    bool m_lastColumnContent = true;

    // The value as the program last set it, beside the user's edit value.
    static constexpr int ProgramValueRole = Qt::UserRole + 1;

Q_SIGNALS:
    void ItemChanged(int row, int column);
    void ItemRangeChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void DeletePressed();
    void InsertPressed();
    void ItemDoubleClicked(int row, int column);
    void Resized();
    void Expanded(int row);
    void Collapsed(int row);
    void RowResizeEnded(int section);
    void ColumnResizeEnded(int section);
    void SelectionChanged();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyboardSearch(const QString& search) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

    bool m_updating = false;

private:
    // Whether a row was resized since BeginRowResizes, as its note tells.
    bool m_rowsResized = false;
    QMetaObject::Connection m_rowResizeNote;
    // "row 2, Duration: ..." for the refusal of a pasted field.
    QString MakeCellName(int row, int column, const QString& reason) const;
    void FitStretchedColumnsToHeaders();

    struct SavedRange {
        int firstRow;
        int firstColumn;
        int lastRow;
        int lastColumn;
    };

    void MoveAfterEditBase(int hint);
    QModelIndex JumpCursor(int rowStep, int columnStep) const;
    bool IsCellEmpty(int row, int column) const;
    bool ToggleHierarchyMarker(const QPoint& position);
    ItemDelegate* GetItemDelegate(const QModelIndex& index) const;
    ItemDelegate& GetColumnDelegate(int column) const;
    void NotifyChangedRange(const QModelIndex& first, const QModelIndex& last);
    void FindMove(const QString& text, int flags, int direction);

    StandardItemModel* m_model;
    int m_savedCurrentRow = -1;
    int m_savedCurrentColumn = -1;
    QModelIndex m_startIndex;
    std::vector<SavedRange> m_savedRanges;
    int m_hierarchyColumn = -1;
    int m_baseRowHeight = 0;
    QSet<QPersistentModelIndex> m_collapsedRows;
    int m_savedScrollX = 0;
    int m_savedScrollY = 0;
    bool m_multiChange = false;
};

} // namespace hl::gui
