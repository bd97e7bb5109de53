/*
 * Collects one bounding box over visited segments by sending each Visit overload to the same Add.
 */
#include "alignment/CalcBoundary.h"

#include "segments/GenericArc.h"
#include "segments/GenericIp.h"
#include "segments/GenericLine.h"
#include "segments/GenericSpiral.h"

bool CCalcBoundary::Add(const CGenericSegment& segment)
{
    CBoundingBox2D box;
    segment.GetBoundingBox(box);
    // A segment with an empty box adds nothing; otherwise its two extreme corners are enough to
    // cover it.
    if (box.HasContent()) {
        m_box.AddPoint(box.GetMin());
        m_box.AddPoint(box.GetMax());
    }
    return true;
}

bool CCalcBoundary::Visit(const CGenericIp& ip)
{
    return Add(ip);
}

bool CCalcBoundary::Visit(const CGenericSpiral& spiral)
{
    return Add(spiral);
}

bool CCalcBoundary::Visit(const CGenericArc& arc)
{
    return Add(arc);
}

bool CCalcBoundary::Visit(const CGenericLine& line)
{
    return Add(line);
}
