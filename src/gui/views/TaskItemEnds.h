#pragma once

#include "gui/views/DependencyEnds.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hl::gui {

// Task items as the ends of a layer of arrows, each its own item at every
// moment: a view whose tasks are all items routes its arrows as the items
// do, and the arrows' own items join them as they are.
class TaskItemEnds final : public DependencyEnds {
public:
    // A build gives the ends anew.
    void Clear();
    // The end's number, for the arrows' records.
    std::uint32_t Add(TaskItem& item);
    std::size_t GetCount() const { return m_items.size(); }

    std::vector<QPointF> MakeDependencyRoute(const QTransform& transform, std::uint32_t predecessor,
        std::uint32_t successor, domain::DependencyType type, domain::DependencyHardness hardness) const override;
    const domain::Task* GetEndTask(std::uint32_t end) const override;
    TaskItem* GetRealizedEnd(std::uint32_t end) const override { return m_items[end]; }
    TaskItem* RealizeEnd(std::uint32_t end) override { return m_items[end]; }

private:
    std::vector<TaskItem*> m_items;
};

} // namespace hl::gui
