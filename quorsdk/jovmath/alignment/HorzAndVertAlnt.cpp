/*
 * Keeps a plan alignment and its profile in step: a start point or start station goes to both the
 * CAlntH base and m_vertical, while vertical element edits go to m_vertical alone. Since both
 * parts receive the same start station, one station value addresses the same place in either.
 */
#include "alignment/HorzAndVertAlnt.h"

CHorzAndVertAlnt::CHorzAndVertAlnt(const CHorzAndVertAlnt& other)
    : CRttiBase(other), CAlntH(), m_defaultValue(other.m_defaultValue)
{
    // CRttiBase is a virtual base, so this constructor has to initialise it; the remaining state
    // of both parts comes from the two CopyFrom calls.
    CopyFrom(other);
    m_vertical.CopyFrom(other.m_vertical);
}

void* CHorzAndVertAlnt::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CAlntH::CastTo(name);
}

void CHorzAndVertAlnt::SetStartPoint(double x, double y, double z)
{
    CAlntH::SetStartPoint(x, y, z);
    m_vertical.SetStartElevation(z);
}

void CHorzAndVertAlnt::SetStartStation(double station)
{
    CAlntH::SetStartStation(station);
    m_vertical.SetStartStation(station);
}

bool CHorzAndVertAlnt::AppendVerticalElement(const CAlntVe& element)
{
    return m_vertical.AppendElement(element);
}

bool CHorzAndVertAlnt::InsertVerticalElement(std::size_t index, const CAlntVe& element)
{
    // Cloning comes before the insertion, so an element that gives no clone leaves m_vertical
    // unchanged.
    std::unique_ptr<CAlntVe> clone = CAlntV::ValidClone(element);
    if (!clone)
        return false;
    m_vertical.InsertElement(index, std::move(clone));
    return true;
}

bool CHorzAndVertAlnt::ReplaceVerticalElement(std::size_t index, const CAlntVe& element)
{
    return m_vertical.ReplaceElement(index, element);
}

void CHorzAndVertAlnt::ClearVerticalElements()
{
    m_vertical.ClearElements();
}

bool CHorzAndVertAlnt::RemoveVerticalElement(std::size_t index)
{
    return m_vertical.RemoveElement(index);
}

void CHorzAndVertAlnt::ClearAll()
{
    m_vertical.ClearElements();
    ClearElements();
}
