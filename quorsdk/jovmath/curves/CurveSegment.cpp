/*
 * Answers casts by comparing the name's address, not its text, and copies straight segments.
 */
#include "curves/CurveSegment.h"

void* CCurveSegment::CastTo(const char* name)
{
    if (name == s_className)
        return this;
    return COrgAzCurveT::CastTo(name);
}

std::unique_ptr<CCurveSegment> CCurveSegment::Clone() const
{
    return std::make_unique<CCurveSegment>(*this);
}
