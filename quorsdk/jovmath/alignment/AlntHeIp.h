#pragma once

#include "alignment/AlntHe.h"
#include "curves/CurveIp.h"

// The element of one intersection point (PI) of the tangent polygon: from
// the end of the previous element along the tangent toward its PI, through
// the curve fitted there, to the end of the exit spiral; a PI without a
// curve ends at the PI itself. Its directions come from the neighbouring
// PIs, so chaining completes it.
class CAlntHeIp : public CAlntHe
{
public:
    static constexpr char s_className[] = "CAlntHeIp";

    CAlntHeIp();
    CAlntHeIp(const CAlntHeIp& other);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    CCurveIp& GetCurve() { return m_curve; }
    const CCurveIp& GetCurve() const { return m_curve; }

    bool GetLength(double& length) const override;
    int GetKind() const override { return 3; }
    bool GetStartPoint(double& x, double& y) const override;
    bool GetEndPoint(double& x, double& y) const override;
    void GetStartDirection(CAngle& direction) const override;
    bool GetEndDirection(CAngle& direction) const override;
    bool GetPointAtDistance(double distance, double& x, double& y) const override;
    bool GetAzimuthAtDistance(double distance, double& degrees) const override;
    bool GetAzimuthAtStationExtended(double station, double& degrees) const override;
    double GetApproximationStep(double station, double tolerance) const override;
    bool FindNearestPoint(double x, double y, double& distanceToPoint, double& distance) const override;
    bool GetDistanceOffset(double x, double y, double& distance, double& offset) const override;
    bool GetDistanceToPoint(double x, double y, double& distance) const override;
    bool GetCurvatureAtDistance(double distance, double& curvature) const override;
    bool AcceptSegmentVisitor(CGenericSegmentVisitor_const& visitor) const override;
    bool IsValid() const override;

    std::unique_ptr<CAlntHe> Clone() const override;
    std::size_t UpdateFromAlignment(CHorzAlntBase& alignment, std::size_t index) override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) override;
    bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) const override;
    bool IsEqual(const CHorzAlntElemBase* other) const override;

private:
    // The incoming direction when the start point is the PI itself: from the
    // nearest earlier distinct point, else toward the next distinct PI.
    // Answers whether one was found and the index it depends on.
    bool FindIncomingDirection(const CHorzAlntBase& alignment, std::size_t index, CAngle& direction,
                               std::size_t& dependsOn) const;

    CCurveIp m_curve;
};
