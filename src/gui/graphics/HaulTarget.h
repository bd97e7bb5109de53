#pragma once

#include <QPointF>

namespace hl::gui {

// A scene item that can stand at either end of a haul: where the haul
// arrows attach to it.
class HaulTarget {
public:
    virtual ~HaulTarget() = default;

    // In scene units, from the item's current geometry.
    virtual QPointF GetAnchorPoint() const = 0;
};

} // namespace hl::gui
