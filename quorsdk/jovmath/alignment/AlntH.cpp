/*
 * Owns the ordered elements of a horizontal alignment and keeps their placement, total length and
 * projection index in step with every edit. Edits store a clone and then call Recompute, which
 * drops the derived data and has the elements place themselves in order. While updates are
 * suspended the placing is skipped, and EndUpdate makes up for it over the whole chain. The second
 * half recognises an arc with its entry and exit spirals as one curve group and finds where the
 * group's outer tangents cross.
 */
#include "alignment/AlntH.h"

#include "alignment/AlntHeArc.h"
#include "alignment/AlntHeIp.h"
#include "alignment/AlntHeSpiral.h"
#include "base/AngleGeometry.h"
#include "base/MathCore.h"

#include <cmath>

using namespace jov_math;

void* CAlntH::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    // This is a second base whose address can differ from this object's, so the cast must adjust
    // the pointer before it becomes void.
    if (name == CAlntBaseImpl::s_className)
        return static_cast<CAlntBaseImpl*>(this);
    return CHorzAlntBase::CastTo(name);
}

void CAlntH::EndUpdate()
{
    // The flag has to be cleared first, since Recompute returns early while updates are suspended.
    CAlntBaseImpl::EndUpdate();
    if (!m_elements.empty())
        Recompute(0);
}

void CAlntH::SetStartStation(double station)
{
    CAlntBaseImpl::SetStartStation(station);
    Recompute(0);
}

void CAlntH::SetParameter(double value)
{
    CAlntBaseImpl::SetParameter(value);
    Recompute(0);
}

bool CAlntH::ComputeLength(double* out) const
{
    double total = 0.0;
    for (const auto& element : m_elements) {
        double length = 0.0;
        // One element without a length makes the total unknown; an empty alignment has length 0.
        if (!element->GetLength(length))
            return false;
        total += length;
    }
    *out = total;
    return true;
}

void CAlntH::SetStartPoint(double x, double y, double /*z*/)
{
    m_startX = x;
    m_startY = y;
    if (!m_elements.empty())
        Recompute(0);
}

std::unique_ptr<CAlntHe> CAlntH::CreateElement(const CAlntHe& element) const
{
    return element.Clone();
}

const CAlntReachIndex* CAlntH::GetElementReach() const
{
    // Built on demand and kept until ElementsChanged marks it stale, so a run of edits costs no
    // more than one rebuild at the next projection.
    if (!m_reachValid) {
        m_reach.Build(*this);
        m_reachValid = true;
    }
    return &m_reach;
}

std::unique_ptr<CAlntHe> CAlntH::ValidClone(const CAlntHe& element) const
{
    return element.IsValid() ? CreateElement(element) : nullptr;
}

void CAlntH::Recompute(std::size_t from)
{
    // Comes before the suspension check, so the projection index is dropped even when the placing
    // is postponed.
    ElementsChanged();
    if (m_updateSuspended)
        return;
    m_cachedLength = kUndefined;
    const std::size_t n = m_elements.size();
    if (from >= n)
        return;
    // Starts one element early because the predecessor's own shape can depend on what follows it:
    // with from = 3 and five elements, 2, 3 and 4 are updated.
    const std::size_t first = from == 0 ? 0 : from - 1;
    for (std::size_t i = first; i < n; ++i) {
        if (!m_elements[i])
            continue;
        if (m_elements[i]->UpdateFromAlignment(*this, i) < first)
            break;
    }
}

bool CAlntH::AppendElement(const CAlntHe& element)
{
    std::unique_ptr<CAlntHe> clone = ValidClone(element);
    if (!clone)
        return false;
    // Read now because Recompute resets the cached length.
    const double before = m_cachedLength;
    // Chaining the new element also re-places its predecessor, whose length
    // can change with it (an intersection point gains its curve), so the
    // running length takes the predecessor's change into account.
    CAlntHe* previous = m_elements.empty() ? nullptr : m_elements.back().get();
    double previousBefore = 0.0;
    const bool previousKnown = !previous || previous->GetLength(previousBefore);
    m_elements.push_back(std::move(clone));
    Recompute(m_elements.size() - 1);
    double added = 0.0;
    double previousAfter = 0.0;
    // If the length was 100, the new element adds 20 and the predecessor grows from 40 to 45, the
    // result is 100 + 20 + 5 = 125. When a value is unknown the sum is left to the next GetLength.
    if (IsDefined(before) && previousKnown && m_elements.back()->GetLength(added) &&
        (!previous || previous->GetLength(previousAfter)))
        m_cachedLength = before + added + (previousAfter - previousBefore);
    return true;
}

// The index is not checked and must not exceed the element count.
bool CAlntH::InsertElement(std::size_t index, const CAlntHe& element)
{
    std::unique_ptr<CAlntHe> clone = ValidClone(element);
    if (!clone)
        return false;
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(clone));
    Recompute(index);
    return true;
}

bool CAlntH::ReplaceElement(std::size_t index, const CAlntHe& element)
{
    std::unique_ptr<CAlntHe> clone = ValidClone(element);
    if (!clone)
        return false;
    // The clone already exists here, so the argument may be the very element being replaced.
    m_elements[index] = std::move(clone);
    Recompute(index);
    return true;
}

bool CAlntH::RemoveElement(std::size_t index)
{
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    ElementsChanged();
    // Recompute steps back one more element itself. Removing the last of five calls it with 3,
    // which is still in range of the remaining four; passing the removed index 4 would make it
    // return without placing anything.
    if (m_elements.empty())
        m_cachedLength = kUndefined;
    else
        Recompute(index == 0 ? 0 : index - 1);
    return true;
}

void CAlntH::ClearElements()
{
    m_elements.clear();
    ElementsChanged();
    m_cachedLength = kUndefined;
}

