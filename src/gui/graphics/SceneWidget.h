#pragma once

#include "gui/framework/Renderable.h"
#include "gui/framework/WheelSteps.h"
#include "gui/graphics/SceneWidgetItemIndex.h"

#include <QBrush>
#include <QCursor>
#include <QEvent>
#include <QGraphicsItem>
#include <QPolygon>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QGraphicsScene;
class QMouseEvent;
class QTimer;

namespace hl::gui {

class GraphicsItem;
class LabelCrowding;
class PixelCover;
class PixelCoverAbove;
class SceneLayerCache;

// The viewport of a graphical view: shows a scene through a view rectangle
// (the scene area that fills the widget), zooms about points, scrolls, keeps
// the rectangle inside its bounds and above its minimum size, and forwards
// the widget's mouse and key events to the scene's items.
class SceneWidget : public QWidget, public Renderable {
    Q_OBJECT

public:
    // Milliseconds without a frame before the work a view leaves for idle
    // time is done: a zoom or a drag paints frame after frame.
    static constexpr int IdleMilliseconds = 200;
    // Without a frame, before the kept picture is packed tighter.
    static constexpr int DensePackMilliseconds = 700;

    SceneWidget(QGraphicsScene& scene, QWidget* parent);
    ~SceneWidget() override;

    const QRectF& GetViewRect() const { return m_viewRect; }
    const QRectF& GetDefaultViewRect() const { return m_defaultViewRect; }
    const QRectF& GetSceneBounds() const { return m_sceneBounds; }
    const QTransform& GetTransform() const { return m_transform; }
    // Its inverse, made once for each transform: thousands of items size
    // their pixel margins by it at each zoom step.
    const QTransform& GetInverseTransform() const { return m_inverseTransform; }
    QGraphicsScene& GetScene() const { return m_scene; }
    const QSizeF& GetMinimumSize() const { return m_minimumSize; }

    void SetViewRect(const QRectF& rect);
    void SetDefaultViewRect(const QRectF& rect);
    void SetSceneBounds(const QRectF& bounds) { m_sceneBounds = bounds; }
    void SetMinimumSize(const QSizeF& size) { m_minimumSize = size; }
    void SetHorizontallyZoomable(bool zoomable) { m_horizontallyZoomable = zoomable; }
    void SetVerticallyZoomable(bool zoomable) { m_verticallyZoomable = zoomable; }
    bool IsHorizontallyZoomable() const { return m_horizontallyZoomable; }
    bool IsVerticallyZoomable() const { return m_verticallyZoomable; }
    void SetHorizontallyScrollable(bool scrollable) { m_horizontallyScrollable = scrollable; }
    void SetVerticallyScrollable(bool scrollable) { m_verticallyScrollable = scrollable; }
    void SetHorizontallyReversed(bool reversed);
    void SetVerticallyReversed(bool reversed);
    bool IsHorizontallyReversed() const { return m_horizontallyReversed; }
    bool IsVerticallyReversed() const { return m_verticallyReversed; }
    void SetKeepAspectRatio(bool keep);
    bool IsKeepingAspectRatio() const { return m_keepAspectRatio; }
    void SetBackgroundBrush(const QBrush& brush) { m_backgroundBrush = brush; }
    void SetForegroundBrush(const QBrush& brush) { m_foregroundBrush = brush; }
    bool IsPrinting() const { return m_printing; }
    // Whether the widget keeps the picture of its scene's items between
    // frames (see SceneLayerCache); for scenes of many items that change
    // less often than the widget repaints.
    void SetKeepsSceneLayer(bool keeps);
    // After a build: the list of the widget's items, grown item by item,
    // keeps little more room than the items take.
    void FitItemList();
    bool KeepsSceneLayer() const { return m_sceneLayer != nullptr; }
    // Whether whole frames paint the items in bands on worker threads where
    // they can (see BandedSceneRender): for scenes of items that may.
    void SetPaintsInBands(bool bands) { m_paintsInBands = bands; }
    // Whether the next unchanged frame blits the kept picture.
    bool HasSceneLayerPicture() const;
    // The bytes of the kept pictures (see SceneLayerCache::GetHeldBytes).
    std::size_t GetSceneLayerBytes() const;
    // Whether the kept picture is being painted in slices over the turns of
    // the event loop, while the frames on the screen show the picture of
    // the last transform mapped to the new one.
    bool IsRenderingSceneLayer() const;
    // Paints the rest of such a picture now and updates the widget.
    void FinishSceneLayer();
    // A picture whose last whole paint took less than smallRender
    // milliseconds is painted whole after a zoom; slices take about slice
    // milliseconds each.
    void SetSceneLayerSlicing(double slice, double smallRender);
    // The labels that give way to each other in this widget, decided
    // before each frame.
    LabelCrowding& GetLabelCrowding() const { return *m_labelCrowding; }
    // While a frame paints the item: the pixels that items it paints later
    // paint opaque, where they are known; else null.
    PixelCoverAbove GetCoverAbove(const GraphicsItem& item) const;
    // Where a frame looks up the items in view while the scene keeps no
    // index of its own.
    SceneWidgetItemIndex& GetItemIndex() const { return *m_itemIndex; }
    double GetPrintScale() const { return m_printScale; }
    // Set by the page rendering of the frame only.
    void SetPrinting(bool printing, double scale);

