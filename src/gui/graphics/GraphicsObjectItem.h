#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/widgets/ItemPaintCache.h"

#include <QBrush>
#include <QObject>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QVarLengthArray>

#include <optional>
#include <utility>

namespace hl::presentation {
class GraphicsObject;
}

namespace hl::gui {

// The base of the items that show a user's drawing on a view: square point
// handles of 9 by 9 pixels, dragging of the selected drawings or of one
// point, removal of a point by a click on its handle, and the write-back of
// a finished drag as one undo step. The item copies its object's values
// when built and never watches the object. An object as well, unlike most
// items: a drawing (a text box, a picture) follows what it shows through
// connections, and drawings are few.
class GraphicsObjectItem : public QObject, public GraphicsItem {
    Q_OBJECT

public:
    enum class DragMode { NoDrag, DragObjects, DragPoint };

    // The object may be null (rubber bands of insert modes).
    GraphicsObjectItem(presentation::GraphicsObject* object, SceneWidget& sceneWidget, QGraphicsItem* parent = nullptr);

    virtual int GetPointCount() const = 0;
    virtual QPointF GetPoint(int index) const = 0;
    virtual void MovePoint(int index, const QPointF& sceneOffset, const QPoint& pixelOffset) = 0;
    virtual void MoveAllPoints(const QPointF& sceneOffset, const QPoint& pixelOffset);
    // Writes the item's geometry into its object in a transaction of its own.
    virtual void CommitMove() = 0;
    virtual presentation::GraphicsObject* GetObject() const { return m_object; }
    virtual void RemovePoint(int /*index*/) {}

    void UpdateGeometry(const QTransform& viewTransform) override;
    QRectF GetRect() const override { return m_handleBounds; }
    QRectF GetSceneRect() const override;

    void SetLocked(bool locked);
    bool HitHandle(const QPointF& scenePosition, int& index) const;
    std::optional<QPointF> FindPointOnSegment(const QPointF& scenePosition, const QPointF& a, const QPointF& b) const;
    void PreparePainter(QPainter& painter) const;
    DragMode GetDragMode() const { return m_dragMode; }
    // In scene units; held in the item for up to four points.
    using Handles = QVarLengthArray<QRectF, 4>;
    const Handles& GetHandles() const { return m_handles; }
    void SetShowHandles(bool show) { m_showHandles = show; }
    void SetForceCommit(bool force) { m_forceCommit = force; }

    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    const QBrush& GetBrush() const { return m_brush; }
    void SetBrush(const QBrush& brush)
    {
        m_brush = brush;
        InvalidatePaint();
    }
    const QBrush& GetStrokeBrush() const { return m_strokeBrush; }
    double GetStrokeWidth() const { return m_strokeWidth; }
    // The outline pen PreparePainter sets.
    const QPen& GetPen() const { return m_pen; }

    // Whether a brush paints the same wherever it is drawn: none or one
    // colour.
    static bool IsPlainBrush(const QBrush& brush);
    // The item's own pen and brush are plain.
    bool HasPlainBrushes() const;
    // Blits the painting kept by PaintCached when nothing changed since
    // and returns whether it did; the painter is left as it was, so an
    // item that only blits needs to save no painter state.
    bool PaintKept(QPainter& painter, const QRectF& bounds) const
    {
        return CanCachePaint() && m_paintCache.BlitKept(painter, bounds, GetPaintVersion());
    }
    // Paints draw on the painter, whose world transform is the identity,
    // or the image of its last painting when nothing changed since
    // (ItemPaintCache). bounds: widget pixels; plain: the pen and brush
    // draw uses are plain. Printing always paints straight.
    template <typename Draw>
    void PaintCached(QPainter& painter, const QRectF& bounds, bool plain, Draw&& draw)
    {
        m_paintCache.Paint(painter, bounds, GetPaintVersion(), plain && CanCachePaint(), std::forward<Draw>(draw));
    }

private:
    void CommitSelectedMoves();
    bool CanCachePaint() const;

    int m_handleIndex = -1;
    DragMode m_dragMode = DragMode::NoDrag;
    bool m_forceCommit = false;
    presentation::GraphicsObject* m_object;
    Handles m_handles;
    QPointF m_pressScenePos;
    QPointF m_lastScenePos;
    QPoint m_pressScreenPos;
    QPoint m_lastScreenPos;
    QBrush m_brush;
    QBrush m_strokeBrush;
    double m_strokeWidth = 0.0;
    // Made once from the stroke: the item never changes it.
    QPen m_pen;
    bool m_showHandles = true;
    QRectF m_handleBounds;
    ItemPaintCache m_paintCache;
};

} // namespace hl::gui
