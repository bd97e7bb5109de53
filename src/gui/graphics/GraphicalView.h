#pragma once

#include "gui/framework/DocumentView.h"
#include "gui/framework/ObjectSet.h"
#include "gui/framework/SelectFlag.h"
#include "gui/graphics/GraphicalViewObjectItems.h"
#include "gui/graphics/InlinePointerList.h"
#include "gui/graphics/PointerHashMap.h"
#include "gui/graphics/Legend.h"

#include "date/Date.h"

#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class QSplitter;
class QAction;
class QTableView;

namespace hl::presentation {
class GraphicsObject;
class ViewSettings;
}
namespace hl::serialization {
class DiffStats;
}

namespace hl::gui {

class Axis;
class AxisSceneWidget;
class GraphicsItem;
class InputHandler;
class PanInputHandler;
class SceneWidget;
class TextDocumentRecycler;
class ObjectComboBox;

enum class InputMode { None = -1, Select = 0, Zoom = 1, Pan = 2, Split = 3 };

// The base of the document views that draw: a scene framed by two axes, an
// optional grid beside it and an optional legend, a tool row with the
// active location, filter and highlight, the maps between scene items and
// the objects they show, one active input handler, a full rebuild on every
// change and the zoom kept per user.
class GraphicalView : public DocumentView {
    Q_OBJECT

public:
    enum Feature { SceneFeature = 1, GridFeature = 2, LegendFeature = 4 };
    class Table;
    // The objects of an item and the items of an object, each in the order
    // they were added and without repeats. An item mostly shows one object
    // and an object one item: it is held inline, a rebuild of thousands of
    // items allocates no set per item, and each map keeps its entries in one
    // array (an item of thousands of objects, theirs in a list of its own).
    using ItemObjectList = InlinePointerList<domain::Object*, 1>;
    using ItemObjects = PointerHashMap<QGraphicsItem*, ItemObjectList>;
    using ObjectItems = GraphicalViewObjectItems;
    // Makes the scene item of a drawing object of one class; null for none.
    using ItemMaker = std::function<QGraphicsItem*(presentation::GraphicsObject&, SceneWidget&)>;

    GraphicalView(DocumentViewManager& manager, const boost::uuids::uuid& classId, int features);
    ~GraphicalView() override;

    // The items of drawing objects by class; the drawing item classes
    // register their makers here.
    static void RegisterItemMaker(const boost::uuids::uuid& classId, ItemMaker maker);
    static void UnregisterItemMaker(const boost::uuids::uuid& classId);
    static bool HasItemMaker(const boost::uuids::uuid& classId);

    // Nothing when the mode is not available or already active.
    virtual void SetMode(InputMode mode);
    // By the class of the active handler; None for an insert mode or none.
    virtual InputMode GetMode() const;
    // Select, zoom and pan with a scene; split where a view offers it.
    virtual bool IsModeAvailable(InputMode mode) const;
    // The main window's action of the mode; null for None.
    static QAction* GetActionForMode(InputMode mode);
    virtual date::Date GetDateAtCoordinate(double coordinate) const;
    virtual bool IsZoomModifierInverted() const;
    // Before a build updates the axes.
    virtual void PrepareAxes() {}
    virtual void UpdateScene(QGraphicsScene& scene);
    virtual void UpdateGridHeaders();
    virtual void UpdateGridContents();
    virtual QString MakePositionIndicatorText(const QPointF& scenePoint) const;
    virtual void DrawBackground(QPainter& painter, const QRect& rect);
    virtual void DrawForeground(QPainter& painter, const QRect& rect);
    virtual void AddObjectItems(QGraphicsScene& scene, domain::Object& object);
    virtual QRectF GetDefaultViewRect() const;
    virtual QRectF GetSceneRect() const;
    virtual QSizeF GetMinimumViewSize() const;
    // The marker that follows the mouse over the scene; the base shows none.
    virtual void ShowPositionMarker(const QPointF& /*scenePoint*/) {}
    virtual void HidePositionMarker() {}
    virtual void DefaultZoom();
    virtual void ZoomIn();
    virtual void ZoomOut();

    // A view that was shown and is now hidden (a tab behind another) only
    // notes the update and runs it when it is shown again, or when asked
    // what it shows.
    void Update() override;
    bool IsUpdatePending() const { return m_updatePending; }
    void UpdateContents() override;
    void EndUpdate() override;
    // Starts the insert mode of drawings of the class; false when the view
    // cannot insert them.
    bool Insert(const boost::uuids::uuid& classId) override;
    void CancelInsert() override;
    ObjectSet GetDisplayedObjects() const override;
    CoordinateType GetAxisCoordinateType(Qt::Orientation orientation) const override;
    double ToCoordinate(Qt::Orientation orientation, const QVariant& value) const override;
    QVariant FromCoordinate(Qt::Orientation orientation, double coordinate) const override;

