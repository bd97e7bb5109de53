#pragma once

#include "curves/CurveDataSegment.h"
#include "curves/OrgAzCurveT.h"
#include "segments/GenericLine.h"

#include <memory>

// The positioned straight segment: by default at (0, 0) along azimuth 0 with
// an undefined length, tolerant of 0.001 beyond its ends.
class CCurveSegment : public COrgAzCurveT<CCurveDataSegment, CGenericLine>
{
public:
    static constexpr char s_className[] = "CCurveSegment";

    CCurveSegment() { Extent = 1; }

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    // A new copy owned by the caller.
    virtual std::unique_ptr<CCurveSegment> Clone() const;
};
