/*
 * Holds the shared part of the horizontal elements: copying, the lookup of subobjects by class
 * name, and two queries answered by CAlntElemImpl. Concrete classes test their own name first and
 * hand the rest to CastToBases; the ToAlnt functions wrap RttiCast for callers that hold only a
 * CRttiBase.
 */
#include "alignment/AlntHe.h"

#include "alignment/AlntHeArc.h"
#include "alignment/AlntHeIp.h"
#include "alignment/AlntHeSpiral.h"
#include "base/MathCore.h"

CAlntHe::CAlntHe(const CAlntHe& other)
    : CRttiBase(other)
    , CHorzAlntElemBase(other)
    , CAlntElemImpl(other)
    , m_userData(other.m_userData)
    , m_fixedDirection(other.m_fixedDirection)
{
}

void* CAlntHe::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CastToBases(name);
}

void* CAlntHe::CastToBases(const char* name)
{
    // Names are compared by address, so the caller must pass the class's own s_className array.
    // The result points at the named subobject and has to be cast back from void* to exactly that
    // type.
    if (name == CAlntHe::s_className)
        return static_cast<CAlntHe*>(this);
    if (name == CHorzAlntElemBase::s_className)
        return static_cast<CHorzAlntElemBase*>(this);
    if (name == CAlntElBase::s_className)
        return static_cast<CAlntElBase*>(this);
    if (name == CAlntElemImpl::s_className)
        return static_cast<CAlntElemImpl*>(this);
    return nullptr;
}

bool CAlntHe::GetStartStation(double& station) const
{
    return CAlntElemImpl::GetStartStation(station);
}

bool CAlntHe::IsValid() const
{
    return CAlntElemImpl::IsValid();
}

namespace jov_math {

CAlntHe* ToAlntHe(CRttiBase* object)
{
    return RttiCast<CAlntHe>(object);
}

CAlntHeArc* ToAlntHeArc(CRttiBase* object)
{
    return RttiCast<CAlntHeArc>(object);
}

CAlntHeIp* ToAlntHeIp(CRttiBase* object)
{
    return RttiCast<CAlntHeIp>(object);
}

CAlntHeSpiral* ToAlntHeSpiral(CRttiBase* object)
{
    return RttiCast<CAlntHeSpiral>(object);
}

} // namespace jov_math
