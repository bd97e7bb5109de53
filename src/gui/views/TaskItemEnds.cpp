/*
 * Numbers task items by their place in a vector, so that an arrow can name its two ends by index
 * and leave the routing to the predecessor's item.
 */
#include "gui/views/TaskItemEnds.h"

#include "gui/views/TaskItem.h"

namespace hl::gui {

void TaskItemEnds::Clear()
{
    // About as many ends come again.
    const std::size_t count = m_items.size();
    m_items.clear();
    m_items.reserve(count);
}

// The first item after Clear gets 0, the next 1; numbers handed out before a Clear must not be
// used after it.
std::uint32_t TaskItemEnds::Add(TaskItem& item)
{
    m_items.push_back(&item);
    return static_cast<std::uint32_t>(m_items.size() - 1);
}

std::vector<QPointF> TaskItemEnds::MakeDependencyRoute(const QTransform& transform, std::uint32_t predecessor,
    std::uint32_t successor, domain::DependencyType type, domain::DependencyHardness hardness) const
{
    // As the arrow's own item routes it.
    return m_items[predecessor]->MakeDependencyLine(transform, m_items[successor], type, hardness);
}

const domain::Task* TaskItemEnds::GetEndTask(std::uint32_t end) const
{
    return &m_items[end]->GetTask();
}

} // namespace hl::gui
