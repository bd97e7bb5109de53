#include "gui/views/KeptItemOrder.h"

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/SceneWidget.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace hl::gui {

void KeptItemOrder::Begin(bool appending)
{
    m_appending = appending;
    m_lastPlacedSlot.reset();
    m_itemsOnTop.clear();
}

bool KeptItemOrder::Place(QGraphicsScene& scene, QGraphicsItem& item, std::optional<std::size_t> slot)
{
    if (slot && !m_appending && (!m_lastPlacedSlot || *slot > *m_lastPlacedSlot)) {
        m_lastPlacedSlot = slot;
        for (QGraphicsItem* placed : m_itemsOnTop) {
            placed->stackBefore(&item);
            // Told, so that the scene widget's index follows the move rather
            // than taking the whole order anew.
            if (auto* own = dynamic_cast<GraphicsItem*>(placed)) {
                own->GetSceneWidget().GetItemIndex().NoteStackedBefore(*placed, item);
            }
        }
        m_itemsOnTop.clear();
        return true;
    }
    // Above everything added so far, as a new item; a kept item that now
    // follows comes down to its place.
    if (slot) {
        scene.removeItem(&item);
    }
    scene.addItem(&item);
    if (!m_appending) {
        m_itemsOnTop.push_back(&item);
    }
    return false;
}

void KeptItemOrder::End()
{
    Begin(false);
    // A full build put every item on top: the list held as many as the
    // scene until the next build.
    std::vector<QGraphicsItem*>().swap(m_itemsOnTop);
}

} // namespace hl::gui
