/*
 * Answers a haul arrow's questions about its end from one of two sources, chosen by IsRecord: the
 * item itself, or a record that the task layer looks up by task address and side. Records are
 * looked up again at each call instead of holding an index, so an end outlives a rebuild of the
 * layer.
 */
#include "gui/views/MassHaulEnd.h"

#include "gui/views/MassHaulItem.h"
#include "gui/views/MassHaulTask.h"
#include "gui/views/MassHaulTaskLayerItem.h"

#include "domain/Task.h"

namespace hl::gui {

MassHaulEnd::MassHaulEnd(const MassHaulItem& item)
    : m_item(&item)
{
    // Turning a layer's task item into its record makes ends built either way compare equal; a
    // task item without a layer stays an item.
    if (const auto* task = dynamic_cast<const MassHaulTask*>(&item)) {
        if (const MassHaulTaskLayerItem* layer = task->GetLayer()) {
            *this = MassHaulEnd(*layer, task->GetTask(), task->IsUpper());
        }
    }
}

// The side shares the word with the address: a task at 0x1000 gives 0x1001 for upper and 0x1000
// for lower.
MassHaulEnd::MassHaulEnd(const MassHaulTaskLayerItem& layer, const domain::Task& task, bool upper)
    : m_item(&layer)
    , m_task(reinterpret_cast<std::uintptr_t>(&task) | (upper ? 1U : 0U))
{
}

const MassHaulTaskLayerItem* MassHaulEnd::GetLayer() const
{
    return IsRecord() ? static_cast<const MassHaulTaskLayerItem*>(m_item) : nullptr;
}

std::optional<std::uint32_t> MassHaulEnd::FindRecord() const
{
    if (!IsRecord()) {
        return std::nullopt;
    }
    // A task gone is never read: the layer finds no record at its address.
    const auto* task = reinterpret_cast<const domain::Task*>(m_task & ~std::uintptr_t(1));
    return GetLayer()->Find(task, (m_task & 1U) != 0);
}

MassHaulItem* MassHaulEnd::GetItem() const
{
    if (!IsRecord()) {
        return const_cast<MassHaulItem*>(static_cast<const MassHaulItem*>(m_item));
    }
    const std::optional<std::uint32_t> index = FindRecord();
    return index ? GetLayer()->GetRealized(*index) : nullptr;
}

// A vanished record gives the origin, which is no real place; GetHaulPointsCount returns none in
// that case, so MassHaulHaul::GetEndPoint can keep the points it already has.
QPointF MassHaulEnd::GetHaulPoint(double x, bool upper) const
{
    if (!IsRecord()) {
        return static_cast<const MassHaulItem*>(m_item)->GetHaulPoint(x, upper);
    }
    const std::optional<std::uint32_t> index = FindRecord();
    return index ? GetLayer()->GetRecord(*index).GetHaulPoint(x, upper) : QPointF();
}

std::optional<std::uint32_t> MassHaulEnd::GetHaulPointsCount() const
{
    if (!IsRecord()) {
        return static_cast<const MassHaulItem*>(m_item)->GetHaulPointsCount();
    }
    const std::optional<std::uint32_t> index = FindRecord();
    return index ? std::optional<std::uint32_t>(GetLayer()->GetHaulPointsCount(*index)) : std::nullopt;
}

double MassHaulEnd::GetBaseOffset() const
{
    if (!IsRecord()) {
        return static_cast<const MassHaulItem*>(m_item)->GetBaseOffset();
    }
    // Depends on the side alone, so it needs no lookup and answers even when the record is gone.
    return GetLayer()->GetBaseOffset((m_task & 1U) != 0);
}

double MassHaulEnd::GetCenterY() const
{
    if (!IsRecord()) {
        return static_cast<const MassHaulItem*>(m_item)->GetCenter().y();
    }
    // As the task's item has it: the centre of its rectangle, which its
    // bounds hold amid margins alike on both sides.
    const std::optional<std::uint32_t> index = FindRecord();
    return index ? GetLayer()->GetRecord(*index).rect.center().y() : 0.0;
}

const domain::Location* MassHaulEnd::GetLocation() const
{
    if (!IsRecord()) {
        return static_cast<const MassHaulItem*>(m_item)->GetLocation();
    }
    // Unlike the lookups by address, this reads the task, which must still exist.
    return static_cast<const domain::Task*>(GetObject())->location();
}

const domain::Object* MassHaulEnd::GetObject() const
{
    if (!IsRecord()) {
        return m_item ? static_cast<const MassHaulItem*>(m_item)->GetObject() : nullptr;
    }
    // Only clears the side bit and hands out the address, without reading the task.
    return reinterpret_cast<const domain::Task*>(m_task & ~std::uintptr_t(1));
}

// False for every record, so MassHaulHaul::GetEndX places such an end by its location's station
// and not at x 0.
bool MassHaulEnd::IsRect() const
{
    return !IsRecord() && static_cast<const MassHaulItem*>(m_item)->IsRect();
}

bool MassHaulEnd::IsIntersection() const
{
    return !IsRecord() && static_cast<const MassHaulItem*>(m_item)->IsIntersection();
}

// Also false for a record, though it stands for a task: ask IsRecord to tell.
bool MassHaulEnd::IsTaskRect() const
{
    return !IsRecord() && static_cast<const MassHaulItem*>(m_item)->IsTaskRect();
}

} // namespace hl::gui
