#pragma once

#include "base/BoundingBox2D.h"
#include "segments/GenericSegmentVisitor.h"

// Grows a box by the bounding box of every segment it visits.
class CCalcBoundary : public CGenericSegmentVisitor_const
{
public:
    bool Visit(const CGenericIp& ip) override;
    bool Visit(const CGenericSpiral& spiral) override;
    bool Visit(const CGenericArc& arc) override;
    bool Visit(const CGenericLine& line) override;

    const CBoundingBox2D& GetBox() const { return m_box; }

private:
    bool Add(const class CGenericSegment& segment);

    CBoundingBox2D m_box;
};
