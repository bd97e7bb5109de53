/*
 * Keeps an item's geometry and its margin in step with the zoom of the scene widget. A change of
 * the view transformation or an entry into a scene leads to Recompute, which refreshes the margin,
 * the geometry and the cached rectangle in that order. boundingRect answers from these cached
 * values.
 */
#include "gui/GraphicsItem.h"

#include "gui/SceneWidget.h"

#include <QGraphicsOpacityEffect>

namespace hl::gui {

GraphicsItem::GraphicsItem(SceneWidget& sceneWidget, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_sceneWidget(&sceneWidget)
{
    QObject::connect(&sceneWidget, &SceneWidget::TransformationChanged, this, &GraphicsItem::Update);
}

void GraphicsItem::UpdateMargin()
{
    if (m_pixelMargin == 0) {
        m_margin = QSizeF();
        return;
    }
    // The margin is given in screen pixels but used in item units. At two pixels per unit, a
    // margin of 4 becomes 2 units for an item without a transform of its own.
    const QRectF scene = GetViewTransform().inverted().mapRect(QRectF(0.0, 0.0, m_pixelMargin, m_pixelMargin));
    const QRectF item = sceneTransform().inverted().mapRect(scene);
    m_margin = item.size();
}

void GraphicsItem::Update()
{
    Recompute(!HasFixedGeometry());
}

void GraphicsItem::Recompute(bool announce)
{
    if (announce) {
        // This must come before the margin and the rectangle change, because the scene still needs
        // the old bounds from boundingRect to update its index.
        prepareGeometryChange();
    }
    UpdateMargin();
    UpdateGeometry(GetViewTransform());
    m_itemRect = GetRect();
    update();
}

void GraphicsItem::SetPixelMargin(int pixels)
{
    if (pixels != m_pixelMargin) {
        m_pixelMargin = pixels;
        UpdateMargin();
    }
}

void GraphicsItem::SetOpacity(double opacity)
{
    if (opacity >= 1.0) {
        // Full opacity needs no effect; the item owns its effect, and replacing or clearing it
        // deletes the old one.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect;
    effect->setOpacity(opacity);
    setGraphicsEffect(effect);
}

QTransform GraphicsItem::GetViewTransform() const
{
    return m_sceneWidget->GetTransform();
}

QRectF GraphicsItem::boundingRect() const
{
    return m_itemRect.adjusted(-m_margin.width(), -m_margin.height(), m_margin.width(), m_margin.height());
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged) {
        // An item that just entered its scene has no place in the scene's
        // index yet; announcing a change there would only make the scene
        // search its list of new items, once per item added.
        Recompute(false);
    }
    return QGraphicsObject::itemChange(change, value);
}

} // namespace hl::gui
