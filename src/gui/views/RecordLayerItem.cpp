/*
 * Deletes a layer's made items, tells whether the user still holds one, and widens a scene area by
 * a margin in pixels.
 */
#include "gui/views/RecordLayerItem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>

namespace hl::gui {

void RecordLayerItem::DeleteShownItems(const std::vector<QGraphicsItem*>& items)
{
    QGraphicsScene* shown = nullptr;
    for (QGraphicsItem* item : items) {
        if (item->scene() && item->isVisible()) {
            shown = item->scene();
            item->hide();
        }
    }
    if (shown) {
        // Delivers the scene's queued calls now, so it has taken in the hiding before the deletes
        // below.
        QCoreApplication::sendPostedEvents(shown, QEvent::MetaCall);
    }
    for (QGraphicsItem* item : items) {
        delete item;
    }
}

bool RecordLayerItem::IsReachedByUser(const QGraphicsItem& item)
{
    const QGraphicsScene* shown = item.scene();
    return item.isSelected() || item.hasFocus() || (shown && shown->mouseGrabberItem() == &item);
}

QRectF RecordLayerItem::MakeReachArea(const QRectF& sceneRect, double pixels) const
{
    const QTransform transform = GetViewTransform();
    // A point comes as an empty rectangle, often of an invalid size.
    const QRectF area
        = sceneRect.isEmpty() ? QRectF(sceneRect.topLeft(), QSizeF(0.0, 0.0)) : sceneRect.normalized();
    // Widened in view coordinates, then mapped back: at scale 2 with 4 pixels, the point (10, 10)
    // becomes 8 to 12 each way.
    return transform.inverted().mapRect(transform.mapRect(area).adjusted(-pixels, -pixels, pixels, pixels));
}

} // namespace hl::gui
