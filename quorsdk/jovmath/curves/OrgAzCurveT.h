#pragma once

#include "base/Angle.h"
#include "base/MathCore.h"

#include "jovsys/jov_logging.h"

#include <cmath>

// A generic segment placed in the plane by an origin (its start point) and an
// azimuth (its start tangent), with its shape given by a data record in the
// curve's local frame: origin at the start, +x along the azimuth.
//
// The data record supplies the shape: IsComplete, CheckComplete (reports an
// incomplete record where that is a fault), GetLength, GetLocalEndX/Y,
// GetEndAngle, GetDirectionAt and GetCurvatureAt (relative to the azimuth),
// GetStepLength and GetLocalPoint.
template <class TData, class TBase>
class COrgAzCurveT : public TBase
{
public:
    COrgAzCurveT() = default;

    using TBase::GetPointAt;
    using TBase::GetPointAtOffset;
    using TBase::StepPoint;

    double GetOriginX() const { return m_originX; }
    double GetOriginY() const { return m_originY; }
    void SetOrigin(double x, double y)
    {
        m_originX = x;
        m_originY = y;
    }
    const CAngle& GetAzimuth() const { return m_azimuth; }
    void SetAzimuth(const CAngle& azimuth) { m_azimuth = azimuth; }
    TData& GetData() { return m_data; }
    const TData& GetData() const { return m_data; }

    bool IsValid() const override
    {
        return jov_math::IsDefined(m_originX) && jov_math::IsDefined(m_originY) && m_azimuth.IsDefined() &&
               m_data.IsComplete();
    }

    double GetStartX() const override { return m_originX; }
    double GetStartY() const override { return m_originY; }
    double GetEndX() const override { return LocalToPlane(m_data.GetLocalEndX(), m_data.GetLocalEndY(), true); }
    double GetEndY() const override { return LocalToPlane(m_data.GetLocalEndX(), m_data.GetLocalEndY(), false); }

    double GetLength() const override { return m_data.GetLength(); }

    void GetStartDirection(CAngle& out) const override { out = m_azimuth.IsDefined() ? m_azimuth : CAngle(); }

    bool GetEndDirection(CAngle& out) const override
    {
        CAngle end;
        if (!m_azimuth.IsDefined() || !m_data.IsComplete() || !m_data.GetEndAngle(end))
            return false;
        out = m_azimuth + end;
        return true;
    }

    bool GetDirectionAt(double distance, CAngle& out) const override
    {
        if (!IsValid())
            return false;
        out = m_azimuth.ValueOrZero() + m_data.GetDirectionAt(distance);
        return true;
    }

    double GetDirectionDegreesAt(double distance) const override
    {
        return (m_data.GetDirectionAt(distance) + m_azimuth.ValueOrZero()) * jov_math::kDegreesPerRadian;
    }

    double GetCurvatureAt(double distance) const override { return m_data.GetCurvatureAt(distance); }

    double GetStepLength(double distance, double chordTolerance) const override
    {
        ClampDistance(distance); // goes on with the unclamped value when far outside
        return m_data.GetStepLength(distance, chordTolerance);
    }

    double StepPoint(double distance, double chordTolerance, double& x, double& y) const override
    {
        const double next = distance + GetStepLength(distance, chordTolerance);
        GetPointAt(next, x, y);
        return next;
    }

    bool GetPointAt(double distance, double& x, double& y) const override
    {
        double lx = 0.0;
        double ly = 0.0;
        if (!GetLocalPointAt(distance, lx, ly))
            return false;
        const CPoint2D p = m_azimuth.Rotate(lx, ly);
        x = m_originX + p.x;
        y = m_originY + p.y;
        return true;
    }

    bool GetPointAtOffset(double distance, double offset, double& x, double& y) const override
    {
        double lx = 0.0;
        double ly = 0.0;
        if (!GetLocalPointAt(distance, lx, ly))
            return false;
        const CPoint2D p = m_azimuth.Rotate(lx, ly);
        // Positive offsets lie to the left, toward increasing angles.
        jov_math::PolarOffsetDegrees(m_originY + p.y, m_originX + p.x, std::fabs(offset),
                                     GetDirectionDegreesAt(distance), offset >= 0.0 ? 90.0 : -90.0, y, x);
        return true;
    }

protected:
    // Moves a distance just outside the curve onto it; reports one further outside.
    bool ClampDistance(double& distance) const
    {
        if (jov_math::ClampWithTolerance(distance, 0.0, m_data.GetLength()))
            return true;
        JOV_DBGCHK("");
        return false;
    }

    // The local point at a (clamped) distance; false when the placement or
    // the shape is incomplete or the distance lies off the curve.
    bool GetLocalPointAt(double& distance, double& lx, double& ly) const
    {
        if (jov_math::IsUndefined(m_originX) || jov_math::IsUndefined(m_originY) || !m_azimuth.IsDefined())
            return false;
        if (!m_data.CheckComplete() || !ClampDistance(distance))
            return false;
        return m_data.GetLocalPoint(distance, lx, ly);
    }

    double LocalToPlane(double lx, double ly, bool wantX) const
    {
        const double origin = wantX ? m_originX : m_originY;
        if (jov_math::IsUndefined(m_originX) || jov_math::IsUndefined(m_originY) || !m_azimuth.IsDefined())
            return origin + (wantX ? lx : ly);
        const CPoint2D p = m_azimuth.Rotate(lx, ly);
        return origin + (wantX ? p.x : p.y);
    }

    double m_originX = 0.0;
    double m_originY = 0.0;
    CAngle m_azimuth;
    TData m_data;
};