    // Null means a new select handler; without a scene only null is taken.
    void SetInputHandler(std::unique_ptr<InputHandler> handler);
    // The handler of a middle-button drag while it lasts.
    PanInputHandler* GetPanHandler() const { return m_panHandler.get(); }
    InputHandler* GetInputHandler() const { return m_inputHandler.get(); }
    void SetHorizontalAxis(Axis* axis);
    void SetVerticalAxis(Axis* axis);
    Axis* GetHorizontalAxis() const;
    Axis* GetVerticalAxis() const;
    // Adding a pair that is already there changes nothing.
    void AddItem(QGraphicsItem* item, domain::Object* object);
    // For an item that stands for many objects: each given once, none
    // added for the item before (AddItem looks through the item's list).
    void AddNewItemObjects(QGraphicsItem* item, const std::vector<domain::Object*>& objects);
    // The first item added for the object (a task's own item before its
    // label); null for none. A view whose items stand in for many objects
    // makes the object's own item here.
    virtual QGraphicsItem* FindItem(const domain::Object* object) const;
    // The first object added for the item; null for none.
    domain::Object* FindObject(const QGraphicsItem* item) const;
    const ItemObjects& GetItemObjects() const { return m_itemObjects; }
    const ObjectItems& GetObjectItems() const { return m_objectItems; }
    void SetCrosshair(int flags);
    int GetCrosshair() const { return m_crosshair; }
    void SetZoom(double factor);

    // Selection through the scene's items (widget coordinates); a null
    // starting selection means the current one.
    void SelectItems(const QList<QGraphicsItem*>& items, SelectFlags flags, const ObjectSet* start = nullptr);
    void SelectObjects(const QRect& rect, SelectFlags flags, const ObjectSet* start = nullptr);
    void SelectObjectAt(const QPoint& point, SelectFlags flags, const ObjectSet* start = nullptr);

    // Object commands; each change of the project is one undo step.
    void SelectAll() override;
    void Deselect() override;
    bool HasSelectableObjects() const override;
    void ShowObjects(const ObjectSet& objects) override;
    bool CanShow(const domain::Object& object) const override;
    virtual void ZoomToSelection();
    virtual void BringToFront();
    virtual void SendToBack();
    virtual void BringForward();
    virtual void SendBackward();
    void SetObjectsVisible(const ObjectSet& objects, bool visible);
    virtual void ShowSelectedObjects();
    virtual void HideSelectedObjects();
    // Shows or hides the objects of exactly the class that belong to the
    // selection, or with nothing selected to the active location and filter.
    void ShowObjectsOfClass(const boost::uuids::uuid& classId);
    void HideObjectsOfClass(const boost::uuids::uuid& classId);
    virtual void LockObjects();
    virtual void UnlockObjects();
    void FindNext(const QString& text, int flags) override;
    void FindPrevious(const QString& text, int flags) override;
    void Replace(const QString& text, const QString& replacement, int flags) override;
    void ReplaceAll(const QString& text, const QString& replacement, int flags) override;
    void Activate() override;
    void Deactivate() override;

    // The grid's side of the view; the base does nothing in the hooks.
    virtual void OnGridItemChanged(int row, int column);
    virtual void OnGridItemRangeChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);
    virtual void OnGridInsertPressed(int row);
    virtual void OnGridDeletePressed();
    virtual void OnGridSelectionChanged();
    virtual void OnGridRowExpanded(int row);
    virtual void OnGridRowCollapsed(int row);
    virtual void OnGridReserved();
    virtual void ShowColumnHeaderMenu(const QPoint& point);
    virtual void ShowRowHeaderMenu(const QPoint& point);
    virtual void OnGridColumnResized(int column);
    virtual void OnGridRowResized(int row);
    virtual void MoveGridColumn(int oldIndex, int newIndex);
    virtual void MoveGridRow(int oldIndex, int newIndex);
    virtual void SetGridBold(bool bold);
    virtual void SetGridItalic(bool italic);
    virtual void SetGridUnderline(bool underline);
    virtual void SetGridFontFamily(const QString& family);
    virtual void SetGridFontSize(int size);
    virtual void SetGridForegroundColor(const QColor& color);
    virtual void SetGridBackgroundColor(const QColor& color);
    virtual int GetExportFlags() const { return 255; }

