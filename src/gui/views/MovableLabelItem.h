#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/views/MovableLabel.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

namespace hl::domain {
class Object;
}

namespace hl::gui {

class GraphicalView;

// A label (see MovableLabel) as an item of its own that runs along another
// item's path: the item's place in the stacking order is the label's.
class MovableLabelItem : public GraphicsItem {
public:
    MovableLabelItem(GraphicalView& view, GraphicsItem* baseItem, const QString& text, bool defaultHinting,
        domain::Object& object, const QString& key, const QStringList& toolTipProperties, double defaultPosition);

    // The label of a new build for the object, made in place as the
    // constructor makes it (the same base item, hinting and tool tip
    // properties): false, and nothing changed, while the mouse holds it.
    // The caller updates the geometry.
    bool Reuse(const QString& text, domain::Object& object, const QString& key, double defaultPosition);

    MovableLabel& GetLabel() { return m_label; }
    const MovableLabel& GetLabel() const { return m_label; }
    double GetPosition() const { return m_label.GetPosition(); }
    const QString& GetText() const { return m_label.GetText(); }
    QPainterPath GetOutline() const { return m_label.GetOutline(); }
    QPolygonF GetPolygon() const { return m_label.GetPolygon(); }
    bool IsCrowded() const { return m_label.IsCrowded(); }
    GraphicsItem* GetBaseItem() const { return m_baseItem; }
    domain::Object& GetObject() const { return m_label.GetObject(); }

    QRectF GetSceneRect() const override { return {}; }
    QPainterPath GetPath() const override { return {}; }
    void UpdateGeometry(const QTransform& viewTransform) override;
    // The text rectangle's box, made from its corners when asked.
    QRectF GetRect() const override { return m_label.GetRect(); }
    // Along the base's path, while the mouse does not hold it.
    bool GetScaleFreeBounds(QRectF& rect, double& reachPixels) const override;
    QPainterPath shape() const override { return m_label.GetShape(); }
    // The text stays where it is in the scene while its path does.
    bool IsScrollInvariant() const override { return m_baseItem->IsScrollInvariant(); }
    bool MayPaintOver(const QRectF& sceneRect) const override { return m_label.MayPaintOver(sceneRect); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Along the base item's path, which lies where the base item stands.
    class Label final : public MovableLabel {
    public:
        Label(GraphicalView& view, MovableLabelItem& item, const QString& text, bool defaultHinting,
            domain::Object& object, const QString& key, const QStringList& toolTipProperties, double defaultPosition);

        // Where the text lies at every scale in the label item's units:
        // the base's scale-free part and the text's reach around its place
        // on the path.
        bool GetTextBounds(QRectF& rect, double& reachPixels) const;
        domain::Object& GetObject() const override { return *m_object; }

    protected:
        bool GetPathSceneBounds(QRectF& sceneRect, double& reachPixels) const override;
        GraphicalView& GetView() const override { return *m_view; }
        const QStringList& GetToolTipProperties() const override { return m_toolTipProperties; }
        const QString& GetKey() const override { return m_key; }
        void SetObjectAndKey(domain::Object& object, const QString& key) override
        {
            m_object = &object;
            m_key = key;
        }

    private:
        GraphicalView* m_view;
        domain::Object* m_object;
        QString m_key;
        QStringList m_toolTipProperties;
    };

    GraphicsItem* m_baseItem;
    Label m_label;
};

} // namespace hl::gui