    double GetZoom() const;
    void Zoom(const QPointF& scenePoint, bool in, double factor, bool horizontally, bool vertically);
    void ZoomAtCenter(bool in, double factor);
    void SetZoom(const QPointF& scenePoint, double zoom);
    void FitViewRect(const QRectF& rect);
    void Scroll(const QPointF& offset);

    QPointF MapToScene(const QPoint& point) const;
    QPoint MapFromScene(const QPointF& point) const;
    QPolygon MapFromScene(const QRectF& rect) const;
    QGraphicsItem* ItemAt(const QPoint& point) const;
    QList<QGraphicsItem*> ItemsIn(const QRect& rect) const;
    QList<QGraphicsItem*> GetSelectedItems() const;
    void SelectItem(QGraphicsItem* item, bool select);
    void SetCursor(const std::optional<QCursor>& cursor);
    // Called with the scene area before the scene is searched for items
    // under the mouse or in a rectangle (a point where empty): an item that
    // paints many things of a view makes real items for those there.
    void SetHitPreparation(std::function<void(const QRectF&)> prepare) { m_prepareHits = std::move(prepare); }
    // What ItemAt and ItemsIn do first, for a look-up of the scene's items
    // under a scene point (an empty rectangle) or in a scene rectangle.
    void PrepareHits(const QRectF& area) const
    {
        if (m_prepareHits) {
            m_prepareHits(area);
        }
    }

    // Forwarding for the input handlers; each returns whether the scene
    // accepted the event.
    bool SendEvent(QEvent* event);
    bool SendMouseDoubleClick(QMouseEvent* event);
    bool SendMouseMove(QMouseEvent* event);
    bool SendMousePress(QMouseEvent* event);
    bool SendMouseRelease(QMouseEvent* event);

    void Render(QPainter& painter) override;

Q_SIGNALS:
    void TransformationChanged();
    void BackgroundRequested(QPainter& painter, const QRect& rect);
    void ForegroundRequested(QPainter& painter, const QRect& rect);

protected:
    virtual void DrawBackground(QPainter& painter, const QRect& rect);
    virtual void DrawForeground(QPainter& painter, const QRect& rect);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The items sized by this widget's transform follow it directly, before
    // TransformationChanged: a signal to each of many thousand items cost
    // as much as their updates.
    friend class GraphicsItem;
    void RegisterItem(GraphicsItem& item);
    void UnregisterItem(GraphicsItem& item);
    // The scales of the transform that the items' pixel margins were made
    // at, each kept once for the items made at it rather than by each item:
    // at most this many, numbered from 0.
    static constexpr std::size_t MaximumMarginScales = 256;
    std::uint8_t KeepMarginScale(const std::array<double, 4>& scale);
    const std::array<double, 4>& GetMarginScale(std::uint8_t index) const { return m_marginScales[index]; }
    // Keeps only the scales that items' margins still stand for.
    void CompactMarginScales();
    // A number for a new part of a frame that no item holds.
    void NextCoverFrame();
    // An item that paints the same whether selected or not, whose
    // selection changed: the scene then tells the item's bounds as changed,
    // but the kept picture holds what the item paints already.
    void NoteSelectionChange(GraphicsItem& item);
    // Something else of the item changed.
    void DropSelectionChange(const GraphicsItem& item);
    // For the index of the items: the item's bounds in the scene may have
    // changed; something of it that decides the order of the items
    // changed; it was shown or hidden; it entered or left a scene; it has a
    // new child.
    void NoteItemBoundsChange(GraphicsItem& item);
    void NoteItemOrderChange(GraphicsItem& item);
    void NoteItemVisibilityChange(GraphicsItem& item);
    void NoteItemSceneChange(GraphicsItem& item);
    void NoteItemChildAdded(GraphicsItem& item);
    // Whether rect is the bounds of such an item as it was noted, once.
    bool TakeSelectionChange(const QRectF& rect);
    // The item left the scene or the widget.
    void DropEnteringItem(const GraphicsItem& item);
    // Where rect of the scene's changes rects tells only an item that came
    // into the scene, of bounds large enough to be worth it: true, with the
    // pixels it paints added to areas. The item is taken once.
    bool TakeEnteringItem(const QRectF& rect, const QList<QRectF>& rects, std::vector<QRect>& areas);
    // m_enteringBounds, for the changes the scene tells now.
    void FindEnteringBounds();
    // Only the items that a scroll changes when the scale stayed;
    // wholePixels: the view moved by whole pixels. scrolledPicture: the
    // kept picture of the scene moved with a scroll.
    void UpdateItems(bool sameScale, bool wholePixels = false, bool scrolledPicture = false);
    // The kept picture is painted again over the scene rectangle.
    void InvalidateSceneLayer(const QRectF& sceneRect);
    void DropRemovedItems();

