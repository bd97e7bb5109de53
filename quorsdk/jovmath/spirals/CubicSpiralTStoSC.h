#pragma once

#include "spirals/CurveSpiralTStoSCBase.h"

namespace jov_math {

// The abscissa x of the cubic parabola y = k x^3 at the distance s along it.
double CubicAbscissa(double k, double s);
// The distance along y = k x^3 to the abscissa x.
double CubicDistance(double k, double x);
// The radius of curvature of y = k x^3 at the distance s; 0 when k or x is zero.
double CubicRadiusAt(double k, double s);

} // namespace jov_math

// The cubic parabola y = k x^3, k signed like the turn. It cannot reach a
// radius below 1.4416 times its length.
class CCubicSpiralTStoSC : public CCurveSpiralTStoSCBase
{
public:
    void Reset() override;
    int GetKind() const override { return 2; }
    double GetDeflectionDegrees(double s) const override;
    double GetDistanceAtAngle(const CAngle& angle) const override;
    double GetCurvature(double s) const override;
    double GetEndX() const override { return m_endX; }
    double GetEndY() const override { return m_endY; }
    bool SetLengthRadius(double length, double radius, bool counterClockwise) override;
    bool SetLengthParameter(double length, double parameterSquared) override;
    bool SetLengthRadii(double length, double radius1, double radius2, bool counterClockwise) override;
    void CopyFrom(const CCurveSpiralTStoSCBase& other) override;

    double GetCoefficient() const { return m_k; }

protected:
    void PointOnCurve(double s, double& x, double& y) const override;

private:
    // The abscissa of a distance, remembering the last pair.
    double AbscissaOf(double s) const;
    double DistanceOf(double x) const;
    // Sets the full cubic of the length, coefficient magnitude and signed radius.
    void SetScaled(double length, double k, double signedRadius);

    double m_k = 0.0;
    mutable double m_lastDistance = 0.0;
    mutable double m_lastAbscissa = 0.0;
};
