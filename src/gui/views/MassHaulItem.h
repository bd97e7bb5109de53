#pragma once

#include "gui/graphics/GraphicsItem.h"
#include "gui/graphics/HaulTarget.h"

#include <cstdint>

namespace hl::domain {
class Location;
class Object;
}

namespace hl::gui {

// An item of the mass-haul diagram where haul arrows start and end: the
// amounts of a task or a small rectangle in one of the two edge bands.
class MassHaulItem : public GraphicsItem, public HaulTarget {
public:
    using GraphicsItem::GraphicsItem;

    bool PaintsSelection() const override { return false; }
    // Without children, and no opacity of its own.
    bool DimsByItsOpacity() const override { return true; }

    // Where an arrow attaches near the x, on the side facing up (upper) or
    // down; without the gap to the centre line.
    virtual QPointF GetHaulPoint(double x, bool upper) const = 0;
    virtual bool IsRect() const { return false; }
    // The location whose stations the item stands on; null for rectangles.
    virtual const domain::Location* GetLocation() const { return nullptr; }
    virtual const domain::Object* GetObject() const = 0;
    virtual bool IsIntersection() const { return false; }
    virtual bool IsTaskRect() const { return false; }
    // The vertical offset the item is drawn with, in scene units.
    virtual double GetBaseOffset() const { return 0.0; }
    // Counts the changes of what GetHaulPoint gives: an arrow that asked at
    // the same count has the points still.
    std::uint32_t GetHaulPointsCount() const { return m_haulPointsCount; }

protected:
    void NoteHaulPointsMoved() { ++m_haulPointsCount; }

private:
    std::uint32_t m_haulPointsCount = 0;
};

} // namespace hl::gui
