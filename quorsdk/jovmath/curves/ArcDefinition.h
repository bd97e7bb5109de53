#pragma once

#include "base/Angle.h"
#include "base/Point2D.h"

// A description of an arc by start point, centre and sweep, from which a
// horizontal arc element is built.
class CArcDefinition
{
public:
    const CPoint2D& GetStart() const { return m_start; }
    const CPoint2D& GetCentre() const { return m_centre; }
    const CAngle& GetSweep() const { return m_sweep; }
    bool IsCounterClockwise() const { return m_counterClockwise; }
    bool IsFullCircle() const { return m_fullCircle; }
    void SetFullCircle(bool fullCircle) { m_fullCircle = fullCircle; }

    // The direction from the centre to the start turned a quarter toward the
    // direction of travel.
    CAngle GetStartTangent() const;

    // A half-turn sweep against the direction flag is turned round; other
    // disagreements stay, and the arc then takes the long way.
    void SetByStartCentreSweep(const CPoint2D& start, const CPoint2D& centre, const CAngle& sweep,
                               bool counterClockwise);
    // The sweep that carries the start onto the end about the centre; false
    // (only the points recorded) when a direction cannot be formed.
    bool SetByStartCentreEnd(const CPoint2D& start, const CPoint2D& centre, const CPoint2D& end,
                             bool counterClockwise);
    // The arc leaving the start along the tangent and reaching the end; false
    // when the tangent runs along the chord's bisector normal (no centre).
    bool SetByStartEndTangent(const CPoint2D& start, const CPoint2D& end, const CAngle& startTangent);
    // The short arc of the radius between two points; false for coincident
    // points or a radius below half the chord.
    bool SetByTwoPointsRadius(double radius, const CPoint2D& start, const CPoint2D& end, bool counterClockwise);

private:
    CPoint2D m_start;
    CPoint2D m_centre;
    CAngle m_sweep;
    bool m_counterClockwise = true;
    bool m_fullCircle = false;
};
