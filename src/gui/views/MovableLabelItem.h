#pragma once

#include "gui/framework/TextLineLayout.h"
#include "gui/graphics/GraphicsItem.h"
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


namespace hl::domain {
class Object;
}

namespace hl::gui {

class GraphicalView;

// A text that runs along another item's path and slides along it with the
// mouse. Its place is a fraction of the path's length, kept on the object as
// a per-view property ("Move label" is one undo step); the text turns with
// the path but never stands upside down. Where its text would overlap a
// label made before it, it gives way (see LabelCrowding) unless the mouse
// holds it.
class MovableLabelItem : public GraphicsItem, public CrowdedLabel {
    Q_DECLARE_TR_FUNCTIONS(hl::gui::MovableLabelItem)

public:
    MovableLabelItem(GraphicalView& view, GraphicsItem* baseItem, const QString& text, bool defaultHinting,
        domain::Object& object, const QString& key, const QStringList& toolTipProperties, double defaultPosition);

    // The label of a new build for the object, made in place as the
    // constructor makes it (the same base item, hinting and tool tip
    // properties): false, and nothing changed, while the mouse holds it.
    // The caller updates the geometry.
    bool Reuse(const QString& text, domain::Object& object, const QString& key, double defaultPosition);

    double GetPosition() const { return m_position; }
    const QString& GetText() const { return m_text; }
    // Made at each query from the corners: few of thousands of labels are
    // ever hit, and each kept one a path of its own.
    QPainterPath GetOutline() const;
    // The text rectangle in scene units, its four corners from the upper
    // left; empty before the first layout.
    QPolygonF GetPolygon() const;
    GraphicsItem* GetBaseItem() const { return m_baseItem; }
    domain::Object& GetObject() const { return *m_object; }

    QRectF GetSceneRect() const override { return {}; }
    QPainterPath GetPath() const override { return {}; }
    void UpdateGeometry(const QTransform& viewTransform) override;
    // The text rectangle's box, made from its corners when asked.
    QRectF GetRect() const override;
    // Along the base's path, while the mouse does not hold it.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    // A label that gave way is not shown and does not take the mouse.
    QPainterPath shape() const override { return IsCrowded() ? QPainterPath() : GetOutline(); }
    // The text stays where it is in the scene while its path does.
    bool IsScrollInvariant() const override { return m_baseItem->IsScrollInvariant(); }
    // A label that gave way paints nothing, and a turned one nothing over
    // most of its bounds.
    bool MayPaintOver(const QRectF& sceneRect) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    bool GetCrowdingCorners(Corners& corners) const override;
    // A new label's first decision needs no frame of its own: the frame
    // that decides it paints where it came.
    void OnCrowdingChanged() override
    {
        if (WasCrowdingDecided()) {
            update();
        }
    }
    bool IsPlacedByUser() const override { return m_placedByUser; }
    bool GetCrowdingScaleFreeBounds(QRectF& sceneRect, double& reachPixels) const override;

    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Lays a text of the size out at the position on the path: its
    // rectangle's corners in scene units.
    static void LayOutText(const QPainterPath& path, const QTransform& viewTransform, double position,
        const QSizeF& size, Corners& corners);
    // The pixel transform of the text's own frame: its origin on the path,
    // turned with it.
    static QTransform MakePlacement(const QPainterPath& path, const QTransform& viewTransform, double position);
    QRectF GetTextRectangle() const;
    // A new place lays the text out again.
    void SetPosition(double position);
    // Where the text lies at every scale: the base's scale-free part and
    // the text's reach around its place on the path.
    bool GetTextBounds(QRectF& rect, double& reachPixels) const;

    // First and in bits: they fit in the room the crowding's part leaves
    // at its end.
    bool m_defaultHinting : 1 = false;
    bool m_pressed : 1 = false;
    bool m_moved : 1 = false;
    // The object holds a position the user gave the label.
    bool m_placedByUser : 1 = false;
    bool m_hasCorners : 1 = false;
    // What the text was last laid out from.
    bool m_laidOut : 1 = false;
    GraphicalView* m_view;
    GraphicsItem* m_baseItem;
    domain::Object* m_object;
    QString m_key;
    // The text rectangle as last laid out, where it was: in place, as a
    // polygon of its own took each of thousands of labels a block more.
    Corners m_corners;
    QString m_text;
    QFont m_font;
    QSizeF m_textSize;
    QColor m_color;
    double m_position = 0.5;
    QStringList m_toolTipProperties;
    // The transform the text was last laid out at.
    KeptTransform m_layoutTransform;
    // The base's path as a number: the path is made when asked, and a
    // copy kept by each of thousands of labels held its elements twice.
    std::uint64_t m_layoutPathKey = 0;
    // The text shaped once, not at every frame.
    TextLineLayout m_textLine;
};

} // namespace hl::gui
