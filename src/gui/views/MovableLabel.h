#pragma once

#include "gui/framework/TextLineLayout.h"
#include "gui/graphics/KeptTransform.h"
#include "gui/graphics/LabelCrowding.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <cstdint>

class QPainter;

namespace hl::domain {
class Object;
}

namespace hl::gui {

class GraphicalView;
class GraphicsItem;

// A text that runs along a path and slides along it with the mouse. Its
// place is a fraction of the path's length, kept on the object as a
// per-view property ("Move label" is one undo step); the text turns with
// the path but never stands upside down. Where its text would overlap a
// label made before it, it gives way (see LabelCrowding) unless the mouse
// holds it. Not an item of its own: the item that holds it (its host)
// lays it out, paints it and hands it the mouse over its outline; the
// label shows its own tool tip and cursor on the host while hovered.
class MovableLabel : public CrowdedLabel {
    Q_DECLARE_TR_FUNCTIONS(hl::gui::MovableLabelItem)

public:
    MovableLabel(GraphicsItem& host, const QString& text, bool defaultHinting, domain::Object& object,
        const QString& key, double defaultPosition);

    // The label of a new build for the object, made in place as the
    // constructor makes it (the same host and hinting): false, and nothing
    // changed, while the mouse holds it. The host updates the geometry.
    bool Reuse(const QString& text, domain::Object& object, const QString& key, double defaultPosition);

    GraphicsItem& GetHost() const { return *m_host; }
    // Another item holds the label from now on, in the same place of the
    // crowding; it lays the label out as the last one did.
    void SetHost(GraphicsItem& host) { m_host = &host; }
    double GetPosition() const { return m_position; }
    const QString& GetText() const { return m_text; }
    // The object whose property holds the place, as the last build gave
    // it; kept by the host where it knows it already.
    virtual domain::Object& GetObject() const = 0;
    bool IsPressed() const { return m_pressed; }
    // Whether the mouse is over the label part of its host, as the host
    // tells it.
    bool IsHovered() const { return m_hovered; }
    void SetHovered(bool hovered);
    // Made at each query from the corners: few of thousands of labels are
    // ever hit, and each kept one a path of its own.
    QPainterPath GetOutline() const;
    // The text rectangle in scene units, its four corners from the upper
    // left; empty before the first layout.
    QPolygonF GetPolygon() const;
    // The text rectangle's box, made from its corners when asked; empty
    // before the first layout.
    QRectF GetRect() const;
    // The box widened by the pixels that glyphs may reach past it, as the
    // bounds of an item of its own would be.
    QRectF GetBounds() const;
    // A label that gave way is not shown and does not take the mouse.
    QPainterPath GetShape() const { return IsCrowded() ? QPainterPath() : GetOutline(); }
    // Whether the point (scene units) lies in the label's shape, as the
    // shape's path answers it, without making the path.
    bool Contains(const QPointF& point) const;
    // How far past the scale-free part of the path's bounds the text may
    // reach, in pixels, for a path that reaches that far past it.
    double GetReachPixels(double pathReachPixels) const;
    // The pixels a label widens its host's bounds by all round.
    static int GetPixelMargin() { return 5; }

    // The text laid out on the path (scene units) at the transform;
    // makingDeferred: the host works out geometry that waited.
    void UpdateGeometry(const QTransform& viewTransform, const QPainterPath& path, bool makingDeferred);
    // A label that gave way paints nothing, and a turned one nothing over
    // most of its box.
    bool MayPaintOver(const QRectF& sceneRect) const;
    // The same for the pixels of a painter at the transform from scene
    // units.
    bool MayPaintInto(const QRectF& pixels, const QTransform& transform) const;
    void Paint(QPainter& painter, const QPainterPath& path);

    // The mouse over the label, pressing, dragging it along the path,
    // releasing and clicking twice, as the host hands them on. Over the
    // label the host shows the label's tool tip and cursor.
    void HoverMove();
    void Press();
    void Move(const QPointF& scenePoint, const QPainterPath& path);
    void Release();
    void DoubleClick();

protected:
    // The view the label's host stands in.
    virtual GraphicalView& GetView() const = 0;
    // Works out the layout that waits, as every reader of the label's
    // geometry does first: the host's geometry, where the host lays the
    // label out.
    virtual void EnsureLayout() const;
    // The name of the object's property that holds the place, as the last
    // build gave it.
    virtual const QString& GetKey() const = 0;
    // A build gives the object and the name again (see Reuse).
    virtual void SetObjectAndKey(domain::Object& object, const QString& key) = 0;
    // The object's properties the tool tip shows.
    virtual const QStringList& GetToolTipProperties() const = 0;
    bool HasCrowdingCorners() const override;
    // A new label's first decision needs no frame of its own: the frame
    // that decides it paints where it came.
    void OnCrowdingChanged() override;
    bool IsPlacedByUser() const override { return m_placedByUser; }
    bool GetCrowdingScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const override;
    // Where the path lies at every scale, for the crowding: the scale-free
    // part of its bounds in scene units and how far, in pixels, it reaches
    // past that; false where the host cannot tell.
    virtual bool GetPathSceneBounds(QRectF& sceneRect, double& reachPixels) const = 0;

private:
    // A new place lays the text out again.
    void SetPosition(double position);
    QRectF GetTextRectangle() const;

    // First and in bits: they fit in the room the crowding's part leaves
    // at its end.
    bool m_defaultHinting : 1 = false;
    bool m_pressed : 1 = false;
    // Moved since the press.
    bool m_moved : 1 = false;
    // The object holds a position the user gave the label.
    bool m_placedByUser : 1 = false;
    bool m_hasCorners : 1 = false;
    // What the text was last laid out from.
    bool m_laidOut : 1 = false;
    bool m_hovered : 1 = false;
    // The host shows the label's tool tip, made at the first hover since
    // the mouse came over the label or the label was made again: the
    // host's own tip may show in between.
    bool m_toolTipShown : 1 = false;
    GraphicsItem* m_host;
    QString m_text;
    QFont m_font;
    QSizeF m_textSize;
    QColor m_color;
    double m_position = 0.5;
    // The transform the text was last laid out at.
    KeptTransform m_layoutTransform;
    // The path as a number: the path is made when asked, and a copy kept
    // by each of thousands of labels held its elements twice.
    std::uint64_t m_layoutPathKey = 0;
    // The text shaped once, not at every frame.
    TextLineLayout m_textLine;
};

} // namespace hl::gui