    void UpdateTransform();
    void OnSceneChanged(const QList<QRectF>& rects);
    bool SendMouseEvent(QEvent::Type type, QMouseEvent* event);
    void UpdateHoverCursor(const QPointF& scenePoint);
    QList<QGraphicsItem*> GetSelectedInStackingOrder();
    void DrawSelection(QPainter& painter);
    // After a frame or a packing: the tighter packing waits for a pause.
    void StartDensePacking();
    // All items, or those over area (widget pixels) only.
    void RenderScene(QPainter& painter, const QRect* area = nullptr);
    // The items over source (scene units, within the view rectangle), as
    // the scene renders them; clip: the painter is clipped to source first.
    // bandClip: the painter's whole clip in device pixels (before the clip
    // to source), where the items may be painted in bands on worker threads.
    void RenderItemsOver(QPainter& painter, const QRectF& source, bool clip, const QRect* bandClip = nullptr);
    // The items over source that may paint there, and those of them that
    // are this program's own (null for others).
    void FindItemsOver(const QRectF& source, std::vector<QGraphicsItem*>& items, std::vector<GraphicsItem*>& ownItems);
    // RenderItemsOver for an area of the picture's repair, clipped to
    // source and painted in bands: the background now, the items with the
    // other areas' in PaintBatchedAreas.
    void BatchItemsOver(QPainter& painter, const QRectF& source, const QRect& area);
    // Paints the items of the areas batched, once all are, on the picture's
    // painter as its repair leaves it after its areas.
    void PaintBatchedAreas(QPainter& painter);
    void DropBatchedAreas();
    // Of the items a part of a frame paints, in their order: the pixels
    // the later ones cover, for the earlier ones. The items before the
    // count returned are given the cover.
    std::size_t FindCover(QPainter& painter, const std::vector<GraphicsItem*>& items);
    // Whether the painter paints where FindCover finds a cover.
    bool MayFindCover(QPainter& painter) const;
    // The cover of m_opaquePixels for the items, the last of them with
    // opaque pixels at last.
    void MakeCover(const QPainter& painter, const std::vector<GraphicsItem*>& items, std::size_t last);
    // MakeCover in steps, for a frame painted in slices: false, and no
    // cover, where there is none to make; then the pixels from, to; then
    // the items told.
    bool BeginCover(const QPainter& painter, std::size_t last);
    void AddCover(std::size_t from, std::size_t to);
    void EndCover(const std::vector<GraphicsItem*>& items, std::size_t last);
    void ClearSceneLayer();
    // Paints slices of the kept picture for about budget milliseconds.
    void ContinueSceneLayer(double budget);
    // A slice of the whole picture: the items of the view in the order of
    // a whole frame, from the first after restart (looked up again then),
    // painted as a whole frame paints them, for about budget milliseconds;
    // true when they are all painted.
    bool RenderSlice(QPainter& painter, bool restart, double budget);
    // The items looked up for the slices go, and the cover found for them.
    void DropSlicedItems();
    // Whether the frame painted goes to the window's backing store, as a
    // paint event on the screen does, rather than into a grab or export.
    bool PaintsOnScreen(const QPainter& painter) const;

