#pragma once

#include <QGraphicsItem>
#include <QRect>
#include <QTransform>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace hl::gui {

class SceneWidget;

// The base of the scene items of the graphical views: it knows the scene
// widget that shows it and recomputes its geometry whenever that widget's
// transform changes, so that parts of an item can be sized in pixels. No
// object: thousands of items would each hold an object's private part for
// connections none of them makes (see GraphicsItemPointer).
class GraphicsItem : public QGraphicsItem {
public:
    GraphicsItem(SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);
    ~GraphicsItem() override;

    // The rectangle that zooming to the selection uses.
    virtual QRectF GetSceneRect() const
    {
        EnsureGeometry();
        return sceneBoundingRect();
    }
    virtual QPointF GetCenter() const
    {
        EnsureGeometry();
        return boundingRect().center();
    }
    virtual QPainterPath GetPath() const { return {}; }
    // The outlines the selection and the highlight show, each filled and
    // stroked on its own: the shape, or that of each part of an item that
    // paints parts over each other.
    virtual void AddOutlines(std::vector<QPainterPath>& outlines) const { outlines.push_back(shape()); }
    virtual void UpdateGeometry(const QTransform& viewTransform) = 0;
    // True when the extent never depends on the transform.
    virtual bool HasFixedGeometry() const { return false; }
    // True when a transform that only moves the view (a scroll) leaves the
    // geometry as it is: the scene widget then does not recompute it.
    virtual bool IsScrollInvariant() const { return false; }
    // True when parts of the item snap to whole pixels: only a scroll by
    // whole pixels then leaves a scroll-invariant item as it is.
    virtual bool SnapsToPixels() const { return false; }
    // In item units, without the margin.
    virtual QRectF GetRect() const = 0;
    // Whether what the item paints depends on its selection. The scene
    // widget draws the selection of every item above the items: the kept
    // picture of the scene stays as it is when only the selection of items
    // that do not changes.
    virtual bool PaintsSelection() const { return true; }
    // False only where the item surely paints nothing over the scene
    // rectangle though its bounds reach it: a part of a frame painted again
    // then skips it. Only a test cheaper than the paint is worth it.
    virtual bool MayPaintOver(const QRectF& /*sceneRect*/) const { return true; }
    // For an item whose geometry may wait at a new scale until something
    // reads it: the part of its bounds that stays at every scale (item
    // units) and how far, in pixels, its drawing reaches past that part.
    // Until then its bounds are that part widened by the reach. False for
    // an item that works its geometry out at once.
    virtual bool GetScaleFreeBounds(QRectF& /*rect*/, double& /*reachPixels*/) const { return false; }
    // The whole pixels (as the painter paints after a reset of its
    // transform, which leaves at most a whole-pixel offset on the device)
    // that the item, painted by the frame at the painter's transform and
    // opacity, surely paints opaque over whatever lies below; added to
    // pixels. The scene widget lets the items drawn before
    // leave out what lies wholly under them.
    virtual void AddOpaquePixels(const QPainter& /*painter*/, std::vector<QRect>& /*pixels*/) const {}
    // Where paint may run on worker threads (see BandedSceneRender), its
    // geometry made before on the gui thread and beside the paints of other
    // items: it changes what it shares with other items' paints only under
    // BandedSceneRender::GetSharedPaintMutex, and reads no style option but
    // the state's selection and enabled flags, and no widget. OneAtATime:
    // it changes the item's own state, and never runs on two threads at
    // once; AnyThreads: it changes nothing of the item but under that lock.
    enum class WorkerPaint { None, OneAtATime, AnyThreads };
    virtual WorkerPaint GetWorkerPaint() const { return WorkerPaint::None; }
    // On the gui thread, before the bands of a frame paint the item on
    // worker threads: painter is as each band's will be (its transform the
    // item's, its opacity and hints) but for the clip. What the paints would
    // make or decide of the item's own state is made here, so that
    // PaintOnWorker only reads it.
    virtual void PrepareWorkerPaint(QPainter& /*painter*/) {}
    // The item's paint in a band, after PrepareWorkerPaint: paint() unless
    // the item paints otherwise there.
    virtual void PaintOnWorker(QPainter* painter, const QStyleOptionGraphicsItem* option)
    {
        paint(painter, option, nullptr);
    }
    // Where the item is dimmed by its own opacity or by an effect that
    // paints it straight at an opacity, that opacity; else none.
    std::optional<double> GetStraightDimming() const;
    // True for an item that never has children nor an opacity of its own:
    // SetOpacity dims it by its opacity, which the scene paints as the
    // dimming effect would, without an effect and its source for each
    // dimmed item.
    virtual bool DimsByItsOpacity() const { return false; }
    // The opacity SetOpacity last set; 1 where it is not dimmed.
    double GetDimming() const;

