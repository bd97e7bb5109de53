#pragma once

#include <cstddef>
#include <optional>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace hl::gui {

// Puts the items of a build that keeps items of the last one where a new
// build would stand them in the scene's stacking order. The kept items are
// numbered in their last order (slots): one stays in place while the kept
// items come in that order; new items, and kept ones out of order, go below
// the next kept item that stays. One move each, instead of lifting every
// later kept item above them, which made a build after one early task came
// back quadratic in the scene's items.
class KeptItemOrder {
public:
    // A build starts; appending: every item goes on top (drawings made
    // before the view's items stand below them, kept items go above again).
    void Begin(bool appending);
    // Places the item: the slot of a kept item, none for a new one. True
    // when a kept item stayed in place.
    bool Place(QGraphicsScene& scene, QGraphicsItem& item, std::optional<std::size_t> slot);
    void End();

private:
    std::optional<std::size_t> m_lastPlacedSlot;
    // The items put on top since the last kept one stayed, in order.
    std::vector<QGraphicsItem*> m_itemsOnTop;
    bool m_appending = false;
};

} // namespace hl::gui
