/*
 * Gives the straight, arc and spiral elements their common behaviour around one curve.
 * UpdateFromAlignment reads the previous element's end point, station and direction, so that
 * element must be up to date first; it then sets this curve's origin and, unless the direction is
 * fixed, its azimuth. The point, direction and projection queries work on the curve placed this
 * way. Derived classes build IsEqual on IsEqualBase and compare the remaining shape values
 * themselves.
 */
#pragma once

#include "alignment/AlntHe.h"
#include "base/MathCore.h"
#include "curves/CurveSpiral.h"

#include <cmath>
#include <type_traits>

// A horizontal element holding one positioned curve by value. Position and
// shape are entirely the curve's: its origin is the element's start point,
// its azimuth the start direction, its data the shape.
template <class TCurve>
class CAlntHeT : public CAlntHe
{
public:
    // The direction is free at first and follows the predecessor until SetAzimuth or
    // SetFixedDirection fixes it.
    CAlntHeT() : CAlntHe(false) {}
    CAlntHeT(const CAlntHeT& other) : CRttiBase(other), CAlntHe(other), m_curve(other.m_curve) {}

    TCurve& GetCurve() { return m_curve; }
    const TCurve& GetCurve() const { return m_curve; }

    // Fixes the start direction (degrees) so that it survives chaining.
    void SetAzimuth(double degrees)
    {
        m_fixedDirection = true;
        // CAngle is built from radians: 90 degrees becomes pi / 2.
        m_curve.SetAzimuth(CAngle(degrees * jov_math::kPi / 180.0));
    }

    bool GetLength(double& length) const override
    {
        const double value = m_curve.GetLength();
        // An undefined length is reported as failure, and length keeps the caller's value.
        if (jov_math::IsUndefined(value))
            return false;
        length = value;
        return true;
    }

    bool GetStartPoint(double& x, double& y) const override
    {
        x = m_curve.GetStartX();
        y = m_curve.GetStartY();
        return true;
    }

    bool GetEndPoint(double& x, double& y) const override { return m_curve.GetPointAt(m_curve.GetLength(), x, y); }
    void GetStartDirection(CAngle& direction) const override { m_curve.GetStartDirection(direction); }
    bool GetEndDirection(CAngle& direction) const override { return m_curve.GetEndDirection(direction); }

    bool GetPointAtDistance(double distance, double& x, double& y) const override
    {
        return m_curve.GetPointAt(distance, x, y);
    }

    bool GetAzimuthAtDistance(double distance, double& degrees) const override
    {
        degrees = m_curve.GetDirectionDegreesAt(distance);
        return true;
    }

    double GetApproximationStep(double station, double tolerance) const override
    {
        double distance = 0.0;
        DistanceFromStation(station, distance);
        return m_curve.GetStepLength(distance, tolerance);
    }

    bool FindNearestPoint(double x, double y, double& distanceToPoint, double& distance) const override
    {
        if constexpr (std::is_same_v<TCurve, CCurveSpiral>) {
            return m_curve.FindNearestPoint(x, y, distanceToPoint, distance);
        } else {
            // The search below runs in the curve's own frame, which needs a known origin and
            // azimuth; the spiral curve is given the point unconverted.
            if (jov_math::IsUndefined(m_curve.GetOriginX()) || jov_math::IsUndefined(m_curve.GetOriginY()) ||
                !m_curve.GetAzimuth().IsDefined())
                return false;
            double lx = 0.0;
            double ly = 0.0;
            // Shifting by the origin and rotating by the azimuth puts the start at (0, 0) with the
            // start tangent along x. Lengths do not change, so the two resulting distances need no
            // conversion back.
            m_curve.GetAzimuth().ToLocal(x - m_curve.GetOriginX(), y - m_curve.GetOriginY(), lx, ly);
            return m_curve.GetData().FindNearestPoint(lx, ly, distanceToPoint, distance);
        }
    }

    bool GetDistanceOffset(double x, double y, double& distance, double& offset) const override
    {
        return m_curve.ProjectPoint(x, y, distance, offset);
    }

    bool GetDistanceToPoint(double x, double y, double& distance) const override
    {
        return m_curve.GetDistanceTo(x, y, distance);
    }

