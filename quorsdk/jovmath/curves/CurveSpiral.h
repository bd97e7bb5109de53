#pragma once

#include "curves/CurveDataSpiral.h"
#include "curves/OrgAzCurveT.h"
#include "segments/GenericSpiral.h"

#include <memory>

// The positioned transition spiral, tolerant of 0.001 beyond its ends.
class CCurveSpiral : public COrgAzCurveT<CCurveDataSpiral, CGenericSpiral>
{
public:
    static constexpr char s_className[] = "CCurveSpiral";

    // At (0, 0) along azimuth 0 with a reset strategy of the kind.
    explicit CCurveSpiral(int kind = 1);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    using COrgAzCurveT::GetDistanceTo;
    using COrgAzCurveT::ProjectPoint;

    // The nearest point on the spiral's normal: its distance and offset.
    bool ProjectPoint(double x, double y, double& distance, double& offset) const override;
    // Not supported for spirals.
    bool GetDistanceTo(double x, double y, double& distance) const override;

    double GetStartRadius() const override;
    double GetEndRadius() const override;
    double GetParameter() const override;
    double GetDistanceAtDirection(const CAngle& angle) const override;

    // The nearest point of the spiral to a plane point: its distance to the
    // curve and its distance along the piece.
    bool FindNearestPoint(double x, double y, double& distance, double& along) const;
    // Origin and azimuth undefined, data reset.
    void Reset();

    // A new copy owned by the caller.
    virtual std::unique_ptr<CCurveSpiral> Clone() const;
};
