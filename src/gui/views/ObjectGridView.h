#pragma once

#include "gui/graphics/GraphicalView.h"
#include "gui/views/ObjectGridViewRowIndex.h"
#include "gui/widgets/CellValuePool.h"
#include "serialization/Color.h"

#include <QBrush>
#include <QFont>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QMenu;

namespace hl::serialization {
class StateObject;
}

namespace hl::gui {

class StandardItemModel;
class TaskChanges;
class WrappedLineCounts;

// The objects of one class as the rows of a spreadsheet-like grid, one
// column per chosen property, edited in place. Tasks and locations form an
// outline that is indented by typing leading blanks or by command. Every
// per-row choice (position, height, blank rows above, expanded state, cell
// fonts and colours) is a per-view property of the row's object; column
// choices live in the view's settings. Nothing survives a rebuild but what
// is stored, and every change is one undo step.
class ObjectGridView : public GraphicalView {
    Q_OBJECT

public:
    // The role of a column header that names its property; the role of the
    // column-0 cell of a row without an object that numbers the row while a
    // full build sorts the rows. A row names its object by its row tag.
    static constexpr int ObjectRole = Qt::UserRole + 2;
    static constexpr int NumberRole = Qt::UserRole + 3;

    // The view id is a row class id, or the Gantt view settings class for
    // the task grid beside the Gantt chart; the grid is always there.
    ObjectGridView(DocumentViewManager& manager, const boost::uuids::uuid& viewId, int features = GridFeature);
    ~ObjectGridView() override;

    const boost::uuids::uuid& GetRowClassId() const { return m_rowClassId; }
    const QStringList& GetColumns() const { return m_columns; }
    // The object of the row; null for blank rows and the new-object row.
    domain::Object* GetRowObject(int row) const;
    // The objects of the rows from first to last.
    std::vector<domain::Object*> GetRowObjects() const;
    // Stores the current row order as row positions, as "Change row order".
    void SaveRowOrder();
    // Moves the objects of the rows that many outline levels deeper
    // (positive) or shallower (negative).
    void ShiftLevels(const std::set<int>& rows, int levels);

    // Per-cell and per-row properties of the selection, and the columns.
    void SetCellProperty(const QString& name, const QVariant& value);
    void RemoveCellProperty(const QString& name);
    void SetRowProperty(const QString& name, int value);
    void SetColumns(const QStringList& columns);

    // "<view name>/<name>": the short class name of the view's id without
    // "Settings", so the task grid's keys begin with "Task/".
    QString MakeSettingsKey(const QString& name) const override;
    const serialization::StateObject* GetViewSettings() const override;
    serialization::StateObject* GetViewSettings() override;
    ObjectSet GetObjects() const override { return GetDisplayedObjects(); }
    ObjectSet GetDisplayedObjects() const override;
    bool IsObjectVisible(const domain::Object& object) const override;
    void ShowObjects(const ObjectSet& objects) override;
    bool SupportsActiveFilter() const override { return true; }
    void UpdateContents() override;
    void UpdateGridContents() override;
    void UpdateGridHeaders() override;
    QString MakePositionIndicatorText(const QPointF& scenePoint) const override;
    int GetExportFlags() const override { return 5; }
    void UpdateFontActions() override;

    // The grid commands.
    void InsertRow() override;
    void DeleteRow() override;
    void InsertColumn() override;
    void DeleteColumn() override;
    void ClearSort() override;
    void Indent() override;
    void Outdent() override;
    void WrapText() override;
    void Expand() override;
    void Collapse() override;
    void ExpandAll() override;
    void CollapseAll() override;

    void OnGridItemRangeChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override;
    void OnGridInsertPressed(int row) override;
    void OnGridDeletePressed() override;
    void OnGridSelectionChanged() override;
    void OnGridRowExpanded(int row) override;
    void OnGridRowCollapsed(int row) override;
    void ShowColumnHeaderMenu(const QPoint& point) override;
    void ShowRowHeaderMenu(const QPoint& point) override;
    void OnGridColumnResized(int column) override;
    void OnGridRowResized(int row) override;
    void MoveGridColumn(int oldIndex, int newIndex) override;
    void MoveGridRow(int oldIndex, int newIndex) override;
    void SetGridBold(bool bold) override;
    void SetGridItalic(bool italic) override;
    void SetGridUnderline(bool underline) override;
    void SetGridFontFamily(const QString& family) override;
    void SetGridFontSize(int size) override;
    void SetGridForegroundColor(const QColor& color) override;
    void SetGridBackgroundColor(const QColor& color) override;