    bool GetPointAtStationOffset(double station, double offset, double& x, double& y) const override
    {
        // Starting from undefined (NaN) makes the test below false if no distance gets stored, and
        // the base method then answers.
        double distance = jov_math::kUndefined;
        DistanceFromStation(station, distance);
        const double length = m_curve.GetLength();
        if (distance > length) {
            // Along the end tangent; an unknown end direction counts as 0.
            CAngle end;
            if (!m_curve.GetEndDirection(end))
                end = CAngle();
            double px = 0.0;
            double py = 0.0;
            if (!m_curve.GetPointAt(length, px, py))
                return false;
            // With length 100, distance 110 and end direction 0, the point moves 10 further in x
            // before the offset is applied. x and y are written only afterwards, so the failure
            // return above leaves them untouched.
            px += (distance - length) * end.Cos();
            py += (distance - length) * end.Sin();
            OffsetPoint(px, py, end.Degrees(), offset);
            x = px;
            y = py;
            return true;
        }
        return CAlntHe::GetPointAtStationOffset(station, offset, x, y);
    }

    bool GetCurvatureAtDistance(double distance, double& curvature) const override
    {
        curvature = m_curve.GetCurvatureAt(distance);
        return true;
    }

    bool AcceptSegmentVisitor(CGenericSegmentVisitor_const& visitor) const override
    {
        // An invalid curve is not passed to the visitor, and the answer is false.
        return IsValid() && m_curve.Accept(visitor);
    }

    bool IsValid() const override { return m_curve.IsValid(); }

    // Continues from the previous element's end (or the alignment's start):
    // station, point and, unless fixed, direction.
    std::size_t UpdateFromAlignment(CHorzAlntBase& alignment, std::size_t index) override
    {
        double station = 0.0;
        double x = 0.0;
        double y = 0.0;
        CAngle direction;
        if (index != 0 && index != CHorzAlntBase::kNoIndex) {
            if (const CHorzAlntElemBase* previous = alignment.GetElement(index - 1)) {
                double ex = 0.0;
                double ey = 0.0;
                // The steps build on each other: without an end point nothing is taken from the
                // predecessor; without an end station the point is kept, but station and direction
                // stay at their defaults.
                if (previous->GetEndPoint(ex, ey)) {
                    x = ex;
                    y = ey;
                    double end = 0.0;
                    if (previous->GetEndStation(end)) {
                        station = end;
                        CAngle endDirection;
                        if (previous->GetEndDirection(endDirection))
                            direction = endDirection;
                    }
                }
            }
        } else {
            station = alignment.GetStartStation();
            x = alignment.GetStartX();
            y = alignment.GetStartY();
        }
        m_startStation = station;
        m_curve.SetOrigin(x, y);
        // For the first element direction is still the default angle, since the alignment supplies
        // only a station and a point.
        if (!m_fixedDirection)
            m_curve.SetAzimuth(direction);
        return index;
    }

protected:
    // Same class, equal length and equal start direction.
    bool IsEqualBase(const CHorzAlntElemBase* other, const char* className, const CAlntHeT*& same) const
    {
        if (!other)
            return false;
        // CastTo serves only as the class test here, because its void* points at the concrete
        // class. className must therefore name a class derived from this CAlntHeT, or the
        // static_cast below would be invalid. The const_cast is needed because CastTo is not
        // const.
        void* cast = const_cast<CHorzAlntElemBase*>(other)->CastTo(className);
        if (!cast)
            return false;
        same = static_cast<const CAlntHeT*>(static_cast<CAlntHe*>(const_cast<CHorzAlntElemBase*>(other)));
        if (std::fabs(m_curve.GetLength() - same->m_curve.GetLength()) > jov_math::kZeroTolerance)
            return false;
        CAngle a;
        CAngle b;
        m_curve.GetStartDirection(a);
        same->m_curve.GetStartDirection(b);
        // An undefined direction counts as 0. Both angles are brought into one turn, so 0 and 2 pi
        // compare as the same direction.
        const double fa = jov_math::NormalizeToRange(a.ValueOrZero(), 0.0, jov_math::kTwoPi);
        const double fb = jov_math::NormalizeToRange(b.ValueOrZero(), 0.0, jov_math::kTwoPi);
        double difference = std::fabs(fa - fb);
        // Directions just either side of 0 lie almost a full turn apart after normalizing: 0.0
        // against 2 pi - 1e-12 becomes about -1e-12 here instead of nearly 2 pi.
        if (difference > jov_math::kPi)
            difference -= jov_math::kTwoPi;
        return jov_math::IsZero(difference);
    }

    TCurve m_curve;
};
