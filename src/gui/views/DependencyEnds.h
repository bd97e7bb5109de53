#pragma once

#include <QPointF>

#include <cstdint>
#include <vector>

class QTransform;

namespace hl::domain {
class Task;
enum class DependencyHardness : int;
enum class DependencyType : int;
}

namespace hl::gui {

class TaskItem;

// The drawings of tasks that a layer of dependency arrows joins, each
// reached by the number the view gave with the arrow's record: the bars of
// a Gantt layer, the lines of a time-location layer, or items of their own.
class DependencyEnds {
public:
    virtual ~DependencyEnds() = default;

    // The arrow's route in device pixels at the transform, as the
    // predecessor's item would route it (TaskItem::MakeDependencyLine).
    virtual std::vector<QPointF> MakeDependencyRoute(const QTransform& transform, std::uint32_t predecessor,
        std::uint32_t successor, domain::DependencyType type, domain::DependencyHardness hardness) const = 0;
    virtual const domain::Task* GetEndTask(std::uint32_t end) const = 0;
    // The end's own item; null while the layer paints it.
    virtual TaskItem* GetRealizedEnd(std::uint32_t end) const = 0;
    // The end's own item, made where it was not.
    virtual TaskItem* RealizeEnd(std::uint32_t end) = 0;
};

} // namespace hl::gui