    // Works out the geometry that waits since the last new scale; every
    // reader of the geometry but the bounds calls it first.
    void EnsureGeometry() const
    {
        CatchUpScale();
        if (m_geometryDeferred) {
            const_cast<GraphicsItem*>(this)->MakeDeferredGeometry();
        }
    }
    bool IsGeometryDeferred() const
    {
        CatchUpScale();
        return m_geometryDeferred;
    }
    // A top-level item whose transform to the scene is its position alone.
    bool IsOnlyMoved() const;

    // Recomputes the geometry at the current transform and repaints.
    void Update();
    void SetPixelMargin(int pixels);
    int GetPixelMargin() const { return m_pixelMargin; }
    // Below 1 the item is dimmed, by its opacity or by an effect; 1 or more
    // lights it again.
    void SetOpacity(double opacity);
    QTransform GetViewTransform() const;
    SceneWidget& GetSceneWidget() const { return *m_sceneWidget; }

    QRectF boundingRect() const override;

protected:
    // Changes whenever the item's geometry is made again, at a new
    // transform or after a change of the item; painting kept as an image
    // is made again after it.
    std::uint32_t GetPaintVersion() const { return m_paintVersion; }
    // For a change of what the item paints that makes no new geometry.
    void InvalidatePaint() { ++m_paintVersion; }

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // The view owns the selection and selects the items of its selected
    // objects: a left press or release on a selectable item is taken without
    // the scene's own selecting on a click, which would show items selected
    // (or not) behind the view's back.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    // True while the geometry that waited is worked out: the bounds the
    // item stood in with held it, so nothing but its own state changes.
    bool IsMakingDeferredGeometry() const { return m_makingDeferred; }

private:
    friend class SceneWidget;
    friend class SceneWidgetItemIndex;
    template <class T>
    friend class GraphicsItemPointer;

    // What the pointers to the item share; the item nulls it when deleted.
    struct ItemWatch {
        GraphicsItem* item = nullptr;
        std::size_t pointers = 0;
    };
    // One pointer more.
    ItemWatch* Watch();
    // One pointer less: the watch goes with the last.
    static void Unwatch(ItemWatch* watch);

    QSizeF MakeMargin() const;
    void UpdateMargin();
    // mayDefer: the geometry may wait until read, where the item can tell
    // its scale-free bounds.
    void OnTransformationChanged(bool quiet, bool mayDefer = true);
    void Recompute(bool announce, bool repaint);
    // At a new scale, the bounds from the scale-free part alone; false for
    // an item that cannot wait.
    bool DeferGeometry();
    void MakeDeferredGeometry();
    // An item whose geometry waited at the last scale is not passed over
    // at the next ones: it follows the scale when read.
    void CatchUpScale() const;
    void FollowScale();
    // The bounds in the scene may have changed.
    void NoteBoundsChange();

    SceneWidget* m_sceneWidget;
    // The place in the scene widget's list of items; -1 when not in it.
    int m_registryIndex = -1;
    // The place in the scene widget's index of items; -1 when not in it.
    int m_indexEntry = -1;
    int m_pixelMargin = 0;
    // Where the scene stacks the item among top-level items of its z value,
    // as the scene widget's index numbers the items that come: 1 while it is
    // not a top-level item of its scene, 0 where the number is not known.
    std::uint32_t m_indexOrder = 1;
    // The frame whose pixel cover lies over the item, as SceneWidget
    // numbers them, and the item's place in it. In 32 bits: the widget
    // clears every item's number when its count wraps.
    std::uint32_t m_coverFrame = 0;
    int m_coverPlace = 0;
    // What m_margin was last made from: the pixels and the scale of the
    // view's transform, kept by the scene widget for all its items (at
    // most MaximumMarginScales of them, so a byte tells which).
    mutable int m_marginPixels = 0;
    mutable std::uint8_t m_marginScale = 0;
    mutable bool m_marginMade = false;
    bool m_geometryDeferred = false;
    bool m_makingDeferred = false;
    QSizeF m_margin {0.0, 0.0};
    QRectF m_itemRect;
    // Counters in 32 bits, as thousands of items hold them: they are only
    // compared for a change, and none wraps in a session.
    std::uint32_t m_paintVersion = 0;
    // The scene widget's count of scales that the geometry follows.
    std::uint32_t m_scaleEpoch = 0;
    // What the margin was made for, for an item not only moved: its affine
    // scene transform; thousands of items hold the pointer.
    mutable std::unique_ptr<std::array<double, 6>> m_marginItemTransform;
    // Only while a GraphicsItemPointer points to the item.
    ItemWatch* m_watch = nullptr;
};

// True when the two transforms differ at most by a translation (and by
// rounding): geometry sized in pixels and mapped back to the scene is then
// the same for both.
bool HasSameScale(const QTransform& a, const QTransform& b);

// The outlines the selection and the highlight show of any scene item, in
// place of what outlines held: those of one of ours, else its shape.
void GetItemOutlines(const QGraphicsItem& item, std::vector<QPainterPath>& outlines);

} // namespace hl::gui
