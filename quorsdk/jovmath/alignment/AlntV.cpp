/*
 * Edits a chain of vertical elements and places again those that an edit affects. Appending,
 * inserting, replacing and removing change the vector first and then call Recompute, which walks
 * forward from just before the change and lets the elements update from their neighbours. A new
 * start station or elevation is stored and takes the same walk, with kAllRows so that the first
 * element is placed anew. While updates are suspended Recompute does nothing; EndUpdate then runs
 * it over the whole chain.
 */
#include "alignment/AlntV.h"

#include "alignment/AlntVeArc.h"
#include "alignment/AlntVeLsWithArc.h"
#include "alignment/VerticalElement.h"
#include "alignment/VerticalLSElement.h"

#include <cmath>

using namespace jov_math;

void* CAlntV::CastTo(const char* name)
{
    // Names are compared by address, not by text, so a match needs the class's own s_className
    // array.
    if (name == s_className)
        return this;
    // The cast matters because the result is a void pointer: this second base sits at another
    // address than the object itself, and the caller cannot adjust for that later.
    if (name == CAlntBaseImpl::s_className)
        return static_cast<CAlntBaseImpl*>(this);
    return CVertAlntBase::CastTo(name);
}

namespace {

bool FirstPvi(const std::vector<std::unique_ptr<CAlntVe>>& elements, CVerticalPvi& pvi)
{
    if (elements.empty())
        return false;
    // Only these kinds supply the start from their PVI. A chain that begins with a CAlntVeArc,
    // kind 3, reports the stored start although the arc can compute a PVI.
    const int kind = elements.front()->GetKind();
    return (kind == 2 || kind == 4) && elements.front()->GetPvi(pvi);
}

// Which vertical elements an alignment accepts. Grade lines carry their own
// length, grades and start; the kinds built from PVIs are placed by their
// neighbours and pass unchanged.
class VerticalElementAcceptance : public CAlntVeElementVisitor
{
public:
    bool Visit(const CAlntVeLsWithArc&) override { return true; }
    bool Visit(const CAlntVeArc&) override { return true; }
    bool Visit(const CVerticalLSElement&) override { return true; }
    bool Visit(const CVerticalElement& element) override
    {
        double start = 0.0;
        return element.IsValid() && element.GetStartStation(start) && std::isfinite(start)
               && std::isfinite(element.Length()) && std::isfinite(element.StartGrade())
               && std::isfinite(element.EndGrade()) && std::isfinite(element.StartElevation())
               && std::isfinite(element.GetElevationStep());
    }
};

} // namespace

std::unique_ptr<CAlntVe> CAlntV::ValidClone(const CAlntVe& element)
{
    VerticalElementAcceptance acceptance;
    return element.AcceptElementVisitor(acceptance) ? element.Clone() : nullptr;
}

double CAlntV::GetStartStation() const
{
    CVerticalPvi pvi;
    return FirstPvi(m_elements, pvi) ? pvi.station : m_startStation;
}

double CAlntV::GetStartElevation() const
{
    CVerticalPvi pvi;
    return FirstPvi(m_elements, pvi) ? pvi.elevation : m_startElevation;
}

void CAlntV::EndUpdate()
{
    CAlntBaseImpl::EndUpdate();
    if (!m_elements.empty())
        Recompute(0);
}

void CAlntV::SetStartStation(double station)
{
    CAlntBaseImpl::SetStartStation(station);
    // Row 0 would not do here: it reads the start back through GetStartStation, where the PVI of a
    // first long-section element wins over the value just stored.
    if (!m_elements.empty())
        Recompute(kAllRows);
}

void CAlntV::SetStartPoint(double /*x*/, double /*y*/, double z)
{
    SetStartElevation(z);
}

void CAlntV::SetStartElevation(double z)
{
    m_startElevation = z;
    if (!m_elements.empty())
        Recompute(kAllRows);
}

bool CAlntV::ComputeLength(double* out) const
{
    double total = 0.0;
    for (const auto& element : m_elements)
        total += element->Length();
    *out = total;
    return true;
}

void CAlntV::Recompute(std::size_t row)
{
    if (m_updateSuspended)
        return;
    m_cachedLength = kUndefined;
    const std::size_t n = m_elements.size();
    // An index past the end leaves the elements alone, but the cached length has already been
    // dropped.
    if (row >= n && row != kAllRows)
        return;
    std::size_t start = 0;
    if (row == kAllRows) {
        if (n == 0)
            return;
        CAlntVe& first = *m_elements.front();
        if (auto* ls = ToVerticalLSElement(&first))
            ls->SetPvi({m_startStation, m_startElevation, 0.0, m_startStation, 0.0}, true);
        else if (auto* lsArc = ToAlntVeLsWithArc(&first))
            lsArc->SetPvi(m_startStation, m_startElevation, 0.0);
        else
            first.SetStart(m_startElevation, m_startStation);
    } else {
        // The element before the changed one is updated too, because its next neighbour is now
        // different. Row 3 starts the walk at 2; rows 0 and 1 both start at 0, where the first
        // element is given its current start again.
        start = row == 0 ? 0 : row - 1;
        if (start == 0)
            m_elements.front()->SetStart(GetStartElevation(), GetStartStation());
    }
    // The order must be ascending, since an element starts where its predecessor ends and so needs
    // that one already placed.
    for (std::size_t i = start; i < n; ++i)
        m_elements[i]->UpdateFromNeighbours(i > 0 ? m_elements[i - 1].get() : nullptr,
                                            i + 1 < n ? m_elements[i + 1].get() : nullptr);
}

bool CAlntV::AppendElement(const CAlntVe& element)
{
    std::unique_ptr<CAlntVe> clone = ValidClone(element);
    if (!clone)
        return false;
    m_elements.push_back(std::move(clone));
    Recompute(m_elements.size() - 1);
    return true;
}

void CAlntV::InsertElement(std::size_t index, std::unique_ptr<CAlntVe> element)
{
    // Takes ownership without the ValidClone check. The pointer must not be null, and the index
    // may equal the element count, which appends.
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    Recompute(index);
}

bool CAlntV::ReplaceElement(std::size_t index, const CAlntVe& element)
{
    // Cloning before the slot is overwritten leaves the chain unchanged on refusal and lets the
    // argument be the very element being replaced.
    std::unique_ptr<CAlntVe> clone = ValidClone(element);
    if (!clone)
        return false;
    m_elements[index] = std::move(clone);
    Recompute(index);
    return true;
}

bool CAlntV::RemoveElement(std::size_t index)
{
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_elements.empty())
        m_cachedLength = kUndefined;
    else
        Recompute(index == 0 ? 0 : index - 1);
    return true;
}

void CAlntV::ClearElements()
{
    m_elements.clear();
    m_cachedLength = kUndefined;
}

void CAlntV::CopyFrom(const CAlntV& other)
{
    m_elements.clear();
    CopyImplFrom(other);
    m_startElevation = other.m_startElevation;
    // The clones keep the placement they had in the source, so no Recompute follows.
    for (const auto& element : other.m_elements)
        m_elements.push_back(element->Clone());
}