    // Whether the keyboard is in the grid (its context is active).
    bool IsGridActive() const;
    // The scene's rows face the grid's rows: the view rectangle follows the
    // grid's scroll position and visible height.
    void SynchronizeSceneWithGrid();
    // "Average: ", "Count: " and "Sum: " of the selected cells, tab
    // separated; empty for one valued cell or none.
    QString MakeGridStatisticsText() const;
    // Writes the grid to a workbook the user names, then opens it.
    void ExportToExcel();

    // Printing: the scene and the grid spread over pages, and the legend page.
    struct PrintPage {
        // Where the scene goes on the page, and which part of it.
        QRectF target;
        QRectF sceneRect;
        // The grid cells on the page; empty ranges for none.
        std::pair<int, int> gridRows {0, -1};
        std::pair<int, int> gridColumns {0, -1};
        bool valid = false;
    };
    PrintPage MakePrintPage(QPainter& painter, const QRectF& page, int pageNumber) const;
    int GetPageCount(QPainter& painter, const QRectF& page) const override;
    int GetAdditionalPageCount() const override;
    bool SupportsHorizontalScaling() const override;
    bool SupportsVerticalScaling() const override;
    void PrintContents(QPainter& painter, const QRectF& page, int pageNumber) const override;
    void PrintAdditionalPage(QPainter& painter, const QRectF& page, int pageNumber) const override;

    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void SetFontUnderline(bool underline) override;
    void SetFontFamily(const QString& family) override;
    void SetFontSize(int size) override;
    void SetFontColor(const QColor& color) override;
    void SetObjectColor(const QColor& color) override;
    void Copy() override;
    void Cut() override;
    void OnPaste() override;
    void SortAscending() override;
    void SortDescending() override;

    QGraphicsScene& GetScene() const { return *m_scene; }
    // Where the text boxes of a rebuild find the documents of the last one.
    TextDocumentRecycler& GetTextDocumentRecycler() const { return *m_textDocuments; }
    AxisSceneWidget* GetAxisSceneWidget() const { return m_graphics; }
    SceneWidget* GetSceneWidget() const;
    Table* GetGrid() const { return m_grid; }
    QSplitter* GetSplitter() const { return m_splitter; }
    Legend* GetLegend() const { return m_legend; }
    // The legend's entries after every update; none by default.
    virtual Legend::Items MakeLegendItems() const { return {}; }

