#pragma once

#include "base/Angle.h"
#include "base/MathCore.h"
#include "spirals/CurveSpiralTStoSCBase.h"

#include <cstdint>
#include <memory>

// A transition spiral in a curve's local frame: a strategy describes the full
// spiral from the straight end to radius R, and the record cuts out the piece
// the curve is. An increasing piece runs in the strategy's direction (its
// curvature growing) and may start part-way along it; a backward piece starts
// at the full spiral's curve end and runs toward the straight end. Either
// way the piece starts at the local origin with tangent +x.
class CCurveDataSpiral
{
public:
    explicit CCurveDataSpiral(int kind = 1);
    CCurveDataSpiral(const CCurveDataSpiral& other);
    CCurveDataSpiral& operator=(const CCurveDataSpiral& other);
    ~CCurveDataSpiral();

    const CCurveSpiralTStoSCBase& GetStrategy() const { return *m_strategy; }
    // 1 clothoid, 2 cubic parabola.
    int GetKind() const { return static_cast<int>((m_flags >> 16) & 0x7u); }
    bool IsIncreasing() const { return m_increasing; }
    double GetPieceLength() const { return m_strategy->GetLength() - m_pieceStart; }
    // Where an increasing piece begins along the full spiral.
    double GetPieceStart() const { return m_pieceStart; }
    // The signed radius at the piece's less curved end; undefined for a full spiral.
    double GetOtherRadius() const { return m_otherRadius; }
    const CAngle& GetPieceRotation() const { return m_pieceRotation; }
    // The full spiral's local point where an increasing piece begins.
    double GetPieceOffsetX() const { return m_pieceOffsetX; }
    double GetPieceOffsetY() const { return m_pieceOffsetY; }

    // A value attached by the exchange import; kept and copied only.
    bool HasOptionalValue() const { return m_hasOptionalValue; }
    double GetOptionalValue() const { return m_optionalValue; }
    void SetOptionalValue(double value);

    // The full spiral of the length to the radius, turning in the given sense
    // as traversed; a backward piece reverses the strategy's turn.
    bool Set(double length, double radius, bool counterClockwise, bool increasing);
    // A piece of the length from radius a to radius b (magnitudes); a radius
    // of 0 is straight, so a piece between 0 and R is the full spiral.
    // False for equal radii (an arc) or a setup the strategy refuses.
    bool SetPartial(double length, double radiusA, double radiusB, bool counterClockwise);
    // The piece between two radii over the given change of direction
    // (degrees), the curvature changing linearly.
    bool SetFromDeflection(double radiusA, double radiusB, double fromDegrees, double toDegrees,
                           bool counterClockwise);
    // Turns the piece into a full spiral of the same length in the given sense.
    void SetDirection(bool counterClockwise);
    // Strategy and record reset; the kind stays.
    void Reset();

    // The deflection in degrees at a position of the full spiral, measured
    // in the piece's direction of travel.
    double GetDeflectionDegrees(double position) const;
    // The nearest point of the spiral to a point given in the full spiral's
    // frame (for increasing pieces) or the piece's frame (backward pieces):
    // its distance and its position.
    bool FindNearestPoint(double lx, double ly, double& distance, double& position) const;

    // Shape operations of the positioned curve.
    bool IsComplete() const { return m_strategy->IsValid(); }
    bool CheckComplete() const { return IsComplete(); }
    double GetLength() const { return GetPieceLength(); }
    double GetLocalEndX() const;
    double GetLocalEndY() const;
    bool GetEndAngle(CAngle& out) const;
    double GetDirectionAt(double distance) const;
    double GetCurvatureAt(double distance) const;
    double GetStepLength(double distance, double chordTolerance) const;
    bool GetLocalPoint(double distance, double& lx, double& ly) const;

private:
    void ResetRecord();
    // The point at a position in the search frame: the full spiral's for
    // increasing pieces, the backward mapping for backward ones.
    bool SearchPoint(double position, CPoint2D& out) const;
    // Tangent direction and signed curvature there, in the same frame.
    double SearchDirection(double position) const;
    double SearchCurvature(double position) const;
    bool BackwardPoint(double distance, double& lx, double& ly) const;
    // The piece's local end, computed once per shape.
    const CPoint2D& LocalEnd() const;

    std::unique_ptr<CCurveSpiralTStoSCBase> m_strategy;
    bool m_increasing = true;
    std::uint32_t m_flags = 0x2110;
    CAngle m_pieceRotation;
    double m_pieceOffsetX = 0.0;
    double m_pieceOffsetY = 0.0;
    double m_pieceStart = 0.0;
    double m_otherRadius = jov_math::kUndefined;
    double m_optionalValue = 0.0;
    bool m_hasOptionalValue = false;
    mutable CPoint2D m_localEnd{jov_math::kUndefined, jov_math::kUndefined};
};
