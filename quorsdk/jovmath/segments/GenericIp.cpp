/*
 * Ties the intersection point into class-name casts and visitor dispatch; Accept selects the
 * CGenericIp overload and returns the visitor's answer.
 */
#include "segments/GenericIp.h"

#include "segments/GenericSegmentVisitor.h"

void* CGenericIp::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return CGenericSegment::CastTo(name);
}

bool CGenericIp::Accept(CGenericSegmentVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool CGenericIp::Accept(CGenericSegmentVisitor_const& visitor) const
{
    return visitor.Visit(*this);
}
