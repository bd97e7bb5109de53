/*
 * Declares one kind of transition curve behind the common spiral base: three setters define the
 * curve, and the const queries then answer for it by length or angle.
 */
#pragma once

#include "spirals/CurveSpiralTStoSCBase.h"

// The clothoid: curvature grows linearly with the length, s / (R L).
class CEulerSpiralTStoSC : public CCurveSpiralTStoSCBase
{
public:
    int GetKind() const override { return 1; }
    double GetDeflectionDegrees(double s) const override;
    double GetDistanceAtAngle(const CAngle& angle) const override;
    double GetCurvature(double s) const override;
    double GetEndX() const override;
    double GetEndY() const override;
    bool SetLengthRadius(double length, double radius, bool counterClockwise) override;
    bool SetLengthParameter(double length, double parameterSquared) override;
    bool SetLengthRadii(double length, double radius1, double radius2, bool counterClockwise) override;

protected:
    void PointOnCurve(double s, double& x, double& y) const override;

private:
    // Const and without a result, so its outcome can only land in mutable or outside state.
    void ComputeEnd() const;
};
