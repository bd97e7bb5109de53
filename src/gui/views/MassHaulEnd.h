#pragma once

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace hl::domain {
class Location;
class Object;
class Task;
}

namespace hl::gui {

class GraphicsItem;
class MassHaulItem;
class MassHaulTaskLayerItem;

// Where a haul arrow of the mass-haul diagram starts or ends: an item (a
// rectangle in an edge band), or the record of a task's side in the task
// layer, found by the task and the side whether the layer made the task's
// item or not. An arrow at a record needs no item of the task: the layer
// makes one only where the user reaches the task.
class MassHaulEnd {
public:
    MassHaulEnd() = default;
    // The item of a task the layer paints stands for the task's record.
    MassHaulEnd(const MassHaulItem& item);
    MassHaulEnd(const MassHaulTaskLayerItem& layer, const domain::Task& task, bool upper);

    bool IsNull() const { return !m_item; }
    bool IsRecord() const { return m_task != 0; }
    // The layer, for a record; null for an item.
    const MassHaulTaskLayerItem* GetLayer() const;
    // The record's place in the layer's build; none for an item or a task
    // the layer no longer shows.
    std::optional<std::uint32_t> FindRecord() const;
    // The rectangle, or the item the layer made of the task; null while it
    // paints the record alone.
    MassHaulItem* GetItem() const;

    // As MassHaulItem gives them.
    QPointF GetHaulPoint(double x, bool upper) const;
    // Changes with what GetHaulPoint gives: an arrow that asked at the
    // same count has the points still. That of a record the layer no
    // longer shows is none.
    std::optional<std::uint32_t> GetHaulPointsCount() const;
    double GetBaseOffset() const;
    // The height of the centre of what the end shows, in scene units.
    double GetCenterY() const;
    const domain::Location* GetLocation() const;
    const domain::Object* GetObject() const;
    bool IsRect() const;
    bool IsIntersection() const;
    bool IsTaskRect() const;

    // The same item, or the same task's side in the same layer.
    bool operator==(const MassHaulEnd& other) const { return m_item == other.m_item && m_task == other.m_task; }
    bool operator!=(const MassHaulEnd& other) const { return !(*this == other); }
    // One number for the end, to order ends of the same object by.
    std::uintptr_t GetKey() const { return m_task != 0 ? m_task : reinterpret_cast<std::uintptr_t>(m_item); }

private:
    // The item, or the layer of the record.
    const GraphicsItem* m_item = nullptr;
    // The task and, in the lowest bit, the side (upper) of a record; zero
    // for an item. Objects lie at even addresses.
    std::uintptr_t m_task = 0;
};

} // namespace hl::gui
