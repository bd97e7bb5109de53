#pragma once

#include "alignment/VertAlntElemBase.h"
#include "base/Angle.h"
#include "base/MathCore.h"
#include "base/Point2D.h"

// A circular vertical curve in the (station, elevation) plane. The signed
// radius is positive for a sag (grade increasing, centre above) and negative
// for a crest; radius 0 is a degenerate arc of length 0. Centre and end
// point are computed on first use and cached until the next change.
class CAlntVeArc : public CAlntVe
{
public:
    static constexpr char s_className[] = "CAlntVeArc";

    CAlntVeArc() = default;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool GetStartStation(double& station) const override;
    bool IsValid() const override;

    int GetKind() const override { return 3; }
    double StartElevation() const override { return m_startElevation; }
    double EndElevation() const override { return GetEndPoint().y; }
    double EndStation() const override { return GetEndPoint().x; }
    double Length() const override { return EndStation() - m_start; }
    double StartGrade() const override;
    double EndGrade() const override;
    int ElevationAtDistance(double distance, double& elevation) const override;
    // The arc computes no grade.
    bool GetGradeAtDistance(double, double&) const override { return false; }
    double GetApproximationStep(double station, double tolerance) const override;
    bool GetPvi(CVerticalPvi& pvi) const override;

    std::unique_ptr<CAlntVe> Clone() const override { return CloneUnnamed(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) override { return visitor.Visit(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) const override { return visitor.Visit(*this); }
    bool SetStart(double elevation, double station) override;
    bool IsEqual(const CVertAlntElemBase* other) const override;

    // Back to the state after construction.
    void Reset();
    void SetFromGrades(double startGrade, double endGrade, double radius);
    // The radius that gives the station length between the grades; false
    // (arc unchanged) when none does.
    bool SetFromGradesAndLength(double startGrade, double endGrade, double length);
    // Shaped by the grades and placed so that its centre lies on the point
    // (station, elevation); a zero radius puts its start there.
    void SetFromGradesAt(const CPoint2D& point, double startGrade, double endGrade, double radius);
    // Moves the arc without changing its shape so that its centre lies on the point.
    void MoveCentreTo(const CPoint2D& point);

    // (station, elevation) pairs.
    CPoint2D GetCentre() const;
    CPoint2D GetEndPoint() const;
    double GetRadius() const { return m_radius; }
    double GetArcLength() const { return m_arcLength; }
    const CAngle& GetStartDirection() const { return m_startDirection; }

private:
    void ClearCache();

    CAngle m_startDirection = CAngle::Undefined();
    double m_start = jov_math::kUndefined;
    double m_startElevation = jov_math::kUndefined;
    double m_arcLength = 0.0;
    double m_radius = 0.0;
    mutable CPoint2D m_centre{jov_math::kUndefined, jov_math::kUndefined};
    mutable CPoint2D m_end{jov_math::kUndefined, jov_math::kUndefined};
};

namespace jov_math {

// The radius of the circular curve between the grades over the station
// length; false for equal grades or a near-vertical mean direction.
bool RadiusFromGradesAndLength(double startGrade, double endGrade, double length, double& radius);

} // namespace jov_math