// Elements are cloned as they stand and the cached length is copied with them, so nothing is
// re-chained. The list is cleared first, so the source must be a different alignment.
void CAlntH::CopyFrom(const CAlntH& other)
{
    m_elements.clear();
    ElementsChanged();
    CopyImplFrom(other);
    m_startX = other.m_startX;
    m_startY = other.m_startY;
    m_closed = other.m_closed;
    m_intValue = other.m_intValue;
    for (const auto& element : other.m_elements)
        m_elements.push_back(CreateElement(*element));
}

namespace {

// Null for an element that is not a spiral, which both group tests below rely on. The const_cast
// only satisfies the conversion function's parameter; the result is const again.
const CCurveSpiral* SpiralCurve(const CAlntHe& element)
{
    const auto* spiral = ToAlntHeSpiral(const_cast<CAlntHe*>(&element));
    return spiral ? &spiral->GetCurve() : nullptr;
}

const CAlntHeArc* ArcElement(const CAlntHe* element)
{
    return element ? ToAlntHeArc(const_cast<CAlntHe*>(element)) : nullptr;
}

// A full spiral from the straight (no other radius).
bool IsFullSpiral(const CCurveSpiral& curve)
{
    return IsUndefined(curve.GetData().GetOtherRadius());
}

} // namespace

// Radii are compared with their signs: a spiral of 300 leads into an arc of 300 but not into one
// of -300. The fixed direction is asked of the arc, the later element of the pair.
bool CAlntH::IsEntrySpiralOf(const CAlntHe& spiral, const CAlntHe& arc)
{
    const CCurveSpiral* curve = SpiralCurve(spiral);
    const CAlntHeArc* arcElement = ArcElement(&arc);
    if (!curve || !arcElement || !IsFullSpiral(*curve) || !curve->GetData().IsIncreasing() || arc.HasFixedDirection())
        return false;
    return std::fabs(curve->GetData().GetStrategy().GetRadius() - arcElement->GetCurve().GetData().GetRadius()) <=
           kZeroTolerance;
}

bool CAlntH::IsExitSpiralOf(const CAlntHe& spiral, const CAlntHe& arc)
{
    const CCurveSpiral* curve = SpiralCurve(spiral);
    const CAlntHeArc* arcElement = ArcElement(&arc);
    if (!curve || !arcElement || !IsFullSpiral(*curve) || curve->GetData().IsIncreasing() ||
        spiral.HasFixedDirection())
        return false;
    // An exit spiral carries the opposite sign, so -300 matches an arc of 300. Here the spiral is
    // the later element, and its direction must not be fixed.
    return std::fabs(-curve->GetData().GetStrategy().GetRadius() - arcElement->GetCurve().GetData().GetRadius()) <=
           kZeroTolerance;
}

// Both arguments may be the same element, as for an arc without spirals. The outputs are written
// only when a crossing is found.
bool CAlntH::IntersectGroupTangents(const CAlntHe& first, const CAlntHe& last, double* x, double* y)
{
    CPoint2D start;
    CPoint2D end;
    CAngle startDirection;
    CAngle endDirection;
    if (!first.GetStartPoint(start.x, start.y) || !last.GetEndPoint(end.x, end.y) ||
        !last.GetEndDirection(endDirection))
        return false;
    first.GetStartDirection(startDirection);
    CPoint2D crossing;
    if (!IntersectRays(start, startDirection, end, endDirection, crossing, false))
        return false;
    *x = crossing.x;
    *y = crossing.y;
    return true;
}

bool CAlntH::GetIntersectionPoint(std::size_t index, double* x, double* y) const
{
    const CAlntHe& element = *m_elements[index];
    const std::size_t n = m_elements.size();
    auto at = [&](std::size_t i) -> const CAlntHe* { return i < n ? m_elements[i].get() : nullptr; };
    const CAlntHe* before = index > 0 ? at(index - 1) : nullptr;
    const CAlntHe* after = at(index + 1);

    switch (element.GetKind()) {
    case 3: {
        const auto* ip = ToAlntHeIp(const_cast<CAlntHe*>(&element));
        *x = ip->GetCurve().GetPointX();
        *y = ip->GetCurve().GetPointY();
        return true;
    }
    // With a spiral, arc and spiral at 4, 5 and 6, index 5 widens the group to 4 through 6; a
    // neighbour that fails the test leaves the arc itself as that end.
    case 1: {
        const CAlntHe* first = before && IsEntrySpiralOf(*before, element) ? before : &element;
        const CAlntHe* last = after && IsExitSpiralOf(*after, element) ? after : &element;
        return IntersectGroupTangents(*first, *last, x, y);
    }
    case 2: {
        const CCurveSpiral* curve = SpiralCurve(element);
        // An entry spiral looks ahead for its arc and then for the exit spiral behind it, so index
        // 4 gives the same point as index 5.
        if (curve && IsFullSpiral(*curve) && curve->GetData().IsIncreasing()) {
            if (!after || !IsEntrySpiralOf(element, *after))
                return false;
            const CAlntHe* exit = at(index + 2);
            const CAlntHe* last = exit && IsExitSpiralOf(*exit, *after) ? exit : after;
            return IntersectGroupTangents(element, *last, x, y);
        }
        // Everything else looks back for its arc. Partial spirals also arrive here and are refused
        // by IsExitSpiralOf.
        if (!before || !IsExitSpiralOf(element, *before))
            return false;
        const CAlntHe* entry = index > 1 ? at(index - 2) : nullptr;
        const CAlntHe* first = entry && IsEntrySpiralOf(*entry, *before) ? entry : before;
        return IntersectGroupTangents(*first, element, x, y);
    }
    default:
        return false;
    }
}