    // The per-view keys of this view.
    const QString& GetRowKey() const { return m_rowKey; }
    const QString& GetRowHeightKey() const { return m_rowHeightKey; }
    const QString& GetEmptyRowsKey() const { return m_emptyRowsKey; }
    const QString& GetExpandedKey() const { return m_expandedKey; }
    // Whether the grid holds its plain cells (a value, flags and the shared
    // font and brush) without an item each, as it does by default; off,
    // every cell gets its item, as a comparison of both needs. Takes effect
    // at the next build.
    void SetPlainCells(bool on) { m_plainCells = on; }

protected:
    // The tasks and links that changed since the last build, as the view's
    // build found them; null when it did not (the grid then finds the rows
    // to fill again itself, or fills all).
    virtual const TaskChanges* GetTaskChangesOfBuild() const { return nullptr; }
    // The object and the number of a row as the last build left them, read
    // without the cells; null and 0 for a blank row or a row beyond those
    // of objects.
    domain::Object* GetBuiltRowObject(int row) const;
    int GetBuiltRowNumber(int row) const;
    // The text the row's name cell shows; null where there is none. A
    // drawing of the row's object that shows the same text shares it.
    const QString* FindRowNameText(int row) const;
    void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous) override;
    void AddContextMenuItems(QMenu& menu, QWidget* source) override;
    // The menus of the headers, at the widget point of the header.
    QMenu* MakeColumnHeaderMenu();
    QMenu* MakeRowHeaderMenu();

private:
    // The object of each row, null for a row without one.
    std::vector<serialization::StateObject*> FindObjectOfEveryRow() const;
    struct RowInfo;
    struct RowWalk;
    struct KnownRows;

    struct RowInputs;
    struct RowExtra;
    // The extras of the row, those of a row without any when it has none.
    static RowExtra FindExtra(const std::vector<RowExtra>& extras, int row);
    // The id at the place in the list of row ids, null for none (a row
    // without an object has -1).
    static const boost::uuids::uuid* FindRowId(const std::vector<boost::uuids::uuid>& ids, int idIndex);

    void AddRow(domain::Object& object, int parentRow, const RowWalk& walk, std::vector<RowInfo>& rows);
    bool HasNoRow(const domain::Object& object, const RowWalk& walk) const;
    RowWalk MakeRowWalk() const;
    // After changes that left every row where it was: fills again the cells
    // of the rows whose objects changed. False, with nothing filled, when
    // the rows themselves may have changed.
    bool RefillChangedRows();
    // Whether the rows of the object's children stand under it at the
    // children's places as built: a change of the order of a list reports
    // the parent alone.
    bool HasChildRowsPlacedAsBuilt(const domain::Object& object, const RowWalk& walk) const;
    // After changes that made or destroyed row objects but moved no other
    // row: takes the rows of the destroyed objects out, puts those of the
    // new ones in their places and fills again the rows whose tasks
    // changed. False, with nothing changed, when rows may have moved.
    bool UpdateRowsInPlace();
    // Whether the application's font and the columns are those of the
    // last build.
    bool HasSameColumns() const;
    // refill: the cells hold what an earlier build put there.
    void FillCells(domain::Object& object, int row, bool refill = false);
    // The row tag (StandardItemModel::SetRowTag) that names the object, its
    // id's place in m_rowObjectIds; -1 for none.
    int MakeRowObjectTag(const domain::Object* object);
    std::set<int> GetSelectedRows() const;
    std::set<int> GetSelectedColumns() const;
    void SetRowsExpanded(const ObjectSet& objects, bool expanded, const QString& description);
    void StoreRowExpanded(int row, bool expanded, const QString& description);
    void OpenRowDialog(int row);
    // Makes the object of a blank or new-object row during the write-back.
    domain::Object* CreateRowObject(int row);
    void UpdateSortActions();

    boost::uuids::uuid m_rowClassId;
    QString m_viewName;
    QStringList m_columns;
    QString m_defaultFontFamily;
    int m_defaultFontSize = 11;
    bool m_updating = false;
    bool m_writingBack = false;
    bool m_plainCells = true;
    QString m_rowKey;
    // The same, as the objects' properties are looked up by.
    std::string m_rowKeyName;
    QString m_rowHeightKey;
    QString m_emptyRowsKey;
    QString m_expandedKey;
    ObjectGridViewRowIndex m_displayedObjects;
    // What placed each row at the last full build, by row, and what a few
    // rows have besides, in the order of the rows.
    std::vector<RowInputs> m_rowInputs;
    std::vector<RowExtra> m_rowExtras;
    // The rows the last build filled again, all of them when empty.
    std::optional<std::vector<int>> m_refilledRows;
    // What each column reads, looked up once a rebuild.
    struct ColumnReader;
    std::vector<ColumnReader> m_columnReaders;
    // The font and text brush of the cell filled last, shared by the next
    // cell of the same formats.
    struct CellFont {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString family;
        int size = 0;

        QFont Apply(QFont font) const;
        friend bool operator==(const CellFont&, const CellFont&) = default;
    };
    std::optional<std::pair<CellFont, QVariant>> m_lastCellFont;
    std::optional<std::pair<serialization::Color, QVariant>> m_lastForeground;
    // The model's set of both, as StandardItemModel::ShareValues numbers it.
    std::optional<std::pair<const StandardItemModel*, int>> m_lastFormat;
    // The ids of the rows' objects, where the rows' tags name them; rows
    // put in after a full build add theirs, which the next one drops.
    std::vector<boost::uuids::uuid> m_rowObjectIds;
    // By the type of a row object: how many static properties it lists.
    std::unordered_map<std::type_index, std::size_t> m_staticPropertyCounts;
    // Values alike in many rows held once, while a build fills the cells.
    CellValuePool m_cellValues;
    // Line counts of wrapped cell texts, kept from one rebuild to the next.
    std::unique_ptr<WrappedLineCounts> m_lineCounts;
};

// The depth of a task or location in its outline: 0 at the outermost level.
int GetOutlineDepth(const domain::Object& object);

} // namespace hl::gui