    // Opacity of the framework's items: 1 for the given, 0.1 for the others
    // (DimObjects the other way round).
    void UpdateHighlight(const std::unordered_set<GraphicsItem*>& items);
    void HighlightObjects(const ObjectSet& objects);
    void DimObjects(const ObjectSet& objects);
    ObjectComboBox* GetLocationBox() const { return m_locationBox; }
    ObjectComboBox* GetFilterBox() const { return m_filterBox; }
    ObjectComboBox* GetHighlightBox() const { return m_highlightBox; }

Q_SIGNALS:
    void ModeChanged();

protected:
    // Items of the last build that the next one may update in place instead
    // of making them again: they stay in the scene through the rebuild,
    // everything else is deleted (unless that is most of the scene: then
    // ForgetKeptItems tells that all went). A view that names items takes
    // them back during its build; EndItemReuse follows every build. None by
    // default.
    virtual void KeepItemsForRebuild(std::vector<const QGraphicsItem*>& /*items*/) {}
    // The kept items were deleted after all: most of the scene was going.
    virtual void ForgetKeptItems() {}
    // After the build, also one that failed: a view deletes the kept items
    // its build did not take back.
    virtual void EndItemReuse() {}
    // Dims the items of the objects and lights the others, or the other
    // way round (HighlightObjects, DimObjects).
    virtual void SetObjectOpacity(const ObjectSet& objects, double inside, double outside);
    // Deletes a build's leftover items so that only the places where they
    // stood are painted again, not the whole kept picture. Null entries are
    // passed over.
    void DeleteItems(const std::vector<QGraphicsItem*>& items);
    // What the project's commits, undos and redos created, destroyed and
    // changed since the last build, while every change since then is known
    // and the view shows the same project through the same location, filter
    // and highlight: a build may then make again only the items of those
    // objects. Null when the next build must make everything.
    const serialization::DiffStats* GetChangesSinceBuild() const;
    // Tells that the build in progress made again only the items of the
    // changed objects, all of kinds the tool row does not list: the row
    // stays as it is.
    void SetBuildIncremental() { m_buildIncremental = true; }
    // Whether this build put items into the scene before the view's own
    // (drawings below them): items kept in place would then stand below
    // them instead of above.
    bool HasItemsBeforeViewItems() const { return m_itemsBeforeViewItems; }
    // The next rebuild ends by zooming to the selection.
    void SetZoomToSelectionPending() { m_zoomToSelectionPending = true; }
    void SaveViewState() override;
    void RestoreViewState() override;
    // The workbook's name; empty cancels. A derived view may answer otherwise.
    virtual QString AskExportFileName(const QString& proposed);
    // Opens the written workbook with the desktop's program.
    virtual void OpenExportedFile(const QString& fileName);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnSelectionChanged(const ObjectSet& selection, const ObjectSet& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetObjectsOfClassVisible(const boost::uuids::uuid& classId, bool visible);
    // Runs the update a hidden view put off.
    void RunPendingUpdate() const;
    void Build(int features);
    void RebuildItems();
    // Whether the drawing got an item.
    bool AddGraphicsObjectItem(presentation::GraphicsObject& object);
    // Drawings, many and mostly unchanged from frame to frame, are kept as
    // one picture of the scene (see SceneWidget::SetKeepsSceneLayer).
    void KeepSceneLayerForDrawings(bool hasDrawings);
    // The items of lines, rectangles, ellipses, text boxes and polygons,
    // for the classes that have no maker yet.
    static void RegisterDrawingItemMakers();
    // A text box never edited opens its editor as soon as it is shown.
    // Asks for a picture file and places it: drawn with the mouse, or in a
    // view that keeps its aspect ratio, placed in the image's dialog.
    void InsertImage();
    static void OnDrawingItemAdded(QGraphicsItem& item, presentation::GraphicsObject& object);
    // Typed text is kept when the items are rebuilt under an open editor.
    void CommitOpenTextEdits();
    void RefillToolRow();
    void ClearItems();
    // Follows the open document's changes from one build to the next.
    void NoteChanges(const serialization::DiffStats& stats);
    // The last build ended: changes are counted from here.
    void StartCountingChanges();
    void ReleaseHandler(std::unique_ptr<InputHandler> handler);
    bool RouteEvent(QEvent& event);
    bool RouteToPanHandler(QEvent& event);
    void UpdatePositionIndicator(const QPoint& position, bool over);
    void RefreshModeActions();
    void DrawHighlight(QPainter& painter) const;
    using DrawOrderOperation = void (presentation::ViewSettings::*)(const domain::Object*);
    void ChangeDrawOrder(DrawOrderOperation operation, const QString& description);
    void SetObjectsLocked(bool locked, const QString& description);
    void SortGrid(Qt::SortOrder order);
    void FindInScene(const QString& text, int flags, int direction);
    void ReplaceInScene(const QString& text, const QString& replacement, int flags, bool all);

    std::unique_ptr<InputHandler> m_inputHandler;
    std::unique_ptr<PanInputHandler> m_panHandler;
    QPoint m_previousMousePosition;
    QPoint m_mousePosition;
    bool m_previousMouseOver = false;
    bool m_mouseOver = false;
    // Before the scene: the text boxes reach it while the scene deletes them.
    std::unique_ptr<TextDocumentRecycler> m_textDocuments;
    std::unique_ptr<QGraphicsScene> m_scene;
    ItemObjects m_itemObjects;
    ObjectItems m_objectItems;
    AxisSceneWidget* m_graphics = nullptr;
    Table* m_grid = nullptr;
    QSplitter* m_splitter = nullptr;
    int m_pendingHorizontalScroll = -1;
    int m_pendingVerticalScroll = -1;
    bool m_zoomToSelectionPending = false;
    // The scene widget keeps its picture for the drawings only.
    bool m_sceneLayerForDrawings = false;
    bool m_itemsBeforeViewItems = false;
    bool m_shownOnce = false;
    // The changes since the last build; null when they are not all known
    // (before the first build, after a failed one, past a share of the
    // project). The build they count from showed these.
    std::unique_ptr<serialization::DiffStats> m_changes;
    const void* m_builtDocument = nullptr;
    const void* m_builtProject = nullptr;
    const void* m_builtLocation = nullptr;
    const void* m_builtFilter = nullptr;
    const void* m_builtHighlight = nullptr;
    bool m_buildIncremental = false;
    bool m_updatePending = false;
    Legend* m_legend = nullptr;
    ObjectComboBox* m_locationBox = nullptr;
    ObjectComboBox* m_filterBox = nullptr;
    ObjectComboBox* m_highlightBox = nullptr;
    int m_crosshair = 0;
    // How deep the active handler is in handling an event (a modal dialog
    // opened from it keeps it there); a handler replaced meanwhile is
    // deleted later from the event loop.
    int m_handlerDepth = 0;
    // Those deferred handlers: a view closed before the event loop deletes
    // them deletes them itself, while they may still reach it.
    std::vector<QPointer<InputHandler>> m_releasedHandlers;
};

} // namespace hl::gui