    QRectF m_viewRect;
    QRectF m_defaultViewRect;
    QRectF m_sceneBounds {-1073741823.5, -1073741823.5, 2147483647.0, 2147483647.0};
    bool m_keepAspectRatio = false;
    QTransform m_transform;
    QTransform m_inverseTransform;
    QGraphicsScene& m_scene;
    bool m_horizontallyZoomable = true;
    bool m_verticallyZoomable = true;
    bool m_horizontallyScrollable = true;
    bool m_verticallyScrollable = true;
    bool m_horizontallyReversed = false;
    bool m_verticallyReversed = false;
    std::optional<QCursor> m_modeCursor;
    std::function<void(const QRectF&)> m_prepareHits;
    bool m_printing = false;
    double m_printScale = 1.0;
    QBrush m_backgroundBrush {Qt::NoBrush};
    QBrush m_foregroundBrush {Qt::NoBrush};
    QPointF m_lastPosition;
    QPointF m_lastScenePosition;
    QPoint m_lastScreenPosition;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    Qt::KeyboardModifiers m_lastModifiers;
    // Moves of a drag left the hover cursor for the release.
    bool m_hoverCursorPending = false;
    QSizeF m_minimumSize {1.0 / 2147483647.0, 1.0 / 2147483647.0};
    WheelSteps m_wheelSteps;
    // Null where an item left during an update of the items.
    std::vector<GraphicsItem*> m_items;
    // By place in m_items: the item's geometry waited at a new scale; at
    // the next ones it is passed over and follows the scale when read.
    std::vector<char> m_itemsFollowingLate;
    std::vector<std::array<double, 4>> m_marginScales;
    // Counts the new scales that items passed over follow.
    std::uint32_t m_scaleEpoch = 0;
    bool m_updatingItems = false;
    std::unique_ptr<SceneLayerCache> m_sceneLayer;
    // Whether the last whole frame painted its items in bands (at first,
    // whether the next may): the kept picture is then made at once.
    bool m_bandsPaid = true;
    bool m_paintsInBands = false;
    // Starts the next slice of the kept picture at the next turn of the
    // event loop; a child of the widget.
    QTimer* m_sliceTimer = nullptr;
    // Work the next look-up of items would do first, done once frames
    // pause: the first frame of an edit after a zoom need not wait for it.
    QTimer* m_idleTimer = nullptr;
    // Compresses the kept picture that a repair or a scroll changed once
    // frames pause a while: a run of scroll steps compresses it once.
    QTimer* m_packTimer = nullptr;
    // Compresses the packed picture tighter, a band at each turn of the
    // event loop, once frames pause for longer.
    QTimer* m_densePackTimer = nullptr;
    // A new transform told the scene that everything changed: its notice
    // needs no frame besides the one the transform asked for.
    bool m_everythingChangeAsked = false;
    bool m_inPaintEvent = false;
    // The picture painted in slices, whose step and place in it go on at
    // the next slice: the items found in view, those to paint in their
    // order (then only the top-level ones) and the widget's own of them,
    // all dropped whenever the scene changes.
    enum class SlicePhase { Find, Geometry, Opaque, Cover, Background, Items };
    SlicePhase m_slicePhase = SlicePhase::Find;
    std::size_t m_sliceCursor = 0;
    std::vector<SceneWidgetItemIndex::Found> m_sliceShown;
    std::vector<QGraphicsItem*> m_slicedItems;
    std::vector<GraphicsItem*> m_slicedOwnItems;
    bool m_slicedChildren = false;
    std::size_t m_sliceLastOpaque = 0;
    bool m_sliceCoverBegun = false;
    // The next of m_items whose geometry the slices make before the labels
    // are decided, after a new transform.
    std::size_t m_geometryCursor = 0;
    std::unique_ptr<LabelCrowding> m_labelCrowding;
    std::unique_ptr<SceneWidgetItemIndex> m_itemIndex;
    struct SelectionChange {
        GraphicsItem* item = nullptr;
        QRectF bounds;
        std::uint64_t paintVersion = 0;
    };
    // Since the scene last told its changes.
    std::vector<SelectionChange> m_selectionChanges;
    // The items that came into the scene while a picture was kept, until
    // the scene tells them or the next frame.
    std::vector<GraphicsItem*> m_enteringItems;
    // Of those, the ones the changes being told may tell, by their bounds.
    std::vector<std::pair<QRectF, GraphicsItem*>> m_enteringBounds;
    // The items in view and their bounds in the scene, looked up once for
    // the areas of a frame painted in parts.
    using ShownItem = SceneWidgetItemIndex::Found;
    // The view rectangle onto target, as the scene maps a source onto a
    // target when it renders.
    QTransform MapViewRectOnto(const QRectF& target) const;
    // Whether the item found in view paints over area (scene units).
    static bool MayPaintOver(ShownItem& shown, const QRectF& area);
    std::vector<ShownItem> m_shownItems;
    bool m_shownItemsFound = false;
    // Of the items of the part of a frame being painted, while it is, and
    // its number.
    std::unique_ptr<PixelCover> m_cover;
    std::uint32_t m_coverFrame = 0;
    bool m_coverShown = false;
    std::vector<QRect> m_opaquePixels;
    // The place in the part's order of the item of each.
    std::vector<int> m_opaquePlaces;
    // While a frame may repair its kept picture: the areas of the repair
    // whose items are painted together, in bands on worker threads.
    struct AreaBatch;
    bool m_batchesAreas = false;
    std::unique_ptr<AreaBatch> m_areaBatch;
};

// The rectangle with the same centre and diagonal whose sides have the
// ratio width : height; unchanged for a size that is not positive.
QRectF FitAspectRatio(const QRectF& rect, double width, double height);

} // namespace hl::gui
